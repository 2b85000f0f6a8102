#pragma once

#include <functional>
#include <optional>

#include "table/column.h"
#include "table/value.h"

namespace zelmina {

class Table;

// A row of a table, for reading. It is a position: it stays valid while the table lives at the same
// address and its rows are only changed or appended. Reading a column that the table lacks throws.
class ConstRow {
public:
    ConstRow(const Table& table, std::size_t index) : table_(&table), index_(index) {}

    const Table& table() const { return *table_; }
    std::size_t index() const { return index_; }
    bool has(const ColumnName& column) const;

    // Null reads as blank, zero or false.
    template <class T>
    T operator[](const Column<T>& column) const {
        return value(column).template as<T>();
    }

    // Nothing when the cell is null or the table lacks the column: `row.get(voc_adm) == false` is the test
    // that null does not pass, and `row.get(voc_adm).value_or(false)` reads a column that may be absent.
    template <class T>
    std::optional<T> get(const Column<T>& column) const {
        if (!has(column) || value(column).is_null()) return std::nullopt;
        return (*this)[column];
    }

    // The references last until the table is next changed.
    const Value& value(const ColumnName& column) const;
    const Value& value(std::size_t position) const;

    Key key(const Columns& columns) const;

private:
    const Table* table_;
    std::size_t index_;
};

// The text of a column that the table may lack, without its blanks; empty where the table lacks the column.
QString trimmed_text_of(ConstRow row, const TextColumn& column);

template <class T>
class Cell;

// A row of a table, for reading and writing. What is written is stored by the rules of Field::stored().
class Row : public ConstRow {
public:
    Row(Table& table, std::size_t index) : ConstRow(table, index) {}

    template <class T>
    const Cell<T> operator[](const Column<T>& column) const {
        return Cell<T>(*this, position_of(column));
    }

    void set(const ColumnName& column, Value value) const { set(position_of(column), std::move(value)); }
    void set(std::size_t position, Value value) const;

    // Takes the cells of the columns that both rows have, or of the listed ones that both have.
    void assign(ConstRow source) const;
    void assign(ConstRow source, const Columns& columns) const;

private:
    std::size_t position_of(const ColumnName& column) const;
};

namespace detail {

// Lets a cell of a built-in type be read as that type, as the others are by deriving from theirs.
template <class T>
struct Plain {
    T held;
    operator T() const { return held; }
    operator Value() const { return held; }
};

template <class T>
using Readable = std::conditional_t<std::is_class_v<T>, T, Plain<T>>;

}  // namespace detail

// What row[column] gives: it reads as a T, and assigning to it writes the table.
// Only the temporary can be assigned to, so `auto x = row[column]; x = ...` does not compile.
template <class T>
class Cell : public detail::Readable<T> {
public:
    Cell(Row row, std::size_t position)
        : detail::Readable<T>{row.value(position).template as<T>()}, row_(row), position_(position) {}
    Cell(const Cell&) = default;

    void operator=(const T& value) const&& { row_.set(position_, value); }
    void operator=(const Cell& other) const&& { row_.set(position_, other.read()); }
    void operator+=(const T& value) const&& { row_.set(position_, T(read() + value)); }
    void operator-=(const T& value) const&& { row_.set(position_, T(read() - value)); }

private:
    T read() const { return *this; }

    Row row_;
    std::size_t position_;
};

using RowTest = std::function<bool(ConstRow)>;
using RowChange = std::function<void(Row)>;

// The test "this column holds this value": rows.filter(equals(col::rasdel, 2)).
template <class T>
RowTest equals(const Column<T>& column, std::type_identity_t<T> wanted) {
    return [column, value = Value(std::move(wanted))](ConstRow row) { return row.value(column) == value; };
}

// How the key of a row is made: from columns, `{col::org_id, col::kod}`, or by a function that returns a Key
// or a single value, `[](ConstRow row) { return slice(row[col::kod], 4, 17); }`.
class KeyOf {
public:
    KeyOf(std::initializer_list<ColumnName> columns) : columns_(columns) {}
    KeyOf(Columns columns) : columns_(std::move(columns)) {}

    template <std::invocable<ConstRow> Function>
    KeyOf(Function function) : compute_([function](ConstRow row) { return Key{function(row)}; }) {}

    // Empty for a computed key.
    const Columns& columns() const { return columns_; }

    Key operator()(ConstRow row) const { return compute_ ? compute_(row) : row.key(columns_); }

private:
    Columns columns_;
    std::function<Key(ConstRow)> compute_;
};

}  // namespace zelmina
