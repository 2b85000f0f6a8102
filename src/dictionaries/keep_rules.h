#pragma once

#include "dictionaries/catalog.h"

namespace zelmina {

// Whether a scheme update has anything to carry over in this table.
bool has_keep_rules(const Catalog& catalog);

// The newly delivered table with the values that the user set in the old one, as the catalog's keep rules say.
// A column that either table lacks stays as delivered. `month` is the month shown in the main window.
Table carry_over(const Catalog& catalog, const Table& old_rows, Table delivered, int month);

}  // namespace zelmina
