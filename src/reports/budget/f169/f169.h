#pragma once

// 0503169, the receivables and payables: what its two parts and their two sides share.

#include <functional>

#include "calc/budget_codes.h"
#include "calc/debt_terms.h"
#include "reports/engine/creport.h"
#include "reports/engine/report_column.h"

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

// The accounts of the chart `pbchet` that a line may take, once for each section that they serve (only the line's
// own where one replaces its account): the chosen one becomes the line's account; an added line takes its section
// and no code.
PickOffer chart_accounts(const Table& chart, const std::function<bool(const QString& account)>& admits,
                         std::optional<ConstRow> current, bool replaces);

// How a code chosen from the classifier of a line's section becomes the line's: an expense by its parts, under the
// administrator "000" unless the scheme keeps it, cut to the lengths that the part keeps.
std::function<void(Row, ConstRow)> takes_code(int section, bool keeps_administrator, const CodeLengths& lengths);

}  // namespace zelmina::f169
