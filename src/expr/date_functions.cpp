/*
 * Supplies the expression language's date functions as a table of Function entries.
 * Function::call() checks the argument count and answers null arguments before a body runs, so the
 * bodies read their arguments directly. DATE throws on an impossible date, whereas CTOD returns an
 * invalid one.
 */
#include <QRegularExpression>

#include "base/clock.h"
#include "expr/library.h"

namespace zelmina::expr {
namespace {

QDate date_of(int year, int month, int day) {
    return year >= 1 && year <= 9999 ? QDate(year, month, day) : QDate();
}

// DATE() or DATE(year, month, day)
Value date(const Arguments& a) {
    if (a.size() == 0) return a.clock ? a.clock->today() : SystemClock().today();
    // One or two arguments fit the 0 to 3 range given in the table, so they have to be refused
    // here.
    if (a.size() < 3) throw Error("Неверное число аргументов функции DATE.");
    const QDate given = date_of(a.whole(0), a.whole(1), a.whole(2));
    if (!given.isValid()) throw Error("Неверная дата.");
    return given;
}

Value dtos(const Arguments& a) {
    return padded(a.date(0).toString(u"yyyyMMdd"), 8);
}

Value dtoc(const Arguments& a) {
    if (a.size() > 1) return dtos(a);
    return a.date(0).isValid() ? date_text(a.date(0)) : u"  /  /    "_s;
}

}  // namespace

QDate date_from_text(QStringView text) {
    static const QRegularExpression form(R"(^ *(\^?) *(\d{1,4}) *[-./ ] *(\d{1,2}) *[-./ ] *(\d{1,4}) *$)");
    const QRegularExpressionMatch parts = form.match(text.toString());
    if (!parts.hasMatch()) return {};

    // With a leading ^ the year comes first, otherwise the day does: "5.3.06" gives year 2000 + 6,
    // month 3, day 5. A year of three or four digits is taken as written.
    const bool year_first = parts.capturedLength(1) > 0;
    const QString year = parts.captured(year_first ? 2 : 4);
    const int century = year.size() <= 2 ? 2000 : 0;
    return date_of(century + year.toInt(), parts.captured(3).toInt(), parts.captured(year_first ? 4 : 2).toInt());
}

std::vector<Function> date_functions() {
    using A = const Arguments&;
    return {
        {"DATE", 0, 3, date},
        {"YEAR", 1, 1, [](A a) { return a.date(0).year(); }},
        {"MONTH", 1, 1, [](A a) { return a.date(0).month(); }},
        {"DAY", 1, 1, [](A a) { return a.date(0).day(); }},
        {"DTOC", 1, 2, dtoc},
        {"DTOS", 1, 1, dtos},
        {"CTOD", 1, 1, [](A a) { return date_from_text(a.text(0)); }, Function::ignores_padding},
    };
}

}  // namespace zelmina::expr
