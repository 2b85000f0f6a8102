#include "base/decimal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/error.h"

namespace zelmina {
namespace {

using Units = Decimal::Units;
using Magnitude = unsigned __int128;

constexpr int max_whole_digits = 28;

constexpr auto powers = [] {
    std::array<Units, 39> table{1};
    for (std::size_t i = 1; i < table.size(); ++i) table[i] = table[i - 1] * 10;
    return table;
}();

constexpr Units one = powers[Decimal::max_decimals];

// The remainder of units of a machine word by the step of `decimals`, whose step fits one too. Kopecks, whole units
// and the four decimals of a currency are most of them, and a remainder by a constant is a multiplication where a
// division would wait dozens of cycles.
std::int64_t narrow_rest(std::int64_t units, int decimals) {
    switch (decimals) {
        case 0: return units % std::int64_t(powers[Decimal::max_decimals]);
        case 2: return units % std::int64_t(powers[Decimal::max_decimals - 2]);
        case 4: return units % std::int64_t(powers[Decimal::max_decimals - 4]);
        default: return units % std::int64_t(powers[Decimal::max_decimals - decimals]);
    }
}

Magnitude magnitude(Units units) {
    return units < 0 ? -units : units;
}

// a × m ÷ d over a 256-bit product; nothing when the quotient needs more than 128 bits.
std::optional<Magnitude> wide_mul_div(Magnitude a, Magnitude m, Magnitude d) {
    const Magnitude a_low = std::uint64_t(a), a_high = a >> 64;
    const Magnitude m_low = std::uint64_t(m), m_high = m >> 64;
    const Magnitude middle = a_high * m_low + (a_low * m_low >> 64);
    const Magnitude carried = a_low * m_high + std::uint64_t(middle);
    const Magnitude low = a * m;
    Magnitude rest = a_high * m_high + (middle >> 64) + (carried >> 64);
    if (rest == 0) return low / d;
    if (rest >= d) return std::nullopt;

    Magnitude quotient = 0;
    for (int bit = 127; bit >= 0; --bit) {
        rest = rest << 1 | (low >> bit & 1);  // cannot overflow: rest < d < 2^127
        quotient <<= 1;
        if (rest >= d) {
            rest -= d;
            quotient |= 1;
        }
    }
    return quotient;
}

struct Scanned {
    Units units = 0;
    std::size_t end = 0;  // where the number and the blanks after it end
    bool has_digits = false;
    bool too_wide = false;
};

Scanned scan(std::string_view text) {
    Scanned number;
    std::size_t at = 0;
    const auto skip = [&](char c) { return at < text.size() && text[at] == c && ++at; };
    const auto at_digit = [&] { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };

    while (skip(' ')) continue;
    const bool negative = skip('-');
    if (!negative) skip('+');
    for (; at_digit(); ++at, number.has_digits = true) {
        number.too_wide |= number.units >= powers[max_whole_digits - 1];
        if (!number.too_wide) number.units = number.units * 10 + (text[at] - '0');
    }
    int decimals = 0;
    if (skip('.')) {
        for (; at_digit(); ++at, number.has_digits = true) {
            if (decimals == Decimal::max_decimals) continue;
            number.units = number.units * 10 + (text[at] - '0');
            ++decimals;
        }
    }
    while (skip(' ')) continue;

    number.units *= powers[Decimal::max_decimals - decimals] * (negative ? -1 : 1);
    number.end = at;
    return number;
}

void check_divisor(const Decimal& divisor) {
    if (divisor.is_zero()) throw Error("Деление на ноль.");
}

}  // namespace

void Decimal::overflow() {
    throw Error("Число слишком велико.");
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    const Scanned number = scan(text);
    if (!number.has_digits || number.too_wide || number.end != text.size()) return std::nullopt;
    return from_units(number.units);
}

std::optional<Decimal> Decimal::parse(QStringView text) {
    const QByteArray bytes = text.toLatin1();
    return parse(std::string_view(bytes.constData(), bytes.size()));
}

Decimal Decimal::leading(QStringView text) {
    const QByteArray bytes = text.toLatin1();
    const Scanned number = scan(std::string_view(bytes.constData(), bytes.size()));
    if (number.too_wide) overflow();
    return from_units(number.units);
}

Decimal Decimal::from_double(double value) {
    if (!std::isfinite(value)) overflow();
    const int whole_digits = std::abs(value) < 1 ? 0 : int(std::log10(std::abs(value))) + 1;
    return leading(QString::number(value, 'f', std::clamp(15 - whole_digits, 2, max_decimals)));
}

double Decimal::to_double() const {
    return to_string().toDouble();
}

bool Decimal::is_small_and_rounded(int decimals) const {
    if (units_ != std::int64_t(units_) || decimals < 0) return false;
    return decimals >= max_decimals || narrow_rest(std::int64_t(units_), decimals) == 0;
}

Decimal Decimal::rounded(int decimals) const {
    if (decimals >= max_decimals || units_ == 0) return *this;
    if (decimals <= -max_whole_digits) return {};
    const Units step = powers[max_decimals - decimals];
    // Most amounts and their steps fit a machine word, whose remainder is one instruction and the same.
    const bool narrow = units_ == std::int64_t(units_) && step == std::int64_t(step);
    const Units rest = narrow ? Units{narrow_rest(std::int64_t(units_), decimals)} : units_ % step;
    const Decimal cut = from_units(units_ - rest);
    return magnitude(rest) * 2 < Magnitude(step) ? cut : cut + from_units(step * sign());
}

Decimal Decimal::truncated() const {
    return from_units(units_ - units_ % one);
}

std::int64_t Decimal::to_int64() const {
    if (units_ == std::int64_t(units_)) return std::int64_t(units_) / std::int64_t(one);
    const Units whole = units_ / one;
    if (whole != std::int64_t(whole)) overflow();
    return std::int64_t(whole);
}

int Decimal::to_int() const {
    const std::int64_t whole = to_int64();
    if (whole != int(whole)) overflow();
    return int(whole);
}

QString Decimal::to_string(int decimals) const {
    decimals = std::max(decimals, 0);
    const int kept = std::min(decimals, max_decimals);
    const Decimal value = rounded(kept);
    Magnitude digits = magnitude(value.units_) / powers[max_decimals - kept];

    std::array<char, 48> buffer;
    char* const end = buffer.data() + buffer.size();
    char* begin = end;
    for (int written = 0; digits != 0 || written <= kept; ++written, digits /= 10) {
        if (written == kept && kept > 0) *--begin = '.';
        *--begin = char('0' + int(digits % 10));
    }
    if (value.units_ < 0) *--begin = '-';
    return QString::fromLatin1(begin, end - begin).append(QString(decimals - kept, u'0'));
}

QString Decimal::to_string() const {
    int decimals = 0;
    while (units_ % powers[max_decimals - decimals] != 0) ++decimals;
    return to_string(decimals);
}

QString Decimal::to_grouped_string(int decimals) const {
    QString text = to_string(decimals);
    const qsizetype first_digit = text.startsWith(u'-') ? 1 : 0;
    const qsizetype point = decimals > 0 ? text.size() - decimals - 1 : text.size();
    for (qsizetype at = point - 3; at > first_digit; at -= 3) text.insert(at, u' ');
    return text;
}

bool Decimal::fits(int width, int decimals) const {
    const Decimal value = rounded(decimals);
    const int whole_digits = width - (decimals > 0 ? decimals + 1 : 0) - (value.units_ < 0);
    if (whole_digits >= max_whole_digits) return true;
    return whole_digits >= 0 && magnitude(value.units_) < Magnitude(powers[whole_digits + max_decimals]);
}

Decimal operator%(const Decimal& left, const Decimal& right) {
    check_divisor(right);
    const Decimal rest = Decimal::from_units(left.units_ % right.units_);
    return rest.sign() * right.sign() < 0 ? rest + right : rest;
}

Decimal mul_div(const Decimal& a, const Decimal& m, const Decimal& d) {
    check_divisor(d);
    const auto quotient = wide_mul_div(magnitude(a.units_), magnitude(m.units_), magnitude(d.units_));
    if (!quotient || *quotient >= Magnitude(Decimal::limit)) Decimal::overflow();
    return Decimal::from_units(Units(*quotient) * (a.sign() * m.sign() * d.sign()));
}

}  // namespace zelmina
