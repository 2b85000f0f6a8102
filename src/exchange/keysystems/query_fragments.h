#pragma once

// The pieces of a selection that a template table holds as texts: a list of values with names, a further condition
// that begins with "and", an order and a list of assignments. Each piece is an expression of expr/, so a template
// can read its rows and the values of the run, and touch nothing else.

#include "expr/expression.h"

namespace zelmina {

struct NamedExpression {
    QString name;  // lower case
    Expression expression;
};

// "kod, c4 as summa, 'x' as z": a value without a name is named by its column.
std::vector<NamedExpression> select_list(const QString& text);
// "and rasdel=1": true for every row when empty.
std::optional<Expression> further_condition(const QString& text);
// "rasdel, str_num desc".
struct OrderItem {
    Expression expression;
    bool descending = false;
};
std::vector<OrderItem> order_list(const QString& text);
// "kod = '***', c4 = 0".
std::vector<NamedExpression> assignment_list(const QString& text);

// Positions of the rows in the order given; rows that compare equal keep theirs.
std::vector<std::size_t> ordered(const Table& rows, const std::vector<OrderItem>& order, const Names& names);

}  // namespace zelmina
