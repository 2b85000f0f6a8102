#pragma once

// What the expenses of 0503128 and 0503128b share.

#include "calc/obligation_columns.h"
#include "calc/postings/filler_run.h"
#include "calc/postings/rule_matcher.h"

namespace zelmina {

// The first kind of support that makes the form; an empty one when none does.
SupportKind kind_of_0503128(const FillerRun& run);

// The year's postings with an expense code, for the rules of this suffix. A debit and a credit balance of one account,
// code and counterparty that are equal are left out. Turnovers keep their counterparty only where a condition or a
// rule of `by_counterparty` needs it.
Table obligation_postings(const FillerRun& run, QStringView suffix, const AccountRules& by_counterparty = {});

// Their candidates under the rules of this suffix, with an expense code, `n_org` and the organisation of their INN that
// makes 0503128.
Candidates obligation_candidates(const FillerRun& run, const Table& postings, QStringView suffix, RuleAmounts amounts,
                                 bool tests_conditions = true);

// Makes the appropriations and limits follow the options of 0503127.
void follow_plan_options(const FillerRun& run, Table& rows);

// The rows summed into detail lines as the schemes' options shape them. The classifiers get the codes that they lack.
Table obligation_lines(const FillerRun& run, Table rows, const Columns& amounts);

// The entered rows of a report on execution, as this run will leave them.
Table saved_details(const FillerRun& run, QStringView table, const std::vector<int>& organisations);

}  // namespace zelmina
