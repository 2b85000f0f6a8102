#pragma once

// "123-169" and "723-769": what the cash-flow report paid out on expenses against the movement of the debts that
// monetary settlements made on expense codes. The budget's organisations compare 0503123 with 0503169 by section;
// the institutions 0503723 with 0503769 by section and kind of expense.

#include "control/references/reference_scope.h"
#include "table/table.h"

namespace zelmina {

class Context;

namespace reference_col {
inline constexpr AmountColumn paid{u"c123"};           // by the analytic part of the cash-flow report
inline constexpr AmountColumn paid_on_line{u"c1230"};  // by its line 421, for the institutions
inline constexpr AmountColumn settled{u"c169"};        // the debts' movement by monetary settlements
}  // namespace reference_col

// rasd, c123, c169, otkl; a last row "Всего".
Table budget_cash_settlements(const Context& context, const ReferenceScope& scope);
// rasd, vid, c123, c1230, c169, otkl; the line 421 under "стр.", then a last row "Всего". Every kind of support of
// the scope's INNs is taken together, and each institution's 0503723 once.
Table institution_cash_settlements(const Context& context, const ReferenceScope& scope);

}  // namespace zelmina
