#pragma once

#include "reports/engine/form_description.h"
#include "ui/grid/grid_column.h"

namespace zelmina {

// A form's column as a grid shows it, read-only. The description must outlive it.
GridColumn grid_column(const FormDescription& form, const ReportColumn& column, bool flags_control_lines = true);

}  // namespace zelmina
