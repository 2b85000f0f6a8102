#pragma once

// The report on the receipt and spending of inter-budget transfers (0503mbt): its table, and its calculation from the
// budget's postings.

#include "reports/budget/f242/transfers.h"

namespace zelmina::transfers::mbt {

inline constexpr TextColumn dkd{u"dkd"};    // the regional expense code of the line
inline constexpr TextColumn ved1{u"ved1"};  // spent under: the administrator
inline constexpr AmountColumn sum1{u"sum1"}, sum2{u"sum2"}, sum3{u"sum3"}, proc_{u"proc_"};

// The lines of the region's target funds that the budget's postings carry, without totals.
Calculation calculated_from_postings(const creport& report, const std::function<void(const Message&)>& tell);

}  // namespace zelmina::transfers::mbt
