#pragma once

// A month and its year as six characters MMYYYY, as the debts and obligations are dated: "032019". They are ordered
// by year and then by month, never as text ("122018" comes before "012019"), and they are told apart by all six.

#include <QString>

namespace zelmina {

// The month is "00" to "12" and the year from 1950 to 2200. A month of "00" says that only the year is known.
bool is_valid_month_year(QStringView text);

// YYYYMM: what the dates are ordered by. A text too short to be a date orders as it reads.
QString month_year_order(QStringView text);

// Whether `left` is an earlier month than `right`.
bool is_earlier_month_year(QStringView left, QStringView right);

}  // namespace zelmina
