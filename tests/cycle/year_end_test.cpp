// The end of a year through the real windows: a typed figure must come out, to the kopeck, wherever the report goes.

#include <QAbstractButton>
#include <QSpinBox>
#include <QTabWidget>

#include "exchange/export/export_memory.h"
#include "storage/year_folder.h"
#include "support/workbooks.h"
#include "templates/print_templates.h"
#include "ui/control/control_window.h"
#include "ui/exchange/import_window.h"
#include "ui/support/desktop.h"
#include "ui/support/station.h"

namespace zelmina {
namespace {

using demo::school;
using testing::Contains;

// Drives one typed plan figure through two working folders in a single test, checking it on each
// form it takes on the way. The accountant's station calculates, corrects, prints, controls and
// exports; the chief's imports, consolidates, backs up, restores and moves to the next year. The
// exported files in the fixture's temporary folder are what the test carries from one to the
// other. The helpers are steps rather than independent checks: each relies on the report, saved
// data or window that the step before it left.
constexpr QStringView incomes = u"0503127_d";

class YearEnd : public testing::Test {
protected:
    static void open_incomes(WindowStation& station) {
        station.click_organisation(school.inn);
        station.click_node(incomes);
    }

    // Types into the first line that is not marked as calculated and saves. The result of the
    // search is dereferenced at once, so the open grid must hold such a line.
    static void type_plan(WindowStation& station, const QString& keys) {
        station.grid().setFocus();
        station.grid().set_current(station.grid().rows().find(equals(col::calc_mark, false))->index(), col::plan);
        type(station.window, keys);
        station.press("Сохранить");
    }

    // Compares the text as displayed, so the figure typed as 987654,32 is expected here as "987
    // 654.32".
    static Lines plans(const WindowStation& station) { return shown_lines(station.grid(), {col::plan}); }

    void calculate_and_correct(WindowStation& station) {
        station.click_organisation(school.inn);
        const auto& forms = station.run.context.forms().rows();
        // The panel's node is found by its class, so the test doesn't depend on its form number.
        station.click_node(std::ranges::find(forms, NodeClass::f_oper_data_cont, &FormRow::class_name)->form_num);
        station.press("Расчет всех отчетов");
        // The reference table, which that leaves to its own «Расчет».
        station.click_node(u"0503387");
        station.press("Расчет");
        station.press("Сохранить");
        station.click_node(incomes);
        // Stops before type_plan would look for a line in an empty grid.
        ASSERT_FALSE(station.grid().rows().empty());
        type_plan(station, "987654,32\n");
    }

    void print(WindowStation& station) {
        // Needs the report still open in the window, so printing comes before the test closes it.
        install_templates_of(*station.window.report());
        station.press("Печатать отчет");
        EXPECT_THAT(xls_lines(desktop.opened()), Contains(HasSubstr("#987654.32")));
    }

    void control(WindowStation& station) {
        station.press("МДК");
        auto& window = *station.window.findChild<ControlWindow*>();
        button(window, "Месячный").setChecked(true);
        press(window, "!");
        EXPECT_THAT(modals.messages.back(), HasSubstr("ошибок нет"));
        press(window, "Закрыть");
        QCoreApplication::processEvents();
    }

    void send(WindowStation& station) {
        // Stores the shared folder as the export destination beforehand, so the scripted window
        // has no folder to choose.
        ExportMemory{.formats = {{{mail.path()}}}}.save(station.run.context, true);
        station.click_organisation(school.inn);
        // The script is registered before the button is pressed, because the press is what opens
        // the window.
        modals.will_drive("Папка экспорта", [](QWidget& window) {
            press(window, "Подготовить");
            press(window, "Размещение выходных форм");
            press(window, "Закрыть форму");
        });
        station.press("Экспорт");
    }

    void receive_and_consolidate(WindowStation& station) {
        ImportMemory{.sources = {{{mail.path(), {}}}}}.save(station.run.context, {});
        station.click_organisation(school.inn);
        modals.will_drive("Импорт отчетов", [](QWidget& window) {
            press(window, "Получить");
            press(window, "Сохранить");
        });
        station.press("Импорт");
        station.click_node(incomes);
        station.press("Свод");
        station.press("Расчет");
        EXPECT_THAT(plans(station), Contains("987 654.32"));
        station.press("Закрыть");
    }

    // Pages are counted from 1 and tab indexes from 0, so page 4 selects index 3. The search is
    // limited to direct children so that a tab widget nested in a page is not taken instead.
    void in_settings(WindowStation& station, int page, const std::function<void(QWidget&)>& drive) {
        modals.will_drive("Настройки", [=](QWidget& window) {
            window.findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly)->setCurrentIndex(page - 1);
            drive(window);
        });
        station.click_node(u"FSet");
    }

    // The copy is made while the right figure is saved; then 1 is saved over it, so finding 987
    // 654.32 again proves that the restoring brought it back.
    void back_up_spoil_and_restore(WindowStation& station) {
        in_settings(station, 4, [](QWidget& window) { press(window, "Создать архивную копию"); });
        open_incomes(station);
        type_plan(station, "1\n");
        EXPECT_THAT(plans(station), Contains("1.00"));
        in_settings(station, 4, [this](QWidget& window) {
            press(window, "Восстановление ");
            // Both answers are queued before the press that raises the questions.
            modals.will_press("Восстановить базу данных из архивной копии?", "Да");
            modals.will_press("Вы выбрали ВОССТАНОВЛЕНИЕ", "Да");
            press(window, "Восстановить базу данных");
        });
        open_incomes(station);
        EXPECT_THAT(plans(station), Contains("987 654.32"));
    }

    void open_next_year(WindowStation& station) {
        in_settings(station, 2, [](QWidget& window) {
            auto* year = window.findChild<QSpinBox*>();
            year->stepUp();
            // stepUp() changes the value without ending the edit, so the signal is emitted by
            // hand.
            Q_EMIT year->editingFinished();
            press(window, "Применить");
        });
        EXPECT_EQ(station.run.context.year(), ZELMINA_YEAR + 1);
        EXPECT_EQ(station.window.month(), 1);
        open_incomes(station);
        EXPECT_TRUE(station.grid().rows().empty());
        EXPECT_TRUE(station.can_press("Создать отчет"));
    }

    const QTemporaryDir mail;
    Desktop desktop;
    Modals modals;
};

TEST_F(YearEnd, ACorrectedFigureIsPrintedSentConsolidatedRestoredAndLeftInItsYear) {
    // The folders outlive the inner block, whose end destroys the accountant's station before the
    // chief's is built.
    const DemoFolder own_files, chief_files;
    {
        WindowStation accountant(own_files);
        // An ASSERT inside a helper returns only from that helper; this wrapper stops the test as
        // well.
        ASSERT_NO_FATAL_FAILURE(calculate_and_correct(accountant));
        print(accountant);
        accountant.press("Закрыть");
        control(accountant);
        send(accountant);
    }
    install_archives(chief_files.path());
    WindowStation chief(chief_files);
    ASSERT_NO_FATAL_FAILURE(receive_and_consolidate(chief));
    back_up_spoil_and_restore(chief);
    open_next_year(chief);
    // Opens the old year's folder anew, to show that the figure is still stored there after the
    // move to the next year.
    EXPECT_TRUE(YearFolder(chief_files.year_path()).read(u"kdoh_127").any(equals(col::plan, 987654.32_dec)));
}

}  // namespace
}  // namespace zelmina
