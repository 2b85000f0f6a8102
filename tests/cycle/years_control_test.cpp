// The control against last year's reports on the demo, whose last December the program has saved.

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <vector>

#include "calc/debt_terms.h"
#include "control/control.h"
#include "control/result.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/december.h"
#include "support/kopeck.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

// This year's opening balances are last year's closing ones, and a kopeck changed in last year's December shows.
TEST(ControlBetweenYears, FindsAKopeckChangedInLastYearsDecemberOnTheDemo) {
    TestContext<MadeDemo> demo(demo::Role::chief_administrator);
    Context& context = demo.context;
    ScriptedDialogs& dialogs = demo.dialogs;
    save_december_of(context);
    const YearFolder* last_year = context.last_year();
    ASSERT_TRUE(last_year);
    const int id = demo::administration.id;
    const ControlRequest request{ControlPeriod::annual, Organisations(context.folder(), {id}).all(), id};
    AskingSink sink(dialogs);
    const auto deviating = [&](const ControlResult& result) {
        return lines_of(result.rows.filter(is_deviation_row), {control_col::nfo, control_col::suma});
    };
    // The non-financial assets, whose opening the demo's postings carry over, pass.
    const Lines before = deviating(mdkprgod(context, request, sink));
    for (const char* nfo : {"130.30|", "130.60|", "130.190|", "130.200|"}) {
        EXPECT_THAT(before, testing::Not(testing::Contains(testing::StartsWith(nfo))));
    }

    const Selection december{.month = 12};
    const Table right = last_year->read(u"k_130", december);
    Table changed = right;
    const auto cash = changed.find([&](ConstRow row) { return row[col::str_num] == 200 && row[col::org_id] != 0; });
    ASSERT_TRUE(cash);
    const int whose = (*cash)[col::org_id];
    (*cash)[col::c[8]] += 0.01_dec;
    YearFolder writable(last_year->path(), {.durable = false});
    writable.transact([&](Transaction& change) { change.replace(u"k_130", december, changed); });

    const Organisation owner = Organisations(writable).at(whose);
    const Organisations directory(context.folder());
    const Organisation* now = directory.find(owner.inn, owner.plat_mark);
    ASSERT_TRUE(now);
    const ControlResult found =
        mdkprgod(context, {ControlPeriod::annual, Organisations(context.folder(), {now->id}).all(), now->id}, sink);
    Lines expected = before;
    expected.insert(expected.begin(), "130.200|-0.01");
    EXPECT_THAT(deviating(found), testing::ElementsAreArray(expected));
}

// The debts of 0503169 open where last December's closed, side by side and group by group of accounts, and so do
// the assets of 0503168, line by line. A kopeck typed into one payable's opening of this year, or into the opening of
// the fixed assets, is found under its group or line, and only there.
TEST(ControlBetweenYears, FindsAKopeckChangedInTheOpeningOfTheDebtsAndTheAssetsOnTheDemo) {
    TestContext<MadeDemo> demo(demo::Role::chief_administrator);
    Context& context = demo.context;
    save_december_of(context);
    AskingSink sink(demo.dialogs);
    const auto deviating = [&](int id, QStringView form) {
        const ControlRequest request{ControlPeriod::annual, Organisations(context.folder(), {id}).all(), id};
        return lines_of(mdkprgod(context, request, sink).rows.filter([form](ConstRow row) {
            return is_deviation_row(row) && row[control_col::nfo].startsWith(form);
        }),
                        {control_col::nfo, control_col::suma});
    };
    for (const demo::Organisation& organisation : demo::organisations) {
        EXPECT_THAT(deviating(organisation.id, u"169"), testing::IsEmpty()) << organisation.id;
    }
    const Selection december{.organisations = {{demo::school.id}}, .month = 12};
    const auto change = [&](QStringView table, const RowTest& which, AmountColumn column) {
        Table rows = context.folder().read(table, december);
        const auto row = rows.find(which);
        ASSERT_TRUE(row);
        (*row)[column] += 0.01_dec;
        context.folder().transact([&](Transaction& change) { change.replace(table, december, rows); });
    };

    change(
        u"g_169",
        [](ConstRow row) {
            return !row[col::calc_mark] && row[debt_col::rasdeln] == 1 && row[debt_col::dk] == u"к" &&
                   row[col::kod].trimmed() == u"130221000" && row[debt_col::c2] > 0;
        },
        debt_col::c2);
    EXPECT_THAT(deviating(demo::school.id, u"169"), testing::ElementsAre("169к302.2|0.01"));

    const TextColumn str_voc{u"str_voc"};
    change(
        u"g_268", [&](ConstRow row) { return row[col::rasdel] == 1 && row[str_voc].trimmed() == u"010"; }, col::c[4]);
    EXPECT_THAT(deviating(demo::school.id, u"168"), testing::ElementsAre("168.1.010|0.01"));
}

