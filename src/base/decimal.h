#pragma once

#include <QString>
#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>

namespace zelmina {

// An exact decimal number: 28 whole digits and 10 decimals. Sums and differences are exact.
// Products and quotients are cut (not rounded) after the tenth decimal, so that rounding them
// to kopecks later gives what the exact value would. Overflow and division by zero throw Error.
//
//     const Decimal share = mul_div(fact, 100, plan).rounded(2);
//     if (share > 99.5_dec) ...
class Decimal {
public:
    using Units = __int128;
    static constexpr int max_decimals = 10;

    constexpr Decimal() = default;

    template <std::integral Whole>
    requires(!std::same_as<Whole, bool>) constexpr Decimal(Whole whole) : units_(Units{whole} * power_of_ten(10)) {}

    // digits × 10^-decimals: scaled(12345, 2) is 123.45.
    static constexpr Decimal scaled(std::int64_t digits, int decimals) {
        return from_units(digits * power_of_ten(max_decimals - decimals));
    }

    // An optional sign, digits and a point, between optional blanks; nothing for any other text.
    static std::optional<Decimal> parse(QStringView text);
    static std::optional<Decimal> parse(std::string_view text);

    // The number that a text begins with, 0 when there is none.
    static Decimal leading(QStringView text);

    // For files and workbooks that hold binary floating point; keeps 15 significant digits.
    static Decimal from_double(double value);
    double to_double() const;

    // Half away from zero. Negative decimals round to tens, hundreds and so on.
    Decimal rounded(int decimals) const;
    // Whether it has no more than `decimals` (0 or more) decimals and its units fit a machine word, as most amounts
    // do: rounding it to them keeps it as it stands, and, being below a billion, it fits a column of nine whole digits
    // and a sign.
    bool is_small_and_rounded(int decimals) const;
    Decimal truncated() const;

    // The whole part; throws when it does not fit.
    int to_int() const;
    std::int64_t to_int64() const;

    // "-1234.50" with the given decimals (rounded), or with just as many as it has.
    QString to_string(int decimals) const;
    QString to_string() const;
    // "-1 234.50": what the user reads.
    QString to_grouped_string(int decimals = 2) const;

    // Whether to_string(decimals) has at most `width` characters, not counting a lone zero before the point.
    bool fits(int width, int decimals) const;

    constexpr bool is_zero() const { return units_ == 0; }
    constexpr int sign() const { return (units_ > 0) - (units_ < 0); }
    constexpr std::size_t hash() const { return std::size_t(units_) ^ std::size_t(units_ >> 64); }

    Decimal& operator+=(const Decimal& other) {
        if (__builtin_add_overflow(units_, other.units_, &units_) || units_ >= limit || units_ <= -limit) {
            overflow();
        }
        return *this;
    }
    Decimal& operator-=(const Decimal& other) { return *this += -other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
    Decimal& operator/=(const Decimal& other) { return *this = *this / other; }
    constexpr Decimal operator-() const { return from_units(-units_); }

    friend Decimal operator+(Decimal left, const Decimal& right) { return left += right; }
    friend Decimal operator-(Decimal left, const Decimal& right) { return left -= right; }
    friend Decimal operator*(const Decimal& left, const Decimal& right) { return mul_div(left, right, 1); }
    friend Decimal operator/(const Decimal& left, const Decimal& right) { return mul_div(left, 1, right); }
    // The remainder, with the sign of the divisor.
    friend Decimal operator%(const Decimal& left, const Decimal& right);
    // a × m ÷ d, cut once at the end; a × m may be far wider than a Decimal.
    friend Decimal mul_div(const Decimal& a, const Decimal& m, const Decimal& d);

    friend constexpr bool operator==(const Decimal&, const Decimal&) = default;
    friend constexpr std::strong_ordering operator<=>(const Decimal&, const Decimal&) = default;

    friend constexpr Decimal abs(const Decimal& value) { return value.units_ < 0 ? -value : value; }
    friend constexpr Decimal min(const Decimal& left, const Decimal& right) { return right < left ? right : left; }
    friend constexpr Decimal max(const Decimal& left, const Decimal& right) { return left < right ? right : left; }

private:
    static constexpr Units power_of_ten(int exponent) { return exponent <= 0 ? 1 : 10 * power_of_ten(exponent - 1); }
    static constexpr Units limit = Units{10'000'000'000'000'000'000U} * 10'000'000'000'000'000'000U;
    static constexpr Decimal from_units(Units units) {
        Decimal result;
        result.units_ = units;
        return result;
    }
    [[noreturn]] static void overflow();

    // Kept to the alignment of a word rather than of its 16 bytes, so that a cell that may hold any value
    // (table/value.h) takes 32 bytes, not 48: a table holds hundreds of thousands of them.
    typedef Units StoredUnits __attribute__((aligned(8)));

    StoredUnits units_ = 0;  // in 10^-10
};

Decimal mul_div(const Decimal& a, const Decimal& m, const Decimal& d);

// An exact literal of up to 18 digits: 1'200.50_dec.
consteval Decimal operator""_dec(const char* literal) {
    std::int64_t digits = 0;
    int decimals = 0;
    for (bool fraction = false; *literal; ++literal) {
        if (*literal == '.') {
            fraction = true;
        } else if (*literal != '\'') {
            digits = digits * 10 + (*literal - '0');
            decimals += fraction;
        }
    }
    return Decimal::scaled(digits, decimals);
}

}  // namespace zelmina
