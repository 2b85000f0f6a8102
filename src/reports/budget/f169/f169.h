#pragma once

// 0503169, the receivables and payables: what its two parts and their two sides share.

#include "calc/debt_terms.h"
#include "reports/engine/creport.h"

namespace zelmina::f169 {

// The side of the form: "д" for debtors, "к" for creditors, as its row of the form list says.
inline QString side_of(const creport& report) {
    return report.form().selector.dk;
}

// The lines of one part of the scheme `templ69`.
inline Table part_lines(const Table& scheme, int part) {
    return scheme.filter(equals(debt_col::rasdeln, part));
}

// The administrator that every code takes in place of its own when the scheme asks for the chief administrator's
// code: `kppp` padded with "0" on the left, or nothing.
QString chief_administrator_code(const Table& scheme, const QString& kppp);

}  // namespace zelmina::f169
