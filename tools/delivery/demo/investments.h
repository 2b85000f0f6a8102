#pragma once

#include "delivery/demo/ledger.h"

namespace zelmina::demo {

// The autonomous sports school puts part of what it earns into the bonds of a bank, in October.
void buy_bonds(Ledger& earnings);

// The analytics of a financial asset that is bought out of cash, on the side of the asset: its own, and the code that
// the cash is paid out under, KOSGU `kosgu` under no kind of expense and no section.
Analytics bought_out_of_cash(Analytics asset, const QString& kosgu);

}  // namespace zelmina::demo
