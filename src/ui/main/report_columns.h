#pragma once

#include "reports/engine/form_description.h"
#include "ui/grid/grid_column.h"

namespace zelmina {

class Grid;

// A form's column as a grid shows it, read-only. The description must outlive it.
GridColumn grid_column(const FormDescription& form, const ReportColumn& column, bool flags_control_lines = true);

// The form's name takes the room that its figures leave, and gives way to them where there is too little, and so do
// the other columns after it, as far as their values and the words of their captions allow: on a laptop's screen a
// form of a few amounts shows them all without a sideways scroll, a wider one as many of them as it can. The name
// breaks into lines where it is longer than its column, and its row grows to hold it in up to four lines.
void let_name_give_way(Grid& grid);

}  // namespace zelmina
