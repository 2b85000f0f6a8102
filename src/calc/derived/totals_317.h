#pragma once

// The totals of the scheme of 0503317 (`templ317`), on whose lines 0503317 itself, the consolidated 0503117 of a
// budget element and a 0503117 laid on those lines are totalled. The scheme links its lines in fifteen passes, more
// than `col::itog` names.

#include "table/table.h"

namespace zelmina::totals_317 {

inline constexpr int passes = 15;

// The link of pass 1 to 15: the line that this one adds into, subtracting where it is negative.
IntColumn itog_of(int pass);

struct PassRules {
    bool into_totals_only = false;  // only a computed line (`calc_mark`) takes a sum; another keeps what it has
    bool skips_empty = false;       // a line whose amounts are all zero adds into nothing
};

// Pass k puts into each line that `itog`k of other lines names the signed sum of their `amounts`, as they stand after
// the passes before; a line that nothing names keeps what it has. A pass whose link the table lacks does nothing.
void total_in_passes(Table& lines, const Columns& amounts, PassRules rules = {});

}  // namespace zelmina::totals_317
