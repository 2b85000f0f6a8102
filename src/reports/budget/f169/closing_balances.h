#pragma once

// Part 1 of the receivables and payables, of the budget's 0503169 and of the institution's 0503769: the closing
// balance of a line is its opening balance with the increase less the decrease.

#include "table/table.h"

namespace zelmina {

class Context;

// What the lines are: those of a report being made, or the sums of reports as their organisations saved them (a
// view of several), whose closing balances were settled when each was saved.
enum class SettledLines { of_report, as_saved };

// Where the organisation of this INN has a turnover file for the report month, or the folder is of budgets, the
// closing balance comes from the postings, and a line where it is not so is marked (7); otherwise it is worked out.
// Lines as saved keep their closing balance and are marked likewise.
void settle_closing_balances(Table& lines, const Context& context, const QString& inn,
                             SettledLines lines_are = SettledLines::of_report);

// The test that a part is larger than its whole in size, whatever their signs: the long-term debt than the debt.
RowTest exceeds_in_size(const AmountColumn& part, const AmountColumn& whole);

}  // namespace zelmina
