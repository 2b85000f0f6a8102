#include "table/field.h"

#include <array>
#include <limits>

#include "base/error.h"
#include "base/text.h"

namespace zelmina {
namespace {

// 10 to the power of each count of whole digits that a Decimal may be short of: 1, 10, ... 10^27.
constexpr int whole_digits_kept = 28;
const std::array<Decimal, whole_digits_kept>& powers_of_ten() {
    static const auto powers = [] {
        std::array<Decimal, whole_digits_kept> table{Decimal(1)};
        for (std::size_t i = 1; i < table.size(); ++i) table[i] = table[i - 1] * 10;
        return table;
    }();
    return powers;
}

// A number already rounded to the field's decimals holds what Decimal::fits() tells, without rounding it again.
bool holds(const Field& field, const Decimal& number) {
    constexpr std::int64_t largest_currency = std::numeric_limits<std::int64_t>::max();
    switch (field.type) {
        case FieldType::integer: return abs(number) <= std::numeric_limits<std::int32_t>::max();
        case FieldType::currency: return abs(number) <= Decimal::scaled(largest_currency, 4);
        case FieldType::binary_double: return true;
        default: {
            const int whole_digits =
                field.width - (field.decimals > 0 ? field.decimals + 1 : 0) - (number.sign() < 0 ? 1 : 0);
            if (whole_digits >= whole_digits_kept) return true;
            return whole_digits >= 0 && abs(number) < powers_of_ten()[whole_digits];
        }
    }
}

// Whether every number below a billion fits the field: one of integers or of a currency, or one of numbers with room
// for nine whole digits and a sign.
bool holds_small_numbers(const Field& field) {
    switch (field.type) {
        case FieldType::integer:
        case FieldType::currency: return true;
        case FieldType::binary_double: return false;  // not rounded at all
        default: return field.width - (field.decimals > 0 ? field.decimals + 1 : 0) - 1 >= 9;
    }
}

Decimal stored_number(const Field& field, const Decimal& given) {
    // The decimals of a binary field only say how it is shown.
    if (field.type == FieldType::binary_double) return given;
    const int decimals = field.type == FieldType::currency ? 4 : field.decimals;
    // Most amounts are stored as they come, already rounded and well within the field's digits.
    if (holds_small_numbers(field) && given.is_small_and_rounded(decimals)) return given;
    const Decimal number = given.rounded(decimals);
    if (!holds(field, number)) {
        throw Error(QString("Число %1 не помещается в колонку %2.").arg(number.to_string(), field.name.name()));
    }
    return number;
}

}  // namespace

Value::Kind Field::kind() const {
    switch (type) {
        case FieldType::text:
        case FieldType::memo: return Value::Kind::text;
        case FieldType::logical: return Value::Kind::logical;
        case FieldType::date: return Value::Kind::date;
        case FieldType::date_time: return Value::Kind::date_time;
        default: return Value::Kind::number;
    }
}

Value Field::empty_value() const {
    switch (kind()) {
        case Value::Kind::text: return QString();
        case Value::Kind::logical: return false;
        case Value::Kind::date: return QDate();
        case Value::Kind::date_time: return QDateTime();
        default: return Decimal();
    }
}

Decimal Field::stored_amount(const Decimal& number) const {
    if (kind() != Value::Kind::number) return stored(Value(number)).as<Decimal>();  // which throws
    return stored_number(*this, number);
}

Value Field::stored(Value value) const {
    if (value.is_null()) return value;
    if (value.kind() != kind()) {
        throw Error(QString("Значение «%1» не подходит по типу колонке %2.").arg(value.to_string(), name.name()));
    }
    if (const Decimal* number = value.get_if<Decimal>()) return stored_number(*this, *number);
    if (const QString* text = value.get_if<QString>()) {
        const qsizetype kept = type == FieldType::memo ? text->size() : std::min<qsizetype>(text->size(), width);
        if (kept < text->size() || text->endsWith(u' ')) return rtrim(QStringView(*text).first(kept));
    }
    return value;
}

Value Field::fitted(Value value) const {
    const QString* text = value.get_if<QString>();
    if (text && type == FieldType::text && rtrim(*text).size() > width) {
        throw Error(QString("Текст «%1» не помещается в колонку %2: в ней %3 знаков.")
                        .arg(rtrim(*text), name.name(), QString::number(width)));
    }
    return stored(std::move(value));
}

Field Field::renamed(const ColumnName& new_name) const {
    Field field = *this;
    field.name = new_name;
    return field;
}

Field text_field(const ColumnName& name, int width) {
    return {name, FieldType::text, width};
}

Field memo_field(const ColumnName& name) {
    return {name, FieldType::memo, 4};
}

Field number_field(const ColumnName& name, int width, int decimals) {
    return {name, FieldType::number, width, decimals};
}

Field amount_field(const ColumnName& name) {
    return number_field(name, 19, 2);
}

Field integer_field(const ColumnName& name) {
    return {name, FieldType::integer, 4};
}

Field logical_field(const ColumnName& name) {
    return {name, FieldType::logical, 1};
}

Field date_field(const ColumnName& name) {
    return {name, FieldType::date, 8};
}

Field date_time_field(const ColumnName& name) {
    return {name, FieldType::date_time, 8};
}

}  // namespace zelmina
