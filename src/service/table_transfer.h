#pragma once

// Moving rows from a table into another edition of it.

#include "table/table.h"

namespace zelmina {

// The first auto-increment column.
std::optional<IntColumn> counter_of(const Table& table);

// The rows under the columns of `structure`, matched by name or by its first ten letters. A column whose type has
// changed is converted; a value that the new column cannot hold throws.
Table in_structure(const Table& rows, const Table& structure);

bool has_repeated_counter(const Table& rows);
// Rows without a number, and those that repeat an earlier row's, are numbered after the largest.
void number_repeats_anew(Table& rows);
// Leaves the numbering to the table that takes the rows.
Table without_counter(const Table& rows);

}  // namespace zelmina
