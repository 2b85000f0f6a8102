#pragma once

// The control of the institutions' forms (instruction 33n). An institution stands in the directory once for each
// kind of its support, under one INN; its forms of budget activity (instruction 191n) stand under the INN's row of
// the budget's kind. All of them count for the INN's row of the state assignment, its base organisation, where
// the formulas compare them.

#include "control/formulas.h"
#include "control/result.h"
#include "control/run.h"
#include "control/year_map.h"

namespace zelmina {

inline constexpr QStringView mdk33 = u"mdk33", mdkgod33_table = u"mdkgod33";

// Gives every INN of the directory that has rows of kinds other than the budget's and the state assignment, and
// none of the state assignment, a row of it: a copy of one of its rows under a new id. The funds in temporary
// disposal of an INN that has the budget's kind are a state body's, not an institution's. One transaction, which looks
// at the directory as it stands before it appends, so that two stations never add twins.
void complete_institutions(const Context& context);

// Of the current control: every organisation of a chosen INN takes part, whatever its kind. Sets the run's map,
// participants, `innmy` and `prvidbud`.
void map_institutions(ControlRun& run);

// Of the control against last year: `innmy`, before the map of both years is made.
void choose_institution(ControlRun& run);
// The base kind and the kinds that count for it between the years: own income, temporary disposal, other purposes
// and capital investment.
YearMap::Kinds institution_kinds_between_years(const ControlRun& run);

// Throws when no chosen INN had an organisation of the state assignment last year.
void require_institutions_last_year(const ControlRun& run);

// Вид бюджета of the run: "0" the chief administrator's own report, "4" the financial body's own of a budget
// that it executes, "3" its budgets, "1" anybody else's.
QString institution_digit(const ControlRun& run);

// The formulas of the month, their operands and the verdict. They say nothing to the user, and throw when a table
// is missing or a condition is wrong.
ControlResult test_institution_formulas(ControlRun& run);
// Needs the run's last year.
ControlResult test_institution_formulas_between_years(ControlRun& run);

}  // namespace zelmina
