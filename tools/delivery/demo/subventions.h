#pragma once

#include "delivery/demo/ledger.h"

namespace zelmina::demo {

// The region's subvention for the guardians of children, which the administration receives under the transfer code
// of the region's ministry and pays out under the same code. It has no federal purpose code, so the budget's file
// holds regional funds beside the federal ones of the school meals.
void receive_guardianship_subvention(Ledger& administration);

}  // namespace zelmina::demo
