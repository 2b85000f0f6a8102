#include "base/amount_text.h"

#include <algorithm>

#include "base/text.h"

namespace zelmina {
namespace {

bool is_separator(QChar c) {
    return c == u',' || c == u'.';
}

// Which separator marks the decimals, if any, in a number that starts with a digit.
QChar decimal_mark(QStringView number) {
    qsizetype commas = 0, points = 0;
    QChar last;
    for (QChar c : number) {
        if (c.isDigit()) continue;
        if (!is_separator(c)) break;
        (c == u',' ? commas : points) += 1;
        last = c;
    }
    if (commas + points == 0) return {};
    if (commas > 0 && points > 0) return last;
    return commas + points == 1 ? last : QChar();
}

}  // namespace

std::optional<Decimal> amount_in_text(QStringView given) {
    // The control characters that other programs leave in their cells belong to no number: "1\x7F000" is 1000,
    // which ending the number at the stray character would read as 1.
    QString without_controls;
    const auto is_control = [](QChar c) { return c.category() == QChar::Other_Control; };
    if (std::ranges::any_of(given, is_control)) {
        for (QChar c : given) {
            if (!is_control(c)) without_controls += c;
        }
    }
    const QStringView text = without_controls.isEmpty() ? given : QStringView(without_controls);
    qsizetype first = 0;
    while (first < text.size() && !text[first].isDigit()) ++first;
    if (first == text.size()) return std::nullopt;

    // "-,5" and ".25" begin with their mark; the point of "руб.7" ends a word.
    const bool after_mark = first > 0 && is_separator(text[first - 1]) && (first == 1 || !text[first - 2].isLetter());
    qsizetype before = first - (after_mark ? 1 : 0);
    while (before > 0 && is_blank_char(text[before - 1])) --before;
    const bool negative = before > 0 && text[before - 1] == u'-';
    const QString kept = without_blanks(text.sliced(first));
    const QChar mark = after_mark ? text[first - 1] : decimal_mark(kept);

    QString digits = after_mark ? u"0."_s : QString();
    bool in_decimals = after_mark;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QChar c = kept[i];
        if (c.isDigit()) {
            digits += c;
        } else if (c == mark && !in_decimals) {
            digits += u'.';
            in_decimals = true;
        } else if (!is_separator(c) || in_decimals || i + 1 == kept.size() || !kept[i + 1].isDigit()) {
            break;
        }
    }
    if (digits.endsWith(u'.')) digits.chop(1);
    // Further decimals than an amount can hold are cut, as a printed figure would show them.
    if (const qsizetype point = digits.indexOf(u'.'); point >= 0) digits.truncate(point + 1 + Decimal::max_decimals);
    const std::optional<Decimal> number = Decimal::parse(digits);
    if (!number) return std::nullopt;
    return negative ? -*number : *number;
}

}  // namespace zelmina
