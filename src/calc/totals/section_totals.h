#pragma once

#include "table/table.h"

namespace zelmina {

// itog_click123: the lines of a budget execution report that add up lines of several sections, such as the result
// of execution. `sections` holds the rows of incomes, expenses and perhaps sources, in that order; the result is
// the last of them with those lines computed anew through the scheme's links.
// A computed line takes its `maska` from the scheme's `mask_column`, when one is given.
Table itog_click123(const Table& scheme, const std::vector<Table>& sections, const ColumnName& mask_column = {});

}  // namespace zelmina
