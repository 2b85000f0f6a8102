#pragma once

// "127-387": the reference table 0503387 against the expenses of the report it is drawn from (0503127, or the
// financial body's 0503124 or 0503117). Each computed expense line of the table's scheme is worked out anew from the
// first form's lines that its codes select, and set beside the plan and the execution that 0503387 has saved.

#include "control/references/reference_scope.h"

namespace zelmina {

class Context;

// The report that a reference table is compared with.
struct ReferenceSource {
    QString table;  // "kras_127", "mras_124", "mras_117"
    QString suffix() const { return table.right(3); }
};

// By the organisation in question: the financial body's own 0503124 where the scheme says so, 0503117 of a budget,
// else 0503127. `inn` is that of the only organisation in scope, or empty.
ReferenceSource reference_source(const ReferenceSituation& situation, const QString& inn);

// The lines of section 2 that have an amount, in line-code order: fields k_name, ctr, kod, c4 (plan of the first
// form), f4 (of 0503387), c5 (execution of the first form), f5 (of 0503387), calc_mark, pr (1 where they differ).
// The plan of 0503127 is the column that the reference table is calculated from, on both levels.
Table reference_lines_summary(const Context& context, const ReferenceScope& scope, const ReferenceSource& source);
// One line for each organisation that has rows of the first form: the fields of the summary with org_id and org_name.
Table reference_line_by_organisation(const Context& context, const ReferenceScope& scope, const ReferenceSource& source,
                                     const QString& ctr);

}  // namespace zelmina
