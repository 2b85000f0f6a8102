#pragma once

// The functions of the expression language, for those who call them without an expression or add their own.
//
//     const Value args[] = {u"18210102"_s, 1, 3};
//     find_function(u"subs")->call(args);  // "182"

#include <functional>
#include <span>

#include "table/value.h"

namespace zelmina {

class Clock;

// What a function is given. Asking for a value of the wrong kind throws.
struct Arguments {
    std::span<const Value> values;
    const Clock* clock = nullptr;  // the system's when not given

    std::size_t size() const { return values.size(); }
    const Value& operator[](std::size_t index) const { return values[index]; }

    QString text(std::size_t index) const { return values[index].as<QString>(); }
    Decimal number(std::size_t index) const { return values[index].as<Decimal>(); }
    int whole(std::size_t index) const { return values[index].as<int>(); }
    int whole_or(std::size_t index, int omitted) const { return index < size() ? whole(index) : omitted; }
    QDate date(std::size_t index) const;  // also of a date with a time
};

struct Function {
    enum Trait : unsigned {
        takes_null = 1,       // without it, a null argument makes the result null and the body is not run
        ignores_padding = 2,  // trailing blanks of the arguments change nothing, so columns need no padding
    };
    static constexpr int any_number = 100;

    QString name;  // in upper case
    int min_arguments = 0;
    int max_arguments = 0;
    std::function<Value(const Arguments&)> body;
    unsigned traits = 0;

    // Both throw an Error that says what is wrong with the arguments.
    void check_count(std::size_t count) const;
    Value call(std::span<const Value> arguments, const Clock* clock = nullptr) const;
};

std::span<const Function> builtin_functions();

// By its name in any case or, failing that, by its first four letters or more. Null when there is none.
const Function* find_function(QStringView name, std::span<const Function> extra = {});

}  // namespace zelmina
