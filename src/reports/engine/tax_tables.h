#pragma once

// The data tables that the tax service's files are written from. `fil_fns` says which a form fills, and with what.

#include "reports/engine/exchange_hooks.h"

namespace zelmina {

class creport;

// Short names of a scheme's line, which become the names of elements.
inline constexpr TextColumn kr_name{u"kr_name"}, kr1_name{u"kr1_name"};

// The exported rows by line, each with these columns of its scheme line. Rows of other lines are left out.
Table with_scheme_names(const creport& report, const Table& exported, const Columns& names = {kr_name, kr1_name});

// Each row twice, told apart by `priz`: for the start of the year, without the closing amounts, and then for the end
// of the period, with them in the opening columns too.
Table split_by_period(const Table& rows, const Columns& opening, const Columns& closing);

// Whether the row is of the kind of support that a table of `fil_fns` serves; any row is where it serves every kind.
bool of_served_kind(ConstRow row, ConstRow described);
// The rows of the table's kind.
Table of_served_kind(const Table& rows, ConstRow described);

// For each table of the form, under its name `imf2`, the rows that meet its condition, in the shape that it takes.
ExportTables tax_tables(const creport& report, const Table& rows, const std::function<Table(Table)>& shape = {});
// The same where the shape depends on the row of `fil_fns`, such as on the kinds of support that it serves. The
// condition of the row is met by the rows that the shape gives, or by those that it is given.
enum class ConditionOn { rows, shaped_rows };
ExportTables tax_tables(const creport& report, const Table& rows,
                        const std::function<Table(Table taken, ConstRow described)>& shape,
                        ConditionOn condition_on = ConditionOn::rows);

}  // namespace zelmina
