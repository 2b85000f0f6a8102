// 0503368, the movement of the non-financial assets of the consolidated budget.

#include "calc/settlements.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;
using namespace settlement_col;

constexpr IntColumn prasd{u"prasd"};
constexpr TextColumn itog268{u"itog268"};
constexpr AmountColumn ckor4{u"ckor4"}, ckor14{u"ckor14"};

class Form368 : public ReportsTest {
protected:
    Form368() {
        consolidate_as_budget();
        context.settings.qmembud.okato_bud = "12345000";
        context.rebuild_forms();
        // Lines 11 and 110 are told apart: neither takes the other's members.
        put(u"templ368",
            {col::rasdel, prasd, col::str_num, col::calc_mark, col::maska, col::itog[0], itog268, col::k_name},
            {"1|1|10|T|999999999999|||Основные средства", "1|1|11|F|999999999999|10|011|Жилые помещения",
             "1|1|110|F|999999999999|10|110|Нематериальные активы",
             "1|1|51|F|99xxx99999x9||051|Амортизация жилых помещений"});
    }

    const Columns movement{col::rasdel, prasd, col::str_num, c[4], c[5], c[8], c[11], col::calc_mark};
    const Columns shown{col::str_num, c[6],  c[13], c[20], ckor4, ckor14, c[10],
                        c[11],        c[17], c[18], c[23], c[25], col::id};
};

TEST_F(Form368, TheLocalColumnsAreTheMembersListedLinesLessWhatTheyHandedEachOther) {
    store(u"g_268", school, movement, {"1|1|11|100|30|10|120|F", "1|1|110|7|0|0|7|F", "1|1|51|20|0|3|23|F"});
    store(u"g_268", library, movement, {"1|1|11|50|20|5|65|F"});
    store(u"g_268", outsider, movement, {"1|1|11|1000|1000|1000|1000|F"});  // krn "0"
    store(u"g_268", chief, movement, {"1|1|11|9999|0|0|9999|F"});           // its own report never counts

    put(u"templ25", {col::str_num, col::chet, z_368}, {"30|140110189|140110189"});
    const Columns settlement{f_chet, col::chet, korrch, vidb, okato, debit, credit, i168};
    store(u"m_125", school, settlement,
          {"140110189|140110189|110131310|05|12345|5|20|F",
           // the depreciation has no receipts: what is excluded from them goes to the disposals, with its sign
           "140110189|140110189|110411000|10|12345678|0|4|F",
           // the user keeps it out, a budget of another level, another territory, no territory
           "140110189|140110189|110131310|05|12345|1000|1000|T", "140110189|140110189|110131310|04|12345|1000|1000|F",
           "140110189|140110189|110131310|05|54321|1000|1000|F", "140110189|140110189|110131310|05||1000|1000|F"});

    const auto report = open("0503368", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("10|157|50|15|-20|-5|30|20|10|5|177|177|2", "11|150|50|15|-20|-5|30|20|10|5|170|170|2",
                            "51|20|0|3|0|4|0|0|7|-4|27|27|24", "110|7|0|0|0|0|0|0|0|0|7|7|0"));
    // Nothing is taken from the subject's budget or the fund: the consolidated columns are the local ones.
    EXPECT_THAT(lines_of(details_of(*report), {c[3], c[5], c[7], c[8], c[15], c[22]}).front(), "150|0|0|30|10|170");
}

// Each budget's 0503168 has left out what its own participants received from each other: the district's school the 20
// from the district (05 within 12345) and the rural settlement's library the 3 from its own budget (10 within
// 12345410). The territory leaves out only what the budgets received from each other: the school's 7 from the rural
// settlement, the library's 1 from the district and its 2 from a neighbouring settlement (10 within 12345405).
TEST_F(Form368, WhatABudgetsParticipantsHandedEachOtherItsOwnReportHasLeftOut) {
    put(u"org_sv", {col::id, col::inn}, {"1|3", "2|4"});
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id"), ColumnName(u"okato")},
        {"1|7700000001|БД||1|12345000", "2|7700000002|БД||2|12345410", "4|901|БД|0|0|12345000"});
    store(u"g_268", school, movement, {"1|1|11|100|30|10|120|F"});
    store(u"g_268", library, movement, {"1|1|11|50|20|5|65|F"});
    put(u"templ25", {col::str_num, col::chet, z_368}, {"30|140110189|140110189"});
    const Columns settlement{f_chet, col::chet, korrch, vidb, okato, debit, credit};
    store(u"m_125", school, settlement,
          {"140110189|140110189|110131310|05|12345000|0|20", "140110189|140110189|110131310|10|12345410|0|7"});
    store(u"m_125", library, settlement,
          {"140110189|140110189|110131310|10|12345410|0|3", "140110189|140110189|110131310|05|12345000|0|1",
           "140110189|140110189|110131310|10|12345405|0|2"});

    const auto report = open("0503368", chief);
    report->calculate();
    // Local receipts 30 + 20, of which 7 + 1 + 2 are excluded.
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 11)), {c[13], ckor4, c[10], c[11]}),
                ElementsAre("50|-10|40|10"));
}

