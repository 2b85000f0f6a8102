// The operations of Table that gather rows by key.

#include <algorithm>
#include <unordered_map>

#include "table/amounts.h"
#include "table/table.h"

namespace zelmina {
namespace {

using Indexes = std::vector<std::size_t>;

// The keys of a table's rows, compared by row number. A key of columns is read where it lies,
// so that grouping a large table copies nothing.
class RowKeys {
public:
    RowKeys(const Table& table, const KeyOf& key) {
        for (const ColumnName& column : key.columns()) columns_.push_back(&table.cells(table.position_of(column)));
        if (!columns_.empty()) return;
        computed_.reserve(table.size());
        for (ConstRow row : table) computed_.push_back(key(row));
    }

    std::size_t hash(std::size_t row) const {
        if (columns_.empty()) return KeyHash{}(computed_[row]);
        std::size_t hash = 0;
        for (const auto* column : columns_) hash = hash * 1'000'003 + (*column)[row].hash();
        return hash;
    }

    bool equal(std::size_t left, std::size_t right) const {
        if (columns_.empty()) return computed_[left] == computed_[right];
        return std::ranges::all_of(columns_, [&](const auto* column) { return (*column)[left] == (*column)[right]; });
    }

    bool less(std::size_t left, std::size_t right) const {
        if (columns_.empty()) return computed_[left] < computed_[right];
        for (const auto* column : columns_) {
            if (const auto order = (*column)[left] <=> (*column)[right]; order != 0) return order < 0;
        }
        return false;
    }

private:
    std::vector<const std::vector<Value>*> columns_;
    std::vector<Key> computed_;
};

// The rows of each key, in the order in which the keys first occur.
std::vector<Indexes> gather(std::size_t size, const RowKeys& keys) {
    const auto hash = [&](std::size_t row) { return keys.hash(row); };
    const auto equal = [&](std::size_t left, std::size_t right) { return keys.equal(left, right); };
    std::unordered_map<std::size_t, std::size_t, decltype(hash), decltype(equal)> group_of(size / 4, hash, equal);

    std::vector<Indexes> groups;
    for (std::size_t row = 0; row < size; ++row) {
        const auto [found, is_new] = group_of.try_emplace(row, groups.size());
        if (is_new) groups.emplace_back();
        groups[found->second].push_back(row);
    }
    return groups;
}

std::vector<Indexes> groups_in_key_order(const Table& table, const KeyOf& key) {
    const RowKeys keys(table, key);
    std::vector<Indexes> groups = gather(table.size(), keys);
    std::ranges::sort(groups, [&](const Indexes& left, const Indexes& right) { return keys.less(left[0], right[0]); });
    return groups;
}

}  // namespace

Table Table::sorted_by(const KeyOf& key) const {
    Indexes order;
    order.reserve(size_);
    for (const Indexes& group : groups_in_key_order(*this, key)) order.insert(order.end(), group.begin(), group.end());
    return std::ranges::is_sorted(order) ? *this : take(order);
}

Table Table::distinct(const KeyOf& key) const {
    Indexes first_rows;
    for (const Indexes& group : gather(size_, RowKeys(*this, key))) first_rows.push_back(group.front());
    return take(first_rows);
}

std::vector<Table> Table::group_by(const KeyOf& key) const {
    std::vector<Table> tables;
    for (const Indexes& group : groups_in_key_order(*this, key)) tables.push_back(take(group));
    return tables;
}

Table Table::sum_by(const KeyOf& key) const {
    return sum_by(key, amount_columns(*this, key.columns()));
}

Table Table::sum_by(const KeyOf& key, const Columns& summed) const {
    const std::vector<Indexes> groups = groups_in_key_order(*this, key);
    Indexes last_rows;
    for (const Indexes& group : groups) last_rows.push_back(group.back());

    Table result = take(last_rows);
    for (const ColumnName& column : summed) {
        const std::size_t position = position_of(column);
        const Cells& amounts = cells(position);
        for (std::size_t group = 0; group < groups.size(); ++group) {
            Decimal total;
            for (const std::size_t row : groups[group]) total += amounts[row].as<Decimal>();
            result.store(group, position, total);
        }
    }
    return result;
}

}  // namespace zelmina
