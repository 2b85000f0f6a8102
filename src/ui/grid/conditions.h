#pragma once

// What the filter and the find window test a cell for.

#include "table/column.h"
#include "table/value.h"

namespace zelmina {

struct ColumnFilter {
    enum class Sign { contains, excludes, empty, not_empty, greater, less, equal, unequal };

    int column = 0;  // of the grid
    Sign sign = Sign::contains;
    QString text = {};
    int position = 0;  // where the text must stand, from 1; 0 for anywhere
    Decimal number = {};

    // A text to look for that is empty, or a text beside "empty", is no condition.
    bool is_condition() const;
    bool passes(const Value& cell) const;
};

class Search {
public:
    // With `whole` a cell must equal the value, otherwise hold it. Numbers take part only when the value is one.
    Search(const QString& value, bool whole, std::optional<int> column = {});

    bool matches(int column, const Value& cell) const;

private:
    QString text_;
    bool numeric_;
    bool whole_;
    std::optional<int> column_;
};

}  // namespace zelmina
