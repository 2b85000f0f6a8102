#pragma once

// 0503317, the report on the execution of the consolidated budget of a district or of the budgets of a territory:
// what its three sections share. The budget calculates it from its members' 0503117; see calc/derived/ras317.h.

#include "calc/derived/ras317.h"
#include "reports/engine/creport.h"

namespace zelmina::f317 {

// An amount column of the sections, under its caption; the consolidated and excluded ones are read-only, and the
// control by the budget's own settlements is red where it differs from the execution.
ReportColumn amount_317(const AmountColumn& column);
// The amount columns in the order in which the sections show them.
const std::vector<AmountColumn>& shown_amounts_317();

// Rows that keep an amount: only they are saved.
RowTest holds_amounts_317();

// The refusals of a calculation of another organisation than the budget.
Calculation refused(Context& context);

// The sections' print: one template each, with the levels' columns under their official numbers.
PrintTemplate print_317(const QString& templ_name, const QString& heading);

// Incomes and sources: the rows laid on the section's lines, the plan exclusions of the month before carried into an
// empty report, the lines that collect a КОСГУ filled from the exclusions, the scheme's totals in fifteen passes,
// and the control of the budget's own settlements.
Table section_totals(const creport& report, Table rows, const Totals& totals, int rasdel);

// A result of execution (line 450) that the scheme of 0503117 marks "-" is a deficit: its plan shows no surplus, so
// its positive approved amounts become 0. Every section applies it after its totals.
void without_planned_surplus(const YearFolder& folder, Table& lines);

// Expenses: the totals follow the structure of the code, and the result of execution is incomes less expenses.
Table expense_totals(const creport& report, Table rows, const Totals& totals);

}  // namespace zelmina::f317
