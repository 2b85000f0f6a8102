#pragma once

// "710-725": the institutions' balances of account 030406000 in the closing certificate 0503710 against the
// consolidated settlements on the same account in 0503725, for the targeted funds (kinds 5 and 6) and for the state
// task with the income-generating activity (kinds 4 and 2). An institution keeps one organisation row for each kind
// under its INN: 0503710 is read from its row of the state task, 0503725 from its rows of those kinds.

#include "control/references/reference_scope.h"
#include "table/table.h"

namespace zelmina {

namespace reference_col {
inline constexpr AmountColumn targeted_725{u"c50"}, targeted_710{u"c5"};
inline constexpr AmountColumn other_725{u"c40"}, other_710{u"c4"};
}  // namespace reference_col

// One row per INN of the organisations and account (its digit of the kind replaced by "0"), ordered so. Fields inn,
// org_name, chet, c50, c5, otkl1, c40, c4, otkl2. Both forms are read for the same institutions. Throws when neither
// form has the account and neither scheme names it.
Table settlements_304_by_institution(const Context& context, const ReferenceScope& scope);
// One row per account and a last row "ИТОГО" (`calc_mark`); no row at all when neither form has one.
Table settlements_304_summary(const Table& by_institution);

}  // namespace zelmina
