#pragma once

#include "ui/service/settings_page.h"

class QFormLayout;

namespace zelmina {

// "Выбор базы данных": the year folder and its working parameters.
class DatabasePage : public SettingsPage {
public:
    DatabasePage(SettingsEditor& editor, Runner run);

    // When the organisation type needs a budget kind and has none.
    void remind_of_budget_kind();

private:
    QWidget* program_parameters();
    QWidget* finance_parameters();
    void add_status(QFormLayout* form);
    QWidget* year_box();
    QWidget* path_line(const QString& name, const std::function<QString()>& text, const Command& choose);
};

}  // namespace zelmina
