// 0503169 on the demo's books: the debts by account and counterparty agree with the balance.

#include <gmock/gmock.h>

#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/debt_terms.h"
#include "calc/filler_fixture.h"
#include "calc/totals/link_totals.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "support/context.h"

namespace zelmina {
namespace {

using namespace debt_col;

// The balance's line at the end of the period, of budget activity.
Decimal balance_line(const DemoContext& demo, int org_id, int line) {
    Table lines = lay_on_scheme(demo.folder().read(u"k_130", {.organisations = {{org_id}}}),
                                demo.folder().read(u"templ30"), org_id);
    total_by_links(lines);
    return lines.first(col::c[6], equals(col::str_num, line)).value();
}

std::unique_ptr<creport> report_of(DemoContext& demo, const QString& form_num, int org_id) {
    auto report = make_report(demo.context, *demo.context.forms().find(form_num),
                              {.org_id = org_id, .month = demo.context.ReportMonth(), .caller = Caller::batch});
    report->load();
    return report;
}

Table calculated(DemoContext& demo, const QString& form_num, int org_id) {
    const auto report = report_of(demo, form_num, org_id);
    report->calculate();
    return report->rows().filter(is_detail);
}

Decimal closing_of(const Table& debts, std::initializer_list<QStringView> groups) {
    return debts.sum(c9, [&](ConstRow row) {
        return std::ranges::any_of(groups, [&](QStringView group) { return slice(row[col::kod], 2, 3) == group; });
    });
}

TEST(DemoDebts, TheDebtsOfTheLedgerAgreeWithTheBalance) {
    DemoContext demo;
    for (const demo::Organisation& organisation : demo::organisations) {
        SCOPED_TRACE(organisation.id);
        save_untotalled(demo.context, organisation.inn.toString(), "БД");
        const Table debtors = calculated(demo, "0503169.1_д", organisation.id);
        const Table creditors = calculated(demo, "0503169.1_к", organisation.id);
        EXPECT_NE(closing_of(debtors, {u"206"}), 0) << "advances to suppliers";
        EXPECT_NE(closing_of(creditors, {u"302"}), 0) << "what is owed to them";
        EXPECT_EQ(closing_of(debtors, {u"205", u"209"}), balance_line(demo, organisation.id, 250));
        EXPECT_EQ(closing_of(debtors, {u"206", u"208", u"303"}), balance_line(demo, organisation.id, 260));
        EXPECT_EQ(closing_of(creditors, {u"302", u"208", u"304"}), balance_line(demo, organisation.id, 410));
        EXPECT_EQ(closing_of(creditors, {u"303"}), balance_line(demo, organisation.id, 420));
        EXPECT_EQ(closing_of(creditors, {u"205", u"209"}), balance_line(demo, organisation.id, 470));
    }
}

// The administration's reserve for leave grows at each year's end by a fifth of a month's wages, 1 200 000.00: last
// December closed it at 240 000.00, which this year opens with, and December's 240 000.00 more bring it to 480 000.00.
TEST(DemoDebts, TheAdministrationsReserveForLeaveOpensWithLastYearsAndGrowsInDecember) {
    DemoContext demo;
    const Table creditors = calculated(demo, "0503169.1_к", demo::administration.id);
    EXPECT_THAT(lines_of(creditors.filter([](ConstRow row) { return slice(row[col::kod], 2, 4) == u"4016"; }),
                         {col::kod, kodbk, c2, c55, c77, c9}),
                testing::ElementsAre("140160211|90101049900000110121|240000|240000|0|480000"));
}

// "Расчет" leaves the saved report as it is: only the save replaces it, and a refused save does not.
TEST(DemoDebts, OnlyTheSaveReplacesTheSavedReport) {
    DemoContext demo;
    const int school = demo::school.id, month = demo.context.ReportMonth();
    const auto saved = [&] {
        return lines_of(demo.folder().read(u"g_169", {.organisations = {{school}}, .month = month}),
                        {col::kod, kodbk, c9});
    };
    Table entered = rows_of(
        demo.folder().structure(u"g_169"), {col::org_id, col::month_n, dk, rasdeln, rasdell, col::kod, kodbk, c9},
        {QString("%1|%2|к|1|2|130221000|90107020110100590244|5").arg(school).arg(month).toStdString()});
    demo.folder().transact([&](Transaction& change) { change.append(u"g_169", entered); });
    const Lines before = saved();
    ASSERT_FALSE(before.empty());

    const auto report = report_of(demo, "0503169.1_к", school);
    report->calculate();
    EXPECT_EQ(saved(), before);
    report->edit(0, kodbk, u"9010702"_s);  // a code too short to be saved
    EXPECT_FALSE(report->save_click().done);
    EXPECT_EQ(saved(), before);
    report->edit(0, kodbk, u"90107020110100590244"_s);
    EXPECT_TRUE(report->save_click().done);
    EXPECT_NE(saved(), before);
}

}  // namespace
}  // namespace zelmina
