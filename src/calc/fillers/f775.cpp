// The fillers of sections 1 and 2 of 0503775, the obligations that an institution has taken and not executed. Their
// rules are the lines of the 0503738 scheme: section 1 takes what column 6 of a line gathers less what its column 9
// gathers, section 2 column 8 less column 9, code by code. Each column reads a posting on the debit with the line's
// debit factor and on the credit with its credit factor; column 9 takes the codes of the side opposite to its match.

#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/fillers/fillers.h"
#include "calc/postings/rule_matcher.h"
#include "calc/scheme_options.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using namespace post;

constexpr IntColumn rasdeln{u"rasdeln"};
constexpr TextColumn kodbk{u"kodbk"}, inn_775{u"inn_775"}, kod_name{u"kod_name"};
constexpr TextColumn arisen{u"c3"}, due{u"c4"};
constexpr FlagColumn voc_rasd{u"voc_rasd"};
constexpr AmountColumn taken{u"taken"}, executed{u"executed"};  // the two columns of 0503738 that are netted
constexpr TextColumn code_key{u"code_key"}, kosgu{u"kosgu"}, source_code{u"source_code"};

constexpr int expenses = 2, sources = 3;

// How a scheme line's accounts are compared with the matched account, both without the kind of support.
enum class Compare {
    same_five,       // its synthetic account is that of the line's account
    in_list,         // its synthetic account stands anywhere in the line's list
    same_group,      // its group (three characters) is that of the line's account
    short_group,     // its group is the line's code of three characters
    long_same_five,  // as same_five, for a line whose code is longer than three characters
};

// One gathering of postings into one column of a part.
struct Pass {
    int part;
    bool debit;  // the matched side
    const char16_t* accounts;
    const char16_t* factor;
    const char16_t* condition;  // empty: none
    Compare compare;
    bool codes_of_other_side;
    bool other_may_be_empty = false;
    AmountColumn column = taken;
    bool credit_of_kind_too = false;  // the credit account too has the report's kind of support
};

// Section 1: column 6 against column 9.
const Pass unexecuted_passes[] = {
    {expenses, true, u"chet6", u"dd6", u"", Compare::same_five, false},
    {expenses, true, u"chet9", u"dd9", u"usl9d", Compare::in_list, true, false, executed},
    {expenses, false, u"chet6", u"kk6", u"", Compare::same_five, false},
    {expenses, false, u"chet9", u"kk9", u"usl9k", Compare::in_list, true, false, executed},
    {sources, true, u"chet6", u"dd6", u"", Compare::same_five, false},
    {sources, true, u"chet9", u"dd9", u"usl9d", Compare::same_group, false, false, executed},
    {sources, false, u"chet6", u"kk6", u"", Compare::same_five, false},
    {sources, false, u"chet9", u"kk9", u"usl9k", Compare::same_group, true, false, executed},
};

// Section 2: column 8 against column 9.
const Pass unpaid_passes[] = {
    {expenses, false, u"chet9", u"kk9", u"usl9k", Compare::in_list, true, false, executed},
    {expenses, false, u"chet8", u"kk8", u"usl8", Compare::short_group, false},
    {expenses, true, u"chet9", u"dd9", u"usl9d", Compare::in_list, true, true, executed},
    {expenses, true, u"chet8", u"dd8", u"usl8", Compare::short_group, false},
    {sources, false, u"chet9", u"kk9", u"usl9k", Compare::same_group, true, false, executed},
    {sources, true, u"chet9", u"dd9", u"usl9d", Compare::same_group, false, false, executed},
    {sources, true, u"chet8", u"dd8", u"usl8", Compare::short_group, false},
    {sources, true, u"chet8", u"dd8", u"usl8", Compare::long_same_five, false},
    {sources, false, u"chet8", u"kk8", u"usl8", Compare::short_group, false, false, taken, true},
    {sources, false, u"chet8", u"kk8", u"usl8", Compare::long_same_five, false, false, taken, true},
};

