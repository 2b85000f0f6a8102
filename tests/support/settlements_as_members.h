#pragma once

// The demo's financial body leaves the settlements' budgets, whose files it holds, out of its own forms: their `krn`
// is "0". The tests of the forms that consolidate a budget with the budgets of its levels have it count them among its
// members, as a body whose directory takes them into its consolidation would.

#include <algorithm>

#include "delivery/demo/municipality.h"
#include "storage/year_folder.h"
#include "table/columns.h"

namespace zelmina {

inline void count_the_settlements_as_members(YearFolder& folder) {
    const auto of_a_settlement = [](ConstRow row) {
        return std::ranges::any_of(demo::settlements,
                                   [&](const demo::Settlement& settlement) { return row[col::id] == settlement.id; });
    };
    folder.transact([&](Transaction& change) {
        change.update(u"org", {.where = of_a_settlement}, [](Row row) { row[TextColumn(u"krn")] = ""; });
    });
}

}  // namespace zelmina
