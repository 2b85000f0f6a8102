#pragma once

#include <memory>

#include "table/table.h"

namespace zelmina {

class Clock;
struct Function;

// What an expression may name besides the columns of its row: "prizmy", "mainobject.kppp". Case is ignored.
class Names {
public:
    Names() = default;
    Names(std::initializer_list<std::pair<QString, Value>> values);

    void set(const QString& name, Value value);
    const Value* find(const QString& name) const;
    // Each name followed by its value, in order: what tells two sets of names apart.
    Key key() const;

    // What DATE() reads; the system's clock when not given.
    const Clock* clock = nullptr;

private:
    std::vector<std::pair<QString, Value>> values_;
};

// An xBase expression that a user keeps in a table, parsed once. It can touch no file and run nothing.
// A syntax error, an unknown name or a type mismatch throws an Error that quotes the text and the position.
// Texts compare whole, less their trailing blanks; logic is three-valued and stops as soon as the result is known.
//
//     const Expression condition(u"subs(kod,1,3)==allt(mainobject.kppp)"_s);
//     rows.filter([&](ConstRow row) { return condition.holds(row, names); });
class Expression {
public:
    explicit Expression(const QString& source);
    // With further functions of the caller's own (expr/functions.h), which are copied.
    Expression(const QString& source, std::span<const Function> extra);

    const QString& source() const;
    // The names that may be columns, each once: what must be read from a file for this expression.
    Columns columns() const;

    // Text columns appear padded with blanks to their width; a column hides a name, but not "m.name".
    // "org.inn" is a column of the row only when the row's table is named "org".
    Value evaluate(ConstRow row, const Names& names = {}) const;
    Value evaluate(const Names& names = {}) const;

    // Whether a condition is true; null is not.
    bool holds(ConstRow row, const Names& names = {}) const;

private:
    struct Parsed;
    std::shared_ptr<const Parsed> parsed_;
};

}  // namespace zelmina
