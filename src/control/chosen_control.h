#pragma once

// Which control the control window runs for what is chosen in the main window, and what a run leaves behind.

#include "control/request.h"
#include "control/result.h"

namespace zelmina {

class Context;

enum class ControlInstruction {
    budget_reports,       // 191n
    consolidated_report,  // 191n, of the financial body
    institutions,         // 33n
};

// `inn` is empty unless exactly one organisation is chosen.
ControlInstruction instruction_for(const Context& context, bool of_budget_activity, const QString& inn);
// "Междокументный контроль пр.191. "
QString control_title(ControlInstruction instruction);
// The title of a current 33n result: whether the rows that it first shows still deviate. A result over several
// organisations may deviate only where the deviations cancel in the totals, and then it has no errors to correct.
QString institutions_result_title(const ControlResult& result);

// Puts every finding to the user. A clean run, and no other, is stamped in `data_mdk`.
ControlResult run_current_control(const Context& context, ControlInstruction instruction,
                                  const ControlRequest& request);

// Against last year's reports. Puts every finding to the user. Nothing is stamped: passing it says nothing of this
// year's own control.
ControlResult run_control_with_last_year(const Context& context, ControlInstruction instruction,
                                         const ControlRequest& request);

// Why the control against last year cannot start; empty when it can.
QString last_year_obstacle(const Context& context);

}  // namespace zelmina
