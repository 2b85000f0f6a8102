// January on the demo as the budgets' folders hold it: the execution reports (0503117) that the district's and the
// settlements' budgets delivered of January, the tax office's (0503127), which the district's sums, and the
// settlements' administrations', balance as any month's do, and the month's control of each passes on them as they
// are.

#include "app/organisations.h"
#include "control/control.h"
#include "control/result.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/creport.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "support/context.h"
#include "support/demo_month.h"
#include "support/findings.h"
#include "support/made_demo.h"
#include "support/tables.h"

namespace zelmina {
namespace {

constexpr int january = 1;

// The saved lines of a part of January's 0503117, and what «Пересчитать итоги» makes of them.
Columns compared(QStringView table) {
    if (table == u"mras_117" || table == u"kras_127")
        return {col::str_num, col::ved, col::rasd, col::cst, col::vid, col::plan, col::fact};
    return {col::str_num, col::kod, col::plan, col::fact};
}
Lines saved_part(const Context& context, QStringView table, int id) {
    const Columns columns = compared(table);
    return lines_of(context.folder().read(table, {.organisations = {{id}}, .month = january}).sorted_by(columns),
                    columns);
}
Lines totalled_part(Context& context, QStringView table, int id) {
    const auto report = make_report(context, *context.forms().find_report(table), {id, january, Caller::batch});
    report->load();
    report->total();
    const Columns columns = compared(table);
    // The grid groups the expenses by subsection and target article too; the saved report holds them by kind.
    const Table shown = report->rows().filter(
        [](ConstRow row) { return !(row.has(col::vid) && row[col::vid].isEmpty() && !row[col::rasd].isEmpty()); });
    return lines_of(shown.sorted_by(columns), columns);
}

TEST(JanuaryOnTheDemo, TheBudgetsDeliveredReportsBalanceAndPassTheMonthsControl) {
    TestContext<MadeDemo> budgets(demo::Role::budgets);
    TestContext<RoleOfMadeDemo> finance(budgets.files, demo::Role::financial_body);
    std::vector<int> delivered{demo::budget_id};
    for (const demo::Settlement& settlement : demo::settlements) delivered.push_back(settlement.id);
    for (auto* role : {&budgets.context, &finance.context}) {
        for (const int id : delivered) {
            SCOPED_TRACE(id);
            for (const QStringView table : {u"mdoh_117", u"mras_117", u"mist_117"}) {
                SCOPED_TRACE(table.toString().toStdString());
                const Lines saved = saved_part(*role, table, id);
                ASSERT_FALSE(saved.empty());
                EXPECT_EQ(totalled_part(*role, table, id), saved);
            }
            EXPECT_THAT(found_by(*role, mdkst, id, ControlPeriod::monthly), IsEmpty());
        }
    }
    // The financial body holds the January 0503127 of the tax office, whose incomes the district's sums, and of the
    // settlements' administrations, which send the consolidated settlements of the region's dotation that January
    // brought them beside it.
    std::vector<int> administrators{demo::tax_service.id};
    for (const demo::Settlement& settlement : demo::settlements) administrators.push_back(settlement.administration_id);
    for (const int id : administrators) {
        SCOPED_TRACE(id);
        for (const QStringView table : {u"kdoh_127", u"kras_127", u"kist_127"}) {
            SCOPED_TRACE(table.toString().toStdString());
            const Lines saved = saved_part(finance.context, table, id);
            ASSERT_FALSE(saved.empty());
            EXPECT_EQ(totalled_part(finance.context, table, id), saved);
        }
        EXPECT_THAT(found_by(finance.context, mdkst, id, ControlPeriod::monthly), IsEmpty());
    }
}

}  // namespace
}  // namespace zelmina
