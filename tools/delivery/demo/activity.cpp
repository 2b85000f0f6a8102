/*
 * Turns the plain lists of an Activity into a year of postings in a Ledger. Spendings become
 * monthly charges, settlements and obligations, incomes become charges and receipts, and property
 * becomes depreciation. The Ledger is the shared state: later steps read balances that earlier
 * postings left, so the order of calls matters as well as the dates. Plans and contracts are dated
 * 1 January but entered after the months they cover, once the totals are known.
 */
#include "delivery/demo/activity.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {
namespace {

constexpr int income_tax_percent = 13;

// Multiplies before dividing, then drops the fraction of a kopeck: 13 per cent of 999 is 129.
Kopecks percent_of(Kopecks amount, int percent) {
    return amount * percent / 100;
}

// The usual amount, moved by up to a tenth from month to month. Lines under one target article move together,
// as wages and the contributions on them do.
Kopecks amount_of(qint64 usual_roubles, const BudgetCode& code, QDate month) {
    // Nothing here is random: the same code and month give the same amount, which lets an advance
    // match the charge it is paid for. For January 2026 and a code starting with fourteen zeros
    // the seed is 24313 + 14 * 48 = 24985, the factor 9681 / 10000, and 1000 roubles become 968.10
    // plus 45 kopecks.
    int seed = month.year() * 12 + month.month();
    for (const QChar digit : code.code.left(14)) seed += digit.unicode();
    return roubles(usual_roubles) * (9000 + seed * 731 % 2003) / 10000 + seed * 37 % 100;
}

// Expects the first day of the month, as end_of does too.
QDate day_of(QDate month, int day) {
    return month.addDays(day - 1);
}

QDate end_of(QDate month) {
    return day_of(month, month.daysInMonth());
}

// Saturday steps back one day and Sunday two, while a weekday gives a positive difference that
// min() turns into 0. Holidays are not considered.
QDate last_working_day(QDate month) {
    return end_of(month).addDays(std::min(0, Qt::Friday - end_of(month).dayOfWeek()));
}

// A year of one line of the estimate.
class SpendingYear {
public:
    SpendingYear(Ledger& books, const Spending& line)
        : books_(books), line_(line), kosgu_(line.analytics.code.kosgu), new_year_(books.year(), 1, 1) {}

    // Payments clear whatever is owed when they are entered, so next month's terms pay before the
    // new charge and the other terms after it. The advance comes last in the month, or this
    // month's charge would use it up. The plan and the contract need the finished committed_.
    void enter() {
        // Debt brought forward from last year is paid in this one, so it is an obligation of this
        // year.
        commit(new_year_, owed());
        for (QDate month = new_year_; month.year() == books_.year(); month = month.addMonths(1)) {
            if (line_.terms == Terms::next_month) pay(day_of(month, 10));
            // With every_months at 3 this charges in March, June, September and December; it must
            // not be 0.
            if (month.month() % line_.every_months == 0) accrue(month);
            if (line_.terms != Terms::next_month) pay(end_of(month));
            if (line_.terms == Terms::in_advance) pay_advance(month);
        }
        authorise(books_, line_.analytics, plan_for(committed_));
        make_contract();
    }

private:
    void post(QDate date, const QString& debit, const QString& credit, Kopecks amount, const QString& what) {
        books_.post(date, debit, credit, amount, line_.analytics, line_.text + u": "_s + what);
    }

    Kopecks amount_in(QDate month) const {
        return line_.by_schedule ? roubles(line_.usual_roubles)
                                 : amount_of(line_.usual_roubles, line_.analytics.code, month);
    }

    // Debts stand as credit balances, which the ledger gives as negative.
    Kopecks owed() const { return -books_.balance(line_.debt_account, line_.analytics); }

    // Debt account 130221 has its advances on 120621.
    QString advance_account() const { return u"1206"_s + line_.debt_account.right(2); }

    void commit(QDate date, Kopecks amount) {
        post(date, u"150211"_s + kosgu_, u"150212"_s + kosgu_, amount, u"денежное обязательство"_s);
        committed_ += amount;
    }

    void accrue(QDate month) {
        const QDate date = day_of(month, 25);
        const Kopecks amount = amount_in(month);
        post(date, line_.cost_account, line_.debt_account + u"730"_s, amount, u"начисление"_s);

        // Includes the advance paid last December, which came over with the opening balances.
        const Kopecks prepaid =
            line_.terms == Terms::in_advance ? books_.balance(advance_account(), line_.analytics) : 0;
        post(date, line_.debt_account + u"830"_s, advance_account() + u"660"_s, prepaid, u"зачет аванса"_s);
        // The prepaid part was committed when the advance was paid; committing the full amount
        // would count it twice.
        commit(date, amount - prepaid);

        if (line_.sequel == Sequel::income_tax) withhold_tax(end_of(month), amount);
        if (line_.sequel == Sequel::used_up) write_off(end_of(month));
        if (line_.sequel == Sequel::put_to_use)
            post(date, u"110134310"_s, u"110631410"_s, amount, u"принятие к учету"_s);
    }

