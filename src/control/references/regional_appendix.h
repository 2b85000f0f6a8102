#pragma once

// "127-прил.7": the chief administrator's 0503127 against its regional appendix (the table `pril4`), code by code:
// the plan, the limits and the execution against the appendix's columns 7, 8 and 9. A code is the section, the
// target article, the kind of expense and the КОСГУ; the administrator takes no part.

#include "calc/columns.h"
#include "control/references/compared_pairs.h"
#include "control/references/reference_scope.h"

namespace zelmina {

class Context;

inline constexpr std::array appendix_pairs{
    ComparedPair{col::plan, col::c[7], AmountColumn(u"cplan")},
    ComparedPair{col::limit, col::c[8], AmountColumn(u"clim")},
    ComparedPair{col::fact, col::c[9], AmountColumn(u"cfact")},
};

// One row per organisation and code where a deviation is not zero; fields org_id, kod, the three pairs with their
// deviations, and calc_mark on a code that a total line reaches. The lines without a code are summed into
// "Всего расходов".
Table appendix_by_organisation(const Context& context, const ReferenceScope& scope);
// The same over all organisations.
Table appendix_summary(const Context& context, const ReferenceScope& scope);

}  // namespace zelmina
