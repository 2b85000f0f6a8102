#pragma once

// An organisation's report on the execution of its budget (0503117) read as the consolidated one (0503317) reads:
// its incomes laid on the lines of the incomes of `templ317`, with the scheme's totals.
//
//     const Table lines = incomes_on_0503317_lines(context, member.id, month);

#include "table/table.h"

namespace zelmina {

class Context;

// A row for every shown line of the incomes of `templ317`, in the order of its number: `kod`, `k_name`, `str_num`,
// `str317`, `calc_mark` and the organisation's `plan`, `fact` and `saldo`. A line that one of the organisation's
// codes reaches through its reporting code takes that code's amounts and is no total any more; the others are
// totalled in the scheme's fifteen passes. Lines printed with 999 that hold nothing are left out. The user is told that
// the totals follow the scheme of 0503317.
Table incomes_on_0503317_lines(const Context& context, int org_id, int month);

}  // namespace zelmina
