#include "ui/control/control_window.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <set>

#include "app/organisations.h"
#include "calc/columns.h"
#include "calc/settlements.h"
#include "calc/zapot.h"
#include "control/f125/pairing.h"
#include "control/f125/settlement_checks.h"
#include "control/listings.h"
#include "control/result.h"
#include "delivery/demo/municipality.h"
#include "exchange/window_memory.h"
#include "reports/engine/batch.h"
#include "storage/year_folder.h"
#include "support/december.h"
#include "support/scripted_dialogs.h"
#include "ui/control/result_area.h"
#include "ui/grid/grid_delegate.h"
#include "ui/grid/to_excel.h"
#include "ui/main/organisation_panel.h"
#include "ui/output/table_print.h"
#include "ui/support/station.h"

namespace zelmina {
namespace {

using namespace control_col;

class ControlWindowTest : public testing::Test {
protected:
    const DemoFolder files;
    Modals modals;
    WindowStation station{files};
    YearFolder& folder = station.run.context.folder();

    // The forms of December as «Расчет всех отчетов» saves them, and the reference table 0503387, which it leaves to
    // the accountant's own «Расчет».
    void calculate_all_forms() {
        station.beforehand([](Context& context, ScriptedDialogs&) {
            save_december_of(context);
            for (const demo::Organisation& organisation : demo::organisations)
                save_december_forms(context, organisation.id, {u"0503387"});
        });
    }

    // The grand totals of 0503127 still agree, so only a formula can find it.
    void add_a_kopeck(int org_id, const Decimal& kopeck = 0.01_dec) {
        folder.transact([&](Transaction& change) {
            change.update(u"kist_127", {.organisations = {{org_id}}, .where = equals(col::str_num, 8100000)},
                          [&](Row row) { row[col::fact] += kopeck; });
        });
    }

    ControlWindow& open() {
        station.press("МДК");
        return *station.window.findChild<ControlWindow*>();
    }

    Lines stamped(const char16_t* column) const {
        const Table rows =
            folder.read(u"data_mdk").filter([&](ConstRow row) { return row[TimeColumn(column)].isValid(); });
        return lines_of(rows.sum_by({col::inn}), {col::inn});
    }

    static void choose_monthly(ControlWindow& window) { button(window, "Месячный").setChecked(true); }

    // The words that stand in the window besides its title and its buttons' captions.
    static Lines shown_words(const ControlWindow& window) {
        Lines words;
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            if (label->isVisibleTo(&window) && label->text() != window.windowTitle() && !label->text().isEmpty())
                words.push_back(label->text().toStdString());
        }
        return words;
    }

    // A filter that leaves no line leaves no cursor either: the filter button says so and brings the rows back.
    static void expect_the_filter_button_to_bring_the_rows_back(ControlWindow& window, Grid& grid) {
        const int all = grid.model().rowCount();
        grid.set_filters({{.column = 0, .sign = ColumnFilter::Sign::contains, .text = u"нет такой формулы"_s}});
        ASSERT_EQ(grid.model().rowCount(), 0);
        press(window, "Поиск по фильтру");
        EXPECT_EQ(notice_of(window), "Не выбрана колонка. ");
        save_shot(*window.window(), ".png");
        EXPECT_THAT(grid.model().filters(), IsEmpty());
        EXPECT_EQ(grid.model().rowCount(), all);
    }
};

TEST_F(ControlWindowTest, OnlyACleanRunIsStamped) {
    calculate_all_forms();
    station.click_organisation(demo::school.inn);
    // The control is left as by the clearing button, which empties the filter too.
    const auto* list = station.window.organisation_panel().findChild<QTreeWidget*>();
    const int all = list->topLevelItemCount();
    auto* filter = station.window.organisation_panel().findChild<QLineEdit*>();
    QTest::keyClicks(filter, demo::school.inn.toString());
    ASSERT_LT(list->topLevelItemCount(), all);
    ControlWindow& window = open();
    EXPECT_TRUE(button(window, "Годовой").isChecked());

    // A kopeck fails the annual run; without it the forms that can be filled pass, whatever the attachments lack.
    add_a_kopeck(demo::school.id);
    press(window, "!");
    EXPECT_THAT(stamped(u"dt_mdk"), IsEmpty());
    add_a_kopeck(demo::school.id, -0.01_dec);
    press(window, "!");
    EXPECT_THAT(modals.messages, ElementsAre(HasSubstr("ошибок нет")));
    EXPECT_THAT(stamped(u"dt_mdk"), ElementsAre(demo::school.inn.toString().toStdString()));
    EXPECT_THAT(stamped(u"dt_mdksv"), IsEmpty());
    // Nothing is shown after a clean run, but the caption tells whose control has passed, and the page that it has.
    EXPECT_EQ(window.area().view(), nullptr);
    EXPECT_EQ(window.windowTitle(), "Междокументный контроль пр.191. МКОУ «Верхнеозерская школа»");
    EXPECT_THAT(shown_words(window), testing::Contains("Контроль выполнен успешно. По пр.191 ошибок нет"));

    press(window, "Закрыть");
    QCoreApplication::processEvents();
    EXPECT_EQ(station.window.organisation(), nullptr);
    // The status bar says so, before a calculation of all forms would refuse for want of one.
    const QList<QLabel*> status = station.window.statusBar()->findChildren<QLabel*>();
    EXPECT_TRUE(std::ranges::any_of(status, [](QLabel* label) { return label->text() == "  Организация не выбрана"; }));
    EXPECT_EQ(filter->text(), "");
    EXPECT_EQ(list->topLevelItemCount(), all);
    ControlWindow& again = open();
    choose_monthly(again);
    press(again, "!");
    EXPECT_EQ(stamped(u"dt_mdksv").size(), 4);
    // A run over several says nothing of each one's own control.
    EXPECT_THAT(stamped(u"dt_mdk"), ElementsAre(demo::school.inn.toString().toStdString()));
}

// Before the forms are calculated, 0503172 does not agree with the postings. Who declines to go on is shown nothing,
// and the control is not stamped as passed.
// Opened from a group of forms after an organisation was chosen, the control leaves nothing of either behind: the
// status line no longer offers the group's import to an organisation, and the list has no row to go on from.
TEST_F(ControlWindowTest, ClosingLeavesNoOrganisationInTheListOrTheStatusLine) {
    station.click_organisation(demo::school.inn);
    station.click_node(u"0503m");
    ControlWindow& window = open();
    press(window, "Закрыть");
    QCoreApplication::processEvents();

    EXPECT_EQ(station.window.organisation(), nullptr);
    const auto* list = station.window.organisation_panel().findChild<QTreeWidget*>();
    EXPECT_EQ(list->currentItem(), nullptr);
    EXPECT_THAT(list->selectedItems(), IsEmpty());
    const QList<QLabel*> status = station.window.statusBar()->findChildren<QLabel*>();
    EXPECT_TRUE(std::ranges::any_of(status, [](QLabel* label) { return label->text() == "  Организация не выбрана"; }));
    // A node clicked afterwards speaks for itself again.
    station.click_node(u"0503m");
    EXPECT_TRUE(std::ranges::any_of(status, [](QLabel* label) {
        return label->text() == "  Для организации возможен импорт отчетов для всех форм ";
    }));
}

// The page says that the run was stopped, and where: it looks neither as before a run nor as after one that passed.
TEST_F(ControlWindowTest, DecliningToGoOnAfterAPreliminaryDiscrepancyShowsAndStampsNothing) {
    modals.will_press("Обнаружено расхождение в ф.0503172", "Закрыть");
    modals.will_press("Продолжить МДК?", "Нет");
    ControlWindow& window = open();
    EXPECT_THAT(shown_words(window), testing::Contains("Выберите организации и период и нажмите «!»"));
    press(window, "!");
    EXPECT_EQ(window.area().view(), nullptr);
    EXPECT_THAT(stamped(u"dt_mdk"), IsEmpty());
    EXPECT_THAT(stamped(u"dt_mdksv"), IsEmpty());
    EXPECT_THAT(
        shown_words(window),
        testing::Contains("МДК не пройден: контроль остановлен на расхождении предварительной проверки «В отчете "
                          "ф.172 обнаружено расхождение». Формулы не проверялись."));
    // Another page, and back: the stop is behind, as a result left is.
    auto* tabs = window.findChild<QTabBar*>();
    tabs->setCurrentIndex(4);
    tabs->setCurrentIndex(0);
    EXPECT_THAT(shown_words(window), testing::Contains("Выберите организации и период и нажмите «!»"));
}

TEST_F(ControlWindowTest, AKopeckIsShownTracedAndPrinted) {
    calculate_all_forms();
    add_a_kopeck(demo::school.id);
    ControlWindow& window = open();
    choose_monthly(window);
    press(window, "!");
    EXPECT_THAT(stamped(u"dt_mdksv"), IsEmpty());

    Grid& grid = window.area().grid();
    const auto deviation =
        grid.rows().find([](ConstRow row) { return is_deviation_row(row) && is_over_all_organisations(row); });
    ASSERT_TRUE(deviation);
    const std::size_t chosen = deviation->index();
    EXPECT_EQ(abs((*deviation)[suma]), 0.01_dec);
    EXPECT_THAT(shown_lines(grid), testing::Contains(HasSubstr("0.01")));

    EXPECT_FALSE(window.area().view()->prints_to_excel) << "this year's result goes on paper";
    const TablePrint printed = print_of(grid.model(), "МДК");
    EXPECT_EQ(printed.lines.size(), grid.rows().count(is_over_all_organisations));
    const auto printed_deviation = std::ranges::find_if(printed.lines, [](const TablePrint::Line& line) {
        return line.cells.contains(u"0,01") || line.cells.contains(u"-0,01");
    });
    EXPECT_NE(printed_deviation, printed.lines.end()) << "a deviation of a kopeck prints as 0,01";
    const QString pdf = files.path() + "/мдк.pdf";
    save_as_pdf(printed, pdf);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_THAT(error_of([&] { save_as_pdf(printed, pdf + "/a.pdf"); }), HasSubstr("Не удалось записать"));

    grid.set_current(chosen);
    press(window, "По организациям");
    const std::string school = station.window.context()
                                   .folder()
                                   .read(u"org")
                                   .first(TextColumn(u"org_name"), equals(col::id, demo::school.id))
                                   ->toStdString();
    EXPECT_THAT(shown_lines(grid, {korg}), ElementsAre(HasSubstr("Всего"), school));
    const std::string formula = grid.rows()[chosen][nfo].trimmed().toStdString();
    EXPECT_EQ(window.windowTitle().toStdString(), "Контрольные суммы по формулe " + formula + " для организаций. ");
    double_click(grid, 1, 0);
    EXPECT_EQ(window.windowTitle().toStdString(),
              "Контрольные суммы по формуле " + formula + " для организации: " + school);
    EXPECT_THAT(shown_lines(grid, {ngr}), testing::Not(testing::Contains("__")));
    press(window, "Назад");
    EXPECT_EQ(grid.current_row(), chosen);
    // A right click on the way down takes the way back, from the organisations' line as from one organisation.
    const std::string list_title = window.windowTitle().toStdString();
    press(window, "По организациям");
    ASSERT_NE(window.windowTitle().toStdString(), list_title);
    QAbstractButton& down = button(window, "По организациям");
    const QPoint middle = down.rect().center();
    QContextMenuEvent right_click(QContextMenuEvent::Mouse, middle, down.mapToGlobal(middle));
    QApplication::sendEvent(&down, &right_click);
    EXPECT_EQ(window.windowTitle().toStdString(), list_title);
    EXPECT_EQ(grid.current_row(), chosen);
    EXPECT_EQ(grid.model().rowCount(), int(grid.rows().count(is_over_all_organisations)));

    expect_the_filter_button_to_bring_the_rows_back(window, grid);

    // A run that does not happen takes the earlier result away.
    folder.transact([](Transaction& change) { change.drop(u"mdk"); });
    press(window, "!");
    EXPECT_THAT(modals.messages, ElementsAre(HasSubstr("Нет файла контрольных соотношений")));
    EXPECT_FALSE(window.area().isVisible());
    EXPECT_THAT(stamped(u"dt_mdksv"), IsEmpty());
}

// The control opens on the longest period that ends with the report month; in December the quarterly option says
// that it controls the annual reports before the closing entries.
TEST_F(ControlWindowTest, ThePeriodFollowsTheReportMonth) {
    const std::pair<int, const char*> cases[]{{1, "Месячный"},    {3, "Квартальный"}, {6, "Полугодовой"},
                                              {9, "Квартальный"}, {11, "Месячный"},   {12, "Годовой"}};
    for (const auto& [month, period] : cases) {
        station.run.context.settings.qmembase.month_bas = month;
        QPointer<ControlWindow> window = &open();
        EXPECT_TRUE(button(*window, period).isChecked()) << month;
        EXPECT_EQ(button(*window, "Квартальный").toolTip(),
                  month == 12 ? "Выполнить МДК годовых отчетов до заключительных оборотов"
                              : "Выполнить МДК квартальных отчетов ")
            << month;
        press(*window, "Закрыть");
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.isNull());
    }
}

