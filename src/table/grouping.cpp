// The operations of Table that gather rows by key.

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <numeric>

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
        if (!columns_.empty()) {
            hash_columns(table.size());
            return;
        }
        computed_.reserve(table.size());
        for (ConstRow row : table) computed_.push_back(key(row));
    }

    std::size_t hash(std::size_t row) const { return columns_.empty() ? KeyHash{}(computed_[row]) : hashes_[row]; }

    bool equal(std::size_t left, std::size_t right) const {
        if (columns_.empty()) return computed_[left] == computed_[right];
        return std::ranges::all_of(columns_, [&](const ColumnCells* column) {
            return (column->is_by_values() && column->places()[left] == column->places()[right]) ||
                   (*column)[left] == (*column)[right];
        });
    }

    bool less(std::size_t left, std::size_t right) const {
        if (columns_.empty()) return computed_[left] < computed_[right];
        for (const auto* column : columns_) {
            if (const auto order = (*column)[left] <=> (*column)[right]; order != 0) return order < 0;
        }
        return false;
    }

    // Empty for a computed key.
    const std::vector<const ColumnCells*>& columns() const { return columns_; }

private:
    // Column by column. A column kept by its values has each value hashed once. Elsewhere equal texts may share their
    // memory, so a text is known by its characters' address and length, and one whose characters were hashed lately
    // takes that hash.
    void hash_columns(std::size_t size) {
        struct Hashed {
            const QChar* characters = nullptr;
            qsizetype length = -1;
            std::size_t hash = 0;
        };
        std::array<Hashed, 64> lately;
        std::vector<std::size_t> of_values;
        hashes_.assign(size, 0);
        for (const ColumnCells* column : columns_) {
            if (column->is_by_values()) {
                of_values.clear();
                for (const Value& value : column->values()) of_values.push_back(value.hash());
                const std::span<const quint32> places = column->places();
                for (std::size_t row = 0; row < size; ++row) {
                    hashes_[row] = hashes_[row] * 1'000'003 + of_values[places[row]];
                }
                continue;
            }
            lately.fill({});
            for (std::size_t row = 0; row < size; ++row) {
                const Value& cell = (*column)[row];
                std::size_t hash;
                if (const QString* text = cell.get_if<QString>()) {
                    Hashed& known = lately[(quintptr(text->constData()) >> 4 ^ quintptr(text->size())) % lately.size()];
                    if (known.characters != text->constData() || known.length != text->size())
                        known = {text->constData(), text->size(), cell.hash()};
                    hash = known.hash;
                } else {
                    hash = cell.hash();
                }
                hashes_[row] = hashes_[row] * 1'000'003 + hash;
            }
        }
    }

    std::vector<const ColumnCells*> columns_;
    std::vector<std::size_t> hashes_;
    std::vector<Key> computed_;
};

// Each row's group, the groups numbered in the order in which their keys first occur. Every group is one number in
// one vector, so that grouping a large table allocates nothing for each of its groups.
struct Grouping {
    std::vector<std::uint32_t> of_row;
    Indexes first_rows;  // of each group
};

// An open hash table of group numbers, which keeps each group's hash beside it. It grows with the groups, not with the
// rows: a large table mostly has few groups, whose table then stays in the processor's cache.
Grouping gather(std::size_t size, const RowKeys& keys) {
    struct Slot {
        std::size_t hash = 0;
        std::uint32_t group = std::numeric_limits<std::uint32_t>::max();
    };
    std::vector<Slot> slots(std::bit_ceil(std::min<std::size_t>(size * 2 + 16, 1024)));
    std::size_t mask = slots.size() - 1;
    const auto grow = [&] {
        std::vector<Slot> grown(slots.size() * 4);
        mask = grown.size() - 1;
        for (const Slot& slot : slots) {
            if (slot.group == std::numeric_limits<std::uint32_t>::max()) continue;
            std::size_t at = (slot.hash ^ slot.hash >> 29) & mask;
            while (grown[at].group != std::numeric_limits<std::uint32_t>::max()) at = (at + 1) & mask;
            grown[at] = slot;
        }
        slots = std::move(grown);
    };

    Grouping grouping;
    grouping.of_row.resize(size);
    // A row is compared with the last row of a group, not the first: rows come in runs, and the last one is mostly
    // near, where the first has long left the processor's cache.
    Indexes last_rows;
    for (std::size_t row = 0; row < size; ++row) {
        if (grouping.first_rows.size() * 2 >= slots.size()) grow();
        const std::size_t hash = keys.hash(row);
        std::size_t at = (hash ^ hash >> 29) & mask;
        while (slots[at].group != std::numeric_limits<std::uint32_t>::max() &&
               (slots[at].hash != hash || !keys.equal(last_rows[slots[at].group], row))) {
            at = (at + 1) & mask;
        }
        if (slots[at].group == std::numeric_limits<std::uint32_t>::max()) {
            slots[at] = {hash, std::uint32_t(grouping.first_rows.size())};
            grouping.first_rows.push_back(row);
            last_rows.push_back(row);
        }
        grouping.of_row[row] = slots[at].group;
        last_rows[slots[at].group] = row;
    }
    return grouping;
}

