#pragma once

// The appendix 0503242: its table, and its calculation from the budget's postings.

#include "reports/budget/f242/transfers.h"

namespace zelmina::transfers {

inline constexpr TextColumn dkd{u"dkd"};  // the transfer's code: the region's expense code and its funds code
inline constexpr AmountColumn ost1{u"ost1"}, sum1{u"sum1"}, sum2{u"sum2"}, ost2{u"ost2"};

inline const QString no_name = QStringLiteral("Нет наименования");

// The code in its five parts, parted by one blank: administrator, section, target article, kind, funds code.
QString transfer_code_laid_out(QStringView code);

// The received, spent and total lines of the budget's transfers, and the codes that the save adds to `dop_cl`.
Calculation calculated_from_postings(const creport& report, const std::function<void(const Message&)>& tell);

}  // namespace zelmina::transfers
