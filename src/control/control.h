#pragma once

// The cross-form control (МДК, междокументный контроль) of the saved forms of the report month: fixed preliminary
// checks, then the formulas of a formula table.
//
//     AskingSink sink(context.dialogs());
//     const ControlResult result = mdkst(context, {.period = ControlPeriod::monthly, .chosen = {one}, .idmy = one.id},
//     sink); if (result.status == ControlStatus::clean) ...
//
// A run itself tells the user that it found no errors, or why it did not happen; deviations are the caller's to
// show, and a clean run is the caller's to stamp.

#include "control/finding.h"
#include "control/request.h"
#include "control/result.h"

namespace zelmina {

class Context;

// The budget reports of instruction 191n, by the table `mdk`. Every organisation of the base kind or of kind 3
// that has one of the chosen INNs takes part.
ControlResult mdkst(const Context& context, const ControlRequest& request, FindingSink& sink);

// The financial body's consolidated report, by the table `mdkuf`. Whoever is chosen, it controls the budget
// code's own organisation.
ControlResult mdkuf(const Context& context, const ControlRequest& request, FindingSink& sink);

// This year's budget reports against last year's ("МДК с прошлым годом"), by the table `mdkgod`: the opening of the
// year against last year's closing, and this year's figures against those of the same date a year ago. Whatever
// kind of support and year a figure was saved under, it counts for the base organisation of its INN this year.
ControlResult mdkprgod(const Context& context, const ControlRequest& request, FindingSink& sink);

// The consolidated report against last year's ("МДК с прошлым годом"), by the table `mdkufgod`: this year's report
// month against last year's December, for the budget code's own organisation whoever is chosen. Before the formulas,
// except in a monthly run, the opening of 0503324's part 1 is compared with last year's closing; declining to go on
// does not keep the formulas from being tested, nor a run that finds nothing from saying so, but the run does not
// pass.
ControlResult mdkgoduf(const Context& context, const ControlRequest& request, FindingSink& sink);
// The same by the older set of columns and forms, without the check of 0503324. No window offers it.
ControlResult mdkgoduf0(const Context& context, const ControlRequest& request, FindingSink& sink);

// The institutions' forms (instruction 33n), by the table `mdk33`: every organisation of a chosen INN takes part,
// and counts for the INN's organisation of the state assignment. Before it reads the directory, the run gives every
// INN that has other kinds of an institution's support but not that one a row of it.
ControlResult mdkst33(const Context& context, const ControlRequest& request, FindingSink& sink);

// The institutions' forms against last year's, by the table `mdkgod33`. It tests the formulas even after a stop,
// which only keeps it from being clean.
ControlResult mdkgod33(const Context& context, const ControlRequest& request, FindingSink& sink);

}  // namespace zelmina
