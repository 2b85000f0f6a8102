#pragma once

#include "ui/grid/grid.h"

namespace zelmina {

class Calculator;
class ToolBar;

// A command of the tool bar that only one view has. It is handed the rows as the user has left them.
struct ViewTool {
    QString caption, tip;
    std::function<void(const Table& rows)> work;
};

// A table that a page of the control window shows, and what can be done with it.
struct ControlView {
    QString title;
    QString subtitle = {};  // on paper
    Table rows;
    GridColumns columns;
    RowTest filter = {};
    std::function<QColor(ConstRow)> colour = {};  // of a whole row, where a column has none of its own

    bool prints_to_excel = false;  // too wide for paper
    bool prints = true;
    bool has_sums = true;
    std::function<void(const GridEdit&)> on_edit = {};
    // The drill-down, where there is one.
    std::function<void(std::size_t row)> go_down = {};
    // When the drill-down has a meaning of its own; it goes to the organisations otherwise.
    QString go_down_caption = {}, go_down_tip = {};
    std::function<void()> go_back = {};
    // The exit takes the way back, to the view that this one lies over, rather than out of the page.
    bool exit_goes_back = false;
    std::optional<ViewTool> tool = {};
    // The column that takes the room that the others leave, where it is not the comment of a control's result: in a
    // check of 0503125, the names that would otherwise be cut short.
    ColumnName filling = {};
    // It is cut at the right edge where the others leave it less than it asks for, and read whole in its tool tip.
    bool filling_is_cut = false;
    // The other columns give way to their values before it does, as they do to the comment.
    bool filling_wraps = false;
};

// The grid and the tool bar that all pages of the control window share. It is hidden while it has no view.
class ResultArea : public QWidget {
    Q_OBJECT

public:
    explicit ResultArea(QWidget* parent = nullptr);

    void show_view(ControlView view);
    void close_view();
    // What the exit button does: back to the view under this one where it says so, else out of the page.
    void exit();
    // Another filter over the view's rows; the user's edits stay.
    void set_filter(RowTest filter);
    // The rows as the user has left them.
    const Table& shown_rows() const;
    // Null while none is shown.
    const ControlView* view() const { return view_ ? &*view_ : nullptr; }
    Grid& grid() const { return *grid_; }

Q_SIGNALS:
    void view_changed();

private:
    ToolBar* create_tools();
    void sum_or_calculate();
    void print();
    bool go_down();
    void go_back();

    Grid* grid_;
    std::optional<ControlView> view_;
    QAction* sum_ = nullptr;
    QAction* print_ = nullptr;
    QAction* down_ = nullptr;
    QAction* back_ = nullptr;
    QAction* tool_ = nullptr;
    Calculator* calculator_ = nullptr;
};

}  // namespace zelmina
