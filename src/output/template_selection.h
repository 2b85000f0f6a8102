#pragma once

// The rows that a template's table tag asks for.

#include "platform/workbook.h"
#include "table/table.h"

namespace zelmina {

struct SelectedRows {
    QStringList names;  // of the fields; empty for an expression that has none
    CellBlock rows;
};

// `fields` lists xBase expressions, each with an optional "AS name", or "*"; `sort` lists expressions, names or
// numbers of fields, each with an optional "DESC". Both may be empty.
SelectedRows select_fields(const Table& table, const QString& fields, const QString& sort);

// Nothing when there is no table of this name.
using TableSource = std::function<std::optional<Table>(const QString& name)>;

// One SQL query, with or without its first word, over copies of the tables that it names. It may use the functions
// of expr/ and write .T., .AND. and "text" as xBase does; SUM() is exact. It can change nothing.
SelectedRows select_query(const QString& query, const TableSource& tables);

}  // namespace zelmina
