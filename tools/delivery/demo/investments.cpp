#include "delivery/demo/investments.h"

#include "delivery/demo/estimates.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {

void buy_bonds(Ledger& earnings) {
    const Analytics bonds{source_code(u"01060100000000520"), {u"АО «Озерный банк»"_s, u"9801000224"_s}};
    // What the school pays for them goes out of its cash as the purchase of securities, under no expense.
    Analytics bought = bonds;
    bought.paid_out = {BudgetCode::Kind::expense, {}, u"00000000000000000"_s, u"520"_s};
    earnings.post({QDate(earnings.year(), 10, 15),
                   {u"220421520"_s, bought},
                   {u"220111610"_s, bonds},
                   roubles(30'000),
                   u"Облигации АО «Озерный банк»"_s});
}

}  // namespace zelmina::demo
