#pragma once

#include "table/table.h"

namespace zelmina {

// Rows from outside in the columns of `structure`, matched by name or by the ten letters of it that a file keeps.
// Numbers and texts are converted into each other, null becomes empty, and a column that was not read stays empty.
// A cell that its column cannot hold throws: a text is never cut to the width, nor a number rounded to fit.
Table coerced(const Table& read, const Table& structure);

// Whether the column was read, under either name.
bool was_read(const Table& read, const ColumnName& column);

}  // namespace zelmina
