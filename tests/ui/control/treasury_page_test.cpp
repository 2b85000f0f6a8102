// The page «Контроль с ФК» of the financial body: the act 117-151 from the treasury's file, in the real window.

#include <QComboBox>
#include <QFileDialog>
#include <QSettings>
#include <QTabBar>

#include "delivery/demo/treasury_reports.h"
#include "storage/paths.h"
#include "support/december.h"
#include "support/scripted_dialogs.h"
#include "ui/control/control_window.h"
#include "ui/control/result_area.h"
#include "ui/grid/grid.h"
#include "ui/support/station.h"

namespace zelmina {
namespace {

// The second act of the month opens its file dialog in the folder of the first act's file, which the year folder
// keeps for every station; a cancelled choice keeps nothing.
TEST(TreasuryPage, TheFileDialogOfAnActOpensWhereTheLastTreasuryFileWasChosen) {
    const DemoFolder files{demo::Role::financial_body};
    Modals modals;
    WindowStation station{files};
    {
        ScriptedDialogs quiet;
        Context context = station.run.context;
        context.workplace.dialogs = &quiet;
        save_the_budgets_december_execution(context, quiet);
    }
    station.run.context.settings.qmembase.month_bas = 12;
    station.press("МДК");
    ControlWindow& window = *station.window.findChild<ControlWindow*>();
    window.findChild<QTabBar*>()->setCurrentIndex(1);
    const QList<QComboBox*> boxes = window.findChildren<QComboBox*>();
    const auto sources = std::ranges::find_if(
        boxes, [](const QComboBox* box) { return box->toolTip() == "Источник отчетов 0503151, 0503152, Криста"; });
    ASSERT_NE(sources, boxes.end());
    (*sources)->setCurrentIndex(1);  // "txt"

    const QString treasury = demo::treasury_folder_in(files.path());
    QStringList opened_in;
    const auto choose = [&](std::optional<QString> file) {
        modals.will_drive("Выбор файла отчета 0503151", [&opened_in, file](QWidget& shown) {
            auto& dialog = static_cast<QFileDialog&>(shown);
            opened_in << dialog.directory().absolutePath();
            if (!file) return dialog.reject();
            dialog.selectFile(*file);
            static_cast<QDialog&>(dialog).accept();
        });
    };
    const QString memory = resolve_path(files.year_path(), u"mdkfmem.mem"_s);

    choose(std::nullopt);
    press(window, "117-151");
    EXPECT_FALSE(file_exists(memory));

    choose(treasury + u'/' + demo::cash_report_name());
    press(window, "117-151");
    EXPECT_GT(window.area().grid().rows().size(), 5u);
    ASSERT_TRUE(file_exists(memory));
    EXPECT_EQ(QSettings(memory, QSettings::IniFormat).value("mdkfakts").toString(), treasury);

    modals.will_press("существует", "Да");
    choose(std::nullopt);
    press(window, "117-151");
    ASSERT_EQ(opened_in.size(), 3);
    EXPECT_NE(opened_in[0], treasury);
    EXPECT_EQ(opened_in[1], opened_in[0]) << "a cancelled choice is not remembered";
    EXPECT_EQ(opened_in[2], treasury);
}

}  // namespace
}  // namespace zelmina
