#pragma once

#include "service/client_rights.h"
#include "ui/service/settings_page.h"

class QLabel;

namespace zelmina {

class Grid;

// "Журнал регистрации": the clients and their rights.
class RightsPage : public SettingsPage {
public:
    RightsPage(SettingsEditor& editor, Runner run);

    // Reads the register anew; what was not applied is dropped.
    void load();
    void apply();

private:
    void show_rows();

    std::optional<ClientRights> rights_;
    Grid* grid_;
    QLabel* hint_;
};

}  // namespace zelmina
