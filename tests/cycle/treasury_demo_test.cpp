// The treasury's report that the made demo delivers, against the budget's execution made in its folder.

#include <QFile>

#include "base/text.h"
#include "calc/columns.h"
#include "control/treasury/acts.h"
#include "control/treasury/cash_act.h"
#include "delivery/demo/treasury_reports.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/december.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {
using namespace act_col;
// With the administration's package of December in the folder, the budget's 0503117 holds every chapter's payments,
// and the treasury's 0503151 agrees with it on every line of its incomes, expenses and sources.
TEST(TreasuryOnTheMadeDemo, TheBudgetsExecutionAgreesWithTheTreasurysReportOnEveryLine) {
    TestContext<MadeDemo> finance{demo::Role::financial_body};
    Context& context = finance.context;
    save_the_budgets_december_execution(context, finance.dialogs);
    const QString delivered = demo::treasury_folder_in(finance.files.path()) + u'/' + demo::cash_report_name();
    ASSERT_TRUE(QFile::exists(delivered));
    finance.dialogs.will_choose(delivered);
    const std::optional<Act> act = cash_act(context, {.source = TreasurySource::text});
    ASSERT_TRUE(act);
    EXPECT_EQ(lines_of(act->rows.filter([](ConstRow row) { return row[otkl] != 0; }), {col::rasdel, col::kod, otkl}),
              Lines{});
}
}  // namespace
}  // namespace zelmina