    // Lowers the debt, so the later payment covers net wages only. Wages of 12,345.67 give
    // 1,604.93, cut to 1,604 roubles.
    void withhold_tax(QDate date, Kopecks wages) {
        const Kopecks tax = percent_of(wages, income_tax_percent) / 100 * 100;  // the tax is in whole roubles
        post(date, line_.debt_account + u"830"_s, u"130301730"_s, tax, u"удержание НДФЛ"_s);
        post(date, u"130301830"_s, u"130405"_s + kosgu_, tax, u"уплата НДФЛ"_s);
    }

    // Takes 80 per cent of the whole balance, earlier leftovers included: buying 100 a month from
    // an empty stock writes off 80, then 96, then 99.20.
    void write_off(QDate date) {
        const QString stock = line_.cost_account.left(6);
        Analytics analytics{line_.analytics.code};
        analytics.code.kosgu = u"272"_s;
        books_.post(date, u"140120272"_s, stock + u"440"_s, percent_of(books_.balance(stock, analytics), 80), analytics,
                    line_.text + u": списание"_s);
    }

    void pay(QDate date) { post(date, line_.debt_account + u"830"_s, u"130405"_s + kosgu_, owed(), u"оплата"_s); }

    // In December this is the charge for next January, left on the advance account for the next
    // year's books.
    void pay_advance(QDate month) {
        const Kopecks amount = amount_in(month.addMonths(1));
        commit(end_of(month), amount);
        post(end_of(month), advance_account() + u"560"_s, u"130405"_s + kosgu_, amount, u"аванс"_s);
    }

    // For a tender, 1,000,000 committed moves 1,030,000 from limits to the tendered account, then
    // 1,000,000 on to obligations and 30,000 back, leaving that account at zero. The 3 per cent
    // has to stay within the 4 that plan_for adds, or the notice would exceed the limits.
    void make_contract() {
        const QString limits = u"150113"_s + kosgu_;
        const QString obligations = u"150211"_s + kosgu_;
        if (!line_.by_tender) {
            post(new_year_, limits, obligations, committed_, u"бюджетное обязательство"_s);
            return;
        }
        const QString tendered = u"150217"_s + kosgu_;
        const Kopecks saving = percent_of(committed_, 3);
        post(new_year_, limits, tendered, committed_ + saving, u"извещение о закупке"_s);
        post(new_year_, tendered, obligations, committed_, u"контракт"_s);
        post(new_year_, tendered, limits, saving, u"экономия по закупке"_s);
    }

    Ledger& books_;
    const Spending& line_;
    QString kosgu_;
    QDate new_year_;
    // Total of all commit() calls; the plan and the contract are both sized by it.
    Kopecks committed_ = 0;
};

void earn(Ledger& books, const Earning& line) {
    const QString& kosgu = line.analytics.code.kosgu;
    Kopecks received = 0;
    for (QDate month(books.year(), 1, 1); month.year() == books.year(); month = month.addMonths(1)) {
        books.post(day_of(month, 5), line.debtor_account + u"560"_s, u"140110"_s + kosgu,
                   amount_of(line.usual_roubles, line.analytics.code, month), line.analytics,
                   line.text + u": начисление"_s);
        // The percentage applies to all that is outstanding, arrears included: at 90 per cent and
        // 1000 a month, 900 is paid first, then 990 of 1100.
        const Kopecks paid = percent_of(books.balance(line.debtor_account, line.analytics), line.percent_collected);
        const bool ends_year = month.month() == 12;  // 0503184 reports what came on the last working day
        books.post(ends_year ? last_working_day(month) : day_of(month, 20), u"121002"_s + kosgu,
                   line.debtor_account + u"660"_s, paid, line.analytics,
                   line.text + (ends_year ? u": поступление в конце года"_s : u": поступление"_s));
        received += paid;
    }
    forecast(books, line.analytics, plan_for(received));
}

// Needs a life above zero, so callers first check that the item has a depreciation account.
Kopecks monthly_wear(const Property& item) {
    return roubles(item.cost_roubles) / item.life_months;
}

void depreciate(Ledger& books, const Property& item) {
    Analytics analytics = item.analytics;
    analytics.code.kosgu = u"271"_s;
    for (int month = 1; month <= 12; ++month) {
        books.post(end_of(QDate(books.year(), month, 1)), u"140120271"_s, item.depreciation_account + u"411"_s,
                   monthly_wear(item), analytics, u"Амортизация"_s);
    }
}

// In December the reserve for leave not taken grows by a fifth of a month's wages; all of it is a deferred obligation.
void reserve_leave(Ledger& books, const Spending& wages) {
    const QDate new_year(books.year(), 1, 1);
    const QDate year_end(books.year(), 12, 31);
    const Analytics analytics{wages.analytics.code};
    const QString text = u"Резерв на оплату отпусков"_s;
    const Kopecks added = roubles(wages.usual_roubles) / 5;
    // Enters anew the obligation for the reserve brought forward. It must precede the next
    // posting, which changes the balance it reads.
    books.post(new_year, u"150193211"_s, u"150299211"_s, -books.balance(u"140160"_s, analytics), analytics, text);
    books.post(year_end, u"140120211"_s, u"140160211"_s, added, analytics, text);
    books.post(year_end, u"150193211"_s, u"150299211"_s, added, analytics, text);
}

}  // namespace

