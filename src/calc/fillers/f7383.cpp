// The filler of 0503738's obligations of the following years, on the lines of the section: 910 the expenses, 911 the
// deferred ones among them, 920 the payments of sources. A line's accounts are lists in which the account of a
// posting is looked for: a named line by its account (five characters after the kind of support), a line without a
// name, which only holds rules, by its group (three). What line 911 has taken also counts on line 910.

#include "calc/fillers/f738.h"
#include "calc/postings/scheme_rules.h"
#include "calc/source_kinds.h"

namespace zelmina {
namespace {

using namespace post;
using col::c;

constexpr IntColumn str_voc{u"str_voc"};
constexpr IntColumn matched_line{u"matched_line"};  // the scheme's line that a posting matched, by its place
constexpr int expenses = 910, deferred = 911, sources = 920;

const Columns read{nd, nk, rasdr, rasdr1, ist, ist1, bo_next};

enum class Lines { named, all, unnamed };

// One rule: a column of a line, filled from one side of the postings whose account occurs in the line's list.
struct FollowingYearsRule {
    int line;
    int column;
    bool debit;
    Lines lines;
    const char16_t* accounts;
    const char16_t* factor;
    const char16_t* condition = u"";
    bool short_fragment = false;  // the group of the account, for the lines without a name
};

// In the order in which their rows are collected. Column 7 moves an obligation from being taken to taken: both
// accounts are looked for, the debit in `chet7d` and the credit in `chet7k`.
constexpr FollowingYearsRule rules[] = {
    {expenses, 8, false, Lines::named, u"chet8", u"kk8", u"usl8"},
    {sources, 8, false, Lines::all, u"chet8", u"kk8", u"usl8"},
    {expenses, 8, false, Lines::unnamed, u"chet8", u"kk8", u"usl8", true},
    {expenses, 6, false, Lines::named, u"chet6", u"kk6", u"usl6"},
    {sources, 6, false, Lines::all, u"chet6", u"kk6", u"usl6"},
    {expenses, 6, false, Lines::unnamed, u"chet6", u"kk6", u"usl6", true},
    {deferred, 6, false, Lines::all, u"chet6", u"kk6", u"usl6"},
    {expenses, 4, false, Lines::named, u"chet4", u"kk4", u"usl4"},
    {sources, 4, false, Lines::all, u"chet4", u"kk4", u"usl4"},
    {expenses, 4, false, Lines::unnamed, u"chet4", u"kk4", u"usl4", true},
    {sources, 7, true, Lines::all, u"chet7d", u"dd7"},
    {expenses, 7, true, Lines::all, u"chet7d", u"dd7"},
    {sources, 6, true, Lines::all, u"chet6", u"dd6", u"usl6"},
    {expenses, 6, true, Lines::named, u"chet6", u"dd6", u"usl6"},
    {expenses, 6, true, Lines::unnamed, u"chet6", u"dd6", u"usl6", true},
    {sources, 4, true, Lines::all, u"chet4", u"dd4", u"usl4"},
    {expenses, 4, true, Lines::named, u"chet4", u"dd4", u"usl4"},
    {expenses, 4, true, Lines::unnamed, u"chet4", u"dd4", u"usl4", true},
    {sources, 5, true, Lines::all, u"chet5", u"dd5"},
    {expenses, 5, true, Lines::all, u"chet5", u"dd5"},
    {expenses, 8, true, Lines::named, u"chet8", u"dd8", u"usl8"},
    {sources, 8, true, Lines::all, u"chet8", u"dd8", u"usl8"},
    {expenses, 8, true, Lines::unnamed, u"chet8", u"dd8", u"usl8", true},
    {expenses, 5, false, Lines::all, u"chet5", u"kk5"},
    {sources, 5, false, Lines::all, u"chet5", u"kk5"},
};

bool takes_line(const FollowingYearsRule& rule, ConstRow line) {
    if (line[str_voc] != rule.line) return false;
    if (rule.lines == Lines::all) return true;
    return is_blank(line[col::k_name]) == (rule.lines == Lines::unnamed);
}

QString fragment(QStringView account, bool short_fragment) {
    return slice(account, 2, short_fragment ? 3 : 5);
}

bool occurs_in(ConstRow line, const TextColumn& list, QStringView account, bool short_fragment) {
    const QString text = line.get(list).value_or(QString());
    return !is_blank(text) && !account.isEmpty() && occurs(fragment(account, short_fragment), text);
}

Table following_years_rows() {
    Table rows{integer_field(col::org_id),
               integer_field(col::month_n),
               integer_field(col::str_num),
               integer_field(str_voc),
               text_field(nd, 12),
               text_field(nk, 12),
               integer_field(scheme_col::dd),
               integer_field(scheme_col::kk),
               text_field(bo_next, 1)};
    for (int k = 4; k <= 11; ++k) rows.add_column(amount_field(c[k]));
    return rows;
}

}  // namespace

Filling zap7383(FillerRun& run) {
    const int org_id = run.orgid();
    if (org_id == 0) return Filling::no_data();
    if (!run.has_own_postings()) return Filling::no_data();
    const Postings month = postings_738(run);

    const QString digits = admitted_digits(run);
    const QSet<QString> source_kinds = source_payment_kinds(run.table(u"ndnk"));
    const Table lines =
        run.table(u"templ738").filter([](ConstRow line) { return line[col::rasdel] >= 4 && line[col::rasdel] <= 6; });
    // In the order of the file: a rule's group keeps the accounts of its last posting.
    const Table postings = month.rows(read + Columns{gsum});
    const Names names = run.condition_names(digits);
    const Columns amounts{c[4], c[5], c[6], c[7], c[8], c[9]};

    Table found = following_years_rows();
    for (const FollowingYearsRule& rule : rules) {
        const bool moves = rule.column == 7;
        const TextColumn& account = rule.debit ? nd : nk;
        const TextColumn& other = rule.debit ? nk : nd;
        // The rule's matches with the line of each, and the condition of each line.
        Table matches = following_years_rows();
        matches.add_column(integer_field(matched_line));
        std::vector<std::optional<Expression>> conditions;
        for (ConstRow line : lines) {
            conditions.push_back(std::nullopt);
            if (!takes_line(rule, line)) continue;
            const int factor = factor_of(line, IntColumn(rule.factor));
            const QString text =
                rule.condition[0] ? condition_of(line.get(TextColumn(rule.condition)).value_or(QString())) : QString();
            if (!is_blank(text)) conditions.back() = Expression(text.trimmed());
            for (ConstRow posting : postings) {
                const QString own = posting[account];
                if (!occurs_in(line, TextColumn(rule.accounts), own, rule.short_fragment)) continue;
                if (moves && !occurs_in(line, TextColumn(u"chet7k"), posting[nk], false)) continue;
                if (rule.line == sources) {
                    if (is_blank(posting[ist]) || is_blank(posting[ist1])) continue;
                    if (!source_kinds.contains(slice(own, 7, 3))) continue;
                } else if (is_blank(posting[rasdr]) || is_blank(posting[rasdr1])) {
                    continue;
                }
                if (own.isEmpty() || !occurs(own.left(1), digits) || posting[other].contains(r30406)) continue;
                Row row = matches.append();
                row[col::org_id] = org_id;
                row[col::month_n] = run.month;
                row[col::str_num] = line[col::str_num];
                row[str_voc] = rule.line;
                row[matched_line] = int(line.index());
                complete_match(matches, row, posting, rule.debit, factor, c[rule.column], std::nullopt, names);
            }
        }
        // The matches of a rule are summed per mark of the following years before the condition is asked, which
        // the group's last match answers for all of it.
        for (ConstRow group : matches.sum_by({bo_next}, amounts)) {
            const std::optional<Expression>& condition = conditions[std::size_t(group[matched_line])];
            if (!condition || condition->holds(group, names)) found.append(group);
        }
    }

    // A line's sums go on its named line, whatever rule rows fed them.
    Table rows = found.sum_by({str_voc}, amounts);
    const auto named = [&](int code) {
        return lines.find([code](ConstRow line) { return line[str_voc] == code && !is_blank(line[col::k_name]); });
    };
    if (const auto of_deferred = rows.find(equals(str_voc, deferred))) {
        const Decimal deferred_taken = (*of_deferred)[c[6]];
        if (!rows.any(equals(str_voc, expenses))) {
            Row row = rows.append({{col::org_id, org_id}, {col::month_n, run.month}, {str_voc, expenses}});
            for (const ColumnName& amount : amounts) row[AmountColumn(amount)] = 0;
        }
        rows.update(equals(str_voc, expenses), [&](Row row) { row[c[6]] += deferred_taken; });
    }
    for (Row row : rows) {
        const auto line = named(row[str_voc]);
        row[col::str_num] = line ? int((*line)[col::str_num]) : 0;
    }
    rows = rows.without({str_voc, nd, nk, scheme_col::dd, scheme_col::kk, bo_next});
    return filled_738(org_id, rows, u"обязательства следующих лет"_s);
}

}  // namespace zelmina
