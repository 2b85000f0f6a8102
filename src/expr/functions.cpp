/*
 * Holds the general functions of the expression language and the machinery for finding and calling
 * any function. builtin_functions() joins the general, text and date groups into one list,
 * find_function() searches it and then the caller's extras, and Function::call() checks the
 * arguments before it runs the body.
 */
#include "expr/library.h"

namespace zelmina {
namespace {

using expr::order;

Value in_list(const Arguments& a) {
    // A match wins over a null met earlier: INLIST(2, null, 2) is true. Without a match a null
    // leaves the answer open, so INLIST(3, null, 2) is null, not false.
    if (a[0].is_null()) return {};
    bool met_null = false;
    for (const Value& choice : a.values.subspan(1)) {
        met_null |= choice.is_null();
        if (!choice.is_null() && order(a[0], choice) == 0) return true;
    }
    return met_null ? Value() : Value(false);
}

// A strict "less than", as the range algorithms require; among equal values MIN and MAX return the
// earliest.
bool precedes(const Value& left, const Value& right) {
    return order(left, right) < 0;
}

std::vector<Function> general_functions() {
    using A = const Arguments&;
    // Entries with takes_null deal with nulls in their bodies; the others can rely on non-null
    // arguments, because call() returns null before reaching them.
    constexpr unsigned takes_null = Function::takes_null, ignores_padding = Function::ignores_padding;
    constexpr int any_number = Function::any_number;
    return {
        {"EMPTY", 1, 1, [](A a) { return !a[0].is_null() && a[0].is_empty(); }, takes_null | ignores_padding},
        {"ISNULL", 1, 1, [](A a) { return a[0].is_null(); }, takes_null | ignores_padding},
        {"NVL", 2, 2, [](A a) { return a[a[0].is_null() ? 1 : 0]; }, takes_null},
        {"IIF", 3, 3, [](A a) { return a[expr::truth_of(a[0]) == true ? 1 : 2]; }, takes_null},
        {"INLIST", 2, any_number, in_list, takes_null | ignores_padding},
        {"BETWEEN", 3, 3, [](A a) { return order(a[0], a[1]) >= 0 && order(a[0], a[2]) <= 0; }, ignores_padding},
        {"MIN", 2, any_number, [](A a) { return *std::ranges::min_element(a.values, precedes); }},
        {"MAX", 2, any_number, [](A a) { return *std::ranges::max_element(a.values, precedes); }},
        {"ABS", 1, 1, [](A a) { return abs(a.number(0)); }},
        {"INT", 1, 1, [](A a) { return a.number(0).truncated(); }},
        {"ROUND", 2, 2, [](A a) { return a.number(0).rounded(a.whole(1)); }},
        {"MOD", 2, 2, [](A a) { return a.number(0) % a.number(1); }},
    };
}

}  // namespace

QDate Arguments::date(std::size_t index) const {
    const QDateTime* time = values[index].get_if<QDateTime>();
    return time ? time->date() : values[index].as<QDate>();
}

void Function::check_count(std::size_t count) const {
    // Both bounds are inclusive. any_number is an actual limit of 100, so a call with 101
    // arguments is refused even there.
    if (count < std::size_t(min_arguments) || count > std::size_t(max_arguments)) {
        throw Error(QString("Неверное число аргументов функции %1.").arg(name));
    }
}

Value Function::call(std::span<const Value> arguments, const Clock* clock) const {
    // The count comes first, so a wrong count throws even when an argument is null, and a body may
    // index up to its minimum without checking.
    check_count(arguments.size());
    if (!(traits & takes_null) && std::ranges::any_of(arguments, &Value::is_null)) return {};
    return body({arguments, clock});
}

std::span<const Function> builtin_functions() {
    // Built on first use and not changed afterwards, so pointers into it from find_function() stay
    // valid.
    static const std::vector<Function> functions = [] {
        std::vector<Function> all = general_functions();
        for (const auto& group : {expr::text_functions(), expr::date_functions()}) {
            all.insert(all.end(), group.begin(), group.end());
        }
        return all;
    }();
    return functions;
}

const Function* find_function(QStringView name, std::span<const Function> extra) {
    const Function* abbreviated = nullptr;
    for (const auto& functions : {builtin_functions(), extra}) {
        for (const Function& function : functions) {
            if (!function.name.startsWith(name, Qt::CaseInsensitive)) continue;
            if (function.name.size() == name.size()) return &function;
            // An abbreviation is only remembered, since a full match further on, even among the
            // extras, takes precedence. The first candidate in list order is kept: "mont" finds
            // MONTH, "mon" is too short. Built-ins are searched first, so an extra of the same
            // full name does not replace one.
            if (!abbreviated && name.size() >= 4) abbreviated = &function;
        }
    }
    return abbreviated;
}

}  // namespace zelmina
