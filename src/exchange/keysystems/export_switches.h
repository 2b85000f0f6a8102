#pragma once

// The switches of the Keysystems export, form by form: what the form's scheme says of administrators, income
// sub-kinds and totals, and what the composition table `klassot` sets for the export. The user may change the
// latter for one export; neither table is written.

#include "exchange/export/offered_forms.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina {

struct FormSwitches {
    QString form_num;
    KeysystemsFlags of_scheme;  // never null: a switch that the scheme lacks is off
    KeysystemsFlags exported;   // null where the composition table sets none
    int rasdel = 0;             // the section of the scheme that the switches belong to; 0: the whole scheme
    QString sxema;
};

// The forms of `klassot` that have a scheme and set a switch, among those ticked for export: first the accounts of
// 0503125 and 0503725 under their form's number, then the others. Nothing when the folder has no `klassot`.
std::vector<FormSwitches> keysystems_switches(const Context& context, const std::vector<OfferedForm>& ticked);

// The switches that the export uses for a form, by its number or its scheme; none when the list has no row.
std::optional<KeysystemsFlags> exported_switches(const std::vector<FormSwitches>& switches, const FormRow& form);

}  // namespace zelmina
