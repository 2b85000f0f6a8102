#pragma once

// Balances from postings: what the postings that fit a set of account rules add up to, per account and whatever else
// the caller tells them apart by (codes, counterparty, document). A posting with one account is that account's
// opening balance; one with both accounts is a turnover, of the debit of the one and the credit of the other. The
// balances are signed by the rule's value, the turnovers are not:
//
//     opening  = the one-sided postings × the rule's value
//     debit    = the postings of the account's debit that have a credit account,  credit likewise
//     closing  = every posting × the rule's value
//
//     const Table debts = balances_from_postings(context, postings, account_rules(ndnk, u"169"), {
//         .fields = {text_field(party, 254)},
//         .describe = [](Row row, const RuleMatch& match) { row[party] = match.posting[match.side.party]; },
//         .key = {party}});

#include <array>
#include <span>

#include "calc/postings/rule_matcher.h"

namespace zelmina {

namespace balance_col {
inline constexpr AmountColumn opening{u"opening"}, closing{u"closing"};
inline constexpr AmountColumn debit_turnover{u"debit_turn"}, credit_turnover{u"credit_turn"};
}  // namespace balance_col

struct BalanceRequest {
    AccountTest accounts = begins_with_rule();
    std::function<bool(const RuleMatch&)> admits = {};
    Fields fields = {};                                        // what tells balances apart beyond the account
    std::function<void(Row, const RuleMatch&)> describe = {};  // fills the fields from the match
    Columns key = {};                                          // of the fields and the postings' columns
};

// A row for each key, in key order: `nd` the account that matched (as describe() leaves it), `dk` the side of the
// rule, the key's columns and the four amounts. A posting counts once for each rule that it fits; matches that the
// rule's condition rejects count nowhere. A condition sees the sums of its rule's matches of one key, as a row of
// match_rules() summed by the key.
Table balances_from_postings(const Context& context, const Table& postings, const AccountRules& rules,
                             const BalanceRequest& request);

// The four amounts in the order opening, debit, credit, closing.
using BalanceAmounts = std::array<Decimal, 4>;
// Those of a posting's amount that matches a rule of this value on one side: an opening balance when the posting has
// no other account, otherwise a turnover of that side.
BalanceAmounts amounts_of_balance(const Decimal& amount, int value, bool is_opening, bool is_debit);
// The same without the sums: `add` is handed the key of each match of a rule without a condition, and of each sum of
// a rule with one that passes, with its amounts, for a caller that sums them by a key of its own. The key's cells are
// `nd`, `dk` and those of the request, as the fields store them.
void for_each_balance(const Context& context, const Table& postings, const AccountRules& rules,
                      const BalanceRequest& request,
                      const std::function<void(std::span<const Value> key, const BalanceAmounts& amounts)>& add);

}  // namespace zelmina
