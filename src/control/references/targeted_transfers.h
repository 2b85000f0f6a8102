#pragma once

// "324-125": the movement of targeted inter-budget funds in part 1 of 0503324 against the settlements of 0503125,
// by chapter and income code: the balance at the start of the year, what was received and what was returned of
// past years' balances.

#include "calc/columns.h"
#include "control/references/compared_pairs.h"
#include "control/references/reference_scope.h"

namespace zelmina {

class Context;

// 0503324's balance, receipts and returns against 0503125's, with their deviations.
inline constexpr std::array transfer_pairs{
    ComparedPair{col::c[5], AmountColumn(u"c50"), col::c[22]},
    ComparedPair{col::c[6], AmountColumn(u"c60"), AmountColumn(u"c00")},
    ComparedPair{col::c[9], AmountColumn(u"c90"), col::c[11]},
};

namespace reference_col {
inline constexpr IntColumn exceeds{u"pr"};  // 1 where an amount of 0503324 is above its counterpart
}  // namespace reference_col

// One row per organisation, chapter (`ved`) and income code (the administrator "000"), for the codes that have an
// amount of 0503324; fields org_id, ved, kod, the three pairs and their deviations, pr, and calc_mark, false on every
// row. Ordered by chapter and code.
Table transfers_by_organisation(const Context& context, const ReferenceScope& scope);
// The same over all organisations.
Table transfers_summary(const Context& context, const ReferenceScope& scope);
QString transfers_key(ConstRow row);

}  // namespace zelmina
