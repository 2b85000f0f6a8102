#pragma once

// Rows of one section of a consolidated 0503317 (`org_id`, `kod` and their amounts), laid on a fresh copy of the
// scheme `templ317` for every organisation, and the scheme's lines computed anew through its fifteen total columns:
//
//     const Table lines = on_fresh_scheme317(folder.read(u"templ317"), expenses, {.section = 2, .org_id = budget});
//
// Unlike the totals of a saved report, every line starts from zero: a total takes what its parts give, zeros
// included, and only the lines that the scheme shows are overwritten.

#include "table/table.h"

namespace zelmina {

struct FreshScheme317 {
    int section = 0;         // the section that the rows belong to
    int org_id = 0;          // whose scheme rows that are empty are laid on; 0 or empty rows: only the section's lines
    ColumnName single = {};  // where given, this amount column alone is taken and totalled, without `saldo`
};

// One row per organisation and line of the scheme, in the organisations' order, with the printed line code in
// `schem_str` and the line number as text in `str_num`. A total line that is not shown counts as a plain line.
// Where several rows share an organisation and a code, the first of them is taken, not their sum.
Table on_fresh_scheme317(const Table& scheme, const Table& rows, const FreshScheme317& how);

}  // namespace zelmina
