#include "calc/zapot.h"

#include "base/error.h"

namespace zelmina {

Calculation zapot(Context&, const CalculationOrder&) {
    throw not_available("Расчет по проводкам");
}

}  // namespace zelmina
