#pragma once

// What the forms with a fixed list of lines share besides their totals: balances, results, cash flows.

#include "calc/columns.h"
#include "table/table.h"

namespace zelmina {

class creport;

// The number of the control line in their schemes.
inline constexpr int control_line_999 = 999;

// A row without amounts for each line of the report's section but the control line, with its working columns.
Table blank_lines(const creport& report);

// The rows with their line numbers, `str_num` or another column of them, as they are printed: "010".
Table with_printed_line_codes(Table rows, const ColumnName& line = col::str_num);

// Copies each column of `from` into its counterpart in `to`, which is added when absent; an empty name in `from`
// gives nought. A table that lacks one of `from` comes back as it is.
Table with_copied_amounts(Table rows, const Columns& from, const Columns& to);

}  // namespace zelmina
