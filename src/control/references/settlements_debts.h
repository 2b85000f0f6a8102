#pragma once

// "125-169": the settlements that 0503125 reports against the debts of 0503169's first part, on the accounts that
// both forms carry, account by account and budget code by budget code.

#include "control/references/reference_scope.h"
#include "table/table.h"

namespace zelmina {

class Context;

namespace reference_col {
inline constexpr AmountColumn of_125{u"c6"}, of_169{u"c5"};
}  // namespace reference_col

// One row per account and code, ordered so, and a last row "Всего" with the sums; fields chet, kod, c6, c5, otkl.
// Throws when the schemes or the chart of accounts give no account to compare.
Table settlements_against_debts(const Context& context, const ReferenceScope& scope);

}  // namespace zelmina
