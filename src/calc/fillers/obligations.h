#pragma once

// What the expenses of 0503128 and 0503128b share.

#include "calc/postings/filler_run.h"
#include "calc/postings/rule_matcher.h"

namespace zelmina {

// The year's postings with an expense code, by counterparty. A debit and a credit balance of one account, code and
// counterparty that are equal are left out.
Table obligation_postings(const FillerRun& run);

// Their candidates under the rules of this suffix, with an expense code, `n_org` and the organisation of their INN that
// makes 0503128.
Candidates obligation_candidates(const FillerRun& run, const Table& postings, QStringView suffix, RuleAmounts amounts);

// The rows summed into detail lines as the schemes' options shape them. The classifiers get the codes that they lack.
Table obligation_lines(const FillerRun& run, Table rows, const Columns& amounts);

}  // namespace zelmina
