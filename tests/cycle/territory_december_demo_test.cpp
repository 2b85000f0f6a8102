// The territory's December in the folder that consolidates its budgets, on the demo as the program delivers it: the
// district's reports of this December and of last reach it as its financial body made them.

#include <functional>
#include <set>

#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/derived/reference_columns.h"
#include "control/checks/checks.h"
#include "control/control.h"
#include "control/formula_control.h"
#include "control/result.h"
#include "control/run.h"
#include "delivery/demo/municipality.h"
#include "reports/budget/f121/exclusions.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "support/context.h"
#include "support/findings.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

using namespace col387;

constexpr int december = 12;

class TerritorysDecemberOnTheDemo : public testing::Test {
protected:
    static void SetUpTestSuite() { demo_ = new MadeDemo(demo::Role::budgets); }
    static void TearDownTestSuite() { delete demo_; }

    TerritorysDecemberOnTheDemo() { budgets.context.settings.qmembase.month_bas = december; }

    // The territory's consolidated forms of the year, calculated and saved one by one, as its accountant makes them.
    void save_consolidated_forms() {
        save_forms({u"0503317_d", u"0503317_r", u"0503317_i", u"b_0503320", u"s_0503320", u"0503310", u"0503321_1",
                    u"0503323_1", u"0503323_4", u"0503364", u"0503368", u"0503369.1_д", u"0503369.1_к", u"0503371",
                    u"0503487"});
    }

    void save_forms(std::initializer_list<QStringView> forms) {
        for (const QStringView form : forms) {
            SCOPED_TRACE(form.toString().toStdString());
            const auto report = make_report(budgets.context, budgets.context.forms().at(form.toString()),
                                            {demo::territory.id, december, Caller::window});
            report->load();
            ASSERT_TRUE(report->calculate().done);
            ASSERT_TRUE(report->save_click().done);
        }
    }

    // The territory's row of last year's directory.
    int territory_last_year() {
        const Organisations then(*budgets.context.last_year());
        return then.find(demo::territory.inn.toString(), u"БД")->id;
    }

    // What the preliminary checks of the consolidated report find of the territory: "message[rows of its listing]".
    Lines findings() {
        CollectingSink sink(budgets.dialogs);
        const ControlRequest request{.period = ControlPeriod::annual,
                                     .chosen = Organisations(budgets.folder(), {demo::territory.id}).all(),
                                     .idmy = demo::territory.id};
        ControlRun run(budgets.context, request, sink, ControlRun::Of::consolidated_report);
        mdkst0uf(run);
        return lines_of(run.findings());
    }

    static inline MadeDemo* demo_ = nullptr;
    TestContext<RoleOfMadeDemo> budgets{*demo_, demo::Role::budgets};
};

// "code|district|urban|rural|excluded|consolidated" of the approved amounts, then the same of the executed ones, of
// the transfers (03000) and of all expenses (09000, which only the exclusion is given here).
const Columns shown{ctr, c19, c21, c23, c7, c5, c39, c41, c43, c27, c25};
Lines transfers_of(const Table& rows) {
    return lines_of(rows.filter([](ConstRow row) { return row[ctr].trimmed() == u"03000"; }), shown);
}
Lines excluded_in_total(const Table& rows) {
    return lines_of(rows.filter([](ConstRow row) { return row[ctr].trimmed() == u"09000"; }), {ctr, c7, c27});
}

