#include "calc/derived/rasgr127.h"

#include "base/error.h"

namespace zelmina {

Calculation rasgr127(Context&, const CalculationOrder&, int) {
    throw not_available("Расчет сводного отчета ГРБС");
}

}  // namespace zelmina
