// The district's consolidated balance and results on the demo: its budget and its two settlements' budgets, each
// in the columns of its level.

#include <gmock/gmock.h>

#include "reports/engine/print.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/december.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;

template <class Folder>
std::unique_ptr<creport> calculated(TestContext<Folder>& finance, QStringView form) {
    auto report = make_report(finance.context, finance.context.forms().at(form), {demo::budget_id, 12, Caller::window});
    report->load();
    report->calculate().show(finance.dialogs);
    return report;
}

Decimal on_line(const creport& report, int line, const AmountColumn& column) {
    return report.rows().first(column, equals(col::str_num, line)).value();
}

std::vector<Decimal> on_line(const creport& report, int line, std::initializer_list<AmountColumn> columns) {
    std::vector<Decimal> amounts;
    for (const AmountColumn& column : columns) amounts.push_back(on_line(report, line, column));
    return amounts;
}

// What the district's budget saved on a line of a form of December: in the financial body's folder its balance and
// results are the sums of its administrators', as its accountant made them.
Decimal saved_by_district(const YearFolder& folder, QStringView table, int line, const AmountColumn& column) {
    return folder.read(table, {.organisations = {{demo::budget_id}}, .month = 12})
        .first(column, equals(col::str_num, line))
        .value_or(Decimal());
}

// The district's budget is a municipal district's, 13 and 14 a rural and an urban settlement's: each budget fills the
// columns of its level, and the district's are what its own 0503120 and 0503121 say once the financial body has made
// its December. The settlements' balances open
// with 1 100 000 + 900 000 of fixed assets for the rural one, twice as much for the urban one, 100 000 and 200 000 of
// cash, the urban one's shares of 200 000 and the budget credit of 400 000 that it keeps on its account and owes:
// 2 100 000 + 4 800 000 = 6 900 000. They end with the rural one's building of 120 000 received, and their cash grown
// by their results, 89 800 and 179 600, to 189 800 and 779 600: 2 309 800 + 4 979 600 = 7 289 400. The rural one's
// line 573 grew by 89 800 + 120 000, the urban one's by 179 600.
TEST(Demo320, TheDistrictsBalanceBalancesAndChangesByItsResult) {
    TestContext<MadeDemo> finance(demo::Role::financial_body);
    // The financial body's own December, which the district's results sum with the administration's.
    save_december_of(finance.context, std::array{demo::financial_body});
    const auto district = [&](QStringView table, int line, const AmountColumn& column) {
        return saved_by_district(finance.folder(), table, line, column);
    };
    const auto balance = calculated(finance, u"b_0503320");
    const Decimal district_cash = district(u"k_120", 210, c[8]);
    ASSERT_NE(district_cash, 0);
    EXPECT_THAT(on_line(*balance, 210, {c[18], c[19], c[25], c[26], c[27]}),
                ElementsAre(district_cash + 969'400, 0, district_cash, 779'600, 189'800));
    const Decimal opening = district(u"k_120", 350, c[3]) + 6'900'000,
                  closed = district(u"k_120", 350, c[6]) + 7'289'400;
    EXPECT_EQ(on_line(*balance, 350, c[5]), opening);
    EXPECT_EQ(on_line(*balance, 700, c[5]), opening);
    EXPECT_EQ(on_line(*balance, 350, c[18]), closed);
    EXPECT_EQ(on_line(*balance, 700, c[18]), closed);
    EXPECT_EQ(on_line(*balance, 570, c[18]) - on_line(*balance, 570, c[5]),
              district(u"k_120", 570, c[6]) - district(u"k_120", 570, c[3]) + 209'800 + 179'600);
    EXPECT_FALSE(balance->rows().any(equals(col::str_num, 999)));
    // In thousands both tables of the print are converted, the liabilities as well as the assets.
    const PreparedPrint print = prepare_print(*balance, balance->rows(), {.thousands = true, .decimals = 1});
    ASSERT_EQ(print.tables.size(), 2u);
    const Decimal in_thousands = (closed / 1000).rounded(1);
    EXPECT_EQ(print.tables[0].first(c[18], equals(TextColumn(u"str_num"), QString("350"))), in_thousands);
    EXPECT_EQ(print.tables[1].first(c[18], equals(TextColumn(u"str_num"), QString("700"))), in_thousands);

    const auto results = calculated(finance, u"0503321_1");
    const Decimal district_result = district(u"k_121", 300, c[4]);
    ASSERT_NE(district_result, 0);
    EXPECT_THAT(on_line(*results, 300, {c[6], c[13], c[14], c[15]}),
                ElementsAre(district_result + 389'400, district_result, 179'600, 209'800));
    EXPECT_FALSE(results->rows().any(equals(col::str_num, 999)));

    // The district's payable to the settlements that the accountant excludes by hand leaves the consolidated
    // budget, and the balance's totals follow it.
    const std::size_t payables = balance->rows().find(equals(col::str_num, 410))->index();
    balance->edit(payables, ColumnName(u"c67"), Decimal(-50'000));
    balance->total();
    const Decimal owed = district(u"k_120", 410, c[6]);
    EXPECT_THAT(on_line(*balance, 410, {c[18], c[19], c[25], c[26], c[27]}),
                ElementsAre(owed - 50'000, 50'000, owed, 0, 0));
    EXPECT_EQ(on_line(*balance, 700, c[18]), closed - 50'000);
    ASSERT_TRUE(balance->save_click().done);
}

// The settlements' cash flows add up by level as their results do, and what they paid, by КОСГУ, is what the saved
// consolidated cash flows paid: 4 144 100 and 8 288 200. The district's taxes are the 48 966 935.46 of income tax
// that the tax office's 0503123 received, as the budget's 0503117 executed them under its code.
TEST(Demo320, TheCashFlowsAddUpAndTheirPaymentsAgreeWithThem) {
    DemoContext finance(demo::Role::financial_body);
    const auto flows = calculated(finance, u"0503323_1");
    const IntColumn str_num1{u"str_num1"};
    const Columns by_level{str_num1, c[6], c[7], c[13], c[14], c[15]};
    EXPECT_THAT(
        lines_of(flows->rows().filter([&](ConstRow row) { return one_of(row[str_num1], 310, 2310); }), by_level),
        ElementsAre("310|53418635.46|0|48966935.46|2967800|1483900", "2310|4440000|0|0|2960000|1480000"));
    // The change of the balances on the accounts answers for the difference: the control line is empty.
    EXPECT_FALSE(flows->rows().any(equals(str_num1, 9990)));
    ASSERT_TRUE(flows->save_click().done);

    const auto payments = calculated(finance, u"0503323_4");
    const Table spent = payments->rows().filter(equals(TextColumn(u"str_voc"), QString("900")));
    EXPECT_EQ(spent.first(c[7], equals(col::calc_mark, true)), Decimal(12'432'300));
    EXPECT_THAT(lines_of(spent.filter(std::not_fn(equals(col::id, 0))), {col::eco_st, col::id}), testing::IsEmpty());
}

}  // namespace
}  // namespace zelmina
