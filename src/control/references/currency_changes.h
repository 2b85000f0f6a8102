#pragma once

// "173-773": the change of the balance's currency, line by line, as the budget's organisation shows it in 0503173
// (the consolidated budget in 0503373) and as its institutions show it in 0503773.

#include "control/references/reference_scope.h"
#include "table/table.h"

namespace zelmina {

class Context;

namespace reference_col {
inline constexpr AmountColumn of_173{u"c5"}, of_773{u"c50"};
inline constexpr TextColumn line_code{u"str_num"};  // the printed code of a line
}  // namespace reference_col

// The budget's form that the first side reads: 0503373 for the consolidated budget itself.
bool reads_0503373(const ReferenceSituation& situation, const ReferenceScope& scope);

// One row per line code over the INNs of the scope: chet, str_num (the printed code), c5, c50 and otkl, the
// difference of their sizes. Both sides take the same INNs, the budget's kind in the first form and the
// institution's kinds in the second.
Table currency_changes(const Context& context, const ReferenceScope& scope, bool consolidated);
// The same for one line code, an organisation a row, by name: org_name, chet, str_num, c5, c50, otkl. It sets every
// organisation of the budget's kind against every institution of a state task, whatever the scope.
Table currency_changes_by_organisation(const Context& context, const ReferenceScope& scope, const QString& line);

}  // namespace zelmina
