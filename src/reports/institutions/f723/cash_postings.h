#pragma once

// The postings from which both parts of 0503723 are calculated.

#include "base/dialogs.h"
#include "calc/postings/postings.h"

namespace zelmina::f723 {

// The month's postings in `file` of the institution `inn` under instruction 33n, both of whose accounts are given and
// have no 5 in their second place.
Postings cash_postings(const QString& file, int month, const QString& inn);

// Whether `code`, a KOSGU, is one of `list`, the codes that a line of the cash flow report's scheme takes in place of
// its own, however they are separated. Both parts of the report read the list alike, so that the analytic part holds
// a disbursement against the line that took it.
bool lists_kosgu(QStringView list, QStringView code);

// Whether the accounting program that wrote `file` marks the entries that return last years' receivables; an older
// one does not, and its file cannot be read.
bool marks_returns(const QString& file);
// What the user is told of such a file.
Message old_turnover_file();

}  // namespace zelmina::f723
