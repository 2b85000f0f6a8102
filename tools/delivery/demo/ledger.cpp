#include "delivery/demo/ledger.h"

#include <algorithm>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace zelmina::demo {
namespace {

bool is_off_balance(const QString& account) {
    return account.size() == 3;
}

bool belongs_to(const QString& account, std::initializer_list<QStringView> groups) {
    return !is_off_balance(account) && std::ranges::any_of(groups, [&](QStringView group) {
        return QStringView(account).mid(1).startsWith(group);
    });
}

// The account and analytics under which a side's balance is kept. Investments, settlements and debts keep their
// counterparty: an investment its issuer.
Side holder_of(const Side& side) {
    Side holder{is_off_balance(side.account) ? side.account : side.account.left(6) + u"000"_s, side.analytics};
    if (!belongs_to(side.account, {u"204", u"205", u"206", u"207", u"215", u"301", u"302", u"303", u"30401"})) {
        holder.analytics.party = {};
    }
    // A loan is repaid, and cash is paid out, under a code of its own; the balance stays under the code of the inflow.
    if (BudgetCode& code = holder.analytics.code; code.kind == BudgetCode::Kind::source) {
        if (belongs_to(side.account, {u"301"})) code.code.replace(14, 3, u"710"_s);
        if (belongs_to(side.account, {u"207"})) code.code.replace(14, 3, u"540"_s);
        if (belongs_to(side.account, {u"202"})) code.code.replace(14, 3, u"510"_s);
    }
    return holder;
}

QString key_of(const Side& holder) {
    return holder.account + u'|' + holder.analytics.code.code + u'|' + holder.analytics.party.name + u'|' +
           holder.analytics.document.number;
}

// The institutions' accounts of what a budget's participant enters, by characters 2 to 6; "" where there is none.
// An account is given whole or by its first six characters.
const std::map<QStringView, QStringView> institutions_chart{
    {u"50315", u"50410"}, {u"50313", u"50610"}, {u"50325", u"50420"}, {u"50323", u"50620"},
    {u"50113", u"50610"}, {u"50115", u""},      {u"50125", u""},      {u"50123", u""},
    {u"50193", u""},      {u"50299", u""},      {u"50411", u"50410"}};

}  // namespace

QString Ledger::own(const QString& account) const {
    if (kind_ == u'1' || account.isEmpty()) return account;
    // An off-balance account is its kind of activity and its number: "121" of the budget is "421" of the task.
    if (is_off_balance(account)) return kind_ + account.mid(1);
    if (account.startsWith(u"130405")) return kind_ + u"20111610"_s;  // paid from its own account,
    if (account.startsWith(u"121002")) return kind_ + u"20111510"_s;  // and received on it
    QString own = kind_ + account.mid(1);
    if (const auto found = institutions_chart.find(QStringView(account).mid(1, 5)); found != institutions_chart.end()) {
        if (found->second.isEmpty()) return {};
        own.replace(1, 5, found->second.toString());
    }
    return own;
}

void Ledger::post(Posting posting) {
    if (posting.amount == 0) return;
    for (Side* side : {&posting.debit, &posting.credit}) {
        if (side->account.isEmpty()) continue;
        side->account = own(side->account);
        if (side->account.isEmpty()) return;
    }
    mark_cash_flow(posting);
    add(posting.debit, posting.amount);
    add(posting.credit, -posting.amount);
    const Posting cash = off_balance_cash(posting);
    postings_.push_back(std::move(posting));
    if (!cash.debit.account.isEmpty()) {
        add(cash.debit, cash.amount);
        postings_.push_back(cash);
    }
}

// An institution's money, its source of financing, comes in as the increase of its balances and goes out as their
// decrease, whatever the other side: an income, an expense, a loan or an investment, which keeps its own code.
void Ledger::mark_cash_flow(Posting& posting) const {
    if (kind_ == u'1' || posting.debit.account.isEmpty() || posting.credit.account.isEmpty()) return;
    if (belongs_to(posting.debit.account, {u"201"})) posting.debit.cash_flow = u"510"_s;
    if (belongs_to(posting.credit.account, {u"201"})) posting.credit.cash_flow = u"610"_s;
}

