#pragma once

#include <unordered_map>

#include "table/table.h"

namespace zelmina {

// Finds the rows of a table by key in constant time. It keeps its own copy of the table, and the rows that it
// returns last as long as it does. A key that holds null matches nothing.
//
//     const Lookup lines(scheme, {col::str_num});
//     if (const auto line = lines.find({row[col::str_num]})) row[col::k_name] = (*line)[col::k_name];
class Lookup {
public:
    Lookup(Table table, const KeyOf& key);

    const Table& table() const { return *table_; }

    bool contains(const Key& key) const { return rows_.contains(key); }
    // The first match.
    std::optional<ConstRow> find(const Key& key) const;
    // Every match, in the table's order.
    std::span<const ConstRow> all(const Key& key) const;

private:
    std::shared_ptr<const Table> table_;
    std::unordered_map<Key, std::vector<ConstRow>, KeyHash> rows_;
};

enum class Join {
    inner,  // a left row without a match is dropped
    left,   // it stays, with null in the taken columns
};

// A row for each match, in the order of the left rows and then of the right ones. It has the left columns and
// the `taken` columns of the right row, which replace left columns of the same names.
Table join(const Table& left, const KeyOf& left_key, const Lookup& right, const Columns& taken,
           Join kind = Join::inner);

}  // namespace zelmina