// The place in order of each group's value in one column, among the different values of the column: values that
// order alike have the same place. Each value is compared only while the different ones are put in order.
std::vector<std::uint32_t> places_in_order(const ColumnCells& cells, const Indexes& first_rows) {
    struct Slot {
        std::size_t hash = 0;
        std::uint32_t value = std::numeric_limits<std::uint32_t>::max();
    };
    std::vector<Slot> slots(std::bit_ceil(first_rows.size() * 2 + 16));
    const std::size_t mask = slots.size() - 1;
    Indexes different;  // a row of each different value
    std::vector<std::uint32_t> value_of(first_rows.size());
    for (std::size_t group = 0; group < first_rows.size(); ++group) {
        const Value& cell = cells[first_rows[group]];
        const std::size_t hash = cell.hash();
        std::size_t at = (hash ^ hash >> 29) & mask;
        while (slots[at].value != std::numeric_limits<std::uint32_t>::max() &&
               (slots[at].hash != hash || !(cells[different[slots[at].value]] == cell))) {
            at = (at + 1) & mask;
        }
        if (slots[at].value == std::numeric_limits<std::uint32_t>::max()) {
            slots[at] = {hash, std::uint32_t(different.size())};
            different.push_back(first_rows[group]);
        }
        value_of[group] = slots[at].value;
    }
    std::vector<std::uint32_t> order(different.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, [&](std::uint32_t left, std::uint32_t right) {
        return cells[different[left]] < cells[different[right]];
    });
    std::vector<std::uint32_t> place(different.size());
    for (std::size_t at = 0, next = 0; at < order.size(); ++at) {
        if (at > 0 && cells[different[order[at - 1]]] < cells[different[order[at]]]) ++next;
        place[order[at]] = std::uint32_t(next);
    }
    for (std::uint32_t& value : value_of) value = place[value];
    return value_of;
}

// The groups in key order. A key of columns is put in order by the places of its values, column by column.
std::vector<std::uint32_t> groups_in_order(const Grouping& grouping, const RowKeys& keys) {
    const std::size_t groups = grouping.first_rows.size();
    std::vector<std::uint32_t> order(groups);
    std::iota(order.begin(), order.end(), 0);
    if (keys.columns().empty()) {
        std::ranges::sort(order, [&](std::uint32_t left, std::uint32_t right) {
            return keys.less(grouping.first_rows[left], grouping.first_rows[right]);
        });
        return order;
    }
    const std::size_t width = keys.columns().size();
    std::vector<std::uint32_t> places(groups * width);
    for (std::size_t column = 0; column < width; ++column) {
        const std::vector<std::uint32_t> of_column = places_in_order(*keys.columns()[column], grouping.first_rows);
        for (std::size_t group = 0; group < groups; ++group) places[group * width + column] = of_column[group];
    }
    std::ranges::sort(order, [&](std::uint32_t left, std::uint32_t right) {
        const auto* a = places.data() + left * width;
        const auto* b = places.data() + right * width;
        return std::lexicographical_compare(a, a + width, b, b + width);
    });
    return order;
}

// The same with the groups numbered in key order.
Grouping in_key_order(const Table& table, const KeyOf& key) {
    const RowKeys keys(table, key);
    Grouping grouping = gather(table.size(), keys);
    const std::vector<std::uint32_t> order = groups_in_order(grouping, keys);
    std::vector<std::uint32_t> place(order.size());
    for (std::uint32_t at = 0; at < order.size(); ++at) place[order[at]] = at;
    for (std::uint32_t& group : grouping.of_row) group = place[group];
    Indexes first_rows(order.size());
    for (std::uint32_t at = 0; at < order.size(); ++at) first_rows[at] = grouping.first_rows[order[at]];
    grouping.first_rows = std::move(first_rows);
    return grouping;
}

// The rows of all groups one after the other, in the groups' order and in the table's within each; `starts` gets
// where each group begins, and its end.
Indexes rows_by_group(const Grouping& grouping, Indexes& starts) {
    starts.assign(grouping.first_rows.size() + 1, 0);
    for (const std::uint32_t group : grouping.of_row) ++starts[group + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    Indexes rows(grouping.of_row.size());
    Indexes next(starts.begin(), starts.end() - 1);
    for (std::size_t row = 0; row < grouping.of_row.size(); ++row) rows[next[grouping.of_row[row]]++] = row;
    return rows;
}

}  // namespace

Table Table::sorted_by(const KeyOf& key) const {
    Indexes starts;
    const Indexes order = rows_by_group(in_key_order(*this, key), starts);
    return std::ranges::is_sorted(order) ? *this : take(order);
}

Table Table::distinct(const KeyOf& key) const {
    return take(gather(size_, RowKeys(*this, key)).first_rows);
}

std::vector<Table> Table::group_by(const KeyOf& key) const {
    Indexes starts;
    const Indexes rows = rows_by_group(in_key_order(*this, key), starts);
    std::vector<Table> tables;
    tables.reserve(starts.size() - 1);
    for (std::size_t group = 0; group + 1 < starts.size(); ++group) {
        tables.push_back(take(std::span(rows).subspan(starts[group], starts[group + 1] - starts[group])));
    }
    return tables;
}

Table Table::sum_by(const KeyOf& key) const {
    return sum_by(key, amount_columns(*this, key.columns()));
}

Table Table::sum_by(const KeyOf& key, const Columns& summed) const {
    const Grouping groups = in_key_order(*this, key);
    Indexes last_rows(groups.first_rows.size());
    for (std::size_t row = 0; row < size_; ++row) last_rows[groups.of_row[row]] = row;

    Table result = take(last_rows);
    std::vector<Decimal> totals;
    for (const ColumnName& column : summed) {
        const std::size_t position = position_of(column);
        const Cells& amounts = cells(position);
        totals.assign(last_rows.size(), Decimal());
        for (std::size_t row = 0; row < size_; ++row) totals[groups.of_row[row]] += amounts[row].as<Decimal>();
        for (std::size_t group = 0; group < totals.size(); ++group) result.store(group, position, totals[group]);
    }
    return result;
}

}  // namespace zelmina
