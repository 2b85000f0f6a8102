#include "delivery/demo/obligations.h"

#include <map>

#include "delivery/demo/books.h"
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
          QStringView inn = u"inn_775") {
    const QString this_year = QString::number(year), next_year = QString::number(year + 1);
    const Row row = table.append();
    row.set(col::org_id, org_id);
    row.set(col::month_n, december);
    row.set(col::rasdel, 2);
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

// What the totals of the form make of its rows: a total after each account, an empty row of sources and the whole.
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
    std::map<QString, Decimal> accounts;
    Decimal whole = 0;
    for (ConstRow row : table) {
        if (row[col::org_id] != whose || row[col::calc_mark]) continue;
        accounts[row[col::chet]] += row[col::c[2]];
        whole += row[col::c[2]];
    }
    for (const auto& [account, amount] : accounts) line(2, account, u"Итого по коду счета: "_s, amount, true);
    line(3, sources_account, {}, 0, false);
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

void add_institution_obligations(YearContent& content, Role role, int year) {
    if (role == Role::culture_house) {
        save(content[u"g1_775"], culture_house.id,
             {"50211225", "90108010110100590244", 25000000, "06", "03", "9801004412", "ООО «СтройРемонт»", "11",
              "Подрядчик нарушил срок сдачи последнего этапа ремонта сцены"},
             year);
        save(content[u"g1_775"], culture_house.id,
             {"50211310", "90108010110100590244", 18400050, "12", "01", "9801007731", "ООО «Свет и звук»", "12",
              "Оплата по договору в течение 10 дней после поставки"},
             year);
        save(content[u"g2_775"], culture_house.id,
             {"50212310", "90108010110100590244", 18400050, "12", "01", "9801007731", "ООО «Свет и звук»", "22",
              "Товарная накладная поступила 29 декабря"},
             year);
        total(content[u"g1_775"], culture_house.id, u"450211000"_s);
        total(content[u"g2_775"], culture_house.id, u"450212000"_s);
    }
    if (role == Role::sports_school) {
        save(content[u"g2_775"], sports_school.id,
             {"50212223", "90111020120100590244", 13275000, "12", "01", "9801000511", "МУП «Теплосеть»", "22",
              "Счет за декабрь поступил в январе"},
             year);
        total(content[u"g2_775"], sports_school.id, u"450212000"_s);
    }
}

}  // namespace zelmina::demo
