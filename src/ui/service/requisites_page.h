#pragma once

#include "ui/service/settings_page.h"

namespace zelmina {

// "Реквизиты": of the user's own organisation, of its founder and of the centralised accounting office.
class RequisitesPage : public SettingsPage {
public:
    RequisitesPage(SettingsEditor& editor, Runner run);

private:
    struct Code {
        const char* caption;
        QString& value;
        int length;
        bool trimmed = false;  // stored without surrounding blanks once the user leaves the box
    };

    QWidget* codes(std::initializer_list<Code> codes);
    QWidget* organisation_tab();
    QWidget* signatures();
    QWidget* founder_tab();

    Table stored_columns_;  // of the folder's own organisation, without rows
};

}  // namespace zelmina
