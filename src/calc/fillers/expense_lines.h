#pragma once

// What the fillers of expenses share.

#include "calc/postings/filler_run.h"
#include "calc/postings/rule_matcher.h"

namespace zelmina {

// The parts of an expense code, for Matching::fields.
Fields expense_code_fields();

// For Matching::describe. The code is that of the rule's side when it has one, else of the other; the administrator
// is always the debit's when the debit has a code.
void take_expense_code(Row row, const RuleMatch& match);

// The kinds of expense that only sum others.
QStringList total_expense_kinds(const FillerRun& run);

// Names the total kinds among the candidates; `ending` says what becomes of their amounts.
void report_total_kinds(const FillerRun& run, const Table& candidates, const QString& form, const QString& ending);

// Of candidates that have their organisation, those with an amount, a code of `qfk` and a kind of expense that is not
// a total, summed into the detail lines of a form.
Table expense_lines(const FillerRun& run, const Table& candidates, const Columns& amounts);

// The rows that have an amount, summed by organisation and code, as detail lines named after their kind of expense.
Table summed_expense_lines(const FillerRun& run, const Table& rows, const Columns& amounts);

}  // namespace zelmina
