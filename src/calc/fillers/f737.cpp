// The filler of 0503737, the execution of an institution's plan of financial and economic activity. A line of the
// scheme finds its postings by its code: an income by the analytic code at the end of the budget code, an expense by
// its kind, a source by the end of the source code or by the account `chet`, a return of last years' money by
// either. Each posting that a line finds is weighed by the line's `dd` or `kk`, and the line's conditions `usl4` to
// `usl8` put it into the columns of the plan and of the four ways of execution: one posting may fill several.

#include "base/error.h"
#include "calc/fillers/fillers.h"
#include "calc/postings/scheme_rules.h"
#include "expr/expression.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace post;
using col::c;

constexpr TextColumn str_kod{u"str_kod"};
constexpr IntColumn str_num1{u"str_num1"};
constexpr std::array<TextColumn, 5> conditions{TextColumn{u"usl4"}, TextColumn{u"usl5"}, TextColumn{u"usl6"},
                                               TextColumn{u"usl7"}, TextColumn{u"usl8"}};
constexpr std::array planned_and_executed{c[4], c[5], c[6], c[7], c[8]};
constexpr std::array all_amounts{c[4], c[5], c[6], c[7], c[8], c[9], c[10]};
const Columns summed(planned_and_executed.begin(), planned_and_executed.end());

// What tells one group of postings from another; the conditions may read any of it.
const Columns group_key{nd, nk, dv, col_p1, dopkod, rasdd, rasdd1, cstv, cstv1, ist, ist1};

QString last_three(QStringView text) {
    return text.trimmed().right(3).toString();
}

// Characters 2 to 9 of an account: the account without its kind of support.
QString without_kind(QStringView account) {
    return slice(account, 2, 8);
}

// A way in which a line finds its postings.
struct Rule {
    int section;
    bool (*applies)(ConstRow line);
    bool (*finds)(ConstRow line, ConstRow posting);
    const TextColumn* kind_of;   // the account whose first digit must be one of the kind of support
    bool debit_factor;           // `dd`, else `kk`
    bool carries_three = false;  // the line's code is carried by its first three characters
    bool (*cancelled)(ConstRow posting) = nullptr;
};

QString code_of(ConstRow line) {
    return line[str_kod].trimmed();
}
bool has_code(ConstRow line) {
    return !code_of(line).isEmpty();
}
bool has_account(ConstRow line) {
    return !is_blank(line[col::chet]);
}

// "н" marks money returned of last years' receivables, which counts as an expense only against 304 03.
bool returned_against_credit(ConstRow posting) {
    return posting[col_p1].trimmed() == u"н" && !posting[nd].contains(u"30403");
}
bool returned_against_debit(ConstRow posting) {
    return posting[col_p1].trimmed() == u"н" && !posting[nk].contains(u"30403");
}

const Rule rules[] = {
    // Incomes by their analytic code: "130" exactly, "131" by its first two characters.
    {1, [](ConstRow l) { return has_code(l) && slice(code_of(l), 3, 1) == u"0"; },
     [](ConstRow l, ConstRow p) { return code_of(l) == last_three(p[rasdd1]); }, &nk, false},
    {1, [](ConstRow l) { return has_code(l) && slice(code_of(l), 3, 1) == u"0"; },
     [](ConstRow l, ConstRow p) { return code_of(l) == last_three(p[rasdd]); }, &nd, true},
    {1, [](ConstRow l) { return has_code(l) && slice(code_of(l), 3, 1) != u"0"; },
     [](ConstRow l, ConstRow p) { return code_of(l).left(2) == last_three(p[rasdd1]).left(2); }, &nk, false},
    {1, [](ConstRow l) { return has_code(l) && slice(code_of(l), 3, 1) != u"0"; },
     [](ConstRow l, ConstRow p) { return code_of(l).left(2) == last_three(p[rasdd]).left(2); }, &nd, true},
    // Expenses by their kind.
    {2, has_code, [](ConstRow l, ConstRow p) { return code_of(l) == p[cstv1].left(3); }, &nd, false, false,
     returned_against_credit},
    {2, has_code, [](ConstRow l, ConstRow p) { return code_of(l) == p[cstv].left(3); }, &nd, true, false,
     returned_against_debit},
    // Sources by the end of the source code; "510*610" reads both.
    {3, has_code, [](ConstRow l, ConstRow p) { return code_of(l).left(3) == last_three(p[ist1]); }, &nk, false, true},
    {3, has_code, [](ConstRow l, ConstRow p) { return code_of(l).left(3) == last_three(p[ist]); }, &nd, true, true},
    {3, [](ConstRow l) { return code_of(l).contains(u'*'); },
     [](ConstRow l, ConstRow p) { return last_three(code_of(l)) == last_three(p[ist1]); }, &nk, false, true},
    {3, [](ConstRow l) { return code_of(l).contains(u'*'); },
     [](ConstRow l, ConstRow p) { return last_three(code_of(l)) == last_three(p[ist]); }, &nd, true, true},
    // Sources by account.
    {3, has_account,
     [](ConstRow l, ConstRow p) { return without_kind(l[col::chet]) == without_kind(p[nk]) && !is_blank(p[ist1]); },
     &nd, false},
    {3, has_account,
     [](ConstRow l, ConstRow p) { return without_kind(l[col::chet]) == without_kind(p[nd]) && !is_blank(p[ist]); }, &nk,
     true},
    {3, [](ConstRow l) { return has_account(l) && has_code(l); },
     [](ConstRow l, ConstRow p) { return without_kind(l[col::chet]) == without_kind(p[nk]); }, &nk, false},
    // Returns of last years' subsidies and expenses. The source code's analytic part is weighed by `kk`.
    {4, has_code, [](ConstRow l, ConstRow p) { return code_of(l) == slice(p[ist], 15, 3); }, &nd, false},
    {4, has_code, [](ConstRow l, ConstRow p) { return code_of(l) == last_three(p[rasdd]) && !is_blank(p[col_p1]); },
     &nd, true},
};

