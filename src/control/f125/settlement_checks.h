#pragma once

// The checks of 0503125 by pairs of accounts: an organisation's two accounts that the scheme pairs, the two parties
// of a transfer, 0503125 against 0503110 and against the budget's execution, and account 304.06 against the
// institutions' 0503725.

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
inline constexpr AmountColumn c117{u"c117"}, c117_125{u"c117_125"}, c127{u"c127"}, c127_125{u"c127_125"}, c317{u"c317"},
    c317_125{u"c317_125"};
}  // namespace cross_col

struct CrossCheck {
    Table rows;
    QString title;
};

// The execution report that 0503125's cash settlements are held against: the budget's 0503117, the consolidated
// 0503317, or an administrator's 0503127.
struct ExecutionForm {
    QString number;                  // "0503317"
    QStringView table;               // where the form's incomes are saved
    AmountColumn executed;           // their executed amount
    AmountColumn amount, deviation;  // the result's columns
};

struct ExecutionCheck {
    CrossCheck check;
    ExecutionForm form;
};

// "125.1". `org_id` 0: every organisation of the month. Nothing, after telling the user, when no row takes part.
std::optional<CrossCheck> paired_accounts(const Context& context, int org_id);

// "125.2": what one organisation of the territory transferred to another beside what the other received.
// Adds the counterparties' chapters that `ved_cl` lacks. Nothing, after telling, when the scheme is too old.
std::optional<CrossCheck> transfers(const Context& context);

// "110-125": 140110151 and 140120251 code by code against 0503110 (0503310 for the budget's own organisation).
CrossCheck against_balance(const Context& context, int org_id);

// "317-125": the settlements of the incomes of code 151 in cash against the executed incomes of the report that
// the chosen organisation makes.
ExecutionCheck against_execution(const Context& context, int org_id);
// The caption of that check's button, from the organisation chosen when the window opens: "317-125", "117-125" or
// "127-125".
QString execution_check_caption(const Context& context, int org_id);

// "125-725": per INN the turnovers on 304.06 of each form against the other's opposite side.
CrossCheck against_institutions(const Context& context, int org_id);

}  // namespace zelmina
