#include "delivery/demo/obligations.h"

#include <map>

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

void save(Table& table, const Organisation& whose, const Obligation& obligation, int year) {
    const QString this_year = QString::number(year), next_year = QString::number(year + 1);
    const Row row = table.append();
    row.set(col::org_id, whose.id);
    row.set(col::month_n, december);
    row.set(col::rasdel, 2);
    row.set(col::str_num, 1);
    row.set(col::chet, u'4' + QString(obligation.account));
    row.set(ColumnName(u"kodbk"), QString(obligation.code));
    row.set(col::c[2], Decimal::scaled(obligation.kopecks, 2));
    row.set(ColumnName(u"c3"), QString(obligation.arisen) + this_year);
    row.set(ColumnName(u"c4"), QString(obligation.due) + next_year);
    row.set(ColumnName(u"inn_775"), QString(obligation.inn));
    row.set(col::k_name, QString(obligation.counterparty));
    row.set(col::kod, QString(obligation.reason));
    row.set(ColumnName(u"kod_name"), QString(obligation.explanation));
    row.set(col::calc_mark, false);
}

// What the totals of the form make of its rows: a total after each account, an empty row of sources and the whole.
void total(Table& table, const Organisation& whose, const QString& sources_account) {
    const auto line = [&](int part, const QString& account, const QString& code, const Decimal& amount, bool is_total) {
        const Row row = table.append();
        row.set(col::org_id, whose.id);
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
        if (row[col::org_id] != whose.id || row[col::calc_mark]) continue;
        accounts[row[col::chet]] += row[col::c[2]];
        whole += row[col::c[2]];
    }
    for (const auto& [account, amount] : accounts) line(2, account, u"Итого по коду счета: "_s, amount, true);
    line(3, sources_account, {}, 0, false);
    line(9, u"Всего"_s, {}, whole, true);
}

}  // namespace

void add_institution_obligations(YearContent& content, Role role, int year) {
    if (role == Role::culture_house) {
        save(content[u"g1_775"], culture_house,
             {"50211225", "90108010110100590244", 25000000, "06", "03", "9801004412", "ООО «СтройРемонт»", "11",
              "Подрядчик нарушил срок сдачи последнего этапа ремонта сцены"},
             year);
        save(content[u"g1_775"], culture_house,
             {"50211310", "90108010110100590244", 18400050, "12", "01", "9801007731", "ООО «Свет и звук»", "12",
              "Оплата по договору в течение 10 дней после поставки"},
             year);
        save(content[u"g2_775"], culture_house,
             {"50212310", "90108010110100590244", 18400050, "12", "01", "9801007731", "ООО «Свет и звук»", "22",
              "Товарная накладная поступила 29 декабря"},
             year);
        total(content[u"g1_775"], culture_house, u"450211000"_s);
        total(content[u"g2_775"], culture_house, u"450212000"_s);
    }
    if (role == Role::sports_school) {
        save(content[u"g2_775"], sports_school,
             {"50212223", "90111020120100590244", 13275000, "12", "01", "9801000511", "МУП «Теплосеть»", "22",
              "Счет за декабрь поступил в январе"},
             year);
        total(content[u"g2_775"], sports_school, u"450212000"_s);
    }
}

}  // namespace zelmina::demo
