#pragma once

// What the overdue debts of the budget's 0503169 part 2 and of the institution's 0503769 part 2 share: their
// columns, the lines that they take from part 1, their total lines and print, the codes of a package and the
// Keysystems step of debtors.

#include <vector>

#include "calc/debt_terms.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/printout.h"
#include "reports/engine/report_column.h"

namespace zelmina::overdue {

inline constexpr AmountColumn amount = col::c[2];
inline constexpr TextColumn arose{u"c3"}, due{u"c4"}, party_inn{u"c5"}, party_name{u"c6"};
inline constexpr TextColumn reason{u"c7"}, explanation{u"c8"};

// A debt's line is told apart by its side, part, account, code, dates and debtor.
const Columns& line_key();

// The columns of the month in which a debt arose and the month due, as the user enters them, and of its reason and
// explanation, picked by `pick` and red where a debt lacks them.
ReportColumn arose_column();
ReportColumn due_column();
ReportColumn reason_column(CodePicker pick);
ReportColumn explanation_column(CodePicker pick);

// A line of part 2 for each overdue sum of part 1 (its column 11), under the organisation and month.
void append_overdue(Table& rows, const Table& sums, int org_id, int month);

// The members' lines summed by account, code, dates and debtor, as lines of part 2 of this organisation and month.
Table summed_as_own(const Table& rows, int org_id, int month);

// A total line of the debts `covered`, made of `like`, under `caption` in the column of accounts and `role` in
// `rasdel`: it names no code, date, debtor or reason.
void append_total(Table& lines, ConstRow like, const Table& covered, const QString& caption, int role);

// The printed columns: the account, its name where `with_account_names`, the code, and each debt's amount, dates,
// debtor and reason.
std::vector<PrintColumn> printed_columns(bool with_account_names);

// A code of a package or of another program's file: without blanks, and of twenty characters.
QString package_code(const QString& code);

// Keysystems: the counterparty's INN of ten characters and the reason in the words of the classifier of reasons, on
// the lines of debts; `without_totals` drops the total lines first.
KeysystemsStep debtors_and_reasons(const creport& report, bool without_totals);

}  // namespace zelmina::overdue
