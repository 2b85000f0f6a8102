#pragma once

#include "delivery/demo/ledger.h"

namespace zelmina::demo {

// The autonomous sports school puts part of what it earns into the bonds of a bank, in October.
void buy_bonds(Ledger& earnings);

}  // namespace zelmina::demo
