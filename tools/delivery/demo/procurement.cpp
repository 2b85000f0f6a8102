/*
 * Puts two obligations into the ledger in December and pays neither here. Each has its full
 * planned amount authorised first, under its own code and counterparty, and ends as a credit to
 * 150211. unexecuted_of counts such credits as obligations taken; no credit to 150212 follows, so
 * nothing here becomes a monetary obligation.
 */
#include "delivery/demo/procurement.h"

#include "delivery/demo/activity.h"
#include "delivery/demo/estimates.h"
#include "delivery/demo/municipality.h"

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
    // With the contract above, this debits 150217310 by exactly the tendered sum, so nothing stays
    // on the account whatever the contract price.
    books.post(QDate(year, 12, 15), u"150217310"_s, u"150113310"_s, tendered - contracted, lighting,
               u"Сценическое освещение: экономия по аукциону"_s);

    // The plan of financial and economic activity provides for penalties that a court may award.
    const Analytics award{culture_work.code(u"853", u"295"), plaintiff};
    authorise(books, award, penalty);
    // An award has no tender, so it goes straight from 150113 to 150211 without passing 150217.
    books.post(QDate(year, 12, 10), u"150113295"_s, u"150211295"_s, penalty, award,
               u"Неустойка за просрочку оплаты по решению арбитражного суда"_s);
}

}  // namespace zelmina::demo
