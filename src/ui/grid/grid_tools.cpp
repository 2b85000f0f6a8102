// The commands that every grid offers on its current column.

#include <QAction>
#include <QBoxLayout>
#include <QDialog>
#include <QLineEdit>

#include "ui/common/icons.h"
#include "ui/common/messages.h"
#include "ui/grid/filter_dialog.h"
#include "ui/grid/find_window.h"
#include "ui/grid/grid.h"
#include "ui/grid/grid_header.h"
#include "ui/grid/grid_view.h"
#include "ui/grid/to_excel.h"

namespace zelmina {

// Parenting the action to the grid ties its lifetime to the grid. The cell editor is closed before
// the command runs, so a command added here doesn't have to deal with a half-typed value itself.
QAction* Grid::add_tool(const QIcon& icon, const QString& text, void (Grid::*command)()) {
    auto* action = new QAction(icon, text, this);
    // The keyboard is usually in a child of the grid, such as its view or an open editor, so the
    // shortcut must work there too. A wider context would let two grids in one window compete for
    // the same key.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, [this, command] {
        finish_editing();
        run_command(this, [&] { (this->*command)(); });
    });
    // This makes the shortcut live and also puts the command in the context menu, which lists the
    // grid's actions in the order they were added.
    addAction(action);
    return action;
}

void Grid::create_actions() {
    actions_ = {
        .sort = add_tool(icon(Glyph::sort), "Сортировать", &Grid::sort_by_current),
        .filter = add_tool(icon(Glyph::filter), "Искать по фильтру", &Grid::ask_filter),
        .clear_filter = add_tool({}, "Отменить фильтр", &Grid::clear_filters),
        .find = add_tool(icon(Glyph::find), "Искать значение", &Grid::open_find_window),
        .sum = add_tool(icon(Glyph::sum), "Суммировать в колонке", &Grid::show_sum),
        .to_excel = add_tool(icon(Glyph::excel), "Вывести в Excel", &Grid::send_to_excel),
    };
    actions_.find->setShortcut(QKeySequence::Find);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void Grid::sort_by_current() {
    if (!current_column()) return show_notice(this, "Не выбрана колонка для сортировки");
    cycle_sort(view_->currentIndex().column());
}

void Grid::toggle_sort(Qt::SortOrder order) {
    if (!current_column()) return show_notice(this, "Не выбрана колонка");
    // Whatever order is in force, the press only undoes it: the rows come back as they were listed.
    if (model_->sort_state()) return clear_sort();
    // Going from ascending to descending therefore takes two presses: the first clears the sort,
    // the second gets here.
    keeping_cursor([&] { model_->set_sort(GridModel::Sort{view_->currentIndex().column(), order}); });
}

void Grid::ask_filter() {
    // A filter that left no line has no cursor either, yet must be possible to change.
    const auto& filters = model_->filters();
    if (!current_column() && filters.empty()) return show_notice(this, "Не выбрана колонка для фильтра");
    // Without a cursor the dialog opens on the column of the last filter; the check above
    // guarantees that there is one.
    FilterDialog(*this, current_column() ? view_->currentIndex().column() : filters.back().column).exec();
}

void Grid::open_find_window() {
    // Built on first use and then reused by later calls.
    if (!find_window_) find_window_ = new FindWindow(*this);
    find_window_->show();
    find_window_->activateWindow();
}

bool Grid::close_find_window() {
    // The pointer is null until the first search. The result tells the caller whether there was a
    // window to close.
    const bool was_open = find_window_ && find_window_->isVisible();
    if (was_open) find_window_->close();
    return was_open;
}

void Grid::show_sum() {
    if (!current_column()) return;
    const int column = view_->currentIndex().column();
    if (model_->kind(column) != Value::Kind::number) return show_message(this, {"Выберите колонку, содержащую суммы"});

    QDialog window(this);
    // A title bar holds one line, so line breaks and runs of blanks in the caption become single
    // blanks.
    window.setWindowTitle(plain_caption(current_column()->caption).simplified());
    // At least two decimals are shown: units with 0 decimals give 2, units with 3 give 3. The
    // layout below makes the dialog the owner of this field.
    auto* sum = new QLineEdit(model_->sum(column).to_grouped_string(std::max(2, model_->units().decimals)));
    sum->setReadOnly(true);
    sum->setAlignment(Qt::AlignRight);
    sum->setMinimumWidth(360);
    sum->setStyleSheet("font-size: 14pt");
    (new QVBoxLayout(&window))->addWidget(sum);
    connect(sum, &QLineEdit::returnPressed, &window, &QDialog::accept);
    window.exec();
}

void Grid::send_to_excel() {
    if (model_->rowCount() == 0) return show_message(this, {"Нет данных", "Прерывание"});
    // The callback is optional; without it the sheet takes the title of the window that holds the
    // grid.
    to_excel(sheet_of(*model_, excel_title ? excel_title() : window()->windowTitle()), this);
}

}  // namespace zelmina
