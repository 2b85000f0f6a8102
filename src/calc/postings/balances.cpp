#include "calc/postings/balances.h"

#include <array>
#include <optional>

#include "table/sums_by_key.h"

namespace zelmina {

using namespace balance_col;

namespace {

const Columns balance_amounts{opening, debit_turnover, credit_turnover, closing};

// The four amounts of a match, in the order of balance_amounts.
BalanceAmounts amounts_of(const RuleMatch& match) {
    return amounts_of_balance(match.posting[post::gsum], match.rule.value, match.other_account().isEmpty(),
                              match.side.is_debit());
}

// The row that describes a match has `nd` and the fields, as a candidate of match_rules() would: a field that the
// candidate keeps of its posting (one of the key, `nd`, `nk`, `gsum` and those that a condition may read) is the
// posting's column, and starts with its cell.
struct Described {
    Fields fields;
    std::vector<std::optional<std::size_t>> of_posting;  // the posting's column that each starts with
};

Described described_of(const Table& postings, const AccountRules& rules, const BalanceRequest& request) {
    const Columns key = Columns{post::nd, post::dk} + request.key;
    const auto is_kept = [&](const ColumnName& column) {
        return postings.has(column) &&
               (contains(key + Columns{post::nd, post::nk, post::gsum}, column) || rules.mention(column));
    };
    Described described{{postings.field(post::nd)}, {postings.position_of(post::nd)}};
    for (const Field& field : request.fields) {
        if (field.name == post::nd) continue;
        described.of_posting.push_back(is_kept(field.name) ? postings.find_column(field.name) : std::nullopt);
        described.fields.push_back(described.of_posting.back() ? postings.field(field.name) : field);
    }
    return described;
}

Fields balance_fields() {
    Fields fields;
    for (const ColumnName& column : balance_amounts) fields.push_back(amount_field(column));
    return fields;
}

// The fields of the key: `nd` and the request's own as the rows that describe the matches have them, `dk`, and the
// postings' columns.
Fields key_fields_of(const Table& postings, const BalanceRequest& request, const Fields& described) {
    Fields fields;
    for (const ColumnName& column : Columns{post::nd, post::dk} + request.key) {
        const auto at = std::ranges::find(described, column, &Field::name);
        if (at != described.end()) {
            fields.push_back(*at);
        } else if (column == post::dk) {
            fields.push_back(text_field(post::dk, 1));
        } else {
            fields.push_back(postings.field(column));
        }
    }
    return fields;
}

}  // namespace

BalanceAmounts amounts_of_balance(const Decimal& amount, int value, bool is_opening, bool is_debit) {
    // A rule's value is mostly 1 or -1, which a multiplication would keep exactly, at the cost of a division.
    const Decimal signed_amount = value == 1 ? amount : value == -1 ? -amount : amount * value;
    if (is_opening) return {signed_amount, Decimal(), Decimal(), signed_amount};
    return is_debit ? BalanceAmounts{Decimal(), amount, Decimal(), signed_amount}
                    : BalanceAmounts{Decimal(), Decimal(), amount, signed_amount};
}

// The matches of rules without conditions, of which a month has hundreds of thousands, make no table: each is
// described in one row used over and over, and its key and amounts handed over as it is found. Those of rules with
// conditions are summed as rows by the key, their conditions tested on the sums, and what passes is handed over in
// the same way.
void for_each_balance(const Context& context, const Table& postings, const AccountRules& rules,
                      const BalanceRequest& request,
                      const std::function<void(std::span<const Value> key, const BalanceAmounts& amounts)>& add) {
    const Columns key = Columns{post::nd, post::dk} + request.key;
    const Matching matching{.accounts = request.accounts,
                            .admits = request.admits,
                            .fields = request.fields,
                            .kept = Columns{},
                            .describe = request.describe,
                            .amounts = {balance_amounts,
                                        [](Row row, const RuleMatch& match) {
                                            const auto amounts = amounts_of(match);
                                            for (std::size_t at = 0; at < amounts.size(); ++at) {
                                                if (!amounts[at].is_zero()) row.set(balance_amounts[at], amounts[at]);
                                            }
                                        }},
                            .summed_by = key};

    const Described made = described_of(postings, rules, request);
    const Fields& described = made.fields;
    const std::vector<std::optional<std::size_t>>& of_posting = made.of_posting;
    Table scratch(described);
    const Row row = scratch.append();

    // Where each cell of the key comes from: the row that describes the match, the side, or the posting.
    enum class From { described, side, posting };
    std::vector<std::pair<From, std::size_t>> sources;
    for (const ColumnName& column : key) {
        if (const auto at = scratch.find_column(column)) {
            sources.emplace_back(From::described, *at);
        } else if (column == post::dk) {
            sources.emplace_back(From::side, 0);
        } else {
            sources.emplace_back(From::posting, postings.position_of(column));
        }
    }

    AccountRules plain = rules, conditioned = rules;
    std::erase_if(plain.rules, [](const AccountRule& rule) { return !rule.condition.isEmpty(); });
    std::erase_if(conditioned.rules, [](const AccountRule& rule) { return rule.condition.isEmpty(); });

    std::vector<Value> cells_of_key(key.size());
    const Value debit = debit_side.dk.toString(), credit = credit_side.dk.toString();
    if (!plain.rules.empty())
        for_each_match(postings, plain, matching, [&](const RuleMatch& match) {
            for (std::size_t at = 0; at < described.size(); ++at) {
                row.set(at, of_posting[at] ? match.posting.value(*of_posting[at]) : described[at].empty_value());
            }
            if (!match.side.is_debit()) row.set(0, match.account());
            if (request.describe) request.describe(row, match);
            for (std::size_t column = 0; column < key.size(); ++column) {
                const auto [from, at] = sources[column];
                cells_of_key[column] = from == From::described ? row.value(at)
                                       : from == From::side    ? (match.side.is_debit() ? debit : credit)
                                                               : match.posting.value(at);
            }
            add(cells_of_key, amounts_of(match));
        });

    if (!conditioned.rules.empty()) {
        BalanceAmounts sums;
        for (ConstRow candidate : match_rules(context, postings, conditioned, matching).rows) {
            for (std::size_t column = 0; column < key.size(); ++column) {
                cells_of_key[column] = candidate.value(key[column]);
            }
            for (std::size_t at = 0; at < sums.size(); ++at) sums[at] = candidate[AmountColumn(balance_amounts[at])];
            add(cells_of_key, sums);
        }
    }
}

Table balances_from_postings(const Context& context, const Table& postings, const AccountRules& rules,
                             const BalanceRequest& request) {
    SumsByKey tally(key_fields_of(postings, request, described_of(postings, rules, request).fields), balance_fields());
    for_each_balance(context, postings, rules, request,
                     [&](std::span<const Value> key, const BalanceAmounts& amounts) { tally.add(key, amounts); });
    return tally.sums();
}

}  // namespace zelmina