// The district pays its settlements 350 000 and 700 000 a year for a part of its powers, approved and paid whole in
// March, each year alike; the settlements pay no transfers. Its financial body typed them into its 0503387 as the
// amounts that the consolidation excludes, and the budget's 0503387 sums the financial body's. So the territory's
// reference table leaves them out on both sides: 1 050 000 of the municipal district less 1 050 000 excluded is 0 of
// the consolidated budget, and the total of the expenses excludes the 1 050 000 too. So it was last December, and
// what it excludes is within what the levels hold, so the check of the exclusions finds nothing.
TEST_F(TerritorysDecemberOnTheDemo, TheReferenceTableLeavesOutTheDistrictsTransfersToItsSettlements) {
    const auto report = make_report(budgets.context, budgets.context.forms().at(u"0503487"_s),
                                    {demo::territory.id, december, Caller::window});
    report->load();
    ASSERT_TRUE(report->calculate().done);
    ASSERT_TRUE(report->save_click().done);
    EXPECT_THAT(transfers_of(report->rows()), ElementsAre("03000|1050000|0|0|1050000|0|1050000|0|0|1050000|0"));
    EXPECT_THAT(excluded_in_total(report->rows()), ElementsAre("09000|1050000|1050000"));
    EXPECT_THAT(findings(), IsEmpty());

    const Table last_december =
        budgets.context.last_year()->read(u"k_387", {.organisations = {{territory_last_year()}}, .month = december});
    EXPECT_THAT(transfers_of(last_december), ElementsAre("03000|1050000|0|0|1050000|0|1050000|0|0|1050000|0"));
    EXPECT_THAT(excluded_in_total(last_december), ElementsAre("09000|1050000|1050000"));
}

// The district's budget reports the execution of the year in 0503117, the sum of its administrators' 0503127 and of
// its financial body's cash, and sends no 0503127 or 0503127b of its own, this December or last. Into its account came
// 64 778 008.45 from its administrators and 48 966 935.46 of the income tax, 113 744 943.91 (line 710), and out of it
// went 114 628 283.37 (line 720). Of that, 1 500 000 was a loan of the 2 000 000 approved and 900 000 its repayment of
// the 1 000 000 approved: so the incomes are 112 244 943.91, the expenses 113 728 283.37, and the sources of 1 483
// 339.46 (600 000 borrowed net and 883 339.46 of its cash) cover exactly what the expenses exceeded the incomes by. The
// law approved 116 740 000 of incomes and 121 414 000 of expenses, so 118 740 000 and 122 414 000 on the accounts.
TEST_F(TerritorysDecemberOnTheDemo, TheDistrictsExecutionReachesItIn0503117Alone) {
    const Selection of_district{.organisations = {{demo::budget_id}}, .month = december};
    const YearFolder& last_year = *budgets.context.last_year();
    const Organisations then(last_year);
    const Selection of_district_then{.organisations = {{then.find(demo::district_budget_inn.toString(), u"БД")->id}},
                                     .month = december};
    for (const QStringView table : {u"kdoh_127", u"kras_127", u"kist_127", u"bdoh_127", u"bras_127", u"bist_127"}) {
        SCOPED_TRACE(table.toString().toStdString());
        EXPECT_THAT(lines_of(budgets.folder().read(table, of_district), {col::str_num}), IsEmpty());
        EXPECT_THAT(lines_of(last_year.read(table, of_district_then), {col::str_num}), IsEmpty());
    }

    const auto total = [&](QStringView table, int line) {
        return lines_of(budgets.folder().read(table, of_district).filter(equals(col::str_num, line)),
                        {col::plan, col::fact});
    };
    EXPECT_THAT(
        lines_of(budgets.folder().read(u"mist_117", of_district).filter(std::not_fn(is_total)),
                 {col::kod, col::plan, col::fact}),
        ElementsAre("90101020000050000710|2000000|1500000", "90101020000050000810|-1000000|-900000",
                    "99201050201050000510|-118740000|-113744943.91", "99201050201050000610|122414000|114628283.37"));
    EXPECT_THAT(total(u"mist_117", 5000010), ElementsAre("4674000|1483339.46"));
    EXPECT_THAT(total(u"mdoh_117", 1000100), ElementsAre("116740000|112244943.91"));
    EXPECT_THAT(total(u"mras_117", 2000000), ElementsAre("121414000|113728283.37"));
}

