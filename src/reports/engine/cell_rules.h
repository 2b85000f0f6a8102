#pragma once

// How the cells of a report look and which of them take entry. A grid only asks.

#include "reports/engine/form_description.h"

namespace zelmina {

// The columns that the entry grid shows, in order.
ReportColumns entry_columns(const FormDescription& description, const Table& rows);

// How many of the leading columns stay in place while the others scroll.
int frozen_count(const ReportColumns& columns);

// A form's control line shows red, unless `flags_control_lines` is off where the line is a check sum.
Tint cell_tint(const FormDescription& description, const ReportColumn& column, ConstRow row,
               bool flags_control_lines = true);

// A blocked cell shows a dash.
bool is_blocked(const FormDescription& description, const ReportColumn& column, ConstRow row);
bool takes_entry(const FormDescription& description, const ReportColumn& column, ConstRow row);

// The filter of the switches "0.00" and "Ит".
RowTest shown_rows(const ReportColumns& columns, bool with_zero_rows, bool with_total_rows);

// The row that a report opens on: the first one in error, of those whose cells show it where the columns colour
// errors.
std::size_t opening_row(const FormDescription& description, const Table& rows);
// Where a save leaves the cursor: on the first row that it has warned of when it saves with a warning, or on the
// last when the form keeps control lines there; else nowhere in particular, at the start of the table.
std::optional<std::size_t> row_after_save(const FormDescription& description, const Table& rows);

}  // namespace zelmina
