#pragma once

#include "reports/engine/form_description.h"
#include "ui/grid/grid_column.h"

namespace zelmina {

class Grid;

// A form's column as a grid shows it, read-only. The description must outlive it.
GridColumn grid_column(const FormDescription& form, const ReportColumn& column, bool flags_control_lines = true);

// The form's name takes the room that its figures leave, and gives way to them where there is too little: on a laptop's
// screen every amount is in sight without a sideways scroll, and the name, cut with "…", is read whole in its tooltip.
void let_name_give_way(Grid& grid);

}  // namespace zelmina