// Posts the property on the last day of the year before, against the financial result, and lets
// next_year() carry it over as opening balances.
Ledger first_books(const Activity& activity, int year, QChar kind) {
    Ledger past(year - 1, kind);
    const QDate date(past.year(), 12, 31);
    const QString result = u"140130000"_s;
    for (const Property& item : activity.property) {
        const bool off_balance = item.account.size() == 3;
        // An institution spreads its assets in use over the lines of 0503768 by hand; the demo's keep none.
        if (off_balance && kind != u'1') continue;
        // An account off the balance has no counterpart, hence the empty credit.
        past.post(date, item.account, off_balance ? QString() : result, roubles(item.cost_roubles), item.analytics, {});
        if (item.depreciation_account.isEmpty()) continue;
        // A quarter of the life counts as already worn: 30 months' wear for a life of 120.
        past.post(date, result, item.depreciation_account + u"411"_s, monthly_wear(item) * (item.life_months / 4),
                  item.analytics, {});
    }
    return past.next_year();
}

// Expects books that already hold their opening balances, since debts, advances and reserves are
// read from them.
void keep_books(Ledger& books, const Activity& activity) {
    for (const Spending& line : activity.spendings) {
        SpendingYear(books, line).enter();
        if (line.sequel == Sequel::income_tax) reserve_leave(books, line);
    }
    for (const Earning& line : activity.earnings) earn(books, line);
    for (const Property& item : activity.property) {
        if (!item.depreciation_account.isEmpty()) depreciate(books, item);
    }
}

// Drops the party and keeps the code alone. For kosgu 211 the first posting debits 150315211 and
// credits 150313211.
void authorise(Ledger& books, const Analytics& analytics, Kopecks amount) {
    const Analytics line{analytics.code};
    const auto receive = [&](const QString& account, const QString& text) {
        books.post(QDate(books.year(), 1, 1), account + u'5' + line.code.kosgu, account + u'3' + line.code.kosgu,
                   amount, line, text);
    };
    receive(u"15031"_s, u"Бюджетные ассигнования"_s);
    receive(u"15032"_s, u"Бюджетные ассигнования следующего года"_s);
    if (line.code.kind == BudgetCode::Kind::source) return;  // sources of financing have no limits
    receive(u"15011"_s, u"Лимиты бюджетных обязательств"_s);
    receive(u"15012"_s, u"Лимиты бюджетных обязательств следующего года"_s);
}

// The added thousand makes the plan exceed 104 per cent even when that is already a whole
// thousand: 100,000 gives 105,000, and zero gives 1,000.
Kopecks plan_for(Kopecks amount) {
    return (percent_of(amount, 104) / roubles(1000) + 1) * roubles(1000);
}

void forecast(Ledger& books, const Analytics& analytics, Kopecks amount) {
    const QString& kosgu = analytics.code.kosgu;
    books.post(QDate(books.year(), 1, 1), u"150710"_s + kosgu, u"150411"_s + kosgu, amount, {analytics.code},
               u"Прогноз поступлений"_s);
}

void keep_on_deposit(Ledger& earnings, Kopecks amount) {
    Analytics bank{{}, {u"ПАО «Верхнеозерский банк»"_s, u"9801000305"_s}};
    bank.bank_account = u"41906810300000000086"_s;  // a deposit of a municipal non-commercial body, for 1 to 3 years
    // A deposit carried over from an earlier year is not placed again.
    if (earnings.balance(u"120122"_s, bank) == 0) {
        earnings.post(QDate(earnings.year(), 3, 16), u"120122510"_s, u"120111610"_s, amount, bank,
                      u"Размещение средств на депозите"_s);
    }
    const Analytics interest{{BudgetCode::Kind::income, {}, u"00000000000000120"_s, u"124"_s}, bank.party};
    // A quarter's share. The first quarter is paid in full even in the year of placing, so 4 * due
    // below is the whole year's interest: a deposit of 500,000 earns 40,000 and the forecast is
    // 42,000.
    const Kopecks due = amount * 2 / 100;  // eight per cent a year
    for (const int month : {3, 6, 9, 12}) {
        const QDate end_of_quarter = QDate(earnings.year(), month, 1).addMonths(1).addDays(-1);
        earnings.post(end_of_quarter, u"120524560"_s, u"140110124"_s, due, interest, u"Проценты по депозиту"_s);
        earnings.post(end_of_quarter, u"120111510"_s, u"120524660"_s, due, interest, u"Проценты по депозиту"_s);
    }
    forecast(earnings, interest, plan_for(4 * due));
}

}  // namespace zelmina::demo
