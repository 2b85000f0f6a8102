// The act «317-152» on the demo of the body that consolidates the budgets, whose district budget's reports are those
// that its financial body made from its administrators' and the treasury's 0503152 by level those of its books.

#include <QFile>

#include "base/text.h"
#include "control/treasury/acts.h"
#include "control/treasury/levels_act.h"
#include "delivery/demo/municipality.h"
#include "delivery/demo/treasury_reports.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "support/context.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

using namespace act_col;
using testing::IsEmpty;

// The treasury's 0503152 agrees with the territory's 0503317 level by level: the district's budget, whose cash the
// treasury reports as its 0503117 does, the urban settlement (twice the rural one's size) and the rural one. A kopeck
// more in one line of the file is found on that line alone, as the file's own totals stay.
TEST(LevelsActOnTheDemo, TheTreasuryReportAgreesWith0503317AndAKopeckInOneLineIsFound) {
    TestContext<MadeDemo> budgets(demo::Role::budgets);
    Context& context = budgets.context;
    context.settings.qmembase.month_bas = 12;
    for (const QString& form : {u"0503317_d"_s, u"0503317_r"_s, u"0503317_i"_s}) {
        auto report = make_report(context, context.forms().at(form), {demo::territory.id, 12, Caller::window});
        report->load();
        ASSERT_TRUE(report->calculate().done) << form.toStdString();
        ASSERT_TRUE(report->save_click().done) << form.toStdString();
    }
    budgets.dialogs.messages.clear();
    const QString delivered = demo::treasury_folder_in(budgets.files.path()) + u'/' + demo::levels_report_name();
    ASSERT_TRUE(QFile::exists(delivered));
    const Columns settlements{col::kod, fact_of[1], fact_of[2], sumofk_of[1], sumofk_of[2]};
    const auto deviating = [](const Act& act) {
        return act.rows.filter([](ConstRow row) {
            return row[otkl0] != 0 || row[otkl_of[0]] != 0 || row[otkl_of[1]] != 0 || row[otkl_of[2]] != 0;
        });
    };

    // Read as the treasury's other text the file gives no amount: the act is refused, not stored empty.
    budgets.dialogs.will_choose(delivered);
    EXPECT_FALSE(levels_act(context, {.source = TreasurySource::text}));
    ASSERT_EQ(budgets.dialogs.messages.size(), 1u);
    EXPECT_THAT(budgets.dialogs.messages.back(), testing::HasSubstr("нет сумм отчета казначейства в виде «txt»"));
    budgets.dialogs.messages.clear();

    budgets.dialogs.will_choose(delivered);
    const std::optional<Act> act = levels_act(context, {.source = TreasurySource::ks7});
    ASSERT_TRUE(act);
    EXPECT_THAT(budgets.dialogs.messages, IsEmpty());
    EXPECT_EQ(act->org_id, demo::territory.id);
    EXPECT_EQ(deviating(*act).size(), 0u);
    // The district's payments are among them.
    EXPECT_TRUE(act->rows.any([](ConstRow row) { return row[col::rasdel] == 2 && row[fact_of[0]] != 0; }));
    // The tax on incomes: 1 187 500 of a settlement of size 1; a settlement of size 1 kept 89 800.
    EXPECT_EQ(lines_of(act->rows.filter(equals(col::kod, u"00010102010010000110"_s)), settlements),
              Lines{"00010102010010000110|2375000|1187500|2375000|1187500"});
    EXPECT_EQ(lines_of(act->rows.filter(equals(col::kod, execution_result)), settlements),
              Lines{"РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|179600|89800|179600|89800"});

    // The rural settlement's property tax, 296 400, a kopeck more in the file.
    QFile file(delivered);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromLatin1(file.readAll()).split(u"\r\n"_s);
    file.close();
    const auto tax = std::ranges::find_if(
        lines, [](const QString& line) { return line.startsWith(u"KS_DOH|010|00010601030100000110|"_s); });
    ASSERT_NE(tax, lines.end());
    QStringList fields = tax->split(u'|');
    ASSERT_EQ(fields[11], u"296400.00");
    fields[11] = u"296400.01"_s;
    *tax = fields.join(u'|');
    const QString changed = context.TmpDir() + u"/f152.txt"_s;
    write_file(changed, lines.join(u"\r\n"_s).toLatin1());
    budgets.dialogs.will_answer("существует", Answer::yes);
    budgets.dialogs.will_choose(changed);
    const std::optional<Act> again = levels_act(context, {.source = TreasurySource::ks7});
    ASSERT_TRUE(again);
    EXPECT_EQ(lines_of(deviating(*again), {col::kod, otkl_of[0], otkl_of[1], otkl_of[2], otkl0}),
              Lines{"00010601030100000110|0|0|-0.01|-0.01"});
}

}  // namespace
}  // namespace zelmina
