#pragma once

// "121-110": the financial result on account 040100000, КОСГУ by КОСГУ, as the report on financial results shows it
// and as the certificate on closing the accounts does. The budget's organisations compare 0503121 with 0503110 (the
// consolidated budget itself 0503321 with 0503310's table), the institutions 0503721 with 0503710, their three
// activities side by side.

#include "control/references/reference_scope.h"
#include "table/table.h"

namespace zelmina {

class Context;

namespace reference_col {
inline constexpr TextColumn section{u"rasdel"};                                     // "1" income, "2" expenses
inline constexpr AmountColumn b321{u"b321"}, b110{u"b110"}, b321_110{u"b321_110"};  // targeted funds, or the budget
inline constexpr AmountColumn c321{u"c321"}, c110{u"c110"}, c321_110{u"c321_110"};  // the state task
inline constexpr AmountColumn p321{u"p321"}, p110{u"p110"}, p321_110{u"p321_110"};  // income-generating activity
inline constexpr TextColumn pr{u"pr"};  // the pairs that differ: "1", "2", "3" in that order
}  // namespace reference_col

enum class ResultForms {
    own,           // 0503121 against the organisation's own 0503110
    grouped,       // 0503121 against 0503110 as it is read in groups, or from the accounting program where it is
    consolidated,  // the budget's 0503321 against 0503310, whoever reported them
    institutions,  // 0503721 against 0503710 and its section 2
};

ResultForms result_forms(const ReferenceSituation& situation, const ReferenceScope& scope);
// "121" and "110", "321" and "110", "721" and "710".
std::pair<QString, QString> result_form_numbers(ResultForms forms);

// One row per organisation, section and code, with the section totals "ИТОГО" (`calc_mark`); codes outside the
// scheme are left out. Fields org_id, rasdel, kod, b321, b110, c321, c110, p321, p110, their differences, pr.
Table financial_result_by_organisation(const Context& context, const ReferenceScope& scope, ResultForms forms);
// The same over all organisations: the rows where an amount is not zero, and the totals.
Table financial_result_summary(const Table& by_organisation);
// "1120", "2ИТОГО".
QString financial_result_key(ConstRow row);

}  // namespace zelmina
