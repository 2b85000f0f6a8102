/*
 * Describes one earmarked transfer as an activity with a single earning and a single spending, and
 * passes it to keep_books with the administration's ledger. The same Earmark stands in the
 * analytics of both, tying the payments to the money received.
 */
#include "delivery/demo/subventions.h"

#include "delivery/demo/estimates.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {
namespace {

constexpr Purpose guardianship{u"1004", u"0320170270", u"Выплаты семьям опекунов на содержание подопечных детей"};

}  // namespace

void receive_guardianship_subvention(Ledger& administration) {
    const Counterparty ministry{u"Министерство социального развития области"_s, u"9801000255"_s, u"819"_s,
                                u"98000000"_s};
    // Repeats codes used elsewhere here, so they change together: 819 is the ministry's, 1004 and
    // 0320170270 are those of guardianship.
    const Earmark transfer{{}, u"819 1004 0320170270"_s, u"90120230027050000150"_s};
    Activity activity;
    activity.earnings = {{u"Субвенция на содержание детей под опекой"_s,
                          {income_code(u"20230027050000150", u"151"), ministry, transfer},
                          u"120551"_s,
                          64'000}};
    activity.spendings = {{u"Выплаты опекунам"_s,
                           {guardianship.code(u"313", u"262"), {u"Опекуны"_s}, transfer},
                           u"140120262"_s,
                           u"130262"_s,
                           58'000}};
    keep_books(administration, activity);
}

}  // namespace zelmina::demo
