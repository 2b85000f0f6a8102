#pragma once

// What an institution is owed and owes with dates: a customer who has not paid for the hall that it rented, a bill
// that waits for January, and two suppliers who wait for their money, one for a small sum.
// They stand in the institution's own income, beside what its activity earns and spends.

#include "delivery/demo/ledger.h"
#include "delivery/demo/municipality.h"

namespace zelmina::demo {

struct DatedDebt {
    QString account;         // six characters, of the budget's chart
    bool owed_to_us = true;  // a receivable; else a payable
    Analytics analytics;
    Kopecks amount = 0;  // what is left of it at the end of the year
    QDate arose, due;
};

// The institution's debts of its own income that are still open at the end of the year.
std::vector<DatedDebt> dated_debts(const Organisation& institution, int year);

// Enters them into the books of the institution's own income.
void run_up_dated_debts(Ledger& books, const Organisation& institution);

}  // namespace zelmina::demo
