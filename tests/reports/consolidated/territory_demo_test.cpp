// The folder that sums the budgets of the territory on the demo: the district's budget and its two settlements'
// budgets, each at its level. Their certificates on the closing of the accounts, the budget credit that one lent
// the other, and the attachments of their explanatory notes.

#include "delivery/demo/municipality.h"
#include "reports/engine/print.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;

constexpr int december = 12;

class TerritoryOnTheDemo : public testing::Test, public DemoContext {
protected:
    TerritoryOnTheDemo() : DemoContext(demo::Role::budgets) { context.settings.qmembase.month_bas = december; }

    std::unique_ptr<creport> report_of(const QString& form) {
        auto report = make_report(context, context.forms().at(form), {demo::territory.id, december, Caller::window});
        report->load();
        EXPECT_TRUE(report->calculate().done) << form.toStdString();
        return report;
    }
    Table calculated(const QString& form) { return report_of(form)->rows(); }
};

// Each budget closes the incomes and expenses of its results: the district's taxes 8 000 000 and subsidy
// 2 000 000, wages 6 000 000, works 3 100 000 and transfers 1 050 000 + 120 000 (the building it handed on); the
// rural settlement's income tax 1 187 500 and property tax 296 400, the region's dotation 2 400 000 and the
// district's transfer 350 000, the building 120 000 (a transfer in kind, under its own code), wages 1 480 000, works
// 2 043 300, grants 620 800; the urban settlement twice as much, without the building. Each settlement closes an
// income under the code of its report on the execution, so the property tax and the transfer do not hide under the
// income tax and the dotation. With the administrators made "000" the income tax, wages and works of all three meet
// on one code each. The incomes exceed the expenses by 119 400, the consolidated result.
TEST_F(TerritoryOnTheDemo, TheClosingCertificateSumsTheBudgetsCertificates) {
    const auto report = report_of("0503310");
    const Table& rows = report->rows();
    const Columns shown{col::chet, col::kod, c[2], c[3], c[4], c[5], c[6], c[7]};
    EXPECT_THAT(lines_of(rows.filter([](ConstRow row) {
                    return has_amounts(row, {c[2], c[3]});
                }),
                         shown),
                ElementsAre("140110100||0|22821700|22821700|0|0|22821700",
                            "140110111|00010102010010000110|0|11562500|11562500|0|0|11562500",
                            "140110111|00010601030100000110|0|296400|296400|0|0|296400",
                            "140110111|00010601030130000110|0|592800|592800|0|0|592800",
                            "140110151|00020215001050000150|0|2000000|2000000|0|0|2000000",
                            "140110151|00020215001100000150|0|2400000|2400000|0|0|2400000",
                            "140110151|00020215001130000150|0|4800000|4800000|0|0|4800000",
                            "140110151|00020240014100000150|0|350000|350000|0|0|350000",
                            "140110151|00020240014130000150|0|700000|700000|0|0|700000",
                            "140110151|00020249999100000150|0|120000|120000|0|0|120000",
                            "140120200||22702300|0|0|22702300|22702300|0",
                            "140120211|00001049100000110121|10440000|0|0|10440000|10440000|0",
                            "140120226|00001049100000190244|9229900|0|0|9229900|9229900|0",
                            "140120241|00008010100000590611|1862400|0|0|1862400|1862400|0",
                            "140120251|00014039900000540540|1170000|0|0|1170000|1170000|0",
                            "Итого||22702300|22821700|22821700|22702300|22702300|22821700"));
    // No code is unknown or wrong for its account.
    EXPECT_THAT(lines_of(rows.filter([](ConstRow row) {
                    return has_amounts(row, {c[2], c[3]});
                }),
                         {col::id}),
                testing::Each(std::string("0")));
    // The print has the accounts that were closed, and the totals.
    const PreparedPrint print = prepare_print(*report, rows, {});
    ASSERT_EQ(print.tables.size(), 1u);
    EXPECT_EQ(print.tables[0].size(), 16u);
}

