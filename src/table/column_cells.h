#pragma once

#include <iterator>
#include <span>
#include <vector>

#include "table/value.h"

namespace zelmina {

// The cells of one column of a table, in the order of its rows. A column is kept in one of two ways:
//
// - by its different values, each kept once, and for each row the place of its value among them: a column read from a
//   file, a column of one value and a choice of rows from such a column. A cell takes four bytes in place of a
//   value's 32, and the memory of a text is counted once for the column, not once for each cell, so that a large
//   file read into a table fills, clears and frees a few times less memory. Two places may hold equal values ("1.5"
//   and "1.50" read from the bytes of a number), so the same place tells the same value, and not the other way round;
// - plainly, a value for each row: a column that is written. Writing a column kept by its values makes it plain first.
//
// Reading a cell is the same either way.
class ColumnCells {
public:
    ColumnCells() = default;
    explicit ColumnCells(std::vector<Value> cells) : values_(std::move(cells)) {}
    // Each place is one of the values'.
    ColumnCells(std::vector<Value> values, std::vector<quint32> places);
    // The same value in each of `size` rows.
    ColumnCells(std::size_t size, Value value);

    std::size_t size() const { return by_values_ ? places_.size() : values_.size(); }
    bool empty() const { return size() == 0; }
    const Value& operator[](std::size_t row) const { return by_values_ ? values_[places_[row]] : values_[row]; }
    // Throws std::out_of_range past the end.
    const Value& at(std::size_t row) const;

    // Kept by its values: values() are the different ones and places() the place of each row's among them. A plain
    // column has no places, and its values are the cells.
    bool is_by_values() const { return by_values_; }
    std::span<const Value> values() const { return values_; }
    std::span<const quint32> places() const { return places_; }

    // The cells to be written, the column made plain.
    std::vector<Value>& plain();
    // The cells of these rows, in this order. They are kept by the same values where those are no more than the rows.
    ColumnCells taken(std::span<const std::size_t> rows) const;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Value;
        using difference_type = std::ptrdiff_t;
        using pointer = const Value*;
        using reference = const Value&;

        Iterator() = default;
        Iterator(const ColumnCells* cells, std::size_t row) : cells_(cells), row_(row) {}

        const Value& operator*() const { return (*cells_)[row_]; }
        const Value* operator->() const { return &**this; }
        Iterator& operator++() {
            ++row_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++row_;
            return before;
        }
        friend difference_type operator-(const Iterator& left, const Iterator& right) {
            return difference_type(left.row_) - difference_type(right.row_);
        }
        bool operator==(const Iterator& other) const { return row_ == other.row_; }

    private:
        const ColumnCells* cells_ = nullptr;
        std::size_t row_ = 0;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

    // Cell by cell, by Value's == and by Value::is_identical.
    friend bool operator==(const ColumnCells& left, const ColumnCells& right);
    bool is_identical(const ColumnCells& other) const;

private:
    template <class Same>
    bool same_cells(const ColumnCells& other, Same same) const;

    std::vector<Value> values_;
    std::vector<quint32> places_;
    bool by_values_ = false;
};

}  // namespace zelmina
