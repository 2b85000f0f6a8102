#pragma once

#include "table/table.h"

namespace zelmina {

// The second rule of the expenses of 0503128 has marks in place of conditions: "**", "??" and "##". They weigh the
// balances of debts against their turnovers. Candidates without a mark stay as they are.
Table weighed_by_marks(const Table& candidates);

}  // namespace zelmina
