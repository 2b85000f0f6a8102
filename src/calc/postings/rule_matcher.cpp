/*
 * Pairs postings with account rules and turns the pairs into candidate rows for a form.
 * for_each_match() tries each posting on its debit and credit side, and match_rules() builds a row
 * for each pair, sums the rows if asked, lets the caller adjust them and only then tests the
 * conditions. The by_...() functions supply the interchangeable parts of a Matching: which column
 * gets the amount, and when an account fits a rule.
 */
#include "calc/postings/rule_matcher.h"

#include <unordered_map>

#include "app/context.h"
#include "base/error.h"
#include "expr/expression.h"

namespace zelmina {
namespace {

using namespace post;

// The conditions of a set of rules, parsed.
class Conditions {
public:
    // Parses every condition before any row is tested, so a malformed one stops the work even if
    // no candidate carries it. The error then names the account and side of its rule.
    Conditions(const AccountRules& rules, Names names) : rules_(rules), names_(std::move(names)) {
        for (const AccountRule& rule : rules.rules) {
            if (rule.condition.isEmpty()) continue;
            try {
                parsed_.emplace(rule.condition, Expression(rule.condition));
            } catch (const Error& error) {
                throw failure(rule.bch, rule.dk, error);
            }
        }
    }

    Table passing(Table candidates) const {
        if (parsed_.empty()) return candidates;
        const TextColumn condition = condition_column(rules_);
        // The parsed condition is found by the text in the row. A row without a condition finds
        // none and stays.
        candidates.erase_if([&](ConstRow row) {
            const auto found = parsed_.find(row[condition]);
            try {
                return found != parsed_.end() && !found->second.holds(row, names_);
            } catch (const Error& error) {
                throw failure(row[bch], row[dk], error);
            }
        });
        return candidates;
    }

private:
    Error failure(const QString& account, const QString& side, const Error& error) const {
        return Error(QString("%1, счет %2 (%3), условие u%4.\n%5")
                         .arg(rules_.source, account, side, rules_.suffix, error.message()));
    }

