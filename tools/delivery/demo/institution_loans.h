#pragma once

#include "delivery/demo/ledger.h"

namespace zelmina::demo {

// The autonomous sports school borrows from a bank in April to renew its gym, under an agreement of that year for
// three years, and repays part of the loan in September, as planned and owed.
void take_bank_loan(Ledger& earnings);

}  // namespace zelmina::demo
