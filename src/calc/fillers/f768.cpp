// The filler of 0503768, the movement of an institution's non-financial assets. Its rules are the lines of the
// scheme: a line reads the group of its account (characters 2 to 4), or its off-balance account, on the debit
// where it has a debit condition and on the credit where it has a credit one, with the factors `dd` and `kk`.

#include "calc/fillers/account_levels.h"
#include "calc/fillers/fillers.h"
#include "calc/postings/scheme_rules.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace post;

constexpr TextColumn usl1{u"usl1"}, usl2{u"usl2"};  // the conditions of a debit and of a credit
constexpr TextColumn chet6{u"chet6"}, chet9{u"chet9"};
constexpr IntColumn prasd{u"prasd"};
constexpr AmountColumn at_start = col::c[4], came = col::c[5], came_free = col::c[6], went = col::c[8];
constexpr AmountColumn went_free = col::c[9];
const Columns movement{at_start, came, came_free, went, went_free};

bool is_off_balance_line(ConstRow line) {
    return line[col::chet].trimmed().size() == 2;
}

// The institution's postings under instruction 33n of the kinds of support that its own admits, as the directory
// of kinds says, but for the corrections of past years. Of a text only a leading "-" is kept: it asks for netting.
Table asset_postings(const FillerRun& run) {
    const SupportKind* kind = run.kinds.find(run.fplat);
    const QString digits = kind ? kind->vbdi : QString();
    const Postings postings = run.q255.filter({col::inn, nd, nk, prik}, [&](ConstRow posting) {
        const auto admitted = [&](const TextColumn& side) {
            return !posting[side].isEmpty() && occurs(posting[side].left(1), digits);
        };
        return posting[col::inn].trimmed() == run.finn && (admitted(nd) || admitted(nk)) &&
               (is_blank(posting[prik]) || posting[prik].contains(u"33")) && !corrects_past_years(posting);
    });
    Table rows = postings.summed_by({col::inn, nd, nk, dv, im});
    for (Row row : rows) row[im] = QString(row[im].startsWith(u'-') ? "-" : "");
    return rows;
}

// What the lines' accounts settle through 304 06 both ways counts by its difference.
void net_settlements(Table& postings, const Table& lines) {
    QSet<QString> groups;
    for (ConstRow line : lines) {
        if (!is_blank(line[scheme_col::chet1]) && !is_off_balance_line(line)) groups << slice(line[col::chet], 2, 3);
    }
    QSet<QString> accounts;
    for (ConstRow posting : postings) {
        for (const TextColumn& side : {nd, nk}) {
            if (groups.contains(slice(posting[side], 2, 3))) accounts << slice(posting[side], 2, 5);
        }
    }
    for (const QString& account : accounts) {
        const auto one_way = [&](const TextColumn& own, const TextColumn& other) {
            return [&, own, other](ConstRow posting) {
                return posting[im] == u"-" && slice(posting[own], 2, 5) == account && occurs(r30406, posting[other]);
            };
        };
        net_turnovers(postings, one_way(nd, nk), one_way(nk, nd));
    }
}

// A line's rules of one side: where the line has a condition for the side, its account or group with the side's
// factor. Each side is tested by its own condition, so that a posting counts once on each side of a line.
SchemeRules rules_of(const Table& scheme, const PostingSide& side) {
    const TextColumn& condition = side.is_debit() ? usl1 : usl2;
    Table lines = scheme.filter([](ConstRow line) { return !line[col::calc_mark] && !is_blank(line[col::chet]); });
    lines.add_columns(
        {text_field(scheme_col::gr1, 10), text_field(scheme_col::gr2, 10), text_field(scheme_col::gr3, 10)});
    lines.fill(scheme_col::gr1, u"0123456789"_s);
    SchemeRules rules{"templ768", lines, {"768"}, condition};
    for (ConstRow line : lines) {
        if (is_blank(line[condition])) continue;
        const QString code = is_off_balance_line(line) ? u"0"_s + line[col::chet].trimmed() : line[col::chet];
        const int factor = side.is_debit() ? line[scheme_col::dd] : line[scheme_col::kk];
        rules.rules.rules.push_back({side.dk.toString(), code, factor, {}, line.index()});
    }
    return rules;
}

