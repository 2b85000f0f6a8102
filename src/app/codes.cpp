/*
 * Formats line numbers and budget codes for display, and derives the general forms of a code by
 * which classifiers are searched. Positions given to slice() and overlay() count from 1.
 */
#include "app/codes.h"

#include <QRegularExpression>

#include "table/columns.h"

namespace zelmina {
namespace {

// With lengths 1, 2, 5, 2, 4, 3 the code 10102010011000110 becomes "1 01 02010 01 1000 110". A
// short code leaves no trailing blanks.
QString in_groups(QStringView code, std::initializer_list<int> lengths) {
    QStringList groups;
    int from = 1;
    for (const int length : lengths) {
        groups << slice(code, from, length);
        from += length;
    }
    return rtrim(groups.join(u' '));
}

QString expense_code(ConstRow row) {
    QString code;
    for (const auto& part : {col::ved, col::rasd, col::cst, col::vid, col::eco_st}) code += row[part].trimmed();
    return code;
}

}  // namespace

QString str_templ(int line) {
    return str_templ(QString::number(line));
}

QString str_templ(QStringView line) {
    if (Decimal::leading(line) <= 0) return {};
    // Padding does not shorten: 5 gives "005" and 1000100 stays whole.
    return line.trimmed().toString().rightJustified(3, u'0').left(10);
}

QString str_templ1(int line) {
    return line == 0 ? QString() : QString::number(line);
}

QString kod_templ(QStringView code) {
    return in_groups(code, {1, 2, 5, 2, 4, 3});
}

QString ist_templ(QStringView code) {
    return in_groups(code, {2, 2, 2, 2, 2, 4, 3});
}

QString chet_templ(QStringView account) {
    return in_groups(account, {1, 3, 2, 3});
}

QString without_administrator(QStringView code) {
    return rtrim("000" + slice(code, 4, 17));
}

QString without_subkind(QStringView code) {
    // The sub-kind is characters 14 to 17 of the full code, administrator included.
    return rtrim(overlay(without_administrator(code), 14, u"0000"));
}

QString voc_ras_key(ConstRow row) {
    return expense_code(row).left(50);
}

QString deltrim(const QString& text) {
    static const QRegularExpression blanks(" {2,}");
    return QString(text).replace(blanks, " ");
}

QString getCmonth(int month) {
    static const QStringList names{"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                   "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    // An index outside the list gives an empty string, so month 0 or 13 needs no check.
    return names.value(month - 1);
}

}  // namespace zelmina
