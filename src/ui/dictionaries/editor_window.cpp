// The window's frame and its two grids.

#include "ui/dictionaries/editor_window.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include "dictionaries/stored_rows.h"
#include "ui/common/messages.h"
#include "ui/dictionaries/editor_columns.h"
#include "ui/grid/grid.h"

namespace zelmina {
namespace {

constexpr int narrowest_name = 240;

constexpr QColor record_text{92, 0, 185};
constexpr QColor deleted_text{140, 140, 140};
constexpr QColor editable_header{128, 255, 255};
constexpr QColor filtering_header{109, 220, 182};

}  // namespace

// The order of the steps matters. The tool bar borrows actions from the grid, so the grids come
// first; refresh sets the tools, the options and the status line, so it waits until all of them
// exist. The starting row is chosen last, once the rows are shown.
EditorWindow::EditorWindow(DictionaryEditor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    create_grids();
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addLayout(create_top());
    layout->addWidget(record_grid_);
    layout->addWidget(grid_, 1);
    layout->addLayout(create_bottom());
    place(parent);

    connect(grid_, &Grid::current_changed, this, &EditorWindow::show_status);
    connect(grid_, &Grid::filters_changed, this, &EditorWindow::show_status);
    refresh();
    if (const auto row = editor_.starting_row()) grid_->set_current(*row);
    grid_->setFocus();
}

void EditorWindow::create_grids() {
    grid_ = new Grid;
    grid_->setObjectName("rows");
    grid_->set_base_filter(editor_.shown_rows());
    grid_->set_default_order(editor_.order());
    GridColumns columns = browsing_columns(editor_);
    // Has to be found before the columns are moved into the grid on the next line.
    const ColumnName name = widest_name_column(columns);
    grid_->set_content(editor_.rows(), std::move(columns));
    // The main name takes the room that the other columns leave, and is cut only by the edge of the window.
    grid_->set_filling_column(name, narrowest_name, true);
    grid_->on_edit = [this](const GridEdit& edit) { editor_.set_cell(edit.row, edit.column, edit.value); };
    grid_->on_double_click = [this](std::size_t row, const GridColumn&) {
        // A chosen row closes the window. The answer also goes back to the grid, which learns from
        // it whether the double click has been used.
        const bool chosen = editor_.choose(row);
        if (chosen) accept();
        return chosen;
    };
    grid_->set_row_style([this](ConstRow row) -> RowStyle {
        // Tested first, so a deleted row stays struck out even while it is being edited.
        if (!is_live(row)) return {.text = deleted_text, .struck_out = true};
        const EditedRecord* record = editor_.record();
        // The edited row is recognised by its record number, since its place changes with sorting
        // and filters. A new record marks no row in the list.
        const bool edited = record && !record->is_new() && row[record_number] == record->table()[0][record_number];
        return edited ? RowStyle{record_text, true} : RowStyle();
    });

    record_grid_ = new Grid;
    record_grid_->setObjectName("record");
    record_grid_->follow(*grid_);
    record_grid_->setContextMenuPolicy(Qt::NoContextMenu);
    record_grid_->set_row_style([](ConstRow) { return RowStyle{record_text}; });
    record_grid_->on_edit = [this](const GridEdit& edit) {
        // An edit that arrives after the record has been closed has nowhere to go.
        if (!editor_.record()) return;
        editor_.set_record_cell(edit.column, edit.value);
        // The whole record is shown again, not just the typed cell, so that other values changed
        // by the editor come into view.
        record_grid_->update_rows(editor_.record()->table());
    };
}

QLayout* EditorWindow::create_top() {
    auto* commands = new QVBoxLayout;
    commands->addWidget(create_tool_bar(), 0, Qt::AlignLeft);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addLayout(commands);
    if (!editor_.is_plain_list()) {
        commands->addLayout(create_buttons());
        commands->addStretch();
        top->addWidget(create_options(), 1);
    }
    return top;
}

QLayout* EditorWindow::create_bottom() {
    status_ = new QLabel;
    status_->setObjectName("status");
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    // The ignored width keeps a long name from widening the window, and the fixed height of two
    // lines keeps the grid above from jumping as the text changes.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    status_->setFixedHeight(2 * fontMetrics().lineSpacing());
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    const auto add_button = [&](const QString& text, auto command) {
        auto* button = new QPushButton(text);
        button->setAutoDefault(false);
        // These buttons do not go through run: they lead to accept or reject, and done then ends
        // the typing and reports errors itself.
        connect(button, &QPushButton::clicked, this, command);
        bottom->addWidget(button);
    };
    if (editor_.is_replacing()) add_button("Заменить", &EditorWindow::choose_current);
    add_button(editor_.is_ticking() ? "Выбрать" : "Закрыть", &QDialog::reject);
    return bottom;
}

// A plain list leaves half of the report in sight.
void EditorWindow::place(QWidget* parent) {
    const QSize room = parent ? parent->window()->size() : screen()->availableSize();
    if (editor_.is_plain_list()) {
        // For a main window of 1000 by 700 this gives 640 by 660: half the width would be 500,
        // below the least allowed.
        resize(std::max(room.width() / 2, 640), std::max(room.height() - 40, 400));
    } else {
        resize(room);
        setWindowState(Qt::WindowMaximized);
    }
}

void EditorWindow::run(const std::function<void()>& command) {
    // Typing that is still open is handed to the editor first, so that the command works with it.
    grid_->finish_editing();
    record_grid_->finish_editing();
    run_command(this, command);
    // Follows a failed command too, because part of its work may have been done and a clicked
    // button may show the wrong state.
    refresh();
}

void EditorWindow::refresh() {
    setWindowTitle(editor_.caption());
    record_grid_->setVisible(editor_.record());
    // The rows come before the status line, which counts those shown.
    show_rows();
    show_headers();
    show_tools();
    show_status();
    (editor_.record() ? record_grid_ : grid_)->setFocus();
}

void EditorWindow::show_rows() {
    grid_->set_view(editor_.rows(), editor_.shown_rows(), editor_.order());
}

void EditorWindow::show_headers() {
    const Columns filtering = editor_.highlighted_columns();
    for (const CatalogColumn& column : editor_.columns()) {
        const bool editable = editor_.in_edit_mode() && editor_.is_editable(column);
        const QColor usual = editable ? editable_header : QColor();
        const bool filters = contains(filtering, column.name());
        // A filtering column keeps its colour in edit mode too; the colour for editable columns
        // gives way to it.
        grid_->set_header_colour(column.name(), filters ? filtering_header : usual);
        grid_->set_bold(column.name(), filters);
    }
}

void EditorWindow::show_status() {
    const auto row = grid_->current_row();
    const QString name = row ? full_name_at(editor_, grid_->rows()[*row], grid_->current_column()->column) : QString();
    // Lines are counted from 1 for the reader: the first of twelve shows as 1 / 12, and no current
    // row as 0. The count is of the rows shown, not of the whole table. A full name, when there is
    // one, takes the place of all this.
    const QString position = u"Выход -Esc  Файл: %1  Запись: %2 / %3"_s.arg(editor_.name())
                                 .arg(row ? grid_->view()->currentIndex().row() + 1 : 0)
                                 .arg(grid_->model().rowCount());
    status_->setText(name.isEmpty() ? position : name);
}

void EditorWindow::choose_current() {
    const auto row = grid_->current_row();
    if (row && editor_.choose(*row)) accept();
}

void EditorWindow::keyPressEvent(QKeyEvent* event) {
    const bool is_busy = editor_.in_edit_mode() || editor_.record();
    // Esc closes an open search window first. With none open it is swallowed in edit mode or while
    // a record is open, where QDialog would otherwise close the window.
    if (event->key() == Qt::Key_Escape && (grid_->close_find_window() || is_busy)) return;
    QDialog::keyPressEvent(event);
}

// accept, reject and the title bar's close button all end up here. The last typing is taken in
// before the editor closes, and if closing fails the window stays open and shows the editor's
// present state.
void EditorWindow::done(int result) {
    grid_->finish_editing();
    if (!run_command(this, [&] { editor_.close(); })) return refresh();
    QDialog::done(result);
}

}  // namespace zelmina
