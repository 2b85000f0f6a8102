#pragma once

// Installing the scheme and template archives of the report year. A damaged archive, or a file that cannot be
// replaced, throws, changes nothing and does not count as applied.

#include "app/context.h"

namespace zelmina {

// Replaces schemes, control formulas and the like in one transaction, keeping what the user has set in them; the
// files of the archive's sub-folders go in with them.
// `month` is the one shown in the main window. Returns what to tell the user; nothing when there is no archive.
std::optional<QString> update_schemes(const Context& context, int month);

// The templates are replaced all together; those that the archive does not hold stay. Tells the user how it went.
void update_templates(const Context& context);

}  // namespace zelmina
