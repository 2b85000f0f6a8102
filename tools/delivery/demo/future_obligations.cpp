/*
 * Posts a purchase of bonds from plan to part payment, and a contract for next year from announced
 * price to tender price. An account's first digit is the kind of support, 2 or 4; in the plans and
 * obligations the fifth is 1 for this year and 2 for next year.
 */
#include "delivery/demo/future_obligations.h"

#include "delivery/demo/estimates.h"
#include "delivery/demo/investments.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {

void take_a_share(Ledger& earnings) {
    const int year = earnings.year();
    const Counterparty bank{u"АО «Озерный банк»"_s, u"9801000224"_s};
    const Analytics bonds{source_code(u"01060100000000520"), bank};
    const QString text = u"Облигации АО «Озерный банк»"_s;
    earnings.post(QDate(year, 3, 1), u"250410520"_s, u"250610520"_s, roubles(60'000), bonds,
                  u"План выплат по источникам"_s);
    // Of the 60 000 planned, 50 000 becomes an obligation, so 10 000 of the plan stays free on
    // 250610520.
    earnings.post(QDate(year, 6, 10), u"250610520"_s, u"250211520"_s, roubles(50'000), bonds, text);
    earnings.post(QDate(year, 6, 10), u"250211520"_s, u"250212520"_s, roubles(50'000), bonds, text);
    // Paying 30 000 of the 50 000 leaves 20 000 owed. The sides need separate analytics, because
    // the code of the cash paid out belongs to the asset's side alone.
    earnings.post({QDate(year, 6, 15),
                   {u"221521520"_s, bought_out_of_cash(bonds, u"520"_s)},
                   {u"220111610"_s, bonds},
                   roubles(30'000),
                   text});
    // Next year it means to take a share in a company of folk crafts.
    const Analytics share{source_code(u"01060100000000530"), {u"ООО «Верхнеозерские промыслы»"_s, u"9801000295"_s}};
    earnings.post(QDate(year, 12, 20), u"250420530"_s, u"250620530"_s, roubles(25'000), share,
                  u"План выплат по источникам на следующий год"_s);
}

void contract_next_year(Ledger& task) {
    constexpr Purpose culture{u"0801", u"0220100590", u"Обеспечение деятельности домов культуры"};
    const Analytics security{culture.code(u"244", u"226"), {u"ООО ЧОП «Щит»"_s, u"9801000288"_s}};
    const Analytics wages{culture.code(u"111", u"211")};
    const int year = task.year();
    const QString text = u"Охрана здания на следующий год"_s;
    task.post(QDate(year, 11, 9), u"450620226"_s, u"450227226"_s, roubles(180'000), security, text);
    // The announced 180 000 leaves 450227226 in two parts, 175 000 to the contract and 5 000 back
    // to 450620226, so the account ends at zero.
    task.post(QDate(year, 11, 30), u"450227226"_s, u"450221226"_s, roubles(175'000), security, text);
    task.post(QDate(year, 11, 30), u"450227226"_s, u"450620226"_s, roubles(5'000), security,
              u"Экономия по итогам конкурса"_s);
    task.post(QDate(year, 12, 31), u"450620211"_s, u"450229211"_s, roubles(40'000), {wages.code},
              u"Резерв отпусков следующего года"_s);
}

}  // namespace zelmina::demo
