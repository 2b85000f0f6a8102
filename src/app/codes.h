#pragma once

// How line numbers and codes are written.

#include "table/row.h"

namespace zelmina {

// Internal line numbers of the budget-execution schemes ("ВСЕГО" lines and their like).
inline constexpr int vvsdoh45 = 1000100;  // total income
inline constexpr int vvsras = 2000000;    // total expenses
inline constexpr int vvsras45 = 4500000;  // result of execution
inline constexpr int vvsist45 = 5000010;  // total sources of financing
inline constexpr int vvsis520 = 5200020;  // internal sources
inline constexpr int vvsist81 = 8100000;  // change of the balances of settlements,
inline constexpr int vvsis811 = 8110000;  // their increase
inline constexpr int vvsis812 = 8120000;  // and decrease
inline constexpr int vvs999 = 9999999;    // the control line

// The lines of the change of cash balances were renumbered after 2018.
constexpr int vvsis700(int year) {
    return year > 2018 ? 5201100 : 5201000;
}
constexpr int vvsist52(int year) {
    return year > 2018 ? 5201110 : 5201400;
}
constexpr int vvsis710(int year) {
    return year > 2018 ? 5201120 : 5201410;
}
constexpr int vvsis720(int year) {
    return year > 2018 ? 5201750 : 5201900;
}

// Input masks.
inline constexpr QStringView sum_input_mask = u"999 999 999 999 999.99";
inline constexpr QStringView dohod_mask = u"999 9 99 99999 99 9999 999";
inline constexpr QStringView ist_mask = u"999 99 99 99 99 99 9999 999";
inline constexpr QStringView dat_mask = u"99.9999";
constexpr QStringView ras_mask(int year) {
    return year < 2016 ? QStringView(u"999 9999 9999999 999 999") : QStringView(u"999 9999 9999999999 999");
}

// The length of a target article.
inline constexpr int kolscst = 10;
// The accounts (characters 2 to 6) whose postings the fillers leave out.
inline constexpr QStringView strio = u"40118*40119*40128*40129*30484*30494*30486*30496";

// A line number as it is printed and exported: at least three digits ("010"), at most ten characters.
// Empty for zero, and for a text that does not begin with a positive number.
QString str_templ(int line);
QString str_templ(QStringView line);
// The digits alone; empty for zero.
QString str_templ1(int line);

// A code with blanks between its groups: an income or source code without its administrator, and an account.
QString kod_templ(QStringView code);
QString ist_templ(QStringView code);
QString chet_templ(QStringView account);

// An income or source code with "000" for its administrator, and the same with "0000" for its sub-kind too.
QString without_administrator(QStringView code);
QString without_subkind(QStringView code);

// The parts of a row's expense code, trimmed and joined.
QString voc_ras_key(ConstRow row);

// Every run of blanks becomes one blank.
QString deltrim(const QString& text);

// "Январь" ...; empty outside 1 to 12.
QString getCmonth(int month);

}  // namespace zelmina
