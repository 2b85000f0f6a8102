#include "delivery/demo/obligations.h"

#include <map>

#include "delivery/demo/books.h"
#include "delivery/demo/budget_balances.h"
#include "delivery/demo/municipality.h"
#include "delivery/year_content.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {
namespace {

constexpr int december = 12;

struct Obligation {
    const char* account;  // after the kind of support
    const char* code;
    qint64 kopecks;
    const char* arisen;  // month, the year follows
    const char* due;
    const char* inn;
    const char* counterparty;
    const char* reason;
    const char* explanation;
};

// `kind` is the digit of the kind of support that stands before the account, `inn` the column of the counterparty's
// INN, which the participants' and the institutions' forms name differently.
void save(Table& table, int org_id, const Obligation& obligation, int year, QChar kind = u'4',
          QStringView inn = u"inn_775", int part = 2) {
    const QString this_year = QString::number(year), next_year = QString::number(year + 1);
    const Row row = table.append();
    row.set(col::org_id, org_id);
    row.set(col::month_n, december);
    row.set(col::rasdel, part);
    row.set(col::str_num, 1);
    row.set(col::chet, kind + QString(obligation.account));
    row.set(ColumnName(u"kodbk"), QString(obligation.code));
    row.set(col::c[2], Decimal::scaled(obligation.kopecks, 2));
    row.set(ColumnName(u"c3"), QString(obligation.arisen) + this_year);
    row.set(ColumnName(u"c4"), QString(obligation.due) + next_year);
    row.set(ColumnName(inn), QString(obligation.inn));
    row.set(col::k_name, QString(obligation.counterparty));
    row.set(col::kod, QString(obligation.reason));
    row.set(ColumnName(u"kod_name"), QString(obligation.explanation));
    row.set(col::calc_mark, false);
}

// What the totals of the form make of its rows: a total after each account, an empty row of a part that has none
// (of the sources, as a rule) and the whole.
void total(Table& table, int whose, const QString& sources_account) {
    const auto line = [&](int part, const QString& account, const QString& code, const Decimal& amount, bool is_total) {
        const Row row = table.append();
        row.set(col::org_id, whose);
        row.set(col::month_n, december);
        row.set(col::rasdel, part);
        row.set(col::str_num, is_total ? 5 : 1);
        row.set(col::chet, account);
        row.set(ColumnName(u"kodbk"), code);
        row.set(col::c[2], amount);
        row.set(col::calc_mark, is_total);
    };
    std::map<std::pair<int, QString>, Decimal> accounts;
    Decimal whole = 0;
    for (ConstRow row : table) {
        if (row[col::org_id] != whose || row[col::calc_mark]) continue;
        accounts[{row[col::rasdel], row[col::chet]}] += row[col::c[2]];
        whole += row[col::c[2]];
    }
    bool has_sources = false;
    for (const auto& [part_and_account, amount] : accounts) {
        line(part_and_account.first, part_and_account.second, u"Итого по коду счета: "_s, amount, true);
        has_sources = has_sources || part_and_account.first == 3;
    }
    if (!has_sources) line(3, sources_account, {}, 0, false);
    line(9, u"Всего"_s, {}, whole, true);
}

// What a participant's December leaves unpaid at the end of the year, by КОСГУ: the bills whose terms have them paid
// in the next month. Each stays under the code, counterparty and date of the last entry that charged it.
struct Unpaid {
    QString code;
    QString inn, counterparty;
    QDate charged;
    Kopecks amount = 0;
};

std::map<QString, Unpaid> unpaid_of(const Books& books) {
    std::map<QString, Unpaid> found;
    const auto is_payable = [](const QString& account) {
        return account.size() == 9 && (account.mid(1, 3) == u"302" || account.mid(1, 3) == u"303");
    };
    for (const Posting& posting : books.ledger.postings()) {
        for (const bool charged : {true, false}) {
            const Side& side = charged ? posting.credit : posting.debit;
            if (!is_payable(side.account) || side.analytics.code.kind != BudgetCode::Kind::expense) continue;
            Unpaid& one = found[side.analytics.code.kosgu];
            one.amount += charged ? posting.amount : -posting.amount;
            if (!charged || (one.charged.isValid() && posting.date < one.charged)) continue;
            const BudgetCode& code = side.analytics.code;
            one.code =
                (code.administrator.isEmpty() ? books.organisation.chapter.toString() : code.administrator) + code.code;
            one.inn = side.analytics.party.inn;
            one.counterparty = side.analytics.party.name;
            one.charged = posting.date;
        }
    }
    std::erase_if(found, [](const auto& one) { return one.second.amount == 0; });
    return found;
}

// What an institution's obligations of one code leave at the end of the year, by the rules of its 0503738: taken
// (credited to 502 11) or owed (to 502 12) less what was paid, from its accounts of money for expenses, to its
// investments (215) or a lender (301) for sources. Each is dated and named by the last entry that took it, or that
// made it a monetary one when something of that is unpaid.
struct Unexecuted {
    struct Entry {
        QDate date;
        Counterparty party;
    };

