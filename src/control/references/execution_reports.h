#pragma once

// "117-127": the financial body's report on the budget's execution 0503117 against the reports 0503127 of its
// chief administrators, code by code in the incomes, the expenses and the sources of financing. It covers every
// organisation of the year folder: the budget's report must agree with all of them together.

#include "control/references/compared_pairs.h"

namespace zelmina {

class Context;

namespace reference_col {
inline constexpr AmountColumn plan_117{u"plan1"}, fact_117{u"fact1"};
inline constexpr AmountColumn cplan{u"cplan"}, cfact{u"cfact"};  // the first form's figure less the second's
}  // namespace reference_col

// The plan of 0503127 (its limits, for the expenses) and of 0503117, their execution, and the deviations.
inline constexpr std::array execution_pairs{ComparedPair{col::plan, reference_col::plan_117, reference_col::cplan},
                                            ComparedPair{col::fact, reference_col::fact_117, reference_col::cfact}};

// The codes of a month whose plan or execution differ, ordered by part (1 incomes, 2 expenses, 3 sources) and code:
// fields rasdel, kod, plan, plan1, cplan, fact, fact1, cfact and calc_mark, set on a code that a part's total line
// reaches. A part's total line is named "Всего доходов", "Всего расходов" or "Всего ИФДБ".
Table execution_reports_compared(const Context& context, int month);

}  // namespace zelmina
