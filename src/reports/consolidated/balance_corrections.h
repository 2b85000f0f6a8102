#pragma once

// The corrections of the consolidated balance (0503320): what the budgets of the district owe each other, as the
// members' certificates of settlements (0503125) declare it, on the lines that the account's lists in `templ25`
// name (`z_320` for the debit, `z_320k` for the credit). Last year's December certificates correct the start of the
// year, this month's the end of the period. Only a member whose balance the month sums corrects it: before a budget
// reports, what it settled last year would take from the start of the year what its balance has not brought.

#include <set>

#include "table/table.h"

namespace zelmina {

class Context;
struct Organisation;

namespace col320 {

inline constexpr AmountColumn c54{u"c54"}, c55{u"c55"}, c56{u"c56"};  // start of the year: МР, ГП, СП
inline constexpr AmountColumn c67{u"c67"}, c68{u"c68"}, c69{u"c69"};  // end of the period: МР, ГП, СП

}  // namespace col320

// A row for each line of `templ320` with an account that takes a correction: `str_num` and c54 to c56, c67 to c69,
// from the certificates of the members among `with_balance` (ids of this year). Nothing when no account is mapped.
Table balance_corrections(const Context& context, const Organisation& head, int month, const Table& scheme,
                          const std::set<int>& with_balance);

}  // namespace zelmina
