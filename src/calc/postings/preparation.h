#pragma once

// From turnover files to the postings of a run.

#include "calc/postings/filler_run.h"

namespace zelmina {

// Tells the user that the organisation's turnover file is not there.
void report_missing_file(const Context& context, const QString& inn, const QString& file);
// Whether the calculation of this INN (or code) stops without a turnover file of its own. A chapter's postings are in
// the budget's file, and so are those of every organisation of a budget whose organisations keep no files.
bool needs_own_turnover_file(const Context& context, const QString& inn);
// False, and the user told so, when the run's organisation needs a turnover file of its own and has none. Asked before
// the calculation is said to run.
bool has_needed_file(const FillerRun& run);

// Finds the files and reads the month into `q255`. False when it cannot, and the user has been told why.
// With `columns`, only these are read besides what the preparation itself needs.
bool read_month(FillerRun& run, const Columns& columns = {});

// Fills `q01`, `q02g`, `q324` and `qf125` from `q255`, as the run's `choice` says.
void select_postings(FillerRun& run);

// Of these postings, those of the run's INN, kind digits and bank accounts, with the columns of its kind of support.
Postings of_organisation(const FillerRun& run, const Postings& postings);

// `q01` for a form that has a column for each kind of support, even when the run is for all forms of one kind.
Postings of_all_kinds(const FillerRun& run);
// The balances that a financial body's selection leaves out because they name a counterparty.
Postings counterparty_balances_of_all_kinds(const FillerRun& run);

// The postings with the columns of this kind of support.
Postings with_kind(Postings postings, const SupportKind& kind);

// Adds to the directory the organisations that `q01` names and it lacks.
void register_organisations(FillerRun& run);

// Completes `prik` by the first digits of the accounts.
void tag_instructions(Postings& postings);

}  // namespace zelmina
