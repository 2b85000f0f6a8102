// The window's tool bar, buttons and options, and what they do.

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

#include "app/context.h"
#include "base/error.h"
#include "dictionaries/columns.h"
#include "dictionaries/dictionary_update.h"
#include "dictionaries/stored_rows.h"
#include "ui/common/look.h"
#include "ui/common/messages.h"
#include "ui/common/raw_table_window.h"
#include "ui/common/tool_bar.h"
#include "ui/dictionaries/editor_columns.h"
#include "ui/dictionaries/editor_window.h"
#include "ui/dictionaries/option_panel.h"
#include "ui/grid/grid.h"
#include "ui/output/help_panel.h"

namespace zelmina {

// The command goes through run, which ends any typing, carries the command out and refreshes the
// window. Commands therefore only change the editor and need not redraw the tools.
QAction* EditorWindow::add_tool(Glyph glyph, const QString& text, std::function<void()> command) {
    QAction* tool = tool_bar_->add_button(icon(glyph), text);
    connect(tool, &QAction::triggered, this, [this, command] { run(command); });
    return tool;
}

void EditorWindow::on_right_click(QAction* tool, std::function<void()> command) {
    tool_bar_->on_right_click(tool, [this, command] { run(command); });
}

QPushButton* EditorWindow::push_button(const QString& text, std::function<void()> command) {
    auto* button = new QPushButton(text);
    // A push button in a dialog is an auto-default one, and Enter pressed in a grid could set it
    // off.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, command] { run(command); });
    return button;
}

// Has to follow create_grids, since the filter and sort actions belong to the grid. For a plain
// list it stops after these two, and the other tools are not made; show_tools leaves early for the
// same reason.
QWidget* EditorWindow::create_tool_bar() {
    tool_bar_ = new ToolBar;
    tool_bar_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const Grid::Actions& of_grid = grid_->tools();
    of_grid.filter->setText("Выбрать по фильтру");
    of_grid.sort->setText("Сортировка");
    if (editor_.is_plain_list()) {
        tool_bar_->addActions({of_grid.filter, of_grid.sort});
        return tool_bar_;
    }

    delete_ = add_tool(Glyph::remove, "Удалить(восстановить) запись", [this] {
        // Without a current row there is nothing to delete. The purge command below differs: it
        // hands the editor the optional row as it is.
        in_place([this](std::optional<std::size_t> row) {
            if (row) editor_.delete_or_restore(*row);
        });
    });
    QAction* help = add_tool(Glyph::help, "Справочная информация",
                             [this] { ihelp(editor_.context(), editor_.catalog().table, *grid_); });
    help->setShortcut(Qt::ALT | Qt::Key_F1);
    on_right_click(help, [this] { offer_service_tools(); });
    update_ = add_tool(Glyph::paste, "Обновить записи", [this] {
        // The editor does the update and answers with what the window should do next. Closing goes
        // through accept and so through done, where the editor can still refuse.
        switch (editor_.update()) {
            case DictionaryEditor::AfterUpdate::stay: break;
            case DictionaryEditor::AfterUpdate::first_row: show_first_row(); break;
            case DictionaryEditor::AfterUpdate::close: accept(); break;
        }
    });
    tool_bar_->addAction(of_grid.filter);
    on_right_click(of_grid.filter, [this] { show_raw_views(); });
    purge_ = add_tool(Glyph::cut, "Удалить из базы все данные  для записи ",
                      [this] { in_place([this](auto row) { editor_.delete_all_data(row); }); });
    // A checkable action has already changed its state when it reports the click, so isChecked
    // gives the new state.
    pin_ = add_tool(Glyph::pin, "Закрепить колонки на экране, ПрКнМыши - Печать",
                    [this] { grid_->set_frozen(pin_->isChecked()); });
    on_right_click(pin_, [this] { grid_->tools().to_excel->trigger(); });
    tool_bar_->addAction(of_grid.sort);
    copy_ = add_tool(Glyph::copy, "Копировать в новую строку", [this] { editor_.copies = copy_->isChecked(); });
    create_ = add_tool(Glyph::create, "Создать запись", [this] { toggle_record(true); });
    edit_ = add_tool(Glyph::edit, "Редактировать запись", [this] { toggle_record(false); });
    // A click flips the mark at once, even when the command then fails or the user answers no. The
    // refresh at the end of run sets it again from the editor's state.
    for (QAction* toggle : {pin_, copy_, create_, edit_}) toggle->setCheckable(true);
    return tool_bar_;
}

QLayout* EditorWindow::create_buttons() {
    // Made without a caption, as is the cancel button: show_tools gives both the text that fits
    // the current state.
    edit_mode_ = push_button({}, [this] { toggle_edit_mode(); });
    edit_mode_->setCheckable(true);
    apply_ = push_button("Применить", [this] { apply_record(); });
    cancel_ = push_button({}, [this] { close_record(); });
    auto* editing = new QHBoxLayout;
    for (QPushButton* button : {edit_mode_, apply_, cancel_}) {
        leave_room_in_buttons(*button);
        editing->addWidget(button);
    }
    // The caption changes with the mode, and the button keeps the width of the longer one.
    edit_mode_->setMinimumWidth(fontMetrics().horizontalAdvance("Режим редактирования") + 2 * 12 + 8);
    editing->addStretch();

    auto* buttons = new QVBoxLayout;
    // The box exists only for catalogs with update modes, so other code must test update_mode_
    // first. It is added to the tool bar, which create_top has made just before.
    if (const auto modes = update_modes(editor_.catalog()); !modes.empty()) {
        update_mode_ = new QComboBox;
        // The blanks before the federal and the regional modes set them off as narrower choices.
        for (const UpdateMode& mode : modes) update_mode_->addItem(mode.caption, mode.itt);
        // activated reports only a user's choice, so show_tools can set the index without starting
        // this command.
        connect(update_mode_, &QComboBox::activated, this,
                [this] { run([this] { editor_.set_update_mode(update_mode_->currentData().toInt()); }); });
        tool_bar_->addSeparator();
        tool_bar_->addWidget(update_mode_);
    }
    buttons->addLayout(editing);
    bool offers_transfer = false;
    // Goes to run_command directly, because run would refresh a window that is still being built.
    // The parent stands in as the owner of messages, and a failure leaves the answer false and the
    // button out.
    run_command(parentWidget(), [&] { offers_transfer = editor_.offers_transfer(); });
    if (offers_transfer) {
        const bool fills = editor_.catalog().transfer->kind == YearTransfer::Kind::fill_blanks;
        const QString text = fills ? "Перенос данных из прошлого года" : "Перенос классификатора из базы прошлого года";
        QPushButton* transfer = push_button(text, [this] { editor_.transfer(); });
        leave_room_in_buttons(*transfer);
        buttons->addWidget(transfer, 0, Qt::AlignLeft);
    }
    return buttons;
}

QWidget* EditorWindow::create_options() {
    options_ = new OptionPanel(editor_);
    options_->on_option = [this](std::size_t option, bool on) {
        run([&] {
            // The option is told the column under the cursor, or an empty name when there is none.
            const GridColumn* current = grid_->current_column();
            editor_.set_option(option, on, current ? current->column : ColumnName());
            // An option that brings its own order would be hidden by a sort chosen in the grid, so
            // that sort is dropped.
            if (editor_.catalog().options[option].order) grid_->clear_sort();
        });
    };
    options_->on_deleted = [this](bool on) { run([&] { editor_.shows_deleted = on; }); };
    options_->on_totals = [this](bool on) {
        run([&] {
            editor_.shows_totals = on;
            // Switching the totals on lifts the option filter and the grid's own filters;
            // switching them off brings neither back.
            if (!on) return;
            editor_.clear_option_filter();
            grid_->set_filters({});
        });
    };
    return options_;
}

void EditorWindow::show_tools() {
    if (editor_.is_plain_list()) return;
    const EditorTools tools = editor_.tools();
    const EditedRecord* record = editor_.record();
    // At most one of creating and editing holds, and neither without a record. While a record is
    // open its own button stays enabled, since a second click is a way to close it, and the other
    // button is barred.
    const bool creating = record && record->is_new();
    const bool editing = record && !creating;

    delete_->setEnabled(tools.remove && !record);
    purge_->setEnabled(tools.purge != Purge::nothing && !record);
    update_->setEnabled(editor_.can_update() && !record);
    if (editor_.catalog().update.from_last_year) update_->setText("Обновление из базы прошлого года");
    pin_->setEnabled(!record);
    // Copying that is allowed at any time can be switched even while a record is open; optional
    // copying has to be chosen beforehand.
    copy_->setEnabled(tools.copying == Copying::any_time || (tools.copying == Copying::optional && !record));
    copy_->setChecked(editor_.copies);
    create_->setEnabled(tools.create && !editing);
    create_->setChecked(creating);
    edit_->setEnabled(tools.edit && !creating);
    edit_->setChecked(editing);

    edit_mode_->setEnabled(editor_.has_edit_mode() && !record);
    edit_mode_->setChecked(editor_.in_edit_mode());
    edit_mode_->setText(editor_.in_edit_mode() ? "Запись изменений" : "Режим редактирования");
    apply_->setVisible(record);
    cancel_->setVisible(record);
    cancel_->setText(creating ? "Завершить" : "Отменить");
    if (update_mode_) {
        update_mode_->setEnabled(editor_.may_write() && editor_.is_stored(voc::itt));
        // findData gives -1 for a mode that the box does not hold, and the first item is shown
        // then.
        update_mode_->setCurrentIndex(std::max(0, update_mode_->findData(editor_.update_mode())));
    }
    options_->refresh();
}

// A row that has just gone from sight leaves the cursor on the line that took its place, not on the first line, so
// that the rows of a long list can be deleted one after another.
void EditorWindow::in_place(const std::function<void(std::optional<std::size_t>)>& command) {
    // Both are taken before the command changes the rows: row names the record in the table, line
    // its place on the screen.
    const auto row = grid_->current_row();
    const int line = grid_->view()->currentIndex().row();
    // The guard also works when the command throws, so the list and cursor are put right before
    // the error reaches run_command.
    const auto stay_in_place = qScopeGuard([this, row, line] {
        if (row) keep_line(*row, line);
    });
    command(row);
}

void EditorWindow::keep_line(std::size_t row, int line) {
    // The grid has to take in the change first, or shown_rows would still list the row that has
    // gone.
    show_rows();
    const std::vector<std::size_t>& shown = grid_->model().shown_rows();
    // A row that is still in sight keeps the cursor where it is.
    if (shown.empty() || line < 0 || std::ranges::find(shown, row) != shown.end()) return;
    grid_->set_current(shown[std::min<std::size_t>(line, shown.size() - 1)]);
}

void EditorWindow::show_first_row() {
    show_rows();
    if (const std::vector<std::size_t>& shown = grid_->model().shown_rows(); !shown.empty()) {
        grid_->set_current(shown.front());
    }
}

void EditorWindow::toggle_record(bool creating) {
    // With a record open both buttons mean closing it. "No" is preselected, so a hasty Enter keeps
    // what has been typed.
    if (editor_.record()) {
        const Question question{.text = creating ? "Завершить изменения?" : "Отменить изменения?",
                                .preselected = Answer::no};
        if (ask_question(this, question) == Answer::yes) close_record();
        return;
    }
    const auto row = grid_->current_row();
    creating ? editor_.create_record(row) : editor_.edit_record(row);
    open_record();
}

void EditorWindow::open_record() {
    // The frozen columns are released together with the mark on the button, which cannot be used
    // while a record is open.
    pin_->setChecked(false);
    grid_->set_frozen(false);
    // The record starts at its first column, and the list above which it is typed goes back there with it.
    if (const auto row = grid_->current_row(); row && !editor_.columns().empty()) {
        grid_->set_current(*row, editor_.columns().front().name());
    }
    // Building the columns reads the pick lists and can fail. The record is closed then, so that
    // the editor does not hold one that the window was unable to show, and the error goes on to
    // the caller.
    try {
        record_grid_->set_content(editor_.record()->table(), record_columns(editor_));
    } catch (...) {
        editor_.close_record();
        throw;
    }
}

void EditorWindow::apply_record() {
    // The editor gives the row to stand on, if there is one. It is an index into the new rows, so
    // the cursor waits until the sort is cleared and the rows are shown.
    const auto row = editor_.apply_record();
    grid_->clear_sort();
    show_rows();
    if (row) grid_->set_current(*row);
    // The editor may still have a record open after applying; the record grid is then filled anew.
    if (editor_.record()) open_record();
}

void EditorWindow::close_record() {
    editor_.close_record();
    grid_->clear_sort();
}

void EditorWindow::toggle_edit_mode() {
    if (!editor_.in_edit_mode()) return editor_.begin_edit_mode();
    // If finishing throws, the sort stays, and the refresh shows whatever mode the editor is still
    // in.
    editor_.finish_edit_mode();
    grid_->clear_sort();
}

// The working copy and then the stored table, field by field.
void EditorWindow::show_raw_views() {
    const QString table = editor_.catalog().table;
    const auto change_cell = [this](const GridEdit& edit) {
        // Refused are columns that are not stored, the id, and rows whose record number is 0. The
        // test comes before set_cell, so a refused edit changes nothing.
        if (!editor_.is_stored(edit.column) || edit.column == col::id || editor_.rows()[edit.row][record_number] == 0) {
            throw Error("Функция недоступна");
        }
        editor_.set_cell(edit.row, edit.column, edit.value);
    };
    const bool editable = editor_.may_write();
    // Without the right to write, no edit function is passed on.
    show_raw_rows(this, "Рабочая копия " + table, editor_.rows(), editable ? std::function(change_cell) : nullptr);
    show_raw_table(this, editor_.context().folder(), table, editable);
    // The second view works on the stored table and not on the working copy, so the editor has to
    // take in what may have changed there.
    editor_.refresh();
}

// Support staff close the message with Ctrl and Shift held down.
void EditorWindow::offer_service_tools() {
    show_message(this, {"Функция не доступна"});
    if (QApplication::keyboardModifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) editor_.unlock_tools();
}

}  // namespace zelmina
