#pragma once

// What the district's treasury office sends the financial body for December: its report on the cash execution of
// the district's budget (0503151), in the treasury's own text, with lines of "RD" and a section digit; and, to the
// folder in which the financial body sums the budgets of the territory, its report on the execution of the
// consolidated budget by budget level (0503152), in the text of lines "KS_DOH", "KS_RAS" and "KS_IST".

#include <QString>

#include "delivery/demo/books.h"
#include "delivery/demo/demo_folder.h"

namespace zelmina::demo {

// The folder of a working folder in which its treasury files lie: "treasury".
QString treasury_folder_in(const QString& working_folder);

// The name of the budget's December 0503151 there.
QString cash_report_name();

// The treasury's report as it reads the budget's account: each receipt under its income code, each payment under
// its expense code (subsection, target article and kind, without КОСГУ), the change of the balance in and out, and
// the totals of the form's lines 010, 200, 450 and 500.
QByteArray cash_report_text(const Municipality& municipality);

// The name of the territory's December 0503152 in the treasury folder.
QString levels_report_name();

// The treasury's report by level: each receipt, payment and change of the balances under the code of the territory's
// reports by level, with what the district's budget (its account in the books), the urban and the rural settlement
// executed of it in the last three amounts; then the totals of the lines 010, 200, 450 and 500.
QByteArray levels_report_text(const Municipality& municipality);

// Writes the treasury files of the roles that receive them: the financial body and the body that sums the budgets.
void write_treasury_reports(const QString& working_folder, Role role, const Municipality& municipality);

}  // namespace zelmina::demo
