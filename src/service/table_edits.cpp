#include "service/table_edits.h"

#include "dictionaries/stored_rows.h"

namespace zelmina {

bool TableEdits::has(QStringView table, const Columns& columns) const {
    return folder_.has(table) && has_all(folder_.structure(table), columns);
}

Table TableEdits::read(QStringView table, const Columns& columns) const {
    return has(table, columns) ? change_.read(table) : Table();
}

void TableEdits::update(QStringView table, const Columns& columns, const RowChange& change) const {
    if (has(table, columns)) change_.update(table, {}, change);
}

void TableEdits::erase(QStringView table, const Columns& columns, const RowTest& test) const {
    if (has(table, columns)) change_.erase(table, {.where = test});
}

void TableEdits::set(QStringView table, const ColumnName& column, const Value& value) const {
    update(table, {column}, [&](Row row) { row.set(column, value); });
}

}  // namespace zelmina