AccountTest test_of(Compare compare) {
    switch (compare) {
        case Compare::same_five:
        case Compare::long_same_five: return same_as_rule(5);
        case Compare::same_group: return same_as_rule(3);
        case Compare::short_group: return [](QStringView account, QStringView bch) { return account.left(3) == bch; };
        case Compare::in_list:
            return [](QStringView account, QStringView bch) {
                return account.size() >= 5 && bch.contains(account.left(5));
            };
    }
    return {};
}

// The rules of a pass: one for each line of its part that has the accounts, on the pass's side.
AccountRules rules_of(const Table& scheme, const Pass& pass) {
    AccountRules rules{"775"};
    const TextColumn accounts(pass.accounts);
    const TextColumn condition(pass.condition);
    for (ConstRow line : scheme) {
        if (line[col::rasdel] != pass.part) continue;
        const QString text = line.get(accounts).value_or(QString()).trimmed();
        if (text.isEmpty()) continue;
        const bool is_short = text.size() == 3;
        if ((pass.compare == Compare::short_group && !is_short) ||
            (pass.compare == Compare::long_same_five && is_short))
            continue;
        const bool whole = pass.compare == Compare::in_list || pass.compare == Compare::short_group;
        rules.rules.push_back(
            {.dk = pass.debit ? "д" : "к",
             .bch = whole ? u' ' + text : text,
             .value = 1,
             .condition = pass.condition[0] ? line.get(condition).value_or(QString()).trimmed() : QString(),
             .origin = line.index()});
    }
    return rules;
}

QString month_year_of(const QDate& date) {
    if (!date.isValid()) return {};
    return QString("%1%2").arg(date.month(), 2, 10, QChar(u'0')).arg(date.year(), 4, 10, QChar(u'0'));
}

struct Section {
    int number;
    std::span<const Pass> passes;
};

// What the report's scheme says of a part: the stem of its accounts and what its administrators become.
struct Part {
    QString stem;
    QString administrator;
};

