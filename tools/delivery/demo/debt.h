#pragma once

#include "delivery/demo/demo_folder.h"
#include "delivery/demo/ledger.h"

namespace zelmina {
class YearContent;
}

namespace zelmina::demo {

// Last year the financial body lent the urban settlement's budget a budget credit, which the settlement starts to
// return this year: this year's books open with the credit and see part of it come back.
void lend(Ledger& finance);

inline constexpr Kopecks credit_lent = roubles(400'000), credit_returned = roubles(150'000);

// The guarantee that the financial body has typed into its December report: the district's water company's loan.
void add_guarantees(YearContent& content, Role role, int year);

}  // namespace zelmina::demo
