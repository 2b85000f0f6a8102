#pragma once

// What the fillers of the three sections of 0503738 share.

#include "calc/fillers/fillers.h"
#include "expr/expression.h"

namespace zelmina {

// The organisation's postings of the month that its instruction reports.
Postings postings_738(const FillerRun& run);
// The digits of the kinds of support whose accounts the organisation's kind reports.
QString admitted_digits(const FillerRun& run);
// What the scheme's conditions may name besides the row's own columns.
Names names_738(const FillerRun& run, const QString& digits);

}  // namespace zelmina
