#pragma once

// What is done to any report table or scheme by the shape of its columns. See table/amounts.h for the amounts.

#include "table/table.h"

namespace zelmina {

class YearFolder;

// The columns that tell rows apart when amounts are summed: all but the numeric ones that are not service columns.
Columns key_columns(const Table& table, const Columns& except = {});

// The test that a row is worth keeping: it has an amount other than those taken from form 0503125 ("gsum..."), or
// an administrator other than "000" in `kod` or `ved`.
RowTest getAbsStr(const Table& table, const Columns& except = {});

// исключить итоги сводной таблицы: the lines of a section that other sections add into stop being totals, and
// nothing adds into them.
void iskl_it_svod_tab(const Table& scheme, Table& rows, int section);

// Marks as computed exactly the lines of a stored scheme that some line adds into in one of the first passes.
void MarkCalcStr(YearFolder& folder, QStringView scheme, int levels, const QString& prefix = "itog");

}  // namespace zelmina
