#pragma once

// The reference table of one or more organisations in the layout of the consolidated one: each organisation's
// amounts stand in the columns of its budget's level, the scheme's totals are made anew, and the consolidated
// columns are the sum of the levels less what the consolidation excludes.
//
//     const Table layout = by_budget_level(members, scheme, {BudgetLevel::city_district}, layout_0503387());

#include <set>

#include "calc/by_level.h"

namespace zelmina {

struct ReferenceLayout {
    LevelMap levels;   // of `c4`, `f4`, `c5`, `f5`
    Columns kept;      // taken over from the organisation's last row of a line, not summed
    Columns codes;     // copied from the scheme line
    int passes;        // of the scheme's totals links
    Columns totalled;  // what the passes total
    struct Consolidated {
        AmountColumn into;
        Columns levels;
        std::optional<AmountColumn> less = {};
    };
    std::vector<Consolidated> consolidated;
    Columns amounts;  // of the result, in its order
};

// The consolidated 0503387: levels 1 to 5 apart, with the exclusions.
const ReferenceLayout& layout_0503387();
// The regional variant: the settlements together, no exclusions.
const ReferenceLayout& layout_0503387m();

// `members` has a row for each organisation and line, with `org_id`, `month_n`, `ctr`, the level's code in `inn`
// ("1" to "6") and the amounts. A level that is not in force places nothing. The result has a row for each
// organisation (ascending) and line of the scheme (by code) that holds an amount; a total line that the
// organisation did not report stays out, whatever its parts hold.
Table by_budget_level(const Table& members, const Table& scheme, const std::set<BudgetLevel>& in_force,
                      const ReferenceLayout& layout);

// The levels that the delivered copy of `org_sv` lists, or none when the year folder lacks it.
class YearFolder;
std::optional<std::set<BudgetLevel>> levels_in_force(const YearFolder& folder);

}  // namespace zelmina
