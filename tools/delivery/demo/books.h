#pragma once

#include <vector>

#include "delivery/demo/ledger.h"
#include "delivery/demo/municipality.h"

// The demo's accounting. In the entries below KKK is the КОСГУ of the operation; an asset or a debt rises under its
// code of increase and falls under its code of decrease (310/410, 340/440, 560/660, 710/810, 730/830).
//
//     debit       credit
//     150315KKK   150313KKK   a recipient's appropriations; 1501 in place of 1503: its limits
//     150311KKK   150312KKK   the chief administrator's, which go on to 150313 (its own) or 150314 (passed down);
//                             the reserve fund stays on 150312. With 2 as the fifth digit: next year's
//     150710KKK   150411KKK   forecast of an income or a loan
//     150113KKK   150211KKK   obligation; by tender it passes through 150217KKK, the saving returns to 150113KKK
//     150313810   150211810   obligation to repay a loan
//     150211KKK   150212KKK   monetary obligation
//     150193211   150299211   deferred obligation, beside the reserve 140120211 / 140160211
//     140120KKK   1302xx730   expense; contributions and taxes are owed on 1303xx730, interest on 130113710
//     1302xx830   130405KKK   payment through the financial body, also from 1303xx830 and 130113810
//     130211830   130301730   income tax withheld
//     120626560   130405226   advance, set off by 130226830 / 120626660
//     1105xx340   130234730   stocks bought, used up by 140120272 / 1105xx440
//     110631310   130231730   equipment bought, put to use by 110134310 / 110631410
//     140120271   1104xx411   depreciation
//     1205xx560   140110KKK   income charged, received by 121002KKK / 1205xx660
//     121002710   130113710   bank loan
//     130404310   110134410   equipment that the administration hands to the school, which enters the reverse
//     140120251   110112410   a building that the administration hands to another budget, at its residual value
//     320111510   330401730   a contractor's deposit, returned by 330401830 / 320111610
//     120211510   140210KKK   in a budget's own books, the district's or a settlement's: a receipt; 140220KKK /
//                             120211610 is a payment
//     420531560   440110131   an institution's subsidy, charged as its founder pays it (140120241 / 130241730),
//                             and received by 420111510 / 420531660; see Ledger for the institutions' chart
//
// Both sides carry the budget code and the counterparty. Opening balances have one side, an account that ends in "000"
// and the date of 1 January. The off-balance accounts 101, 103 (the forms of strict accountability), 111 (the
// guarantees given) and 121 have one side too. On 31 December the participants' closing entries take 140110, 140120,
// 121002, 130404 and 130405 to 140130000, each under its own code:
//     140110KKK   140130000   the year's incomes; 140130000 / 140120KKK its expenses
//     140130000   121002KKK   what went to the budget; 130405KKK / 140130000 what the budget paid
//     140130000   130404310   the equipment handed over, and the reverse for the school
// The institutions close the incomes and expenses of each kind of support in its own books: 440110131 / 440130000
// the subsidy on the municipal task, 240130000 / 240120KKK what the earnings paid for, and so on.
namespace zelmina::demo {

struct Books {
    Organisation organisation;
    Ledger ledger;
};

// A year's books: those of the chief administrator's four organisations and of the financial body, in the order
// of their ids, then the institutions' by kind of support, the settlements' budgets, and last the district's budget.
using Municipality = std::vector<Books>;

// The books of one kind of support of an organisation of the municipality.
const Ledger& ledger_of(const Municipality& municipality, const Organisation& organisation, QChar kind = u'1');

struct TwoYears {
    Municipality last_year;
    Municipality this_year;  // opens with the balances with which last year closed
};

TwoYears municipality_books(int year);

// The year after, lived as the years before: it opens with the balances with which `year` closed.
Municipality following_year(const Municipality& year);

// The school's books with so many small purchases added, under 100 target articles from 500 suppliers, that they hold
// at least `postings` postings.
Books busy_books(int year, int postings);

}  // namespace zelmina::demo
