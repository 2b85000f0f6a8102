#pragma once

#include "delivery/demo/demo_folder.h"
#include "delivery/demo/ledger.h"

namespace zelmina {
class YearContent;
}

namespace zelmina::demo {

// Last year the financial body lent the urban settlement's budget a budget credit, which is to be returned the year
// after this one: this year's books open with the credit.
void lend(Ledger& finance);

inline constexpr Kopecks credit_lent = roubles(400'000);

// Last year the financial body guaranteed the water company's bank loan and entered the guarantee on the off-balance
// account 11 of its books, where it stays until the loan is repaid: this year's books open with it.
void guarantee_water_company(Ledger& finance);

inline constexpr Kopecks guarantee_given = roubles(3'000'000);

// The guarantee that the financial body has typed into its December report: the district's water company's loan. It
// was given last year and ends three years after this `year`: last December lists it as this December does.
void add_guarantees(YearContent& content, Role role, int year);

}  // namespace zelmina::demo
