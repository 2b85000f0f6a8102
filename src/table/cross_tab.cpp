/*
 * Turns the values of one column into columns of sums: the fields are laid out first from the
 * different keys, then each group's amounts are added into one line.
 */
#include "table/cross_tab.h"

#include <set>

namespace zelmina {

AmountColumn cross_column(int key) {
    return AmountColumn("n_" + QString::number(key).replace(u'-', u'_'));
}

Table cross_tab(const Table& source, const KeyOf& row_key, const IntColumn& across, const AmountColumn& amount) {
    Fields fields = source.without({across, amount}).fields();
    const std::vector<int> keys = source.values(across);
    for (const int key : std::set(keys.begin(), keys.end())) {
        fields.push_back(source.field(amount).renamed(cross_column(key)));
    }

    Table result(std::move(fields), source.name());
    for (const Table& group : source.group_by(row_key)) {
        const Row line = result.append(group.back());
        // The column exists for every key met here, since the set above took all source rows.
        for (ConstRow row : group) line[cross_column(row[across])] += row[amount];
    }
    return result;
}

}  // namespace zelmina
