/*
 * Spells typed values as text for the exchange XML. The switch in cell_text() picks a spelling by
 * the field's type and hands amounts to a callback; the overload that takes a style passes
 * xml_amount() as that callback, so both follow the same rules.
 */
#include "exchange/xml/value_text.h"

namespace zelmina {

QString xml_amount(const Decimal& amount, NumberStyle style) {
    QString text = amount.to_string(2);
    if (style.cut_zeros) {
        // 12.50 loses one zero and stops at 12.5; 12.00 becomes 12.0, whose last zero goes
        // together with the point, giving 12. This relies on two decimals being present: a bare
        // 100 would lose its own zeros.
        if (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'0')) text.chop(2);
    }
    return text.replace(u'.', style.mark);
}

QString xml_date(const QDate& date) {
    return date.isValid() ? date.toString(u"yyyy-MM-dd") : u"0000-00-00"_s;
}

QString period_title(const QDate& date, int period) {
    static const QStringList months{u"Январь"_s, u"Февраль"_s, u"Март"_s,     u"Апрель"_s,  u"Май"_s,    u"Июнь"_s,
                                    u"Июль"_s,   u"Август"_s,  u"Сентябрь"_s, u"Октябрь"_s, u"Ноябрь"_s, u"Декабрь"_s};
    // An invalid date has month 0, which would index the list at -1, so validity is tested first.
    if (period == 3)
        return date.isValid() ? QString("%1 %2 года").arg(months[date.month() - 1]).arg(date.year())
                              : u"неизвестная дата"_s;
    if (period == 5) return QString("%1 год").arg(date.year());
    return {};
}

QString cell_text(const Field& field, const Value& value, const std::function<QString(const Decimal&)>& amount) {
    switch (field.type) {
        case FieldType::text: return value.as<QString>().trimmed();
        case FieldType::date: return xml_date(value.as<QDate>());
        case FieldType::currency: return amount(value.as<Decimal>());
        case FieldType::number:
        case FieldType::floating:
        case FieldType::integer:
        case FieldType::binary_double:
            if (field.decimals > 0) return amount(value.as<Decimal>());
            return value.as<Decimal>().rounded(0).to_string(0);
        case FieldType::memo:
        case FieldType::logical:
        case FieldType::date_time: break;
    }
    return unknown_field_type.toString();
}

QString cell_text(const Field& field, const Value& value, NumberStyle style) {
    return cell_text(field, value, [style](const Decimal& amount) { return xml_amount(amount, style); });
}

}  // namespace zelmina
