#pragma once

// An installation is updated by putting new files into the administrator's folder, and new dictionaries into
// the folder NEWVOC of a year.

#include "app/context.h"
#include "app/zemem.h"

namespace zelmina {

// административное обновление: copies newer programs and archives into the working folder, with their times.
// A file that cannot be copied stays as it was until the next start.
void admobnov(const Workplace& place, const Zemem& zemem, int resgod, int year);

// обновление классификаторов: the names of the dictionaries that have newer copies, each followed by an empty line.
QString klobnov(const Context& context);

}  // namespace zelmina