// The off-balance accounts of the balance's certificate and the court decisions not yet executed (0503296) open
// where last December's closed, line by line. A kopeck typed into the administration's opening of the fixed assets in
// use (account 21) or of the unexecuted decisions on the recipients' obligations (line 020, 120 000) is found there
// alone.
//
// 0503296 is made for every quarter, and each opens with what last December left not executed: 120 000 on line 020,
// and nothing on lines 010 and 030. A quarter whose form is made but left untyped, or not made at all, opens with
// nothing, 0 - 120 000 on line 020; the year's December as the demo's March, typed as last December closed, pass.
TEST(ControlBetweenYears, FindsAKopeckChangedInTheOpeningOfTheOffBalanceAccountsAndOfTheCourtDecisionsOnTheDemo) {
    TestContext<MadeDemo> demo(demo::Role::chief_administrator);
    Context& context = demo.context;
    save_december_of(context);
    AskingSink sink(demo.dialogs);
    const int id = demo::administration.id;
    const auto deviating = [&](ControlPeriod period = ControlPeriod::annual) {
        const ControlRequest request{period, Organisations(context.folder(), {id}).all(), id};
        return lines_of(mdkprgod(context, request, sink).rows.filter([](ConstRow row) {
            return is_deviation_row(row) &&
                   (row[control_col::nfo].startsWith(u"130с") || row[control_col::nfo].startsWith(u"296"));
        }),
                        {control_col::nfo, control_col::suma});
    };
    EXPECT_THAT(deviating(), testing::IsEmpty());

    const Selection december{.organisations = {{id}}, .month = 12};
    for (const auto& [table, line, column, found] :
         {std::tuple{u"g_130", 210, col::c[4], "130с.210|0.01"}, std::tuple{u"g1_296", 20, col::c[3], "296.20|0.01"}}) {
        const Table right = context.folder().read(table, december);
        Table rows = right;
        const auto row = rows.find(equals(col::str_num, line));
        ASSERT_TRUE(row);
        ASSERT_NE((*row)[column], 0);
        (*row)[column] += 0.01_dec;
        context.folder().transact([&](Transaction& change) { change.replace(table, december, rows); });
        EXPECT_THAT(deviating(), testing::ElementsAre(found));
        context.folder().transact([&](Transaction& change) { change.replace(table, december, right); });
    }

    // The balance's certificate is the year's alone: a quarter's run compares 0503296 only.
    for (const auto& [month, period] : {std::pair{12, ControlPeriod::annual}, std::pair{3, ControlPeriod::quarterly}}) {
        SCOPED_TRACE(month);
        context.settings.qmembase.month_bas = month;
        const Selection saved{.organisations = {{id}}, .month = month};
        const Table typed = context.folder().read(u"g1_296", saved);
        ASSERT_FALSE(typed.empty());
        EXPECT_THAT(deviating(period), testing::IsEmpty());

        Table untyped = typed;
        for (Row row : untyped) {
            for (int number = 3; number <= 8; ++number) row[col::c[number]] = 0;
        }
        context.folder().transact([&](Transaction& change) { change.replace(u"g1_296", saved, untyped); });
        EXPECT_THAT(deviating(period), testing::ElementsAre("296.20|-120000"));

        context.folder().transact([&](Transaction& change) { change.erase(u"g1_296", saved); });
        EXPECT_THAT(deviating(period), testing::ElementsAre("296.20|-120000"));
        context.folder().transact([&](Transaction& change) { change.replace(u"g1_296", saved, typed); });
    }
}

