#pragma once

// The export's list of forms.

#include "app/form_list.h"
#include "control/request.h"

namespace zelmina {

class Context;
struct ExportedOrganisations;

struct OfferedForm {
    // How its last preparation went.
    enum class Mark { none, no_report, control_line, failed };

    FormRow form;
    QString form_kod, form_name;  // as the list shows them
    bool has_rows = false;        // of the month, for the chosen organisations
    bool exp_inc = false;         // ticked for export
    bool hidden = false;
    bool mes_inc = false, kv_inc = false, pgod_inc = false;  // due monthly, quarterly, half-yearly

    bool form_inc = false;  // prepared
    int kol = 0;            // how many organisations have it
    Mark mark = Mark::none;

    bool is_due(ControlPeriod period) const;
    QString marked_name() const;
};

// The forms that these organisations export, in the tree's order. Those that they have saved are ticked.
std::vector<OfferedForm> offered_forms(const Context& context, const ExportedOrganisations& exported, int month);

}  // namespace zelmina
