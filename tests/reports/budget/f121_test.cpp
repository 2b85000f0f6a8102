// 0503121, the report on financial results.

#include "calc/columns.h"
#include "calc/filler_fixture.h"
#include "calc/settlements.h"
#include "delivery/demo/municipality.h"
#include "reports/budget/f121/exclusions.h"
#include "reports/engine/cell_rules.h"
#include "reports/engine/registry.h"
#include "reports/support/reports_test.h"
#include "support/context.h"

namespace zelmina {
namespace {

using namespace settlement_col;
using col::c;

const Columns entered{col::str_num, c[4], c[5]};

class Form121 : public ReportsTest {
protected:
    Lines lines_with_amounts(const creport& report, const Columns& columns) {
        return lines_of(report.rows().filter(report.description().saving.del_save), columns);
    }
};

TEST_F(Form121, TotalsItsLinesAndShowsAnImbalance) {
    const auto blank = open("0503121");
    blank->create();
    EXPECT_EQ(blank->rows().size(), blank->scheme().size() - 1);
    blank->save_click();
    EXPECT_TRUE(stored(u"k_121").empty());

    set_option(u"templ21", col::maska, "xx9", equals(col::str_num, 302));
    store(u"k_121", school, entered, {"21|100|0", "161|30|0", "431|60|5"});
    const auto report = open("0503121");
    const Outcome outcome = report->total();
    EXPECT_THAT(lines_with_amounts(*report, entered + Columns{c[6]}),
                testing::IsSupersetOf({"10|100|0|100", "150|30|0|30", "300|70|0|70", "410|60|5|65", "999|10|-5|5"}));
    EXPECT_EQ(outcome.focus, report->rows().size() - 1);
    EXPECT_EQ(report->rows().first(col::maska, equals(col::str_num, 302)), "xxx");
}

// A line ">=" keeps each amount that is larger than its parts' (a tie takes the parts'), b_125 too; a total line takes
// its parts' columns 4 and 5 and keeps the exclusion that it had; "xx" blocks all three columns; column 4 below zero
// after an exclusion marks both cells.
TEST_F(Form121, TotalsFollowTheSignMaskAndExclusionOfEachLine) {
    put(u"templ21", {col::str_num, col::calc_mark, col::znak, col::maska, col::itog[0]},
        {"10||>=||", "11||||10", "20||>=||", "21||||20", "30|T||xx9|", "31||||30", "40|T|||", "41||||40", "42||||40"});
    store(u"k_121", school, {col::str_num, c[4], c[5], c[6], b_125},
          {"10|500|1|0|-10", "11|200|-30|0|-60", "20|-80|0|0|0", "21|80|0|0|0", "30|9|9|9|0", "31|40|4|0|0",
           "40|7|0|0|300", "41|100|5|999|-40", "42|-150|2|0|0"});
    const auto report = open("0503121");
    const Outcome outcome = report->total();
    EXPECT_THAT(
        lines_of(report->rows(), {col::str_num, c[4], c[5], c[6], b_125, col::id}),
        ElementsAre("10|500|-30|470|-60|0", "11|200|-30|170|-60|0", "20|80|0|80|0|0", "21|80|0|80|0|0", "30|0|0|0|0|0",
                    "31|40|4|44|0|0", "40|-50|7|-43|300|1", "41|100|5|105|-40|0", "42|-150|2|-148|0|0"));
    EXPECT_EQ(outcome.focus, 6u);

    const FormDescription& form = report->description();
    const auto tint = [&](const ColumnName& field, std::size_t row) {
        return cell_tint(form, *std::ranges::find(form.columns, field, &ReportColumn::field), report->rows()[row]);
    };
    EXPECT_EQ(tint(c[4], 6), Tint::error);
    EXPECT_EQ(tint(b_125, 6), Tint::error);
    EXPECT_NE(tint(c[5], 6), Tint::error);
    EXPECT_NE(tint(c[4], 7), Tint::error);
}

TEST_F(Form121, ConsolidationExcludesMutualSettlements) {
    put(u"templ21", {col::str_num, col::chet, col::str_kod, col::itog[0], col::calc_mark},
        {"10||||T", "11|40120251|251|10", "12|30404000к,40100251д||10", "13|10100410", "14|40120251,10134000|41X",
         "15|30405000"});
    put(u"templ25", {col::chet, z_121, FlagColumn(u"voc_kons")}, {"140120251|-140120251|T", "130404000|130404000|T"});
    store(u"k_121", school, entered + Columns{b_125}, {"11|4000|7|-1"});
    store(u"k_121", library, entered, {"11|5000|0"});
    for (const int left_out : {outsider, chief}) store(u"k_121", left_out, entered, {"11|1|1"});
    const Columns settlement{f_chet, col::chet, korrch, kod_ppp, debit, credit, i121};
    store(u"m_125", school, settlement,
          {"140120251|140120251|130405000|901|1000|0|F", "140120251|140120251|130405000|902|1|0|F",
           "140120251|140120251|130405000|901|2|0|T", "130404000|130404310|110134410||30|80|F",
           "130404000|330404310|110134410||4|0|F"});
    store(u"m_125", library, settlement, {"140120251|140120251|130405000|901|500|0|F"});

    const auto report = open("0503121", chief);
    report->calculate();
    // Line 12: the credit of 30404 is 80, and the debit of group 401 is -1500. Lines 13 and 14: 30 less 80, netted.
    const Columns columns = entered + Columns{b_125, col::id};
    EXPECT_THAT(lines_with_amounts(*report, columns),
                ElementsAre("10|6080|7|0|0", "11|7500|7|-1500|0", "12|-1420|0|-1420|1", "13|-50|0|-50|1",
                            "14|-50|0|-50|1", "15|-1500|0|-1500|1"));

    set_scheme_options(u"templ25", "", "voc_kons");
    report->calculate();
    EXPECT_THAT(lines_with_amounts(*report, columns), ElementsAre("10|9000|7|0|0", "11|9000|7|0|0"));
}

// Only a settlement of the month, on a line that is no total and with its correspondent account, is left out.
TEST_F(Form121, ConsolidationLeavesOutOnlyTheMonthsSettlementsWithACorrespondent) {
    put(u"templ21", {col::str_num, col::chet}, {"11|40120251"});
    put(u"templ25", {col::chet, z_121, FlagColumn(u"voc_kons")}, {"140120251|-140120251|T"});
    const Columns settlement{f_chet, col::chet, korrch, kod_ppp, debit, col::calc_mark};
    const std::tuple<std::string, int, Lines> cases[] = {
        {"140120251|140120251|130405000|901|1000|F", march, {"11|-1000"}},
        {"140120251|140120251|130405000|901|1000|T", march, {}},
        {"140120251|140120251||901|1000|F", march, {}},
        {"140120251|140120251|130405000|901|1000|F", march - 1, {}},
    };
    for (const auto& [row, month, excluded] : cases) {
        store(u"m_125", school, settlement, {});
        store(u"m_125", school, settlement, {row}, month);
        const auto report = open("0503121", chief);
        report->calculate();
        EXPECT_EQ(lines_with_amounts(*report, {col::str_num, b_125}), excluded) << row << " " << month;
    }
}

// An account marked "voc_0" is left out by the consolidating organisation's own certificate, the others by the
// members'.
TEST_F(Form121, ConsolidationTakesMarkedAccountsFromItsOwnCertificate) {
    put(u"templ21", {col::str_num, col::chet}, {"11|40120251", "12|30404000"});
    put(u"templ25", {col::chet, z_121, FlagColumn(u"voc_kons"), FlagColumn(u"voc_0")},
        {"140120251|-140120251|T|T", "130404000|130404000|T|F"});
    const Columns settlement{f_chet, col::chet, korrch, kod_ppp, debit};
    store(u"m_125", chief, settlement,
          {"140120251|140120251|130405000|901|100", "130404000|130404310|110134410|901|50"});
    store(u"m_125", school, settlement,
          {"140120251|140120251|130405000|901|7", "130404000|130404310|110134410|901|30"});
    const auto report = open("0503121", chief);
    report->calculate();
    EXPECT_THAT(lines_with_amounts(*report, {col::str_num, b_125}), ElementsAre("11|-100", "12|30"));
}

// Fixed assets handed over (КОСГУ 410 of the correspondent account) are netted into the debit on 30404 unless the
// correspondent is 21002, and on 40120241 their credit counts against the debit.
TEST_F(Form121, ConsolidationNetsTheDisposalsOfFixedAssets) {
    put(u"templ21", {col::str_num, col::chet}, {"13|10134410", "14|21002410", "15|10532410"});
    put(u"templ25", {col::chet, z_121, FlagColumn(u"voc_kons")}, {"130404000|130404000|T", "140120241|-140120241|T"});
    store(u"m_125", school, {f_chet, col::chet, korrch, kod_ppp, debit, credit},
          {"130404000|130404310|110134410||30|80", "130404000|130404310|121002410||30|80",
           "140120241|140120241|110532410|901|100|70"});

    const auto report = open("0503121", chief);
    report->calculate();
    // 30 less 80 into the debit; the difference of 80 and 30; the debit and the credit of 70 together, reversed.
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, c[4], b_125, col::id}),
                ElementsAre("13|-50|-50|1", "14|50|50|0", "15|-170|-170|1"));
}

