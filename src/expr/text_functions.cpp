/*
 * Implements the text functions and lists them in a table with their names, permitted argument
 * counts and padding trait. Positions that expressions see count from 1, with 0 for "not found",
 * while the code inside works with Qt's indexes from 0. Functions that can make a text longer
 * compare the length with one shared limit before or while building it. The longer bodies are
 * separate functions, and the short ones are lambdas in the table.
 */
#include "expr/library.h"

namespace zelmina::expr {
namespace {

constexpr int longest_text = 65'535;

// Negative lengths become 0, and the limit is checked here so that callers may allocate at once.
int length_argument(const Arguments& a, std::size_t index, int omitted = 0) {
    const int length = std::max(a.whole_or(index, omitted), 0);
    check_text_length(length);
    return length;
}

Value substr(const Arguments& a) {
    const QString text = a.text(0);
    const int from = a.whole(1);
    const int length = a.whole_or(2, int(text.size()));
    // SUBSTR("zelmina", 3, 2) is mid(2, 2), "lm". A start or length below 1 gives an empty text,
    // and a length past the end stops at the end.
    return from < 1 || length < 1 ? QString() : text.mid(from - 1, length);
}

// Where the given occurrence of the first text begins in the second, counting from its start or from its end.
int occurrence(const Arguments& a, bool from_end) {
    const QString part = a.text(0);
    const QString text = a.text(1);
    const int wanted = a.whole_or(2, 1);
    if (part.isEmpty() || wanted < 1) return 0;

    // One step outside the text on either side, so that the first search, from at + 1 or at - 1,
    // covers the first or the last character.
    qsizetype at = from_end ? text.size() : -1;
    for (int met = 0; met < wanted; ++met) {
        // Nothing lies before index 0, and lastIndexOf() would read -1 as the last character and
        // start over from the end.
        if (from_end && at == 0) return 0;
        // The search moves by one character, so overlapping occurrences count: AT("aa", "aaa", 2)
        // is 2.
        at = from_end ? text.lastIndexOf(part, at - 1) : text.indexOf(part, at + 1);
        if (at < 0) return 0;
    }
    return int(at) + 1;
}

// Decimals give way when the number is too wide; the whole part never turns into asterisks.
Value str(const Arguments& a) {
    const Decimal number = a.number(0);
    const int width = length_argument(a, 1, 10);
    // STR(3.14159, 4, 3) tries three decimals, five characters, then two, and returns "3.14".
    // STR(1234, 3) does not fit even without decimals and throws.
    for (int decimals = std::min(length_argument(a, 2), width); decimals >= 0; --decimals) {
        const QString text = number.to_string(decimals);
        if (text.size() <= width) return text.rightJustified(width);
    }
    throw Error(QString("Число %1 не помещается в ширину %2.").arg(number.to_string()).arg(width));
}

QChar filler(const Arguments& a) {
    return a.size() > 2 && !a.text(2).isEmpty() ? a.text(2).front() : QChar(u' ');
}

// STRTRAN(text, sought, replacement, first occurrence to replace, how many)
Value strtran(const Arguments& a) {
    const QString text = a.text(0);
    const QString sought = a.text(1);
    const QString replacement = a.size() > 2 ? a.text(2) : QString();
    const qint64 first = std::max(a.whole_or(3, 1), 1);
    // A negative or omitted count replaces to the end. The text's size is enough for that, as a
    // sought text that is not empty cannot occur more often. The 64-bit types keep first + count
    // from overflowing.
    const qint64 count = a.whole_or(4, -1) < 0 ? text.size() : a.whole(4);
    // An empty sought text would match at the same place again and again without advancing.
    if (sought.isEmpty()) return text;

    QString result;
    qsizetype done = 0;
    // STRTRAN("aaaa", "a", "b", 2, 2) copies occurrence 1, replaces 2 and 3, stops at 4 and
    // appends the tail: "abba".
    for (qint64 met = 1; met < first + count; ++met) {
        const qsizetype at = text.indexOf(sought, done);
        if (at < 0) break;
        result.append(QStringView(text).sliced(done, at - done)).append(met < first ? sought : replacement);
        check_text_length(result.size());
        // The search continues after the match in the original text, so replacements are not
        // searched again.
        done = at + sought.size();
    }
    return result.append(QStringView(text).sliced(done));
}

Value chrtran(const Arguments& a) {
    const QString sought = a.text(1);
    const QString replacements = a.text(2);
    QString result;
    for (const QChar c : a.text(0)) {
        const qsizetype at = sought.indexOf(c);
        // Characters not sought have index -1 and pass through; those without a counterpart are
        // dropped. CHRTRAN("abc", "bc", "x") keeps a, turns b into x and drops c: "ax".
        if (at < replacements.size()) result += at < 0 ? c : replacements[at];
    }
    return result;
}

Value replicate(const Arguments& a) {
    const int times = length_argument(a, 1);
    check_text_length(a.text(0).size() * times);
    return a.text(0).repeated(times);
}

// LIKE(pattern, text): "*" is any characters and "?" any one. Trailing blanks need no match.
Value like(const Arguments& a) {
    const QString pattern = rtrim(a.text(0));
    const QString text = a.text(1);
    // The loop may end once the text is matched up to its trailing blanks, yet "?" can still
    // consume one: LIKE("ab?", "ab  ") is true.
    const qsizetype significant = rtrim(text).size();
    qsizetype p = 0, t = 0;
    qsizetype after_star = -1, star_end = 0;
    while (p < pattern.size() || t < significant) {
        if (p < pattern.size() && pattern[p] == u'*') {
            // A star first matches nothing. On a later mismatch the scan returns to just after the
            // latest star and lets it take one more character: for "*ab" and "aab" the second try,
            // from index 1, succeeds.
            after_star = ++p;
            star_end = t;
        } else if (p < pattern.size() && t < text.size() && (pattern[p] == u'?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (after_star >= 0 && star_end < text.size()) {
            p = after_star;
            t = ++star_end;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

void check_text_length(qint64 length) {
    if (length > longest_text) throw Error("Слишком длинная строка.");
}

std::vector<Function> text_functions() {
    using A = const Arguments&;
    constexpr unsigned ignores_padding = Function::ignores_padding;
    // PADL and PADR accept any kind through to_string() and cut a longer text to the width; both
    // keep its beginning, so PADL("abcd", 2) is "ab".
    return {
        {"SUBSTR", 2, 3, substr},
        {"LEFT", 2, 2, [](A a) { return a.text(0).left(std::max(a.whole(1), 0)); }},
        {"RIGHT", 2, 2, [](A a) { return a.text(0).right(std::max(a.whole(1), 0)); }},
        {"ALLTRIM", 1, 1, [](A a) { return ltrim(rtrim(a.text(0))); }, ignores_padding},
        {"TRIM", 1, 1, [](A a) { return rtrim(a.text(0)); }, ignores_padding},
        {"RTRIM", 1, 1, [](A a) { return rtrim(a.text(0)); }, ignores_padding},
        {"LTRIM", 1, 1, [](A a) { return ltrim(a.text(0)); }},
        {"AT", 2, 3, [](A a) { return occurrence(a, false); }},
        {"RAT", 2, 3, [](A a) { return occurrence(a, true); }},
        {"LEN", 1, 1, [](A a) { return int(a.text(0).size()); }},
        {"UPPER", 1, 1, [](A a) { return a.text(0).toUpper(); }},
        {"LOWER", 1, 1, [](A a) { return a.text(0).toLower(); }},
        {"STR", 1, 3, str},
        {"VAL", 1, 1, [](A a) { return Decimal::leading(a.text(0)); }, ignores_padding},
        {"PADL", 2, 3, [](A a) { return a[0].to_string().rightJustified(length_argument(a, 1), filler(a), true); }},
        {"PADR", 2, 3, [](A a) { return a[0].to_string().leftJustified(length_argument(a, 1), filler(a), true); }},
        {"STRTRAN", 2, 5, strtran},
        {"CHRTRAN", 3, 3, chrtran},
        {"SPACE", 1, 1, [](A a) { return QString(length_argument(a, 0), u' '); }},
        {"REPLICATE", 2, 2, replicate},
        {"LIKE", 2, 2, like},
    };
}

}  // namespace zelmina::expr
