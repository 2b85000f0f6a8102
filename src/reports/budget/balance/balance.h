#pragma once

// The balances 0503120, 0503130, 0503140 and 0503230, and their references on off-balance accounts.

#include "calc/calculation.h"
#include "calc/other_reports.h"
#include "reports/engine/form_description.h"
#include "reports/engine/opening_balances.h"

namespace zelmina {

// The columns of a balance: budget activity, funds in temporary disposal, and their total.
inline const OpeningRule balance_columns{.opening = {col::c[3], col::c[4], col::c[5]},
                                         .closing = {col::c[6], col::c[7], col::c[8]}};

// Whose balance or reference is the sum of the others': the chief administrator's or the budget's, as the form and
// the organisation type say. None where it is nobody's.
std::optional<Consolidator> consolidator_of_balance(const creport& report);
// For the organisation that consolidator_of_balance() names, the members' saved rows under the lines of this report,
// not yet summed.
Table balances_of_members(const creport& report);

// A balance from a file of the oldest layout, whose line codes are the texts `n2`. With `membalost` its opening
// balances come from the organisation's earlier report; the user is told when there is none.
Table upd_import(const creport& report, const Table& imported, bool membalost);

// A reference on off-balance accounts is saved from the window only once the amounts of its flag lines are spread
// over their sub-lines; a batch saves it marked.
SavePolicy saved_when_spread(RowTest is_not_spread);

// A reference with a dash before the name of every sub-line.
Table with_marked_sub_lines(Table reference);

}  // namespace zelmina
