#pragma once

#include "table/table.h"
#include "ui/grid/conditions.h"

namespace zelmina {

// A cross table of expenses whose grand total holds only the detail lines that the user's filter left.
Table with_filtered_total(Table cross, const Table& filtered);
// Only filters that leave out lines by a figure, one unlike it or one of zero, make the grand total follow them;
// under any other the total stays that of the whole table.
bool totals_filtered_lines(const std::vector<ColumnFilter>& filters);

}  // namespace zelmina