// The district's budget lent the urban settlement's 400 000, which both declare in their 0503125 at the end of the
// year: the credit granted and the debt leave the consolidated information at the start and at the end.
// The district's transfers to its settlements, 350 000 to the rural and 700 000 to the urban one, leave the
// consolidated cash flows on both sides, as the settlements' certificates of settlements declare their receipt and
// the district's its payment: the receipts from other budgets (line 71) keep the region's 2 000 000 to the district
// and the settlements' other receipts, 10 250 000 - 1 050 000, and the transfers paid (line 271) nothing. The change
// of the balances is the budgets' own: the district's accounts lost 300 000 (it received 10 000 000 and paid
// 10 300 000), the settlements' gained 179 600 and 89 800. The transfers leave it on both sides, the district's
// 1 050 000 paid its decrease (line 502) and the settlements' receipts their increase (501), so that on the whole the
// change excludes nothing.
TEST_F(TerritoryOnTheDemo, TheTransfersBetweenTheBudgetsLeaveTheCashFlows) {
    const Table flows = calculated(u"0503323_1"_s);
    const Columns shown{col::str_num,       c[6],   c[7], c[13], c[14], c[15], ColumnName(u"c56"), ColumnName(u"c57"),
                        ColumnName(u"c58"), col::id};
    const auto on = [&](int line) { return lines_of(flows.filter(equals(col::str_num, line)), shown); };
    EXPECT_THAT(on(71), ElementsAre("71|9200000|1050000|2000000|5500000|2750000|0|-700000|-350000|0"));
    EXPECT_THAT(on(271), ElementsAre("271|0|1050000|1050000|0|0|-1050000|0|0|0"));
    EXPECT_THAT(on(10), ElementsAre("10|21651700|1050000|10000000|8467800|4233900|0|-700000|-350000|0"));
    EXPECT_THAT(on(500), ElementsAre("500|30600|0|300000|-179600|-89800|-1050000|700000|350000|0"));
    EXPECT_FALSE(flows.any(equals(col::str_num, 999))) << "each budget's receipts, disposals and change agree";
}

// The district paid its settlements 350 000 and 700 000 of transfers in advance from the budget's account, accrued
// them as the settlements reported their spending and set its payables off against the advances; each side declares
// all of it in its 0503125, the receiver its accrual under its income and under its receivable. The consolidated
// results leave each out once, on both of its lines:
// - the receipts from other budgets (61) keep the region's 2 000 000 and of the settlements' 5 500 000 + 2 870 000
//   (the rural one's 2 750 000 in cash and the building of 120 000 in kind) all but their 700 000 + 470 000 from the
//   district: 9 200 000; the transfers (231) keep nothing of the 1 050 000 and of the building handed on;
// - the receivables accrued (481) and settled (482), the settlements' on the transfers and the district's on its
//   advances, and the district's payables accrued (541, besides the 150 000 of works it owes) and set off (542), lose
//   the transfers;
// - the cash received (431: 10 000 000 + 8 467 800 + 4 233 900) and paid (432: 10 300 000 + 8 288 200 + 4 144 100)
//   loses the 1 050 000 that went from one budget's account to another's.
// The result (300) is the budgets' own 119 400, with nothing left out. The budgets settled between themselves by the
// end of the year, so no exclusion is left on the financial assets (420), the receivables (480) or the payables (540)
// and no line is marked.
TEST_F(TerritoryOnTheDemo, TheTransfersBetweenTheBudgetsLeaveTheResultsOnceOnEachOfTheirLines) {
    const Table results = calculated(u"0503321_1"_s);
    const Columns shown{col::str_num,       c[6],   c[7], c[13], c[14], c[15], ColumnName(u"c56"), ColumnName(u"c57"),
                        ColumnName(u"c58"), col::id};
    const auto on = [&](std::initializer_list<int> lines) {
        return lines_of(results.filter([&](ConstRow row) { return std::ranges::count(lines, row[col::str_num]) > 0; }),
                        shown);
    };
    EXPECT_THAT(on({61, 231, 300}), ElementsAre("61|9200000|1170000|2000000|5500000|2870000|0|-700000|-470000|0",
                                                "231|0|1170000|1170000|0|0|-1170000|0|0|0",
                                                "300|119400|0|-270000|179600|209800|1170000|-700000|-470000|0"));
    EXPECT_THAT(
        on({431, 432, 481, 482, 541, 542}),
        ElementsAre("431|21651700|1050000|10000000|8467800|4233900|0|-700000|-350000|0",
                    "432|21682300|1050000|10300000|8288200|4144100|-1050000|0|0|0",
                    "481|0|2100000|1050000|700000|350000|-1050000|-700000|-350000|0",
                    "482|0|2100000|1050000|700000|350000|-1050000|-700000|-350000|0",
                    "541|150000|1050000|1200000|0|0|-1050000|0|0|0", "542|0|1050000|1050000|0|0|-1050000|0|0|0"));
    EXPECT_THAT(on({420, 480, 540}), ElementsAre("420|-30600|0|-300000|179600|89800|1050000|-700000|-350000|0",
                                                 "480|0|0|0|0|0|0|0|0|0", "540|150000|0|150000|0|0|0|0|0|0"));
    EXPECT_FALSE(results.any([](ConstRow row) { return row[col::id] != 0; })) << "no line is marked";
    EXPECT_FALSE(results.any(equals(col::str_num, 999))) << "the result, the assets and the operations agree";
}

