/*
 * Shows one control's result at a time: a tool bar over a grid, both driven by the `ControlView`
 * held in `view_`. `show_view` replaces that view and sets buttons, filter and columns by it;
 * `close_view` drops it and hides the area. The steps down and back are callbacks of the view,
 * which usually lead to another `show_view`. Edits are finished before the view changes, because
 * the grid's callbacks read `view_`.
 */
#include "ui/control/result_area.h"

#include <algorithm>

#include <QAction>
#include <QBoxLayout>
#include <QTableView>

#include "base/text.h"
#include "control/result.h"
#include "ui/common/icons.h"
#include "ui/common/messages.h"
#include "ui/common/tool_bar.h"
#include "ui/main/calculator.h"
#include "ui/output/table_print.h"

namespace zelmina {

// The area starts hidden with no view. The title and edit callbacks read `view_` at the moment of
// the call, so they follow each new view without being set again.
ResultArea::ResultArea(QWidget* parent) : QWidget(parent), grid_(new Grid) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(2);
    layout->addWidget(create_tools());
    layout->addWidget(grid_);
    grid_->excel_title = [this] { return view_->title; };
    grid_->on_edit = [this](const GridEdit& edit) {
        if (view_->on_edit) view_->on_edit(edit);
    };
    grid_->on_double_click = [this](std::size_t, const GridColumn&) { return go_down(); };
    hide();
}

ToolBar* ResultArea::create_tools() {
    auto* bar = new ToolBar;
    const auto add = [&](const QIcon& picture, const QString& text, const QString& tip,
                         const std::function<void()>& work) {
        QAction* action = bar->add_button(picture, text, tip);
        // An open edit is finished first, so that the command works on the value just typed.
        connect(action, &QAction::triggered, this, [this, work] {
            grid_->finish_editing();
            run_command(this, work);
        });
        return action;
    };
    const auto add_picture = [&](Glyph glyph, const QString& tip, const std::function<void()>& work) {
        return add(icon(glyph), {}, tip, work);
    };
    // Held by reference, since the lambdas below use it after this function has returned; a local
    // copy would be gone by then.
    const Grid::Actions& tools = grid_->tools();

    add_picture(Glyph::close, "Выход", [this] {
        // The first press closes an open search window; only with none to close does the button
        // leave the view.
        if (!grid_->close_find_window()) exit();
    });
    bar->addSeparator();
    add_picture(Glyph::ascending, "Сортировка по возрастанию", [this] { grid_->toggle_sort(Qt::AscendingOrder); });
    add_picture(Glyph::descending, "Сортировка по убыванию", [this] { grid_->toggle_sort(Qt::DescendingOrder); });
    add_picture(Glyph::filter, "Поиск по фильтру", [this, &tools] {
        if (grid_->current_column()) return tools.filter->trigger();
        // Without a cursor there is no column to filter by; a filter that left no line goes, so that the rows are
        // back in sight.
        if (grid_->model().rowCount() == 0) grid_->set_filters({});
        show_notice(this, "Не выбрана колонка. ");
    });
    add_picture(Glyph::find, "Поиск значения", [&tools] { tools.find->trigger(); });
    sum_ = add_picture(Glyph::sum, "Сумма по колонке.\nКалькулятор (ПрКнМыши запись суммы)",
                       [this] { sum_or_calculate(); });
    bar->on_right_click(sum_, [this] {
        const GridColumn* column = grid_->current_column();
        // A figure goes to the calculator only while that is open, and never from a computed
        // column.
        if (!calculator_ || !calculator_->isVisible() || !column || column->computed) return;
        const Value cell = grid_->rows()[*grid_->current_row()].value(column->column);
        if (const Decimal* amount = cell.get_if<Decimal>()) calculator_->take(*amount);
    });
    bar->addSeparator();
    print_ = add_picture(Glyph::print, "Печать выписки", [this] { print(); });
    print_->setShortcut(QKeySequence::Print);
    bar->show_caption(add(icon(Glyph::excel), "Exl", "Быстрый отчет", [&tools] { tools.to_excel->trigger(); }));

    down_ =
        add(icon(Glyph::open), "По организациям",
            "ЛекнМыши - просмотр по организациям, ПрКнМыши - возврат в первоначальный режим", [this] { go_down(); });
    back_ = add(icon(Glyph::undo), "Назад", "Возврат в первоначальный режим", [this] { go_back(); });
    tool_ = add(icon(Glyph::refresh), {}, {}, [this] {
        // The tool is copied before it runs, so its work may replace the view that holds it.
        if (const auto tool = view_->tool) tool->work(grid_->rows());
    });
    bar->show_caption(down_);
    bar->show_caption(back_);
    bar->show_caption(tool_);
    // A right click on the way down does the same as the button for the way back.
    bar->on_right_click(down_, [this] { go_back(); });
    return bar;
}

