// 0503737 from postings: the lines find their postings by code, the conditions of the delivered scheme put them into
// the columns of the plan and of the ways of execution.

#include "calc/postings/posting_fields.h"
#include "calc/postings/scheme_rules.h"
#include "filler_fixture.h"

namespace zelmina {
namespace {

using col::c;

constexpr IntColumn str_num1{u"str_num1"};
const Columns entry{post::nd,     post::nk,   post::gsum,  post::prik,  post::rasdd,
                    post::rasdd1, post::cstv, post::cstv1, post::col_p1};

class PlanExecutionFiller : public FromPostings {
protected:
    PlanExecutionFiller() {
        put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ГМЗ"});
        context.rebuild_forms();
    }

    Lines filled(std::initializer_list<int> lines) {
        const Calculation calculation = calculate("k_737");
        return lines_of(calculation.rows.filter([&](ConstRow row) { return std::ranges::count(lines, row[str_num1]); }),
                        {str_num1, c[4], c[5], c[6], c[8]});
    }
};

TEST_F(PlanExecutionFiller, LinesTakeTheirPostingsByCodeAndByTheConditionsOfTheirColumns) {
    const std::string income = "|00000000000000120|00000000000000120|||";
    const std::string services = "|00000000000000131|00000000000000131|||";
    write_postings(entry,
                   {// Incomes: received and refunded, "131" takes every code of "13".
                    "420111510|420531660|1000|33" + services, "420531660|420111510|100|33" + services,
                    "420111510|420531660|10|" + income, "420111510|420531660|7||00000000000000121|00000000000000121|||",
                    // A closing entry of the year.
                    "440130131|420111510|70|33" + services,
                    // The plan of the expense kind 111, its payment, a refund and a withholding.
                    "450410000|450610000|500|33|||111|111|", "430211830|420111610|300||||111|111|",
                    "420111610|430211830|20|33|||111|111|", "430211830|430403000|15|33|||111|111|н",
                    // Money of last years' receivables counts as an expense only against 304 03.
                    "430211830|420111610|40|33|||111|111|н",
                    // Another kind of support.
                    "230211830|220111610|999|33|||111|111|"});
    EXPECT_THAT(filled({30, 40, 201}), ElementsAre("30|0|10|0|0", "40|0|900|0|0", "201|500|280|0|15"));
}

TEST_F(PlanExecutionFiller, SourcesByTheEndOfTheSourceCodeAndByTheAccount) {
    // Line 710 is taken off ("-"), on the debit with 1; line 720 is added, on the credit with 1. Both put the personal
    // account into column 5, and line 720 also puts into column 8 whatever its account names.
    folder().transact([](Transaction& change) {
        change.update(u"templ737", {}, [](Row line) {
            if (line[str_num1] == 710) line[TextColumn(u"str_kod")] = u"510*610"_s;
            if (line[str_num1] != 720) return;
            line[col::chet] = u"420111610"_s;
            line[TextColumn(u"usl8")] = u"subs(chet,2,5)=='20111'"_s;
        });
    });
    const Columns columns{post::nd, post::nk, post::gsum, post::prik, post::ist, post::ist1, post::col_p1};
    const std::string increase = "|01050201000000510|", decrease = "|01050201000000610|";
    const std::string other_source = "01060100000000520";
    struct Case {
        const char* what;
        Lines postings;
        const char* line_710;
        const char* line_720;
    };
    const Case cases[] = {
        // Both codes of "510*610" find their postings, and the line keeps the first; line 720 finds the decrease
        // on the debit, weighed -1.
        {"both ends",
         {"420111510|420531660|100|33" + increase, "420111510|420531660|30|33" + decrease},
         "510|0|-130|0|0",
         "610|0|-30|0|-30"},
        // The credit matches the account by the account and once more by the credit-side source code.
        {"account and source", {"420134510|420111610|40|33||" + other_source}, "510|0|0|0|0", "610|0|80|0|80"},
        {"account alone", {"420134510|420111610|40|33||"}, "510|0|0|0|0", "610|0|40|0|40"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Lines postings;
        for (const std::string& posting : test.postings) postings.push_back(posting + "|");
        write_postings(columns, postings);
        const Calculation calculation = calculate("k_737");
        const auto shown = [&](int line) {
            return lines_of(calculation.rows.filter(equals(str_num1, line)),
                            {TextColumn(u"str_kod"), c[4], c[5], c[6], c[8]});
        };
        EXPECT_THAT(shown(710), ElementsAre(test.line_710));
        EXPECT_THAT(shown(720), ElementsAre(test.line_720));
    }
}

TEST_F(PlanExecutionFiller, ReturnsOfLastYearsByTheSourceCodeAndByTheIncomeCodeOfTheDebit) {
    // Line 911 weighs the debit by 1 and the credit by -1; line 951 is the expense kind 244.
    folder().transact([](Transaction& change) {
        change.update(u"templ737", {}, [](Row line) {
            if (line[str_num1] == 911) line[scheme_col::kk] = -1;
            if (line[str_num1] == 951) line[TextColumn(u"str_kod")] = u"244"_s;
        });
    });
    const Columns columns{post::nd, post::nk, post::gsum, post::prik, post::ist, post::rasdd, post::col_p1};
    write_postings(columns,
                   {// Characters 15 to 17 of the debit's source code find line 911, weighed by the credit's -1:
                    // the personal account's debit with a negative amount is column 5.
                    "420111510|430305000|100|33|00000000000000130||",
                    // The same code elsewhere in the source code finds nothing.
                    "420111510|430305000|7|33|00000000130000000||",
                    // The income code of the debit finds line 951 with a mark, and without one nothing.
                    "420111510|430244000|40|33||00000000000000244|н", "420111510|430244000|9|33||00000000000000244|"});
    EXPECT_THAT(filled({911, 951}), ElementsAre("911|0|-100|0|0", "951|0|40|0|0"));
}

// An institution's own income is kept under either instruction: what it posts under 191 is not its plan's execution,
// and a month of such postings alone empties the form.
TEST_F(PlanExecutionFiller, PostingsOfInstruction191AloneEmptyTheForm) {
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ПДД"});
    context.rebuild_forms();
    write_postings(entry, {"250410000|250610000|500|33|||111|111|", "250410000|250610000|70|191|||111|111|"});
    EXPECT_THAT(filled({201}), ElementsAre("201|500|0|0|0"));

    write_postings(entry, {"250410000|250610000|70|191|||111|111|"});
    const Calculation closed = calculate("k_737");
    EXPECT_EQ(closed.end, Calculation::End::emptied);
    EXPECT_TRUE(closed.rows.empty());
}

TEST_F(PlanExecutionFiller, AKindOfSupportWithoutDigitsGetsAFormOfZeros) {
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|НЕТ"});
    context.rebuild_forms();
    write_postings(entry, {"450410000|450610000|500|33|||111|111|", "430211830|420111610|300||||111|111|"});
    const Calculation calculation = calculate("k_737");
    EXPECT_EQ(calculation.rows.size(), folder().read(u"templ737").size());
    EXPECT_FALSE(calculation.rows.any([](ConstRow row) {
        return std::ranges::any_of(std::array{c[4], c[5], c[6], c[7], c[8]},
                                   [&](const AmountColumn& column) { return row[column] != 0; });
    }));
}

TEST_F(PlanExecutionFiller, AnOutdatedTurnoverFileIsRefused) {
    write_postings({post::nd, post::nk, post::gsum, post::cstv}, {"430211830|420111610|300|111"});
    const Calculation calculation = calculate("k_737");
    EXPECT_EQ(calculation.end, Calculation::End::unchanged);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], "Возврат: Версия по бухгалтерскому учету устарела. Выполните обновление Тармина.");
}

}  // namespace
}  // namespace zelmina
