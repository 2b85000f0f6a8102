#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/grid/grid_model.h"

class QAction;
class QTableView;

namespace zelmina {

class GridView;

// The one grid of the program. It shows its own copy of a table and tells its owner of every edit; sort, filters
// and units are only how it looks at the rows. Rows are always named by their position in the table.
//
//     grid->set_content(rows, {{col::kod, "Код", 150, dohod_mask}, {.column = col::plan, .editable = always}});
//     grid->on_edit = [this](const GridEdit& edit) { rows_[edit.row].set(edit.column, edit.value); };
//
// Typing starts an edit, Enter moves to the next cell that can be edited, Space ticks a box.
class Grid : public QWidget {
    Q_OBJECT

public:
    // They are in the grid's own menu, and a window may put them on its tool bar.
    struct Actions {
        QAction* sort;  // by the current column: ascending, descending, as stored
        QAction* filter;
        QAction* clear_filter;
        QAction* find;
        QAction* sum;
        QAction* to_excel;
    };

    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // The grid's copy holds the new value already. An Error thrown here is shown and takes the edit back.
    std::function<void(const GridEdit&)> on_edit;
    // True when it dealt with the click; otherwise a cell is edited, and a header sorts.
    std::function<bool(std::size_t row, const GridColumn&)> on_double_click;
    std::function<bool(const GridColumn&)> on_header_double_click;
    // The heading of the workbook; without it, the window's title.
    std::function<QString()> excel_title;

    // Other columns: the user's sort and filters go. A column that the table lacks is left out.
    void set_content(Table rows, GridColumns columns);
    // The same columns. The user's sort and filters stay, and so does the cursor.
    void set_rows(Table rows);
    // The same rows with other values. No line moves or disappears from under the user's hands.
    void update_rows(Table rows);
    const Table& rows() const { return model_->rows(); }

    // The owner's own filter and order, under the user's. They outlast set_content().
    void set_base_filter(RowTest filter);
    void set_default_order(std::optional<KeyOf> order);
    // set_rows() and these two at once, for the price of one.
    void set_view(Table rows, RowTest filter, std::optional<KeyOf> order);
    void set_filters(std::vector<ColumnFilter> filters);
    void clear_sort();
    // By the current column; while any order is in force, either direction brings back the stored order instead.
    void toggle_sort(Qt::SortOrder order);
    void set_units(GridUnits units);
    void set_read_only(bool read_only);
    void set_frozen(bool frozen);
    void set_row_style(std::function<RowStyle(ConstRow)> style) { model_->set_row_style(std::move(style)); }
    void set_header_icon(const ColumnName& column, const QIcon& icon);
    void set_header_colour(const ColumnName& column, const QColor& colour);
    void set_bold(const ColumnName& column, bool bold);
    // Until the next set_content(), as GridColumn::wraps and GridColumn::most_lines.
    void set_wraps(const ColumnName& column, bool wraps, int most_lines = 0);
    // The column takes the width that the others leave in the view. Where they leave less, it keeps `least`, or
    // without it the width that it asks for; `in_sight` cuts it instead at the right edge of the view, to no less
    // than `least` and no more than it asks for. With `least` and without `in_sight` the other columns give way after
    // it, each no narrower than its values and the words of its caption. One whose width the user has dragged keeps
    // it. An empty name fills nothing, and its `least` only lets the others give way.
    void set_filling_column(const ColumnName& column, std::optional<int> least = {}, bool in_sight = false);
    // The same for a text read on lines, such as a comment beside figures: before it narrows, the other columns give
    // it the room that they hold beyond their values whole, up to the width that it asks for.
    void set_wrapping_filling_column(const ColumnName& column, int least);
    // Makes this a headless grid of one line that keeps the widths and the sideways scroll of `other`.
    void follow(Grid& other);

    std::optional<std::size_t> current_row() const;
    // "Запись: 2 / 13": the cursor's place among the lines in view, and how many are in view; empty without a cursor.
    QString position_text() const;
    const GridColumn* current_column() const;  // null while there is no cursor
    // A row that is filtered out puts the cursor on the first line.
    void set_current(std::size_t row, const ColumnName& column = {});
    // Takes what is being typed. Commands call it first, since a tool button does not take the focus.
    void finish_editing();

    // Colours the cells that match and goes to the first line that has one; false when none has.
    bool find_first(const Search& search);
    bool find_next();
    void end_search() { model_->set_search({}); }
    // False when it was not open.
    bool close_find_window();

    const Actions& tools() const { return actions_; }
    const GridModel& model() const { return *model_; }
    QTableView* view() const;
    int column_width(int column) const;

Q_SIGNALS:
    void current_changed();
    void filters_changed();

private:
    void create_actions();
    QAction* add_tool(const QIcon& icon, const QString& text, void (Grid::*command)());
    void connect_view();
    void keeping_cursor(const std::function<void()>& change);
    void move_cursor(int line, int column);
    int column_number(const ColumnName& column) const;
    void apply(GridEdit edit);
    void fill_width();
    bool find_from(int line);

    void cycle_sort(int column);
    void sort_by_current();
    void ask_filter();
    void clear_filters() { set_filters({}); }
    void open_find_window();
    void show_sum();
    void send_to_excel();

    GridModel* model_;
    GridView* view_;
    Actions actions_{};
    QPointer<QWidget> find_window_;
    QHash<QString, int> dragged_widths_;  // by caption: what the user set outlasts set_content()
    struct Filling {
        ColumnName column;
        std::optional<int> least;
        bool in_sight = false;
        bool others_make_room = false;
    };
    std::optional<Filling> filling_;
    std::vector<int> asked_widths_;  // before the filling column fills
    int found_line_ = -1;
};

}  // namespace zelmina
