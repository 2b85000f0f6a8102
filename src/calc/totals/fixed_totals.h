#pragma once

// Totals of the reference tables whose layout is fixed in the program rather than in links of a scheme: tables by
// account with one grand total, a table with one total in section 3, and tables by section whose section 3 is
// section 1 less section 2, some with shares in per cent.
//
//     rows = total_fixed_layout(rows, FixedLayout::by_section_with_shares, folder, inn);

#include "table/table.h"

namespace zelmina {

class YearFolder;

enum class FixedLayout {
    accounts_16,             // `chet`, `c2` to `c17`, and "Итого"
    accounts_12,             // `chet`, `c2` to `c13`, whose columns 6 to 13 repeat 2 to 5, and "Итого"
    one_total,               // `c2`, `c3` with a total "Итого" in section 3
    by_section,              // sections 1 to 4 of `c2` to `c4`, named from `templ64`
    by_section_with_shares,  // sections 1 to 4 of `c3` to `c12`, named from `templ79`, with shares in per cent
    by_section_of_budget,    // the same, whose section 3 is never cut for the result of execution
};

// The layout of a table by its kind: "qsprav20", "qsprav30" ... "q379"; none for any other.
std::optional<FixedLayout> fixed_layout_of(QStringView kind);

// The rows with their totals made anew. `inn` is the organisation's, which decides for `by_section_with_shares`
// whether section 3 shows the result of execution. A scheme that is missing throws, and nothing is changed.
Table total_fixed_layout(Table rows, FixedLayout layout, const YearFolder& folder, QStringView inn = {});

}  // namespace zelmina
