#pragma once

#include <QStyledItemDelegate>

#include "ui/grid/grid_model.h"

namespace zelmina {

// The room between a cell's text and each of its sides.
inline constexpr int cell_text_margin = 4;

// The height of a cell that holds `text` broken into lines at the cell's width, or into no more than `most_lines`
// where it is given, with the room that a cell of one line leaves above and below its text.
int wrapped_height(const QFont& font, const QString& text, int width, int line_height, int most_lines = 0);

// Paints the cells of a grid and makes their editors.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(const GridModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

    std::function<void(const GridEdit&)> entered;
    // The key that ended an edit and moves the cursor on.
    std::function<void(int key)> left_by;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& cell) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& cell) const override;
    // An editor is filled once, when it is made: repainting the grid must not undo what is being typed.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& cell) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& cell) override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    const GridModel& model_;
};

}  // namespace zelmina