void ResultArea::show_view(ControlView view) {
    // Comes before `view_` is replaced, so that an open edit reaches the view it was made in.
    grid_->finish_editing();
    for (GridColumn& column : view.columns) {
        // A column's own colour wins; the view's colour only fills the gap.
        if (!column.colour) column.colour = view.colour;
    }
    view_ = std::move(view);
    sum_->setEnabled(view_->has_sums);
    print_->setEnabled(view_->prints);
    // An empty callback means that the view has no such step, and its button is hidden.
    down_->setVisible(bool(view_->go_down));
    const QString down = view_->go_down_caption.isEmpty() ? u"По организациям"_s : view_->go_down_caption;
    down_->setText(down);
    down_->setIconText(down);
    down_->setToolTip(view_->go_down_tip.isEmpty()
                          ? u"ЛекнМыши - просмотр по организациям, ПрКнМыши - возврат в первоначальный режим"_s
                          : view_->go_down_tip);
    back_->setVisible(bool(view_->go_back));
    tool_->setVisible(view_->tool.has_value());
    if (view_->tool) {
        tool_->setText(view_->tool->caption);
        tool_->setToolTip(view_->tool->tip);
    }

    // The old filter does not fit the new rows, nor the new one the old.
    grid_->set_content({}, {});
    grid_->set_base_filter(view_->filter);
    grid_->set_content(view_->rows, view_->columns);
    // The comment gives way to the figures at the width of a common screen, and takes what they leave on a wider one.
    if (view_->filling.empty() || view_->filling_wraps) {
        // With no filling column named, the comment column fills and wraps. A named one wraps only
        // if the view asks for it.
        grid_->set_wrapping_filling_column(view_->filling.empty() ? ColumnName(control_col::coment) : view_->filling,
                                           120);
    } else {
        grid_->set_filling_column(view_->filling, {}, view_->filling_is_cut);
    }
    // A view whose leading columns name its rows keeps them in sight while its figures scroll.
    grid_->set_frozen(std::ranges::any_of(view_->columns, &GridColumn::frozen));
    show();
    grid_->view()->setFocus();
    Q_EMIT view_changed();
}

void ResultArea::close_view() {
    // The edit callback reads `view_`, so editing ends before the reset.
    grid_->finish_editing();
    grid_->set_content({}, {});
    view_.reset();
    hide();
    Q_EMIT view_changed();
}

void ResultArea::exit() {
    // Only a view that asks for it, and has a way back, turns the exit into a step back; any other
    // is closed.
    if (view_ && view_->exit_goes_back && view_->go_back) return go_back();
    close_view();
}

void ResultArea::set_filter(RowTest filter) {
    grid_->finish_editing();
    // Kept in the view as well as in the grid. The copy must come before the move, which gives the
    // filter away.
    view_->filter = filter;
    grid_->set_base_filter(std::move(filter));
}

const Table& ResultArea::shown_rows() const {
    return grid_->rows();
}

void ResultArea::sum_or_calculate() {
    // On a column of numbers the button sums; anywhere else, or without a current column, it shows
    // or hides the calculator, made at first use.
    if (grid_->current_column() && grid_->model().kind(grid_->view()->currentIndex().column()) == Value::Kind::number) {
        return grid_->tools().sum->trigger();
    }
    if (!calculator_) calculator_ = new Calculator(this);
    calculator_->setVisible(!calculator_->isVisible());
}

void ResultArea::print() {
    // Such views, the reference checks among them, go to Excel in place of the preview.
    if (view_->prints_to_excel) return grid_->tools().to_excel->trigger();
    preview_table(print_of(grid_->model(), view_->title, view_->subtitle), this);
}

// Both call a copy, since the step replaces the view that holds it.
bool ResultArea::go_down() {
    const auto step = view_->go_down;
    const auto row = grid_->current_row();
    // Without a current row no step is taken, yet the result is still true: it tells the double
    // click that the view has a way down, not that it was used.
    if (step && row) step(*row);
    return bool(step);
}

void ResultArea::go_back() {
    // Does nothing in a view without a way back, so the right click on the down button may call it
    // at any level.
    if (const auto step = view_->go_back) step();
}

}  // namespace zelmina