// The 1 050 000 that the district paid its settlements leaves the territory's cash as it leaves its incomes and its
// expenses. The district's account took in 113 744 943.91 and paid out 114 628 283.37; the rural settlement (size 1)
// took in 1 187 500 + 296 400 + 2 400 000 + 350 000 = 4 233 900 and paid out 1 480 000 + 560 300 + 1 150 000 +
// 620 800 + 333 000 = 4 144 100, the urban one twice as much. So the increase of the balances leaves out the 350 000
// and the 700 000 that the settlements received, at their levels, 126 446 643.91 less 1 050 000 in all, and the
// decrease the 1 050 000 that the district paid, 127 060 583.37 less 1 050 000. What the sources cover stays the
// district's 1 483 339.46 less the settlements' 89 800 and 179 600, 1 213 939.46, and the result of execution is as
// much with its sign changed.
TEST_F(TerritorysDecemberOnTheDemo, ItsSourcesLeaveOutOfTheBalancesWhatTheBudgetsPaidEachOther) {
    save_forms({u"0503317_d", u"0503317_r", u"0503317_i"});
    const Selection saved{.organisations = {{demo::territory.id}}, .month = december};
    const auto lines = [&](QStringView table, const std::set<int>& numbers) {
        return lines_of(budgets.folder().read(table, saved).filter([&](ConstRow row) {
            const int number = row[col::str_num];
            return numbers.contains(number);
        }),
                        {col::str317, col::c[19], col::c[20], col::c[26], col::c[27], col::c[28]});
    };
    // "line|consolidated|excluded|district|urban|rural": the total of the increase, its levels of the district, the
    // rural and the urban settlement; the same of the decrease.
    EXPECT_THAT(lines(u"kist_317", {5201140, 5201160, 5201170, 5201180}),
                ElementsAre("710|-125396643.91|-1050000|-113744943.91|-8467800|-4233900",
                            "710|-113744943.91|0|-113744943.91|0|0", "710|-3883900|-350000|0|0|-4233900",
                            "710|-7767800|-700000|0|-8467800|0"));
    EXPECT_THAT(lines(u"kist_317", {5201770, 5201790, 5201800, 5201810}),
                ElementsAre("720|126010583.37|1050000|114628283.37|8288200|4144100",
                            "720|113578283.37|1050000|114628283.37|0|0", "720|4144100|0|0|0|4144100",
                            "720|8288200|0|0|8288200|0"));
    EXPECT_THAT(lines(u"kist_317", {5000010}), ElementsAre("500|1213939.46|0|1483339.46|-179600|-89800"));
    EXPECT_THAT(lines(u"kras_317", {4500000}), ElementsAre("450|-1213939.46|0|-1483339.46|179600|89800"));
}

// The financial body guaranteed the water company's loan of 3 000 000 last year, with recourse, until the end of the
// third year after this one; so section 4 of 0503172 lists it last December as this December, the district's and the
// territory's alike.
TEST_F(TerritorysDecemberOnTheDemo, LastDecemberListsTheGuaranteeThatThisDecemberStillHas) {
    const Columns guarantee{col::c[2], col::c[3], col::c[4], col::c[5]};
    const QString ends = QDate(ZELMINA_YEAR + 3, 12, 31).toString(u"yyyy-MM-dd");
    const std::vector<std::string> listed{"9801000270|3000000|3000000|" + ends.toStdString(), "Всего|3000000|3000000|"};
    const YearFolder& last_year = *budgets.context.last_year();
    const Organisations then(last_year);
    for (const int id : {then.find(demo::district_budget_inn.toString(), u"БД")->id, territory_last_year()}) {
        SCOPED_TRACE(id);
        EXPECT_THAT(lines_of(last_year.read(u"g4_172", {.organisations = {{id}}, .month = december}), guarantee),
                    testing::ElementsAreArray(listed));
    }
    EXPECT_THAT(lines_of(budgets.folder().read(u"g4_172", {.organisations = {{demo::budget_id}}, .month = december}),
                         guarantee),
                testing::ElementsAreArray(listed));
}

