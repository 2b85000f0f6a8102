// The fillers of sections 1 and 2 of 0503775, the obligations that an institution has taken and not executed. Their
// rules are the lines of the 0503738 scheme: section 1 takes what column 6 of a line gathers less what its column 9
// gathers, section 2 column 8 less column 9, code by code. Each column reads a posting on the debit with the line's
// debit factor and on the credit with its credit factor; column 9 takes the codes of the side opposite to its match.

#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/fillers/f738.h"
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
// The codes, the factors of the column and its amounts of a gathered row, by the names that the scheme's conditions
// read them by.
constexpr TextColumn kosgu{u"eco_st"}, source_code{u"kod"};
constexpr IntColumn debit_factor{u"dd"}, credit_factor{u"kk"};
constexpr AmountColumn executed{u"c9"};  // what is netted against the obligations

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
    bool executes = false;            // gathers column 9 in place of the obligations
    bool credit_of_kind_too = false;  // the credit account too has the report's kind of support
};

// Section 1: column 6 against column 9.
const Pass unexecuted_passes[] = {
    {expenses, true, u"chet6", u"dd6", u"", Compare::same_five, false},
    {expenses, true, u"chet9", u"dd9", u"usl9d", Compare::in_list, true, false, true},
    {expenses, false, u"chet6", u"kk6", u"", Compare::same_five, false},
    {expenses, false, u"chet9", u"kk9", u"usl9k", Compare::in_list, true, false, true},
    {sources, true, u"chet6", u"dd6", u"", Compare::same_five, false},
    {sources, true, u"chet9", u"dd9", u"usl9d", Compare::same_group, false, false, true},
    {sources, false, u"chet6", u"kk6", u"", Compare::same_five, false},
    {sources, false, u"chet9", u"kk9", u"usl9k", Compare::same_group, true, false, true},
};

// Section 2: column 8 against column 9.
const Pass unpaid_passes[] = {
    {expenses, false, u"chet9", u"kk9", u"usl9k", Compare::in_list, true, false, true},
    {expenses, false, u"chet8", u"kk8", u"usl8", Compare::short_group, false},
    {expenses, true, u"chet9", u"dd9", u"usl9d", Compare::in_list, true, true, true},
    {expenses, true, u"chet8", u"dd8", u"usl8", Compare::short_group, false},
    {sources, false, u"chet9", u"kk9", u"usl9k", Compare::same_group, true, false, true},
    {sources, true, u"chet9", u"dd9", u"usl9d", Compare::same_group, false, false, true},
    {sources, true, u"chet8", u"dd8", u"usl8", Compare::short_group, false},
    {sources, true, u"chet8", u"dd8", u"usl8", Compare::long_same_five, false},
    {sources, false, u"chet8", u"kk8", u"usl8", Compare::short_group, false, false, false, true},
    {sources, false, u"chet8", u"kk8", u"usl8", Compare::long_same_five, false, false, false, true},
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
             .condition = pass.condition[0] ? condition_of(line.get(condition).value_or(QString())) : QString(),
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
    AmountColumn taken;  // the column of the obligations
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

    if (!run.has_own_postings()) return Filling::no_data();
    const Postings own = run.q255.filter({col::inn, nd, nk, prik}, [&](ConstRow posting) {
        return posting[col::inn].trimmed() == run.finn && (is_blank(posting[prik]) || posting[prik].contains(u"33"));
    });
    // One row for each posting, in the file's order: the last posting of a code dates and names its obligation.
    const Table postings = own.rows({col::inn, nd, nk,  dv,  adm,  adm1,  rasdr, rasdr1,  cst,     cst1,   cstv,
                                     cstv1,    st, st1, ist, ist1, inn_d, inn_k, n_org_d, n_org_k, col_p1, gsum});

    const AmountColumn taken = section.taken;
    const Names names = run.condition_names(vbd);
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
            // A financial asset is bought under kind "000", which is no expense and so takes no obligation.
            const bool no_expense =
                pass.part == expenses && is_financial_asset_kind(slice(match.posting[codes.kind], 1, 3));
            return kind_fits && (pass.other_may_be_empty || !is_blank(other)) && !occurs(r30406, other) &&
                   !is_blank(match.posting[needed]) && !no_expense;
        };
        const IntColumn factor(pass.factor);
        // Both factors of the column travel with the row.
        const QString column_digits = QString::fromUtf16(pass.factor).mid(2);
        const IntColumn debit_of_column(u"dd"_s + column_digits), credit_of_column(u"kk"_s + column_digits);
        const auto describe = [&](Row row, const RuleMatch& match) {
            const PostingSide& codes = pass.codes_of_other_side ? match.side.opposite() : match.side;
            const ConstRow line = rules_scheme[match.rule.origin];
            row.set(pass.executes ? executed : taken, match.posting[gsum] * line.get(factor).value_or(0));
            row[debit_factor] = line.get(debit_of_column).value_or(0);
            row[credit_factor] = line.get(credit_of_column).value_or(0);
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
        const Candidates found = match_rules(
            run.context, postings, rules_of(rules_scheme, pass),
            {.accounts = test_of(pass.compare),
             .admits = admits,
             .fields = {text_field(col::ved, 3), text_field(col::rasd, 4), text_field(col::cst, 10),
                        text_field(col::vid, 3), text_field(kosgu, 3), text_field(source_code, 17),
                        text_field(inn_775, 12), text_field(col::k_name, 254), text_field(arisen, 6),
                        integer_field(col::rasdel), integer_field(debit_factor), integer_field(credit_factor)},
             .describe = describe,
             .amounts = {{taken, executed}, {}},
             .names = names});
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
    // Codes that come to one account, BK code, month and counterparty are one obligation: what one of them still
    // owes may be what another overpaid, and then nothing is left of it.
    rows = rows.sum_by({col::rasdel, col::chet, kodbk, arisen, due, inn_775}, {col::c[2]});
    rows.erase_if([](ConstRow row) { return row[col::c[2]] == 0; });
    rows.fill(col::org_id, run.own_id());
    rows.fill(col::month_n, run.month);
    return {.rows = rows, .organisations = {run.own_id()}, .counted = true};
}

}  // namespace

