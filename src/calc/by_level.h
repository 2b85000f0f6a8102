#pragma once

// Members by budget level: the amounts of each member go into the columns of the level of its budget, so that a
// consolidated report shows the city districts, municipal districts and settlements side by side.
//
//     const LevelMap map{{col::c[4], BudgetLevel::municipal_district, c19},
//                        {col::c[7], BudgetLevel::municipal_district, ckor71, LevelPlacement::negated}};
//     Table placed = place_by_level(members, [&](ConstRow row) { return level_of_member(row[col::org_id]); }, map);
//     placed = placed.sum_by({col::ctr});
//
// A source column may go to several targets, one for each level, and a target may take several levels (the
// settlements together). A row whose level the map does not name places nothing, but keeps the columns that the map
// does not name at all.

#include "app/organisation_types.h"
#include "table/table.h"

namespace zelmina {

struct LevelPlacement {
    enum Sign { as_it_is = 1, negated = -1 };

    AmountColumn source;
    BudgetLevel level;
    AmountColumn target;
    Sign sign = as_it_is;
};

using LevelMap = std::vector<LevelPlacement>;

// The level that a level code names: the `inn` of a budget-level row of `org_sv`, "1" to "6". Anything else is none.
BudgetLevel level_of_code(QStringView code);

// Rows with the map's targets added and filled from the sources by each row's level; the sources that the map names
// are dropped unless they are targets too. Nothing is summed: the caller sums by its key.
Table place_by_level(const Table& rows, const std::function<BudgetLevel(ConstRow)>& level_of, const LevelMap& map);

// The targets of the map, in its order, each once.
Columns targets_of(const LevelMap& map);

}  // namespace zelmina
