#pragma once

#include "control/run.h"

namespace zelmina {

// Formulas name the total lines of the execution reports by their internal numbers ("2000000"). This puts the
// printed line codes ("200") into the operand and deviation rows of a result, or into a formula table.
void show_line_codes(Table& rows, ControlTables& tables, int year);

}  // namespace zelmina
