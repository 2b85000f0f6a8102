#pragma once

#include <QDialog>

#include "ui/service/settings_page.h"

class QTabWidget;

namespace zelmina {

class DatabasePage;
class RightsPage;

// The settings form. It only shows a SettingsEditor and calls its commands.
class fset : public QDialog {
public:
    // `month` is the one shown in the main window.
    fset(SettingsEditor& editor, int month, QWidget* parent);

    // Shows the window and waits. True when the program must then end.
    bool exec_and_tell_end();

    // Closing the window in any way is "Отменить".
    void reject() override;

private:
    QLayout* make_buttons();
    void run(const SettingsPage::Command& command);
    void show_values();
    FormFate apply();
    FormFate check_folder();

    SettingsEditor& editor_;
    QTabWidget* pages_;
    DatabasePage* database_;
    RightsPage* rights_;
    SettingsPage* service_;
    FormFate fate_ = FormFate::stays;
};

}  // namespace zelmina