// Last December is saved before the closing entries of the year, which this year's opening follows: the settlements
// with the financial body (281, 432, 435) close into the result of past years. Every budget organisation of the
// demo passes. The school's stock-take at the start of the year finds 12,000 roubles of stores that last year's books
// lacked, and its non-financial assets, balance and result open that much higher; its 0503173, with the reasons that
// its accountant sent the chief administrator, explains them.
// The district's budget balance, which the financial body summed for both years from its administrators', opens with
// the same 12,000 roubles of the school's stores, which the chapter's balance carries: until the budget's 0503173
// explains them, its non-financial assets (190), the balance (350, 700) and the result (560, 570, over 573) open
// that much higher than last December's closed, in columns 3 and 5; its cash (210, 340) opens where it closed.
TEST(ControlBetweenYears, PassesForEveryBalanceOfTheBudgetRolesOfTheDemo) {
    const MadeDemo demo(demo::Role::chief_administrator);
    const auto deviations = [&](demo::Role role, std::span<const demo::Organisation> whose,
                                const std::vector<int>& delivered = {}) {
        TestContext<RoleOfMadeDemo> one(demo, role);
        Context& context = one.context;
        save_december_of(context, whose);
        // The financial body's accountant lists its guarantee as a municipal one before the control, as last December.
        for (const demo::Organisation& organisation : whose) spread_guarantees(context, organisation.id, 12);
        std::vector<int> controlled;
        for (const demo::Organisation& organisation : whose) controlled.push_back(organisation.id);
        controlled.insert(controlled.end(), delivered.begin(), delivered.end());
        AskingSink sink(one.dialogs);
        std::map<int, Lines> found;
        for (const int id : controlled) {
            const ControlRequest request{ControlPeriod::annual, Organisations(context.folder(), {id}).all(), id};
            found[id] = lines_of(mdkprgod(context, request, sink).rows.filter(is_deviation_row),
                                 {control_col::nfo, control_col::suma});
        }
        return found;
    };
    EXPECT_THAT(deviations(demo::Role::chief_administrator, demo::organisations),
                testing::ElementsAre(testing::Pair(demo::administration.id, testing::IsEmpty()),
                                     testing::Pair(demo::school.id, testing::IsEmpty()),
                                     testing::Pair(demo::library.id, testing::IsEmpty()),
                                     testing::Pair(demo::maintenance.id, testing::IsEmpty())));
    Lines restated;
    for (const char* line : {"120.190", "120.350", "120.560", "120.570", "120.700"})
        restated.insert(restated.end(), 2, std::string(line) + "|12000");
    EXPECT_THAT(deviations(demo::Role::financial_body, std::array{demo::financial_body}, {demo::budget_id}),
                testing::UnorderedElementsAre(testing::Pair(demo::financial_body.id, testing::IsEmpty()),
                                              testing::Pair(demo::budget_id, restated)));
}

