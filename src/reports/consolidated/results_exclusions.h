#pragma once

// What the members' budgets owe each other in the consolidated report on financial results (0503321): their
// certificates of settlements (0503125), by the `z_321` column of the scheme `templ25`, on the lines of `templ321`
// by КОСГУ, in the columns of the members' levels. The members' reports are their 0503121, which have left out what
// each budget's participants settled with each other: only what the budgets settled among them is left out here.

#include "table/table.h"

namespace zelmina {

class Context;
struct Organisation;

namespace col321 {

inline constexpr AmountColumn c56{u"c56"}, c57{u"c57"}, c58{u"c58"};  // excluded: МР, ГП, СП

}  // namespace col321

// One row for each line and level that takes an exclusion, with `str_num` and c56 to c58; lines whose КОСГУ is a
// pattern with "X" are rows apart. Nothing when no account is mapped.
Table results_exclusions(const Context& context, const Organisation& head, int month, const Table& scheme);

}  // namespace zelmina
