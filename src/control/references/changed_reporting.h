#pragma once

// "169-769": the debts of an organisation whose form changed between the years. This year's 0503169 (the
// consolidated budget's 0503369) is set against last year's 0503769 of the same INNs, or this year's 0503769 against
// last year's 0503169, by kind of debt and account: the start of this year against last December's end, and this
// year's column of the same period last year against last year's end of that month.

#include "control/references/reference_scope.h"
#include "table/table.h"

namespace zelmina {

class Context;

namespace reference_col {
inline constexpr AmountColumn last_december{u"c9"}, last_same_month{u"c90"};
}  // namespace reference_col

enum class ChangedForm {
    to_budget,       // this year's 0503169 against last year's 0503769
    to_institution,  // this year's 0503769 against last year's 0503169
};

// "369" for the consolidated budget itself, otherwise "169".
QString budget_debt_form(const ReferenceSituation& situation, const ReferenceScope& scope);

// dk, chet, c2, c9, c12, c90, otkl2 (c2 − c9), otkl1 (c12 − c90), calc_mark; each kind of debt closed by "ВСЕГО".
// Throws when last year's folder is not set or not there, and when either year holds none of its form for these
// INNs.
Table debts_of_changed_form(const Context& context, const ReferenceRun& run, ChangedForm direction);

}  // namespace zelmina