Filling zap7751(FillerRun& run) {
    return listed_obligations(run, {1, unexecuted_passes, col::c[6]});
}

Filling zap7752(FillerRun& run) {
    return listed_obligations(run, {2, unpaid_passes, col::c[8]});
}

}  // namespace zelmina

// Sections 3 and 4 read the lines of the 0503738 scheme column by column: section 3 each code's plan (column 4)
// against the obligations it took (column 6), section 4 what was put to competitive procurement (column 5) against
// what the contracts took (column 7, from the account of the first to that of the second).
namespace zelmina {
namespace {

using namespace post;

constexpr IntColumn rasdeln_of_775{u"rasdeln"};
constexpr TextColumn bk_code{u"kodbk"};
constexpr FlagColumn keeps_section{u"voc_rasd"};
constexpr int expense_part = 2, source_part = 3;

// Characters 2 to 6 of an account: its synthetic account without the kind of support.
QString synthetic_of(QStringView account) {
    return slice(account, 2, 5);
}

bool fits(ConstRow line, const TextColumn& accounts, QStringView account) {
    const QString rule = line.get(accounts).value_or(QString()).trimmed();
    return !rule.isEmpty() && synthetic_of(rule) == synthetic_of(account);
}

int factor_of(ConstRow line, const char16_t* factor) {
    const IntColumn column(factor);
    return line.value(column).is_null() ? 0 : line[column];
}

// What the report's scheme says of a part of a section: where its accounts begin and what its administrators become.
struct PartScheme {
    QString account;  // with the report's kind of support in front
    QString administrator;
};

struct SectionScheme775 {
    PartScheme parts[4];
    bool keeps_section = false;
};

SectionScheme775 section_scheme(const FillerRun& run, int section) {
    const Table& scheme = run.table(u"templ775");
    const SupportKind* kind = run.kinds.find(run.fplat);
    const QString vbd = kind ? kind->vbd : QString();
    const bool keeps_administrator = scheme.first(scheme_col::voc_adm).value_or(false);
    SectionScheme775 taken{.keeps_section = scheme.first(keeps_section).value_or(false)};
    for (const int part : {expense_part, source_part}) {
        const auto line =
            scheme.find([&](ConstRow row) { return row[rasdeln_of_775] == section && row[col::rasdel] == part; });
        const QString account = line ? (*line)[col::chet].trimmed() : QString();
        taken.parts[part].account = account.isEmpty() ? QString() : vbd + account.mid(1);
        taken.parts[part].administrator = common_administrator(
            keeps_administrator, line && line->get(scheme_col::voc_adm1).value_or(false), run.context.kppp());
    }
    return taken;
}

// The month's postings of the organisation under this instruction, one row each and in the file's order.
Table postings_of_775(const FillerRun& run) {
    return run.q255
        .filter({col::inn, prik},
                [&](ConstRow posting) {
                    return posting[col::inn].trimmed() == run.finn &&
                           (is_blank(posting[prik]) || posting[prik].contains(u"33"));
                })
        .rows({nd, nk, gsum, dv, prik, adm, rasdr, cst, cstv, st, adm1, rasdr1, cst1, cstv1, st1, ist, ist1});
}

// One column's reading of postings: the side whose account a line's account names (both, for a column read from
// one account to another), the factor that multiplies the amount, and whose codes the row takes.
struct Reading {
    bool debit;
    const char16_t* accounts;
    const char16_t* factor;
    AmountColumn column;
    const char16_t* credit_accounts = nullptr;  // the credit account too must fit this list
    bool kind_of_credit = false;                // the credit account, not the debit one, is of the report's kind
};

// A code of a posting's side: the administrator, then for expenses the section, the article, the kind and the KOSGU,
// for sources the source.
struct SideCodes {
    QString administrator, section, article, kind, kosgu, source;
};

SideCodes codes_of(ConstRow posting, const PostingSide& side) {
    return {posting[side.administrator].trimmed(), posting[side.section].trimmed(), posting[side.article].trimmed(),
            posting[side.kind].trimmed(),          posting[side.kosgu].trimmed(),   posting[side.source].trimmed()};
}

constexpr AmountColumn plan{u"plan"}, obligations{u"obligations"};
constexpr TextColumn code_set{u"code_set"};
constexpr TextColumn origin{u"c5"}, execution{u"c6"};  // MMYYYY

// What a part's postings give under the readings, one candidate per posting and line: the part's account and BK
// code, the month of the posting and the amount in the reading's column. The candidates keep the readings' order.
Table part_candidates(const FillerRun& run, const Table& postings, const SectionScheme775& scheme, int part,
                      std::span<const Reading> readings, const std::function<bool(ConstRow, const Reading&)>& admits,
                      const Columns& amounts, const QString& source_stem) {
    const SupportKind* kind = run.kinds.find(run.fplat);
    const QString vbd = kind ? kind->vbd : QString();
    const Table lines = run.table(u"templ738").filter(equals(col::rasdel, part));
    Table found{text_field(col::chet, 9), text_field(bk_code, 20), text_field(code_set, 60), text_field(origin, 6)};
    for (const ColumnName& amount : amounts) found.add_column(amount_field(AmountColumn(amount)));
    const PartScheme& own = scheme.parts[part];
    for (const Reading& reading : readings) {
        const PostingSide& side = reading.debit ? debit_side : credit_side;
        for (ConstRow line : lines) {
            const int factor = factor_of(line, reading.factor);
            for (ConstRow posting : postings) {
                const QString& kind_account = posting[reading.kind_of_credit ? nk : nd];
                const QString& other = posting[side.opposite().account];
                if (!kind_account.startsWith(vbd) || is_blank(other) || other.contains(r30406)) continue;
                if (!fits(line, TextColumn(reading.accounts), posting[side.account])) continue;
                if (reading.credit_accounts && !fits(line, TextColumn(reading.credit_accounts), posting[nk])) continue;
                if (!admits(posting, reading)) continue;
                const SideCodes codes = codes_of(posting, side);
                const QString administrator = own.administrator.isEmpty() ? codes.administrator : own.administrator;
                const Row row = found.append();
                if (part == expense_part) {
                    row[col::chet] = own.account.left(6) + codes.kosgu;
                    row[bk_code] = administrator + (scheme.keeps_section ? codes.section : u"0000"_s) +
                                   QString(10, u'0') + codes.kind.left(3);
                    row[code_set] = codes.administrator + u'|' + codes.section + u'|' + codes.article + u'|' +
                                    codes.kind + u'|' + codes.kosgu;
                } else {
                    row[col::chet] = source_stem + codes.source.right(3);
                    row[bk_code] = QString(17, u'0') + slice(codes.source, 15, 3);
                    row[code_set] = codes.administrator + u'|' + codes.source;
                }
                row[origin] = month_year_of(posting[dv]);
                row.set(reading.column, posting[gsum] * factor);
            }
        }
    }
    return found;
}

// The rows of a section, a part that has none standing in an empty row of its account, unless none came at all.
Filling filled(const FillerRun& run, Table rows, const SectionScheme775& scheme) {
    if (!rows.empty()) {
        for (const int part : {expense_part, source_part}) {
            if (rows.any(equals(col::rasdel, part))) continue;
            rows.append({{col::rasdel, part}, {col::chet, scheme.parts[part].account}, {col::str_num, 1}});
        }
    }
    rows.fill(col::calc_mark, false);
    rows.fill(col::org_id, run.own_id());
    rows.fill(col::month_n, run.month);
    return {.rows = rows, .organisations = {run.own_id()}, .counted = true};
}

// Section 3, the obligations taken above the plan. The month of origin of a code's obligations is that of its last
// posting, the obligations of the credit read first and those of the debit last.
const Reading above_plan_readings[] = {
    {false, u"chet6", u"kk6", obligations},
    {false, u"chet4", u"kk4", plan},
    {true, u"chet4", u"dd4", plan},
    {true, u"chet6", u"dd6", obligations},
};

Filling above_plan(FillerRun& run) {
    if (!run.has_own_postings()) return Filling::no_data();
    const Table postings = postings_of_775(run);
    const SectionScheme775 scheme = section_scheme(run, 3);

    Table rows{integer_field(col::org_id),  integer_field(col::month_n), integer_field(col::rasdel),
               integer_field(col::str_num), text_field(col::chet, 9),    text_field(bk_code, 20),
               amount_field(col::c[2]),     amount_field(col::c[3]),     amount_field(col::c[4]),
               text_field(origin, 6),       text_field(execution, 6),    logical_field(col::calc_mark)};
    for (const int part : {expense_part, source_part}) {
        const auto admits = [part](ConstRow posting, const Reading& reading) {
            const PostingSide& side = reading.debit ? debit_side : credit_side;
            return !is_blank(posting[part == expense_part ? side.kosgu : side.source]);
        };
        const Table found = part_candidates(run, postings, scheme, part, above_plan_readings, admits,
                                            {plan, obligations}, scheme.parts[source_part].account.left(6));
        // Each code nets its plan against its obligations, dated by its last posting.
        Table codes = found.structure();
        for (const Table& code : found.group_by({code_set})) {
            const Row row = codes.append(code.back());
            row[plan] = code.sum(plan);
            row[obligations] = code.sum(obligations);
        }
        for (const Table& same : codes.group_by({col::chet, bk_code, origin})) {
            const Decimal above = same.sum(obligations) - same.sum(plan);
            if (above <= 0) continue;
            const Row row = rows.append();
            row.assign(same.front(), {col::chet, bk_code, origin});
            row[col::rasdel] = part;
            row[col::c[2]] = above;
            row[col::str_num] = 1;
        }
    }
    return filled(run, std::move(rows), scheme);
}

// Section 4, the savings of competitive procurement: column 5 on either side of its account, and column 7 from the
// debit of its first account to the credit of its second. The saving itself is the user's. Source rows come under
// the account of expenses, as 0503738 keeps them.
constexpr AmountColumn put_to_competition{u"c2"}, contracted{u"c3"};

const Reading saving_readings[] = {
    {true, u"chet5", u"dd5", put_to_competition},
    {true, u"chet7d", u"dd7", contracted, u"chet7k"},
    {false, u"chet5", u"kk5", put_to_competition, nullptr, true},
};

Filling competitive_procurement(FillerRun& run) {
    if (!run.has_own_postings()) return Filling::no_data();
    const Table postings = postings_of_775(run);
    const SectionScheme775 scheme = section_scheme(run, 4);

    Table rows{integer_field(col::org_id),   integer_field(col::month_n), integer_field(col::rasdel),
               integer_field(col::str_num),  text_field(col::chet, 9),    text_field(bk_code, 20),
               amount_field(col::c[2]),      amount_field(col::c[3]),     amount_field(col::c[4]),
               logical_field(col::calc_mark)};
    for (const int part : {expense_part, source_part}) {
        const auto admits = [part](ConstRow posting, const Reading& reading) {
            if (part == expense_part) return !is_blank(posting[reading.debit ? cstv : cstv1]);
            // From one account to another both sides name their source.
            if (reading.credit_accounts) return !is_blank(posting[ist]) && !is_blank(posting[ist1]);
            return !is_blank(posting[reading.debit ? ist : ist1]);
        };
        const Table found =
            part_candidates(run, postings, scheme, part, saving_readings, admits, {put_to_competition, contracted},
                            scheme.parts[expense_part].account.left(6));
        for (const Table& same : found.group_by({col::chet, bk_code})) {
            const Row row = rows.append();
            row.assign(same.front(), {col::chet, bk_code});
            row[col::rasdel] = part;
            row[put_to_competition] = same.sum(put_to_competition);
            row[contracted] = same.sum(contracted);
            row[col::str_num] = 1;
        }
    }
    rows.erase_if([](ConstRow row) { return row[put_to_competition] == 0 && row[contracted] == 0; });
    return filled(run, std::move(rows), scheme);
}

}  // namespace

Filling zap7753(FillerRun& run) {
    return above_plan(run);
}

Filling zap7754(FillerRun& run) {
    return competitive_procurement(run);
}

}  // namespace zelmina
