#pragma once

// The act of the budget's consolidated 0503317 against the treasury's 0503152, budget level by budget level: two
// levels before 2016, three from then on. The treasury's amounts may also be typed into the act; recounting its
// totals stores it as it stands. There is one such act for each month.

#include <optional>

#include "control/treasury/cash_act.h"

namespace zelmina {

// 2 or 3.
int budget_levels(int year);

// Builds the act, or reopens the stored one. Nothing when the user stopped or the act cannot be made.
std::optional<Act> levels_act(const Context& context, const ActRequest& request);

// The totals, deviations and sums of the act anew from its code rows as the user has left them, stored whole.
Table recount_levels_act(const Context& context, const Table& rows);

}  // namespace zelmina
