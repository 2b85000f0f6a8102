// Column 4 of 0503123: which postings reach which line of the scheme.

#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "expr/expression.h"
#include "reports/budget/f123/f123.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace flow_col;
using namespace post;

// Turns postings into one amount for each scheme line that they reach. `cash_flows` builds a
// `LineFiller` once, which reads the classifiers and condenses the postings to the accounts and
// columns that the scheme needs. For each line the filler then goes through `rules`, groups the
// entries that pass, drops incomes unknown to the classifier where the rule asks for it, and adds
// up the groups that meet the line's condition. A line that no posting reaches gets no row, which
// is different from a row of zero.
constexpr IntColumn str_123{u"str_123"};  // the line that a classifier gives a code; the conditions may ask for it

// Digits 7 to 9 of the account: "120111510" gives "510".
QString own_kosgu(ConstRow posting, const PostingSide& side) {
    return slice(posting[side.account], 7, 3);
}

bool has_kosgu(ConstRow line, const QString& code) {
    return !is_blank(line[col::str_kod]) && line[col::str_kod].trimmed() == code;
}

// The tests of a code. `side` is the one with the line's account.

bool by_spending(ConstRow line, ConstRow posting, const PostingSide& side) {
    const QString spent_on = posting[side.opposite().kosgu].trimmed();
    // A list in the line takes precedence over its own code, though the line must still have a
    // code. Without a list, the code may match either the КОСГУ of the opposite side or the last
    // three digits of its source code.
    if (!is_blank(line[kosgu])) return !is_blank(line[col::str_kod]) && occurs(spent_on, line[kosgu]);
    return has_kosgu(line, spent_on) || has_kosgu(line, posting[side.opposite().source].trimmed().right(3));
}

bool by_account(ConstRow line, ConstRow posting, const PostingSide& side) {
    return has_kosgu(line, own_kosgu(posting, side));
}

// Unlike `by_account`, this compares with the line's list and does not ask for a code in
// `str_kod`.
bool by_list(ConstRow line, ConstRow posting, const PostingSide& side) {
    return occurs(own_kosgu(posting, side), line[kosgu]);
}

bool by_result(ConstRow line, ConstRow posting, const PostingSide& side) {
    return has_kosgu(line, own_kosgu(posting, side.opposite())) && slice(posting[nd], 2, 3) == u"401";
}

// The last digits of a debtor's account are those of the income's КОСГУ.
bool by_debtor(ConstRow line, ConstRow posting, const PostingSide&) {
    // For example, code "131" matches a debit account "120531560": "31" stands in both, and the
    // account is of 205.
    return !is_blank(line[col::str_kod]) && slice(line[col::str_kod], 2, 2) == slice(posting[nd], 5, 2) &&
           one_of(slice(posting[nd], 2, 3), u"205", u"209");
}

bool by_any_code(ConstRow line, ConstRow, const PostingSide&) {
    return is_blank(line[col::str_kod]) || line[col::str_kod].contains(u'*');
}

// Where `str_123` comes from.
enum class Classifier {
    none,
    expense_kinds,
    incomes,           // a code that it lacks does not count
    incomes_if_known,  // the same, unless it lacks all the codes of the line
};

// A rule applies to lines of its `rasdel` that have something in the `accounts` column. `factor`
// names the line's column by which the sums are multiplied, so the scheme decides whether a side
// adds, subtracts or is ignored.
struct Rule {
    int rasdel;
    const PostingSide& side;
    TextColumn accounts;
    bool (*has_code)(ConstRow line, ConstRow posting, const PostingSide& side);
    IntColumn factor;
    Classifier classifier = Classifier::none;
    bool takes_closing_entries = false;
};

