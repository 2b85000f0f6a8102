#pragma once

// "Баланс с группировкой": the figures from which the balance 0503130 is filled, laid out from one organisation's
// turnover file by the balance's account rules. Each account of the lines that the scheme shows in detail has its
// balances by budget code and counterparty, its turnovers by correspondence, its totals by the asset and the
// liability side, and the totals of its group; at the end the groups' totals are gathered onto the scheme's lines.

#include "control/references/reference_scope.h"
#include "table/table.h"

namespace zelmina {

class Context;
struct Organisation;

namespace reference_col {
inline constexpr TextColumn synthetic_account{u"nd000"};
inline constexpr IntColumn scheme_line{u"str_num"};  // the line's code, on the rows of the scheme's lines
}  // namespace reference_col

// The rows to show: str_num, nd000, kod, n_org, nd, nk, c3 (opening), c4 (increase), c5 (decrease), c6 (closing),
// calc_mark. `kind` is the kind of support chosen in the main window, `month` the month whose postings are laid out:
// the one that the main window shows, which need not be the report month. Throws when the kind has no balance of its
// own, or the organisation no turnover file.
Table balance_by_accounts(const Context& context, const Organisation& organisation, const QString& kind, int month);
// Throws, as the layout would, when the kind of support has no balance of its own.
void require_balance_of_kind(const Context& context, const QString& kind);

}  // namespace zelmina
