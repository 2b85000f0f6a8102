#pragma once

// 0503117, the financial body's report on the execution of its budget: what its three sections share.

#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina {

// The plan, the execution and the remainder, in the order in which a line's `maska` blocks them.
inline const Columns amounts_117{col::plan, col::fact, col::saldo};

// The amount columns: the two that are entered, as the section colours them, the remainder and the control.
ReportColumns amount_columns_117(ReportColumn plan, ReportColumn fact);
inline constexpr QStringView plan_caption_117 = u"4.Утвержденные бюджетные назначения";
inline constexpr QStringView fact_caption_117 = u"5.Исполнено";

// Only the budget's own report is calculated, and always from other reports: the body that executes the budget sums
// its members' 0503124 and 0503127, the body that consolidates budgets sums the budgets' 0503117. Any other
// organisation is told that there is no calculation.
inline const MemberSum members_117{.consolidator = Consolidator::budget};
Calculation sum_of_members_117(Context& context, const CalculationOrder& order, int rasdel);
Calculation no_calculation_117(Context& context);

// A body that consolidates budgets has codes of all their levels in its own report and in a consolidation.
bool is_of_one_budget(const creport& report, const Totals& totals);

// The remainder of a section's total is that of its sums, whatever its lines show.
void set_total_remainder(Table& lines, int total_line);

// A section has four templates: with and without the percentage ("p"), and with and without the remainder ("b").
std::vector<PrintTemplate> prints_117(const QString& stem, const QString& heading,
                                      const std::vector<PrintColumn>& keys);
Printout printout_117(const creport& report, const QString& stem, Table rows, bool always_with_remainder = false);

// Where Криста has the amounts of the three columns.
std::vector<KristaColumn> krista_amounts_117();

}  // namespace zelmina
