#include "delivery/demo/institution_loans.h"

#include "delivery/demo/estimates.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {

void take_bank_loan(Ledger& earnings) {
    const Counterparty bank{u"АО «Озерный банк»"_s, u"9801000224"_s};
    const QDate signed_on(earnings.year(), 4, 10);
    const Document agreement{u"КД-%1/04"_s.arg(earnings.year()), signed_on, signed_on.addYears(3)};
    earnings.post(signed_on, u"220111510"_s, u"230111710"_s, roubles(200'000),
                  {source_code(u"01020000040000710"), bank, {}, agreement},
                  u"Кредит АО «Озерный банк» на ремонт спортзала"_s);
    earnings.post(QDate(earnings.year(), 9, 25), u"230111810"_s, u"220111610"_s, roubles(50'000),
                  {source_code(u"01020000040000810"), bank, {}, agreement},
                  u"Погашение части кредита АО «Озерный банк»"_s);
}

}  // namespace zelmina::demo
