#pragma once

// The text in which data/tables/ describes a table; data/README.md gives its format.

#include "storage/catalogue.h"
#include "table/table.h"

namespace zelmina {

struct TableDescription {
    Table content;  // named, with its fields and starter rows
    IndexTags indexes;
};

// Throws an Error that names the table and the line. Nothing is cut or rounded to fit: that is an error too.
TableDescription parse_table_description(const QString& name, const QString& text);

}  // namespace zelmina
