#pragma once

// 0503127b, the report on budget assignments: the plan in the layout of 0503127. What its sections share.

#include "reports/engine/creport.h"

namespace zelmina {

// The other organisations' code rows with only these amounts, when the report is the chief administrator's.
// Their administrators are kept as the scheme says.
std::optional<Table> assignments_of_members(const creport& report, const Columns& amounts, const TextColumn& code);

// "Расчет" of incomes and sources: the chief administrator's plan is the sum of the others'; nobody else has one
// to calculate.
Calculation sum_coded_assignments(const creport& report);

}  // namespace zelmina