// A line tries all the rules of its section and their results are added, so an entry that passes
// two of them counts twice. For balances with `dd` 1 and `kk` -1, debits of 500 and credits of 300
// give 200.
constexpr Rule rules[] = {
    {cash_receipts, credit_side, col::chet, by_account, dd, Classifier::incomes},
    {cash_receipts, credit_side, scheme_col::chet1, by_result, dd, Classifier::incomes},
    {cash_receipts, credit_side, scheme_col::chet1, by_debtor, dd, Classifier::incomes, true},
    {cash_receipts, debit_side, col::chet, by_account, kk, Classifier::incomes_if_known},
    {cash_receipts, debit_side, scheme_col::chet1, by_result, kk, Classifier::incomes_if_known},
    {cash_receipts, debit_side, col::chet, by_list, kk},
    {cash_receipts, credit_side, col::chet, by_list, dd},
    {cash_payments, credit_side, col::chet, by_spending, dd, Classifier::expense_kinds},
    {cash_payments, debit_side, col::chet, by_spending, kk, Classifier::expense_kinds},
    {cash_balances, debit_side, col::chet, by_any_code, dd},
    {cash_balances, credit_side, col::chet, by_any_code, kk},
};

// What tells apart the groups of postings that a line's condition is asked about.
Columns group_columns(ConstRow line) {
    Columns columns{col_p1};
    if (line[col::rasdel] == cash_payments) {
        columns = columns + accounts + source_codes + Columns{cstv, cstv1};
    } else if (line[col::rasdel] == cash_receipts) {
        columns = columns + accounts + income_codes;
    } else {
        columns = columns + (is_blank(line[col::str_kod]) ? income_codes : accounts);
    }
    // A condition is evaluated on groups, so each posting column that it names must be part of the
    // key; otherwise its values would be summed away before the question is asked.
    for (const ColumnName& named : columns_of_condition(line[scheme_col::usl])) {
        if (!contains(columns, named)) columns.push_back(named);
    }
    return columns;
}

// Neither the administrator nor the sub-kind counts.
QString income_proper(const QString& code) {
    // The code comes here without its administrator, 17 digits long: "10102010011000110" gives
    // "1010201001110", the "1000" of the sub-kind being left out.
    return slice(code, 1, 10) + slice(code, 15, 3);
}

bool is_of_any_administrator(ConstRow income) {
    return income[col::kod].startsWith(u"000");
}

// Does the costly reading and summing in its constructor; `amount` afterwards changes nothing and
// can be asked for the lines in any order.
class LineFiller {
public:
    LineFiller(const Context& context, const Table& scheme, const Postings& postings)
        : names_(context.names()),
          kinds_(context.folder().read(u"vid_ras"), trimmed(col::vid)),
          incomes_(context.folder().read(u"dohod", {.columns = {col::kod, str_123}, .where = is_of_any_administrator}),
                   [](ConstRow income) { return income_proper(income[col::kod].mid(3)); }),
          entries_(entries_of(scheme, postings)) {}

    // Nothing when no posting reaches the line.
    std::optional<Decimal> amount(ConstRow line) const {
        // Two passes are needed. Whether some income is known must be settled over all the
        // `incomes_if_known` rules before the groups of any are filtered, as a later rule may find
        // the known one.
        std::vector<std::pair<Classifier, Table>> matched;
        bool has_known_income = false;
        for (const Rule& rule : rules) {
            if (rule.rasdel != line[col::rasdel] || is_blank(line[rule.accounts])) continue;
            // The reference is used only before the next `emplace_back`, which may move the
            // tables.
            const Table& groups = matched.emplace_back(rule.classifier, groups_of(line, rule)).second;
            has_known_income |= rule.classifier == Classifier::incomes_if_known && groups.any(is_classified);
        }

        std::optional<Decimal> sum;
        for (auto& [classifier, groups] : matched) {
            // With groups of 100 unknown and 40 known, both kinds of rule leave 40. With both
            // groups unknown, `incomes` leaves nothing, while `incomes_if_known` keeps 140.
            if (classifier == Classifier::incomes || (classifier == Classifier::incomes_if_known && has_known_income)) {
                groups = groups.filter(is_classified);
            }
            // Only a group that is left starts the sum. Postings that cancel out, or that the
            // condition refuses, therefore give 0 and not an absent amount.
            if (!groups.empty()) sum = sum.value_or(0) + sum_under_condition(line, groups);
        }
        return sum;
    }

private:
    static bool is_classified(ConstRow group) { return group.get(str_123).has_value(); }

