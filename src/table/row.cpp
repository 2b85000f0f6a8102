/*
 * Passes reading and writing of cells on to the row's table. A column name is first turned into a
 * position, and both forms of set() and assign() end in Table::store().
 */
#include "table/row.h"

#include "table/table.h"

namespace zelmina {

bool ConstRow::has(const ColumnName& column) const {
    return table_->has(column);
}

const Value& ConstRow::value(const ColumnName& column) const {
    return value(table_->position_of(column));
}

const Value& ConstRow::value(std::size_t position) const {
    return table_->cells(position).at(index_);
}

Key ConstRow::key(const Columns& columns) const {
    Key key;
    key.reserve(columns.size());
    // The parts follow the order of `columns`: cells a = 1 and b = 2 give (1, 2) for {a, b} but
    // (2, 1) for {b, a}, which are different keys.
    for (const ColumnName& column : columns) key.push_back(value(column));
    return key;
}

QString trimmed_text_of(ConstRow row, const TextColumn& column) {
    return row.has(column) ? row[column].trimmed() : QString();
}

std::size_t Row::position_of(const ColumnName& column) const {
    return table().position_of(column);
}

void Row::set(std::size_t position, Value value) const {
    // A Row is only made from a table that may be changed.
    const_cast<Table&>(table()).store(index(), position, std::move(value));
}

void Row::assign(ConstRow source) const {
    const Fields& fields = table().fields();
    for (std::size_t position = 0; position < fields.size(); ++position) {
        // The column may stand elsewhere in the source, so it is found there by name; without one,
        // this row's cell stays.
        if (const auto found = source.table().find_column(fields[position].name)) set(position, source.value(*found));
    }
}

void Row::assign(ConstRow source, const Columns& columns) const {
    for (const ColumnName& column : columns) {
        if (has(column) && source.has(column)) set(column, source.value(column));
    }
}

}  // namespace zelmina
