/*
 * Indexes a table's rows by key and joins another table through that index. The index holds row
 * positions rather than cells, so the table sits behind a shared_ptr: its address stays the same
 * when a Lookup is moved.
 */
#include "table/lookup.h"

#include <algorithm>

namespace zelmina {

Lookup::Lookup(Table table, const KeyOf& key_of) : table_(std::make_shared<const Table>(std::move(table))) {
    rows_.reserve(table_->size());
    for (ConstRow row : *table_) {
        Key key = key_of(row);
        if (std::ranges::none_of(key, &Value::is_null)) rows_[std::move(key)].push_back(row);
    }
}

std::optional<ConstRow> Lookup::find(const Key& key) const {
    const auto matches = all(key);
    return matches.empty() ? std::nullopt : std::optional(matches.front());
}

std::span<const ConstRow> Lookup::all(const Key& key) const {
    const auto found = rows_.find(key);
    if (found == rows_.end()) return {};
    return found->second;
}

Table join(const Table& left, const KeyOf& left_key, const Lookup& right, const Columns& taken, Join kind) {
    std::vector<std::size_t> left_rows;
    std::vector<std::optional<ConstRow>> right_rows;
    for (ConstRow row : left) {
        const auto matches = right.all(left_key(row));
        right_rows.insert(right_rows.end(), matches.begin(), matches.end());
        if (matches.empty() && kind == Join::left) right_rows.emplace_back();
        // Gives each entry just added this left row's index. If row 0 has two matches and row 1
        // none, left_rows becomes 0, 0, 1 in a left join and 0, 0 in an inner one.
        left_rows.resize(right_rows.size(), row.index());
    }

    Table result = left.take(left_rows);
    for (const ColumnName& column : taken) {
        const Field& field = right.table().field(column);
        result.add_column(field);
        // Values of a left column with the same name must not survive in rows without a match.
        result.fill(column, {});
        result.alter_column(column, field);
        for (Row row : result) {
            if (const auto& match = right_rows[row.index()]) row.set(column, match->value(column));
        }
    }
    return result;
}

}  // namespace zelmina
