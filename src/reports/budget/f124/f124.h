#pragma once

// 0503124, the financial body's report on the cash receipts and disbursements of a budget: what its sections share.

#include "calc/other_reports.h"
#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina {

namespace cash_col {
inline constexpr AmountColumn approved = col::c[4];
inline constexpr AmountColumn executed = col::c[5];
// Expenses and sources are executed in two ways.
inline constexpr AmountColumn on_obligations = col::c[6];
inline constexpr AmountColumn to_bank_accounts = col::c[7];
}  // namespace cash_col

// Columns 4 to 7 of expenses and sources. Column 4 is red in the rows that are `above_approved`, if given.
ReportColumns disbursement_columns(const RowTest& above_approved = {});
void total_disbursements(Table& lines);

// The family's description as this report has it: it has no "Свод", and its line codes are not exchanged.
FormDescription as_0503124(FormDescription form, const QString& templ_name, const PrintSheet& sheet, MemberSum members);

// The financial body's own report of budget activity is the sum of the other organisations' rows by `key`; any other
// is filled from postings.
MemberSum members_124(const creport& report, MemberRule::LeftOut left_out, const Columns& key);

// Whether codes must be of the level of the organisation's budget.
bool checks_budget_levels_124(const creport& report);

// How a table read from Криста becomes rows with whole income or source codes and these amounts.
KristaMap coded_124_krista_map(const Columns& amounts);

}  // namespace zelmina
