#pragma once

// 0503127b, the report on budget assignments: the plan in the layout of 0503127. What its sections share.

#include "reports/engine/creport.h"

namespace zelmina {

// The chief administrator's plan is the sum of the other organisations' code rows, whatever the organisation type.
MemberSum members_127b();

// The members' rows with only these amounts. Their administrators are kept as the scheme says.
Table assignments_of_members(const creport& report, Table rows, const Columns& amounts, const TextColumn& code);

// "Расчет" of incomes and sources from the members' rows; nobody but the chief administrator has a plan to calculate.
Calculation sum_coded_assignments(const creport& report, const Table& members);

}  // namespace zelmina