    // The postings on the scheme's accounts, summed by all that any line looks at.
    static Table entries_of(const Table& scheme, const Postings& postings) {
        QString listed;
        // The key becomes the union of what all lines group by, since each line regroups these
        // entries later. A column that a test or a classifier reads must be in it, hence in
        // `group_columns`.
        Columns key = accounts + Columns{st, st1};
        for (ConstRow line : scheme) {
            // The commas keep neighbouring lists apart: "20111" and "20121" run together would
            // contain "11201", which neither lists.
            listed += line[col::chet] + u',' + line[scheme_col::chet1] + u',';
            for (const ColumnName& column : group_columns(line)) {
                if (!contains(key, column)) key.push_back(column);
            }
        }
        const auto is_listed = [&](ConstRow posting) {
            return occurs(slice(posting[nd], 2, 5), listed) || occurs(slice(posting[nk], 2, 5), listed);
        };
        return postings.filter(accounts, is_listed).summed_by(key);
    }

    Table groups_of(ConstRow line, const Rule& rule) const {
        const QString listed = line[rule.accounts];
        const Table matched = entries_.filter([&](ConstRow entry) {
            // A rule that takes closing entries checks the account only; the others go through
            // `is_flow_on`, which also refuses postings against `r40103`.
            const bool is_on_account = rule.takes_closing_entries
                                           ? occurs(slice(entry[rule.side.account], 2, 5), listed)
                                           : is_flow_on(entry, rule.side, listed);
            return is_on_account && rule.has_code(line, entry, rule.side);
        });
        // This empty table lacks the columns added below, so callers must test for emptiness
        // before they sum `this_year`.
        if (matched.empty()) return matched;

        Table groups = matched.sum_by(group_columns(line), {gsum});
        groups.add_columns({amount_field(this_year), amount_field(last_year), integer_field(str_123)});
        for (Row group : groups) {
            group[this_year] = group[gsum] * line[rule.factor];
            const auto entry = classified(group, rule);
            // A null, not a 0, records that the classifier lacks the code; `is_classified` relies
            // on the difference.
            group.set(str_123, entry ? Value((*entry)[str_123]) : Value());
        }
        return groups;
    }

    std::optional<ConstRow> classified(ConstRow group, const Rule& rule) const {
        switch (rule.classifier) {
            case Classifier::none: return std::nullopt;
            case Classifier::expense_kinds: return kinds_.find({group[rule.side.opposite().kind].trimmed()});
            default: return incomes_.find({income_proper(group[rule.side.income])});
        }
    }

    // A condition that cannot be decided, for want of `str_123`, keeps the group.
    Decimal sum_under_condition(ConstRow line, Table groups) const {
        if (is_blank(line[scheme_col::usl])) return groups.sum(this_year);
        // The line's own fields become constant columns, so that a condition can compare a group
        // with its line. Where both have a name, the group's value stays.
        for (const Field& field : line.table().fields()) {
            if (groups.has(field.name)) continue;
            groups.add_column(field);
            groups.fill(field.name, line.value(field.name));
        }
        const Expression condition(line[scheme_col::usl]);
        return groups.sum(this_year, [&](ConstRow group) { return condition.evaluate(group, names_) != Value(false); });
    }

    Names names_;
    Lookup kinds_, incomes_;
    Table entries_;
};

}  // namespace

Table cash_flows(const creport& report, const Postings& postings) {
    const LineFiller filler(report.context(), report.scheme(), postings);
    Table flows{integer_field(str_num1), amount_field(this_year)};
    for (ConstRow line : report.scheme()) {
        if (const auto sum = filler.amount(line)) flows.append({{str_num1, line[str_num1]}, {this_year, *sum}});
    }
    return flows;
}

}  // namespace zelmina