// Before the first run the page lists the forms with data whose schemes have code options, as their schemes hold
// them; the list gives way to a result or another page, and once a run has started it does not come back.
TEST_F(ControlWindowTest, TheSchemeOptionsAreListedUntilTheFirstRun) {
    calculate_all_forms();
    ControlWindow& window = open();
    Grid* options = nullptr;
    for (Grid* grid : window.findChildren<Grid*>()) {
        if (!grid->model().columns().empty() && grid->model().columns().front().caption == "Код отчетной формы")
            options = grid;
    }
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isVisibleTo(&window));
    EXPECT_THAT(shown_lines(*options, {switch_col::form_num}), testing::Contains("0503127_d"));
    auto* tabs = window.findChild<QTabBar*>();
    tabs->setCurrentIndex(1);
    EXPECT_FALSE(options->isVisibleTo(&window));
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(options->isVisibleTo(&window));

    add_a_kopeck(demo::school.id);
    choose_monthly(window);
    press(window, "!");
    ASSERT_TRUE(window.area().view());
    EXPECT_FALSE(options->isVisibleTo(&window));
    press(window, "Выход");
    EXPECT_FALSE(window.area().view());
    EXPECT_FALSE(options->isVisibleTo(&window));
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    EXPECT_FALSE(options->isVisibleTo(&window));
}

