#pragma once

#include "service/service_commands.h"
#include "ui/service/settings_page.h"

class QRadioButton;

namespace zelmina {

class Grid;

// "Архивы базы данных": makes a backup in a chosen folder, or restores one from the list.
class BackupFrame : public SettingsPage {
public:
    BackupFrame(SettingsEditor& editor, Runner run, ServiceCommands& commands);

private:
    void switch_mode(bool restoring);
    void list_archive(const QString& archive);
    void choose_path();
    FormFate start();

    ServiceCommands& commands_;
    QRadioButton* copying_;
    QRadioButton* restoring_;
    QLineEdit* path_;
    QAbstractButton* start_;
    Grid* archives_;
};

}  // namespace zelmina
