#pragma once

// The parts of an account, "1 40110 131": the kind of support, the synthetic account and the КОСГУ.

#include <vector>

#include "base/text.h"

namespace zelmina::account_part {

inline QString synthetic(const QString& account) {
    return slice(account, 2, 5);
}

inline QString kosgu(const QString& account) {
    return slice(account, 7, 3);
}

// As the chart of accounts has it for every kind of support.
inline QString of_any_kind(const QString& account) {
    return slice(account, 2, 8);
}

// Under the digit 0 that stands for every kind of support, as the certificates and the chart meet; empty stays empty.
inline QString under_no_kind(QStringView account) {
    const QString trimmed = account.trimmed().toString();
    return trimmed.isEmpty() ? trimmed : u'0' + trimmed.mid(1);
}

inline QString with_kosgu(const QString& account, QStringView kosgu) {
    return overlay(account, 7, kosgu);
}

// Accounts and КОСГУ that serve several parts of the budget classification name them by digits: 13 is 1 and 3.
inline std::vector<int> section_digits(int rasdel) {
    std::vector<int> digits;
    for (const QChar digit : QString::number(rasdel)) digits.push_back(digit.digitValue());
    return digits;
}

inline bool serves_section(int rasdel, int section) {
    return QString::number(rasdel).contains(QString::number(section));
}

}  // namespace zelmina::account_part
