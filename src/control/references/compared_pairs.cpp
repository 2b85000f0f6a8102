#include "control/references/compared_pairs.h"

#include "table/field.h"

namespace zelmina {

Table compared_by(const Table& rows, const Columns& key, std::span<const ComparedPair> pairs) {
    Columns summed;
    for (const ComparedPair& pair : pairs) {
        summed.push_back(pair.first);
        summed.push_back(pair.second);
    }
    Table result = rows.select([&] {
                           Columns kept = key;
                           kept.insert(kept.end(), summed.begin(), summed.end());
                           return kept;
                       }())
                       .sum_by(key, summed);
    for (const ComparedPair& pair : pairs) result.add_column(amount_field(pair.deviation));
    for (Row row : result) {
        for (const ComparedPair& pair : pairs) row[pair.deviation] = row[pair.first] - row[pair.second];
    }
    result.erase_if([&](ConstRow row) { return !any_deviation(row, pairs); });
    return result;
}

bool any_deviation(ConstRow row, std::span<const ComparedPair> pairs) {
    return std::ranges::any_of(pairs, [&](const ComparedPair& pair) { return row[pair.deviation] != 0; });
}

}  // namespace zelmina