// An off-balance account is compared whole; any other by its group.
bool fits_line(QStringView account, QStringView code) {
    if (code.size() == 2) return account == code;
    return account.size() > 2 && account.left(3) == code.left(3);
}

// Each side's candidates on the lines: balances, what came and went, and what of it was free of charge.
Table movement_of(const Context& context, const Table& postings, const SchemeRules& rules) {
    const auto line_of = [&](const RuleMatch& match) { return rules.line_of(match.rule); };
    const auto on_balance = [&](const RuleMatch& match) { return !is_off_balance_line(line_of(match)); };
    const auto opening = [](const RuleMatch& match) { return match.other_account().isEmpty(); };
    const int year = context.year();
    const auto of_january = [year](const RuleMatch& match) { return is_of_january(match.posting, year); };
    // An off-balance account is kept by single entries: a record that names another account too is no receipt or
    // disposal of it, and one of January is the balance that the year opened with.
    const auto later_single = [&](const RuleMatch& match) { return opening(match) && !of_january(match); };
    const auto unit = [](const RuleMatch&, int) { return 1; };
    // What came or went free of charge: the other account is one that the line lists.
    const auto free = [&](const TextColumn& list) {
        return [&, list](const RuleMatch& match) {
            const ConstRow line = line_of(match);
            return on_balance(match) && !is_blank(line[scheme_col::chet1]) && !is_blank(line[list]) &&
                   !opening(match) && occurs(slice(match.other_account(), 2, 8), line[list]);
        };
    };
    const auto only = [](AmountColumn column) { return std::array{column, column, column}; };
    return match_scheme(
        context, postings, rules,
        {.groups = {{.columns = only(at_start),
                     .takes = [&](const RuleMatch& m) { return opening(m) && (on_balance(m) || of_january(m)); }},
                    {.columns = only(came),
                     .takes =
                         [&](const RuleMatch& m) {
                             return m.side.is_debit() && (on_balance(m) ? !opening(m) : later_single(m));
                         },
                     .factor = [&](const RuleMatch& m, int) { return on_balance(m) ? m.rule.value : 1; }},
                    {.columns = only(went),
                     .takes =
                         [&](const RuleMatch& m) {
                             return !m.side.is_debit() && (on_balance(m) ? !opening(m) : later_single(m));
                         },
                     .factor = [&](const RuleMatch& m, int) { return on_balance(m) ? m.rule.value : 1; }},
                    {.columns = only(came_free),
                     .takes = [&](const RuleMatch& m) { return m.side.is_debit() && free(chet6)(m); },
                     .factor = unit},
                    {.columns = only(went_free),
                     .takes = [&](const RuleMatch& m) { return !m.side.is_debit() && free(chet9)(m); },
                     .factor = unit}},
         .accounts = fits_line});
}

}  // namespace

Filling zap768(FillerRun& run) {
    const int org_id = run.orgid();
    if (org_id == 0) return Filling::no_data();
    const Table& scheme = run.table(u"templ768");
    Table postings = asset_postings(run);
    net_settlements(postings, scheme);
    Table rows = movement_of(run.context, postings, rules_of(scheme, debit_side));
    rows.append(movement_of(run.context, postings, rules_of(scheme, credit_side)));

    // A line that closes the column of what came free counts it among what went, with the minus sign.
    const Lookup lines(scheme, {col::str_num});
    rows.add_columns({integer_field(col::org_id), integer_field(col::month_n), integer_field(col::rasdel),
                      integer_field(prasd), logical_field(col::calc_mark)});
    for (Row row : rows) {
        const ConstRow line = *lines.find({row[col::str_num]});
        row[col::org_id] = org_id;
        row[col::month_n] = run.month;
        row[col::rasdel] = line[col::rasdel];
        row[prasd] = line[prasd];
        row[col::calc_mark] = false;
        if (slice(line[col::maska], 3, 1) != u"9") {
            row[went_free] -= row[came_free];
            row[came_free] = 0;
        }
    }
    rows = rows.sum_by({col::org_id, col::rasdel, prasd, col::str_num}, movement);
    return {.rows = rows,
            .organisations = {org_id},
            .counted = !rows.empty(),
            .netdan = rows.empty(),
            .notice = "Выполнен расчёт формы 0503768. "};
}

}  // namespace zelmina
