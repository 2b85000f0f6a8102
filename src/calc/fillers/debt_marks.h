#pragma once

#include "calc/obligation_columns.h"
#include "table/table.h"

namespace zelmina {

// Where the candidates keep what the marks weigh.
struct DebtMarks {
    AmountColumn amount = obligation_col::monetary;
    TextColumn marks{u"u128"};
    // "##" counts an overpaid balance at the start as no debt, as it does one at the end.
    bool overpaid_balance_counts_as_none = false;
    // Where the amount is also kept by side, the credit part: a debt that "##" finds settled takes back only what
    // its balances hold on the credit.
    std::optional<AmountColumn> credit = {};
};

// Some rules of obligations have marks in place of conditions: "**", "??" and "##". They weigh the balances of debts
// (rows with `prost`) against their turnovers; a debt is an account (`nd`), a code and a counterparty, and each is
// weighed on its own: what one debt holds never chooses, nor settles, the rows of another that shares its account,
// code or counterparty. Candidates without a mark stay as they are.
Table weighed_by_marks(const Table& candidates, const DebtMarks& how = {});

}  // namespace zelmina
