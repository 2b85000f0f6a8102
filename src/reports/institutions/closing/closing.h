#pragma once

// The arithmetic of the first part of the certificate on the closing of accounts: its lines from postings and its
// totals. Kept apart from the report so that each step can be shown on a few rows.
//
// A line is an account (`chet`, nine characters: the kind of support, the synthetic account, the KOSGU) with, in
// sections 1 to 3, a budget code (`kod`, twenty characters). `c2`/`c3` are the debit and credit of the activity with
// targeted funds, `c4`/`c5` those of the state task and income-earning activity; `c6` to `c13` are the closing
// entries that follow from them.

#include "table/table.h"

namespace zelmina::closing {

struct Caption {
    AmountColumn field;
    QStringView text;
};
// The shown amount columns, in order.
std::span<const Caption> captions();
// `c2` to `c17`.
const Columns& amounts();

// The scheme's part-1 lines reached by the institution's postings under instruction 33n, by account and code.
// Postings with account 040130000 on either side are the closing entries themselves and are left out. A line's
// condition `usl00` is tested on each found row; one that cannot be evaluated throws an Error naming the line.
Table from_postings(const Table& postings, const QString& inn, const Table& scheme);

// The rows with the closing entries, a total line per account, the lines that the chart `pbchet1` admits for their
// kind of support, the scheme's masks, and last the grand total of what is left.
Table totalled(const Table& rows, const Table& scheme, const Table& chart, bool nets);

// The account of the total line above a detail line.
QString total_account(const QString& account);

}  // namespace zelmina::closing
