#pragma once

#include "table/table.h"

namespace zelmina {

// The column of a cross table for one value of its column key: "n_12", and "n__3" for -3.
AmountColumn cross_column(int key);

// A row for each row key, in key order, with the other cells of its last source row; in place of `across` and
// `amount`, a column of sums for each value of `across`, in ascending order.
Table cross_tab(const Table& source, const KeyOf& row_key, const IntColumn& across, const AmountColumn& amount);

}  // namespace zelmina
