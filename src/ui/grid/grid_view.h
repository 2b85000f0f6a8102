#pragma once

#include <QScrollBar>
#include <QTableView>

#include "ui/grid/grid_header.h"
#include "ui/grid/grid_model.h"

namespace zelmina {

// The keyboard and the scrolling of a grid. It scrolls sideways by whole columns, as a spreadsheet does: those
// between the frozen ones and the first one scrolled to are hidden.
class GridView : public QTableView {
public:
    GridView(GridModel& model, QWidget* parent);

    // Whoever owns the view places its sideways scroll bar.
    QScrollBar* column_bar() const { return column_bar_; }

    std::function<void(const QModelIndex&)> toggled;
    std::function<void(int column, int width)> dragged;
    std::function<void()> widths_changed;
    std::function<void()> resized;

    const std::vector<int>& widths() const { return widths_; }
    void set_widths(std::vector<int> widths);
    void set_frozen(bool frozen);

    // Enter: the next cell that can be edited, to the right and then on the lines below.
    void advance();
    void step(int lines);
    void finish_editing();

    void scrollTo(const QModelIndex& cell, ScrollHint hint = EnsureVisible) override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyboardSearch(const QString&) override {}

private:
    int frozen_count() const;
    // How many columns must be scrolled away for this one to be seen whole.
    int scroll_needed(int column) const;
    void place_columns();
    // The columns that wrap their texts and are in sight, with the width of the cells that paint them.
    std::vector<std::pair<int, int>> wrapping_widths() const;
    void fit_row_heights(int first, int last);
    int page_from(int line, int direction) const;
    bool toggle(const QModelIndex& cell);

    GridModel& model_;
    GridHeader* header_;
    QScrollBar* column_bar_;
    std::vector<int> widths_;
    std::vector<std::pair<int, int>> fitted_;  // the wrapping columns that the rows' heights were fitted to
    bool frozen_ = false;
    bool placing_ = false;
};

}  // namespace zelmina
