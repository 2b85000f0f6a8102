#pragma once

#include "table/table.h"

namespace zelmina {

// A cross table of expenses whose grand total holds only the detail lines that the user's filter left.
Table with_filtered_total(Table cross, const Table& filtered);

}  // namespace zelmina
