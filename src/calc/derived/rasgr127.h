#pragma once

#include "calc/calculation.h"

namespace zelmina {

class Context;

// расчёт ГРБС: a section of the chief administrator's 0503127, from the reports of the other organisations.
Calculation rasgr127(Context& context, const CalculationOrder& order, int rasdel);

}  // namespace zelmina
