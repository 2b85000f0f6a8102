#pragma once

// What the budgets of the district have saved of their December balances (0503120) with their off-balance
// accounts, financial results (0503121) and cash flows with their analytics of payments (0503123): the district's
// own, which its financial body made from its administrators' reports, and those that the settlements'
// administrations handed over. The consolidated balance and results of the district sum them.

#include <QStringView>

namespace zelmina {
class Table;
class YearContent;
}  // namespace zelmina

namespace zelmina::demo {

// A payment of the analytics of 0503123 (line 900): КОСГУ, section and kind of expense.
struct Payment {
    QStringView kosgu, rasd, vid;
    qint64 amount;
};

// The payment as a December row of line 900 of `m2_123`, which numbers its payments after its own number.
void add_payment(Table& m2_123, int org_id, const Payment& payment);

// In last year's folder only the balances and their off-balance accounts, which end where this year's begin.
void add_budget_balances(YearContent& content, bool is_last_year);

// Their December certificates on the closing of the accounts (0503110): the incomes and expenses of their results,
// each under the code the budget keeps it by, written off to the result of the year.
void add_closing_certificates(YearContent& content);

}  // namespace zelmina::demo
