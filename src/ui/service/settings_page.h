#pragma once

#include <QWidget>

#include "service/settings_editor.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace zelmina {

// A page of the settings window. Its controls are bound to members of the editor's draft: an edit changes the draft
// at once, and show_values() shows the draft anew.
class SettingsPage : public QWidget {
public:
    using Command = std::function<FormFate()>;
    // The window runs a command, shows its failure, and then stays, closes or ends the program.
    using Runner = std::function<void(const Command&)>;

    SettingsPage(SettingsEditor& editor, Runner run) : editor_(editor), run_(std::move(run)) {}

    virtual void show_values();

protected:
    QLineEdit* text_box(QString& value, int max_length);
    QWidget* long_text_box(QString& value, int max_length);
    QLineEdit* shown_box(const std::function<QString()>& text);
    // Positions count from 1; 0 is no choice.
    QComboBox* list_box(int& position, const std::function<QStringList()>& items);
    // 1 is on.
    QAbstractButton* bind_switch(QAbstractButton* button, int& value);
    QAbstractButton* command_button(const QString& caption, const Command& command);
    // A box and the buttons after it.
    static QWidget* in_line(std::initializer_list<QWidget*> widgets);
    // A command that leaves the window open.
    static Command staying(const std::function<void()>& work);

    void on_show(const std::function<void()>& show) { shows_.push_back(show); }

    SettingsEditor& editor_;
    Runner run_;

private:
    std::vector<std::function<void()>> shows_;
};

// The caption of the chosen page is bold, as the settings form has it on its pages and tabs, and the journal too.
void bold_chosen_caption(QTabWidget& pages);

}  // namespace zelmina
