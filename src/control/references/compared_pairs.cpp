#include "control/references/compared_pairs.h"

#include "table/columns.h"
#include "table/field.h"

namespace zelmina {

Table compared_by(const Table& rows, const Columns& key, std::span<const ComparedPair> pairs) {
    // A key that a total line of either form reaches is a total of the comparison: the sum of a column in the grid
    // leaves it out, as it does every total line.
    constexpr IntColumn of_totals{u"of_totals"};
    const bool marks_totals = rows.has(col::calc_mark);
    Columns summed;
    for (const ComparedPair& pair : pairs) {
        summed.push_back(pair.first);
        summed.push_back(pair.second);
    }
    Columns kept = key;
    kept.insert(kept.end(), summed.begin(), summed.end());
    Table taken = rows.select(kept);
    if (marks_totals) {
        taken.add_column(integer_field(of_totals));
        for (std::size_t at = 0; at < rows.size(); ++at) taken[at][of_totals] = rows[at][col::calc_mark] ? 1 : 0;
        summed.push_back(of_totals);
    }
    Table result = taken.sum_by(key, summed);
    for (const ComparedPair& pair : pairs) result.add_column(amount_field(pair.deviation));
    if (marks_totals) result.add_column(logical_field(col::calc_mark));
    for (Row row : result) {
        for (const ComparedPair& pair : pairs) row[pair.deviation] = row[pair.first] - row[pair.second];
        if (marks_totals) row[col::calc_mark] = row[of_totals] > 0;
    }
    result.erase_if([&](ConstRow row) { return !any_deviation(row, pairs); });
    return marks_totals ? result.without({of_totals}) : result;
}

bool any_deviation(ConstRow row, std::span<const ComparedPair> pairs) {
    return std::ranges::any_of(pairs, [&](const ComparedPair& pair) { return row[pair.deviation] != 0; });
}

}  // namespace zelmina