// The territory's consolidated forms of the year, calculated and saved one by one, as its accountant makes them, and
// the formulas that compare them.
TEST_F(TerritorysDecemberOnTheDemo, TheConsolidatedFormsAgreeOnCashInvestmentsAndDisposals) {
    save_consolidated_forms();
    if (HasFatalFailure()) return;
    const Selection saved{.organisations = {{demo::territory.id}}, .month = december};
    const auto line = [&](QStringView table, int number) {
        return budgets.folder().read(table, saved).filter(equals(col::str_num, number));
    };
    // The district's cash fell from 7 470 504.10 to 6 587 164.64, by -883 339.46: what came in, 64 778 008.45 from
    // its administrators and 48 966 935.46 of the income tax, less the 114 628 283.37 paid. The rural settlement's
    // grew by 89 800, the urban one's by 179 600; the 1 050 000 that the district paid them leaves the territory's
    // cash where it was. So the results' net cash and the change of the balance's line 210 are -613 939.46 alike.
    EXPECT_THAT(lines_of(line(u"k_321", 430), {col::c[6]}), ElementsAre("-613939.46"));
    EXPECT_THAT(lines_of(line(u"k_320", 210), {col::c[5], col::c[18]}), ElementsAre("8170504.1|7556564.64"));
    // Shares: the district's 750 000 and the urban settlement's 200 000, each counted once, as on line 240.
    EXPECT_THAT(lines_of(budgets.folder().read(u"g_371", saved).filter(equals(col::chet, u"Всего"_s)), {col::c[2]}),
                ElementsAre("950000"));
    EXPECT_THAT(lines_of(line(u"k_320", 240), {col::c[18]}), ElementsAre("950000"));
    // The district paid 114 628 283.37 in all, 900 000 of it to repay its debt, which its analytics do not list.
    EXPECT_THAT(lines_of(line(u"k_323", 210), {col::c[13]}), ElementsAre("114628283.37"));
    EXPECT_THAT(lines_of(line(u"k_323", 330), {col::c[13]}), ElementsAre("900000"));
    // The change of the cash, "consolidated|excluded|exclusions of the district|urban|rural": into the budgets'
    // accounts came the district's 113 744 943.91, the settlements' 4 233 900 and 8 467 800 and the 85 000 deposited
    // with the administration, 126 531 643.91, of which the 700 000 and 350 000 that the settlements received from
    // the district leave: 125 481 643.91, the consolidated receipts. Out went the district's 114 628 283.37, the
    // settlements' 4 144 100 and 8 288 200 and the 60 000 of deposits returned, 127 120 583.37, less the 1 050 000
    // that the district paid: 126 070 583.37. So the cash fell by 588 939.46, the 613 939.46 of the balance's line
    // 210 less the 25 000 by which the deposits grew, and line 500 excludes nothing.
    const Columns change{col::c[6], col::c[7], AmountColumn(u"c56"), AmountColumn(u"c57"), AmountColumn(u"c58")};
    EXPECT_THAT(lines_of(line(u"k_323", 501), change), ElementsAre("-125481643.91|-1050000|0|700000|350000"));
    EXPECT_THAT(lines_of(line(u"k_323", 502), change), ElementsAre("126070583.37|1050000|-1050000|0|0"));
    EXPECT_THAT(lines_of(line(u"k_323", 500), change), ElementsAre("588939.46|0|-1050000|700000|350000"));
    const TextColumn str_voc{u"str_voc"};
    EXPECT_THAT(lines_of(budgets.folder().read(u"k2_323", saved).filter([&](ConstRow row) {
                    return row[str_voc] == u"900" && row[col::calc_mark];
                }),
                         {col::c[14]}),
                ElementsAre("113728283.37"));

    AskingSink sink(budgets.dialogs);
    const ControlRequest request{.period = ControlPeriod::annual,
                                 .chosen = Organisations(budgets.folder(), {demo::territory.id}).all(),
                                 .idmy = demo::territory.id};
    ControlRun run(budgets.context, request, sink, ControlRun::Of::consolidated_report);
    std::set<std::string> deviating;
    for (const std::string& label :
         lines_of(test_consolidated_formulas(run).rows.filter(is_deviation_row), {control_col::nfo}))
        deviating.insert(label);
    for (const char* label : {"321.3", "323.5", "320.5"}) EXPECT_FALSE(deviating.contains(label)) << label;
}

