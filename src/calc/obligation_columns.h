#pragma once

// The columns of the report on budget obligations, 0503128.

#include "table/columns.h"

namespace zelmina {

namespace obligation_col {
inline constexpr AmountColumn appropriations = col::c[4];
inline constexpr AmountColumn limits = col::c[5];
inline constexpr AmountColumn being_accepted = col::c[6];
inline constexpr AmountColumn accepted = col::c[7];
inline constexpr AmountColumn by_tender = col::c[8];  // of the accepted ones
inline constexpr AmountColumn monetary = col::c[9];
inline constexpr AmountColumn executed = col::c[10];
inline constexpr AmountColumn unfulfilled = col::c[11];  // accepted less executed
inline constexpr AmountColumn unpaid = col::c[12];       // monetary less executed

inline constexpr TextColumn line_code{u"str_voc"};  // the printed code of a line of part 3

}  // namespace obligation_col

inline const Columns obligation_amounts(col::c.begin() + 4, col::c.begin() + 13);

}  // namespace zelmina
