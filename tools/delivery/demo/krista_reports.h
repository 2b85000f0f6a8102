#pragma once

// What the budget's system of execution (Криста) exports of a chief administrator's or a recipient's expenses at the
// end of the year: a workbook of approved appropriations, limits and cash executed, by administrator, subsection,
// target article, expense kind and КОСГУ, which the act «127-Криста» sets against 0503127.

#include <QString>
#include <span>

#include "delivery/demo/books.h"
#include "delivery/demo/demo_folder.h"
#include "delivery/plain_workbook.h"

namespace zelmina::demo {

// The folder of a working folder in which the exported workbooks lie: "krista".
QString krista_folder_in(const QString& working_folder);

// The name of the workbook of one organisation, by its INN, or of a whole chapter, by its code.
QString expense_workbook_name(QStringView whose);

// The workbook's rows for the organisations, as the budget's system reads their accounts: the appropriations that each
// received, less what it passed on, its limits likewise, and what the financial body paid for it. A line for each
// code with its КОСГУ, a subtotal for each administrator without КОСГУ, and the total «Итого».
PlainRows expense_workbook_rows(const Municipality& municipality, std::span<const Organisation> whose,
                                const QString& heading);

// Writes the workbooks of the role that reconciles its 0503127 with them: the chief administrator has one for each of
// its four organisations and one for the chapter, the school its own.
void write_krista_reports(const QString& working_folder, Role role, const Municipality& municipality);

}  // namespace zelmina::demo
