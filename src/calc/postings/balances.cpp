#include "calc/postings/balances.h"

namespace zelmina {

using namespace balance_col;

Table balances_from_postings(const Context& context, const Table& postings, const AccountRules& rules,
                             const BalanceRequest& request) {
    const RuleAmounts amounts{{opening, debit_turnover, credit_turnover, closing}, [](Row row, const RuleMatch& match) {
                                  const Decimal signed_amount = match.posting[post::gsum] * match.rule.value;
                                  row.set(closing, signed_amount);
                                  if (match.other_account().isEmpty()) return row.set(opening, signed_amount);
                                  row.set(match.side.is_debit() ? debit_turnover : credit_turnover,
                                          match.posting[post::gsum]);
                              }};
    const Columns key = Columns{post::nd, post::dk} + request.key;
    const Candidates found = match_rules(context, postings, rules,
                                         {.accounts = request.accounts,
                                          .admits = request.admits,
                                          .fields = request.fields,
                                          .kept = Columns{},
                                          .describe = request.describe,
                                          .amounts = amounts,
                                          .summed_by = key});
    // Matches are summed apart by their rules' conditions; without conditions they are summed already.
    const bool has_conditions =
        std::ranges::any_of(rules.rules, [](const AccountRule& rule) { return !rule.condition.isEmpty(); });
    Table balances = found.rows.select(key + amounts.columns);
    return has_conditions ? balances.sum_by(key, amounts.columns) : balances;
}

}  // namespace zelmina
