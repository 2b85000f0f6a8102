/*
 * Posts a loan of 200 000 from its receipt to the first repayment, which passes through plan,
 * obligation and money obligation before the cash leaves; 150 000 then stays owed on 230111.
 */
#include "delivery/demo/institution_loans.h"

#include "delivery/demo/estimates.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {

void take_bank_loan(Ledger& earnings) {
    const Counterparty bank{u"АО «Озерный банк»"_s, u"9801000224"_s};
    const QDate signed_on(earnings.year(), 4, 10);
    // The agreement's number takes the ledger's year, and its term ends three years to the day
    // after signing.
    const Document agreement{u"КД-%1/04"_s.arg(earnings.year()), signed_on, signed_on.addYears(3)};
    earnings.post(signed_on, u"220111510"_s, u"230111710"_s, roubles(200'000),
                  {source_code(u"01020000040000710"), bank, {}, agreement},
                  u"Кредит АО «Озерный банк» на ремонт спортзала"_s);
    // The year's part of the repayment is planned when the loan is taken, and owed to the bank when it falls due.
    const Analytics repayment{source_code(u"01020000040000810"), bank, {}, agreement};
    const QDate due(earnings.year(), 9, 25);
    earnings.post(signed_on, u"250410810"_s, u"250610810"_s, roubles(50'000), repayment,
                  u"План выплат по источникам"_s);
    // The due date's entries move one and the same 50 000 onward: this one debits the account that
    // the plan credited, and the next debits the account credited here.
    earnings.post(due, u"250610810"_s, u"250211810"_s, roubles(50'000), repayment,
                  u"Обязательство по погашению кредита"_s);
    earnings.post(due, u"250211810"_s, u"250212810"_s, roubles(50'000), repayment,
                  u"Денежное обязательство по погашению кредита"_s);
    earnings.post(due, u"230111810"_s, u"220111610"_s, roubles(50'000), repayment,
                  u"Погашение части кредита АО «Озерный банк»"_s);
}

}  // namespace zelmina::demo
