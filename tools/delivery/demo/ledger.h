#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <initializer_list>
#include <map>
#include <vector>

namespace zelmina::demo {

using Kopecks = qint64;

constexpr Kopecks roubles(qint64 amount) {
    return amount * 100;
}

// A code of the budget classification, as it stands in front of an account.
struct BudgetCode {
    enum class Kind { none, income, expense, source };

    Kind kind = Kind::none;
    QString administrator{};
    QString code{};          // 17 characters; for an expense: subsection, target article, expense kind
    QString kosgu{};         // the economic article of the operation
    QString article_name{};  // name of an expense's target article

    QString subsection() const { return code.left(4); }
    QString article() const { return code.mid(4, 10); }
    QString expense_kind() const { return code.right(3); }
};

struct Counterparty {
    QString name{};
    QString inn{};
    QString chapter{};  // only of a participant of the budget process, as is the territory
    QString oktmo{};
};

// Marks money that comes from the federal budget for a stated purpose.
struct Earmark {
    QString purpose{};       // federal purpose code
    QString granted_code{};  // chapter, subsection and target article under which it was granted
    QString income_code{};   // the 20-character code under which it was received
};

// The agreement that a debt arose on, and when it is to be repaid.
struct Document {
    QString number{};
    QDate date{};
    QDate repayment{};
};

// What a posting says about an account besides its number.
struct Analytics {
    BudgetCode code{};
    Counterparty party{};
    Earmark earmark{};
    Document document{};  // only of a debt that is kept by its agreement
    // The 20 digits of the account with a bank on which the money lies, where that is not the treasury.
    QString bank_account{};
    // Of a financial asset that an institution buys with its cash, beside the asset's source: the code that the cash
    // is paid out under, whose section, article and kind are zeros, for a purchase is no expense, and the asset's
    // KOSGU.
    BudgetCode paid_out{};
};

struct Side {
    QString account{};  // nine characters, three if off the balance, none for the absent side
    Analytics analytics{};
    // Of an institution's money, which is its source of financing: "510" where it comes in, "610" where it goes out.
    QString cash_flow{};
};

// An entry with both sides, or with one: an opening balance or an off-balance record.
struct Posting {
    QDate date;
    Side debit;
    Side credit;
    Kopecks amount = 0;
    QString text;
};

// One organisation's books of one kind of financial support for one year.
//
// Entries are written in the chart of accounts of the budget's participants. A ledger of an institution's kind
// ("4" for the subsidy on its municipal task, "2" for what it earns) keeps them in the institutions' chart: the
// kind's digit comes first, cash lies on 201 11, an approved plan of expenses (506 10) takes the place of
// appropriations and limits, and an estimate (504 10) that of the forecast. What that chart lacks (limits, deferred
// obligations) is not entered.
class Ledger {
public:
    explicit Ledger(int year, QChar kind = u'1') : year_(year), kind_(kind) {}

    int year() const { return year_; }
    QChar kind() const { return kind_; }

    // In the order of entry, which is not that of the dates.
    const std::vector<Posting>& postings() const { return postings_; }

    // A zero amount is not entered.
    void post(Posting posting);

    // Enters a posting whose sides have the same analytics.
    void post(QDate date, const QString& debit, const QString& credit, Kopecks amount, const Analytics& analytics,
              const QString& text);

    // Debit less credit of an account, given by its first six characters, under one code and, on accounts of
    // settlements, with one counterparty.
    Kopecks balance(const QString& account, const Analytics& analytics) const;

    // The closing entries of the year, on its last day: the incomes and expenses of the year (401 10, 401 20) and, in
    // the chart of the budget's participants, the settlements with the financial body on what the budget received
    // (210 02) and paid (304 05) and the internal settlements (304 04) are closed against the result of past years
    // (401 30), each account under its own code and counterparty. The balance of the year's end then shows what the
    // next year opens with.
    void close_the_year();

    // The next year's books. Incomes, expenses and the settlements of the year are closed into the result of past
    // years, authorisations lapse, and what remains becomes opening balances on accounts that end in "000".
    Ledger next_year() const;

private:
    struct Balance {
        Side side;
        Kopecks amount = 0;
    };

    void add(const Side& side, Kopecks amount);
    void mark_cash_flow(Posting& posting) const;
    Posting off_balance_cash(const Posting& posting) const;
    // The account in this ledger's chart; empty if the chart has none.
    QString own(const QString& account) const;
    // The synthetic accounts, by characters 2 to 6, that the closing entries of this ledger's chart close.
    std::initializer_list<QStringView> closed_accounts() const;

    int year_;
    QChar kind_;
    std::vector<Posting> postings_;
    std::map<QString, Balance> balances_;
};

// A closing entry of the year: an account closed against the result of past years.
bool is_closing_entry(const Posting& posting);

}  // namespace zelmina::demo
