/*
 * Builds three grid columns for one compared pair, in the order first, second, deviation, all
 * sharing one width, amount mask and colour function.
 */
#include "ui/control/references/pair_columns.h"

#include "control/references/reference_scope.h"
#include "ui/control/references/reference_check.h"

namespace zelmina {

GridColumns pair_columns(const ComparedPair& pair, const PairCaptions& captions, int width) {
    // The deviation is copied into the function because the grid calls it after `pair` may be
    // gone.
    const auto colour = [deviation = pair.deviation](ConstRow row) {
        return row[deviation] != 0 ? reference_difference : QColor();
    };
    GridColumns columns;
    for (const auto& [column, caption] : {std::pair{pair.first, captions.first},
                                          {pair.second, captions.second},
                                          {pair.deviation, captions.deviation}}) {
        columns.push_back(
            {.column = column, .caption = caption, .width = width, .mask = reference_amount_mask, .colour = colour});
    }
    return columns;
}

}  // namespace zelmina
