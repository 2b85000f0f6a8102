#pragma once

// Account rules, and the one way in which they turn postings into candidate rows of a form.
//
//     const Candidates found = match_rules(run.context, groups, account_rules(run.table(u"ndnk"), u"1271b"), {
//         .fields = {text_field(col::kod, 20)},
//         .describe = [](Row row, const RuleMatch& match) { row[col::kod] = match.code(&PostingSide::income); },
//         .amounts = by_number({{4, col::plan}, {5, col::k_fact}}),
//     });

#include "calc/postings/posting_fields.h"
#include "expr/expression.h"

#include <optional>

namespace zelmina {

class Context;

// What match_rules() adds to a candidate row. Its `nd` is the account that matched, whichever the side.
namespace post {
inline constexpr TextColumn ndnk{u"ndnk"};    // the other account
inline constexpr TextColumn dk{u"dk"};        // the side that matched
inline constexpr TextColumn bch{u"bch"};      // the rule's account
inline constexpr TextColumn prost{u"prost"};  // "1" for a balance row
}  // namespace post

struct AccountRule {
    QString dk;   // the side that it reads: "д" or "к"
    QString bch;  // an account or its beginning; the first digit is not compared
    int value = 0;
    QString condition = {};
    std::size_t origin = 0;  // of rules that a scheme keeps: the scheme's row
};

struct AccountRules {
    QString suffix;  // "1271b": the rules are the column `f1271b`, their conditions `u1271b`
    std::vector<AccountRule> rules = {};
    QString source = "Настройка плана счетов";  // where the user keeps them

    // Whether some condition may read this column.
    bool mention(const ColumnName& column) const;
};

// The rows of `ndnk` that feed one section of a form, in the table's order.
AccountRules account_rules(const Table& ndnk, QStringView suffix);
// Those of the rows that name a whole account of nine characters, as the rows themselves: the lists of accounts that a
// form lays out take their names too.
Table whole_account_rules(const Table& ndnk, QStringView suffix);

// A side of a posting, and a rule that it fits.
struct RuleMatch {
    ConstRow posting;
    const PostingSide& side;
    const AccountRule& rule;

    QString account() const { return posting[side.account]; }
    QString other_account() const { return posting[side.opposite().account]; }
    // `gsum`, negated under a negative rule.
    Decimal amount() const { return rule.value < 0 ? -posting[post::gsum] : posting[post::gsum]; }

    // The rule's side when it has this part of a code, otherwise the opposite one.
    const PostingSide& side_with(TextColumn PostingSide::*part) const;
    // The income or source code of that side, after its administrator or "000".
    QString code(TextColumn PostingSide::*part, bool keeps_administrator = true) const;
};

// For Matching::admits: the other account is not the one that the year is closed to.
bool is_not_closing(const RuleMatch& match);

// Where a match puts its amount. Candidates get these columns.
struct RuleAmounts {
    Columns columns;
    std::function<void(Row, const RuleMatch&)> put;
};

// The size of the rule's value chooses the column and its sign is the amount's. Another number adds nothing.
// `unfilled` columns stay 0 whatever the rules say.
RuleAmounts by_number(std::vector<std::pair<int, AmountColumn>> columns, Columns unfilled = {});
// Only the sign counts, and the side chooses the column.
RuleAmounts by_sign(const AmountColumn& debit, const AmountColumn& credit);
// The value multiplies the amount.
RuleAmounts by_factor(const AmountColumn& column);

// Whether an account fits a rule's. Both come without their first digit.
using AccountTest = std::function<bool(QStringView account, QStringView bch)>;
// The account begins with the rule's, or with that many of its characters.
AccountTest begins_with_rule(qsizetype length = 12);
// That many characters are the same in both.
AccountTest same_as_rule(int length);

struct Matching {
    AccountTest accounts = begins_with_rule();
    std::function<bool(const RuleMatch&)> admits = {};

    // A candidate has the columns of its posting, those of `post` above, the condition under its own name, these
    // fields and the amounts. The condition sees them all.
    Fields fields = {};
    // When given, a candidate keeps only these columns of its posting besides `nd`, `nk`, `gsum`, those it is summed
    // by and those that a condition may read: the others are not copied.
    std::optional<Columns> kept = {};
    std::function<void(Row, const RuleMatch&)> describe = {};
    RuleAmounts amounts = {};

    // When given, candidates are summed by these columns before their conditions are tested; those under different
    // conditions stay apart. `before_conditions` may then rework them.
    Columns summed_by = {};
    std::function<void(Table&)> before_conditions = {};
    bool tests_conditions = true;  // false: the texts are marks, which the filler reads itself
    // The names that the conditions read beside the candidate's columns; the context's when not given.
    std::optional<Names> names = {};
};

struct Candidates {
    Table rows;               // those whose condition holds: the debit matches, then the credit ones
    std::size_t matches = 0;  // also those whose condition does not
};

// Each side of each posting with every rule that it fits and that `how.admits` admits, as match_rules() pairs them
// before it makes their rows: the debit sides in the postings' order, then the credit sides.
void for_each_match(const Table& postings, const AccountRules& rules, const Matching& how,
                    const std::function<void(const RuleMatch&)>& visit);

// Pairs each side of each posting with every rule that it fits. The postings have `nd`, `nk` and `gsum`.
// A condition that cannot be parsed, even of a rule that nothing fits, or evaluated throws an Error naming the rule.
Candidates match_rules(const Context& context, const Table& postings, const AccountRules& rules, const Matching& how);

// Whether either account begins with that of a rule for its side.
bool fits_a_rule(ConstRow posting, const AccountRules& rules);

// The column of the candidates that holds their conditions.
TextColumn condition_column(const AccountRules& rules);

}  // namespace zelmina
