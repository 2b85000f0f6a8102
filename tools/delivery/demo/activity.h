#pragma once

#include <vector>

#include "delivery/demo/ledger.h"

namespace zelmina::demo {

// When a supplier or an employee is paid.
enum class Terms { same_month, next_month, in_advance };

// What a spending brings about besides the debt and its payment.
enum class Sequel {
    none,
    income_tax,  // tax is withheld from the wages and paid to the budget
    used_up,     // most of the stock is written off within the month
    put_to_use,  // the investment becomes a fixed asset
};

// A line of an estimate: something that is bought or paid for again and again.
struct Spending {
    QString text;
    Analytics analytics;
    QString cost_account;  // nine characters
    QString debt_account;  // six characters
    qint64 usual_roubles = 0;
    Terms terms = Terms::same_month;
    Sequel sequel = Sequel::none;
    int every_months = 1;
    bool by_tender = false;
    bool by_schedule = false;  // the usual amount every time, as a transfer to another budget is paid
};

// An income that is charged every month.
struct Earning {
    QString text;
    Analytics analytics;
    QString debtor_account;  // six characters
    qint64 usual_roubles = 0;
    int percent_collected = 100;
};

// Something owned when the books begin.
struct Property {
    QString account;  // nine characters, or three if off the balance
    Analytics analytics;
    qint64 cost_roubles = 0;
    QString depreciation_account{};  // six characters; empty if it doesn't wear out
    int life_months = 0;
};

// What an organisation owns and does year after year.
struct Activity {
    std::vector<Property> property;
    std::vector<Spending> spendings;
    std::vector<Earning> earnings;
};

// The books with which `year` opens when there are none of an earlier year.
Ledger first_books(const Activity& activity, int year, QChar kind = u'1');

// Enters a year of the activity: the operations, and the plan, limits and obligations that authorise them.
void keep_books(Ledger& books, const Activity& activity);

// Enters appropriations and limits for a line of this year's and next year's estimate.
void authorise(Ledger& books, const Analytics& analytics, Kopecks amount);

// The plan for what is expected: in whole thousands of roubles, with something to spare.
Kopecks plan_for(Kopecks amount);

// Enters the forecast of an income or of a borrowing.
void forecast(Ledger& books, const Analytics& analytics, Kopecks amount);

// An autonomous institution keeps part of what it earns on a deposit with a bank, on an account of its own there,
// placed once, and is paid interest each quarter, which its plan of earnings provides for.
void keep_on_deposit(Ledger& earnings, Kopecks amount);

}  // namespace zelmina::demo
