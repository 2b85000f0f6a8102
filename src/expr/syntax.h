#pragma once

// From text to tokens to a tree. For use inside expr/ only.

#include "base/error.h"
#include "expr/functions.h"
#include "table/column.h"

namespace zelmina::expr {

struct Token {
    enum class Kind { constant, name, sign, end };

    Kind kind = Kind::end;
    int position = 0;  // counted from 1
    // A name as written; a sign in one spelling of its several: "<>" for "#", "and" for ".AND.".
    QString text = {};
    Value constant = {};
};

// The last token is the end.
std::vector<Token> tokens_of(const QString& source);

struct Name {
    QString written;
    QString variable;   // what Names is asked for: "m.prizmy" is "prizmy"
    QString table;      // the alias before the column, if any
    ColumnName column;  // empty when the name cannot be a column
};

struct Node {
    enum class Kind { constant, name, call, all, any, choice };

    Kind kind = Kind::constant;
    int position = 0;
    int height = 1;
    Value constant = {};
    std::size_t name = 0;  // in Tree::names
    bool padded = true;    // whether anybody could tell if a column had no padding
    const Function* function = nullptr;
    std::vector<Node> operands = {};
};

struct Tree {
    Node root;
    std::vector<Name> names;
};

// The tree points into `extra`.
Tree parse(const QString& source, std::span<const Function> extra);

Error error_at(const QString& source, int position, const QString& what);

}  // namespace zelmina::expr