// The control lies in the main window, yet it is left as a window is: Esc closes the lines found, then the control.
TEST_F(ControlWindowTest, EscStepsBackFromTheLinesFoundToThePageAndOutOfTheControl) {
    calculate_all_forms();
    add_a_kopeck(demo::school.id);
    station.click_organisation(demo::school.inn);
    QPointer<ControlWindow> window = &open();
    choose_monthly(*window);
    press(*window, "!");
    ResultArea& area = window->area();
    ASSERT_TRUE(area.view());
    // One organisation's result is its own rows, with no way down to the organisations.
    EXPECT_THAT(lines_of(area.grid().rows(), {col::inn}), testing::Each(demo::school.inn.toString().toStdString()));
    EXPECT_FALSE(button(*window, "По организациям").isVisibleTo(window));
    area.grid().view()->setFocus();

    press_key(station.window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window);
    EXPECT_EQ(area.view(), nullptr);
    EXPECT_FALSE(area.isVisibleTo(window));
    EXPECT_TRUE(window->isAncestorOf(station.window.focusWidget()));

    press_key(station.window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(station.window.organisation(), nullptr);
}

TEST_F(ControlWindowTest, AResultAgainstLastYearNamesThePeriodsOfItsOperandsAtEveryLevel) {
    calculate_all_forms();
    // Last year the house of culture closed with a kopeck of fixed assets that this year's balance does not open with.
    YearFolder last_year(files.last_year_path(), {.durable = false});
    const Organisations directory(last_year);
    const Organisation* then = directory.find(demo::culture_house.inn.toString(), u"ГМЗ");
    ASSERT_TRUE(then);
    last_year.transact([&](Transaction& change) {
        const Table closing = table_of({integer_field(col::org_id), integer_field(col::month_n),
                                        text_field(col::str_kod, 10), amount_field(col::c[8])},
                                       {std::to_string(then->id) + "|12|010|0.01"});
        change.replace(u"k_730", {.organisations = {{then->id}}}, closing);
    });
    station.window.command([&] { station.window.choose_tab(station.window.organisation_panel().tab_of("ГМЗ")); });
    ControlWindow& window = open();
    press(window, "МДК с прошлым годом");
    Grid& grid = window.area().grid();
    const auto captions = [&] {
        std::vector<std::string> shown;
        for (const GridColumn& column : grid.model().columns())
            shown.push_back(column.caption.simplified().toStdString());
        return shown;
    };
    ASSERT_THAT(captions(), testing::Contains("Период")) << testing::PrintToString(modals.messages);
    const auto prints_to_excel = [&] { return window.area().view() && window.area().view()->prints_to_excel; };
    EXPECT_TRUE(prints_to_excel());
    const auto deviation = grid.rows().find(
        [](ConstRow row) { return is_deviation_row(row) && is_over_all_organisations(row) && row[suma] != 0; });
    ASSERT_TRUE(deviation);
    grid.set_current(deviation->index());
    press(window, "По организациям");
    EXPECT_THAT(captions(), testing::AllOf(testing::Contains("Год"), testing::Not(testing::Contains("Период"))));
    save_shot(window, "-years.png");
    EXPECT_TRUE(prints_to_excel());
    double_click(grid, 1, 0);
    EXPECT_THAT(window.windowTitle().toStdString(), HasSubstr(" для организации: "));
    EXPECT_THAT(captions(), testing::Contains("Год"));
    EXPECT_TRUE(prints_to_excel());
}

// Without last year's folder the run against it says why, under «Возврат», and leaves the result shown as it was.
TEST_F(ControlWindowTest, WithoutLastYearsFolderTheRunAgainstItChangesNothing) {
    calculate_all_forms();
    add_a_kopeck(demo::school.id);
    ControlWindow& window = open();
    choose_monthly(window);
    press(window, "!");
    ASSERT_TRUE(window.area().view());
    const std::string title = window.windowTitle().toStdString();
    const std::size_t rows = window.area().grid().rows().size();

    const std::pair<QString, const char*> cases[]{
        {"", "Возврат: В Сервисе не установлен путь к базе данных прошлого года"},
        {files.path() + "/нет такой папки", "Возврат: В Сервисе неверно установлен путь к базе данных прошлого года"}};
    for (const auto& [folder, message] : cases) {
        station.run.context.settings.qmembase.puthpg_bas = folder;
        modals.messages.clear();
        press(window, "МДК с прошлым годом");
        EXPECT_THAT(modals.messages, ElementsAre(message));
        ASSERT_TRUE(window.area().view());
        EXPECT_EQ(window.windowTitle().toStdString(), title);
        EXPECT_EQ(window.area().grid().rows().size(), rows);
    }
}

TEST_F(ControlWindowTest, TheReferenceChecksFollowTheKindAndGoDownToTheOrganisationsAndBack) {
    calculate_all_forms();
    ControlWindow& window = open();
    window.findChild<QTabBar*>()->setCurrentIndex(3);
    const auto shown = [&](const QString& caption) {
        const QList<QAbstractButton*> buttons = window.findChildren<QAbstractButton*>();
        return std::ranges::any_of(
            buttons, [&](QAbstractButton* each) { return each->text() == caption && each->isVisibleTo(&window); });
    };
    EXPECT_TRUE(shown("121-110") && shown("125-169"));
    EXPECT_FALSE(shown("710-725"));
    const auto choose_kind = [&](const QString& kind) {
        station.window.command([&] { station.window.choose_tab(station.window.organisation_panel().tab_of(kind)); });
    };
    // The budget's checks stand in two rows, the institutions' fewer in one, and the page shrinks to it.
    const QWidget* page = button(window, "121-110").parentWidget();
    const auto height = [&] { return page->parentWidget()->maximumHeight(); };
    const int two_rows = height();
    // Where a button stands: its row, then its place in the row.
    const auto place = [&](const char* caption) {
        const QAbstractButton& wanted = button(window, caption);
        for (int row = 0; row < page->layout()->count(); ++row) {
            if (const int at = page->layout()->itemAt(row)->layout()->indexOf(&wanted); at >= 0) {
                return std::pair{row, at};
            }
        }
        ADD_FAILURE() << caption << " stands nowhere";
        return std::pair{-1, -1};
    };
    EXPECT_LT(place("121-110"), place("127-128")) << "first in the order of the checks";
    choose_kind("ГМЗ");
    EXPECT_TRUE(shown("721-710") && shown("710-725"));
    EXPECT_FALSE(shown("125-169"));
    EXPECT_EQ(height(), page->sizeHint().height());
    EXPECT_LT(height(), two_rows);
    // Once another kind is chosen the buttons stand in the order of their numbers, the control of expenses by
    // sections (7) before the control of account 040100000 (13), and that before the control of account 30406 (16).
    EXPECT_LT(place("723-737"), place("721-710"));
    EXPECT_LT(place("721-710"), place("723-769"));
    EXPECT_LT(place("723-769"), place("710-725"));
    choose_kind("БД");
    EXPECT_EQ(height(), two_rows);
    EXPECT_LT(place("127-128"), place("121-110")) << "and so they stay";

    // A kopeck more in the school's 0503121 shows on its line, then on the school alone, and the way back
    // stands on that line again.
    folder.transact([&](Transaction& change) {
        change.update(u"k_121", {.organisations = {{demo::school.id}}, .where = equals(col::str_kod, u"213"_s)},
                      [](Row row) { row[col::c[4]] += 0.01_dec; });
    });
    press(window, "121-110");
    Grid& grid = window.area().grid();
    const auto line = grid.rows().find([](ConstRow row) { return row[col::kod].trimmed() == u"213"; });
    ASSERT_TRUE(line);
    EXPECT_EQ((*line)[AmountColumn(u"b321_110")], 0.01_dec);
    EXPECT_THAT(window.windowTitle().toStdString(), HasSubstr("0503110 и 0503121"));
    const std::size_t chosen = line->index();
    grid.set_current(chosen);
    press(window, "По организациям");
    EXPECT_THAT(window.windowTitle().toStdString(), testing::EndsWith("по коду 2213"));
    const Lines by_organisation = shown_lines(grid, {AmountColumn(u"b321_110")});
    EXPECT_EQ(std::ranges::count(by_organisation, "0.01"), 1) << testing::PrintToString(by_organisation);
    press(window, "Назад");
    EXPECT_EQ(grid.current_row(), chosen);

    expect_the_filter_button_to_bring_the_rows_back(window, grid);

    press(window, "125-169");
    EXPECT_THAT(window.windowTitle().toStdString(), HasSubstr("0503125 и 0503169"));
    EXPECT_FALSE(button(window, "По организациям").isVisibleTo(&window));
}

TEST_F(ControlWindowTest, TheChecksOfPairsOfFormsRunOnTheDemoAndARightClickRunsTheOtherVariant) {
    calculate_all_forms();
    ControlWindow& window = open();
    window.findChild<QTabBar*>()->setCurrentIndex(3);
    for (const char* caption : {"173-773", "123-127", "123-169", "127-162", "127-166"}) {
        press(window, caption);
        EXPECT_THAT(window.windowTitle().toStdString(), HasSubstr("Контроль")) << caption;
    }
    EXPECT_THAT(window.windowTitle().toStdString(), HasSubstr("0503166 по целевым статьям"));
    EXPECT_FALSE(button(window, "128-175").isVisibleTo(&window));
    save_shot(window);

    QAbstractButton& cash = button(window, "123-169");
    const QPoint middle = cash.rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, middle, cash.mapToGlobal(middle));
    QApplication::sendEvent(&cash, &click);
    EXPECT_THAT(window.windowTitle().toStdString(), HasSubstr("0503723.2 и 0503769"));
}

