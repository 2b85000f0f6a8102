#pragma once

// Single .dbf files outside a year folder: turnover files, plan tables, the tables of a package.
// Paths ignore case. A missing, truncated, foreign or damaged file throws an Error that names it.

#include "base/code_page.h"
#include "storage/row_reader.h"
#include "storage/selection.h"

namespace zelmina {

// Rows come in physical order. `when_unmarked` is for a file that does not say its code page.
Table read_dbf(const QString& path, const Selection& selection = {}, CodePage when_unmarked = CodePage::windows_1251);
Fields read_dbf_fields(const QString& path);
// The columns as read_distinct() gives them.
std::vector<DistinctColumn> read_dbf_distinct(const QString& path, const Columns& columns,
                                              const ValueTest& first_passes = {},
                                              CodePage when_unmarked = CodePage::windows_1251);
// The first live row, with these columns; the records after it are not read. No row when the file has none.
Table read_dbf_first(const QString& path, const Columns& columns);
// How many records the header says the file has, without reading them.
std::size_t read_dbf_count(const QString& path);

// Writes beside the file and renames, so a failure leaves the old file. Such a file has room for ten letters of
// a column's name: longer ones are cut. Memos go to an .fpt file of the same name.
void write_dbf(const QString& path, const Table& rows, CodePage page = CodePage::windows_1251);

}  // namespace zelmina
