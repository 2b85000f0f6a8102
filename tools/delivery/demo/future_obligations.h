#pragma once

#include "delivery/demo/ledger.h"

namespace zelmina::demo {

// The house of culture, from what it earns, agrees in June to buy a bank's bonds and pays part of them at once; for
// next year it plans a share in a company of folk crafts.
void take_a_share(Ledger& earnings);

// In November the house of culture contracts next year's security by tender, below the price it announced, and puts
// part of next year's leave into the reserve.
void contract_next_year(Ledger& task);

}  // namespace zelmina::demo
