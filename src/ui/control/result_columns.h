#pragma once

// How the control window and the export show a control's result.

#include "ui/grid/grid_column.h"

namespace zelmina {

inline constexpr QColor deviation_to_correct{186, 237, 197}, deviation_to_explain{255, 255, 128};

// From the formula's number to the amount.
GridColumns operand_columns();
// Of a whole row; invalid for one that is no deviation.
QColor deviation_colour(ConstRow row);

}  // namespace zelmina