// A calculation builds every line anew: what was typed for the subject's budget goes, and only the members of the
// budget's kind of support count. Line 999 lists the members' line 11 as well, but 0503168 has no line 999, so
// nothing is excluded on it: the school's credit of 20 on the dwellings is excluded on line 11 alone.
TEST_F(Form368, ACalculationRebuildsEveryLineFromTheMembersOfTheBudgetsKind) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
        {"1|7700000001|БД|", "2|7700000002|БД|", "3|7700000003|БД|0", "4|901|БД|0", "5|7700000005|ПД|"});
    put(u"templ368", {col::rasdel, prasd, col::str_num, col::calc_mark, col::maska, col::itog[0], itog268, col::k_name},
        {"1|1|11|F|999999999999||011|Жилые помещения", "1|1|999|F|999999999999||011|Жилые помещения, всего"});
    store(u"g_268", school, movement, {"1|1|11|100|30|10|120|F"});
    store(u"g_268", 5, movement, {"1|1|11|1000|1000|1000|1000|F"});
    put(u"templ25", {col::str_num, col::chet, z_368}, {"30|140110189|140110189"});
    store(u"m_125", school, {f_chet, col::chet, korrch, vidb, okato, debit, credit, i168},
          {"140110189|140110189|110131310|05|12345|0|20|F"});

    const auto report = open("0503368", chief);
    report->calculate();
    report->edit(0, c[5], Decimal(999));
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, c[4], c[5], c[6], c[13], c[20], ckor4, ckor14}),
                ElementsAre("11|100|0|100|30|10|-20|0", "999|100|0|100|30|10|0|0"));
}

// A kind of support may have more than one digit: the settlements on accounts of each of them are excluded, and
// only those.
TEST_F(Form368, TheExclusionsTakeTheAccountsOfEveryDigitOfTheKind) {
    put(u"org_vbd", {col::plat_mark, TextColumn(u"vbd")}, {"БД|12", "ПДД|3"});
    store(u"g_268", school, movement, {"1|1|11|100|30|5|125|F"});
    put(u"templ25", {col::str_num, col::chet, z_368}, {"30|140110189|140110189"});
    store(u"m_125", school, {f_chet, col::chet, korrch, vidb, okato, debit, credit},
          {"140110189|140110189|110131310|05|12345|5|20", "140110189|140110189|210131310|10|12345|1|2",
           "140110189|140110189|310131310|13|12345|100|100"});

    const auto report = open("0503368", chief);
    report->calculate();
    // Receipts less 20 and 2, disposals less 5 and 1: the local receipts 30 hold their 22, the disposals 5 not their 6.
    EXPECT_THAT(
        lines_of(report->rows().filter(equals(col::str_num, 11)), {ckor4, ckor14, c[10], c[11], c[18], col::id}),
        ElementsAre("-22|-6|8|22|6|24"));
}

// The totals take the accountant to the first line whose exclusions disagree: on line 51 the depreciation's 4 is
// excluded from disposals of 3.
TEST_F(Form368, TheTotalsGoToTheFirstLineWithAnError) {
    store(u"g_268", school, movement, {"1|1|11|100|30|10|120|F", "1|1|51|20|0|3|23|F"});
    put(u"templ25", {col::str_num, col::chet, z_368}, {"30|140110189|140110189"});
    store(u"m_125", school, {f_chet, col::chet, korrch, vidb, okato, debit, credit, i168},
          {"140110189|140110189|110411000|10|12345678|0|4|F"});

    const auto report = open("0503368", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::id}), ElementsAre("10|0", "11|0", "51|24", "110|0"));
    EXPECT_EQ(report->total().focus, std::optional<std::size_t>(2));

    // Without the exclusion nothing disagrees, and the form opens at its top.
    report->edit(2, ckor14, Decimal(0));
    EXPECT_EQ(report->total().focus, std::optional<std::size_t>(0));
}

// Keysystems takes the lines that stand for lines of 0503168, not the totals that it works out itself.
TEST_F(Form368, GoesToKeysystemsWithoutItsTotals) {
    store(u"g_268", school, movement, {"1|1|11|100|30|10|120|F", "1|1|110|7|0|0|7|F"});
    const auto report = open("0503368", chief);
    report->calculate();
    KeysystemsExport run;
    EXPECT_THAT(lines_of(keysystems_layout(*report, export_table(*report), run), {col::str_num, c[6], c[25]}),
                ElementsAre("11|100|120", "110|7|7"));
}

TEST_F(Form368, OnlyTheBudgetOfAFinancialBodyOrOfBudgetsConsolidates) {
    store(u"g_268", school, movement, {"1|1|11|100|30|10|120|F"});
    const auto own = open("0503368", school);
    own->calculate();
    EXPECT_TRUE(own->rows().empty());

    context.settings.qmembase.orgtyp_bas = int(OrganisationType::chief_administrator);
    context.rebuild_forms();
    const auto administrator = open("0503368", chief);
    administrator->calculate();
    EXPECT_TRUE(administrator->rows().empty());
}

}  // namespace
}  // namespace zelmina