// The list of the schemes' switches lets a box be ticked, but writes nothing: the next opening shows the schemes.
TEST_F(ControlWindowTest, ASwitchTickedInTheListIsTheSchemesAgainAtTheNextOpening) {
    calculate_all_forms();
    const auto switches_of = [&](ControlWindow& window) -> Grid& {
        for (Grid* grid : window.findChildren<Grid*>()) {
            if (grid != &window.area().grid() && grid->isVisibleTo(&window)) return *grid;
        }
        throw std::runtime_error("no list of switches");
    };
    const auto itog_of_127_r = [](Grid& grid) {
        return shown_lines(grid, {switch_col::form_num, switch_col::voc_itog});
    };
    ControlWindow* window = &open();
    Grid* list = &switches_of(*window);
    const Lines held = itog_of_127_r(*list);
    ASSERT_THAT(held, testing::Contains("0503127_r|да"));
    const Table schemes = scheme_switches(station.run.context, station.window.month());

    const auto row = list->rows().find(equals(switch_col::form_num, "0503127_r"));
    ASSERT_TRUE(row);
    list->set_current(row->index(), switch_col::voc_itog);
    QTest::keyClick(list->focusProxy(), Qt::Key_Space);
    EXPECT_THAT(itog_of_127_r(*list), testing::Contains("0503127_r|"));
    EXPECT_EQ(scheme_switches(station.run.context, station.window.month()), schemes);

    press(*window, "Закрыть");
    QCoreApplication::processEvents();
    window = &open();
    EXPECT_EQ(itog_of_127_r(switches_of(*window)), held);
}

TEST_F(ControlWindowTest, TheSettlementsPageSaysItKeptItsChoicesAndARightClickForgetsThem) {
    ControlWindow& window = open();
    window.findChild<QTabBar*>()->setCurrentIndex(2);
    const QString kept = station.run.context.TmpDir() + u"/sosmdk_1.mem"_s;
    // Offered with the page's tables only.
    EXPECT_FALSE(button(window, "Запомнить установки").isVisibleTo(&window));
    // The check against 0503725 takes none of the choices that it keeps.
    press(window, "125-725");
    EXPECT_FALSE(button(window, "Запомнить установки").isVisibleTo(&window));
    press(window, "Схема");
    EXPECT_TRUE(button(window, "Запомнить установки").isVisibleTo(&window));
    press(window, "Запомнить установки");
    EXPECT_EQ(notice_of(window), "Выполнено сохранение параметров вкладки МДК для выбора по умолчанию");
    EXPECT_TRUE(QFileInfo::exists(kept));

    QAbstractButton& keep = button(window, "Запомнить установки");
    const QPoint middle = keep.rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, middle, keep.mapToGlobal(middle));
    QApplication::sendEvent(&keep, &click);
    EXPECT_FALSE(QFileInfo::exists(kept));
    EXPECT_EQ(notice_of(window), " Удалён файл " + kept.toStdString());
    window.area().close_view();
    EXPECT_FALSE(keep.isVisibleTo(&window));
}

// A file kept by the station may lack some of the page's choices: those go on as usual, the others are taken.
TEST_F(ControlWindowTest, TheSettlementsPageTakesTheChoicesThatItsFileHoldsAndKeepsTheUsualOnesOfTheRest) {
    WindowMemory kept(station.run.context, u"sosmdk_1.mem"_s);
    kept.setValue("msosmdk_check2", false);
    kept.write();
    ControlWindow& window = open();
    window.findChild<QTabBar*>()->setCurrentIndex(2);
    EXPECT_FALSE(button(window, "Не денежные").isChecked());
    EXPECT_TRUE(button(window, "Денежные ").isChecked());
    EXPECT_TRUE(button(window, "Импорт отчёта").isChecked());
}

// A chief administrator cannot choose «МР», the level that the page starts with, so none is chosen: «Свод 125» says
// so and checks nothing, but has written the scheme anew, as any click of it does.
TEST_F(ControlWindowTest, WithoutALevelTheCheckByTheSchemeOnlyRewritesTheScheme) {
    folder.transact([](Transaction& change) {
        Table stray{text_field(fmbt_col::ns, 4)};
        stray.append({{fmbt_col::ns, u"x"_s}});
        change.create(u"fmbt", stray);
    });
    ControlWindow& window = open();
    window.findChild<QTabBar*>()->setCurrentIndex(2);
    EXPECT_FALSE(button(window, "МР").isEnabled());
    EXPECT_FALSE(button(window, "МР").isChecked());
    press(window, "Свод 125");
    EXPECT_THAT(modals.messages, ElementsAre(HasSubstr("Не установлен уровень консолидации")));
    EXPECT_EQ(window.area().view(), nullptr);
    const Table scheme = folder.read(u"fmbt");
    ASSERT_EQ(scheme.size(), 37u);
    EXPECT_EQ(scheme.front()[fmbt_col::ns].trimmed(), u"1.");
}

// The page does not offer the check of the cash settlements against the execution report; its button, named after
// the form of the organisation chosen when the window opened, still runs it.
TEST_F(ControlWindowTest, TheHiddenCheckOfTheCashSettlementsComparesThemWithTheChosenOrganisations0503127) {
    station.window.command([&] { station.window.choose_organisation(demo::administration.id); });
    ControlWindow& window = open();
    window.findChild<QTabBar*>()->setCurrentIndex(2);
    QAbstractButton& hidden = button(window, "127-125");
    EXPECT_FALSE(hidden.isVisibleTo(&window));
    EXPECT_EQ(hidden.toolTip(), "Контроль денежных расчетов с отчетом об исполнении бюджета");
    hidden.click();
    EXPECT_EQ(window.windowTitle(), "Контроль денежных средств из ф.0503125 с отчетом об исполнении бюджета");
    const QAbstractItemModel& shown = *window.area().grid().findChild<QTableView*>()->model();
    EXPECT_EQ(shown.headerData(1, Qt::Horizontal).toString(), "0503127");
}

// «125.1» and «125-725» leave the organisation chosen in the main window as it was: «110-125» pressed after them
// still compares that organisation's 0503125 with its 0503110, and does not show an empty table as if all agreed.
TEST_F(ControlWindowTest, TheChecksOf0503125LeaveTheChosenOrganisationToTheNextCheck) {
    calculate_all_forms();
    station.window.command([&] { station.window.choose_organisation(demo::administration.id); });
    ControlWindow& window = open();
    window.findChild<QTabBar*>()->setCurrentIndex(2);
    Grid& grid = window.area().grid();
    press(window, "110-125");
    const Table alone = grid.rows();
    ASSERT_FALSE(alone.empty());
    for (const char* before : {"125.1", "125-725"}) {
        press(window, before);
        ASSERT_NE(station.window.organisation(), nullptr) << before;
        EXPECT_EQ(station.window.organisation()->id, demo::administration.id) << before;
        EXPECT_EQ(station.window.organisation_panel().selected(), std::set{demo::administration.id}) << before;
        press(window, "110-125");
        EXPECT_EQ(grid.rows(), alone) << before;
    }
}

// The width that the grid's columns take together, once the window has laid them out.
int width_of_the_columns(Grid& grid) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    int sum = 0;
    for (int column = 0; column < int(grid.model().columns().size()); ++column) sum += grid.column_width(column);
    return sum;
}

