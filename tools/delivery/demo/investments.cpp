/*
 * Posts a purchase of bonds for cash as one entry whose two sides carry different analytics.
 */
#include "delivery/demo/investments.h"

#include "delivery/demo/estimates.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {

// The asset is taken by value, so the caller's analytics stay without the cash code and can still
// serve the credit side, as in buy_bonds.
Analytics bought_out_of_cash(Analytics asset, const QString& kosgu) {
    asset.paid_out = {BudgetCode::Kind::expense, {}, u"00000000000000000"_s, kosgu};
    return asset;
}

void buy_bonds(Ledger& earnings) {
    const Analytics bonds{source_code(u"01060100000000520"), {u"АО «Озерный банк»"_s, u"9801000224"_s}};
    earnings.post({QDate(earnings.year(), 10, 15),
                   {u"220421520"_s, bought_out_of_cash(bonds, u"520"_s)},
                   {u"220111610"_s, bonds},
                   roubles(30'000),
                   u"Облигации АО «Озерный банк»"_s});
}

}  // namespace zelmina::demo
