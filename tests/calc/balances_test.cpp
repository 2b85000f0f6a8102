#include "calc/postings/balances.h"

#include <gmock/gmock.h>

#include "support/context.h"
#include "support/tables.h"

namespace zelmina {
namespace {

using namespace post;
using namespace balance_col;
using testing::ElementsAre;

const Fields posting_columns{text_field(nd, 12),      text_field(nk, 12),      amount_field(gsum),
                             text_field(n_org_d, 50), text_field(n_org_k, 50), text_field(nd0, 20)};

// Advances on 20626 and payables on 30226: a debit raises the first and lowers the second.
const AccountRules rules{u"169"_s,
                         {{u"д"_s, u"020626000"_s, 1},
                          {u"к"_s, u"020626000"_s, -1},
                          {u"д"_s, u"030226000"_s, -1},
                          {u"к"_s, u"030226000"_s, 1}}};

const BalanceRequest by_party{.accounts = same_as_rule(5),
                              .fields = {text_field(n_org, 50)},
                              .describe =
                                  [](Row row, const RuleMatch& match) {
                                      row[nd] = match.account().left(6);
                                      row[n_org] = match.posting[match.side.party];
                                  },
                              .key = {n_org}};

TEST(BalancesFromPostings, OpenTurnAndCloseByAccountAndCounterparty) {
    StarterContext t;
    const Table postings = table_of(posting_columns, {
                                                         "120626000||300|Альфа",            // opening of Альфа
                                                         "120626560|130405226|1000|Альфа",  // advance paid
                                                         "130226830|120626660|700|Альфа|Альфа",  // set off
                                                         "120626560|130405226|50|Бета",          // another supplier
                                                         "|130226000|400||Альфа",                // opening payable
                                                         "130226830|120626660|400|Альфа|Альфа",
                                                     });
    const Table balances = balances_from_postings(t.context, postings, rules, by_party);
    // The last posting lowers the payable on its debit and the advance on its credit.
    EXPECT_THAT(
        lines_of(balances, {nd, post::dk, n_org, opening, debit_turnover, credit_turnover, closing}),
        ElementsAre("120626|д|Альфа|300|1000|0|1300", "120626|д|Бета|0|50|0|50", "120626|к|Альфа|0|0|1100|-1100",
                    "130226|д|Альфа|0|1100|0|-1100", "130226|к|Альфа|400|0|0|400"));
}

TEST(BalancesFromPostings, KeepDocumentsApartAndCountEachRuleThatFits) {
    StarterContext t;
    AccountRules twice = rules;
    twice.rules.push_back({u"д"_s, u"020626000"_s, 2});
    const Table postings = table_of(posting_columns, {"120626560|130405226|10|||А-1", "120626560|130405226|5|||А-2"});
    const Table balances =
        balances_from_postings(t.context, postings, twice, {.accounts = same_as_rule(5), .key = {nd0}});
    EXPECT_THAT(lines_of(balances, {nd, post::dk, nd0, debit_turnover, closing}),
                ElementsAre("120626560|д|А-1|20|30", "120626560|д|А-2|10|15"));
}

// A rule with a condition is tested on the sums of its own matches of a key, and what passes adds to that key beside
// the matches of the rules without one.
TEST(BalancesFromPostings, AConditionSeesItsRulesSumsOfAKey) {
    StarterContext t;
    const AccountRules with_condition{u"169"_s,
                                      {{u"д"_s, u"020626000"_s, 1},
                                       {u"д"_s, u"020626000"_s, 2, u"n_org='Альфа' and debit_turn>1000"_s},
                                       {u"д"_s, u"030226000"_s, -1, u"debit_turn>1000"_s}}};
    const Table postings = table_of(posting_columns, {
                                                         "120626560|130405226|600|Альфа",
                                                         "120626560|130405226|500|Альфа",
                                                         "120626560|130405226|2000|Бета",
                                                         "130226830|120626660|700|Альфа",
                                                     });
    const Table balances = balances_from_postings(t.context, postings, with_condition, by_party);
    // Альфа's advances are 1100 by the first rule, and its sums of 1100 pass the second: 2200 more; Бета fails it.
    // The payable's 700 fails its condition.
    EXPECT_THAT(lines_of(balances, {nd, post::dk, n_org, debit_turnover, closing}),
                ElementsAre("120626|д|Альфа|2200|3300", "120626|д|Бета|2000|2000"));
}

}  // namespace
}  // namespace zelmina
