#pragma once

// Appendix 1 on subventions and subsidies: what its form and its calculation share.

#include "calc/postings/postings.h"

namespace zelmina {

namespace subvention_col {

// Each movement of the funds is a total and its regional and federal parts.
struct Movement {
    AmountColumn total, regional, federal;
};

inline constexpr Movement opening{col::c[1], col::c[2], col::c[3]};
inline constexpr Movement received{col::c[4], col::c[5], col::c[6]};
inline constexpr Movement returned{col::c[7], col::c[8], col::c[9]};          // of this year's funds
inline constexpr Movement returned_past{col::c[10], col::c[11], col::c[12]};  // of the balances of past years
inline constexpr Movement spent{col::c[13], col::c[14], col::c[15]};
inline constexpr Movement closing{col::c[16], col::c[17], col::c[18]};

inline constexpr std::array movements{opening, received, returned, returned_past, spent};

}  // namespace subvention_col

struct SubventionRules {
    bool keeps_administrator = false;  // `voc_adm1` of `ndnk`: otherwise codes take "000" in its place
    bool by_account_20551 = false;     // `voc_324` of `ndnk`: receipts by account 20551, not by the budget's 202
};

// The columns of the postings that the movements are read from.
const Columns& subvention_posting_columns();

// The movements of the transfers in a budget's postings: a row for each chief administrator `ved` and income code
// `kod` of a transfer, with the eighteen amounts. A posting that carries a federal purpose code is federal funds, any
// other regional.
Table subvention_movements(const Postings& postings, const SubventionRules& rules);

// The total columns, as the sums of their parts, and the balances at the end.
void complete_movements(Row row);

}  // namespace zelmina
