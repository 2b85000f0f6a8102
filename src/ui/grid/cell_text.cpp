#include "ui/grid/cell_text.h"

#include <algorithm>

namespace zelmina {
namespace {

constexpr QChar unfilled = u'_';

bool is_place(QChar c) {
    return QStringView(u"9#ANX!").contains(c);
}

bool has_places(QStringView mask) {
    return std::ranges::any_of(mask, is_place);
}

int mask_decimals(QStringView mask) {
    const qsizetype point = mask.indexOf(u'.');
    return point < 0 ? 0 : int(mask.sliced(point).count(u'9'));
}

QString number_text(const Decimal& number, QStringView mask, int field_decimals) {
    if (!has_places(mask)) return field_decimals > 0 ? number.to_grouped_string(field_decimals) : number.to_string();
    const int decimals = mask_decimals(mask);
    return mask.trimmed().contains(u' ') ? number.to_grouped_string(decimals) : number.to_string(decimals);
}

QString line_edit_place(QChar place, QChar held) {
    if (place == u'!') return u">x!"_s;
    if (place == u'9' && (held.isDigit() || held == u' ')) return u"0"_s;
    if (place == u'#' && (held.isDigit() || held == u' ')) return u"#"_s;
    if (place == u'A' && held == u' ') return u"a"_s;
    if (place == u'N' && held == u' ') return u"n"_s;
    return u"x"_s;
}

}  // namespace

QString masked_text(QStringView text, QStringView mask) {
    if (std::ranges::none_of(text, [](QChar c) { return c.isDigit(); })) return text.toString();
    QString shown;
    qsizetype next = 0;
    for (QChar c : mask.trimmed()) {
        if (next == text.size()) break;
        shown += is_place(c) ? text[next++] : c;
    }
    return shown.append(text.sliced(next));
}

QString cell_text(const Value& value, QStringView mask, int field_decimals) {
    if (const Decimal* number = value.get_if<Decimal>()) return number_text(*number, mask, field_decimals);
    if (const QString* text = value.get_if<QString>()) return masked_text(*text, mask);
    if (const bool* flag = value.get_if<bool>()) return *flag ? u"да"_s : QString();
    return value.to_string();
}

QString mask_from(QStringView mask, int place) {
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (is_place(mask[i]) && --place == 0) return mask.sliced(i).toString();
    }
    return {};
}

QString line_edit_mask(QStringView mask, QStringView text) {
    if (!has_places(mask)) return {};
    QString result;
    qsizetype next = 0;
    for (QChar c : mask.trimmed()) {
        if (is_place(c)) {
            result += line_edit_place(c, next < text.size() ? text[next] : QChar(u' '));
            ++next;
        } else {
            result += u'\\' + QString(c);
        }
    }
    return result + QString(std::max<qsizetype>(0, text.size() - next), u'x') + u';' + unfilled;
}

QString unmasked_text(QStringView displayed, QStringView mask) {
    if (!has_places(mask)) return rtrim(displayed);
    mask = mask.trimmed();
    QString text;
    for (qsizetype i = 0; i < displayed.size(); ++i) {
        if (i >= mask.size() || is_place(mask[i])) text += displayed[i] == unfilled ? QChar(u' ') : displayed[i];
    }
    return rtrim(text);
}

NumberShape number_shape(const Field& field, QStringView mask) {
    const bool counts_digits = field.type == FieldType::number || field.type == FieldType::floating;
    NumberShape shape{field.type == FieldType::integer ? 9 : 15, field.decimals};
    if (counts_digits) shape.whole_digits = std::max(1, field.width - (field.decimals > 0 ? field.decimals + 1 : 0));
    if (!mask.contains(u'9')) return shape;
    const int decimals = mask_decimals(mask);
    return {std::clamp(int(mask.count(u'9')) - decimals, 1, shape.whole_digits), std::min(decimals, shape.decimals)};
}

std::optional<Decimal> typed_number(QString text) {
    text = text.simplified().remove(u' ').replace(u',', u'.');
    if (one_of(text, u"", u"-", u".", u"-.")) return Decimal();
    return Decimal::parse(text);
}

}  // namespace zelmina
