#pragma once

// Values as the upper-level systems' XML spells them.

#include <functional>

#include "base/text.h"
#include "table/field.h"

namespace zelmina {

// How an amount is written: its decimal mark, and whether trailing zeros of the two decimals are cut
// (12.50 as 12,5 and 12.00 as 12) or kept.
struct NumberStyle {
    QChar mark;
    bool cut_zeros;
};

inline constexpr NumberStyle krista_numbers{u',', true};
inline constexpr NumberStyle fintech_numbers{u'.', true};
inline constexpr NumberStyle two_decimals{u'.', false};

// Rounded half away from zero to two decimals.
QString xml_amount(const Decimal& amount, NumberStyle style);
// 2006-03-05; 0000-00-00 for no date.
QString xml_date(const QDate& date);
// "Март 2006 года" for a month's report, "2006 год" for a year's; empty for other periods.
QString period_title(const QDate& date, int period);

// What the upper-level systems receive for a value that their files have no spelling for: a logical, a memo,
// a date with time.
inline constexpr QStringView unknown_field_type = u"UnknownFieldType";

// A cell of a table in the text that its field's type gives: a text trimmed, a number with decimals as `amount`
// spells it, one without as a rounded whole number, a date as xml_date(), any other type unknown_field_type.
QString cell_text(const Field& field, const Value& value, const std::function<QString(const Decimal&)>& amount);
// The same with the amounts as xml_amount() spells them in the style.
QString cell_text(const Field& field, const Value& value, NumberStyle style);

}  // namespace zelmina
