#pragma once

// Every report table has one shape: key and service columns, then amounts. Only amounts are summed,
// negated, scaled or cleared.

#include "table/table.h"

namespace zelmina {

// int_field: whether a column of this name holds an id, a month, a line number, a section or a totals link.
bool int_field(const ColumnName& column);

// The numeric columns that are not service columns and have no "itog" in their names, in the table's order.
Columns amount_columns(const Table& table, const Columns& except = {});

// Whether any of the cells is not zero. Amounts that cancel (5 and -5) are still amounts.
bool has_amounts(ConstRow row, const Columns& amounts);

void clear_amounts(Row row, const Columns& amounts);
void scale_amounts(Row row, const Columns& amounts, const Decimal& factor);
// row += source × factor, column by column.
void add_amounts(Row row, ConstRow source, const Columns& amounts, const Decimal& factor = 1);

// The same for all rows and all amount columns but the named ones.
void clear_amounts(Table& table, const Columns& except = {});
void scale_amounts(Table& table, const Decimal& factor, const Columns& except = {});

}  // namespace zelmina
