#include "ui/grid/grid_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>

#include "ui/grid/grid_delegate.h"

namespace zelmina {
namespace {

constexpr int least_room_to_scroll = 160;

}  // namespace

GridView::GridView(GridModel& model, QWidget* parent)
    : QTableView(parent),
      model_(model),
      header_(new GridHeader(this)),
      column_bar_(new QScrollBar(Qt::Horizontal, parent)) {
    setHorizontalHeader(header_);
    setModel(&model);
    setSelectionMode(NoSelection);
    setEditTriggers(AnyKeyPressed | EditKeyPressed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 7);
    column_bar_->hide();

    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { horizontalScrollBar()->setRange(0, 0); });
    connect(column_bar_, &QScrollBar::valueChanged, this, &GridView::place_columns);
    // The header forgets the heights of the rows that it had, so they are fitted afresh.
    connect(&model, &GridModel::modelReset, this, [this] {
        fitted_.clear();
        place_columns();
    });
    connect(&model, &GridModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        wrapping_widths() == fitted_ ? fit_row_heights(from.row(), to.row())
                                     : fit_row_heights(0, model_.rowCount() - 1);
    });
    connect(header_, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (placing_ || width == 0 || column >= int(widths_.size())) return;
        std::vector<int> widths = widths_;
        widths[column] = width;
        dragged(column, width);
        set_widths(std::move(widths));
    });
}

void GridView::set_widths(std::vector<int> widths) {
    const bool changed = std::exchange(widths_, widths) != widths;
    header_->fit_height(widths_);
    place_columns();
    if (changed && widths_changed) widths_changed();
}

void GridView::set_frozen(bool frozen) {
    frozen_ = frozen;
    place_columns();
    // The frozen columns take room from those scrolled to: the cell that the user is on stays in sight whole.
    if (currentIndex().isValid()) scrollTo(currentIndex());
}

// As many of the leading frozen columns as leave room for the others.
int GridView::frozen_count() const {
    int count = 0;
    for (int room = viewport()->width(); frozen_ && count < int(widths_.size()); ++count) {
        room -= widths_[count];
        if (!model_.columns()[count].frozen || room < least_room_to_scroll) break;
    }
    return count;
}

int GridView::scroll_needed(int column) const {
    const int frozen = frozen_count();
    if (column < frozen) return 0;
    int room = viewport()->width() - std::accumulate(widths_.begin(), widths_.begin() + frozen, widths_[column]);
    int first = column;
    while (first > frozen && (room -= widths_[first - 1]) >= 0) --first;
    return first - frozen;
}

void GridView::place_columns() {
    const int count = model_.columnCount();
    if (placing_ || count != int(widths_.size())) return;
    const QScopedValueRollback placing(placing_, true);
    const int frozen = frozen_count();
    column_bar_->setRange(0, scroll_needed(count - 1));
    column_bar_->setPageStep(std::max(1, count - frozen - column_bar_->maximum()));
    // Until the view is shown its width is nobody's, and a bar shown for it would take the room of a line.
    column_bar_->setVisible(column_bar_->maximum() > 0 && isVisible());
    for (int column = 0; column < count; ++column) {
        setColumnHidden(column, column >= frozen && column < frozen + column_bar_->value());
        if (!isColumnHidden(column)) setColumnWidth(column, widths_[column]);
    }
    // Scrolling sideways past the columns that wrap, or with them frozen, leaves the rows as they are: a form of
    // thousands of lines is not measured again at each step.
    if (wrapping_widths() != fitted_) fit_row_heights(0, model_.rowCount() - 1);
}

std::vector<std::pair<int, int>> GridView::wrapping_widths() const {
    std::vector<std::pair<int, int>> wrapping;
    // A cell is painted within the grid line on its right.
    const int grid_line = showGrid() ? 1 : 0;
    for (int column = 0; column < int(widths_.size()) && column < model_.columnCount(); ++column) {
        if (model_.columns()[column].wraps && !isColumnHidden(column)) {
            wrapping.emplace_back(column, widths_[column] - grid_line);
        }
    }
    return wrapping;
}

// A row is as tall as the longest of its texts in the columns that wrap them needs in the room that its cells paint
// them in.
void GridView::fit_row_heights(int first, int last) {
    std::vector<std::pair<int, int>> wrapping = wrapping_widths();
    if (wrapping.empty() && fitted_.empty()) return;
    const int line_height = verticalHeader()->defaultSectionSize();
    for (int line = std::max(first, 0); line <= last && line < model_.rowCount(); ++line) {
        int height = line_height;
        for (const auto& [column, width] : wrapping) {
            const QModelIndex cell = model_.index(line, column);
            const QString text = cell.data().toString();
            if (fontMetrics().horizontalAdvance(text) < width / 2) continue;  // one line, whatever the font
            const QFont letters = qvariant_cast<QFont>(cell.data(Qt::FontRole)).resolve(font());
            height = std::max(height,
                              wrapped_height(letters, text, width, line_height, model_.columns()[column].most_lines));
        }
        if (rowHeight(line) != height) setRowHeight(line, height);
    }
    fitted_ = std::move(wrapping);
}

