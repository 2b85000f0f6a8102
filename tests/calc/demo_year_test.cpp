// The starter rules and schemes on a whole year of the demo's books.

#include <gmock/gmock.h>

#include "app/organisations.h"
#include "calc/filler_fixture.h"
#include "calc/settlements.h"
#include "calc/totals/link_totals.h"
#include "calc/zapot.h"
#include "support/context.h"

namespace zelmina {
namespace {

// A saved form with its totals, as a function of the line and the column.
auto totalled(const DemoContext& demo, QStringView table, QStringView scheme, int org_id) {
    Table lines =
        lay_on_scheme(demo.folder().read(table, {.organisations = {{org_id}}}), demo.folder().read(scheme), org_id);
    total_by_links(lines);
    return [lines](int line, int column) { return lines.first(col::c[column], equals(col::str_num, line)).value(); };
}

TEST(DemoYear, EveryFormGetsFiguresAndTheyAgree) {
    DemoContext demo;
    QString calculated;
    for (const int org_id : {1, 2, 3, 4}) {
        SCOPED_TRACE(org_id);
        const Organisation organisation = Organisations(demo.folder()).at(org_id);
        calculated += save_untotalled(demo.context, organisation.inn, organisation.plat_mark).value().rasform;

        const auto balance = totalled(demo, u"k_130", u"templ30", org_id);
        const auto results = totalled(demo, u"k_121", u"templ21", org_id);
        const auto assets = totalled(demo, u"g_268", u"templ268", org_id);
        for (const int column : {3, 4, 6, 7}) EXPECT_EQ(balance(350, column), balance(700, column)) << column;
        EXPECT_EQ(balance(431, 7), org_id == 1 ? 50'000 : 0) << "two years of deposits, 85,000 less 60,000 each";
        EXPECT_NE(results(300, 4), 0);
        EXPECT_EQ(results(999, 4), 0);
        EXPECT_EQ(assets(10, 4) + assets(10, 5) - assets(10, 8), balance(10, 6));
        EXPECT_EQ(assets(50, 4) + assets(50, 5) + assets(50, 8), balance(21, 6));

        const auto saved = [&](QStringView table) { return demo.folder().read(table, {.organisations = {{org_id}}}); };
        EXPECT_EQ(saved(u"kras_128").sum(col::c[10]), saved(u"kras_127").sum(col::k_fact));
        // The books are closed at the end of the year: the year's incomes and expenses, the settlements with the
        // financial body and those within the chapter went to the result of past years. The certificate lists what
        // each account held before, which is the change of the result; the incomes and expenses alone are the
        // result of the year.
        for (const int line : {281, 432, 435, 571, 572}) EXPECT_EQ(balance(line, 6), 0) << line;
        const Table closed = saved(u"kgr_110");
        const auto closed_on = [&](QStringView group) {
            const Table of_group = closed.filter([&](ConstRow row) { return row[col::chet].startsWith(group); });
            return of_group.sum(col::c[3]) - of_group.sum(col::c[2]);
        };
        EXPECT_EQ(closed.sum(col::c[3]) - closed.sum(col::c[2]), balance(570, 6) - balance(570, 3));
        EXPECT_EQ(closed_on(u"14011") + closed_on(u"14012"), results(300, 4));
        EXPECT_GT(closed_on(u"130405"), 0) << "each was paid through the budget";
    }
    for (const char* form : {"0503125,", "0503130s,", "0503171,", "0503184,", "0503324,"}) {
        EXPECT_THAT(calculated.toStdString(), testing::HasSubstr(form));
    }
    for (const QString& table : {u"kist_128"_s, u"k_128"_s, u"k1_324"_s, u"k2_324"_s}) {
        EXPECT_FALSE(demo.folder().read(table).empty()) << table.toStdString();
    }

    save_untotalled(demo.context, Organisations(demo.folder()).at(6).inn, "ВР");
    EXPECT_THAT(lines_of(demo.folder().read(u"g_178"), {col::org_id, col::chet, col::c[3], col::c[5]}),
                testing::ElementsAre("6|320111000|25000|50000"));
    EXPECT_EQ(totalled(demo, u"k_130", u"templ30", 1)(431, 7), 50'000);
    EXPECT_NE(totalled(demo, u"g_268", u"templ268", 1)(10, 4), 0);
}

// The institutions of the administration stand under its chapter, and each of them is named in its settlements by
// its own INN, not by the administration's.
TEST(DemoYear, TheAdministrationsSettlementsNameEachInstitutionByItsOwnInn) {
    DemoContext demo;
    save_untotalled(demo.context, demo::administration.inn.toString(), "БД");
    const Table settled = demo.folder()
                              .read(u"m_125", {.organisations = {{demo::administration.id}}, .month = 12})
                              .filter([](ConstRow row) {
                                  return !row[col::calc_mark] && row[settlement_col::kod_ppp] == u"901" &&
                                         !row[settlement_col::f_chet].startsWith(u"1205");
                              });
    const QString line = u"%1|%2|%3"_s;
    EXPECT_THAT(lines_of(settled.distinct({settlement_col::f_chet, col::k_name, settlement_col::inn125}),
                         {settlement_col::f_chet, col::k_name, settlement_col::inn125}),
                testing::UnorderedElementsAre(
                    line.arg("130404000", demo::school.name, demo::school.inn).toStdString(),
                    line.arg("140120241", demo::culture_house.name, demo::culture_house.inn).toStdString(),
                    line.arg("140120241", demo::sports_school.name, demo::sports_school.inn).toStdString()));
}

TEST(DemoYear, TheFinancialBodysBudgetBalancesClosesToItsCashAndCoversItsDeficit) {
    DemoContext demo(demo::Role::financial_body);
    const int finance = demo::financial_body.id;
    save_untotalled(demo.context, demo::financial_body.inn.toString(), "БД");

    const auto balance = totalled(demo, u"k_140", u"templ40", finance);
    for (const int column : {3, 6}) EXPECT_EQ(balance(350, column), balance(700, column)) << column;
    EXPECT_NE(balance(211, 6), 0);
    const Table closed = demo.folder().read(u"kfo_110");
    EXPECT_FALSE(closed.empty());
    EXPECT_EQ(closed.sum(col::c[3]) - closed.sum(col::c[2]), balance(211, 6) - balance(211, 3));

    const auto own = totalled(demo, u"k_130", u"templ30", finance);
    for (const int column : {3, 4, 6, 7}) EXPECT_EQ(own(350, column), own(700, column)) << column;
    EXPECT_NE(own(350, 6), 0);

    const auto sum = [&](QStringView table, int column) { return demo.folder().read(table).sum(col::c[column]); };
    EXPECT_EQ(sum(u"mdoh_124", 4) - sum(u"mras_124", 4) + sum(u"mist_124", 4), 0) << "the plan covers its deficit";
    const auto plan_of = [&](const char* code) {
        return demo.folder().read(u"mdoh_124").first(col::c[4], equals(col::kod, code));
    };
    EXPECT_EQ(plan_of("90120230024050000150"), 32'451'000) << "the chief administrator's forecast, in the budget's";

    // The region's dotation comes every month: 1 950 000.00 moved by up to a tenth, which comes to 1 825 005.37,
    // 1 967 550.74, 2 110 095.11, 1 862 055.48, 2 004 600.85, 1 756 560.22, 1 899 105.59, 2 041 650.96, 1 793 610.33,
    // 1 936 155.70, 2 078 700.07 and 1 830 660.44, in all 23 105 750.86. Its forecast is that with 4 % to spare, in
    // whole thousands: 24 030 000.
    const auto income = [&](int column) {
        return demo.folder().read(u"mdoh_124").first(col::c[column], equals(col::kod, "99220215001050000150"));
    };
    EXPECT_EQ(income(4), 24'030'000);
    EXPECT_EQ(income(5), 23'105'750.86_dec);
    // The budget's books hold the forecasts of every administrator, 182's taxes and 901's incomes among them, and
    // 0503124 reports them all; the financial body's own 0503127 plans only its chapter's income, the dotation.
    const Table own_incomes = demo.folder().read(u"kdoh_127", {.organisations = {{finance}}});
    EXPECT_EQ(own_incomes.sum(col::plan, equals(col::calc_mark, false)), 24'030'000);
    EXPECT_THAT(lines_of(own_incomes.filter([](ConstRow row) { return row[col::plan] != 0; }), {col::kod, col::plan}),
                testing::ElementsAre("99220215001050000150|24030000"));
    // So the budget pays more than it receives, and spends part of the cash it opened the year with: at 2 600 000.00
    // a month the dotation came to 30 807 665.86 and left the year 6 818 575.54 of surplus; 7 701 915.00 less of it
    // turns that into a fall of 883 339.46. (The region's subsidy for the school meals comes as the school pays for
    // them, 1 980 303.50 in the year, and adds nothing to the surplus.)
    EXPECT_EQ(balance(211, 6) - balance(211, 3), -883'339.46_dec);
    const auto planned = [&](QStringView table) {
        return demo.folder().read(table).sum(col::c[4], equals(col::calc_mark, false));
    };
    EXPECT_GT(planned(u"mras_124"), planned(u"mdoh_124")) << "the plan spends cash too";
}

// A recipient that keeps its own books reports what its chief administrator's accounting office would for it.
TEST(DemoYear, ARecipientInItsOwnFolderGetsTheFiguresOfItsChiefAdministratorsCopy) {
    DemoContext chief, own(demo::Role::school);
    const QString inn = demo::school.inn.toString();
    for (DemoContext* demo : {&chief, &own}) save_untotalled(demo->context, inn, "БД");

    const auto there = totalled(chief, u"k_130", u"templ30", demo::school.id);
    const auto here = totalled(own, u"k_130", u"templ30", demo::school.id);
    for (const int line : {10, 350, 570, 700}) {
        for (const int column : {3, 6}) EXPECT_EQ(here(line, column), there(line, column)) << line << ' ' << column;
    }
    EXPECT_EQ(here(350, 6), here(700, 6));
    EXPECT_EQ(own.folder().read(u"kras_127").sum(col::k_fact), chief.folder().read(u"kras_127").sum(col::k_fact));
    EXPECT_GT(own.folder().read(u"kras_127").sum(col::k_fact), 0);
}

// The settlements' administrations send the financial body the files of their budgets, whose plan and execution are
// those of their reports on the execution of their budgets: a settlement of size 1 (the rural one; the urban one is
// twice its size) planned 1 200 000.00 of income tax and received 1 187 500.00, 310 000.00 and 296 400.00 of property
// tax, and received as planned 2 400 000.00 of the region's dotation and the district's transfer of 350 000.00, all
// under its own chapter. It spent 4 144 100.00 of them, so its cash grew by 4 233 900 − 4 144 100 = 89 800.00 from
// the 100 000.00 with which it opened the year; the urban one's opened with 2 × 100 000 and the budget credit of
// 400 000.00 that it borrowed last year, and grew by 179 600.00.
TEST(DemoYear, TheSettlementsBudgetsReportWhatTheDistrictTransferredToThem) {
    DemoContext finance(demo::Role::financial_body);
    const struct {
        const char* code;
        int plan, fact;
    } incomes[] = {{"10102010010000110", 1'200'000, 1'187'500},
                   {"10601030XX0000110", 310'000, 296'400},
                   {"20215001XX0000150", 2'400'000, 2'400'000},
                   {"20240014XX0000150", 350'000, 350'000}};
    const struct {
        const demo::Settlement& settlement;
        int opening_cash, closing_cash;
    } budgets[] = {{demo::settlements[0], 100'000, 189'800}, {demo::settlements[1], 600'000, 779'600}};
    for (const auto& [settlement, opening_cash, closing_cash] : budgets) {
        SCOPED_TRACE(settlement.budget_code.toString().toStdString());
        EXPECT_THAT(
            save_untotalled(finance.context, settlement.budget_code.toString(), "БД").value().rasform.toStdString(),
            testing::AllOf(testing::HasSubstr("0503124,"), testing::HasSubstr("0503140,")));

        std::vector<std::string> received;
        for (const auto& [code, plan, fact] : incomes) {
            const QString kod = settlement.chapter.toString() +
                                QLatin1StringView(code).toString().replace(u"XX"_s, settlement.budget_kind.toString());
            received.push_back(
                u"%1|%2|%3"_s.arg(kod).arg(plan * settlement.size).arg(fact * settlement.size).toStdString());
        }
        const Table incomes_124 = finance.folder().read(u"mdoh_124", {.organisations = {{settlement.id}}});
        EXPECT_THAT(lines_of(incomes_124.filter(equals(col::calc_mark, false)), {col::kod, col::c[4], col::c[5]}),
                    testing::UnorderedElementsAreArray(received))
            << "the district's own budget is not the settlement's";

        const auto balance = totalled(finance, u"k_140", u"templ40", settlement.id);
        EXPECT_EQ(balance(211, 3), opening_cash);
        EXPECT_EQ(balance(211, 6), closing_cash);
        for (const int column : {3, 6}) EXPECT_EQ(balance(350, column), balance(700, column)) << column;
    }

    // What the district's budget paid them, in the financial body's own 0503124: each its transfer, in advance.
    save_untotalled(finance.context, demo::financial_body.inn.toString(), "БД");
    const Table paid = finance.folder().read(u"mras_124", {.organisations = {{demo::financial_body.id}}});
    const auto paid_under = [&](const char* code) {
        return paid.sum(col::c[6], [&](ConstRow row) {
            return row[col::ved] + row[col::rasd] + row[col::cst] + row[col::vid] == QLatin1StringView(code);
        });
    };
    EXPECT_EQ(paid_under("99214039900000540540"), 350'000 + 700'000);
}

}  // namespace
}  // namespace zelmina
