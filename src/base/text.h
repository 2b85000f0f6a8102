#pragma once

// Text is held without trailing blanks, but codes are read by position, as in a fixed-width field.

#include <QDate>
#include <QString>
#include <compare>

namespace zelmina {

using namespace Qt::StringLiterals;

// `length` characters from position `from`, counted from 1; padded with blanks where the text ends.
QString slice(QStringView text, int from, int length);

// The text with `part` written over it from position `from`: overlay(kod, 1, u"000").
QString overlay(QStringView text, int from, QStringView part);

// Exactly `width` characters: cut, or padded with blanks on the right.
QString padded(QStringView text, int width);

QString rtrim(QStringView text);
QString ltrim(QStringView text);
bool is_blank(QStringView text);
// Spaces, tabs, line breaks and the no-break and thin spaces of other programs' number formats.
bool is_blank_char(QChar c);
// The text with those left out.
QString without_blanks(QStringView text);

// Where `part` first occurs in `text`, counted from 1, or 0. Empty text occurs in nothing.
int position(QStringView part, QStringView text);
inline bool occurs(QStringView part, QStringView text) {
    return position(part, text) > 0;
}

// Windows-1251 byte order, the shorter text padded with blanks.
std::strong_ordering compare_text(QStringView left, QStringView right);

// Whether the value equals one of the choices: one_of(slice(kod, 4, 3), u"207", u"208").
template <class T, class... Choices>
bool one_of(const T& value, const Choices&... choices) {
    return ((value == choices) || ...);
}

// "31/12/2026"; empty for no date.
QString date_text(QDate date);
// "23:59:59"
QString time_text(QTime time);

}  // namespace zelmina
