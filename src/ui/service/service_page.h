#pragma once

#include "service/service_commands.h"
#include "ui/service/settings_page.h"

namespace zelmina {

// "Установки и функции": backups, updates, the table check and a few switches.
class ServicePage : public SettingsPage {
public:
    // `month` is the one shown in the main window.
    ServicePage(SettingsEditor& editor, Runner run, int month);

private:
    QWidget* functions();
    QWidget* installation();
    QWidget* options();
    void clean_up();
    void on_right_click(QWidget* button, const std::function<void()>& work);
    bool asks_access_key();
    void edit_zemem();

    ServiceCommands commands_;
};

}  // namespace zelmina
