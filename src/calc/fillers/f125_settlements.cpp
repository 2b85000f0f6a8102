// The first stage of the filler of 0503125: from postings to settlements.

#include "app/code_rules.h"
#include "app/codes.h"
#include "calc/account_codes.h"
#include "calc/columns.h"
#include "calc/fillers/f125.h"
#include "calc/postings/preparation.h"
#include "calc/postings/rule_matcher.h"
#include "calc/scheme_options.h"
#include "calc/settlements.h"
#include "storage/year_folder.h"
#include "table/lookup.h"
#include "table/requests.h"

namespace zelmina {
namespace {

using namespace post;
using account_part::synthetic;
using settlement_col::credit;
using settlement_col::debit;
using settlement_col::inn125;
using settlement_col::voc_inn;

constexpr QStringView scheme = u"templ25";
constexpr TextColumn inn_krg{u"inn_krg"};  // the counterparty's INN, as conditions know it

const Columns parties{n_org, n_org_d, n_org_k};
// The columns that must survive the summing of postings. Whatever a rule, a condition or
// `describe_settlement` reads from a posting has to be here, or the sum would lose it.
const Columns described = owner + Columns{vbd, vbdp} + accounts + administrators + income_codes + source_codes +
                          expense_codes + parties + Columns{inn_d, inn_k, dkd, dkd1, col::ved, okato};

// Other incomes must be posted to a sub-article: 180 itself belongs to no form.
Postings without_total_kosgu(const FillerRun& run, const Postings& postings) {
    // Concerns the calculation of this one form. In other runs, including one of the whole scheme,
    // the postings pass unchanged.
    if (!occurs(u"40110189", run.f_name125)) return postings;
    // The totals are the marked entries whose section number contains the digit 1, so 13 would
    // qualify as well as 1.
    const Lookup totals(run.table(u"tspgs").filter([](ConstRow kosgu) {
        return kosgu[col::calc_mark] && QString::number(kosgu[col::rasdel]).contains(u'1');
    }),
                        {st});
    const auto is_on_a_total = [&](ConstRow posting) {
        return posting[prik] == u"191" && std::ranges::any_of(both_sides, [&](const PostingSide& side) {
                   const QString account = posting[side.account];
                   // Positions 7 to 9 hold the КОСГУ: account 140110180 passes the test for
                   // 4011018 and is then looked up as 180. The side must also have an income code.
                   return !posting[side.income].isEmpty() && slice(account, 2, 7) == u"4011018" &&
                          totals.contains({slice(account, 7, 3)});
               });
    };
    const Table listed = postings.filter(accounts + income_codes + Columns{prik}, is_on_a_total)
                             .rows({nd, nk, gsum, dv})
                             .filter([](ConstRow posting) { return posting[gsum] != 0; });
    if (listed.empty()) return postings;

    run.context.dialogs().list({"По данным проводкам с итоговыми КОСГУ данные не попадут в отчет",
                                listed,
                                {{nd, "Дебет"}, {nk, "Кредит"}, {gsum, "Сумма"}, {dv, "Дата"}}});
    // Works by the pair of debit and credit accounts, so a listed pair leaves the calculation as a
    // whole.
    const Lookup left_out(listed, accounts);
    return postings.filter(accounts, [&](ConstRow posting) { return !left_out.contains(posting.key(accounts)); });
}

// The check of income codes has named these already.
void clear_unknown_incomes(const FillerRun& run, Table& groups) {
    // Marked entries of the directory don't count as known. Both sides of the comparison are
    // stripped of the subkind, so a code that differs in it alone is still found.
    const Lookup known(run.table(u"dohod").filter(equals(col::calc_mark, false)),
                       [](ConstRow income) { return without_subkind(income[col::kod]); });
    for (Row group : groups) {
        for (const TextColumn& code : {rasdd, rasdd1}) {
            // The posting's code has no administrator, so three zeros are put in front to give it
            // the form of the directory's codes. An unknown code on either side sets the amount to
            // zero, while the group itself stays.
            if (!group[code].isEmpty() && !known.contains({without_subkind(u"000"_s + group[code])})) group[gsum] = 0;
        }
    }
}

// Other creditors are reported even when nobody is named.
void complete_names(Table& groups) {
    for (Row group : groups) {
        const bool is_of_creditors = one_of(r30406, synthetic(group[nd]), synthetic(group[nk]));
        // The mark is a name like any other for the test of `by_name` in
        // `settlements_of_postings`, which would otherwise drop these creditors. `folded` removes
        // it again when it nets the lines.
        if (is_of_creditors && std::ranges::any_of(group.key(parties), &Value::is_empty)) group[n_org] = "**";
        for (const TextColumn& party : {n_org_d, n_org_k}) {
            // Follows the mark, so that an empty side receives it too. For other accounts a side
            // without a party takes the posting's common one.
            if (group[party].isEmpty()) group[party] = group[n_org];
        }
    }
}

// Makes sure that the chapters named in the postings are in the directory before the second stage
// looks them up. A missing code is added, a deleted one is restored, and a live one is left alone.
void register_chapters(const FillerRun& run) {
    Table wanted = run.q01.distinct({col::ved}).filter([](ConstRow posting) { return !is_blank(posting[col::ved]); });
    if (wanted.empty()) return;
    run.context.folder().transact([&](Transaction& change) {
        const Selection everything{.with_deleted = true, .with_record_numbers = true};
        // Live records come before deleted ones, so a deleted record is found, and restored, just
        // when no live one has the code.
        const Table chapters = change.read(u"ved_cl", everything).sorted_by({record_deleted});
        Table added{text_field(col::ved, 4), text_field(settlement_col::vidb, 2)};
        for (const QString& code : wanted.values(col::ved)) {
            // A code also counts as found when it is part of a longer one in the directory.
            const auto found =
                chapters.find([&](ConstRow chapter) { return occurs(code.trimmed(), chapter[col::ved]); });
            if (!found) {
                added.append({{col::ved, code},
                              {settlement_col::vidb, code == u"444"   ? "05"
                                                     : code == u"555" ? "10"
                                                                      : ""}});
            } else if ((*found)[record_deleted]) {
                Selection one = everything;
                // Chosen by record number, so that other deleted records with the same code are
                // not restored along with it.
                one.where = equals(record_number, (*found)[record_number]);
                change.update(u"ved_cl", one, [](Row chapter) { chapter[record_deleted] = false; });
            }
        }
        if (!added.empty()) change.append(u"ved_cl", added);
    });
}

// A financial body's balances by counterparty, which its other postings hold only as totals.
Postings counterparty_balances(const FillerRun& run) {
    // Postings prepared for this form beforehand are used as they are. Without them, and with
    // `pruf` off, there are no balances to add.
    if (run.qf125 || !run.pruf) return run.qf125.value_or(Postings());
    return of_organisation(run, run.q255).filter(accounts + Columns{n_org}, [](ConstRow posting) {
        if (is_turnover(posting)) return false;
        // Account 20551 is taken for the one name given here; for other accounts any name will do.
        // Turnovers have been refused already, as they come from `q01`.
        return touches(posting, u"20551") ? posting[n_org] == u"Трансферты" : !posting[n_org].isEmpty();
    });
}

void describe_settlement(Row row, const RuleMatch& match, bool vadm) {
    const ConstRow posting = match.posting;
    const PostingSide& side = match.side;
    const QString other = match.other_account(), chapter = posting[side.transfer].left(3);
    // The first code found decides: income gives 1, else source gives 3, and a side with neither
    // is an expense, 2. The order matters for a side that has both.
    const int section = !posting[side.income].isEmpty() ? 1 : !posting[side.source].isEmpty() ? 3 : 2;
    const QString code =
        section == 2 ? side_expense_code(posting, side) : posting[section == 1 ? side.income : side.source];

    // The first character of the account is replaced with the kind of budget: `vbd` 1 and account
    // 030406000 give 130406000. The correspondent account is treated likewise with `vbdp`, but
    // stays empty if there is none.
    row[nd] = posting[vbd] + match.account().mid(1, 8);
    row[ndnk] = other.isEmpty() ? other : posting[vbdp].trimmed() + other.mid(1, 8);
    row[n_org] = posting[side.party];
    row[inn_krg] = posting[side.party_inn];
    // An empty chapter or 000 says nothing of the counterparty, so the row then keeps the `ved`
    // that it already has.
    if (!is_blank(chapter) && chapter != u"000") row[col::ved] = chapter;
    row[col::rasdel] = section;
    row[col::kod] = (vadm ? padded(posting[side.administrator], 3) : u"000"_s) + code;
}

// Used for both postings and balances; `counts` is the part that differs. With no form chosen the
// pattern is empty, and as an empty string is contained in any account, all of them are admitted.
Candidates settlement_candidates(const FillerRun& run, const Table& groups, const AccountRules& rules,
                                 const std::function<bool(const RuleMatch&)>& counts) {
    const QString pattern = account_pattern(run.f_name125);
    const bool vadm = run.option(scheme, scheme_col::voc_adm);
    return match_rules(run.context, run.with_organisations(groups), rules,
                       {.admits =
                            [&](const RuleMatch& match) {
                                return match.account().contains(pattern) && is_not_closing(match) && counts(match);
                            },
                        .fields = {text_field(inn_krg, 17), integer_field(col::rasdel), text_field(col::kod, 20)},
                        .describe = [&](Row row, const RuleMatch& match) { describe_settlement(row, match, vadm); },
                        .amounts = by_sign(debit, credit)});
}

// The directory's chapters, by the beginning of the name and the ОКТМО.
Table chapters_by_name(const FillerRun& run) {
    // The source depends on `voc_inn`, as in `Requisites`: either the organisations or the
    // directory of chapters, whose entries without a code are passed over.
    Table chapters{text_field(n_org, 70), text_field(okato, 11), text_field(col::ved, 4)};
    if (run.option(scheme, voc_inn)) {
        for (const Organisation& known : run.organisations.all()) {
            chapters.append({{n_org, known.org_name}, {okato, known.okato}, {col::ved, known.kod_ppp}});
        }
        return chapters;
    }
    for (const Table directory = run.context.folder().read(u"ved_cl"); ConstRow known : directory) {
        if (!is_blank(known[col::ved])) chapters.append(known)[n_org] = known[col::ved_name];
    }
    return chapters;
}

// One chapter on several territories means that the postings name a whole level of budgets by it.
void tell_chapters_apart(const FillerRun& run, Table& rows) {
    const Columns pair{col::kod, col::ved};
    const Lookup territories(rows.distinct(pair + Columns{okato}), pair);
    // Two different territories for the same `kod` and `ved` make the pair ambiguous. The distinct
    // set is taken first, so repeated rows on one territory don't.
    const auto is_ambiguous = [&](ConstRow row) { return territories.all(row.key(pair)).size() > 1; };
    if (!rows.any(is_ambiguous)) return;

    // Names are cut to 70 characters and territories to 11, the widths of the fields in
    // `chapters_by_name`; an uncut longer name would not be found.
    const Lookup chapters(chapters_by_name(run), {n_org, okato});
    for (Row row : rows) {
        const auto found = chapters.find({rtrim(row[n_org].left(70)), rtrim(row[okato].left(11))});
        // A row without an entry of its name and territory keeps the chapter from the posting.
        if (found && is_ambiguous(row)) row[col::ved] = (*found)[col::ved];
    }
}

// Applies to incomes, section 1; sources and expenses keep their codes. The request to `nsi_kod`
// is made before `voc_kodp` is tested, so it takes place in either case.
void take_reporting_codes(const FillerRun& run, Table& rows) {
    const bool voc_kodp = run.option(scheme, scheme_col::voc_kodp);
    const Table codes = rows.filter(equals(col::rasdel, 1)).select({col::kod}).distinct({col::kod});
    if (codes.empty()) return;
    const Lookup reporting(nsi_kod(run.context, codes, {CodeKind::income, run.month, voc_kodp}), {col::kod});
    if (voc_kodp) return;
    rows.update(equals(col::rasdel, 1), [&](Row row) {
        const QString code = (*reporting.find({QString(row[col::kod])}))[col::kkod_ot];
        // The first three characters, the administrator, stay as they were and the rest comes from
        // the reporting code. An empty reporting code changes nothing.
        if (!code.isEmpty()) row[col::kod] = row[col::kod].left(3) + code.mid(3);
    });
}

}  // namespace

bool shares_form_with_neighbours(const QString& account) {
    return one_of(slice(account, 2, 7), u"4011018", u"2055156", u"2055166", u"2065156", u"2065166");
}

QString account_pattern(const QString& account) {
    // Three lengths: 020651000 gives 20651, for a whole account; 020651561 gives 2065156, shared
    // by its neighbours; an ordinary account keeps its nine characters. A leading zero is cut off
    // because the settlements have the kind of budget in that place.
    const int length = slice(account, 7, 3) == u"000" ? 6 : shares_form_with_neighbours(account) ? 8 : 9;
    return account.left(length).mid(account.startsWith(u'0') ? 1 : 0);
}

// Postings are filtered by the rules and summed, then cleaned of unknown incomes and given names,
// and matched. Balances by counterparty go through the same matching and are joined to them. The
// order counts: names must be complete before the matching, which may refuse a side without a
// party.
std::optional<Table> settlements_of_postings(const FillerRun& run) {
    const AccountRules rules = account_rules(run.table(u"ndnk"), u"125");
    const auto summed = [&](const Postings& postings) {
        return postings
            .filter(accounts + Columns{prik},
                    [&](ConstRow posting) { return usl191(posting) && fits_a_rule(posting, rules); })
            .summed_by(described);
    };
    Table groups = summed(without_total_kosgu(run, run.q01));
    clear_unknown_incomes(run, groups);
    complete_names(groups);
    register_chapters(run);

    // The form of a whole account takes its balances too, and so goes by the counterparty.
    const QString& chosen = run.f_name125;
    // True for a run of all forms and for a form ending in 000, except that of 30406. Then a match
    // needs a counterparty, be it a balance or a turnover; otherwise turnovers alone count, named
    // or not.
    const bool by_name = (chosen.isEmpty() || slice(chosen, 7, 3) == u"000") && !occurs(r30406, chosen);
    const Candidates found = settlement_candidates(run, groups, rules, [&](const RuleMatch& match) {
        return by_name ? !match.posting[match.side.party].isEmpty() : is_turnover(match.posting);
    });
    Candidates balances =
        settlement_candidates(run, summed(counterparty_balances(run)), rules, [](const RuleMatch&) { return true; });
    if (found.matches + balances.matches == 0) return std::nullopt;

    // Balances belong to the account as a whole, so their last three digits become zeros:
    // 120551561 turns into 120551000, and the forms of detailed accounts don't take them.
    for (Row row : balances.rows) row[nd] = overlay(row[nd], 7, u"000");
    Table rows = found.rows;
    rows.append(balances.rows);
    // Done after the matching, as the rules' conditions know the column by its former name.
    rows.rename_column(inn_krg, inn125);
    // Has to precede the sum, because it changes `ved`, which is part of the key.
    tell_chapters_apart(run, rows);

    const Columns key{col::org_id, dk, nd, ndnk, n_org, inn125, col::ved, okato, col::kod};
    rows = rows.select(key + Columns{col::rasdel, debit, credit}).sum_by(key, {debit, credit});
    // New codes can make two rows alike after this sum; `lines_of_account` sums again and joins
    // them.
    take_reporting_codes(run, rows);
    return rows;
}

}  // namespace zelmina
