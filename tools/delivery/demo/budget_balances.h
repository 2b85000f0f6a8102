#pragma once

// What the budgets of the district have saved of their December balances (0503120) with their off-balance
// accounts, financial results (0503121) and cash flows with their analytics of payments (0503123): the district's
// own, which its financial body made from its administrators' reports, and those that the settlements'
// administrations handed over. The consolidated balance and results of the district sum them.

#include <QString>
#include <QStringView>
#include <vector>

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

// What a budget holds and owes, from which its balance (0503120) and the attachments of its note are made alike.
// A line of its fixed assets (0503168): at the start of the year, what came in and what went out in it.
struct AssetLine {
    int line;
    int opening, received, disposed;
    int closing() const { return opening + received - disposed; }
};
// Who owes an overdue debt or is owed it, as part 2 of 0503169 names them: the month of last year in which the debt
// arose, that of this year in which it fell due, and why it is not settled, by the classifier of reasons.
struct Debtor {
    QStringView inn, name;
    int arose, due;
    QStringView reason, explanation;
};
// A debt on an account of its 0503169 under the code it was booked under, at the start and at the end of the year,
// with what of the end is overdue and whose it is: "д" it is owed, "к" it owes.
struct DebtLine {
    QStringView side, account;
    QString code;
    int opening, closing, overdue = 0;
    const Debtor* debtor = nullptr;
};
// A financial investment (0503171), which it holds all year.
struct Investment {
    QStringView account;
    QString code;
    int amount;
};
struct Holdings {
    std::vector<AssetLine> assets;
    std::vector<DebtLine> debts;
    std::vector<Investment> investments;
};
// Of the district's budget or of a settlement's, by its row of the directory.
Holdings holdings_of(int budget);

// The payment as a row of the month of line 900 of `m2_123`, which numbers its payments after its own number.
void add_payment(Table& m2_123, int org_id, const Payment& payment, int month = 12);

// Which budgets' reports a folder receives: all of them where the budgets of the territory are summed, the
// settlements' only in the financial body's, which makes the district's own from its administrators' reports.
enum class Delivered { all_budgets, settlements };

// In last year's folder only the balances and their off-balance accounts, which end where this year's begin.
void add_budget_balances(YearContent& content, bool is_last_year, Delivered delivered);

// Their December certificates on the closing of the accounts (0503110): the incomes and expenses of their results,
// each under the code the budget keeps it by, written off to the result of the year.
void add_closing_certificates(YearContent& content, Delivered delivered);

// One December line of a certificate on the closing of the accounts (0503110, `k_110` or an administrator's
// `kgr_110`): an income (part 1) closed from the credit of its account, an expense (part 2) from the debit, on to the
// result of the year.
void add_closing(Table& certificates, int org_id, int part, const QString& account, const QString& code, qint64 amount);

}  // namespace zelmina::demo