// The school's 0503173, calculated and saved, shows the 12,000 roubles of stores as the change of its stores (080),
// non-financial assets (190), balance (350, 700) and result (570), and nothing for the closing entries of last year.
// The year's control then passes; a kopeck more in the change of its non-financial assets is found under 130.190 in
// columns 3 and 5, where it opens a kopeck short of last year's closing.
TEST(ControlBetweenYears, TheSchoolsChangesOfTheBalanceExplainItsStockTake) {
    TestContext<MadeDemo> demo(demo::Role::chief_administrator);
    Context& context = demo.context;
    const int school = demo::school.id;
    save_december_of(context, std::array{demo::school});
    const auto report = make_report(context, context.forms().at(u"0503173_1"), {school, 12, Caller::batch});
    report->load();
    report->calculate();
    ASSERT_TRUE(report->save_click().done);
    const Selection december{.organisations = {{school}}, .month = 12};
    Table changes = context.folder().read(u"g_173", december);
    EXPECT_THAT(
        lines_of(changes.filter([](ConstRow row) { return !row[col::c[3]].is_zero(); }), {col::str_num, col::c[3]}),
        testing::ElementsAre("80|12000", "190|12000", "350|12000", "570|12000", "700|12000"));

    AskingSink sink(demo.dialogs);
    const auto deviating = [&] {
        const ControlRequest request{ControlPeriod::annual, Organisations(context.folder(), {school}).all(), school};
        return lines_of(mdkprgod(context, request, sink).rows.filter(is_deviation_row),
                        {control_col::nfo, control_col::suma});
    };
    EXPECT_THAT(deviating(), testing::IsEmpty());

    const auto assets = changes.find(equals(col::str_num, 190));
    ASSERT_TRUE(assets);
    (*assets)[col::c[3]] += 0.01_dec;
    context.folder().transact([&](Transaction& change) { change.replace(u"g_173", december, changes); });
    EXPECT_THAT(deviating(), testing::ElementsAre("130.190|-0.01", "130.190|-0.01"));
}

// The district's budget's 0503173, calculated and saved, explains the 12,000 roubles by which the school's stock-take
// restated the chapter's inventories (line 80), and with them its non-financial assets (190), its assets (350), the
// result of the years before (570) and its liabilities (700), as the administration's package brought them; and the
// year's control of the budget then passes. The settlements' budgets, whose files the folder also holds, restated
// theirs by 2,000 and -8,000, which stay out of the district's.
TEST(ControlBetweenYears, TheBudgetsChangesOfTheBalanceExplainItsRestatedAssets) {
    const MadeDemo demo(demo::Role::chief_administrator);
    TestContext<RoleOfMadeDemo> one(demo, demo::Role::financial_body);
    Context& context = one.context;
    save_december_of(context, std::array{demo::financial_body});
    const auto report = make_report(context, context.forms().at(u"0503173_1"), {demo::budget_id, 12, Caller::batch});
    report->load();
    report->calculate();
    ASSERT_TRUE(report->save_click().done);
    const Selection december{.organisations = {{demo::budget_id}}, .month = 12};
    EXPECT_THAT(lines_of(context.folder().read(u"g_173", december).filter([](ConstRow row) {
                    return !row[col::c[3]].is_zero();
                }),
                         {col::str_num, col::c[3]}),
                testing::ElementsAre("80|12000", "190|12000", "350|12000", "570|12000", "700|12000"));

    AskingSink sink(one.dialogs);
    const ControlRequest request{ControlPeriod::annual, Organisations(context.folder(), {demo::budget_id}).all(),
                                 demo::budget_id};
    EXPECT_THAT(
        lines_of(mdkprgod(context, request, sink).rows.filter(is_deviation_row), {control_col::nfo, control_col::suma}),
        testing::IsEmpty());
}

