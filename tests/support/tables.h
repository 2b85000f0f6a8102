#pragma once

// Small tables written as text, for fixtures and expectations:
//
//     const Table rows = table_of({text_field(col::kod, 20), amount_field(col::plan)}, {"A|10.50", "B|NULL"});
//     EXPECT_THAT(lines_of(rows, {col::kod, col::plan}), ElementsAre("A|10.5", "B|NULL"));

#include <gmock/gmock.h>

#include <ostream>

#include "base/error.h"
#include "table/table.h"

void PrintTo(const QString& text, std::ostream* out);

namespace zelmina {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Lines = std::vector<std::string>;

// Cells are parted by "|"; logicals are T and F, dates 2026-12-31.
Table table_of(Fields fields, const Lines& lines);
// The rows for the given columns of a table of this structure; its other columns stay empty.
Table rows_of(const Table& structure, const Columns& columns, const Lines& lines);

Lines lines_of(const Table& table);
Lines lines_of(const Table& table, const Columns& columns);

// Of a set of prepared tables: the table of this name (an Error when there is none), the names of the tables, and
// the names of one table's columns in their order.
const Table& named(const std::vector<Table>& tables, const char* name);
Lines names_of(const std::vector<Table>& tables);
Lines column_names(const Table& table);

// The message of the Error that `work` throws; "no error" when it throws none.
std::string error_of(const std::function<void()>& work);

void PrintTo(const Decimal& number, std::ostream* out);
void PrintTo(const Value& value, std::ostream* out);
void PrintTo(const Table& table, std::ostream* out);

}  // namespace zelmina
