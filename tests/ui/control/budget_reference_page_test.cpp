// The budget's reference checks on the page "Справки": a kopeck is green in the summary, goes down to its
// organisation and back.

#include <QAbstractButton>
#include <QAction>
#include <QTabBar>
#include <QTableView>

#include "calc/columns.h"
#include "delivery/demo/municipality.h"
#include "storage/year_folder.h"
#include "support/december.h"
#include "support/scripted_dialogs.h"
#include "ui/control/control_window.h"
#include "ui/control/references/reference_check.h"
#include "ui/control/result_area.h"
#include "ui/grid/grid.h"
#include "ui/grid/grid_model.h"
#include "ui/support/station.h"

namespace zelmina {
namespace {

// The control window on its page of reference checks, for the organisation chosen in the main window.
ControlWindow& open_references(WindowStation& station) {
    station.press("МДК");
    ControlWindow& window = *station.window.findChild<ControlWindow*>();
    window.findChild<QTabBar*>()->setCurrentIndex(3);
    return window;
}

// The same for an organisation chosen first.
ControlWindow& open_references(WindowStation& station, int organisation) {
    station.window.command([&] { station.window.choose_organisation(organisation); });
    return open_references(station);
}

// A kopeck more in the execution of the school's first line of 0503128 that executes anything.
void add_kopeck_to_first_executed_line(Transaction& change) {
    change.update(u"kras_128",
                  {.organisations = {{demo::school.id}},
                   .month = 12,
                   .where = [](ConstRow row) { return !row[col::calc_mark] && row[col::c[10]] != 0; }},
                  [done = false](Row row) mutable {
                      if (!std::exchange(done, true)) row[col::c[10]] += 0.01_dec;
                  });
}

TEST(BudgetReferencePage, AKopeckOf0503128IsGreenGoesDownToItsOrganisationAndBack) {
    const DemoFolder files;
    Modals modals;
    WindowStation station{files};
    YearFolder& folder = station.run.context.folder();
    station.beforehand([](Context& context, ScriptedDialogs&) { save_december_of(context); });
    station.window.resize(1366, 740);
    ControlWindow& window = open_references(station);

    press(window, "127-128");
    EXPECT_THAT(modals.messages,
                testing::ElementsAre(testing::HasSubstr("Расхождений в отчетах 0503127 и 0503128  не обнаружено")))
        << "the message joins its pieces as it always has, with the empty scope between two blanks";
    Grid& grid = window.area().grid();
    EXPECT_EQ(grid.rows().size(), 0u);

    folder.transact([&](Transaction& change) { add_kopeck_to_first_executed_line(change); });
    press(window, "127-128");
    ASSERT_EQ(grid.rows().size(), 1u);
    EXPECT_EQ(grid.rows()[0][AmountColumn(u"cfact")], -0.01_dec);
    const auto background = [&](int column) {
        return grid.model().data(grid.model().index(0, column), Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(background(0), QColor()) << "the section is not a figure";
    EXPECT_EQ(background(grid.model().columnCount() - 1), reference_difference);
    EXPECT_THAT(window.windowTitle().toStdString(), testing::HasSubstr("Контроль форм 0503127 и 0503128"));
    const std::string code = grid.rows()[0][col::kod].toStdString();
    // At 1366×768 the last deviation is read beside the section and the code of its line, and by organisation beside
    // the organisation's name too.
    const auto names_beside_the_last_column = [&](int names) {
        QTableView& view = *grid.view();
        view.setFocus();
        grid.set_current(0);
        press_key(view, Qt::Key_End);
        ASSERT_EQ(view.currentIndex().column(), grid.model().columnCount() - 1);
        EXPECT_LE(view.visualRect(view.currentIndex()).right(), view.viewport()->width());
        EXPECT_TRUE(view.isColumnHidden(names)) << "the whole line fits, nothing scrolled";
        for (int column = 0, left = 0; column < names; left += grid.column_width(column++)) {
            EXPECT_EQ(view.columnViewportPosition(column), left) << column;
        }
        // The last pair's two figures and their deviation.
        for (int column = grid.model().columnCount() - 3; column < grid.model().columnCount(); ++column) {
            EXPECT_FALSE(view.isColumnHidden(column)) << column;
            EXPECT_GE(view.columnViewportPosition(column), view.columnViewportPosition(names - 1)) << column;
        }
    };
    names_beside_the_last_column(2);

    grid.set_current(0);
    press(window, "По организациям");
    EXPECT_THAT(window.windowTitle().toStdString(), testing::EndsWith("по коду " + code));
    EXPECT_EQ(shown_lines(grid, {col::org_name}), Lines{demo::school.name.toString().toStdString()});
    names_beside_the_last_column(3);
    press(window, "Назад");
    EXPECT_EQ(grid.current_row(), 0u);
    EXPECT_EQ(grid.rows()[0][col::kod].toStdString(), code);
}

// The sum of a column of a check leaves out its totals: a kopeck in a line of 0503128 and in its total shows twice,
// and sums once.
TEST(BudgetReferencePage, TheSumOfAColumnLeavesOutTheTotalOfTheForms) {
    const DemoFolder files;
    Modals modals;
    WindowStation station{files};
    YearFolder& folder = station.run.context.folder();
    station.beforehand([](Context& context, ScriptedDialogs&) { save_december_of(context); });
    ControlWindow& window = open_references(station);
    folder.transact([&](Transaction& change) {
        change.update(u"kras_128",
                      {.organisations = {{demo::school.id}},
                       .month = 12,
                       .where = [](ConstRow row) { return row[col::c[10]] != 0 && is_blank(row[col::rasd]); }},
                      [](Row row) { row[col::c[10]] += 0.01_dec; });
        add_kopeck_to_first_executed_line(change);
    });
    press(window, "127-128");
    Grid& grid = window.area().grid();
    ASSERT_EQ(grid.rows().size(), 2u);
    EXPECT_EQ(grid.rows()[0][col::kod], u"Всего расходов") << "the total opens the expenses";
    QAction* sum = nullptr;
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->toolTip().startsWith(u"Сумма по колонке")) sum = action;
    }
    ASSERT_TRUE(sum);
    EXPECT_TRUE(sum->isEnabled());
    const GridColumns& columns = grid.model().columns();
    const auto deviation = std::ranges::find(columns, ColumnName(u"cfact"), &GridColumn::column);
    ASSERT_NE(deviation, columns.end());
    EXPECT_EQ(grid.model().sum(int(deviation - columns.begin())), -0.01_dec);
    // Every check of the page tells its totals from its lines.
    press(window, "324-125");
    EXPECT_TRUE(sum->isEnabled());
    press(window, "173-773");
    EXPECT_TRUE(sum->isEnabled());
}

// Under the node of the consolidated reports, which have no report on obligations of their own, the button reads
// "127-128" and a click leaves what was shown as it was.
TEST(BudgetReferencePage, UnderTheConsolidatedReports127128LeavesTheShownCheckAsItWas) {
    const DemoFolder files(demo::Role::budgets);
    Modals modals;
    WindowStation station{files};
    station.click_node(u"0503kons");
    ControlWindow& window = open_references(station);
    press(window, "110.Итоги");
    Grid& grid = window.area().grid();
    const QString title = window.windowTitle();
    const int shown = grid.model().rowCount();
    ASSERT_GT(shown, 0);

    press(window, "127-128");
    EXPECT_THAT(modals.messages, testing::IsEmpty());
    EXPECT_EQ(window.windowTitle(), title);
    EXPECT_TRUE(window.area().isVisibleTo(&window));
    EXPECT_EQ(grid.model().rowCount(), shown);
}

// The button of the financial result is named after the forms that a run compares: chosen alone, the consolidated
// budget sets its 0503321 against 0503310; marked with one of its budgets, each budget's 0503121 is set against its
// 0503110, and the button says so.
TEST(BudgetReferencePage, TheFinancialResultsButtonNamesTheFormsItsRunCompares) {
    const DemoFolder files(demo::Role::budgets);
    Modals modals;
    WindowStation station{files};
    ControlWindow& window = open_references(station, demo::territory.id);
    QAbstractButton& result = button(window, "321-110");
    EXPECT_EQ(result.toolTip(), "Контроль по сч.040100000 в ф.0503321 и 0503110");

    result.click();
    EXPECT_EQ(window.windowTitle(), "Контроль по сч.040100000 в ф.0503110 и 0503321");
    EXPECT_EQ(result.text(), "321-110");

    station.click_organisation(demo::district_budget_inn, Qt::ControlModifier);
    ASSERT_EQ(station.window.chosen_organisations().size(), 2u);
    result.click();
    EXPECT_EQ(window.windowTitle(), "Контроль по сч.040100000 в ф.0503110 и 0503121");
    EXPECT_EQ(result.text(), "121-110");
    EXPECT_EQ(result.toolTip(), "Контроль по сч.040100000 в ф.0503121 и 0503110");
}

// The button of the obligations follows the organisation that a run is for as well: the budget chosen alone in the
// financial body's list is checked by its 0503117, and the button says so.
TEST(BudgetReferencePage, TheObligationsButtonNamesTheReportItsRunCompares) {
    const DemoFolder files(demo::Role::financial_body);
    Modals modals;
    WindowStation station{files};
    ControlWindow& window = open_references(station, demo::financial_body.id);
    QAbstractButton& obligations = button(window, "127-128");

    station.click_organisation(demo::budget_code);
    ASSERT_EQ(station.window.chosen_organisations().size(), 1u);
    obligations.click();
    EXPECT_EQ(window.windowTitle(), "Контроль форм 0503117 и 0503128 по орг. Бюджет района");
    EXPECT_EQ(obligations.text(), "117-128");
    EXPECT_EQ(obligations.toolTip(), "Контроль ф.0503117 и 0503128");
}

}  // namespace
}  // namespace zelmina
