// The current control of each budget whose reports the body that consolidates the territory receives, on the demo as
// the program delivers it.

#include "app/organisations.h"
#include "control/control.h"
#include "control/formula_control.h"
#include "delivery/demo/municipality.h"
#include "support/context.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

// "label|deviation"
Lines deviations(TestContext<MadeDemo>& budgets, int id) {
    AskingSink sink(budgets.dialogs);
    const ControlRequest request{
        .period = ControlPeriod::annual, .chosen = Organisations(budgets.folder(), {id}).all(), .idmy = id};
    ControlRun run(budgets.context, request, sink, ControlRun::Of::budget_reports);
    return lines_of(test_budget_formulas(run).rows.filter(is_deviation_row), {control_col::nfo, control_col::suma});
}

// The district's and the settlements' balances and cash flows reach the consolidating body with their total lines,
// so each budget's reports agree with each other: the analytics of the payments (line 900 of 0503123.4) is what the
// cash flows paid, 10 300 000 of the district's, 4 144 100 and 8 288 200 of the settlements'. A kopeck more in one
// payment of the rural settlement's analytics breaks that relation, and only by the kopeck.
TEST(MembersControl, EachBudgetOfTheTerritoryPassesAndAKopeckInItsPaymentsShows) {
    TestContext<MadeDemo> budgets(demo::Role::budgets);
    budgets.context.settings.qmembase.month_bas = 12;
    for (const int id : {demo::budget_id, demo::settlements[0].id, demo::settlements[1].id}) {
        EXPECT_THAT(deviations(budgets, id), testing::IsEmpty()) << id;
    }

    const int rural = demo::settlements[0].id;
    const Selection saved{.organisations = {{rural}}, .month = 12};
    Table payments = budgets.folder().read(u"m2_123", saved);
    const auto payment = payments.find(equals(col::calc_mark, false));
    ASSERT_TRUE(payment);
    (*payment)[col::c[5]] += 0.01_dec;
    budgets.folder().transact([&](Transaction& change) { change.replace(u"m2_123", saved, payments); });
    EXPECT_THAT(deviations(budgets, rural), testing::ElementsAre(testing::MatchesRegex("123\\.2\\|-?0\\.01")));
}

}  // namespace
}  // namespace zelmina
