/*
 * Takes the month and year of a six-character date by position and compares dates through a
 * year-first form: "122018" becomes "201812", which precedes "201901".
 */
#include "calc/month_year.h"

#include "base/text.h"

namespace zelmina {

bool is_valid_month_year(QStringView text) {
    const QString month = slice(text, 1, 2), year = slice(text, 3, 4);
    if (is_blank(month) || is_blank(year) || compare_text(month, u"12") > 0) return false;
    bool is_number = false;
    // A year such as "20x9" leaves `is_number` false and is refused.
    const int number = year.toInt(&is_number);
    return is_number && number >= 1950 && number <= 2200;
}

QString month_year_order(QStringView text) {
    return text.size() < 6 ? text.toString() : slice(text, 3, 4) + slice(text, 1, 2);
}

bool is_earlier_month_year(QStringView left, QStringView right) {
    return compare_text(month_year_order(left), month_year_order(right)) < 0;
}

}  // namespace zelmina
