#pragma once

// The columns of a comparison by pairs: each figure of the first form, its counterpart of the second and their
// deviation, the three cells green where the deviation is not zero.

#include "control/references/compared_pairs.h"
#include "ui/grid/grid_column.h"

namespace zelmina {

struct PairCaptions {
    QString first, second, deviation = u"Отклонение"_s;
};

GridColumns pair_columns(const ComparedPair& pair, const PairCaptions& captions, int width = 0);

}  // namespace zelmina
