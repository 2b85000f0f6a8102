#pragma once

// Posting rules that a form's scheme keeps in its own lines, over the one rule matcher.
//
// A line lists the accounts that it reads in a text of codes (`chet`, or another list of the line such as `chetm`),
// gives a factor for a match on the debit (`dd`) and one for a match on the credit (`kk`), the kinds of support
// that each of the three columns of a group takes (`gr1` to `gr3`, digits), and a condition (`usl`, `usl1` ...).
//
// A code of nine characters stands for an account by its trailing zeros: "010100000" for the group 101,
// "010110000" for 1011, "020111000" for 20111, and one with fewer zeros for that very account with its KOSGU. Its
// first character, the kind of support, is not compared. A side of a posting counts once for a line, even where
// the line's codes overlap. A form whose lines compare accounts otherwise gives its own `accounts` test.
//
// A line's condition is tested once the line's candidates are grouped: by the line, the caller's key and the
// columns that the condition names. It sees those columns, the grouped amounts and, by name, the scheme line's own
// fields (`dd`, `str_kod` ...). A condition that cannot be parsed or evaluated throws an Error that names the
// scheme and the line; a false one drops its group.
//
//     const SchemeRules rules = scheme_rules(templ730, u"templ730");
//     const Table lines = match_scheme(context, postings, rules, {
//         .groups = {{.columns = {c3, c4, c5}, .takes = is_opening}, {.columns = {c7, c8, c9}}}});

#include <array>

#include "calc/postings/rule_matcher.h"
#include "calc/scheme_options.h"

namespace zelmina {

namespace scheme_col {
inline constexpr IntColumn dd{u"dd"}, kk{u"kk"};  // дебет, кредит: the factors of a match on either side
inline constexpr TextColumn gr1{u"gr1"}, gr2{u"gr2"}, gr3{u"gr3"};  // kinds of support of a group's columns
inline constexpr TextColumn matched{u"matched"};                    // of a candidate: the account that fits the line
}  // namespace scheme_col

// The columns of a scheme that hold one list of rules.
struct SchemeRuleColumns {
    TextColumn accounts = col::chet;
    TextColumn condition = scheme_col::usl;
    // Fewer: the codes are accounts without the digit of the kind of support, such as the two of an off-balance
    // account, and a form compares them by its own `accounts` test.
    int digits = 9;
};

struct SchemeRules {
    QString scheme;      // its name, for messages
    Table lines;         // the scheme as it was read
    AccountRules rules;  // a rule for each code and side; its `origin` is the line's row in `lines`
    TextColumn condition;

    // The line that a rule was read from.
    ConstRow line_of(const AccountRule& rule) const { return lines[rule.origin]; }
};

// A line's codes that overlap others of the same line are left out. A code that is not nine digits throws.
SchemeRules scheme_rules(const Table& scheme, const QString& name, const SchemeRuleColumns& columns = {});

// Whether an account, without its first digit, fits a scheme code by the code's trailing zeros.
AccountTest fits_scheme_code();

// Three columns, which matches put their amounts there and with what factor. Each column takes the kinds of
// support of its `gr`: a match puts `gsum` × the factor into every column whose digits hold its account's first one.
struct KindColumns {
    std::array<AmountColumn, 3> columns;
    std::function<bool(const RuleMatch&)> takes = {};  // every match, when not given
    // The factor in column 0, 1 or 2; by default the line's `dd` for a debit match, `kk` for a credit one.
    std::function<int(const RuleMatch&, int column)> factor = {};
};

struct SchemeMatching {
    std::vector<KindColumns> groups;
    // The account whose first digit chooses the column: that of the side that matched, or else the debit's.
    bool kind_of_debit = false;
    AccountTest accounts = fits_scheme_code();
    std::function<bool(const RuleMatch&)> admits = {};

    // What candidates carry beyond the posting's columns, and what tells them apart beyond the line.
    Fields fields = {};
    std::function<void(Row, const RuleMatch&)> describe = {};
    Columns key = {};
    // Reworks the grouped candidates before the conditions are tested.
    std::function<void(Table&)> before_conditions = {};
    // The scheme's column that tells its lines apart, which names them in the result. A scheme whose printed codes
    // may repeat keys its lines otherwise.
    IntColumn line = col::str_num;
};

// A row for each line (`str_num`, or the matching's `line`) and key that some posting reaches, with the groups' amounts
// summed. The postings have `nd`, `nk` and `gsum`; in a candidate `nd` and `nk` stay the posting's, and `matched` is
// the account that fits.
Table match_scheme(const Context& context, const Table& postings, const SchemeRules& rules, const SchemeMatching& how);

}  // namespace zelmina
