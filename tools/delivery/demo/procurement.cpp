#include "delivery/demo/procurement.h"

#include "delivery/demo/activity.h"
#include "delivery/demo/estimates.h"
#include "delivery/demo/municipality.h"
#include "delivery/year_content.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {
namespace {

constexpr Purpose culture_work{u"0801", u"0220100590", u"Обеспечение деятельности домов культуры"};
const Counterparty lighting_supplier{u"ООО «Свет и звук»"_s, u"9801007731"_s};
const Counterparty plaintiff{u"ООО «Ремстрой»"_s, u"9801000143"_s};

constexpr Kopecks penalty = roubles(37'500);

}  // namespace

void buy_lighting_and_pay_penalty(Ledger& books) {
    const int year = books.year();
    const Analytics lighting{culture_work.code(u"244", u"310"), lighting_supplier};
    const Kopecks tendered = roubles(200'000), contracted = roubles(184'000) + 50;
    authorise(books, lighting, tendered);
    books.post(QDate(year, 12, 1), u"150113310"_s, u"150217310"_s, tendered, lighting,
               u"Сценическое освещение: извещение об аукционе"_s);
    books.post(QDate(year, 12, 15), u"150217310"_s, u"150211310"_s, contracted, lighting,
               u"Сценическое освещение: контракт по итогам аукциона"_s);
    books.post(QDate(year, 12, 15), u"150217310"_s, u"150113310"_s, tendered - contracted, lighting,
               u"Сценическое освещение: экономия по аукциону"_s);

    const Analytics award{culture_work.code(u"853", u"295"), plaintiff};
    books.post(QDate(year, 12, 10), u"150113295"_s, u"150211295"_s, penalty, award,
               u"Неустойка за просрочку оплаты по решению арбитражного суда"_s);
}

void add_obligations_above_plan(YearContent& content, Role role, int year) {
    if (role != Role::culture_house) return;
    Table& rows = content[u"g3_775"];
    const auto line = [&](int part, const QString& account, const QString& code, Kopecks amount, bool is_total) {
        const Row row = rows.append();
        row.set(col::org_id, culture_house.id);
        row.set(col::month_n, 12);
        row.set(col::rasdel, part);
        row.set(col::str_num, is_total ? 5 : 1);
        row.set(col::chet, account);
        row.set(ColumnName(u"kodbk"), code);
        row.set(col::c[2], Decimal::scaled(amount, 2));
        row.set(col::calc_mark, is_total);
        return row;
    };
    const Row award = line(2, u"450211295"_s, u"90100000000000000853"_s, penalty, false);
    award.set(col::c[4], Decimal::scaled(penalty, 2));
    award.set(ColumnName(u"c5"), u"12"_s + QString::number(year));
    award.set(ColumnName(u"c6"), u"01"_s + QString::number(year + 1));
    award.set(col::kod, u"32"_s);
    award.set(ColumnName(u"kod_name"), u"Решение арбитражного суда о взыскании неустойки за просрочку оплаты работ"_s);
    line(2, u"450211295"_s, u"Итого по коду счета: "_s, penalty, true).set(col::c[4], Decimal::scaled(penalty, 2));
    line(3, u"450211000"_s, {}, 0, false);
    line(9, u"Всего"_s, {}, penalty, true);
}

}  // namespace zelmina::demo
