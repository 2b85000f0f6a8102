#include "delivery/demo/budget_list.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zelmina::demo {
namespace {

// More of what the recipient was granted in January for a line of this КОСГУ, and as much more of its limits.
void grant_more(Ledger& books, const QString& kosgu, QDate date, Kopecks amount, const QString& why) {
    const auto granted = std::ranges::find_if(
        books.postings(), [&](const Posting& posting) { return posting.debit.account == u"150315"_s + kosgu; });
    if (granted == books.postings().end()) return;
    const Analytics line = granted->debit.analytics;
    for (const QString& account : {u"15031"_s, u"15011"_s}) {
        books.post(date, account + u'5' + kosgu, account + u'3' + kosgu, amount, line,
                   u"Изменение бюджетной росписи: "_s + why);
    }
}

}  // namespace

void amend_budget_list(Ledger& school, Ledger& library) {
    grant_more(library, u"221"_s, QDate(library.year(), 7, 1), 25'000'00, u"подключение к сети Интернет"_s);
    grant_more(school, u"225"_s, QDate(school.year(), 10, 1), 60'000'00, u"ремонт кровли"_s);
}

}  // namespace zelmina::demo
