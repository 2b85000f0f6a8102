/*
 * Keeps a table as a row count, an unchanging layout of fields and one object of cells for each
 * column, layout and columns being matched by position. Copies of a table hold the same layout and
 * column objects: writing a cell goes through writable(), which first gives this table a column of
 * its own, while work on a whole column puts a new one in its place. Single values pass through
 * stored() to take the form of their field, but from_columns() takes its cells as they come. A
 * change in the number of rows must reach each column and size_ alike.
 */
#include "table/table.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "base/error.h"

namespace zelmina {

// The member fields is declared before places, so it is already filled when its size is read here.
// The number of slots is a power of two, as the mask in place_of() needs, and exceeds four times
// the fields, so a probe always meets a free slot: 3 fields give 13, rounded up to 16, and no
// fields give 1.
Table::Layout::Layout(Fields given) : fields(std::move(given)), places(std::bit_ceil(fields.size() * 4 + 1)) {
    for (std::size_t position = 0; position < fields.size(); ++position) {
        const ColumnName& name = fields[position].name;
        Slot& slot = places[place_of(name)];
        // place_of() stops at a free slot or at one with the same key, so a taken slot here means
        // a repeated column.
        if (slot.position >= 0) throw Error(QString("Колонка %1 повторяется.").arg(name.name()));
        slot = {name.key(), int(position)};
    }
}

Table::Table() : Table(Fields{}) {}

Table::Table(Fields fields, QString name) : name_(std::move(name)) {
    // Each column gets an object of its own before the fields are moved away; from_columns()
    // relies on this when it writes through the pointers.
    for (std::size_t i = 0; i < fields.size(); ++i) columns_.push_back(std::make_shared<Cells>());
    set_fields(std::move(fields));
}

Table Table::from_columns(Fields fields, std::vector<ColumnCells> columns, QString name) {
    assert(fields.size() == columns.size());
    Table table(std::move(fields), std::move(name));
    // The first column sets the number of rows, and the others are held to it by an assertion
    // alone.
    table.size_ = columns.empty() ? 0 : columns.front().size();
    for (std::size_t position = 0; position < columns.size(); ++position) {
        assert(columns[position].size() == table.size_);
        *table.columns_[position] = std::move(columns[position]);
    }
    return table;
}

Table Table::from_columns(Fields fields, std::vector<std::vector<Value>> columns, QString name) {
    std::vector<ColumnCells> cells;
    cells.reserve(columns.size());
    for (std::vector<Value>& column : columns) cells.emplace_back(std::move(column));
    return from_columns(std::move(fields), std::move(cells), std::move(name));
}

void Table::set_fields(Fields fields) {
    // Tables that share the old layout keep it. The columns are not touched, so the caller must
    // bring columns_ into step by position.
    layout_ = std::make_shared<const Layout>(std::move(fields));
}

const Fields& Table::fields() const {
    return layout_->fields;
}

Columns Table::columns() const {
    Columns names;
    for (const Field& field : fields()) names.push_back(field.name);
    return names;
}

void Table::throw_absent(const ColumnName& column) const {
    // With an unnamed table the text would hold two blanks in a row; simplified() makes them one.
    throw Error(QString("В таблице %1 нет колонки %2.").arg(name_, column.name()).simplified());
}

void Table::add_column(const Field& field) {
    // A column of that name stays as it is, even if its width or decimals differ from the given
    // field.
    if (has(field.name)) return;
    Fields widened = fields();
    widened.push_back(field);
    columns_.push_back(std::make_shared<Cells>(size_, field.empty_value()));
    set_fields(std::move(widened));
}

void Table::add_columns(const Fields& fields) {
    for (const Field& field : fields) add_column(field);
}

void Table::alter_column(const ColumnName& column, const Field& field) {
    const std::size_t position = position_of(column);
    std::vector<Value> converted;
    // The cells are converted aside first, and the layout, which throws if the new name is already
    // taken, is replaced before the column. A failure in either leaves the table as it was.
    converted.reserve(size_);
    for (const Value& value : cells(position)) converted.push_back(stored(field, value));

    Fields altered = fields();
    altered[position] = field;
    set_fields(std::move(altered));
    columns_[position] = std::make_shared<Cells>(std::move(converted));
}

Table Table::select(const Columns& columns) const {
    Table result = *this;
    Fields chosen;
    result.columns_.clear();
    for (const ColumnName& column : columns) {
        chosen.push_back(field(column));
        // The chosen columns are shared, not copied. The row count comes with the copy of the
        // table, and a name given twice throws when the layout is built.
        result.columns_.push_back(columns_[position_of(column)]);
    }
    result.set_fields(std::move(chosen));
    return result;
}

Table Table::without(const Columns& columns) const {
    Columns kept = this->columns();
    std::erase_if(kept, [&](const ColumnName& column) { return contains(columns, column); });
    return select(kept);
}

Table Table::structure() const {
    return take({});
}

// A column that another table shares is copied, plain, before it is written.
std::vector<Value>& Table::writable(std::size_t position) {
    std::shared_ptr<Cells>& column = columns_[position];
    // Only this table's pointer is replaced, so the other tables keep the old cells. A reference
    // got here should not be held while the table is copied, since a write through it would then
    // reach the copy too.
    if (column.use_count() > 1) column = std::make_shared<Cells>(std::vector<Value>(column->begin(), column->end()));
    return column->plain();
}

Value Table::stored(const Field& field, Value value) const {
    try {
        return field.stored(std::move(value));
    } catch (const Error& error) {
        if (name_.isEmpty()) throw;
        throw Error(QString("Таблица %1. %2").arg(name_, error.message()));
    }
}

void Table::store(std::size_t index, std::size_t position, Value value) {
    // The right side of an assignment is evaluated first, so a value that cannot be stored throws
    // before a shared column is copied.
    writable(position).at(index) = stored(fields()[position], std::move(value));
}

void Table::resize(std::size_t size) {
    for (std::size_t position = 0; position < columns_.size(); ++position) {
        writable(position).resize(size, fields()[position].empty_value());
    }
    size_ = size;
}

Row Table::append() {
    for (std::size_t position = 0; position < columns_.size(); ++position) {
        writable(position).push_back(fields()[position].empty_value());
    }
    // The row takes the old size as its index: in a table of 5 rows it is row 5, and the size
    // becomes 6.
    return {*this, size_++};
}

Row Table::append(ConstRow source) {
    const Row row = append();
    try {
        row.assign(source);
    } catch (...) {
        // The new row is the last one, so cutting the size by one removes just that row, with
        // whatever cells were already set.
        resize(size_ - 1);
        throw;
    }
    return row;
}

Row Table::append(std::initializer_list<std::pair<ColumnName, Value>> cells) {
    const Row row = append();
    try {
        for (const auto& [column, value] : cells) row.set(column, value);
    } catch (...) {
        resize(size_ - 1);
        throw;
    }
    return row;
}

// The source's cells as this field stores them; they are shared, not copied, when they need no change.
std::shared_ptr<Table::Cells> Table::cells_from(const Table& source, const Field& field) const {
    const auto found = source.find_column(field.name);
    if (!found) return std::make_shared<Cells>(source.size(), field.empty_value());
    if (source.fields()[*found] == field) return source.columns_[*found];

    std::vector<Value> converted;
    converted.reserve(source.size());
    // Conversion goes through this table's stored(), so an error names the table that receives the
    // cells, not the source.
    for (const Value& value : source.cells(*found)) converted.push_back(stored(field, value));
    return std::make_shared<Cells>(std::move(converted));
}

void Table::append(const Table& source) {
    if (source.empty()) return;
    // All columns are made ready before one is written, so a cell that does not fit leaves this
    // table unchanged. Holding them here also lets a table be appended to itself: writable() sees
    // the column as shared and copies it, and the insertion reads the old one.
    std::vector<std::shared_ptr<Cells>> added;
    for (const Field& field : fields()) added.push_back(cells_from(source, field));

    if (empty()) {
        columns_ = std::move(added);
    } else {
        for (std::size_t position = 0; position < columns_.size(); ++position) {
            std::vector<Value>& column = writable(position);
            column.insert(column.end(), added[position]->begin(), added[position]->end());
        }
    }
    size_ += source.size();
}

Row Table::insert(std::size_t index) {
    assert(index <= size_);
    for (std::size_t position = 0; position < columns_.size(); ++position) {
        std::vector<Value>& column = writable(position);
        // Later rows move down by one, so a Row taken earlier at or after this index now stands
        // for the row that was before it.
        column.insert(column.begin() + std::ptrdiff_t(index), fields()[position].empty_value());
    }
    ++size_;
    return {*this, index};
}

// The rows that stay are moved up in place; a column that another table shares, or that is kept by its values, is
// taken anew without the others.
std::size_t Table::erase_if(const RowTest& test) {
    std::vector<char> erased(size_);
    std::size_t count = 0;
    // Every row is tested before one is moved, so the test sees the table whole. The marks are 0
    // or 1 and add up to the count; when it is 0, shared columns stay shared.
    for (ConstRow row : std::as_const(*this)) count += erased[row.index()] = test(row);
    if (count == 0) return 0;
    std::vector<std::size_t> kept;
    for (std::shared_ptr<Cells>& column : columns_) {
        if (column.use_count() > 1 || column->is_by_values()) {
            // The list of kept rows is made when a column first needs it and serves the later
            // ones.
            if (kept.empty()) {
                kept.reserve(size_ - count);
                for (std::size_t index = 0; index < size_; ++index) {
                    if (!erased[index]) kept.push_back(index);
                }
            }
            column = std::make_shared<Cells>(column->taken(kept));
            continue;
        }
        std::vector<Value>& cells = column->plain();
        std::size_t to = 0;
        for (std::size_t from = 0; from < size_; ++from) {
            if (erased[from]) continue;
            // With rows 1 and 3 of 5 erased, row 2 moves to 1 and row 4 to 2, and the cells from 3
            // on are cut. Rows before the first erased one are passed over, so that no value is
            // moved onto itself.
            if (to != from) cells[to] = std::move(cells[from]);
            ++to;
        }
        cells.erase(cells.begin() + std::ptrdiff_t(to), cells.end());
    }
    size_ -= count;
    return count;
}

std::size_t Table::update(const RowTest& test, const RowChange& change) {
    std::size_t changed = 0;
    // The end is fixed when the loop starts, so the change must not remove rows. Each row is
    // tested just before its own change, and the test may see what was done to earlier rows.
    for (Row row : *this) {
        if (test && !test(row)) continue;
        change(row);
        ++changed;
    }
    return changed;
}

void Table::erase(std::size_t index) {
    // An index past the end matches no row and changes nothing; the whole table is walked either
    // way.
    erase_if([index](ConstRow row) { return row.index() == index; });
}

void Table::clear() {
    *this = structure();
}

void Table::fill(const ColumnName& column, const Value& value) {
    // The value is converted once, and the old column is dropped without being copied, even if
    // shared.
    columns_[position_of(column)] = std::make_shared<Cells>(size_, stored(field(column), value));
}

std::optional<ConstRow> Table::find(const RowTest& test) const& {
    for (ConstRow row : *this) {
        if (!test || test(row)) return row;
    }
    return std::nullopt;
}

std::optional<Row> Table::find(const RowTest& test) & {
    const auto found = std::as_const(*this).find(test);
    // The search runs on the constant table, and its index then gives a row that can be written.
    return found ? std::optional((*this)[found->index()]) : std::nullopt;
}

std::size_t Table::count(const RowTest& test) const {
    std::size_t passed = 0;
    for (ConstRow row : *this) passed += !test || test(row);
    return passed;
}

Decimal Table::sum(const ColumnName& column, const RowTest& test) const {
    const Cells& amounts = cells(position_of(column));
    Decimal total;
    for (ConstRow row : *this) {
        if (!test || test(row)) total += amounts[row.index()].as<Decimal>();
    }
    return total;
}

Table Table::filter(const RowTest& test) const {
    std::vector<std::size_t> passed;
    for (ConstRow row : *this) {
        if (!test || test(row)) passed.push_back(row.index());
    }
    // When every row passes, the result shares all its columns with this table.
    return passed.size() == size_ ? *this : take(passed);
}

Table Table::take(std::span<const std::size_t> indexes) const {
    Table result = *this;
    result.size_ = indexes.size();
    for (std::shared_ptr<Cells>& column : result.columns_) column = std::make_shared<Cells>(column->taken(indexes));
    return result;
}

bool operator==(const Table& left, const Table& right) {
    // Columns that are one shared object are equal without a look at their cells. The table's name
    // takes no part in the comparison.
    const auto same_cells = [](const auto& a, const auto& b) { return a == b || *a == *b; };
    return left.size_ == right.size_ && left.fields() == right.fields() &&
           std::ranges::equal(left.columns_, right.columns_, same_cells);
}

bool Table::is_identical(const Table& other) const {
    const auto same_cells = [](const std::shared_ptr<Cells>& a, const std::shared_ptr<Cells>& b) {
        return a == b || a->is_identical(*b);
    };
    return size_ == other.size_ && fields() == other.fields() &&
           std::ranges::equal(columns_, other.columns_, same_cells);
}

}  // namespace zelmina