void GridView::scrollTo(const QModelIndex& cell, ScrollHint hint) {
    if (!cell.isValid() || cell.column() >= int(widths_.size()) || !isVisible()) return;
    if (const int past_frozen = cell.column() - frozen_count(); past_frozen >= 0) {
        column_bar_->setValue(std::clamp(column_bar_->value(), scroll_needed(cell.column()), past_frozen));
    }
    QTableView::scrollTo(cell, hint);
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return model_.index(0, 0);
    const int last_line = model_.rowCount() - 1;
    const int last_column = model_.columnCount() - 1;
    const bool to_edge = modifiers & Qt::ControlModifier;
    const auto at = [&](int line, int column) {
        return model_.index(std::clamp(line, 0, last_line), std::clamp(column, 0, last_column));
    };
    const int line = current.row();
    const int column = current.column();
    switch (action) {
        case MoveUp: return at(line - 1, column);
        case MoveDown: return at(line + 1, column);
        case MoveLeft: return at(line, column - 1);
        case MoveRight: return at(line, column + 1);
        case MovePageUp: return at(line - page_from(line, -1), column);
        case MovePageDown: return at(line + page_from(line, 1), column);
        case MoveHome:
            // As in a spreadsheet, the start of the line brings back the columns scrolled away beside the frozen ones.
            if (!to_edge) column_bar_->setValue(0);
            return to_edge ? at(0, column) : at(line, 0);
        case MoveEnd: return to_edge ? at(last_line, column) : at(line, last_column);
        case MoveNext: return column < last_column || line == last_line ? at(line, column + 1) : at(line + 1, 0);
        case MovePrevious: return column > 0 || line == 0 ? at(line, column - 1) : at(line - 1, last_column);
    }
    return current;
}

// The lines that the view holds beyond this one in the direction, however tall their texts make them: a page down
// lands on the last line that was in sight, so that no line goes by unseen.
int GridView::page_from(int line, int direction) const {
    int room = viewport()->height() - rowHeight(line);
    int count = 0;
    for (int next = line + direction; next >= 0 && next < model_.rowCount(); next += direction, ++count) {
        if ((room -= rowHeight(next)) < 0) break;
    }
    return std::max(1, count);
}

void GridView::advance() {
    const QModelIndex from = currentIndex();
    if (!from.isValid()) return;
    for (int line = from.row(), column = from.column() + 1; line < model_.rowCount(); ++line, column = 0) {
        for (; column < model_.columnCount(); ++column) {
            if (model_.is_editable(model_.index(line, column))) return setCurrentIndex(model_.index(line, column));
        }
    }
    if (!model_.is_editable(from)) step(1);
}

void GridView::step(int lines) {
    const QModelIndex to = currentIndex().siblingAtRow(currentIndex().row() + lines);
    if (to.isValid()) setCurrentIndex(to);
}

void GridView::finish_editing() {
    const auto editors = viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const auto open = std::ranges::find(editors, false, &QWidget::isHidden);
    if (open == editors.end()) return;
    // Committing may reset the model, which closes the editor.
    const QPointer<QWidget> editor = *open;
    commitData(editor);
    if (editor && !editor->isHidden()) closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// After a message about the edit the window is not active yet, and Qt would not hand the keyboard back to the grid.
void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool had_keyboard = window()->focusWidget() == editor;
    QTableView::closeEditor(editor, hint);
    if (had_keyboard && state() != EditingState) setFocus();
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    viewport()->update();
    header_->viewport()->update();
}

bool GridView::toggle(const QModelIndex& cell) {
    if (!model_.is_editable(cell) || model_.kind(cell.column()) != Value::Kind::logical) return false;
    toggled(cell);
    return true;
}

void GridView::keyPressEvent(QKeyEvent* event) {
    // Tab moves between the cells, so Ctrl+Tab leaves the grid for the window's next field, and Ctrl+Shift+Tab for
    // the one before.
    if (one_of(event->key(), Qt::Key_Tab, Qt::Key_Backtab) && event->modifiers() & Qt::ControlModifier) {
        const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        QWidget::focusNextPrevChild(forward);
        return;
    }
    // What a double click on the cell does, from the keyboard: pick or replace its code, open its total for entry.
    if (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier) {
        if (currentIndex().isValid()) Q_EMIT doubleClicked(currentIndex());
        return;
    }
    if (one_of(event->key(), Qt::Key_Return, Qt::Key_Enter)) return advance();
    if (event->key() == Qt::Key_Space && toggle(currentIndex())) return;
    if (one_of(event->key(), Qt::Key_Delete, Qt::Key_Backspace) && edit(currentIndex(), AnyKeyPressed, event)) return;
    QTableView::keyPressEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event) {
    // Making a half-seen cell current scrolls the grid, so the cell is taken first.
    const QPersistentModelIndex cell = indexAt(event->pos());
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) toggle(cell);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !indexAt(event->pos()).isValid()) return;
    Q_EMIT doubleClicked(currentIndex());
}

void GridView::wheelEvent(QWheelEvent* event) {
    if (std::abs(event->angleDelta().x()) <= std::abs(event->angleDelta().y())) return QTableView::wheelEvent(event);
    QApplication::sendEvent(column_bar_, event);
}

void GridView::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    place_columns();
}

void GridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    place_columns();
    if (resized) resized();
}

// A scroll bar that comes or goes changes the room of the rows and not the size of the view.
bool GridView::viewportEvent(QEvent* event) {
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize) {
        place_columns();
        if (resized) resized();
    }
    return handled;
}

}  // namespace zelmina
