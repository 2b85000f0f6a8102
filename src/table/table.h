#pragma once

#include <memory>
#include <span>

#include "table/column_cells.h"
#include "table/columns.h"
#include "table/field.h"
#include "table/row.h"

namespace zelmina {

// Rows in memory, in order, whose columns keep their type, width and decimals through every operation.
// A table is a value: copies are cheap (columns are shared until one is written) and independent.
// Const operations return a new table and leave this one as it is.
//
//     Table lines = rows.filter([](ConstRow row) { return !row[col::calc_mark]; });
//     for (Row line : lines) line[col::saldo] = line[col::plan] - line[col::fact];
//     return lines.sum_by({col::org_id, col::kod});
class Table {
public:
    Table();
    // The name is only for messages.
    explicit Table(Fields fields, QString name = {});
    Table(std::initializer_list<Field> fields) : Table(Fields(fields)) {}

    // For readers of files: the cells of each field, all of one length and as Field::stored() gives them.
    static Table from_columns(Fields fields, std::vector<ColumnCells> columns, QString name = {});
    static Table from_columns(Fields fields, std::vector<std::vector<Value>> columns, QString name = {});

    const QString& name() const { return name_; }
    void set_name(QString name) { name_ = std::move(name); }

    // Columns.

    const Fields& fields() const;
    Columns columns() const;
    bool has(const ColumnName& column) const { return find_column(column).has_value(); }
    std::optional<std::size_t> find_column(const ColumnName& column) const {
        const int position = layout_->places[layout_->place_of(column)].position;
        return position < 0 ? std::nullopt : std::optional<std::size_t>(position);
    }
    // These two throw an error that names the table and the column when it is absent.
    std::size_t position_of(const ColumnName& column) const {
        if (const auto position = find_column(column)) return *position;
        throw_absent(column);
    }
    const Field& field(const ColumnName& column) const { return fields()[position_of(column)]; }
    // A column's cells, for reading a whole column at once; how they are kept is told in table/column_cells.h.
    const ColumnCells& cells(std::size_t position) const { return *columns_[position]; }

    // Adds an empty column at the end, unless the table has one of that name.
    void add_column(const Field& field);
    void add_columns(const Fields& fields);
    // Gives a column another name, width or decimals; its cells are stored anew.
    void alter_column(const ColumnName& column, const Field& field);
    void rename_column(const ColumnName& from, const ColumnName& to) { alter_column(from, field(from).renamed(to)); }

    Table select(const Columns& columns) const;
    Table without(const Columns& columns) const;  // those that are absent are passed over
    Table structure() const;                      // the same columns, no rows

    // Rows.

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Row operator[](std::size_t index) { return {*this, index}; }
    ConstRow operator[](std::size_t index) const { return {*this, index}; }
    ConstRow front() const { return {*this, 0}; }
    ConstRow back() const { return {*this, size_ - 1}; }

    template <class Owner, class Item>
    struct Iterator {
        Owner* table;
        std::size_t index;

        Item operator*() const { return {*table, index}; }
        void operator++() { ++index; }
        bool operator==(const Iterator&) const = default;
    };
    Iterator<Table, Row> begin() { return {this, 0}; }
    Iterator<Table, Row> end() { return {this, size_}; }
    Iterator<const Table, ConstRow> begin() const { return {this, 0}; }
    Iterator<const Table, ConstRow> end() const { return {this, size_}; }

    // Appending matches columns by name and drops the rest; what is not given is empty.
    // A value that cannot be stored throws and leaves the table as it was.
    Row append();
    Row append(ConstRow source);
    Row append(std::initializer_list<std::pair<ColumnName, Value>> cells);
    void append(const Table& source);
    // An empty row before the one at `index`.
    Row insert(std::size_t index);

    // Both return the number of rows that passed the test. An empty test passes every row for update(), count() and
    // the questions below; erase_if() must be given one.
    std::size_t erase_if(const RowTest& test);
    std::size_t update(const RowTest& test, const RowChange& change);
    void erase(std::size_t index);
    void clear();
    // One value for the whole column.
    void fill(const ColumnName& column, const Value& value);

    // Questions. The row that find() returns points into the table, so a temporary cannot be asked.

    std::optional<ConstRow> find(const RowTest& test) const&;
    std::optional<Row> find(const RowTest& test) &;
    void find(const RowTest& test) && = delete;
    bool any(const RowTest& test) const { return find(test).has_value(); }
    std::size_t count(const RowTest& test) const;
    Decimal sum(const ColumnName& column, const RowTest& test = {}) const;

    // The cell of the first row that passes the test (of the first row, without a test), or nothing.
    template <class T>
    std::optional<T> first(const Column<T>& column, const RowTest& test = {}) const {
        const auto row = find(test);
        return row ? row->get(column) : std::nullopt;
    }

    template <class T>
    std::vector<T> values(const Column<T>& column) const {
        std::vector<T> result;
        for (ConstRow row : *this) result.push_back(row[column]);
        return result;
    }

    // New tables.

    [[nodiscard]] Table filter(const RowTest& test) const;
    [[nodiscard]] Table take(std::span<const std::size_t> indexes) const;
    // Stable, ascending.
    [[nodiscard]] Table sorted_by(const KeyOf& key) const;
    // The first row of each key, in the table's order.
    [[nodiscard]] Table distinct(const KeyOf& key) const;

    // The rows of each key, in key order.
    [[nodiscard]] std::vector<Table> group_by(const KeyOf& key) const;

    // A row for each key, in key order. The summed columns (by default the amount columns of table/amounts.h
    // that are not part of the key) hold the group's sums, the others the cells of its last row.
    [[nodiscard]] Table sum_by(const KeyOf& key) const;
    [[nodiscard]] Table sum_by(const KeyOf& key, const Columns& summed) const;

    // The same fields and the same cells.
    friend bool operator==(const Table& left, const Table& right);
    // The same, and each cell of the same kind and the same down to the last blank.
    bool is_identical(const Table& other) const;

private:
    friend class Row;

    // The fields, and an open hash table from a column's key to its position: cells are read by name so often
    // that finding a column is inline.
    struct Layout {
        struct Slot {
            std::uint64_t key = 0;
            int position = -1;
        };

        explicit Layout(Fields given);

        std::size_t place_of(const ColumnName& name) const {
            const std::size_t mask = places.size() - 1;
            std::size_t at = (name.key() ^ name.key() >> 32) & mask;
            while (places[at].position >= 0 && places[at].key != name.key()) at = (at + 1) & mask;
            return at;
        }

        Fields fields;
        std::vector<Slot> places;
    };
    using Cells = ColumnCells;

    [[noreturn]] void throw_absent(const ColumnName& column) const;
    void set_fields(Fields fields);
    std::vector<Value>& writable(std::size_t position);
    std::shared_ptr<Cells> cells_from(const Table& source, const Field& field) const;
    Value stored(const Field& field, Value value) const;
    void store(std::size_t index, std::size_t position, Value value);
    void resize(std::size_t size);

    QString name_;
    std::shared_ptr<const Layout> layout_;
    std::vector<std::shared_ptr<Cells>> columns_;
    std::size_t size_ = 0;
};

}  // namespace zelmina
