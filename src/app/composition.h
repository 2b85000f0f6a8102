#pragma once

// `klassot`, the composition of forms: for whom and when this year folder makes and exports each form.

#include "app/form_list.h"

namespace zelmina {

// The rows with the statuses that the table gives them.
std::vector<FormRow> with_composition(std::vector<FormRow> forms, YearFolder& folder);

// Writes the table anew from the list. The periods and export options that were set are kept.
void ot_list(YearFolder& folder, const FormList& forms, const Membase& settings);

}  // namespace zelmina
