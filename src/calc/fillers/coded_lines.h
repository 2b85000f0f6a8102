#pragma once

// What the fillers of incomes and sources share.

#include "app/code_rules.h"
#include "calc/postings/filler_run.h"

namespace zelmina {

// Of rows that have their organisation, those with an amount, summed by `kod` into lines that have no number yet.
Table coded_lines(const Table& rows, const Columns& amounts);

// The lines under the reporting codes of their classifier, summed. Those with an unknown code go, and so do those
// without amounts, except the lines 8xx of settlements, which have no code.
Table under_reporting_codes(const FillerRun& run, const Table& lines, CodeKind kind, bool voc_kodp);

}  // namespace zelmina
