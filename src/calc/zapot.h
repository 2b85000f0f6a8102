#pragma once

#include "calc/calculation.h"

namespace zelmina {

class Context;

// заполнение отчёта: fills a report from the organisation's turnover file.
Calculation zapot(Context& context, const CalculationOrder& order);

}  // namespace zelmina
