#pragma once

#include <QDateTime>
#include <QString>
#include <variant>
#include <vector>

#include "base/decimal.h"
#include "base/text.h"

namespace zelmina {

// The content of a cell whose type is not known until the program runs.
// Values order as null, logical, number, text, date, time; texts compare without their trailing blanks.
class Value {
public:
    enum class Kind { null, logical, number, text, date, date_time };

    Value() = default;  // null
    Value(std::same_as<bool> auto flag) : held_(flag) {}
    template <std::integral Whole>
    requires(!std::same_as<Whole, bool>) Value(Whole number) : held_(Decimal(number)) {}
    Value(std::floating_point auto) = delete;  // amounts are exact: write 2.5_dec
    Value(int number) : held_(Decimal(number)) {}
    Value(const Decimal& number) : held_(number) {}
    Value(QString text) : held_(std::move(text)) {}
    Value(const char* text) : held_(QString(text)) {}
    Value(const char16_t* text) : held_(QString::fromUtf16(text)) {}
    Value(QDate date) : held_(date) {}
    Value(QDateTime time) : held_(std::move(time)) {}

    Kind kind() const { return Kind(held_.index()); }
    bool is_null() const { return kind() == Kind::null; }
    // Null, false, zero, blank text or no date.
    bool is_empty() const;

    // Null reads as the empty value of T; a value of another kind throws.
    template <class T>
    T as() const {
        if constexpr (std::same_as<T, int>) {
            return as<Decimal>().to_int();
        } else {
            if (const T* held = std::get_if<T>(&held_)) return *held;
            if (!is_null()) throw_mismatch();
            return T{};
        }
    }

    // The value itself when it is a T.
    template <class T>
    const T* get_if() const {
        return std::get_if<T>(&held_);
    }

    // For messages: "12.5", "31/12/2026", ".T."; empty for null.
    QString to_string() const;
    std::size_t hash() const;

    // Of the same kind and the same down to the last blank, where == lets trailing blanks pass.
    bool is_identical(const Value& other) const { return held_ == other.held_; }

    // Not found by conversion, so that comparing two texts or two numbers never goes through Value.
    template <std::same_as<Value> V>
    friend bool operator==(const V& left, const std::type_identity_t<V>& right) {
        return left.equals(right);
    }
    template <std::same_as<Value> V>
    friend std::strong_ordering operator<=>(const V& left, const std::type_identity_t<V>& right) {
        return left.compare(right);
    }

private:
    bool equals(const Value& other) const;
    std::strong_ordering compare(const Value& other) const;
    [[noreturn]] void throw_mismatch() const;

    std::variant<std::monostate, bool, Decimal, QString, QDate, QDateTime> held_;
};

static_assert(sizeof(Value) == 32, "a cell takes four words");

// What rows are sorted, grouped, looked up and joined by: Key{row[col::org_id], slice(row[col::kod], 1, 3)}.
using Key = std::vector<Value>;

struct KeyHash {
    std::size_t operator()(const Key& key) const;
};

}  // namespace zelmina
