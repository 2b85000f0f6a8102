// The starter rules and schemes on a whole year of the demo's books.

#include <gmock/gmock.h>

#include "app/organisations.h"
#include "calc/filler_fixture.h"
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
        EXPECT_EQ(balance(570, 6) - balance(570, 3), results(300, 4));
        EXPECT_EQ(results(999, 4), 0);
        EXPECT_EQ(assets(10, 4) + assets(10, 5) - assets(10, 8), balance(10, 6));
        EXPECT_EQ(assets(50, 4) + assets(50, 5) + assets(50, 8), balance(21, 6));

        const auto saved = [&](QStringView table) { return demo.folder().read(table, {.organisations = {{org_id}}}); };
        EXPECT_EQ(saved(u"kras_128").sum(col::c[10]), saved(u"kras_127").sum(col::k_fact));
        EXPECT_EQ(saved(u"kgr_110").sum(col::c[3]) - saved(u"kgr_110").sum(col::c[2]),
                  results(300, 4) + balance(432, 6) + balance(435, 6) - balance(281, 6));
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
    EXPECT_NE(plan_of("99220215001050000150"), std::nullopt) << "and the financial body's own";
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

// The settlements' administrations send the financial body the files of their budgets. By the estimates, a month
// brings a settlement 45 000.00 of land tax, 210 000.00 of the district's dotation and 60 000.00 of its road subsidy,
// which is spent on the roads the same day, and it pays 250 000.00 of wages, all times its size: 1 for the rural
// settlement and 2 for the urban one. The rural one also receives the administration's 150 000.00 a month. Each
// opened the first year with 600 000.00 of cash times its size, so last year added 1 860 000.00 to the rural one's
// (12 × (45 000 + 210 000 + 60 000 + 150 000 − 250 000 − 60 000)) and 120 000.00 to the urban one's
// (12 × 2 × (45 000 + 210 000 + 60 000 − 250 000 − 60 000)); this year adds as much again.
TEST(DemoYear, TheSettlementsBudgetsReportWhatTheDistrictTransferredToThem) {
    DemoContext finance(demo::Role::financial_body);
    // A settlement's income code: its administrator (the settlement's chapter where none is given), the code with
    // the kind of its budget, and the kind of the income.
    const struct {
        const char* administrator;
        const char* code;
        const char* kind;
        int rural, urban;
    } incomes[] = {{"182", "10606043", "110", 540'000, 1'080'000},
                   {"", "20215001", "150", 2'520'000, 5'040'000},
                   {"", "20229999", "150", 720'000, 1'440'000},
                   {"", "20249999", "150", 1'800'000, 0}};
    const struct {
        const demo::Settlement& settlement;
        int opening_cash, closing_cash;
    } budgets[] = {{demo::settlements[0], 2'460'000, 4'320'000}, {demo::settlements[1], 1'320'000, 1'440'000}};
    for (const auto& [settlement, opening_cash, closing_cash] : budgets) {
        SCOPED_TRACE(settlement.budget_code.toString().toStdString());
        const bool rural = settlement.size == 1;
        EXPECT_THAT(
            save_untotalled(finance.context, settlement.budget_code.toString(), "БД").value().rasform.toStdString(),
            testing::AllOf(testing::HasSubstr("0503124,"), testing::HasSubstr("0503140,")));

        std::vector<std::string> received;
        for (const auto& [administrator, code, kind, in_rural, in_urban] : incomes) {
            if ((rural ? in_rural : in_urban) == 0) continue;
            const QString whose = *administrator ? QString::fromLatin1(administrator) : settlement.chapter.toString();
            const QString kod = whose + QLatin1StringView(code) + settlement.budget_kind.toString() + u"0000"_s +
                                QLatin1StringView(kind);
            received.push_back(u"%1|%2|%2"_s.arg(kod).arg(rural ? in_rural : in_urban).toStdString());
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

    // What the district's budget paid them, in the financial body's own 0503124: the administration's transfer too.
    save_untotalled(finance.context, demo::financial_body.inn.toString(), "БД");
    const Table paid = finance.folder().read(u"mras_124", {.organisations = {{demo::financial_body.id}}});
    const auto paid_under = [&](const char* code) {
        return paid.sum(col::c[6], [&](ConstRow row) {
            return row[col::ved] + row[col::rasd] + row[col::cst] + row[col::vid] == QLatin1StringView(code);
        });
    };
    EXPECT_EQ(paid_under("99214019900060010511"), 2'520'000 + 5'040'000);
    EXPECT_EQ(paid_under("992040999000S2010540"), 720'000 + 1'440'000);
    EXPECT_EQ(paid_under("90114039900080010540"), 1'800'000);
}

}  // namespace
}  // namespace zelmina
