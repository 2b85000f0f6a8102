// 0503361, the number of subordinate budget recipients of the consolidated budget.

#include "reports/engine/consolidation.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn reasons{u"c5"};

class Form361 : public ReportsTest {
protected:
    Form361() { consolidate_as_budget(); }
    const Columns counted{col::str_num, c[3], c[4], reasons, col::calc_mark};
};

TEST_F(Form361, TheMembersCountsLineByLineWithTheTotalsMadeAnewAndNoReasons) {
    store(u"g_161", school, counted, {"12|5|6|Открыт филиал|F", "10|5|6||T", "20|2|2||F"});
    store(u"g_161", library, counted, {"12|7|7||F", "10|999|999||T"});
    store(u"g_161", outsider, counted, {"12|100|100||F"});  // krn "0"
    store(u"g_161", chief, counted, {"12|1000|1000||F"});
    // A recipient of another kind of support is not the budget's.
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name"), ColumnName(u"krn")},
        {"1|7700000001|БД|Школа", "2|7700000002|БД|Библиотека", "3|7700000003|БД|Архив|0", "4|901|БД|Свод|0",
         "5|7700000005|ПДД|Центр"});
    store(u"g_161", 5, counted, {"12|50|50||F"});

    const auto report = open("0503361", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, c[3], c[4], reasons}),
                ElementsAre("10|12|13|", "11|0|0|", "12|12|13|", "20|2|2|", "30|0|0|", "40|0|0|", "41|0|0|", "42|0|0|",
                            "900|14|15|"));
}

// The scheme's passes over the summed counts. Line 10 is made anew of 11 and 12, whatever the members' total held;
// line 13, of which 14 is a part, keeps its 10 at the start, more than the part's 4, and takes the part's 4 at the
// end, more than its own 1; the second pass takes line 20 off the total 900 from what the first left in line 10
// (8 - 2 and 9 - 1). A line that the scheme no longer has is dropped.
TEST_F(Form361, TheSchemesPassesMakeTheTotalsOfTheSummedCounts) {
    put(u"templ361", {col::str_num, col::calc_mark, col::znak, col::itog[0], col::itog[1], col::k_name},
        {"10|T|=||900|Всего участников", "11|||10||Распорядители", "12|||10||Получатели", "13||>=|||Учреждения",
         "14|||13||казенные", "20||||-900|Переданные", "900|T|=|||Всего"});
    store(u"g_161", school, counted,
          {"11|2|3||F", "12|5|5||F", "10|999|999||T", "13|10|1||F", "14|4|4||F", "77|50|50||F"});
    store(u"g_161", library, counted, {"11|1|1|Реорганизация|F", "20|2|1||F"});
    const auto report = open("0503361", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, c[3], c[4], reasons}),
                ElementsAre("10|8|9|", "11|3|4|", "12|5|5|", "13|10|4|", "14|4|4|", "20|2|1|", "900|6|8|"));
}

TEST_F(Form361, AnotherOrganisationHasTheLinesLaidOut) {
    const auto report = open("0503361", school);
    report->calculate();
    EXPECT_EQ(report->rows().size(), 9u);
    EXPECT_EQ(report->rows().sum(c[3]), 0);
}

// Before any member has reported, the body of the budget still has its lines to type its numbers into, by "Расчет"
// as by "Создать отчет".
TEST_F(Form361, TheBodyOfTheBudgetHasTheLinesLaidOutBeforeItsMembersReport) {
    for (const bool by_calculation : {true, false}) {
        SCOPED_TRACE(by_calculation ? "Расчет" : "Создать отчет");
        const auto report = open("0503361", chief);
        if (by_calculation) {
            report->calculate();
        } else {
            report->create();
        }
        EXPECT_EQ(report->rows().size(), 9u);
        EXPECT_EQ(report->rows().sum(c[3]) + report->rows().sum(c[4]), 0);
    }
}

// The body of the budget counts its members' recipients once: the form has no «Свод», while the members' 0503161,
// which a chief administrator consolidates, keeps its own.
TEST_F(Form361, OffersNoConsolidationWhereTheMembersFormDoes) {
    EXPECT_FALSE(can_consolidate(open("0503361", chief)->description()));
    EXPECT_TRUE(can_consolidate(open("0503161", school)->description()));
}

}  // namespace
}  // namespace zelmina