// The institution's postings of the month under instruction 33n, summed by what the conditions may tell apart.
// The closing entries of the year, on 401 30, are left out.
Table postings_of(const FillerRun& run) {
    return run.q255
        .filter({col::inn, nd, nk, prik},
                [&](ConstRow posting) {
                    return posting[col::inn].trimmed() == run.finn && !is_blank(posting[nd]) &&
                           !is_blank(posting[nk]) && (is_blank(posting[prik]) || posting[prik].contains(u"33")) &&
                           !touches(posting, r40103);
                })
        .summed_by(group_key);
}

Expression condition_of(const QString& text, const QString& scheme_line) {
    try {
        return Expression(text);
    } catch (const Error& error) {
        throw Error("Схема templ737, строка " + scheme_line + ": " + error.message());
    }
}

// The groups of postings that the scheme's lines find, each already put into its columns.
Table plan_execution_candidates(const FillerRun& run, const Table& postings, const Table& scheme,
                                const QString& digits) {
    Table candidates = postings.select(group_key + Columns{gsum});
    candidates.clear();
    candidates.add_columns({integer_field(col::rasdel), integer_field(col::str_num), integer_field(str_num1),
                            text_field(str_kod, 20), text_field(col::znak, 2), text_field(col::chet, 254)});
    for (const AmountColumn& column : planned_and_executed) candidates.add_column(amount_field(column));

    Names names = run.condition_names(digits);
    const auto of_kind = [&](QStringView account) { return occurs(account.left(1), digits); };
    for (ConstRow line : scheme) {
        std::vector<std::pair<AmountColumn, Expression>> columns;
        for (std::size_t k = 0; k < conditions.size(); ++k) {
            const QString text = line.value(conditions[k]).to_string().trimmed();
            if (!text.isEmpty())
                columns.emplace_back(c[4 + int(k)], condition_of(text, QString::number(line[str_num1])));
        }
        if (columns.empty()) continue;
        names.set(u"strr"_s, Value(line[str_num1]));
        for (const Rule& rule : rules) {
            if (rule.section != line[col::rasdel] || !rule.applies(line)) continue;
            const int factor = rule.debit_factor ? line[scheme_col::dd] : line[scheme_col::kk];
            for (ConstRow posting : postings) {
                if (!rule.finds(line, posting) || !of_kind(posting[*rule.kind_of])) continue;
                Row candidate = candidates.append();
                for (const ColumnName& column : group_key) candidate.set(column, posting.value(column));
                candidate[col::rasdel] = line[col::rasdel];
                candidate[col::str_num] = line[col::str_num];
                candidate[str_num1] = line[str_num1];
                candidate[str_kod] = rule.carries_three ? code_of(line).left(3) : code_of(line);
                candidate[col::znak] = line[col::znak];
                candidate[col::chet] = line[col::chet];
                candidate[gsum] = (rule.cancelled && rule.cancelled(posting)) ? Decimal() : posting[gsum] * factor;
                for (const auto& [column, condition] : columns) {
                    if (condition.holds(candidate, names)) candidate[column] = candidate[gsum];
                }
                if (candidate[col::znak].trimmed() == u"-") {
                    for (const AmountColumn& column : planned_and_executed) candidate[column] = -candidate[column];
                }
            }
        }
    }
    return candidates;
}

}  // namespace

Filling zap737(FillerRun& run) {
    const int org_id = run.orgid();
    if (org_id == 0) return Filling::no_data();
    const Table postings = postings_of(run);
    if (postings.empty()) return {.rows = Table(), .organisations = {org_id}, .netdan = true};

    const SupportKind* kind = run.kinds.find(run.fplat);
    const QString digits = kind ? kind->vbdi.trimmed() : QString();
    const Table& scheme = run.table(u"templ737");
    Table found = plan_execution_candidates(run, postings, scheme, digits);
    for (Row row : found) row[str_kod] = row[str_kod].left(3);
    found = found.sum_by({str_num1, str_kod}, summed);

    // A row for every line of the scheme, with what its postings gave.
    const Lookup sums(found, {str_num1, str_kod});
    Table rows = scheme.select({col::rasdel, col::str_num, str_num1, str_kod, col::k_name, col::calc_mark});
    rows.add_columns({integer_field(col::org_id), integer_field(col::month_n)});
    for (const AmountColumn& column : all_amounts) rows.add_column(amount_field(column));
    for (Row row : rows) {
        row[col::org_id] = org_id;
        row[col::month_n] = run.month;
        row[str_kod] = code_of(row).left(3);
        const auto sum = sums.find({row[str_num1], row[str_kod]});
        for (const AmountColumn& column : all_amounts) {
            row[column] = sum && column != c[9] && column != c[10] ? Decimal((*sum)[column]) : Decimal();
        }
    }
    return {.rows = rows,
            .organisations = {org_id},
            .counted = !found.empty(),
            .notice = "Выполнен расчёт формы 0503737. "};
}

}  // namespace zelmina
