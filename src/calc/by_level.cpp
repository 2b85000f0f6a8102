/*
 * Moves amounts into columns chosen by each row's budget level, as a LevelMap lists them.
 * place_by_level() works out the targets and the columns to drop, then fills each row from its
 * untouched source row, so the order of placements does not change what is read. Rows keep their
 * number and order.
 */
#include "calc/by_level.h"

#include <algorithm>

#include "table/field.h"

namespace zelmina {

BudgetLevel level_of_code(QStringView code) {
    bool number = false;
    const int level = code.trimmed().toInt(&number);
    // The range is checked before the cast, so text that is no number, or one outside the levels,
    // gives none.
    if (!number || level < int(BudgetLevel::region) || level > int(BudgetLevel::federal)) return BudgetLevel::none;
    return BudgetLevel(level);
}

Columns targets_of(const LevelMap& map) {
    Columns targets;
    for (const LevelPlacement& placement : map) {
        if (std::ranges::find(targets, ColumnName(placement.target)) == targets.end())
            targets.push_back(placement.target);
    }
    return targets;
}

Table place_by_level(const Table& rows, const std::function<BudgetLevel(ConstRow)>& level_of, const LevelMap& map) {
    const Columns targets = targets_of(map);
    Columns sources;
    for (const LevelPlacement& placement : map) {
        // A source that is also a target is not dropped, since its column is needed for the
        // result.
        const bool target = std::ranges::find(targets, ColumnName(placement.source)) != targets.end();
        if (!target && std::ranges::find(sources, ColumnName(placement.source)) == sources.end())
            sources.push_back(placement.source);
    }

    Table placed = rows.without(sources);
    for (const ColumnName& target : targets) {
        if (!placed.has(target)) placed.add_column(amount_field(target));
    }
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const ConstRow source = rows[index];
        const Row row = placed[index];
        // Read every source before a target is written: a column may be both.
        std::vector<Decimal> values;
        // One value for each placement, in the map's order, so that values[k] belongs to map[k];
        // an empty source counts as 0.
        for (const LevelPlacement& placement : map) values.push_back(source.get(placement.source).value_or(0));
        // Targets are cleared for every row, even one whose level matches nothing, so that an
        // amount already in such a column is not summed later.
        for (const ColumnName& target : targets) row.set(target, Decimal(0));

        const BudgetLevel level = level_of(source);
        for (std::size_t k = 0; k < map.size(); ++k) {
            if (map[k].level != level) continue;
            const AmountColumn target = map[k].target;
            // Added, not assigned, as several placements may share a target: 100 as it is and 30
            // negated leave 70.
            row[target] = row[target] + values[k] * Decimal(int(map[k].sign));
        }
    }
    return placed;
}

}  // namespace zelmina
