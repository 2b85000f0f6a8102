/*
 * Turns the lines of a scheme into account rules, and the postings that fit them into one summed
 * row for each line and key. scheme_rules() makes a debit and a credit rule for each code that a
 * line keeps, tied to the line by `origin`. match_scheme() lets match_rules() pair and group them
 * with its own condition tests off, since these conditions need the line's fields and the grouped
 * amounts. LineConditions parses them before the matching, says which columns must keep groups
 * apart, and then drops the groups that fail.
 */
#include "calc/postings/scheme_rules.h"

#include <QRegularExpression>
#include <algorithm>
#include <unordered_map>

#include "app/context.h"
#include "base/error.h"
#include "expr/expression.h"

namespace zelmina {
namespace {

using namespace post;
using scheme_col::matched;

// The position here is the position in KindColumns::columns: `gr2` decides what goes into column
// 1.
constexpr std::array kinds{scheme_col::gr1, scheme_col::gr2, scheme_col::gr3};

// The account that a code without its first digit stands for: "10110000" is "1011".
QStringView significant(QStringView body) {
    qsizetype zeros = 0;
    while (zeros < body.size() && body[body.size() - 1 - zeros] == u'0') ++zeros;
    // Five zeros or more keep three characters, so "30000000" with its seven is still "300"; with
    // two or fewer, as in "20520500", the whole body is compared.
    if (zeros >= 5) return body.left(3);
    if (zeros == 4) return body.left(4);
    if (zeros == 3) return body.left(5);
    return body;
}

QString line_label(const QString& scheme, ConstRow line) {
    return QString("Схема %1, строка %2").arg(scheme).arg(line[col::str_num]);
}

// The codes of a line, less those that another of its codes takes in.
QStringList codes_of(const QString& scheme, ConstRow line, const SchemeRuleColumns& columns) {
    static const QRegularExpression digits("[0-9]+");
    QStringList codes;
    for (const QRegularExpressionMatch& found : digits.globalMatch(line[columns.accounts])) {
        if (found.capturedLength() != columns.digits) {
            throw Error(QString("%1: код счета «%2» в поле %3 должен состоять из %4 цифр.")
                            .arg(line_label(scheme, line), found.captured(), columns.accounts.name())
                            .arg(columns.digits));
        }
        // Written without the digit of the kind of support, which a rule's account has first.
        codes << (columns.digits < 9 ? u'0' + found.captured() : found.captured());
    }
    QStringList kept;
    for (qsizetype at = 0; at < codes.size(); ++at) {
        const QStringView own = significant(QStringView(codes[at]).mid(1));
        bool taken_in = false;
        for (qsizetype other = 0; other < codes.size() && !taken_in; ++other) {
            const QStringView theirs = significant(QStringView(codes[other]).mid(1));
            // A code goes when another one is shorter and begins it, or equals it and comes
            // earlier. Of "010110000", "010100000", "010100000" the significant parts are "1011",
            // "101", "101": only the second code stays. Otherwise one side of a posting would fit
            // two rules of the line and count twice.
            taken_in = other != at && own.startsWith(theirs) && (own.size() > theirs.size() || other < at);
        }
        if (!taken_in) kept << codes[at];
    }
    return kept;
}

// The conditions of the lines, parsed once, with the fields of each line as names.
class LineConditions {
public:
    LineConditions(const Context& context, const SchemeRules& rules, const IntColumn& key) : rules_(rules), key_(key) {
        const Names names = context.names();
        for (ConstRow line : rules.lines) {
            const QString text = line.get(rules.condition).value_or("").trimmed();
            if (text.isEmpty()) continue;
            try {
                Names own = names;
                for (const Field& field : rules.lines.fields()) own.set(field.name.name(), line.value(field.name));
                // Keyed by the line's value in the key column, which has to differ between lines:
                // try_emplace keeps the first condition of a repeated one.
                parsed_.try_emplace(line[key], Expression(text), std::move(own), line.index());
            } catch (const Error& error) {
                throw failure(line, error);
            }
        }
    }

    // What the candidates are grouped by, so that the conditions can tell them apart.
    Columns named_in(const Table& candidates) const {
        Columns columns;
        for (const auto& [number, condition] : parsed_) {
            for (const ColumnName& column : condition.expression.columns()) {
                // Amounts are what the grouping sums, so grouping by one would split the sum that
                // the condition tests. A line may also be split by a column that only another
                // line's condition names; match_scheme() sums such groups again.
                const bool amount = candidates.has(column) && candidates.field(column).decimals > 0;
                if (candidates.has(column) && !amount && !contains(columns, column)) columns.push_back(column);
            }
        }
        return columns;
    }

