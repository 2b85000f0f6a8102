#pragma once

// A form whose parts are entered and saved apart is printed and exported as one, and ends with line 999: the sum of
// its parts' totals, which the receiver compares with what it adds up itself.

#include "reports/engine/exchange_hooks.h"

namespace zelmina {

inline constexpr int control_line = 999;

// Appends line 999, named and numbered as the scheme's line 999, with the sums of the `counted` rows of `lines`.
Row append_control_line(Table& lines, const Table& scheme, const Columns& amounts, const RowTest& counted);

// Line 999 of an export: the rows that count of each part's table of this export, summed per `per`. The line goes
// into the table `holder`, in place of the one it had, and makes that table alone when this export lacks it.
struct ExportedControlLine {
    std::vector<std::pair<QString, RowTest>> counted;  // a part's table, and its rows that count
    QString holder;
    Columns per;
    Columns amounts;
    TextColumn line_code;
    Fields fields = {};  // the line's columns but the amounts; those not summed come from the last row of its sum
    // Columns of the holder's table that the line leaves empty: a holder made alone has them too, for its readers.
    Fields empty = {};
};
void export_control_line(ExportTables& tables, const ExportedControlLine& how);

}  // namespace zelmina
