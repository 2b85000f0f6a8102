#pragma once

// 0503737 as other programs send it: they know its lines by their printed codes and the codes of their rows, and
// some put the amounts of the last section one column to the left.

#include "reports/institutions/plan/plan_execution.h"

namespace zelmina::plan_execution {

// Keysystems: the scheme's line of each row's code, or of its code alone where the line prints none.
Table from_keysystems(Table rows, const Table& scheme);
// Парус numbers the rows of some lines by the codes under them.
Table from_parus(Table rows);
// A package without the key of the lines: each row takes that of its line and code.
Table numbered_by_scheme(Table rows, const Table& scheme);
// The accounting programs' tables: their headings and partial codes out, the sections by the lines, and each row on
// the scheme's line of its code (incomes and expenses) or its line; the rows that match none leave.
Table matched_to_scheme(Table rows, const Table& scheme);

}  // namespace zelmina::plan_execution