// The consolidated 0503121 leaves the same accruals out of the incomes and the expenses, the building among them.
TEST_F(TerritoryOnTheDemo, TheTransfersBetweenTheBudgetsLeaveTheIncomesAndExpensesOfTheConsolidated0503121) {
    const Table results = calculated(u"0503121"_s);
    const AmountColumn excluded{u"b_125"};
    EXPECT_THAT(lines_of(results.filter([&](ConstRow row) { return row[excluded] != 0; }),
                         {col::str_num, c[4], excluded, col::id}),
                ElementsAre("61|9200000|-1170000|0", "231|0|-1170000|0"));
    EXPECT_THAT(lines_of(results.filter(equals(col::str_num, 300)), {c[4]}), ElementsAre("119400"));
}

// The district paid its transfers, 1 050 000, under the КОСГУ, section and kind 251, 1403 and 540: they leave the
// analytics of the disposals on that line, whose total is then what the consolidated cash flows paid, the three
// budgets' 10 300 000 + 8 288 200 + 4 144 100 less 1 050 000. The analytics agree with the saved cash flows.
TEST_F(TerritoryOnTheDemo, TheTransfersPaidLeaveTheAnalyticsOfTheDisposals) {
    const auto flows = report_of(u"0503323_1"_s);
    flows->total();
    ASSERT_TRUE(flows->save_click().done);
    const auto disposals = report_of(u"0503323_4"_s);
    disposals->total();
    const Table& rows = disposals->rows();
    EXPECT_THAT(lines_of(rows.filter([](ConstRow row) { return row[AmountColumn(u"c54")] != 0; }),
                         {col::str_num, col::eco_st, col::rasd, col::vid, c[7], c[8], AmountColumn(u"c54")}),
                ElementsAre("2000000||||21682300|1050000|-1050000", "2000006|251|1403|540|0|1050000|-1050000"));
    EXPECT_FALSE(rows.any([](ConstRow row) { return row[col::id] != 0; }));
}

// The same credit leaves the consolidated balance: the district's loan granted and the settlement's debt, at the
// start of the year and at the end. Assets and liabilities stay equal, so the control line goes.
TEST_F(TerritoryOnTheDemo, TheCreditBetweenTheBudgetsLeavesTheConsolidatedBalance) {
    const Table balance = calculated(u"b_0503320"_s);
    const auto on = [&](int line, const AmountColumn& column) {
        return balance.first(column, equals(col::str_num, line)).value();
    };
    EXPECT_EQ(on(350, c[5]), on(700, c[5]));
    EXPECT_EQ(on(350, c[18]), on(700, c[18]));
    EXPECT_EQ(on(350, c[6]), 400'000);
    EXPECT_EQ(on(700, c[19]), 400'000);
    EXPECT_FALSE(balance.any(equals(col::str_num, 999)));
}

TEST_F(TerritoryOnTheDemo, TheCreditBetweenTheBudgetsLeavesTheDebtInformation) {
    const Columns shown{col::chet, c[2], c[3], AmountColumn(u"f_1250"), AmountColumn(u"f_125")};
    EXPECT_THAT(lines_of(calculated("0503372_1"), shown),
                ElementsAre("120711000|0|0|-400000|-400000", "Всего|0|0|0|0"));
    EXPECT_THAT(lines_of(calculated("0503372_2"), shown),
                ElementsAre("130111000|0|0|-400000|-400000", "Всего|0|0|0|0"));
}

// The attachments sum the same members as in the financial body's folder, with the district's budget in place of
// its administration: the building handed to the rural settlement leaves them.
// Buildings: the district's 4 200 000, the rural settlement's 1 100 000 and the urban one's 2 200 000 at the start;
// the district bought one of 300 000 and handed on one of 120 000. The district owes 150 000 for works.
TEST_F(TerritoryOnTheDemo, TheAttachmentsOfTheNotesHaveTheirFigures) {
    const AmountColumn ckor4{u"ckor4"}, ckor14{u"ckor14"};
    const Table assets = calculated("0503368").filter(equals(col::str_num, 12));
    EXPECT_THAT(lines_of(assets, {c[6], c[13], ckor4, ckor14, c[23]}),
                ElementsAre("7500000|420000|-120000|-120000|7800000"));
    const Table debts = calculated("0503369.1_к").filter(equals(col::calc_mark, false));
    EXPECT_THAT(lines_of(debts, {col::kod, c[2], c[4], AmountColumn(u"f_125")}), ElementsAre("130226000|0|150000|0"));
    EXPECT_THAT(lines_of(calculated("0503361").filter(equals(col::str_num, 900)), {c[3], c[4]}), ElementsAre("9|10"));
}

}  // namespace
}  // namespace zelmina
