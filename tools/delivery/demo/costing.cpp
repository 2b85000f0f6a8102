#include "delivery/demo/costing.h"

#include "delivery/demo/estimates.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {

void cost_paid_sections(Ledger& earnings) {
    constexpr Purpose sections{u"0703", u"0310100590", u"Обеспечение деятельности спортивной школы"};
    const Counterparty coach{u"Петров Илья Сергеевич"_s, u"980100551234"_s};
    const Analytics cost{sections.code(u"244", u"226"), coach};
    const Analytics income{{BudgetCode::Kind::income, {}, u"00000000000000130"_s, u"131"_s}, {u"Физические лица"_s}};
    const QString text = u"Услуги тренера платных секций"_s;
    const QString sections_text = u"Плата за занятия в платных секциях"_s;
    // The coach is engaged for the whole year, which the plan provides for; each quarter's fee falls due at its end.
    const Kopecks paid = roubles(15'000), fee = roubles(12'000);
    const QDate engaged(earnings.year(), 1, 12);
    earnings.post(engaged, u"250410226"_s, u"250610226"_s, 4 * fee, cost, text + u": план"_s);
    earnings.post(engaged, u"250610226"_s, u"250211226"_s, 4 * fee, cost, text + u": договор на год"_s);
    for (const int month : {3, 6, 9, 12}) {
        const QDate end = QDate(earnings.year(), month, 1).addMonths(1).addDays(-1);
        earnings.post(end, u"220531560"_s, u"240110131"_s, paid, income, sections_text + u": начисление"_s);
        earnings.post(end, u"220111510"_s, u"220531660"_s, paid, income, sections_text + u": поступление"_s);
        earnings.post(end, u"250211226"_s, u"250212226"_s, fee, cost, text + u": денежное обязательство"_s);
        earnings.post(end, u"210960226"_s, u"230226730"_s, fee, cost, text + u": начисление"_s);
        earnings.post(end, u"230226830"_s, u"220111610"_s, fee, cost, text + u": оплата"_s);
        earnings.post({end, {u"240110131"_s, income}, {u"210960226"_s, cost}, fee, text + u": списание на доходы"_s});
    }
    // The plan of earnings provides for the fees as for any other income.
    forecast(earnings, income, plan_for(4 * paid));
}

}  // namespace zelmina::demo
