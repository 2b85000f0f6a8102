#pragma once

// "127-128": the report on budget execution (0503127, or the financial body's 0503117) against the report on budget
// obligations 0503128, code by code: the plan against the approved appropriations, the limits against the limits of
// obligations and the execution against the execution, for the expenses and for the sources of financing.

#include "calc/columns.h"
#include "control/references/compared_pairs.h"
#include "control/references/reference_scope.h"

namespace zelmina {

class Context;

namespace reference_col {
inline constexpr AmountColumn clim{u"clim"};  // the limits of the first form less those of 0503128
}  // namespace reference_col

// The plan, the limits and the execution of the first form against columns 4, 5 and 10 of 0503128.
inline constexpr std::array obligation_pairs{
    ComparedPair{col::plan, col::c[4], AmountColumn(u"cplan")},
    ComparedPair{col::limit, col::c[5], reference_col::clim},
    ComparedPair{col::fact, col::c[10], AmountColumn(u"cfact")},
};

struct ObligationsComparison {
    bool of_budget = false;  // 0503117 of the financial body, whose limits are not compared
    QString first_form() const { return of_budget ? u"0503117"_s : u"0503127"_s; }
    QString short_code() const { return of_budget ? u"117"_s : u"127"_s; }
};

// The financial body's own budget reports 0503117; everyone else 0503127.
ObligationsComparison obligations_comparison(const ReferenceSituation& situation, const ReferenceScope& scope);

// One row per organisation, section (2 expenses, 3 sources) and code; fields org_id, rasdel, kod, and the three
// pairs with their deviations, and calc_mark on a code that a total line reaches. Only the codes where a deviation
// is not zero. A code is shown cut into its parts; the expenses' total is "Всего расходов", the sources' "Всего ИФДБ".
Table obligations_by_organisation(const Context& context, const ReferenceScope& scope,
                                  const ObligationsComparison& comparison);
// The same over all organisations.
Table obligations_summary(const Context& context, const ReferenceScope& scope, const ObligationsComparison& comparison);

}  // namespace zelmina
