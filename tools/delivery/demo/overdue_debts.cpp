#include "delivery/demo/overdue_debts.h"

#include <algorithm>

#include "delivery/demo/activity.h"
#include "delivery/demo/estimates.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {
namespace {

const Counterparty festival{u"ООО «Праздник»"_s, u"9801000207"_s};
const Counterparty phone{u"АО «Озерсвязь»"_s, u"9801000129"_s};
const Counterparty school_of_dance{u"АНО «Школа танца»"_s, u"9801000214"_s};
const Counterparty stage{u"ООО «Сценические технологии»"_s, u"9801000221"_s};

BudgetCode service_income() {
    return {BudgetCode::Kind::income, {}, u"00000000000000130"_s, u"131"_s};
}

BudgetCode purchase(const Organisation& institution, QStringView kosgu) {
    const QStringView subsection = institution.id == culture_house.id ? u"0801" : u"1103";
    const QStringView article = institution.id == culture_house.id ? u"0220100590" : u"0310100590";
    return {BudgetCode::Kind::expense, chapter.toString(), subsection.toString() + article.toString() + u"244"_s,
            kosgu.toString()};
}

bool same_debt(const Side& side, const DatedDebt& debt) {
    const Analytics& analytics = side.analytics;
    return analytics.code.code == debt.analytics.code.code && analytics.code.kosgu == debt.analytics.code.kosgu &&
           analytics.party.inn == debt.analytics.party.inn;
}

// What the year opened with on the debt's account, code and counterparty, less the monetary obligation that the
// first of January has taken on it already: last year's unpaid debt is registered again in the new year.
Kopecks carried_over(const Ledger& books, const DatedDebt& debt) {
    const QDate new_year(books.year(), 1, 1);
    Kopecks carried = 0;
    for (const Posting& posting : books.postings()) {
        if (posting.date != new_year || !same_debt(posting.credit, debt)) continue;
        const QStringView account = QStringView(posting.credit.account).mid(1, 5);
        if (posting.debit.account.isEmpty() && account == QStringView(debt.account).mid(1, 5))
            carried += posting.amount;
        if (account == u"50212") carried -= posting.amount;
    }
    return std::max<Kopecks>(carried, 0);
}

}  // namespace

std::vector<DatedDebt> dated_debts(const Organisation& institution, int year) {
    const qint64 size = institution.id == culture_house.id ? 1 : 2;
    return {
        {u"120531"_s, true, {service_income(), festival}, roubles(30'000 * size), {year, 9, 15}, {year, 10, 15}},
        {u"120531"_s, true, {service_income(), school_of_dance}, roubles(20'000), {year, 12, 10}, {year + 1, 1, 10}},
        {u"130226"_s,
         false,
         {purchase(institution, u"226"), stage},
         roubles(30'000 * size),
         {year, 10, 20},
         {year, 11, 20}},
        {u"130221"_s, false, {purchase(institution, u"221"), phone}, roubles(2'000), {year, 10, 5}, {year, 11, 5}},
    };
}

void run_up_dated_debts(Ledger& books, const Organisation& institution) {
    for (const DatedDebt& debt : dated_debts(institution, books.year())) {
        if (debt.owed_to_us) {
            books.post(debt.arose, debt.account + u"560"_s, u"140110"_s + debt.analytics.code.kosgu, debt.amount,
                       debt.analytics, u"Платные услуги: начисление по договору"_s);
            continue;
        }
        // The works were in the plan; accepting their act, the institution takes the obligation and the monetary
        // obligation of its amount, as it takes them again on the first of January for what it still owes of last
        // year's.
        const QString& kosgu = debt.analytics.code.kosgu;
        const QDate new_year(books.year(), 1, 1);
        const Kopecks carried = carried_over(books, debt);
        const auto take = [&](QDate date, Kopecks amount, const QString& text) {
            books.post(date, u"150113"_s + kosgu, u"150211"_s + kosgu, amount, debt.analytics, text);
            books.post(date, u"150211"_s + kosgu, u"150212"_s + kosgu, amount, debt.analytics, text);
        };
        authorise(books, debt.analytics, carried + debt.amount);
        take(new_year, carried, u"Задолженность прошлого года"_s);
        take(debt.arose, debt.amount, u"Акт выполненных работ"_s);
        books.post(debt.arose, u"140120"_s + kosgu, debt.account + u"730"_s, debt.amount, debt.analytics,
                   u"Акт выполненных работ"_s);
    }
}

}  // namespace zelmina::demo
