// The district's consolidated balance and results on the demo: its budget and its two settlements' budgets, each
// in the columns of its level.

#include <gmock/gmock.h>

#include "reports/engine/print.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;

std::unique_ptr<creport> calculated(DemoContext& finance, QStringView form) {
    auto report = make_report(finance.context, finance.context.forms().at(form), {demo::budget_id, 12, Caller::window});
    report->load();
    report->calculate().show(finance.dialogs);
    return report;
}

Decimal on_line(const creport& report, int line, const AmountColumn& column) {
    return report.rows().first(column, equals(col::str_num, line)).value();
}

// The district's budget is a municipal district's, 13 and 14 a rural and an urban settlement's. Its line 573 grew by
// its result, -270 000 with the building of 120 000 that it handed the rural settlement, theirs by 89 800 + 120 000
// and 179 600: together 119 400, the consolidated result. The balance ends at 12 769 400, and with the shares that
// the district and the urban settlement hold, 750 000 + 200 000, the 25 000 of taxes still due to the district and
// the budget credit of 400 000 that the urban settlement keeps on its account and owes, at 14 144 400; it opens with
// 12 500 000 + 975 000 + 400 000.
TEST(Demo320, TheDistrictsBalanceBalancesAndChangesByItsResult) {
    DemoContext finance(demo::Role::financial_body);
    const auto balance = calculated(finance, u"b_0503320");
    const Columns closing{col::str_num, c[18], c[19], c[25], c[26], c[27]};
    EXPECT_THAT(lines_of(balance->rows().filter([](ConstRow row) { return row[col::str_num] == 210; }), closing),
                ElementsAre("210|1869400|0|900000|779600|189800"));
    EXPECT_EQ(on_line(*balance, 350, c[5]), 13'875'000);
    EXPECT_EQ(on_line(*balance, 700, c[5]), 13'875'000);
    EXPECT_EQ(on_line(*balance, 350, c[18]), 14'144'400);
    EXPECT_EQ(on_line(*balance, 700, c[18]), 14'144'400);
    EXPECT_EQ(on_line(*balance, 570, c[18]) - on_line(*balance, 570, c[5]), 119'400);
    EXPECT_FALSE(balance->rows().any(equals(col::str_num, 999)));
    // In thousands both tables of the print are converted, the liabilities as well as the assets.
    const PreparedPrint print = prepare_print(*balance, balance->rows(), {.thousands = true, .decimals = 1});
    ASSERT_EQ(print.tables.size(), 2u);
    EXPECT_EQ(print.tables[0].first(c[18], equals(TextColumn(u"str_num"), QString("350"))), Decimal::parse("14144.4"));
    EXPECT_EQ(print.tables[1].first(c[18], equals(TextColumn(u"str_num"), QString("700"))), Decimal::parse("14144.4"));

    const auto results = calculated(finance, u"0503321_1");
    EXPECT_THAT(lines_of(results->rows().filter(equals(col::str_num, 300)), {c[6], c[13], c[14], c[15]}),
                ElementsAre("119400|-270000|179600|209800"));
    EXPECT_FALSE(results->rows().any(equals(col::str_num, 999)));

    // The district's payable to the settlements that the accountant excludes by hand leaves the consolidated
    // budget, and the balance's totals follow it.
    const std::size_t payables = balance->rows().find(equals(col::str_num, 410))->index();
    balance->edit(payables, ColumnName(u"c67"), Decimal(-50'000));
    balance->total();
    EXPECT_THAT(lines_of(balance->rows().filter(equals(col::str_num, 410)), closing),
                ElementsAre("410|100000|50000|150000|0|0"));
    EXPECT_EQ(on_line(*balance, 700, c[18]), 14'094'400);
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
