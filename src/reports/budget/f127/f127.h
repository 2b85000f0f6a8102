#pragma once

// 0503127, the report on budget execution: what its three sections share, also with those of 0503127b.

#include "calc/calculation.h"
#include "calc/other_reports.h"
#include "reports/engine/printout.h"

namespace zelmina {

class Context;
class creport;

// The chief administrator's report is the sum of the others' (from_members() derives it from them); any other is
// filled from postings.
inline constexpr Consolidator consolidator_127 = Consolidator::chief_administrator;

// The columns that the positions of a mask stand for: in incomes and sources, and in expenses.
extern const Columns masked_127;
extern const Columns masked_expenses_127;

PrintTemplate income_print_127();
PrintTemplate expense_print_127();
PrintTemplate source_print_127();

// The rows as they are printed and exported: the plan leaves the organisation only when the scheme says so.
Table as_published(const creport& report, Table rows);

// The expenses as the form prints them: each line under the code of its line, 200 for every expense, 450 for the
// result of execution, as the window shows them only on the total and the result.
Table with_expense_line_codes(Table rows);

}  // namespace zelmina
