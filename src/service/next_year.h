#pragma once

#include "app/context.h"

namespace zelmina {

// Makes the year folder of `year` at `path` from the archive of an empty base, with the settings and the
// organisations of `current`. It is completed aside, and an existing base is replaced only after asking, and then
// whole or not at all. False, after telling the user why, when nothing was made.
bool create_next_year(const YearFolder& current, const Workplace& place, const QString& administrator_folder, int year,
                      const QString& path);

}  // namespace zelmina
