#pragma once

// "Расчет" of the reference tables of one organisation.

#include "reports/engine/creport.h"

namespace zelmina {

// The members' sums by line code, each on its line of the scheme, which gives its number, codes and name. Lines that
// the scheme lacks are left out; outside the ends of quarters the quarterly lines lose their approved and executed
// amounts when `empties_quarterly`.
Table summed_on_lines(const creport& report, const Table& sums, bool empties_quarterly);

// 0503387: the lines that the scheme computes from the organisation's report on budget execution (0503124 of the
// financial body, 0503117 of a budget, else 0503127), from its institutions' 0503737, and, for the financial body and
// the budget, from their turnovers and 0503125; the lines that it enters by hand as they were saved; and the
// exclusions, carried from last month into a month that has nothing saved yet. None when there is nothing to
// calculate from: then the report is made anew.
std::optional<Table> reference_from_sources(const creport& report);

// 0503387m, which is entered by hand: a month with nothing saved takes last month's approved amounts, and its
// exclusions stay behind; a month with saved rows (and January) keeps only its rows of exclusions, without their
// approved and executed amounts. None when there is nothing of either: the report then stays as it is.
std::optional<Table> regional_carried(const creport& report);

}  // namespace zelmina
