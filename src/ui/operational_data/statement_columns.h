#pragma once

#include "ui/grid/grid_column.h"

namespace zelmina {

// The columns of a statement of postings. An error list has the checks' messages in place of the month.
GridColumns statement_columns(bool is_error_list, int report_month);

}  // namespace zelmina