// An institution also counts the money that reaches and leaves its account off the balance: receipts on 17,
// disbursements on 18, each under the analytics of the other side.
Posting Ledger::off_balance_cash(const Posting& posting) const {
    if (kind_ == u'1' || posting.debit.account.isEmpty() || posting.credit.account.isEmpty()) return {};
    const auto is_cash = [](const QString& account) { return QStringView(account).mid(1).startsWith(u"201"); };
    if (is_cash(posting.debit.account) == is_cash(posting.credit.account)) return {};
    const bool receipt = is_cash(posting.debit.account);
    const Side& other = receipt ? posting.credit : posting.debit;
    return {posting.date, {kind_ + (receipt ? u"17"_s : u"18"_s), other.analytics}, {}, posting.amount, posting.text};
}

void Ledger::post(QDate date, const QString& debit, const QString& credit, Kopecks amount, const Analytics& analytics,
                  const QString& text) {
    post({date, {debit, analytics}, {credit, analytics}, amount, text});
}

void Ledger::add(const Side& side, Kopecks amount) {
    if (side.account.isEmpty()) return;
    const Side holder = holder_of(side);
    balances_.try_emplace(key_of(holder), Balance{holder}).first->second.amount += amount;
}

Kopecks Ledger::balance(const QString& account, const Analytics& analytics) const {
    const auto found = balances_.find(key_of(holder_of({own(account), analytics})));
    return found == balances_.end() ? 0 : found->second.amount;
}

// The accounts that the year's end closes into the result of past years. A participant of the budget also closes its
// settlements with the financial body and within the chapter; an institution's money is on its own account, and only
// its incomes and expenses are closed, those of each kind of support in the books of that kind.
std::initializer_list<QStringView> Ledger::closed_accounts() const {
    static constexpr std::initializer_list<QStringView> participant{u"40110", u"40120", u"21002", u"30404", u"30405"};
    static constexpr std::initializer_list<QStringView> institution{u"40110", u"40120"};
    return kind_ == u'1' ? participant : institution;
}

void Ledger::close_the_year() {
    struct Open {
        Side side;
        Kopecks amount = 0;
    };
    // By account, code and counterparty, in the order of their keys, so that the entries come the same every time.
    std::map<QString, Open> open;
    const auto count = [&](const Side& side, Kopecks amount) {
        if (!belongs_to(side.account, closed_accounts())) return;
        const Side kept{side.account, {side.analytics.code, side.analytics.party}};
        open.try_emplace(key_of(kept), Open{kept}).first->second.amount += amount;
    };
    for (const Posting& posting : postings_) {
        count(posting.debit, posting.amount);
        count(posting.credit, -posting.amount);
    }
    const QDate last_day(year_, 12, 31);
    const QString text = u"Заключительные записи по счетам"_s;
    for (const auto& [key, account] : open) {
        const Side result{u"140130000"_s, account.side.analytics};
        if (account.amount > 0) post({last_day, result, account.side, account.amount, text});
        if (account.amount < 0) post({last_day, account.side, result, -account.amount, text});
    }
}

Ledger Ledger::next_year() const {
    Ledger next(year_ + 1, kind_);
    const auto open = [&](const Side& side, Kopecks amount) {
        next.post({QDate(next.year_, 1, 1), amount > 0 ? side : Side{}, amount > 0 ? Side{} : side, std::abs(amount),
                   u"Остаток на начало года"_s});
    };

    Kopecks past_result = 0;
    Kopecks past_cash_result = 0;
    for (const auto& [key, balance] : balances_) {
        const QString& account = balance.side.account;
        if (belongs_to(account, {u"21002", u"30404", u"30405", u"40110", u"40120", u"40130"})) {
            past_result += balance.amount;
        } else if (belongs_to(account, {u"402"})) {
            past_cash_result += balance.amount;
        } else if (is_off_balance(account) && (account.endsWith(u"17") || account.endsWith(u"18"))) {
            // Receipts and disbursements are counted anew each year.
        } else if (!belongs_to(account, {u"5"})) {
            open(balance.side, balance.amount);
        }
    }
    open({u"140130000"_s}, past_result);
    open({u"140230000"_s}, past_cash_result);
    return next;
}

bool is_closing_entry(const Posting& posting) {
    const auto is_result = [](const Side& side) { return belongs_to(side.account, {u"40130"}); };
    return !posting.debit.account.isEmpty() && !posting.credit.account.isEmpty() &&
           (is_result(posting.debit) || is_result(posting.credit));
}

}  // namespace zelmina::demo
