#pragma once

// The consolidated report on the execution of a budget (0503317), a section at a time, from the reports on the
// execution of its members' budgets (0503117). Each member's approved and executed amounts go into the columns of
// its budget's level; what the settlements' and districts' budgets owe each other is excluded by level, as their
// certificates of settlements (0503125) declare it; the plan exclusions, which the user enters, come along from the
// month before.
//
//     Calculation result = ras317(context, order, 1);  // incomes; then the section's totals

#include "calc/calculation.h"

namespace zelmina {

class Context;
struct Organisation;

namespace col317 {

inline constexpr AmountColumn c54{u"c54"}, c55{u"c55"}, c56{u"c56"};  // plan exclusions: МР, ГП, СП
inline constexpr AmountColumn c59{u"c59"}, c60{u"c60"}, c61{u"c61"};  // execution exclusions from 0503125
inline constexpr AmountColumn kontrol{u"kontrol"};                    // the budget's own settlements with other budgets

// The columns that a level fills: approved, executed, and its exclusions.
inline const Columns approved_by_level{col::c[10], col::c[13], col::c[14], col::c[15]};
inline const Columns executed_by_level{col::c[23], col::c[26], col::c[27], col::c[28]};
inline const Columns plan_exclusions{c54, c55, c56};
inline const Columns fact_exclusions{c59, c60, c61};

// The 31 amounts that the totals carry: c4 to c28 and the exclusions.
const Columns& amounts_317();

// The consolidated and excluded columns of a row, from its levels and exclusions.
void set_consolidated_317(Row row);

}  // namespace col317

// One section (1 incomes, 2 expenses, 3 sources) for the budget `order.organisation`, not yet totalled. The
// organisation must be the budget of a financial body or of a body that consolidates budgets.
Calculation ras317(Context& context, const CalculationOrder& order, int rasdel);

// The members' settlements with the other local budgets of the territory, by code: their levels' execution
// exclusions in c59 to c61, and for a scheme line that collects a КОСГУ, the same taken from its levels' execution.
Table exclusions_317(const Context& context, const Organisation& head, int month, int rasdel);

// The budget's own settlements with budgets outside the consolidation, by the code of the section: `kontrol`.
Table control_317(const Context& context, const Organisation& head, int month, int rasdel);

// The table of consolidated settlements: the members' settlements of 0503125 that 0503317 excludes, on the lines
// of `temp317k` by budget element, КОСГУ and the codes of 0503317, in the columns of the members' levels (c8
// municipal districts, c9 urban and c10 rural settlements). Nothing when no account of 0503125 is mapped.
Calculation settlements_table_317(Context& context, const CalculationOrder& order);

}  // namespace zelmina
