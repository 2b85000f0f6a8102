#pragma once

// The budget codes of a run's postings against the classifiers. A check tells the user which codes will not reach the
// report and marks their postings in `q02g`; it never stops the calculation.
// Without `vadm` every code has the administrator "000".

#include "calc/postings/filler_run.h"

namespace zelmina {

// проверка доходов, источников
void provdoh(FillerRun& run, bool vadm);
void provist(FillerRun& run, bool vadm);

// проверка расходов: first adds the postings' administrators, target articles and whole codes to the dictionaries,
// and at the end builds `qfk` anew.
void provras(FillerRun& run, bool vadm);

// The combined expense codes in use: a row of `ras_cl` for each `ved`, `rasd`, `cst` and `vid` (and `eco_st` up to
// 2015). A part that its classifier lacks is blank. Nameless codes of `ras_cl` get the name of their kind of expense.
Table join_ras(const Context& context);

// What an expense code is looked up by.
Key expense_key(ConstRow row);

// Adds to their classifiers, without names, those of these parts of the rows' expense codes that they lack.
void complete_classifiers(const Context& context, const Table& rows, const Columns& parts);

// The postings that may reach the incomes of 0503127. The others have accounts that contradict the chart of accounts
// or the income classifier, and are listed for the user, once for each fault.
Postings without_faulty_postings(const FillerRun& run);

}  // namespace zelmina
