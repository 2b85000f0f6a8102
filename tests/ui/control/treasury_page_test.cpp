// The page «Контроль с ФК»: the acts from the treasury's files and from Криста's workbooks, in the real window.

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QSettings>
#include <QTabBar>
#include <QTableView>

#include "calc/columns.h"
#include "control/treasury/acts.h"
#include "delivery/demo/krista_reports.h"
#include "delivery/demo/municipality.h"
#include "delivery/demo/treasury_reports.h"
#include "storage/paths.h"
#include "storage/year_folder.h"
#include "support/december.h"
#include "support/scripted_dialogs.h"
#include "ui/control/control_window.h"
#include "ui/control/result_area.h"
#include "ui/grid/grid.h"
#include "ui/support/station.h"

namespace zelmina {
namespace {

QComboBox& sources_of(ControlWindow& window) {
    const QList<QComboBox*> boxes = window.findChildren<QComboBox*>();
    const auto sources = std::ranges::find_if(
        boxes, [](const QComboBox* box) { return box->toolTip() == "Источник отчетов 0503151, 0503152, Криста"; });
    if (sources == boxes.end()) throw std::logic_error("no list of sources");
    return **sources;
}

// What the tool bar's sum shows for a column of the act.
Decimal column_sum(const Grid& grid, const ColumnName& name) {
    const GridColumns& columns = grid.model().columns();
    for (std::size_t at = 0; at < columns.size(); ++at) {
        if (columns[at].column == name) return grid.model().sum(int(at));
    }
    throw std::logic_error("no such column");
}

// The school's 0503127 has a kopeck more of wages paid and a kopeck less of another payment than Криста's workbook:
// the act's total agrees, and the act opens on the first code that deviates.
TEST(TreasuryPage, TheKristaActOpensOnTheFirstCodeThatDeviates) {
    const DemoFolder files{demo::Role::chief_administrator};
    Modals modals;
    WindowStation station{files};
    YearFolder& folder = station.run.context.folder();
    station.beforehand([](Context& context, ScriptedDialogs&) {
        context.settings.qmembase.month_bas = 12;
        save_december_of(context);
    });
    station.run.context.settings.qmembase.month_bas = 12;
    const auto paid = [](ConstRow row) { return !row[col::calc_mark] && row[col::k_fact] != 0; };
    const Table school_paid =
        folder.read(u"kras_127", {.organisations = {{demo::school.id}}, .month = 12}).filter(paid);
    ASSERT_GE(school_paid.size(), 2u);
    const auto same_code = [](ConstRow one) {
        return [code = QStringList{one[col::ved], one[col::rasd], one[col::cst], one[col::vid], one[col::eco_st]}](
                   ConstRow row) {
            return code == QStringList{row[col::ved], row[col::rasd], row[col::cst], row[col::vid], row[col::eco_st]};
        };
    };
    const ConstRow more = school_paid[0], less = school_paid[school_paid.size() - 1];
    folder.transact([&](Transaction& change) {
        change.update(u"kras_127", {.organisations = {{demo::school.id}}, .month = 12, .where = same_code(more)},
                      [](Row row) { row[col::k_fact] += 0.01_dec; });
        change.update(u"kras_127", {.organisations = {{demo::school.id}}, .month = 12, .where = same_code(less)},
                      [](Row row) { row[col::k_fact] -= 0.01_dec; });
    });

    station.window.resize(1024, 768);
    station.click_organisation(demo::school.inn);
    station.press("МДК");
    ControlWindow& window = *station.window.findChild<ControlWindow*>();
    window.findChild<QTabBar*>()->setCurrentIndex(1);
    sources_of(window).setCurrentIndex(9);  // "Криста"
    const QString workbook =
        demo::krista_folder_in(files.path()) + u'/' + demo::expense_workbook_name(demo::school.inn);
    modals.will_drive("Выбор файла отчета из Кристы", [&](QWidget& shown) {
        auto& dialog = static_cast<QFileDialog&>(shown);
        dialog.selectFile(workbook);
        static_cast<QDialog&>(dialog).accept();
    });
    press(window, "127-Криста");
    Grid& grid = window.area().grid();
    ASSERT_GT(grid.rows().size(), 3u);
    EXPECT_EQ(grid.rows()[0][col::cst], u"ВСЕГО");
    EXPECT_EQ(grid.rows()[0][act_col::otkl_of[2]], Decimal(0));
    // The sum of a column counts each code once, not the act's total beside them.
    EXPECT_EQ(column_sum(grid, col::k_fact), grid.rows()[0][col::k_fact]);
    ASSERT_TRUE(grid.current_row());
    const ConstRow current = grid.rows()[*grid.current_row()];
    EXPECT_EQ(current[col::cst], more[col::cst]);
    EXPECT_EQ(current[col::vid], more[col::vid]);
    EXPECT_EQ(current[act_col::otkl_of[2]], 0.01_dec);

    // On a small screen the executed amounts lie beyond the right edge; scrolled to them, each line still shows
    // its code.
    QTableView& view = *grid.view();
    press_key(view, Qt::Key_End);
    ASSERT_EQ(view.currentIndex().column(), grid.model().columnCount() - 1);
    int x = 1;
    for (const ColumnName& part : std::array<ColumnName, 5>{col::ved, col::rasd, col::cst, col::vid, col::eco_st}) {
        const int at = view.columnAt(x);
        ASSERT_GE(at, 0);
        EXPECT_EQ(grid.model().columns()[at].column.view().toString(), part.view().toString()) << x;
        x += view.columnWidth(at);
    }
    EXPECT_GT(view.columnAt(x), 5) << "the approved amounts have not made room for the executed";
}

// The second act of the month opens its file dialog in the folder of the first act's file, which the year folder
// keeps for every station; a cancelled choice keeps nothing.
TEST(TreasuryPage, TheFileDialogOfAnActOpensWhereTheLastTreasuryFileWasChosen) {
    const DemoFolder files{demo::Role::financial_body};
    Modals modals;
    WindowStation station{files};
    station.beforehand(save_the_budgets_december_execution);
    station.run.context.settings.qmembase.month_bas = 12;
    station.window.resize(1366, 768);
    station.press("МДК");
    ControlWindow& window = *station.window.findChild<ControlWindow*>();
    window.findChild<QTabBar*>()->setCurrentIndex(1);
    sources_of(window).setCurrentIndex(1);  // "txt"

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
    const Grid& grid = window.area().grid();
    EXPECT_GT(grid.rows().size(), 5u);
    // The sum of a column counts each code once: what the totals of the sections add up to.
    const auto section_totals = [&](const AmountColumn& amount) {
        return grid.rows().sum(
            amount, [](ConstRow row) { return one_of(row[col::kod], income_total, expense_total, sources_total); });
    };
    EXPECT_EQ(column_sum(grid, col::fact), section_totals(col::fact));
    EXPECT_EQ(column_sum(grid, act_col::sumofk), section_totals(act_col::sumofk));
    // The notes take the width that the amounts leave.
    int width = 0;
    for (int column = 0; column < grid.model().columnCount(); ++column) width += grid.column_width(column);
    EXPECT_EQ(width, grid.view()->viewport()->width());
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

// Closing the control keeps the page's choices in the year folder, whether or not it made an act, and leaves the
// folder of the last file chosen as the file holds it.
TEST(TreasuryPage, ClosingTheControlKeepsThePagesChoicesAndTheFolderLastChosen) {
    const DemoFolder files{demo::Role::financial_body};
    WindowStation station{files};
    const QString memory = resolve_path(files.year_path(), u"mdkfmem.mem"_s);
    const auto close = [&](ControlWindow& window) {
        press(window, "Закрыть");
        QCoreApplication::processEvents();
        ASSERT_EQ(station.window.findChild<ControlWindow*>(), nullptr);
    };

    station.press("МДК");
    ASSERT_FALSE(file_exists(memory));
    ASSERT_NO_FATAL_FAILURE(close(*station.window.findChild<ControlWindow*>()));
    ASSERT_TRUE(file_exists(memory));
    {
        const QSettings kept(memory, QSettings::IniFormat);
        EXPECT_EQ(kept.value("mdkf1").toInt(), 0);
        EXPECT_FALSE(kept.value("mdkfkpr").toBool());
        EXPECT_EQ(kept.value("mdkfakts").toString(), "");
    }

    QSettings(memory, QSettings::IniFormat).setValue("mdkfakts", "/treasury/2026");
    station.press("МДК");
    ControlWindow& window = *station.window.findChild<ControlWindow*>();
    window.findChild<QTabBar*>()->setCurrentIndex(1);
    sources_of(window).setCurrentIndex(8);  // "KS7"
    for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
        if (box->text() == "С подвидами доходов") box->setChecked(true);
    }
    ASSERT_NO_FATAL_FAILURE(close(window));
    {
        const QSettings kept(memory, QSettings::IniFormat);
        EXPECT_EQ(kept.value("mdkf1").toInt(), 9);
        EXPECT_TRUE(kept.value("mdkfkpr").toBool());
        EXPECT_EQ(kept.value("mdkfakts").toString(), "/treasury/2026");
    }

    // A click on a form closes the control too, and keeps its choices as well.
    station.press("МДК");
    ControlWindow& again = *station.window.findChild<ControlWindow*>();
    again.findChild<QTabBar*>()->setCurrentIndex(1);
    sources_of(again).setCurrentIndex(7);  // "xls новый"
    station.click_node(u"0503127_d");
    QCoreApplication::processEvents();
    ASSERT_EQ(station.window.findChild<ControlWindow*>(), nullptr);
    const QSettings kept(memory, QSettings::IniFormat);
    EXPECT_EQ(kept.value("mdkf1").toInt(), 8);
    EXPECT_FALSE(kept.value("mdkfkpr").toBool());
    EXPECT_EQ(kept.value("mdkfakts").toString(), "/treasury/2026");
}

}  // namespace
}  // namespace zelmina
