/*
 * Opens the journal for the window's month. The INN stays empty without an organisation, and the
 * form name without an open report.
 */
#include "ui/main/commands/commands.h"
#include "ui/service/journal_window.h"

namespace zelmina {

void open_journal(MainWindow& window) {
    const JournalRequest request{.month = window.month(),
                                 .inn = window.organisation() ? window.organisation()->inn : QString(),
                                 .form_name = window.report() ? window.chosen_form()->form_name : QString()};
    gyrnal(window.context(), request, &window).exec();
}

}  // namespace zelmina