// Computers handed over at a cost of 180 000 with a wear of 60 000: the giver's 30404 turnovers are left out by their
// sides, and its wear by the correspondent account 10434411, whose group 10400411 is listed. The taker's side nets the
// wear away, so that only both certificates together leave the lines balanced.
TEST_F(Form121, ConsolidationReadsAHandoverFromTheCertificatesAtHand) {
    put(u"templ21", {col::str_num, col::chet}, {"322|10100000к,10400411", "541|30404000к", "542|30404000д"});
    put(u"templ25", {col::chet, z_121, FlagColumn(u"voc_kons")}, {"130404000|-130404000|T"});
    const Columns settlement{f_chet, col::chet, korrch, debit, credit};
    store(u"m_125", school, settlement,
          {"130404000|130404310|110134410|180000|0", "130404000|130404310|110434411|0|60000"});
    const auto report = open("0503121", chief);
    report->calculate();
    EXPECT_THAT(lines_with_amounts(*report, {col::str_num, b_125}),
                ElementsAre("322|-60000", "541|-60000", "542|-180000"));

    store(u"m_125", library, settlement,
          {"130404000|130404310|110134310|0|180000", "130404000|130404310|110434411|60000|0"});
    report->calculate();
    EXPECT_THAT(lines_with_amounts(*report, {col::str_num, b_125}), ElementsAre("541|-240000", "542|-240000"));
}