Filling listed_obligations(FillerRun& run, const Section& section) {
    const Table& own_scheme = run.table(u"templ775");
    const Table& rules_scheme = run.table(u"templ738");
    const SupportKind* kind = run.kinds.find(run.fplat);
    const QString vbd = kind ? kind->vbd : QString();
    const bool keeps_administrator = own_scheme.first(scheme_col::voc_adm).value_or(false);
    const bool keeps_section = own_scheme.first(voc_rasd).value_or(false);
    Part parts[4];
    for (const int part : {expenses, sources}) {
        const auto line =
            own_scheme.find([&](ConstRow row) { return row[rasdeln] == section.number && row[col::rasdel] == part; });
        parts[part].stem = line ? vbd + (*line)[col::chet].trimmed().mid(1, 5) : QString();
        parts[part].administrator = common_administrator(
            keeps_administrator, line && line->get(scheme_col::voc_adm1).value_or(false), run.context.kppp());
    }

    const Postings own = run.q255.filter({col::inn, nd, nk, prik}, [&](ConstRow posting) {
        return posting[col::inn].trimmed() == run.finn && (is_blank(posting[prik]) || posting[prik].contains(u"33"));
    });
    if (own.empty()) return {};
    const Table postings = own.summed_by({col::inn, nd, nk,  dv,  adm,  adm1,  rasdr, rasdr1,  cst,     cst1,  cstv,
                                          cstv1,    st, st1, ist, ist1, inn_d, inn_k, n_org_d, n_org_k, col_p1});

    Table pooled;
    for (const Pass& pass : section.passes) {
        const auto admits = [&](const RuleMatch& match) {
            const PostingSide& codes = pass.codes_of_other_side ? match.side.opposite() : match.side;
            const QString other = match.other_account();
            const bool kind_fits = section.number == 1
                                       ? match.account().startsWith(vbd)
                                       : match.posting[nd].startsWith(vbd) &&
                                             (!pass.credit_of_kind_too || match.posting[nk].startsWith(vbd));
            const TextColumn& needed =
                pass.part == sources ? codes.source : (section.number == 1 ? codes.kind : codes.kosgu);
            return kind_fits && (pass.other_may_be_empty || !is_blank(other)) && !occurs(r30406, other) &&
                   !is_blank(match.posting[needed]);
        };
        const IntColumn factor(pass.factor);
        const auto describe = [&](Row row, const RuleMatch& match) {
            const PostingSide& codes = pass.codes_of_other_side ? match.side.opposite() : match.side;
            const ConstRow line = rules_scheme[match.rule.origin];
            row.set(pass.column, match.posting[gsum] * line.get(factor).value_or(0));
            row[col::ved] = match.posting[codes.administrator].trimmed();
            if (pass.part == expenses) {
                row[col::rasd] = match.posting[codes.section].trimmed();
                row[col::cst] = match.posting[codes.article].trimmed();
                row[col::vid] = match.posting[codes.kind].trimmed();
                row[kosgu] = match.posting[codes.kosgu].trimmed();
            } else {
                row[source_code] = match.posting[codes.source].trimmed();
            }
            row[inn_775] = match.posting[match.side.party_inn].trimmed();
            row[col::k_name] = match.posting[match.side.party].trimmed();
            row[arisen] = month_year_of(match.posting[dv]);
            row[col::rasdel] = pass.part;
        };
        const Candidates found =
            match_rules(run.context, postings, rules_of(rules_scheme, pass),
                        {.accounts = test_of(pass.compare),
                         .admits = admits,
                         .fields = {text_field(col::ved, 3), text_field(col::rasd, 4), text_field(col::cst, 10),
                                    text_field(col::vid, 3), text_field(kosgu, 3), text_field(source_code, 17),
                                    text_field(inn_775, 12), text_field(col::k_name, 254), text_field(arisen, 6),
                                    integer_field(col::rasdel)},
                         .describe = describe,
                         .amounts = {{taken, executed}, {}}});
        if (pooled.columns().empty()) pooled = found.rows.structure();
        pooled.append(found.rows);
    }

    Table rows{integer_field(col::org_id),  integer_field(col::month_n),  integer_field(col::rasdel),
               integer_field(col::str_num), text_field(col::chet, 9),     text_field(kodbk, 20),
               amount_field(col::c[2]),     text_field(arisen, 6),        text_field(due, 6),
               text_field(inn_775, 12),     text_field(col::k_name, 254), text_field(col::kod, 10),
               text_field(kod_name, 254),   logical_field(col::calc_mark)};
    for (const int part : {expenses, sources}) {
        Table own_part = pooled.filter(
            [&](ConstRow row) { return row[col::rasdel] == part && (row[taken] != 0 || row[executed] != 0); });
        const Columns code =
            part == expenses ? Columns{col::ved, col::rasd, col::cst, col::vid, kosgu} : Columns{col::ved, source_code};
        for (const Table& group : own_part.group_by(code)) {
            const ConstRow last = group.back();
            const Decimal left = group.sum(taken) - group.sum(executed);
            if (left == 0) continue;
            const QString administrator =
                parts[part].administrator.isEmpty() ? last[col::ved] : parts[part].administrator;
            const Row row = rows.append();
            row[col::rasdel] = part;
            if (part == expenses) {
                row[col::chet] = parts[part].stem + last[kosgu];
                row[kodbk] = administrator + (keeps_section ? last[col::rasd] : u"0000"_s) + QString(10, u'0') +
                             last[col::vid].left(3);
            } else {
                row[col::chet] = parts[part].stem + last[source_code].right(3);
                row[kodbk] = QString(17, u'0') + slice(last[source_code], 15, 3);
            }
            row[col::c[2]] = left;
            row[arisen] = last[arisen];
            row[inn_775] = last[inn_775];
            row[col::k_name] = last[col::k_name];
            row[col::str_num] = 1;
            row[col::calc_mark] = false;
        }
    }
    rows = rows.sum_by({col::rasdel, col::chet, kodbk, arisen, due, inn_775}, {col::c[2]});
    rows.fill(col::org_id, run.own_id());
    rows.fill(col::month_n, run.month);
    return {.rows = rows, .organisations = {run.own_id()}, .counted = true};
}

}  // namespace

Filling zap7751(FillerRun& run) {
    return listed_obligations(run, {1, unexecuted_passes});
}

Filling zap7752(FillerRun& run) {
    return listed_obligations(run, {2, unpaid_passes});
}

}  // namespace zelmina
