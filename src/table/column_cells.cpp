/*
 * Keeps a column either as plain cells or as a list of values with a place for each row, and moves
 * between the two. Choosing rows can keep the shared values; asking for cells to write gives them
 * up.
 */
#include "table/column_cells.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace zelmina {

ColumnCells::ColumnCells(std::vector<Value> values, std::vector<quint32> places)
    : values_(std::move(values)), places_(std::move(places)), by_values_(true) {
    // Reads the member, since the parameter has been moved from. Only builds with assertions check
    // this, so callers must pass valid places.
    assert(std::ranges::all_of(places_, [&](quint32 place) { return place < values_.size(); }));
}

ColumnCells::ColumnCells(std::size_t size, Value value)
    : values_{std::move(value)}, places_(size, 0), by_values_(true) {}

const Value& ColumnCells::at(std::size_t row) const {
    if (row >= size()) throw std::out_of_range("ColumnCells::at");
    return (*this)[row];
}

// Values {7, 9} with places {1, 0, 1} become {9, 7, 9}. The cells are gathered apart because
// `values_` is still being read.
std::vector<Value>& ColumnCells::plain() {
    if (!by_values_) return values_;
    std::vector<Value> cells;
    cells.reserve(places_.size());
    for (const quint32 place : places_) cells.push_back(values_[place]);
    values_ = std::move(cells);
    places_ = {};
    by_values_ = false;
    return values_;
}

ColumnCells ColumnCells::taken(std::span<const std::size_t> rows) const {
    // Two values for three rows stay shared; five values for three rows are copied out as three
    // cells. The shared list is taken whole, so it may hold values that no chosen row uses.
    if (by_values_ && values_.size() <= rows.size()) {
        std::vector<quint32> places;
        places.reserve(rows.size());
        for (const std::size_t row : rows) places.push_back(places_[row]);
        return {values_, std::move(places)};
    }
    std::vector<Value> cells;
    cells.reserve(rows.size());
    for (const std::size_t row : rows) cells.push_back((*this)[row]);
    return ColumnCells(std::move(cells));
}

// Compares cells, not places, so values {5} with places {0, 0} match a plain {5, 5}.
template <class Same>
bool ColumnCells::same_cells(const ColumnCells& other, Same same) const {
    if (size() != other.size()) return false;
    for (std::size_t row = 0; row < size(); ++row) {
        if (!same((*this)[row], other[row])) return false;
    }
    return true;
}

bool operator==(const ColumnCells& left, const ColumnCells& right) {
    return left.same_cells(right, [](const Value& a, const Value& b) { return a == b; });
}

bool ColumnCells::is_identical(const ColumnCells& other) const {
    return same_cells(other, [](const Value& a, const Value& b) { return a.is_identical(b); });
}

}  // namespace zelmina