TEST_F(ControlWindowTest, TheChosenOrganisationsBooksAreLaidOutByTheBalanceAndTheObligations) {
    calculate_all_forms();
    station.window.resize(1366, 740);
    station.window.command([&] { station.window.choose_organisation(demo::administration.id); });
    ControlWindow& window = open();
    window.findChild<QTabBar*>()->setCurrentIndex(3);
    press(window, "Баланс с группировкой");
    EXPECT_THAT(
        window.windowTitle().toStdString(),
        testing::StartsWith("Группировка по счетам баланса, кодам БК, контрагентам и корреспонденциям по орг. "));
    Grid& grid = window.area().grid();
    EXPECT_GT(grid.rows().size(), 10u);
    // The closing balances stand in sight at a laptop's width: the counterparty gives way to the figures.
    EXPECT_LE(width_of_the_columns(grid), grid.view()->viewport()->width());
    save_shot(window, "1.png");
    press(window, "128.9");
    EXPECT_THAT(window.windowTitle().toStdString(), HasSubstr("Расшифровка расчета гр.9 ф.0503128"));
    // The rule's note takes what the figures leave, rather than push the view sideways.
    EXPECT_LE(width_of_the_columns(grid), grid.view()->viewport()->width());
    save_shot(window, "2.png");
}

// December chosen in the window's list of months, while the settings still report September: the books laid out are
// December's, which the turnover file holds, as the other checks read December's forms.
TEST_F(ControlWindowTest, TheBooksOfTheMonthThatTheWindowShowsAreLaidOutWhateverTheReportMonth) {
    calculate_all_forms();
    station.run.context.settings.qmembase.month_bas = 8;
    station.window.command([&] {
        station.window.choose_month(12);
        station.window.choose_organisation(demo::administration.id);
    });
    ControlWindow& window = open();
    window.findChild<QTabBar*>()->setCurrentIndex(3);
    Grid& grid = window.area().grid();
    press(window, "Баланс с группировкой");
    EXPECT_GT(grid.rows().size(), 10u);
    press(window, "128.9");
    EXPECT_GT(grid.rows().size(), 2u);
}

// The balance lays out the books of one organisation of a kind that keeps a balance, and the decoding of the
// obligations those of one organisation. Asked for several organisations, or the balance for the tab of all kinds,
// they leave the check shown before as it was, and say why only of the kind.
TEST_F(ControlWindowTest, TheBalanceOrTheDecodingOfSeveralOrganisationsOrOfAllKindsLeavesTheCheckShownAsItWas) {
    calculate_all_forms();
    station.window.command([&] { station.window.choose_organisation(demo::administration.id); });
    ControlWindow& window = open();
    window.findChild<QTabBar*>()->setCurrentIndex(3);
    Grid& grid = window.area().grid();
    QString title;
    std::size_t shown = 0;
    const auto show_a_check = [&](const QString& caption) {
        press(window, caption);
        title = window.windowTitle();
        shown = grid.model().rowCount();
        ASSERT_GT(shown, 0u) << caption.toStdString();
    };
    const auto expect_unchanged = [&](const char* when) {
        EXPECT_EQ(window.windowTitle(), title) << when;
        EXPECT_TRUE(window.area().isVisibleTo(&window)) << when;
        EXPECT_EQ(std::size_t(grid.model().rowCount()), shown) << when;
    };

    show_a_check(u"121-110"_s);
    station.click_organisation(demo::school.inn, Qt::ControlModifier);
    ASSERT_EQ(station.window.chosen_organisations().size(), 2u);
    press(window, "Баланс с группировкой");
    EXPECT_THAT(modals.messages, IsEmpty());
    expect_unchanged("two organisations");
    press(window, "128.9");
    EXPECT_THAT(modals.messages, IsEmpty());
    expect_unchanged("the decoding of two organisations");

    station.window.command([&] {
        station.window.choose_tab(station.window.organisation_panel().tab_of(u"все"_s));
        station.window.choose_organisation(demo::school.id);
    });
    show_a_check(u"173-773"_s);
    press(window, "Баланс с группировкой");
    EXPECT_THAT(modals.messages, ElementsAre(HasSubstr("Для выбранного вида деятельности расчет не предусмотрен")));
    expect_unchanged("all kinds");
}

TEST_F(ControlWindowTest, TheTabOfAnInstitutionsKindRunsTheControlOfItsForms) {
    station.window.resize(1366, 740);
    station.window.command([&] { station.window.choose_tab(station.window.organisation_panel().tab_of("ГМЗ")); });
    station.click_organisation(demo::culture_house.inn);
    ControlWindow& window = open();
    choose_monthly(window);
    press(window, "!");
    EXPECT_THAT(modals.messages, ElementsAre(HasSubstr("По пр.33 ошибок нет")));

    // The balance of the house of culture is a kopeck out of balance at the end of the month.
    folder.transact([&](Transaction& change) {
        const Table lines = table_of({integer_field(col::org_id), integer_field(col::month_n),
                                      text_field(col::str_kod, 10), amount_field(col::c[10])},
                                     {"9|12|350|1000.01", "9|12|600|1000.00"});
        change.replace(u"k_730", {.organisations = {{demo::culture_house.id}}}, lines);
    });
    modals.messages.clear();
    press(window, "!");
    EXPECT_THAT(modals.messages, IsEmpty());
    EXPECT_THAT(shown_lines(window.area().grid(), {nstr, suma}), testing::Contains("600 откл|0.01"));
    // The institution's own rows, its kinds summed, under the columns of any control's result: on a common screen
    // they leave the comment room to be read and need no scrolling sideways.
    Grid& grid = window.area().grid();
    std::vector<QString> captions;
    for (const GridColumn& column : grid.model().columns())
        captions.push_back(QString(column.caption).remove(QChar::SoftHyphen));
    EXPECT_THAT(captions,
                testing::ElementsAre("№ п/п", "Формула", "Код формы", "Строка", "Графа", "Код БК", "Константа", "Знак",
                                     "Сумма", "Допустимо. Требуются пояснения", "Комментарий", "Дата"));
    int widths = 0;
    for (int column = 0; column < grid.model().columnCount(); ++column) widths += grid.column_width(column);
    EXPECT_LE(widths, grid.view()->viewport()->width());
    EXPECT_GE(grid.column_width(10), 200);
    EXPECT_EQ(window.windowTitle(), "Междокументный контроль пр.33.      Исправьте ошибки.");
    if (const QString shot = qEnvironmentVariable("ZELMINA_SCREENSHOT"); !shot.isEmpty()) window.grab().save(shot);
}

TEST_F(ControlWindowTest, AViewerEditsItsCopyAndOkatoIsWrittenAtOnce) {
    ControlWindow& window = open();
    window.findChild<QTabBar*>()->setCurrentIndex(4);
    Grid& grid = window.area().grid();
    const Table stored = folder.read(u"mdk");
    const auto type_mark = [&] {
        press(window, "Формулы МДК");
        grid.set_current(0, bn);
        type(station.window, "0\n");
        return shown_lines(grid, {bn}).front();
    };
    EXPECT_EQ(type_mark(), "1");
    press_key(station.window, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(type_mark(), "0");
    EXPECT_EQ(folder.read(u"mdk"), stored);

    constexpr TextColumn okato{u"okato"};
    folder.transact([&](Transaction& change) {
        change.create(u"okato", table_of({text_field(TextColumn(u"org"), 40), text_field(TextColumn(u"im"), 20),
                                          text_field(okato, 11), text_field(col::inn, 4)},
                                         {"Район|МР||9801", "Поселение|СП||9802"}));
    });
    for (QAbstractButton* hidden : window.findChildren<QAbstractButton*>()) {
        if (hidden->text() == u"Классификатор ОКАТО") hidden->click();
    }
    // A budget without its OKATO is grey in every column until a code is typed into it.
    const auto grey_columns = [&](int row) {
        int grey = 0;
        for (int column = 0; column < grid.model().columnCount(); ++column) {
            const QColor shown = grid.model().index(row, column).data(Qt::BackgroundRole).value<QColor>();
            grey += shown == QColor(228, 228, 228);
        }
        return grey;
    };
    EXPECT_EQ(grey_columns(0), 4);
    EXPECT_EQ(grey_columns(1), 4);
    grid.set_current(1, okato);
    type(station.window, "123\n");
    EXPECT_THAT(lines_of(folder.read(u"okato")), ElementsAre("Район|МР||9801", "Поселение|СП|123|9802"));
    EXPECT_EQ(grey_columns(0), 4);
    EXPECT_EQ(grey_columns(1), 0);
}

// A right click on the formulas of the consolidated report lists the postings of the turnover files, a column for each
// field, even when there are none; the hidden twin of the button leaves four fields out and does not print.
TEST_F(ControlWindowTest, ARightClickListsTheTurnoverFilesFieldByField) {
    ControlWindow& window = open();
    window.findChild<QTabBar*>()->setCurrentIndex(4);
    QAction* print = nullptr;
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->toolTip() == u"Печать выписки") print = action;
    }
    ASSERT_TRUE(print);
    Lines shown;
    for (QAbstractButton* viewer : window.findChildren<QAbstractButton*>()) {
        if (viewer->text() != u"Формулы МДК для конс. отчета") continue;
        Q_EMIT viewer->customContextMenuRequested({});
        const auto columns = window.area().grid().model().columns().size();
        shown.push_back(u"%1 %2 %3"_s.arg(viewer->isHidden() ? "hidden" : "shown")
                            .arg(columns)
                            .arg(print->isEnabled() ? "prints" : "does not print")
                            .toStdString());
    }
    EXPECT_THAT(shown, ElementsAre("shown 46 prints", "hidden 42 does not print"));
}