    int part = 2;   // 3 for sources
    QString code;   // 20 characters: the administrator and the whole code of the books
    QString kosgu;  // closes the account
    Entry taken, owed;
    Kopecks unexecuted = 0;  // of the obligations taken
    Kopecks unpaid = 0;      // of the monetary obligations

    const Entry& last() const { return unpaid != 0 ? owed : taken; }
    // The form names an expense by its administrator and kind alone, with zeros in place of the section and the
    // target article, since its scheme keeps no sections; a source by its code.
    QString form_code() const { return part == 2 ? code.left(3) + QString(14, u'0') + code.right(3) : code; }
};

std::vector<Unexecuted> unexecuted_of(const Ledger& ledger, const Organisation& whose) {
    std::map<QString, Unexecuted> found;
    const auto synthetic = [](const Side& side) {
        return side.account.size() == 9 ? side.account.mid(1, 5) : QString();
    };
    const auto entry = [&](const Analytics& analytics) -> Unexecuted* {
        const BudgetCode& code = analytics.code;
        if (code.kind != BudgetCode::Kind::expense && code.kind != BudgetCode::Kind::source) return nullptr;
        const bool is_source = code.kind == BudgetCode::Kind::source;
        Unexecuted one{
            .part = is_source ? 3 : 2,
            .code = is_source
                        ? QString(17, u'0') + code.code.mid(14, 3)
                        : (code.administrator.isEmpty() ? whose.chapter.toString() : code.administrator) + code.code,
            .kosgu = is_source ? code.code.right(3) : code.kosgu};
        const auto [at, added] = found.try_emplace(one.code + u'|' + one.kosgu, std::move(one));
        return &at->second;
    };
    for (const Posting& posting : ledger.postings()) {
        const QString debit = synthetic(posting.debit), credit = synthetic(posting.credit);
        if (credit == u"50211" || credit == u"50212") {
            Unexecuted* one = entry(posting.credit.analytics);
            if (!one) continue;
            const bool taken = credit == u"50211";
            (taken ? one->unexecuted : one->unpaid) += posting.amount;
            Unexecuted::Entry& last = taken ? one->taken : one->owed;
            if (!last.date.isValid() || posting.date >= last.date)
                last = {posting.date, posting.credit.analytics.party};
            continue;
        }
        // Paid: out of the accounts of money for an expense, into investments or to a lender for a source. What the
        // year opened with was paid before it.
        if (posting.debit.account.isEmpty() || posting.credit.account.isEmpty()) continue;
        Kopecks paid = 0;
        const Analytics* of = nullptr;
        static const QStringList money{u"20111"_s, u"20121"_s, u"20134"_s};
        if (money.contains(credit) && posting.debit.analytics.code.kind == BudgetCode::Kind::expense) {
            paid = posting.amount, of = &posting.debit.analytics;
        } else if (money.contains(debit) && posting.credit.analytics.code.kind == BudgetCode::Kind::expense) {
            paid = -posting.amount, of = &posting.credit.analytics;
        } else if ((debit.startsWith(u"215") || debit.startsWith(u"301")) &&
                   posting.debit.analytics.code.kind == BudgetCode::Kind::source) {
            paid = posting.amount, of = &posting.debit.analytics;
        }
        if (!of) continue;
        Unexecuted* one = entry(*of);
        one->unexecuted -= paid;
        one->unpaid -= paid;
    }
    std::vector<Unexecuted> left;
    for (auto& [key, one] : found) {
        if (one.unexecuted != 0 || one.unpaid != 0) left.push_back(std::move(one));
    }
    return left;
}

struct Reason {
    const char* code;
    const char* text;
};

// Why the institution's accountant says it was not executed: a bill of December is paid in January by the terms of
// its contract; a contract without a bill yet is executed next year.
Reason reason_of(const Unexecuted& one, bool monetary) {
    if (monetary) return {"29", "Оплата в январе по условиям контракта (договора)"};
    if (one.unpaid != 0) return {"12", "Оплата в январе по условиям контракта (договора)"};
    return {"12", "Исполнение в следующем году по условиям контракта (договора, решения суда)"};
}

}  // namespace

