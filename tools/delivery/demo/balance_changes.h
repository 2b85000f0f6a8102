#pragma once

#include "delivery/demo/ledger.h"

namespace zelmina::demo {

// At the start of the year a stock-take finds stores that last year's books lacked, and the school corrects the
// error of past years against their result. Its balance at the start of the year so differs from last year's
// closing one, on the stores and on the result, which the change of the balance's currency explains.
void correct_past_years_error(Ledger& school);

inline constexpr Kopecks stores_found = roubles(12'000);

}  // namespace zelmina::demo
