/*
 * Builds and shows a workbook for the chosen organisation and month; without an organisation, or
 * without a resulting workbook, nothing is shown.
 */
#include "output/explanatory_note.h"
#include "ui/main/commands/commands.h"
#include "ui/output/show_workbook.h"

namespace zelmina {

void open_workbook(MainWindow& window, const FormRow& form, bool anew) {
    if (!window.organisation()) return;
    const auto workbook = createexcel(window.context(), form.param_str, *window.organisation(), window.month(), anew);
    if (workbook) show_workbook(&window, *workbook);
}

}  // namespace zelmina