// The administration handed the rural settlement a building of 120 000 in December: its balance loses the building
// and its results count the transfer in kind, as the settlement's gain it and count the receipt. So once the
// territory's consolidated forms are calculated and saved one by one, the consolidated balance holds the building
// once, as 0503368 does, and the results leave the hand-over out of both the incomes and the expenses: the control of
// all the consolidated forms, every formula of the year, finds nothing.
TEST_F(TerritorysDecemberOnTheDemo, TheControlOfAllConsolidatedFormsFindsNothing) {
    const Selection of_district{.organisations = {{demo::budget_id}}, .month = december};
    // Non-residential buildings (012): what the district's buildings lost in the year, the building handed on.
    EXPECT_THAT(lines_of(budgets.folder().read(u"g_268", of_district).filter([](ConstRow row) {
                    return row[col::rasdel] == 1 && row[IntColumn(u"prasd")] == 1 && row[col::str_num] == 12;
                }),
                         {col::c[8]}),
                ElementsAre("120000"));
    // Its transfers to other budgets (231): the 350 000 and 700 000 in cash and the building in kind.
    EXPECT_THAT(lines_of(budgets.folder().read(u"k_121", of_district).filter(equals(col::str_num, 231)), {col::c[4]}),
                ElementsAre("1170000"));

    save_consolidated_forms();
    if (HasFatalFailure()) return;
    AskingSink sink(budgets.dialogs);
    const ControlRequest request{.period = ControlPeriod::annual,
                                 .chosen = Organisations(budgets.folder(), {demo::territory.id}).all(),
                                 .idmy = demo::territory.id};
    ControlRun run(budgets.context, request, sink, ControlRun::Of::consolidated_report);
    const ControlResult result = test_consolidated_formulas(run);
    EXPECT_THAT(lines_of(result.rows.filter(is_deviation_row), {control_col::nfo, control_col::suma}), IsEmpty());
    EXPECT_EQ(result.status, ControlStatus::clean);
}