void add_participants_obligations(YearContent& content, const std::vector<const Books*>& kept, int year) {
    for (const Books* books : kept) {
        const std::map<QString, Unpaid> left = unpaid_of(*books);
        if (left.empty()) continue;
        for (const auto& [kosgu, one] : left) {
            const QByteArray code = one.code.toUtf8(), inn = one.inn.toUtf8(), name = one.counterparty.toUtf8();
            const QByteArray charged = one.charged.toString(u"MM"_s).toUtf8();
            // The contract of the year was made in January; the bill of December is its monetary obligation.
            const QByteArray accepted = (u"50211"_s + kosgu).toUtf8(), owed = (u"50212"_s + kosgu).toUtf8();
            save(content[u"g1_175"], books->organisation.id,
                 {accepted.constData(), code.constData(), one.amount, "01", "01", inn.constData(), name.constData(),
                  "12", "Контракт исполняется в следующем году по его условиям"},
                 year, u'1', u"inn_175");
            save(content[u"g2_175"], books->organisation.id,
                 {owed.constData(), code.constData(), one.amount, charged.constData(), "01", inn.constData(),
                  name.constData(), "29", "Счет за декабрь оплачивается в январе по условиям договора"},
                 year, u'1', u"inn_175");
        }
        total(content[u"g1_175"], books->organisation.id, u"150211000"_s);
        total(content[u"g2_175"], books->organisation.id, u"150212000"_s);
    }
}

void add_budget_obligations(YearContent& content, Role role, int year) {
    if (role != Role::budgets) return;
    bool any = false;
    for (const DebtLine& debt : holdings_of(budget_id).debts) {
        if (debt.side != u"к" || debt.closing == 0) continue;
        // The account's КОСГУ: 226 of 130226000.
        const QByteArray kosgu = debt.account.mid(3, 3).toString().toUtf8(), code = debt.code.toUtf8();
        const QByteArray accepted = "50211" + kosgu, owed = "50212" + kosgu;
        const qint64 kopecks = qint64(debt.closing) * 100;
        save(content[u"g1_175"], budget_id,
             {accepted.constData(), code.constData(), kopecks, "12", "01", "9801003317", "ООО «Ремстройсервис»", "12",
              "Работы приняты в декабре, оплата в январе по условиям контракта"},
             year, u'1', u"inn_175");
        save(content[u"g2_175"], budget_id,
             {owed.constData(), code.constData(), kopecks, "12", "01", "9801003317", "ООО «Ремстройсервис»", "29",
              "Акт выполненных работ за декабрь оплачивается в январе по условиям контракта"},
             year, u'1', u"inn_175");
        any = true;
    }
    if (!any) return;
    total(content[u"g1_175"], budget_id, u"150211000"_s);
    total(content[u"g2_175"], budget_id, u"150212000"_s);
}

void add_institution_obligations(YearContent& content, Role role, const Municipality& books, int year) {
    if (role != Role::culture_house && role != Role::sports_school) return;
    const Organisation& whose = organisation_of(role);
    for (const QChar kind : {u'4', u'2'}) {
        const int org_id = whose.id + (kind == u'2' ? 1 : 0);
        const std::vector<Unexecuted> left = unexecuted_of(ledger_of(books, whose, kind), whose);
        if (left.empty()) continue;
        for (const bool monetary : {false, true}) {
            Table& table = content[monetary ? u"g2_775" : u"g1_775"];
            for (const Unexecuted& one : left) {
                const Kopecks amount = monetary ? one.unpaid : one.unexecuted;
                if (amount == 0) continue;
                const QByteArray account = ((monetary ? u"50212"_s : u"50211"_s) + one.kosgu).toUtf8();
                const Unexecuted::Entry& last = monetary ? one.owed : one.last();
                const QByteArray code = one.form_code().toUtf8(), inn = last.party.inn.toUtf8(),
                                 name = last.party.name.toUtf8(), arisen = last.date.toString(u"MM"_s).toUtf8();
                const Reason reason = reason_of(one, monetary);
                save(table, org_id,
                     {account.constData(), code.constData(), amount, arisen.constData(), "01", inn.constData(),
                      name.constData(), reason.code, reason.text},
                     year, kind, u"inn_775", one.part);
            }
            total(table, org_id, kind + (monetary ? u"50212000"_s : u"50211000"_s));
        }
    }
}

}  // namespace zelmina::demo
