#pragma once

// The cross-form control of the forms that are about to leave.

#include "control/result.h"
#include "exchange/export/offered_forms.h"

namespace zelmina {

struct ExportControl {
    enum class Verdict {
        not_passed,  // nothing was controlled, or a control did not reach its end
        passed,
        admissible,  // every deviation only needs an explanation
        errors,
    };

    Verdict verdict = Verdict::not_passed;
    Table rows = empty_control_rows();
    bool by_totals = false;  // the organisations leave as one, so the rows "Всего" decide and are shown
    bool deviates = false;   // also when a control stopped before its end: what it found is shown
    std::vector<Finding> findings = {};

    bool failed() const { return verdict == Verdict::not_passed || verdict == Verdict::errors; }
    bool has_deviations() const { return deviates; }
};

// Runs the controls that apply to the organisations of the directory, one after the other. `month` is the viewed one.
ExportControl control_before_export(const Context& context, const ExportedOrganisations& exported,
                                    const std::vector<OfferedForm>& forms, ControlPeriod period, int month);

// The verdict on the results of the controls that ran.
ExportControl judge_for_export(const std::vector<ControlResult>& results, bool is_grouped);

}  // namespace zelmina
