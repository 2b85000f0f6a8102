#pragma once

#include "control/run.h"

namespace zelmina {

// Formulas name the total lines of the execution reports by their internal numbers ("2000000"). This puts the
// printed line codes ("200") into the operand and deviation rows of a result.
void show_line_codes(Table& rows, ControlRun& run);

}  // namespace zelmina
