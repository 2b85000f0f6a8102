/*
 * Looks for an update, then opens the export window preset from the main window's organisation,
 * month, filter and chosen form. Without an organisation the id is 0, and without a form the node
 * is an empty string.
 */
#include "service/update_check.h"
#include "ui/exchange/export_window.h"
#include "ui/main/commands/commands.h"
#include "ui/main/organisation_panel.h"

namespace zelmina {

void export_reports(MainWindow& window) {
    check_for_update(window.context(), window.run().zemem);
    exp_form form(window.context(),
                  {.org_id = window.organisation() ? window.organisation()->id : 0,
                   .month = window.month(),
                   .filter_text = window.organisation_panel().filter_text(),
                   .chosen_node = window.chosen_form() ? window.chosen_form()->form_num : QString()},
                  &window);
    // With no reports the window is never shown.
    if (!form.has_reports()) return window.context().dialogs().inform({"Отчеты не созданы", "Прерывание"});
    form.exec();
}

}  // namespace zelmina
