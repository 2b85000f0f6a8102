#pragma once

#include "calc/calculation.h"

namespace zelmina {

class Context;

// The report that is summed. 0503114 has its amounts in `c4` and `c5`, and may be made without target articles.
enum class BudgetReport { f117, f114 };

// A section of the report of a body that consolidates local budgets: the sum of the reports of those budgets.
Calculation r117_114(Context& context, const CalculationOrder& order, int rasdel,
                     BudgetReport report = BudgetReport::f117);

}  // namespace zelmina
