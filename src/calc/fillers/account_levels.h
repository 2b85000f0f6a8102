#pragma once

// What the fillers that work by accounts, and not by budget codes, share.

#include "table/table.h"

namespace zelmina {

// A group of accounts, named as an account whose characters after the first `kept` are zeros.
struct AccountLevel {
    int kept;
    bool keeps_kosgu = false;
    std::function<bool(const QString& account)> applies = {};
};

// Each sum under its own `nd`, and once under every other name that the levels give that account.
Table with_account_levels(const Table& sums, const std::vector<AccountLevel>& levels);
// Only the latter.
Table at_account_levels(const Table& sums, const std::vector<AccountLevel>& levels);

// Settlements that go both ways count by their difference. Of each INN's turnovers that pass either test, the first
// of the larger kind gets the difference, and the others 0.
void net_turnovers(Table& turnovers, const RowTest& one_way, const RowTest& back);

// Whether an account is one of those for correcting past years, which reach no report of the year's results.
bool corrects_past_years(ConstRow posting);

// Off-balance accounts have no opening rows of their own kind: what is dated in January is the opening balance.
bool is_of_january(ConstRow posting, int year);

}  // namespace zelmina