// The settlements' results reach the territory as their accountants saved them, each total line beside the lines
// that it sums. A settlement of size 1 received 1 483 900 of taxes and 2 750 000 from the other budgets, and paid
// 1 480 000 of wages, 2 043 300 of works and 620 800 of grants; the rural one received the district's building of
// 120 000 besides, and the urban one is twice the size. The territory's 0503321 places each budget's lines in the
// column of its level and leaves out what the budgets handed each other, the district's transfers of 350 000 and
// 700 000 and the building that its administration handed on, alike on the side of the incomes and on that of the
// expenses: so the result excludes nothing.
TEST_F(TerritorysDecemberOnTheDemo, TheTerritorysResultsAreTheSumOfItsBudgetsTotals) {
    const int rural = demo::settlements[0].id, urban = demo::settlements[1].id;
    // "line|amount" of a budget's saved total lines of incomes (010), taxes (020), expenses (150) and the operating
    // result (300), the same in the column of budget activity and in that of the whole.
    const auto saved_totals = [&](int id) {
        Lines totals;
        for (ConstRow line : budgets.folder().read(u"k_121", {.organisations = {{id}}, .month = december})) {
            if (!line[col::calc_mark] || !one_of(line[col::str_num], 10, 20, 150, 300)) continue;
            EXPECT_EQ(line[col::c[4]], line[col::c[6]]) << id << ' ' << line[col::str_num];
            totals.push_back(std::to_string(line[col::str_num]) + '|' + line[col::c[4]].to_string().toStdString());
        }
        return totals;
    };
    EXPECT_THAT(saved_totals(rural),
                testing::UnorderedElementsAre("10|4353900", "20|1483900", "150|4144100", "300|209800"));
    EXPECT_THAT(saved_totals(urban),
                testing::UnorderedElementsAre("10|8467800", "20|2967800", "150|8288200", "300|179600"));

    const auto report = make_report(budgets.context, budgets.context.forms().at(u"0503321_1"_s),
                                    {demo::territory.id, december, Caller::window});
    report->load();
    ASSERT_TRUE(report->calculate().done);
    const Table district = budgets.folder().read(u"k_121", {.organisations = {{demo::budget_id}}, .month = december});
    const struct {
        int line;
        Decimal urban, rural, excluded;
    } expected[] = {{10, 8'467'800, 4'353'900, 350'000 + 700'000 + 120'000},
                    {20, 2'967'800, 1'483'900, 0},
                    {150, 8'288'200, 4'144'100, 350'000 + 700'000 + 120'000},
                    {300, 179'600, 209'800, 0}};
    for (const auto& [number, in_urban, in_rural, excluded] : expected) {
        SCOPED_TRACE(number);
        const auto line = report->rows().find(equals(col::str_num, number));
        ASSERT_TRUE(line);
        const Decimal in_district =
            district.first(col::c[4], [&](ConstRow row) { return row[col::str_num] == number && row[col::calc_mark]; })
                .value_or(Decimal());
        EXPECT_EQ((*line)[col::c[13]], in_district);
        EXPECT_EQ((*line)[col::c[14]], in_urban);
        EXPECT_EQ((*line)[col::c[15]], in_rural);
        EXPECT_EQ((*line)[col::c[7]], excluded);
        EXPECT_EQ((*line)[col::c[6]], in_district + in_urban + in_rural - excluded);
    }
}

// The district's 0503125 repeats the chapter's handover of computers, 180 000 at cost with 60 000 of wear, between
// the administration and the school: a settlement with no budget element, which the chapter's 0503121 has left out
// already, 240 000 on each side of 30404, and the district's 0503121 sums the chapter's. So the territory's lines of
// 30404 are the district's as it saved them, the settlements having none, and it leaves out only what the budgets
// settled among them: the district's transfers of 350 000 and 700 000 and its building of 120 000 handed to the rural
// settlement, 1 170 000 of the district's expenses (231) and as much of the settlements' receipts (61).
TEST_F(TerritorysDecemberOnTheDemo, TheTerritorysResultsLeaveTheChaptersHandoverOutOnce) {
    const auto report = make_report(budgets.context, budgets.context.forms().at(u"0503121"_s),
                                    {demo::territory.id, december, Caller::window});
    report->load();
    ASSERT_TRUE(report->calculate().done);
    const auto of_30404 = [](ConstRow line) { return one_of(line[col::str_num], 540, 541, 542); };
    Table saved = budgets.folder().read(u"k_121", {.month = december}).filter(of_30404);
    EXPECT_THAT(lines_of(saved, {col::org_id}), testing::Each(std::to_string(demo::budget_id)));
    ASSERT_EQ(saved.size(), 3u);
    saved.add_column(amount_field(b_125));
    EXPECT_EQ(lines_of(report->rows().filter(of_30404), {col::str_num, col::c[4], b_125}),
              lines_of(saved, {col::str_num, col::c[4], b_125}));
    EXPECT_THAT(lines_of(report->rows().filter([](ConstRow line) { return line[b_125] != 0; }), {col::str_num, b_125}),
                ElementsAre("61|-1170000", "231|-1170000"));
}

// The district holds 750 000 of the shares of its power company, and the urban settlement 200 000 of its own: the
// district's 0503171, made in the financial body's folder, sums the administration's alone, so the territory's
// 0503371 lists the 200 000 once, 950 000 in all, as its balance does on line 240.
TEST_F(TerritorysDecemberOnTheDemo, TheTerritorysInvestmentsCountEachBudgetsSharesOnce) {
    const auto total = [&](int id) {
        return budgets.folder()
            .read(u"g_171", {.organisations = {{id}}, .month = december})
            .first(col::c[2], [](ConstRow row) { return row[col::calc_mark] && row[col::rasdel] == 9; })
            .value_or(Decimal());
    };
    EXPECT_EQ(total(demo::budget_id), Decimal(750'000));
    EXPECT_EQ(total(demo::settlements[1].id), Decimal(200'000));

    const auto report = make_report(budgets.context, budgets.context.forms().at(u"0503371"_s),
                                    {demo::territory.id, december, Caller::window});
    report->load();
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(report->rows(), {col::rasdel, col::chet, col::c[2]}),
                ElementsAre("3|120431000|950000", "8|120430000|950000", "9|Всего|950000"));
}

// The district's debt is the administration's bank credits, 600 000 at the start of the year and 1 200 000 at its
// end; the budget credit of 400 000 that the financial body lent the urban settlement is the district's claim and the
// settlement's debt. So the district's 0503172 lists the credit it granted in section 1 and the bank credits alone in
// section 2, and the territory's 0503372 leaves the credit out of both, as what the budgets owe each other: its debt
// is the district's bank credits.
TEST_F(TerritorysDecemberOnTheDemo, TheTerritorysDebtCountsTheSettlementsCreditOnce) {
    const Columns shown{col::chet, col::c[2], col::c[3]};
    const auto saved = [&](int id, int section) {
        return lines_of(budgets.folder()
                            .read(u"g_172", {.organisations = {{id}}, .month = december})
                            .filter(equals(IntColumn(u"rasdeln"), section)),
                        shown);
    };
    EXPECT_THAT(saved(demo::budget_id, 1), ElementsAre("120711000|400000|400000", "Всего|400000|400000"));
    EXPECT_THAT(saved(demo::budget_id, 2), ElementsAre("130113000|600000|1200000", "Всего|600000|1200000"));
    EXPECT_THAT(saved(demo::settlements[1].id, 2), ElementsAre("130111000|400000|400000", "Всего|400000|400000"));
    // Its documents in section 3: the credit granted, 400 000 all year, and the bank credits.
    const auto documents_total = [&](int id) {
        return lines_of(budgets.folder()
                            .read(u"g3_172", {.organisations = {{id}}, .month = december})
                            .filter(equals(col::chet, u"Всего"_s)),
                        {col::c[5], col::c[6]});
    };
    EXPECT_THAT(documents_total(demo::budget_id), ElementsAre("1000000|1600000"));

    const auto consolidated = [&](const char* form) {
        const auto report = make_report(budgets.context, budgets.context.forms().at(QString::fromUtf8(form)),
                                        {demo::territory.id, december, Caller::window});
        report->load();
        EXPECT_TRUE(report->calculate().done);
        return lines_of(report->rows(), shown);
    };
    EXPECT_THAT(consolidated("0503372_1"), ElementsAre("120711000|0|0", "Всего|0|0"));
    EXPECT_THAT(consolidated("0503372_2"),
                ElementsAre("130111000|0|0", "130113000|600000|1200000", "Всего|600000|1200000"));
}

// The district's balance and closing certificate reach the territory's folder as its financial body made them: its
// funds in temporary disposal, the administration's contract deposits, 25 000 at the start of the year and
// 25 000 + 85 000 - 60 000 = 50 000 at its end, on line 800 of its 0503120, and their growth of 25 000 closed in
// section 2 of its 0503110 as receipts of the funds, to the credit of 340210510 and by the closing entries.
TEST_F(TerritorysDecemberOnTheDemo, TheDistrictsFundsInTemporaryDisposalArriveWithTheirClosing) {
    const Selection district{.organisations = {{demo::budget_id}}, .month = december};
    const Table balance = budgets.folder().read(u"k_120", district);
    EXPECT_THAT(lines_of(balance.filter(equals(col::str_num, 800)), {col::c[4], col::c[7]}),
                ElementsAre("25000|50000"));
    const Table certificate = budgets.folder().read(u"k_110", district).filter([](ConstRow row) {
        return row[col::rasds] == 2 && !row[col::calc_mark];
    });
    EXPECT_THAT(lines_of(certificate, {col::chet, col::c[2], col::c[3], col::c[4], col::c[5], col::c[6], col::c[7]}),
                ElementsAre("340210510|0|25000|25000|0|0|25000"));
}

}  // namespace
}  // namespace zelmina
