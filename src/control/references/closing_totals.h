#pragma once

// "110.Итоги": the certificate on the closing of accounts 0503110 against itself. Its rows are regrouped into the
// three sections by the КОСГУ of each account, totalled by account, by section and overall, and each row is tested
// by the rules that tie the balances before closing to the closing entries.

#include "control/references/reference_scope.h"

namespace zelmina {

class Context;

namespace reference_col {
inline constexpr IntColumn failed_rules{u"pr"};  // the rules that the row fails, a digit each: 14 is rules 1 and 4
}  // namespace reference_col

// Rows of sections 1 to 3 and the grand total (section 9): each account's subtotal (no code) before its codes, the
// section's total "Итого" after them, the total "Всего" last; `calc_mark` on the totals. Fields org_id, rasdel,
// chet, kod, c2 to c9, calc_mark. Each organisation is read from the certificate it keeps: of its own, in groups
// or from the accounting program. `by_organisation` totals each organisation apart.
Table closing_totals(const Context& context, const ReferenceSituation& situation, const ReferenceScope& scope,
                     bool by_organisation);
// The rows with the rules tested.
Table with_closing_rules(Table totals);
// Its section, account and code: "1140110121" for an account's subtotal, "1Итого", "9Всего".
QString closing_totals_key(ConstRow row);

}  // namespace zelmina
