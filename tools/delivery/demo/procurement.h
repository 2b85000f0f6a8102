#pragma once

#include "delivery/demo/ledger.h"

namespace zelmina::demo {

// December at the house of culture: the stage lighting is bought by auction, 200 000.00 planned and put out to
// tender, 184 000.50 contracted, the 15 999.50 saved going back; and a court awards a contractor 37 500.00 of
// penalties, which the plan of financial and economic activity provides for.
void buy_lighting_and_pay_penalty(Ledger& books);

}  // namespace zelmina::demo
