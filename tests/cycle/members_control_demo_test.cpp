// The current control of each budget whose reports the body that consolidates the territory receives, on the demo as
// the program delivers it.

#include "app/organisations.h"
#include "control/checks/checks.h"
#include "control/control.h"
#include "control/formula_control.h"
#include "control/result.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "support/context.h"
#include "support/findings.h"
#include "support/kopeck.h"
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

// What the annual preliminary checks find of one budget: "message[rows of its listing]".
Lines findings(TestContext<MadeDemo>& budgets, int id) {
    CollectingSink sink(budgets.dialogs);
    const ControlRequest request{
        .period = ControlPeriod::annual, .chosen = Organisations(budgets.folder(), {id}).all(), .idmy = id};
    ControlRun run(budgets.context, request, sink, ControlRun::Of::budget_reports);
    mdkst0(run);
    return lines_of(run.findings());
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

// Each budget's changes of its list (0503163) agree with the plan of its 0503117, and its obligations (0503128) with
// its execution, so the preliminary checks find nothing of the settlements, and nothing of either of the district.
// The rural settlement's list moved 50 000 from the upkeep (0113 9200000190 244: 1 250 000 by the law, 1 200 000 by
// the list) to its house of culture (0801 0100000590 611: 650 000 and 700 000); its total is the plan of its expenses
// and sources, 4 400 000 + 140 000 = 4 540 000. A kopeck more in the list of either is found under its code.
TEST(MembersControl, EachBudgetsListAndObligationsAgreeWithItsExecution) {
    TestContext<MadeDemo> budgets(demo::Role::budgets);
    budgets.context.settings.qmembase.month_bas = 12;
    for (const demo::Settlement& settlement : demo::settlements) {
        EXPECT_THAT(findings(budgets, settlement.id), testing::IsEmpty()) << settlement.id;
    }

    const int rural = demo::settlements[0].id;
    const Selection saved{.organisations = {{rural}}, .month = 12};
    const Table delivered = budgets.folder().read(u"g_163", saved);
    for (const QString& code : {u"92108010100000590611"_s, u"Итого"_s}) {
        SCOPED_TRACE(code.toStdString());
        Table changes = delivered;
        const auto line = changes.find([&](ConstRow row) { return row[col::kod].trimmed() == code; });
        ASSERT_TRUE(line);
        (*line)[col::c[3]] += 0.01_dec;
        budgets.folder().transact([&](Transaction& change) { change.replace(u"g_163", saved, changes); });
        const std::string plan = code == u"Итого" ? "4540000" : "700000";
        EXPECT_THAT(findings(budgets, rural),
                    testing::ElementsAre(
                        testing::AllOf(testing::HasSubstr("ф.163"), testing::HasSubstr(plan + "|" + plan + ".01"))));
    }
}

// Each budget explains its changes under reason 01 in its table of reasons, one entry for each group of accounts and
// each side's total: the district its 15 000 and the urban settlement its 2 000 of fixed assets restated against the
// result of the years before (lines 010 and 570); the rural settlement's 8 000 stands under another reason and needs
// no table. A kopeck more in a side's total, or in the change that it explains, is found by exactly the relations that
// read it, each showing its reasons' side less the figure that they explain.
TEST(MembersControl, EachBudgetsTableOfReasonsAgreesWithItsChangesAndAKopeckInItsTotalShows) {
    TestContext<MadeDemo> budgets(demo::Role::budgets);
    budgets.context.settings.qmembase.month_bas = 12;
    const int district = demo::budget_id, rural = demo::settlements[0].id, urban = demo::settlements[1].id;
    const auto of = [](int id) { return Selection{.organisations = {{id}}, .month = 12}; };
    const struct {
        int id;
        std::string account, amount;
    } explained[] = {{district, "010500000", "12000"}, {urban, "010100000", "2000"}};
    for (const auto& [id, account, amount] : explained) {
        SCOPED_TRACE(id);
        EXPECT_THAT(lines_of(budgets.folder().read(u"g2_173", of(id)), {col::rasdel, col::chet, col::c[2]}),
                    testing::ElementsAre("1| Счета актива баланса, итого|" + amount, "1|" + account + "|" + amount,
                                         "2| Счета пассива баланса, итого|" + amount, "2|040100000|" + amount));
    }
    EXPECT_TRUE(budgets.folder().read(u"g2_173", of(rural)).empty());
    for (const int id : {district, rural, urban}) EXPECT_THAT(deviations(budgets, id), testing::IsEmpty()) << id;

    const auto line = [](int number) { return equals(col::str_num, number); };
    const struct {
        int id;
        QStringView table;
        RowTest line;
        AmountColumn column;
        std::vector<std::string> found;
    } kopecks[] = {
        {district, u"g2_173", line(350), col::c[2], {"173.3|0.01"}},
        {district, u"g2_173", line(700), col::c[2], {"173.4|0.01"}},
        {urban, u"g2_173", line(350), col::c[2], {"173.3|0.01"}},
        {urban, u"g_173", line(700), col::c[4], {"173.2|0.01", "173.4|-0.01"}},
    };
    for (const auto& [id, table, where, column, found] : kopecks) {
        SCOPED_TRACE(std::to_string(id) + " " + table.toString().toStdString() + " " + column.name().toStdString());
        EXPECT_THAT(
            with_a_kopeck_more(budgets.folder(), table, of(id), where, column, [&] { return deviations(budgets, id); }),
            testing::UnorderedElementsAreArray(found));
    }
}

// The district's payables (part 1 of 0503169) are what its administrators' 0503169 list, and its 0503128 leaves as much
// unexecuted under each code, as its financial body summed them both; so the district's preliminary checks find
// nothing. A kopeck more in one payable is found by the check that compares the two, under its code and in the total.
TEST(MembersControl, TheDistrictsPayablesAndUnexecutedObligationsAgree) {
    TestContext<MadeDemo> budgets(demo::Role::budgets);
    budgets.context.settings.qmembase.month_bas = 12;
    EXPECT_THAT(findings(budgets, demo::budget_id), testing::IsEmpty());

    const Selection saved{.organisations = {{demo::budget_id}}, .month = 12};
    const Table delivered = budgets.folder().read(u"g_169", saved);
    Table changed = delivered;
    const auto payable = changed.find(
        [](ConstRow row) { return !row[col::calc_mark] && row[TextColumn(u"dk")] == u"к" && row[col::c[9]] != 0; });
    ASSERT_TRUE(payable);
    const QString code = (*payable)[TextColumn(u"kodbk")].trimmed();
    // The check compares what the district owes under the code, on all its accounts of payables.
    const Decimal owed = delivered.sum(col::c[9], [&](ConstRow row) {
        return !row[col::calc_mark] && row[TextColumn(u"dk")] == u"к" && row[TextColumn(u"kodbk")].trimmed() == code;
    });
    (*payable)[col::c[9]] += 0.01_dec;
    budgets.folder().transact([&](Transaction& change) { change.replace(u"g_169", saved, changed); });
    const Lines found = findings(budgets, demo::budget_id);
    budgets.folder().transact([&](Transaction& change) { change.replace(u"g_169", saved, delivered); });
    const std::string
        spaced = QStringList{code.left(3), code.mid(3, 4), code.mid(7, 10), code.mid(17)}.join(u' ').toStdString(),
        amount = owed.to_string().toStdString();
    EXPECT_THAT(
        found,
        testing::ElementsAre(testing::AllOf(
            testing::HasSubstr("ф.128 и 169"),
            testing::HasSubstr(spaced + "|" + amount + "|" + (owed + 0.01_dec).to_string().toStdString() + "|F|-0.01"),
            testing::HasSubstr("|T|-0.01"))));
}

// The financial body's folder holds the settlements' budgets under their own codes, out of the district's forms. Each
// is checked as a budget, by its 0503117, balance, cash flows, obligations and list, which the demo delivers as in the
// folder of the territory's budgets: its current control, its preliminary checks and its control with last year find
// nothing. A kopeck more in the urban settlement's executed incomes, 4 233 900 x 2 = 8 467 800, breaks the relations
// of its 0503117, and only by the kopeck.
TEST(MembersControl, TheFinancialBodyChecksEachSettlementsBudgetAsABudget) {
    TestContext<MadeDemo> finance(demo::Role::financial_body);
    Context& context = finance.context;
    context.settings.qmembase.month_bas = 12;
    AskingSink sink(finance.dialogs);
    for (const demo::Settlement& settlement : demo::settlements) {
        SCOPED_TRACE(settlement.id);
        EXPECT_THAT(deviations(finance, settlement.id), testing::IsEmpty());
        EXPECT_THAT(findings(finance, settlement.id), testing::IsEmpty());
        const ControlRequest request{ControlPeriod::annual, Organisations(context.folder(), {settlement.id}).all(),
                                     settlement.id};
        EXPECT_THAT(lines_of(mdkprgod(context, request, sink).rows.filter(is_deviation_row),
                             {control_col::nfo, control_col::suma}),
                    testing::IsEmpty());
    }

    const int urban = demo::settlements[1].id;
    const Selection saved{.organisations = {{urban}}, .month = 12};
    Table incomes = finance.folder().read(u"mdoh_117", saved);
    const auto total = incomes.find([](ConstRow row) { return row[col::calc_mark] && row[col::str_num] == 1000100; });
    ASSERT_TRUE(total);
    ASSERT_EQ((*total)[col::fact], 8'467'800_dec);
    (*total)[col::fact] += 0.01_dec;
    finance.folder().transact([&](Transaction& change) { change.replace(u"mdoh_117", saved, incomes); });
    const Lines found = deviations(finance, urban);
    EXPECT_THAT(found, testing::Not(testing::IsEmpty()));
    EXPECT_THAT(found, testing::Each(testing::MatchesRegex("117\\..*\\|-?0\\.01")));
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
