#pragma once

// A section whose scheme switches its intermediate totals off (`voc_itog`) keeps, of its computed rows, only those of
// the lines that the scheme marks `fromvoc`:
//
//     drop_intermediate_totals(rows, scheme, section);

#include "table/table.h"

namespace zelmina {

// The option is read from the first of the section's `fromvoc` lines; a section without such lines has it off, and
// then every computed row goes, whatever its section. Rows that were entered always stay. A row's line is the number
// its `str_num` holds, which may be a text with leading zeros.
void drop_intermediate_totals(Table& rows, const Table& scheme, int section);

}  // namespace zelmina