    void drop_failing(Table& candidates) const {
        if (parsed_.empty()) return;
        candidates.erase_if([&](ConstRow row) {
            const auto found = parsed_.find(row[key_]);
            if (found == parsed_.end()) return false;
            try {
                return !found->second.expression.holds(row, found->second.names);
            } catch (const Error& error) {
                throw failure(rules_.lines[found->second.line], error);
            }
        });
    }

private:
    struct Parsed {
        Expression expression;
        Names names;
        std::size_t line;
    };

    Error failure(ConstRow line, const Error& error) const {
        return Error(QString("%1, условие расчёта %2:\n%3")
                         .arg(line_label(rules_.scheme, line), rules_.condition.name(), error.message()));
    }

    const SchemeRules& rules_;
    IntColumn key_;
    std::unordered_map<int, Parsed> parsed_;
};

RuleAmounts amounts_of(const SchemeRules& rules, const SchemeMatching& how) {
    Columns columns;
    for (const KindColumns& group : how.groups) {
        for (const AmountColumn& column : group.columns) {
            if (!contains(columns, column)) columns.push_back(column);
        }
    }
    // The function keeps references to `rules` and `how`, so both must live until the matching is
    // done.
    return {columns, [&rules, &how](Row row, const RuleMatch& match) {
                const ConstRow line = rules.line_of(match.rule);
                const QString account = how.kind_of_debit ? match.posting[nd] : match.account();
                const QStringView kind = QStringView(account).left(1);
                for (const KindColumns& group : how.groups) {
                    // An account with no first digit must stop here: every text contains the empty
                    // one, so its amount would go into all three columns.
                    if (kind.isEmpty() || (group.takes && !group.takes(match))) continue;
                    for (std::size_t at = 0; at < group.columns.size(); ++at) {
                        // With `gr1` "14" and `gr2` "2", an account that begins with 4 puts its
                        // amount into column 0. A digit in two of the texts puts it into both
                        // columns.
                        if (!line[kinds[at]].contains(kind)) continue;
                        // By default a credit match under `kk` -1 turns a posting of 100 into
                        // -100; groups that share a column add up in it.
                        const int factor = group.factor ? group.factor(match, int(at)) : match.rule.value;
                        row[group.columns[at]] += match.posting[gsum] * factor;
                    }
                }
            }};
}

}  // namespace

AccountTest fits_scheme_code() {
    return [](QStringView account, QStringView code) { return account.startsWith(significant(code)); };
}

SchemeRules scheme_rules(const Table& scheme, const QString& name, const SchemeRuleColumns& columns) {
    SchemeRules found{name, scheme, {columns.accounts.name()}, columns.condition};
    found.rules.source = "Схема " + name;
    for (ConstRow line : scheme) {
        for (const QString& code : codes_of(name, line, columns)) {
            // The rule's condition stays empty because LineConditions holds the line's; a factor
            // that the line lacks counts as 0.
            found.rules.rules.push_back({u"д"_s, code, line.get(scheme_col::dd).value_or(0), {}, line.index()});
            found.rules.rules.push_back({u"к"_s, code, line.get(scheme_col::kk).value_or(0), {}, line.index()});
        }
    }
    return found;
}

Table match_scheme(const Context& context, const Table& postings, const SchemeRules& rules, const SchemeMatching& how) {
    const LineConditions conditions(context, rules, how.line);
    Fields fields = how.fields;
    fields.push_back(integer_field(how.line));
    fields.push_back(text_field(matched, 12));
    Matching matching{
        .accounts = how.accounts,
        .admits = how.admits,
        .fields = fields,
        .describe =
            [&](Row row, const RuleMatch& match) {
                // match_rules() puts the account that matched into `nd`. It moves to `matched`,
                // and `nd` gets the posting's debit back, so that conditions and keys see the
                // posting's own accounts.
                row.set(matched, match.account());
                row.set(nd, match.posting[nd]);
                row.set(how.line, rules.line_of(match.rule)[how.line]);
                if (how.describe) how.describe(row, match);
            },
        .amounts = amounts_of(rules, how),
        .tests_conditions = false,
    };
    // The conditions may name any column of a candidate.
    Table structure = postings.structure();
    // Has to come before named_in(), which passes over columns that the structure lacks.
    structure.add_columns(fields);
    for (const TextColumn& column : {ndnk, dk, bch, prost}) structure.add_column(text_field(column, 12));
    matching.summed_by = Columns{how.line} + how.key + conditions.named_in(structure);
    matching.before_conditions = how.before_conditions;

    Table grouped = match_rules(context, postings, rules.rules, matching).rows;
    conditions.drop_failing(grouped);
    return grouped.sum_by(Columns{how.line} + how.key, matching.amounts.columns)
        .select(Columns{how.line} + how.key + matching.amounts.columns);
}

}  // namespace zelmina
