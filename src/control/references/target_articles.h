#pragma once

// "127-162" and "127-166": plan and execution by target article as the report on budget execution has them (0503127,
// or 0503117 for the budget itself) and as the explanatory note's 0503162 and 0503166 do.

#include "control/references/reference_scope.h"
#include "table/table.h"

namespace zelmina {

class Context;

namespace reference_col {
inline constexpr AmountColumn note_plan{u"n_plan"}, note_fact{u"n_fact"};  // of the attachment
}  // namespace reference_col

enum class NoteAttachment { results_162, programmes_166 };

// "117" for the budget itself outside the consolidated reports, else "127".
QString execution_form_of(const ReferenceSituation& situation);
// The form that a run reads: the budget itself is the one organisation of its scope, whoever the main window chose.
QString execution_form_of(const ReferenceRun& run);

// One row per target article (per programme against 0503166) that either form holds an amount for, in order, and a
// last row "ИТОГО" (`calc_mark`); no row when there is none. The execution report takes only the articles that the
// attachment carries. Fields cst, plan, n_plan, otkl1, fact, n_fact, otkl2.
Table target_articles(const Context& context, const ReferenceRun& run, NoteAttachment attachment);

}  // namespace zelmina