// A budget's own 0503121 leaves out only what its participants settled with each other (element 05 of the district,
// within its ОКТМО); the territory's leaves out what its budgets settled among them (05, 10 and 13), but not what a
// budget's participants settled with each other, which that budget's own report has left out already. The region (02)
// is outside both: its dotation stays an income, the transfers to the settlements stay the district's expenses. A
// settlement without a budget element is no budget's.
TEST(Form121OnTheDemo, ABudgetLeavesOutWhatIsSettledInsideWhatItSums) {
    struct Case {
        demo::Role role;
        int head;
        std::vector<int> members;
        // Of the payer's transfers, 1 to the region, 20 to the rural and 4000 to the urban settlement, 300 to the
        // district and 50000 to a counterparty without an element: the district, whose participant the financial body
        // is, leaves out the 300; the territory leaves out the rural settlement's 300 and 4000, its 20 having been
        // paid inside its own budget.
        int left_out;
    };
    for (const auto& [role, head, members, left_out] :
         {Case{demo::Role::financial_body, demo::budget_id, {demo::administration.id, demo::financial_body.id}, 300},
          Case{demo::Role::budgets, demo::territory.id, {demo::budget_id, demo::settlements[0].id}, 4300}}) {
        SCOPED_TRACE(head);
        DemoContext demo(role);
        demo.put(u"k_121", {col::org_id, col::month_n, col::str_num, c[4]},
                 {std::to_string(members[0]) + "|12|231|100000", std::to_string(members[1]) + "|12|231|5000",
                  std::to_string(members[1]) + "|12|61|70000"});
        const Columns settlement{col::org_id, col::month_n, f_chet, col::chet, korrch, vidb, okato, debit, credit};
        const std::string payer = std::to_string(members[1]) + "|12|140120251|140120251|130251730|";
        demo.put(u"m_125", settlement,
                 {payer + "02|98000000|1|0", payer + "10|98601410|20|0", payer + "05|98601000|300|0",
                  payer + "13|98601101|4000|0", payer + "|98601000|50000|0",
                  std::to_string(members[1]) + "|12|140110151|140110151|120551560|02|98000000|0|70000"});

        const auto report = make_report(demo.context, demo.context.forms().at(u"0503121"_s), {head, 12, Caller::batch});
        report->load();
        ASSERT_TRUE(report->calculate().done);
        const auto line = [&](int str_num) {
            return lines_of(report->rows().filter(equals(col::str_num, str_num)), {c[4], b_125});
        };
        EXPECT_THAT(line(231), ElementsAre(std::to_string(105000 - left_out) + "|" + std::to_string(-left_out)));
        EXPECT_THAT(line(61), ElementsAre("70000|0"));
    }
}

// The chapter's members each save what their books give, 0503125 among them. The administration hands the school
// computers at a cost of 180 000 with a wear of 60 000, and both declare it on 130404000, whose mapping subtracts:
// the debits are the giver's 180 000 and the taker's 60 000, the credits the reverse, 240 000 on each side. What is
// left out balances, so the consolidation's control line stays nil as each member's does.
TEST(Form121OnTheDemo, TheChaptersConsolidationLeavesOutTheHandoverAndStaysBalanced) {
    DemoContext demo;
    for (const demo::Organisation& member : demo::organisations) {
        save_untotalled(demo.context, member.inn.toString(), "БД");
    }
    const auto report =
        make_report(demo.context, demo.context.forms().at(u"0503121"_s), {demo::consolidated_id, 12, Caller::batch});
    report->load();
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(report->rows().filter([](ConstRow line) { return line[b_125] != 0; }), {col::str_num, b_125}),
                ElementsAre("541|-240000", "542|-240000"));
    EXPECT_FALSE(report->rows().any(equals(col::str_num, 999)));
}

TEST_F(Form121, ReadsOlderAndKristaLayouts) {
    const auto report = open("0503121");
    const auto amount = [](const char16_t* name) { return amount_field(ColumnName(name)); };
    EXPECT_THAT(lines_of(hooks_of(*report).import_old_layout(
                             table_of({amount(u"bud"), amount(u"vrem"), amount(u"total")}, {"1|2|3"})),
                         {c[4], c[5], c[6]}),
                ElementsAre("1|2|3"));
    const Table krista =
        table_of({integer_field(col::str_num), integer_field(col::str_kod), amount_field(c[4])}, {"302|0|5"});
    EXPECT_THAT(lines_of(from_krista(*report, krista), {col::str_num, col::str_kod, c[4], c[5], c[6]}),
                ElementsAre("302|000|5|0|0"));
}

}  // namespace
}  // namespace zelmina
