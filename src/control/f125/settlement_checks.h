#pragma once

// The checks of 0503125 by pairs of accounts: an organisation's two accounts that the scheme pairs, the two parties
// of a transfer, 0503125 against 0503110, and account 304.06 against the institutions' 0503725.

#include <optional>

#include "table/table.h"

namespace zelmina {

class Context;

namespace cross_col {
inline constexpr TextColumn par_chet{u"par_chet"}, sogr{u"sogr"}, pp_chet{u"pp_chet"}, sogr1{u"sogr1"};
inline constexpr IntColumn c00{u"c00"};  // 1 where the amounts disagree with the pair's
inline constexpr IntColumn org_id1{u"org_id1"}, pr{u"pr"};
inline constexpr TextColumn org_name1{u"org_name1"}, vidb1{u"vidb1"};
inline constexpr AmountColumn c60{u"c60"}, c70{u"c70"};
inline constexpr TextColumn gr1{u"gr1"}, mark{u"pr"}, mark1{u"pr1"};
inline constexpr AmountColumn c110{u"c110"}, c125{u"c125"}, c110_125{u"c110_125"};
}  // namespace cross_col

struct CrossCheck {
    Table rows;
    QString title;
};

// "125.1". `org_id` 0: every organisation of the month. Nothing, after telling the user, when no row takes part.
std::optional<CrossCheck> paired_accounts(const Context& context, int org_id);

// "125.2": what one organisation of the territory transferred to another beside what the other received.
// Adds the counterparties' chapters that `ved_cl` lacks. Nothing, after telling, when the scheme is too old.
std::optional<CrossCheck> transfers(const Context& context);

// "110-125": 140110151 and 140120251 code by code against 0503110 (0503310 for the budget's own organisation).
CrossCheck against_balance(const Context& context, int org_id);

// "125-725": per INN the turnovers on 304.06 of each form against the other's opposite side.
CrossCheck against_institutions(const Context& context, int org_id);

}  // namespace zelmina
