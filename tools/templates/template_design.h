#pragma once

// Print templates that look like the official forms, drawn from descriptions.

#include "platform/workbook.h"
#include "reports/engine/printout.h"

namespace zelmina {

// `form` is resolved, as print_templates_of() gives it.
Workbook form_template(const PrintTemplate& form);

// Of an explanatory note: the requisites, its sections with room for the user's words, and the signatures.
Workbook note_template(const QString& okud, const QString& title, const QStringList& sections);

}  // namespace zelmina
