#pragma once

// The budget's consolidated 0503117 by budget element: its members of one element (the rural settlements "10" or
// the urban ones "13") summed on the lines of 0503317, a section at a time (classes "k_117dsv" incomes, "k_117rsv"
// expenses, "k_117isv" sources; base tables svdoh_117, svras_117, svist_117). The form list has no row for them:
// whoever opens one chooses the element first, and may then ask for the view of all elements beside 0503317.
//
//     const auto report = make_report(context, form, {.org_id = budget, .month = 12});
//     element_choice_of(*report)->choose_element(u"10");
//     report->load();
//     report->calculate();

#include "reports/engine/creport.h"

namespace zelmina {

class ByBudgetElement {
public:
    virtual ~ByBudgetElement() = default;

    // "10", "13"; empty for none. The report is loaded anew for it.
    virtual void choose_element(const QString& element) = 0;
    virtual const QString& element() const = 0;
    // The sum of the elements' saved rows (of the chosen element only, when one is) beside the settlements'
    // approved and executed amounts of the saved 0503317; a line that differs is marked 1 (approved) and 2
    // (executed) in its error code.
    virtual Table beside_317() = 0;
};

// Null for a report of another class.
ByBudgetElement* element_choice_of(creport& report);

}  // namespace zelmina
