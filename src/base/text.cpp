/*
 * Cuts, pads, trims, compares and formats text whose parts are read by position. Positions count
 * from 1, so 1 is taken off wherever Qt's views count from 0. padded() sets the width for slice()
 * and overlay(), which therefore return trailing blanks where the text is too short.
 */
#include "base/text.h"

#include <algorithm>

#include "base/code_page.h"

namespace zelmina {
namespace {

// Characters that Windows-1251 lacks follow those that it has.
int rank(QChar c) {
    const auto byte = to_byte(c, CodePage::windows_1251);
    return byte ? *byte : 256 + c.unicode();
}

}  // namespace

QString slice(QStringView text, int from, int length) {
    if (from < 1 || length < 1) return {};
    // A start past the end is held at the end, so the result is all blanks: slice(u"AB", 5, 3)
    // gives three.
    return padded(text.sliced(std::min<qsizetype>(from - 1, text.size())), length);
}

QString overlay(QStringView text, int from, QStringView part) {
    // The 0-based index just after the part: 6 for three characters written from 4. A part that
    // reaches past the end leaves no tail and lengthens the text.
    const qsizetype after = from - 1 + part.size();
    return padded(text, from - 1).append(part).append(text.sliced(std::min(after, text.size())));
}

QString padded(QStringView text, int width) {
    width = std::max(width, 0);
    if (width <= text.size()) return text.first(width).toString();
    // Made at its width at once, not copied and grown.
    QString result(width, Qt::Uninitialized);
    std::fill(std::copy(text.begin(), text.end(), result.begin()), result.end(), u' ');
    return result;
}

QString rtrim(QStringView text) {
    while (text.endsWith(u' ')) text.chop(1);
    return text.toString();
}

QString ltrim(QStringView text) {
    while (text.startsWith(u' ')) text = text.sliced(1);
    return text.toString();
}

bool is_blank(QStringView text) {
    return std::ranges::all_of(text, [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; });
}

bool is_blank_char(QChar c) {
    return c.isSpace() || c == u'\u00A0' || c == u'\u202F' || c == u'\u2009';
}

QString without_blanks(QStringView text) {
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        if (!is_blank_char(c)) kept += c;
    }
    return kept;
}

int position(QStringView part, QStringView text) {
    // indexOf() gives -1 for a part that is not found, which the added 1 turns into 0.
    return part.isEmpty() ? 0 : int(text.indexOf(part)) + 1;
}

std::strong_ordering compare_text(QStringView left, QStringView right) {
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const QChar a = i < left.size() ? left[i] : QChar(u' ');
        const QChar b = i < right.size() ? right[i] : QChar(u' ');
        // The first differing pair decides. A missing character counts as a blank, so "12" equals
        // "12" with blanks after it.
        if (a != b) return rank(a) <=> rank(b);
    }
    return std::strong_ordering::equal;
}

QString date_text(QDate date) {
    return date.toString(u"dd/MM/yyyy");
}

QString time_text(QTime time) {
    return time.toString(u"HH:mm:ss");
}

}  // namespace zelmina
