/*
 * Turns the bytes of one field into a Value and back. decode_cell() tests the null flag, then
 * picks a decoder by the field's type; a decoder that returns nothing means the bytes are no
 * value, and DbfFile turns that into an error naming the record and column. encode_cell() goes the
 * other way and keeps the flag in step with the value. Memo text does not pass through here:
 * memo_block() and set_memo_block() handle just the number of the block that holds it.
 */
#include "storage/dbf_cell.h"

#include <QtEndian>
#include <charconv>
#include <cmath>

namespace zelmina {
namespace {

constexpr int currency_decimals = 4;
// Ten to the power of currency_decimals. One is used for reading and the other for writing, so
// they must change together: 12345 in the file is 1.2345.
constexpr int currency_units = 10'000;
constexpr quint32 milliseconds_a_day = 86'400'000;

std::string_view without_leading_blanks(std::string_view text) {
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

template <class Number>
std::optional<Number> parse_whole_text(std::string_view text) {
    Number number{};
    const auto [end, failure] = std::from_chars(text.begin(), text.end(), number);
    return failure == std::errc() && end == text.end() ? std::optional(number) : std::nullopt;
}

std::optional<Decimal> from_double(std::optional<double> number) {
    // Written as !(x < 1e27) so that NaN fails too; a test for x >= 1e27 would let it through.
    if (!number || !(std::abs(*number) < 1e27)) return std::nullopt;
    return Decimal::from_double(*number);
}

std::optional<Value> decode_number(std::string_view digits, int decimals) {
    digits = without_leading_blanks(digits);
    if (digits.empty() || digits == ".") return Decimal();
    std::optional<Decimal> number = Decimal::parse(digits);
    if (!number) {
        // Other programs write a number that is too wide with an exponent.
        number = from_double(parse_whole_text<double>(digits));
    } else if (const auto point = digits.find('.');
               point == digits.npos || int(digits.size() - point) <= decimals + 1) {
        // The point itself is counted in size - point, hence decimals + 1. With two decimals
        // "12.50" gives 5 - 2 = 3 and returns as it is; "12.345" gives 4 and is rounded below.
        return *number;
    }
    if (!number) return std::nullopt;
    return number->rounded(decimals);
}

std::optional<Value> decode_date(std::string_view digits) {
    if (digits.find_first_not_of(" 0") == digits.npos) return QDate();
    // Text that is not eight characters long, or not a whole number, becomes 0 and so an invalid
    // date. 20240315 splits into 2024, 202403 % 100 = 3 and 15.
    const int number = digits.size() == 8 ? parse_whole_text<int>(digits).value_or(0) : 0;
    const QDate date(number / 10'000, number / 100 % 100, number % 100);
    if (!date.isValid()) return std::nullopt;
    return date;
}

// A Julian day and the milliseconds since midnight, which other programs leave a little short of the second.
std::optional<Value> decode_date_time(const char* bytes) {
    const auto day = qFromLittleEndian<qint32>(bytes);
    const auto milliseconds = qFromLittleEndian<quint32>(bytes + 4);
    if (day == 0 || std::string_view(bytes, 8) == "        ") return QDateTime();
    // Rounds to the nearest second: 43,199,999 becomes 43,200,000, noon. 86,399,999 becomes a full
    // day, so the date moves on by one and the time wraps to midnight. A huge number may overflow
    // in the sum, but the test of the raw milliseconds below refuses it.
    const quint32 rounded = (milliseconds + 500) / 1000 * 1000;
    const QDate date = QDate::fromJulianDay(qint64(day) + rounded / milliseconds_a_day);
    if (milliseconds > milliseconds_a_day || date.year() < 1 || date.year() > 9999) return std::nullopt;
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(rounded % milliseconds_a_day));
}

std::optional<Value> decode_logical(char letter) {
    if (one_of(letter, 'T', 't', 'Y', 'y')) return true;
    if (one_of(letter, 'F', 'f', 'N', 'n', '?', ' ', '\0')) return false;
    return std::nullopt;
}

// The digits must not be longer than the span. Empty text leaves the field blank, which is how an
// empty date and memo block 0 are written.
void put_right(const QString& digits, std::span<char> bytes) {
    std::ranges::fill(bytes, ' ');
    std::ranges::transform(digits, bytes.last(digits.size()).begin(), &QChar::toLatin1);
}

void encode_number(const Decimal& number, int decimals, std::span<char> bytes) {
    // With two decimals, 0.50 in a field three wide goes in as ".50", and -0.50 in one four wide
    // as "-.50".
    QString digits = number.to_string(decimals);
    // Only a fraction can be a letter too wide: it goes without the zero before its point.
    if (std::size_t(digits.size()) > bytes.size()) digits.remove(digits.indexOf(u'0'), 1);
    put_right(digits, bytes);
}

// Straight into the record: the text is as Field::stored() gives it, no wider than the field.
void encode_text(const QString& text, CodePage page, std::span<char> bytes) {
    auto out = bytes.begin();
    for (const QChar c : text) *out++ = char(to_byte(c, page).value_or('?'));
    std::fill(out, bytes.end(), ' ');
}

void check_year(const DbfField& field, QDate date) {
    if (date.isValid() && (date.year() < 1 || date.year() > 9999)) {
        throw Error(QString("Дата %1 года не помещается в колонку %2.").arg(date.year()).arg(field.name.name()));
    }
}

void encode_date(const DbfField& field, QDate date, std::span<char> bytes) {
    check_year(field, date);
    const int number = date.year() * 10'000 + date.month() * 100 + date.day();
    put_right(date.isValid() ? QString::number(number).rightJustified(8, u'0') : QString(), bytes);
}

void encode_date_time(const DbfField& field, const QDateTime& time, char* bytes) {
    check_year(field, time.date());
    // An empty time becomes two zeros, and decode_date_time() reads day 0 as empty. Fractions of a
    // second are dropped.
    qToLittleEndian<qint32>(time.isValid() ? time.date().toJulianDay() : 0, bytes);
    qToLittleEndian<qint32>(time.isValid() ? time.time().msecsSinceStartOfDay() / 1000 * 1000 : 0, bytes + 4);
}

}  // namespace

std::optional<Value> decode_cell(const DbfField& field, const char* record, CodePage page) {
    if (is_null(field, record)) return Value();
    const char* bytes = record + field.offset;
    switch (field.type) {
        case FieldType::text: return decode(unpadded(field, record), page);
        case FieldType::number:
        case FieldType::floating: return decode_number(unpadded(field, record), field.decimals);
        case FieldType::integer: return qFromLittleEndian<qint32>(bytes);
        case FieldType::currency: return Decimal::scaled(qFromLittleEndian<qint64>(bytes), currency_decimals);
        case FieldType::binary_double: return from_double(qFromLittleEndian<double>(bytes));
        case FieldType::logical: return decode_logical(*bytes);
        case FieldType::date: return decode_date(unpadded(field, record));
        case FieldType::date_time: return decode_date_time(bytes);
        case FieldType::memo: break;
    }
    return std::nullopt;
}

void encode_cell(const DbfField& field, const Value& value, char* record, CodePage page) {
    // The byte can hold the flags of eight fields, so only this field's bit may change. It is
    // cleared first because the record may already have a null here.
    record[field.null_byte] &= ~field.null_mask;
    if (value.is_null()) record[field.null_byte] |= field.null_mask;

    char* const at = record + field.offset;
    const std::span bytes(at, field.width);
    switch (field.type) {
        case FieldType::text: return encode_text(value.as<QString>(), page, bytes);
        case FieldType::number:
        case FieldType::floating: return encode_number(value.as<Decimal>(), field.decimals, bytes);
        case FieldType::integer: return qToLittleEndian<qint32>(value.as<int>(), at);
        case FieldType::currency: return qToLittleEndian<qint64>((value.as<Decimal>() * currency_units).to_int64(), at);
        case FieldType::binary_double: return qToLittleEndian(value.as<Decimal>().to_double(), at);
        case FieldType::logical: *at = value.as<bool>() ? 'T' : 'F'; return;
        case FieldType::date: return encode_date(field, value.as<QDate>(), bytes);
        case FieldType::date_time: return encode_date_time(field, value.as<QDateTime>(), at);
        case FieldType::memo: return;
    }
}

// Older files give the block in ten digits.
std::optional<quint32> memo_block(const DbfField& field, const char* record) {
    if (field.width == 4) return qFromLittleEndian<quint32>(record + field.offset);
    const std::string_view digits = without_leading_blanks(unpadded(field, record));
    // Blank digits mean block 0, as set_memo_block() writes it. Other text that is no whole number
    // gives nothing, which DbfFile::memo() reports as damage.
    return digits.empty() ? 0 : parse_whole_text<quint32>(digits);
}

void set_memo_block(const DbfField& field, quint32 block, char* record) {
    if (field.width == 4) return qToLittleEndian(block, record + field.offset);
    // The largest quint32, 4294967295, has ten digits, so every block number fits a field ten
    // wide.
    put_right(block == 0 ? QString() : QString::number(block), std::span(record + field.offset, field.width));
}

}  // namespace zelmina