    // Held by reference: the rules must outlive this object.
    const AccountRules& rules_;
    Names names_;
    std::unordered_map<QString, Expression> parsed_;
};

std::vector<const AccountRule*> rules_for(const QString& account, const PostingSide& side, const AccountRules& rules,
                                          const AccountTest& fits) {
    std::vector<const AccountRule*> fitting;
    for (const AccountRule& rule : rules.rules) {
        // The first character of both account and rule is left out of the comparison. With
        // begins_with_rule(), account 120551560 fits rule 020551, because 20551560 begins with
        // 20551.
        if (rule.dk == side.dk && fits(QStringView(account).mid(1), QStringView(rule.bch).mid(1))) {
            fitting.push_back(&rule);
        }
    }
    return fitting;
}

}  // namespace

// A posting is visited once for each rule that fits it, on either side, so it may be visited
// several times or not at all. All matches of one side come before those of the other.
void for_each_match(const Table& postings, const AccountRules& rules, const Matching& how,
                    const std::function<void(const RuleMatch&)>& visit) {
    for (const PostingSide& side : both_sides) {
        // The rules are searched once for each different account of a side. The entry for the
        // empty account is there from the start with no rules, so a side without an account
        // matches nothing, however short a rule is.
        std::unordered_map<QString, std::vector<const AccountRule*>> by_account{{QString(), {}}};
        for (ConstRow posting : postings) {
            const auto [known, is_new] = by_account.try_emplace(posting[side.account]);
            if (is_new) known->second = rules_for(known->first, side, rules, how.accounts);
            for (const AccountRule* rule : known->second) {
                const RuleMatch match{posting, side, *rule};
                if (!how.admits || how.admits(match)) visit(match);
            }
        }
    }
}

namespace {

std::vector<RuleMatch> find_matches(const Table& postings, const AccountRules& rules, const Matching& how) {
    std::vector<RuleMatch> matches;
    for_each_match(postings, rules, how, [&](const RuleMatch& match) { matches.push_back(match); });
    return matches;
}

// The columns of the postings that the candidates keep.
Table kept_columns(const Table& postings, const AccountRules& rules, const Matching& how) {
    // Without `kept`, all columns stay. Otherwise those that a condition mentions must stay as
    // well, or it could not be tested later; `nd`, `nk` and `gsum` stay in any case.
    if (!how.kept) return postings;
    Columns kept;
    for (const ColumnName& column : postings.columns()) {
        if (contains(*how.kept, column) || contains(how.summed_by, column) || rules.mention(column) ||
            contains(Columns{nd, nk, gsum}, column)) {
            kept.push_back(column);
        }
    }
    return postings.select(kept);
}

Table candidate_rows(const Table& postings, const std::vector<RuleMatch>& matches, const AccountRules& rules,
                     const Matching& how) {
    const TextColumn condition = condition_column(rules);
    std::vector<std::size_t> sources;
    // One source for each match, in order: a posting with two matches is taken twice, and row i
    // belongs to match i. The loop below relies on this, so nothing may reorder or drop rows
    // before it.
    for (const RuleMatch& match : matches) sources.push_back(match.posting.index());
    Table rows = kept_columns(postings, rules, how).take(sources);
    rows.add_columns(how.fields);
    rows.add_columns(
        {text_field(ndnk, 12), text_field(dk, 1), text_field(bch, 12), text_field(prost, 1), memo_field(condition)});
    for (const ColumnName& column : how.amounts.columns) rows.add_column(amount_field(column));

    // The columns are found once, not for each row.
    const std::size_t at_nd = rows.position_of(nd), at_ndnk = rows.position_of(ndnk), at_dk = rows.position_of(dk),
                      at_bch = rows.position_of(bch), at_prost = rows.position_of(prost),
                      at_condition = rows.position_of(condition);
    const Value debit = debit_side.dk.toString(), credit = credit_side.dk.toString(), balance = u"1";
    for (Row row : rows) {
        const RuleMatch& match = matches[row.index()];
        const QString other = match.other_account();
        // After this `nd` holds the matched account and `ndnk` the other one, whichever side
        // matched. On the debit side `nd` is right already.
        if (!match.side.is_debit()) row.set(at_nd, match.account());
        row.set(at_ndnk, other);
        row.set(at_dk, match.side.is_debit() ? debit : credit);
        row.set(at_bch, match.rule.bch);
        if (other.isEmpty()) row.set(at_prost, balance);
        if (!match.rule.condition.isEmpty()) row.set(at_condition, match.rule.condition);
        if (how.amounts.put) how.amounts.put(row, match);
        // Runs last, so it finds the accounts, the rule and the amounts already in the row.
        if (how.describe) how.describe(row, match);
    }
    return rows;
}

}  // namespace

// The suffix picks the two columns: 127 reads values from `f127` and conditions from `u127`. Rows
// whose value is 0 give no rule. The side is trimmed and put in lower case because rules_for()
// compares it exactly.
AccountRules account_rules(const Table& ndnk, QStringView suffix) {
    AccountRules found{suffix.toString()};
    const IntColumn value(u'f' + found.suffix);
    const TextColumn condition = condition_column(found);
    for (ConstRow row : ndnk) {
        if (row[value] == 0) continue;
        found.rules.push_back(
            {row[dk].trimmed().toLower(), row[bch].trimmed(), row[value], row.get(condition).value_or("").trimmed()});
    }
    return found;
}

// Keeps only rows whose trimmed account has nine characters: 020551560 stays, 020551 does not. An
// unset value counts as 0.
Table whole_account_rules(const Table& ndnk, QStringView suffix) {
    const IntColumn value(u'f' + suffix.toString());
    return ndnk.filter([&](ConstRow row) { return row[bch].trimmed().size() == 9 && row.get(value).value_or(0) != 0; });
}

// A plain search in the text, not in the parsed condition. It may find a name inside a longer one,
// as `nd` in `ndnk`, which only keeps a column too many.
bool AccountRules::mention(const ColumnName& column) const {
    return std::ranges::any_of(
        rules, [&](const AccountRule& rule) { return rule.condition.contains(column.view(), Qt::CaseInsensitive); });
}

// One fitting side is enough. Conditions are not looked at, so a posting that fits here may still
// lose its candidate in match_rules().
bool fits_a_rule(ConstRow posting, const AccountRules& rules) {
    return std::ranges::any_of(both_sides, [&](const PostingSide& side) {
        return !posting[side.account].isEmpty() &&
               !rules_for(posting[side.account], side, rules, begins_with_rule()).empty();
    });
}

bool is_not_closing(const RuleMatch& match) {
    return !occurs(r40103, match.other_account());
}

TextColumn condition_column(const AccountRules& rules) {
    return TextColumn(u'u' + rules.suffix);
}

// Falls back on the opposite side when the matched one leaves this part empty, without checking
// that the opposite one has it.
const PostingSide& RuleMatch::side_with(TextColumn PostingSide::*part) const {
    return posting[side.*part].isEmpty() ? side.opposite() : side;
}

// The administrator comes from the side that supplied the code, not necessarily the matched one.
// If neither side has the part, only the prefix remains.
QString RuleMatch::code(TextColumn PostingSide::*part, bool keeps_administrator) const {
    const PostingSide& coded = side_with(part);
    return (keeps_administrator ? padded(posting[coded.administrator], 3) : u"000"_s) + posting[coded.*part];
}

RuleAmounts by_number(std::vector<std::pair<int, AmountColumn>> columns, Columns unfilled) {
    Columns all;
    // Collected before the erasure below: unfilled columns are still created and summed, but no
    // amount is put in them.
    for (const auto& [number, column] : columns) all.push_back(column);
    std::erase_if(columns, [&](const auto& numbered) { return contains(unfilled, numbered.second); });
    return {all, [columns](Row row, const RuleMatch& match) {
                for (const auto& [number, column] : columns) {
                    // The sign of the rule's value plays no part in the choice: with columns
                    // numbered 1 and 2, a value of -2 fills the second.
                    if (number == std::abs(match.rule.value)) row.set(column, match.amount());
                }
            }};
}

RuleAmounts by_sign(const AmountColumn& debit, const AmountColumn& credit) {
    // One column given for both sides is listed once, so that it is not added or summed twice.
    return {debit == credit ? Columns{debit} : Columns{debit, credit},
            [=](Row row, const RuleMatch& match) { row.set(match.side.is_debit() ? debit : credit, match.amount()); }};
}

RuleAmounts by_factor(const AmountColumn& column) {
    // The rule's value multiplies the sum: 100 under a value of -1 gives -100.
    return {{column},
            [=](Row row, const RuleMatch& match) { row.set(column, match.posting[gsum] * match.rule.value); }};
}

AccountTest begins_with_rule(qsizetype length) {
    // The length counts from the second character, since the first is already gone. With length 3,
    // rule 20551 is cut to 205 and fits 20531560.
    return [length](QStringView account, QStringView rule) { return account.startsWith(rule.left(length)); };
}

AccountTest same_as_rule(int length) {
    // Both are cut, so a rule shorter than the length fits only an account equally short: with
    // length 5, rule 205 does not fit 20551560.
    return [length](QStringView account, QStringView rule) { return account.left(length) == rule.left(length); };
}

Candidates match_rules(const Context& context, const Table& postings, const AccountRules& rules, const Matching& how) {
    const TextColumn condition = condition_column(rules);
    const std::vector<RuleMatch> matches = find_matches(postings, rules, how);

    Table rows = candidate_rows(postings, matches, rules, how);
    // The condition joins the key because it is tested after the summing: rows under different
    // conditions must not merge, and a condition that reads an amount sees the sum.
    if (!how.summed_by.empty()) rows = rows.sum_by(how.summed_by + Columns{condition}, how.amounts.columns);
    if (how.before_conditions) how.before_conditions(rows);
    if (how.tests_conditions)
        rows = Conditions(rules, how.names ? *how.names : context.names()).passing(std::move(rows));
    // The count is of the matches found, before summing and conditions, so it can exceed the
    // number of rows.
    return {std::move(rows), matches.size()};
}

}  // namespace zelmina