// Esc closes a search that is open first, and then leaves the control, as its button does.
TEST_F(ControlWindowTest, EscClosesASearchOfTheFormulasFirst) {
    station.click_organisation(demo::school.inn);
    ControlWindow& window = open();
    window.findChild<QTabBar*>()->setCurrentIndex(4);
    press(window, "Формулы МДК");
    Grid& grid = window.area().grid();
    grid.tools().find->trigger();
    auto* search = grid.findChild<QDialog*>();
    ASSERT_TRUE(search && search->isVisible());
    // The search stays open beside the table, which has the keyboard again.
    station.window.activateWindow();
    grid.view()->setFocus();
    press_key(station.window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(search->isVisible());
    ASSERT_NE(station.window.findChild<ControlWindow*>(), nullptr);
    EXPECT_TRUE(window.area().view());

    // Then the table of formulas, and then the control.
    press_key(station.window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_NE(station.window.findChild<ControlWindow*>(), nullptr);
    EXPECT_FALSE(window.area().view());
    press_key(station.window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(station.window.findChild<ControlWindow*>(), nullptr);
    EXPECT_EQ(station.window.organisation(), nullptr);
}

// A grid too wide for its room keeps the columns that name its lines at the left edge while the cursor walks to the
// last column and back: the cursor's cell stays on its line across the boundary, and a sort leaves the names and
// the figures of each line side by side.
void expect_the_names_to_stay_in_sight(Grid& grid, int names) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QTableView& view = *grid.view();
    const int last = grid.model().columnCount() - 1;
    const int bottom = grid.model().rowCount() - 1;
    ASSERT_GE(bottom, 0);
    ASSERT_GT(width_of_the_columns(grid), view.viewport()->width()) << "it fits without scrolling";
    const auto names_at_the_left = [&] {
        for (int column = 0, left = 0; column < names; left += grid.column_width(column++)) {
            EXPECT_FALSE(view.isColumnHidden(column)) << column;
            EXPECT_EQ(view.columnViewportPosition(column), left) << column;
        }
    };
    const auto whole_in_sight = [&](const QModelIndex& cell) {
        const QRect place = view.visualRect(cell);
        return place.left() >= 0 && place.right() < view.viewport()->width();
    };
    view.setFocus();
    grid.set_current(0);
    press_key(view, Qt::Key_End, Qt::ControlModifier);
    press_key(view, Qt::Key_End);
    ASSERT_EQ(view.currentIndex(), grid.model().index(bottom, last));
    names_at_the_left();
    EXPECT_TRUE(whole_in_sight(view.currentIndex()));
    EXPECT_TRUE(view.isColumnHidden(names)) << "the first figure has scrolled away";
    const QPoint name_of_the_line(1, view.visualRect(view.currentIndex()).center().y());
    EXPECT_EQ(view.indexAt(name_of_the_line), grid.model().index(bottom, 0)) << "the names stand on the cursor's line";

    // Leftwards the cursor crosses into the names, and the figures scroll back as it goes.
    for (int step = last; step > names; --step) press_key(view, Qt::Key_Left);
    EXPECT_EQ(view.currentIndex(), grid.model().index(bottom, names));
    EXPECT_TRUE(whole_in_sight(view.currentIndex()));
    press_key(view, Qt::Key_Left);
    EXPECT_EQ(view.currentIndex(), grid.model().index(bottom, names - 1));
    EXPECT_EQ(grid.current_column(), &grid.model().columns()[names - 1]);
    names_at_the_left();
    press_key(view, Qt::Key_End);
    EXPECT_EQ(grid.current_column(), &grid.model().columns()[last]);

    // Sorted by the last column, the cursor stays on its line, whose names stand beside its figure.
    const std::optional<std::size_t> chosen = grid.current_row();
    ASSERT_TRUE(chosen);
    grid.toggle_sort(Qt::DescendingOrder);
    ASSERT_TRUE(grid.model().sort_state()) << "it sorted nothing";
    EXPECT_EQ(grid.current_row(), chosen);
    EXPECT_EQ(view.currentIndex().column(), last);
    names_at_the_left();
    EXPECT_TRUE(whole_in_sight(view.currentIndex()));
    const int line = view.currentIndex().row();
    const ColumnName& first = grid.model().columns()[0].column;
    EXPECT_EQ(grid.model().index(line, 0).data().toString().trimmed(),
              grid.rows()[*chosen].value(first).to_string().trimmed());
    for (int shown = 0; shown < grid.model().rowCount(); ++shown) {
        EXPECT_EQ(grid.model().index(shown, 0).data().toString().trimmed(),
                  grid.model().row_at(shown).value(first).to_string().trimmed());
    }
    // Home goes to the first name and brings back the figures scrolled away.
    press_key(view, Qt::Key_Home);
    EXPECT_EQ(view.currentIndex().column(), 0);
    names_at_the_left();
    EXPECT_FALSE(view.isColumnHidden(names));
    EXPECT_EQ(view.columnViewportPosition(names),
              view.columnViewportPosition(names - 1) + grid.column_width(names - 1));
}

// The checks of «Справки» that hold many amounts keep the codes of each line in sight while the amounts scroll, and
// their lines of one code by organisation the organisation's name before the codes.
TEST_F(ControlWindowTest, TheCodesOfAReferenceCheckStayWhileItsAmountsScroll) {
    calculate_all_forms();
    station.window.resize(1366, 740);
    ControlWindow& window = open();
    window.findChild<QTabBar*>()->setCurrentIndex(3);
    Grid& grid = window.area().grid();
    for (const auto& [check, codes] : {std::pair{"110.Итоги", 3}, {"324-125", 2}, {"169 по кодам БК ", 4}}) {
        SCOPED_TRACE(check);
        press(window, check);
        expect_the_names_to_stay_in_sight(grid, codes);
        grid.set_current(0);
        press(window, "По организациям");
        EXPECT_EQ(grid.model().columns().front().column, col::org_name);
        expect_the_names_to_stay_in_sight(grid, codes + 1);
        press(window, "Назад");
    }
}

// The financial body's control at 1366×768, with one of the checks of 0503125 run on the settlements' page.
class SettlementsCheckWindow : public testing::Test {
protected:
    const DemoFolder files{demo::Role::financial_body};
    Modals modals;
    WindowStation station{files};

    Grid& run(const char* check) {
        station.window.resize(1366, 740);
        station.press("МДК");
        ControlWindow& window = *station.window.findChild<ControlWindow*>();
        window.findChild<QTabBar*>()->setCurrentIndex(2);
        press(window, check);
        return window.area().grid();
    }
};

// At the width of a common screen the comment is read beside the amounts, without scrolling sideways.
TEST_F(ControlWindowTest, TheResultFitsTheWindowsWidth) {
    calculate_all_forms();
    add_a_kopeck(demo::school.id);
    const QString long_comment =
        "Строка 810 равна сумме строк 811 и 812: изменение остатков средств на счетах бюджета складывается из их "
        "увеличения и уменьшения за отчетный период";
    folder.transact([&](Transaction& change) {
        const auto first_of_127_12 = [](ConstRow row) {
            return row[control_col::nfo].trimmed() == u"127.12" && !is_blank(row[coment]);
        };
        change.update(u"mdk", {.where = first_of_127_12}, [&](Row row) { row[coment] = long_comment; });
    });
    // A name longer than the room that the figures leave it.
    const QString long_name =
        "Муниципальное казенное общеобразовательное учреждение «Верхнеозерская средняя общеобразовательная школа»";
    folder.transact([&](Transaction& change) {
        change.update(u"org", {.where = equals(col::id, demo::school.id)},
                      [&](Row row) { row[col::org_name] = long_name; });
    });
    station.window.resize(1366, 740);
    ControlWindow& window = open();
    choose_monthly(window);
    press(window, "!");
    Grid& grid = window.area().grid();
    const auto widths = [&] { return std::pair(width_of_the_columns(grid), grid.view()->viewport()->width()); };
    const auto [sum, room] = widths();
    EXPECT_EQ(sum, room);
    // The figures keep no more than their values need, and the comment is read on fewer lines.
    const auto comment = std::ranges::find(grid.model().columns(), coment, &GridColumn::column);
    ASSERT_NE(comment, grid.model().columns().end());
    const int column = int(comment - grid.model().columns().begin());
    EXPECT_GE(grid.column_width(column), 360);
    // Its line for every organisation names them in the room that the figures leave, the long name cut at the edge.
    const auto deviation =
        grid.rows().find([](ConstRow row) { return is_deviation_row(row) && is_over_all_organisations(row); });
    ASSERT_TRUE(deviation);
    grid.set_current(deviation->index());
    press(window, "По организациям");
    ASSERT_THAT(shown_lines(grid, {korg}), testing::Contains(long_name.toStdString()));
    // Rows that all fit leave no scroll bar, and the columns take its room too.
    EXPECT_EQ(width_of_the_columns(grid), grid.view()->viewport()->width());
    EXPECT_LT(grid.column_width(int(grid.model().columns().size()) - 1),
              grid.view()->fontMetrics().horizontalAdvance(long_name));
    press(window, "Назад");
    EXPECT_EQ(widths().first, widths().second);
    // A comment longer than its column is read whole, on as many lines as it takes.
    const QFontMetrics metrics(grid.view()->font());
    const QRect room_for_words(0, 0, grid.column_width(column) - 8, 0);
    int long_comments = 0;
    for (int line = 0; line < grid.model().rowCount(); ++line) {
        const QString text = grid.model().index(line, column).data().toString();
        if (metrics.horizontalAdvance(text) <= room_for_words.width()) continue;
        ++long_comments;
        EXPECT_GT(grid.view()->rowHeight(line), metrics.boundingRect(room_for_words, Qt::TextWordWrap, text).height())
            << text.toStdString();
    }
    EXPECT_GT(long_comments, 0);
    // On a wider screen the comment takes the room that the figures leave.
    station.window.resize(1800, 740);
    EXPECT_EQ(widths().first, widths().second);
    EXPECT_GT(widths().second, room);
}

// At the width of a common screen each list of formulas is read without scrolling sideways: the comment takes the
// room that the codes leave, and one cut short is read whole in its tool tip.
TEST_F(ControlWindowTest, TheFormulasFitTheWindowsWidth) {
    station.window.resize(1366, 740);
    // A list of budget kinds far down the table, below the rows that a grid measures, is read whole.
    int last = 0;
    for (ConstRow row : folder.read(u"mdk")) last = std::max(last, row[nin]);
    ASSERT_GT(folder.read(u"mdk").size(), 200u);
    folder.transact([&](Transaction& change) {
        change.update(u"mdk", {.where = equals(nin, last)}, [](Row row) { row.set(vidbud, u"0123"_s); });
    });
    ControlWindow& window = open();
    window.findChild<QTabBar*>()->setCurrentIndex(4);
    Grid& grid = window.area().grid();
    for (const char* list :
         {"Формулы МДК", "Формулы МДК для конс. отчета", "Формулы МДК по бух. отчетности",
          "Формулы МДК с прошлым годом", "Формулы МДК с прошлым годом конс.", "Формулы МДК с прошлым годом БУХ."}) {
        SCOPED_TRACE(list);
        press(window, list);
        ASSERT_TRUE(window.area().view());
        EXPECT_EQ(width_of_the_columns(grid), grid.view()->viewport()->width());
        const auto comment = std::ranges::find(grid.model().columns(), coment, &GridColumn::column);
        ASSERT_NE(comment, grid.model().columns().end());
        EXPECT_GE(grid.column_width(int(comment - grid.model().columns().begin())), 120);
        const auto budgets = std::ranges::find(grid.model().columns(), vidbud, &GridColumn::column);
        ASSERT_NE(budgets, grid.model().columns().end());
        if (list == std::string_view("Формулы МДК")) {
            EXPECT_GT(grid.column_width(int(budgets - grid.model().columns().begin())),
                      grid.view()->fontMetrics().horizontalAdvance("0123") + 2 * cell_text_margin);
        }
    }
    // The captions break within their words on the screen, and go whole to the workbook.
    const QStringList captions = sheet_of(grid.model(), {}).captions;
    EXPECT_THAT(captions, testing::IsSupersetOf({"Формула", "Прием", "Передача", "Зн.сложный", "Константа"}));
}

// The check of 0503125 by paired accounts names the budgets and administrations whose settlements it pairs; the name
// takes the room that the codes and amounts leave, so that «Бюджет Озерного городского поселения» is read whole.
TEST_F(SettlementsCheckWindow, TheNamesOfThePairedAccountsTakeTheRoomThatTheGridLeaves) {
    Grid& grid = run("125.1");
    ASSERT_EQ(grid.model().columns().front().caption, "Наименование");
    EXPECT_EQ(width_of_the_columns(grid), grid.view()->viewport()->width());
    const QString longest = u"Бюджет Озерного городского поселения"_s;
    EXPECT_TRUE(grid.rows().any([&](ConstRow row) { return row[col::org_name].trimmed() == longest; }));
    EXPECT_GT(grid.column_width(0), grid.view()->fontMetrics().horizontalAdvance(longest));
    // The line of underscores that ends each block has no amounts, though the table keeps its noughts.
    int separators = 0;
    for (int line = 0; line < grid.model().rowCount(); ++line) {
        if (grid.model().index(line, 1).data().toString() != u"_________") continue;
        ++separators;
        EXPECT_EQ(grid.model().index(line, 6).data().toString(), u"");
        EXPECT_EQ(grid.model().index(line, 7).data().toString(), u"");
    }
    EXPECT_GT(separators, 0);
    EXPECT_FALSE(grid.rows().any(
        [](ConstRow row) { return row[cross_col::sogr] == u"99" && !row[settlement_col::debit].is_zero(); }));
}

// The check of what one budget transferred and the other received shows both sides, each with its codes and amount,
// without scrolling sideways at 1366×768.
TEST_F(SettlementsCheckWindow, BothSidesOfTheTransfersFitTheWindow) {
    Grid& grid = run("125.2");
    ASSERT_EQ(grid.model().columns().size(), 12u);
    EXPECT_EQ(grid.model().columns().back().caption, "Получено");
    ASSERT_FALSE(grid.rows().empty());
    EXPECT_EQ(width_of_the_columns(grid), grid.view()->viewport()->width());
    // Each side's name, «Администрация Заречного сельского поселения» among them, is read whole on its lines.
    const QFontMetrics metrics(grid.view()->font());
    int long_names = 0;
    for (const int column : {1, 7}) {
        ASSERT_EQ(grid.model().columns()[column].caption, "Наименование");
        const QRect room(0, 0, grid.column_width(column) - 8, 0);
        for (int line = 0; line < grid.model().rowCount(); ++line) {
            const QString name = grid.model().index(line, column).data().toString().trimmed();
            if (metrics.horizontalAdvance(name) <= room.width()) continue;
            ++long_names;
            EXPECT_GE(grid.view()->rowHeight(line), metrics.boundingRect(room, Qt::TextWordWrap, name).height())
                << name.toStdString();
        }
    }
    EXPECT_GT(long_names, 0);
}

// The scheme shows the lines of the level chosen: between the administrators of one budget the groups 7 and 8, between
// budgets the others; the table in the year folder holds all of them.
TEST_F(SettlementsCheckWindow, TheSchemeShowsTheLinesOfTheLevelChosen) {
    Grid& grid = run("Схема");
    ControlWindow& window = *station.window.findChild<ControlWindow*>();
    const auto groups = [&] {
        std::set<std::string> shown;
        for (ConstRow line : grid.rows()) shown.insert(line[fmbt_col::ns].left(1).toStdString());
        return std::pair(grid.rows().size(), shown);
    };
    using Groups = std::set<std::string>;
    EXPECT_EQ(groups(), std::pair(std::size_t(25), Groups{"1", "2", "5", "6", "9"}));
    // The content of each operation is read whole, on as many lines as it takes, once the grid is scrolled to it.
    width_of_the_columns(grid);
    const GridColumns& columns = grid.model().columns();
    const int content = int(std::ranges::find(columns, fmbt_col::pri, &GridColumn::column) - columns.begin());
    const QFontMetrics metrics = grid.view()->fontMetrics();
    for (int line = 0; line < grid.model().rowCount(); ++line) {
        const QString text = grid.model().index(line, content).data().toString();
        const int lines = std::max(1, grid.view()->rowHeight(line) / metrics.lineSpacing());
        EXPECT_LE(metrics.horizontalAdvance(text), lines * grid.column_width(content)) << text.toStdString();
    }
    button(window, "ПБС").click();
    press(window, "Схема");
    EXPECT_EQ(groups(), std::pair(std::size_t(12), Groups{"7", "8"}));
    button(window, "Субъект").click();
    press(window, "Схема");
    EXPECT_EQ(groups().first, 25u);
    EXPECT_EQ(station.run.context.folder().read(u"fmbt").size(), 37u);
}

// A group's caption row of the result sums nothing: it shows no nought beside its title that would read as the
// group's total, while the lines under it show their amounts.
TEST_F(SettlementsCheckWindow, AGroupsCaptionShowsNoAmountBesideItsLines) {
    using namespace pairing_col;
    Grid& grid = run("Свод 125");
    const GridColumns& columns = grid.model().columns();
    const auto text_of = [&](ConstRow row, const AmountColumn& amount) {
        const auto column = std::ranges::find(columns, amount, &GridColumn::column);
        return grid.model().text(row, int(column - columns.begin())).toStdString();
    };
    std::size_t captions = 0;
    for (ConstRow row : grid.rows()) {
        if (!row[col::calc_mark]) continue;
        ++captions;
        EXPECT_EQ(text_of(row, sumpo), "-") << row[fmbt_col::ns].toStdString();
        EXPECT_EQ(text_of(row, sumad), "-") << row[fmbt_col::ns].toStdString();
    }
    EXPECT_GE(captions, 1u);
    const auto line = grid.rows().find([](ConstRow row) { return row[fmbt_col::ns].trimmed() == u"5.1"; });
    ASSERT_TRUE(line);
    EXPECT_EQ(text_of(*line, sumpo), "120 000.00");
}

// The scheme and both results by the scheme hold two sides of codes and amounts, too many for 1366×768: the number
// of the scheme's line stays in sight beside the second side and the content of the operation. The codes narrow to
// their values before the content does, so that the two sides' accounts, and in the results their amounts, are
// compared on one screen.
TEST_F(SettlementsCheckWindow, TheLinesNumberStaysWhileTheSidesScroll) {
    Grid& grid = run("Схема");
    ControlWindow& window = *station.window.findChild<ControlWindow*>();
    for (const char* check : {"Схема", "Свод 125", "125 КОСГУ"}) {
        SCOPED_TRACE(check);
        press(window, check);
        ASSERT_EQ(grid.model().columns().front().column, fmbt_col::ns);
        QTableView& view = *grid.view();
        if (std::string(check) == "Схема") {
            expect_the_names_to_stay_in_sight(grid, 1);
            // The second side's accounts and codes, up to its credit's code, are read beside the first side's.
            width_of_the_columns(grid);
            grid.set_current(0);
            const GridColumns& columns = grid.model().columns();
            const int last_code =
                int(std::ranges::find(columns, fmbt_col::kodnkad, &GridColumn::column) - columns.begin());
            ASSERT_LT(last_code, grid.model().columnCount());
            EXPECT_LE(view.columnViewportPosition(last_code) + grid.column_width(last_code), view.viewport()->width());
            continue;
        }
        width_of_the_columns(grid);
        grid.set_current(0);
        int amounts = 0;
        for (int column = 0; column < grid.model().columnCount(); ++column) {
            if (grid.model().columns()[column].caption != u"Сумма") continue;
            ++amounts;
            EXPECT_FALSE(view.isColumnHidden(column)) << column;
            EXPECT_LE(view.columnViewportPosition(column) + grid.column_width(column), view.viewport()->width())
                << column;
        }
        EXPECT_EQ(amounts, 2);
    }
}

// The exit, and Esc as well, leaves the postings behind a side for the check's result, on the row left; only from
// the result does it leave the page.
TEST_F(SettlementsCheckWindow, TheExitStepsBackFromThePostingsToTheCheck) {
    using namespace pairing_col;
    using namespace fmbt_col;
    Grid& grid = run("Свод 125");
    ControlWindow& window = *station.window.findChild<ControlWindow*>();
    ResultArea& area = window.area();
    const auto line = grid.rows().find([](ConstRow row) { return row[ns].trimmed() == u"5.1"; });
    ASSERT_TRUE(line);
    const std::size_t chosen = line->index();
    // The transmitting side of 5.1 reports a transfer on 140120251 that the administrator does not.
    const Decimal side = (*line)[sumpo];
    ASSERT_NE(side, 0_dec);
    const int amount = 8;
    ASSERT_EQ(grid.model().columns()[amount].column, sumpo);
    const auto go_down = [&] {
        double_click(grid, int(chosen), amount);
        ASSERT_TRUE(area.view()->go_back);
        const Table& postings = grid.rows();
        const auto is_total = [](ConstRow row) { return row[col::calc_mark] == true; };
        // The postings behind the side add up to its amount, and their total says so.
        EXPECT_EQ(postings.sum(sum125, [&](ConstRow row) { return !is_total(row); }), side);
        EXPECT_EQ(postings.first(sum125, is_total), side);
        // Whose postings they are shows beside their codes and amounts, without scrolling sideways.
        EXPECT_EQ(grid.model().columns().back().caption, "Организация");
        EXPECT_EQ(width_of_the_columns(grid), grid.view()->viewport()->width());
    };
    const auto expect_the_check = [&] {
        ASSERT_TRUE(area.view());
        EXPECT_FALSE(area.view()->go_back);
        EXPECT_EQ(grid.current_row(), chosen);
        // It opens the rows of the reports, not a list of organisations, and says so.
        EXPECT_TRUE(button(window, "Данные из отчетов").isVisibleTo(&window));
    };

    go_down();
    press(window, "Выход");
    expect_the_check();
    press(window, "Выход");
    EXPECT_EQ(area.view(), nullptr);

    press(window, "Свод 125");
    go_down();
    grid.view()->setFocus();
    press_key(station.window, Qt::Key_Escape);
    expect_the_check();
    press_key(station.window, Qt::Key_Escape);
    EXPECT_EQ(area.view(), nullptr);
    EXPECT_NE(station.window.findChild<ControlWindow*>(), nullptr);
}

}  // namespace
}  // namespace zelmina
