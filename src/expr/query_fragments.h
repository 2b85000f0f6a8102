#pragma once

// The pieces of a selection that a table of export rules keeps as text, worked out over one table in memory:
// a field list "kod, c3 as summa, subs(kod, 1, 3) adm", a condition "and rasdel = 1" (the leading "and" is
// optional), an order "kod, str_num desc", and an update "c4 = 0, c5 = c5 + c4". Every piece is an expression
// of expr/expression.h: nothing of it reaches a database, a file or a command.

#include "expr/expression.h"

namespace zelmina {

struct QueryFragments {
    QString fields;     // the columns of the result in their order; all the table's columns when empty
    QString condition;  // the rows that are kept; all of them when empty
    QString order;      // the order of the rows, stable; the table's when empty
};

// The rows of `rows` that meet the condition, in the order asked for, with the fields of the list. A field that
// is a column keeps its type and width; one that is an expression takes the type of its values (a number with
// two decimals when any of them has a fraction, a text as wide as its longest value). A fragment that does not
// parse, or names what neither the row nor `names` holds, throws an error that quotes it.
Table select_rows(const Table& rows, const QueryFragments& query, const Names& names = {});

// Sets the columns of the list on the rows that meet `condition` (all rows when it is empty). The right sides
// are worked out from the row as it was before any of them is set.
void update_rows(Table& rows, const QString& assignments, const QString& condition, const Names& names = {});

}  // namespace zelmina
