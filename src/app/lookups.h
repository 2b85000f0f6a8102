#pragma once

// Reading tables that a year folder may lack. A table that is there but damaged is always an error.

#include "storage/year_folder.h"

namespace zelmina {

// No columns and no rows when the table is missing.
inline Table read_if_present(const YearFolder& folder, QStringView table, const Selection& selection = {}) {
    return folder.has(table) ? folder.read(table, selection) : Table();
}

// The number of columns; 0 when the table is missing.
inline std::size_t column_count(const YearFolder& folder, QStringView table) {
    return folder.has(table) ? folder.structure(table).fields().size() : 0;
}

// The cell of the first row that passes the test; blank, zero or false when no row does.
// Nothing when the table or the column is missing, or the cell is null.
//
//     const bool keeps_administrator = voc_temp(folder, u"templ27", voc_adm).value_or(false);
template <class T>
std::optional<T> voc_temp(const YearFolder& folder, QStringView table, const Column<T>& column,
                          const RowTest& test = {}) {
    const Table rows = read_if_present(folder, table);
    if (!rows.has(column)) return std::nullopt;
    const auto row = rows.find(test);
    return row ? row->get(column) : T{};
}

}  // namespace zelmina
