#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "dictionaries/editor.h"
#include "ui/common/icons.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace zelmina {

class Grid;
class OptionPanel;
class ToolBar;

// The window of every dictionary, scheme and code picker. It holds no rule: each command goes to the editor, and
// refresh() then shows what the editor says.
class EditorWindow : public QDialog {
public:
    EditorWindow(DictionaryEditor& editor, QWidget* parent);

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // editor_window.cpp
    void create_grids();
    QLayout* create_top();
    QLayout* create_bottom();
    void place(QWidget* parent);
    void run(const std::function<void()>& command);
    void refresh();
    void show_rows();
    void show_headers();
    void show_status();
    void choose_current();

    // editor_tools.cpp
    QWidget* create_tool_bar();
    QLayout* create_buttons();
    QWidget* create_options();
    QAction* add_tool(Glyph glyph, const QString& text, std::function<void()> command);
    void on_right_click(QAction* tool, std::function<void()> command);
    QPushButton* push_button(const QString& text, std::function<void()> command);
    void show_tools();
    // Runs a command on the current row, which may take it from sight.
    void in_place(const std::function<void(std::optional<std::size_t>)>& command);
    void keep_line(std::size_t row, int line);
    void show_first_row();
    void toggle_record(bool creating);
    void open_record();
    void apply_record();
    void close_record();
    void toggle_edit_mode();
    void show_raw_views();
    void offer_service_tools();

    DictionaryEditor& editor_;
    Grid* grid_ = nullptr;
    Grid* record_grid_ = nullptr;
    QLabel* status_ = nullptr;
    ToolBar* tool_bar_ = nullptr;
    QAction* pin_ = nullptr;

    // These are absent from a plain list of codes.
    OptionPanel* options_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* update_ = nullptr;
    QAction* purge_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* create_ = nullptr;
    QAction* edit_ = nullptr;
    QPushButton* edit_mode_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QComboBox* update_mode_ = nullptr;
};

}  // namespace zelmina
