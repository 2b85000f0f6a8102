// The current control of each budget whose reports the body that consolidates the territory receives, on the demo as
// the program delivers it.

#include "app/organisations.h"
#include "control/control.h"
#include "control/formula_control.h"
#include "delivery/demo/municipality.h"
#include "storage/year_folder.h"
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

// The settlements' reports on the execution of their budgets reach both folders of the financial body with the total
// lines of their form, in each year. For a settlement of size 1: incomes 1 200 000 + 310 000 + 2 400 000 + 350 000 =
// 4 260 000 planned, 1 187 500 + 296 400 + 2 400 000 + 350 000 = 4 233 900 received; expenses 1 500 000 + 600 000 +
// 1 200 000 + 700 000 + 400 000 = 4 400 000 planned, 1 480 000 + 560 300 + 1 150 000 + 620 800 + 333 000 = 4 144 100
// spent; so a deficit of 140 000 planned and a surplus of 89 800 executed, which the sources cover. The urban
// settlement is twice the size.
TEST(MembersControl, TheSettlementsExecutionReportsCarryTheirTotals) {
    const MadeDemo demo(demo::Role::budgets);
    struct Total {
        QStringView table;
        int line;
        Decimal plan, fact;
    };
    const std::array totals{Total{u"mdoh_117", 1000100, 4'260'000_dec, 4'233'900_dec},
                            Total{u"mras_117", 2000000, 4'400'000_dec, 4'144'100_dec},
                            Total{u"mras_117", 4500000, -140'000_dec, 89'800_dec},
                            Total{u"mist_117", 5000010, 140'000_dec, -89'800_dec}};
    for (const demo::Role role : {demo::Role::budgets, demo::Role::financial_body}) {
        for (const bool last_year : {false, true}) {
            const RoleOfMadeDemo one(demo, role);
            const YearFolder folder(year_folder_in(one.path(), last_year ? ZELMINA_YEAR - 1 : ZELMINA_YEAR),
                                    YearFolder::Options{.durable = false});
            for (const demo::Settlement& settlement : demo::settlements) {
                const Selection saved{.organisations = {{settlement.id}}, .month = 12};
                for (const Total& total : totals) {
                    SCOPED_TRACE(testing::Message() << demo::folder_of(role).toStdString() << ' ' << last_year << ' '
                                                    << settlement.id << ' ' << total.line);
                    const Table rows = folder.read(total.table.toString(), saved);
                    const auto line =
                        rows.find([&](ConstRow row) { return row[col::calc_mark] && row[col::str_num] == total.line; });
                    ASSERT_TRUE(line);
                    EXPECT_EQ((*line)[col::plan], total.plan * Decimal(settlement.size));
                    EXPECT_EQ((*line)[col::fact], total.fact * Decimal(settlement.size));
                }
            }
        }
    }
}

}  // namespace
}  // namespace zelmina
