#pragma once

// "128-175" and "738-775": the report on obligations (0503128, the institutions' 0503738) against the four sections
// of the attachment on unfulfilled obligations (0503175, 0503775), code by code. Only the codes that differ are
// listed, with a subtotal for each section of the codes and a total for each section of the attachment.

#include "control/references/reference_scope.h"
#include "table/table.h"

namespace zelmina {

class Context;

namespace reference_col {
inline constexpr IntColumn report_section{u"rasdeln"};  // of the attachment, 1 to 4
inline constexpr AmountColumn cc21{u"cc21"}, cc22{u"cc22"}, cc23{u"cc23"}, cc24{u"cc24"}, cc3{u"cc3"};
inline constexpr AmountColumn above_plan{u"cc4"};  // column 6 less column 4 (or 5), where it is more
}  // namespace reference_col

// The columns of a pair of forms that the sections compare, by their printed numbers.
struct ObligationForms {
    QString first, attachment;     // "128" and "175", "738" and "775"
    int unfulfilled, unpaid;       // compared with sections 1 and 2
    int taken;                     // less the plan, with section 3
    int planned, limited;          // what section 3 subtracts: the plan, or the limits where no plan is given
    int competitive, by_contract;  // with the two columns of section 4
    // Whether the competitive column holds what was put to competition, as section 4's column 2 does (0503738), or
    // what is still being accepted at the date (0503128, whose column 6 nets what the contracts and the savings took
    // back). Then section 4 compares only what the contracts accepted, and shows the other two side by side.
    bool competitive_is_put_up = true;
};

ObligationForms obligations_of_budget();
ObligationForms obligations_of_institutions();

struct ObligationSections {
    Table rows;      // rasdeln, rasdel, kod, str_num, the first form's columns, cc21 ... cc3, cc4, otkl1 ... otkl5
    int subtracted;  // the column that section 3 subtracted from the obligations taken
};

ObligationSections obligation_sections(const Context& context, const ReferenceScope& scope,
                                       const ObligationForms& forms);

}  // namespace zelmina
