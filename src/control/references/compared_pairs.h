#pragma once

// Two forms set beside each other code by code: each figure of the first form against its counterpart of the second,
// and the deviation of the two.

#include "table/table.h"

namespace zelmina {

struct ComparedPair {
    AmountColumn first, second, deviation;
};

// The rows summed by `key`, each pair's deviation worked out (first less second), and only the keys where a
// deviation is not zero. The rows must hold the key and both amounts of each pair; the deviations are added. Where
// the rows mark their total lines (`calc_mark`), a key that any of them reaches is marked so too.
Table compared_by(const Table& rows, const Columns& key, std::span<const ComparedPair> pairs);

// Whether any pair of the row differs.
bool any_deviation(ConstRow row, std::span<const ComparedPair> pairs);

}  // namespace zelmina