// In the folder that sums the territory's budgets, each budget's 0503173 reaches it with its total lines, as its own
// program saved it: the restatement of its fixed assets (line 10) changes its non-financial assets (30, 190), its
// balance (350, 700) and its result (570), by 15 000 for the district, -8 000 for the rural settlement under reason
// 03 (column 6) and 2 000 for the urban one. So each budget's control with last year passes; a kopeck more in the
// rural settlement's change of its non-financial assets is found in columns 3 and 5 of its balance's line 190.
TEST(ControlBetweenYears, EachBudgetOfTheTerritoryExplainsItsRestatementByItsDeliveredChanges) {
    TestContext<MadeDemo> budgets(demo::Role::budgets);
    Context& context = budgets.context;
    AskingSink sink(budgets.dialogs);
    const auto deviating = [&](int id) {
        const ControlRequest request{ControlPeriod::annual, Organisations(context.folder(), {id}).all(), id};
        return lines_of(mdkprgod(context, request, sink).rows.filter(is_deviation_row),
                        {control_col::nfo, control_col::suma});
    };
    const int rural = demo::settlements[0].id;
    const Selection december{.organisations = {{rural}}, .month = 12};
    Table changes = context.folder().read(u"g_173", december);
    EXPECT_THAT(lines_of(changes, {col::str_num, col::calc_mark, col::c[3], col::c[6]}),
                testing::ElementsAre("10|F|-8000|-8000", "30|T|-8000|-8000", "190|T|-8000|-8000", "350|T|-8000|-8000",
                                     "570|F|-8000|-8000", "700|T|-8000|-8000"));
    for (const int id : {demo::budget_id, rural, demo::settlements[1].id}) {
        EXPECT_THAT(deviating(id), testing::IsEmpty()) << id;
    }

    const auto assets = changes.find(equals(col::str_num, 190));
    ASSERT_TRUE(assets);
    (*assets)[col::c[3]] += 0.01_dec;
    context.folder().transact([&](Transaction& change) { change.replace(u"g_173", december, changes); });
    EXPECT_THAT(deviating(rural), testing::ElementsAre("120.190|-0.01", "120.190|-0.01"));
}

// Each line of the balance that opens with the same line of last December is compared with it, so that a kopeck is
// named by the line that it lands on and not only by the totals above it. The school opens its stores (080) with the
// 12,000 roubles of its stock-take, which its 0503173 explains; the administration holds 25,000 roubles of deposits in
// temporary disposal on its treasury account (201) and owes them back (431).
TEST(ControlBetweenYears, FindsAKopeckInTheOpeningOfABalanceByItsLineOnTheDemo) {
    TestContext<MadeDemo> demo(demo::Role::chief_administrator);
    Context& context = demo.context;
    save_december_of(context);
    ASSERT_TRUE(context.last_year());
    YearFolder last_year(context.last_year()->path(), {.durable = false});
    AskingSink sink(demo.dialogs);
    const auto deviating = [&](int id) {
        const ControlRequest request{ControlPeriod::annual, Organisations(context.folder(), {id}).all(), id};
        return lines_of(mdkprgod(context, request, sink).rows.filter(is_deviation_row),
                        {control_col::nfo, control_col::suma});
    };
    // A kopeck more in a line of a December balance, this year's or last year's, of one organisation.
    const auto with_a_kopeck = [&](YearFolder& year, int id, int line, int column) {
        const Organisations directory(year);
        const Organisation* whose = directory.find(Organisations(context.folder()).at(id).inn, u"БД");
        EXPECT_TRUE(whose);
        const Selection december{.organisations = {{whose ? whose->id : 0}}, .month = 12};
        return with_a_kopeck_more(year, u"k_130", december, equals(col::str_num, line), col::c[column],
                                  [&] { return deviating(id); });
    };
    const int school = demo::school.id, administration = demo::administration.id;
    for (const int id : {school, administration}) EXPECT_THAT(deviating(id), IsEmpty()) << id;

    // This year's opening: column 3 of the budget activity, 4 of the temporary disposal, 5 of both.
    EXPECT_THAT(with_a_kopeck(context.folder(), school, 80, 3), ElementsAre("130.80|0.01"));
    EXPECT_THAT(with_a_kopeck(context.folder(), school, 20, 5), ElementsAre("130.20|0.01"));
    EXPECT_THAT(with_a_kopeck(context.folder(), administration, 201, 4), ElementsAre("130.201|0.01"));
    EXPECT_THAT(with_a_kopeck(context.folder(), administration, 431, 4), ElementsAre("130.431|0.01"));
    // Last December's closing: column 6 of the budget activity, 8 of both.
    EXPECT_THAT(with_a_kopeck(last_year, school, 10, 6), ElementsAre("130.10|-0.01"));
    EXPECT_THAT(with_a_kopeck(last_year, administration, 520, 8), ElementsAre("130.520|-0.01"));
    EXPECT_THAT(with_a_kopeck(last_year, administration, 410, 6), ElementsAre("130.410|-0.01"));
}

}  // namespace
}  // namespace zelmina
