#pragma once

#include "calc/calculation.h"

namespace zelmina {

class Context;

// расчёт 0503117: a section of the report of the body that executes a budget, from the other organisations' 0503124,
// 0503127 and 0503127b and from the accounting program's plans, as the scheme's options say. Expense codes that
// `ras_cl` lacks are added to it.
Calculation ras117(Context& context, const CalculationOrder& order, int rasdel);

}  // namespace zelmina
