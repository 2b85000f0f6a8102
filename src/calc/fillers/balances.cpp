// The fillers of the balances 0503130, 0503230 and 0503140.

#include "app/row_terms.h"
#include "calc/account_codes.h"
#include "calc/columns.h"
#include "calc/fillers/account_levels.h"
#include "calc/fillers/account_lines.h"
#include "calc/fillers/fillers.h"
#include "calc/postings/preparation.h"
#include "calc/postings/rule_matcher.h"
#include "calc/scheme_options.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using namespace post;
using account_part::synthetic;

constexpr TextColumn nd000{u"nd000"};  // the account without its КОСГУ

// At the start of the year and at the end of the period: budget activity, and funds in temporary disposal.
const Columns balance_columns{col::c[3], col::c[4], col::c[6], col::c[7]};
const Columns debtor{col::kod, n_org, nd000};

// Spreads each sum over the balance columns and adds them up. A row with `prost` counts at the
// start and at the end, any other only at the end. With `vbdp` 3, an opening 100 and a turnover of
// -30 give 100 in `c[4]` and 70 in `c[7]`; with 1 the same amounts stand in `c[3]` and `c[6]`.
// Rows of another `vbdp` are given no amount here.
Table in_balance_columns(const Table& candidates, const Columns& kept_apart) {
    Table rows = candidates.filter([](ConstRow row) { return row[gsum] != 0; });
    for (const ColumnName& column : balance_columns) rows.add_column(amount_field(column));
    for (Row row : rows) {
        if (!one_of(row[vbdp], u"1", u"3")) continue;
        const int temporary = row[vbdp] == u"3";
        row[col::c[6 + temporary]] = row[gsum];
        if (!row[prost].isEmpty()) row[col::c[3 + temporary]] = row[gsum];
    }
    const Columns key = Columns{col::org_id, nd} + kept_apart;
    return rows.select(key + balance_columns).sum_by(key, balance_columns);
}

// The account of a balance row when it is one of the settlements on incomes or taxes.
QString settlement_account(ConstRow posting) {
    // Where only one side is filled, the join is that side's account, so debit and credit balances
    // are tested alike.
    const QString account = posting[nd] + posting[nk];
    return !is_turnover(posting) && one_of(slice(account, 2, 3), u"205", u"303") ? account : QString();
}

Postings counterparty_balances(const FillerRun& run) {
    const Columns seen = accounts + income_codes + Columns{prik, n_org, n_org_d, n_org_k};
    // Balances of 20551 have stricter terms: they must stand on the credit, have `rasdd1` and not
    // name "Трансферты" as the counterparty.
    const auto is_of_transfers = [](ConstRow balance) { return slice(settlement_account(balance), 2, 5) == u"20551"; };

    Postings balances = counterparty_balances_of_all_kinds(run).filter(seen, [&](ConstRow balance) {
        if (settlement_account(balance).isEmpty() || !usl191(balance)) return false;
        return !is_of_transfers(balance) ||
               (balance[nd].isEmpty() && !balance[rasdd1].isEmpty() && !occurs(u"Трансферты", balance[n_org]));
    });
    // `summed_postings` groups by the counterparties of the two sides and not by `n_org`, so the
    // name is copied to both, whichever side the balance is on. Balances of 20551 keep the names
    // they came with.
    balances.update(seen, [&](Row balance) {
        if (is_of_transfers(balance)) return;
        balance[n_org_d] = balance[n_org];
        balance[n_org_k] = balance[n_org];
    });
    return balances;
}

// A financial body's selection has these balances as totals; the balance needs them by counterparty.
Postings balance_postings(const FillerRun& run) {
    Postings postings = of_all_kinds(run).filter({prik}, usl191);
    if (!run.pruf) return postings;
    // The totals of the settlements have to go before the same balances by counterparty are
    // appended, or each debt would count twice.
    postings = postings.filter(accounts, [](ConstRow posting) { return settlement_account(posting).isEmpty(); });
    postings.append(counterparty_balances(run));
    return postings;
}

// Codes and counterparties matter only to gross lines and to conditions; other postings are summed without them.
Table summed_postings(const Postings& postings, const Table& gross_lines, const AccountRules& rules) {
    AccountRules conditional = rules;
    std::erase_if(conditional.rules, [](const AccountRule& rule) { return rule.condition.isEmpty(); });
    // The detail is kept for a posting that fits a rule with a condition, or whose debit or credit
    // account has its three digits from the second on in a gross line's `chet1`.
    const auto needs_detail = [&](ConstRow posting) {
        return fits_a_rule(posting, conditional) || gross_lines.any([&](ConstRow line) {
            return occurs(slice(posting[nd], 2, 3), line[scheme_col::chet1]) ||
                   occurs(slice(posting[nk], 2, 3), line[scheme_col::chet1]);
        });
    };
    const Columns key = Columns{col::inn, vbdp} + accounts;
    Table groups = postings.filter(accounts, needs_detail)
                       .summed_by(key + administrators + income_codes + source_codes + expense_codes +
                                  Columns{st, st1, n_org_d, n_org_k});
    // This test is the exact opposite of the one above, so a posting falls into one of the two
    // groupings and never into both.
    groups.append(postings.filter(accounts, std::not_fn(needs_detail)).summed_by(key));
    return groups;
}

// Gives a matched posting the columns of `debtor`. The code is the income code, else the source
// code, either cut to 17 characters, else the expense code followed by the КОСГУ; the
// administrator, padded to 3, goes before it. An account 120521560 gives `nd` whole and `nd000` as
// 120521. The party is that of the matched side, so both sides must be filled before this.
void describe_debtor(Row row, const RuleMatch& match) {
    const ConstRow posting = match.posting;
    const PostingSide& side = match.side;
    QString code = posting[side.income].isEmpty() ? posting[side.source] : posting[side.income];
    code = code.isEmpty() ? side_expense_code(posting, side) + posting[side.kosgu] : code.left(17);
    row[nd] = match.account().left(9);
    row[nd000] = match.account().left(6);
    row[col::kod] = padded(posting[side.administrator], 3) + code;
    row[n_org] = posting[side.party];
}

// A condition on the other account cannot be put to a sum of several.
Columns summed_for(const AccountRules& rules, const Columns& more = {}) {
    return Columns{vbdp, prost, col::org_id, nd, dk} + more + (rules.mention(ndnk) ? Columns{ndnk} : Columns{});
}

// The five digits by which a line of 0503130 lists an account.
QString listed_account(ConstRow sum) {
    // An account with its КОСГУ, such as 120521560, gives an empty text; it is found through its
    // level that ends in 000, such as 120521000.
    return slice(sum[nd], 7, 3) == u"000" ? synthetic(sum[nd]) : QString();
}

// What becomes of one debtor's balance on a gross line, whose debts are not set off against each other. The line's
// `chet1` names two such accounts: the class of the first is its character 2, and the second begins at character 14.
struct SignStep {
    enum Action { drop_negative, drop_positive, negate_negative };

    QStringView side;
    int position;
    QStringView account_class;
    Action action;
};

// The order counts where an account has both `drop_positive` and `negate_negative`: -40 passes the
// first and becomes 40 by the second. The other way round, it would turn into 40 and then be
// dropped.
constexpr SignStep sign_steps[] = {
    {u"д", 2, u"2", SignStep::drop_negative},    {u"д", 2, u"3", SignStep::drop_positive},
    {u"д", 2, u"3", SignStep::negate_negative},  {u"д", 14, u"2", SignStep::drop_negative},
    {u"д", 14, u"3", SignStep::drop_positive},   {u"д", 14, u"3", SignStep::negate_negative},
    {u"к", 2, u"3", SignStep::drop_negative},    {u"к", 2, u"2", SignStep::drop_positive},
    {u"к", 2, u"2", SignStep::negate_negative},  {u"к", 14, u"3", SignStep::drop_negative},
    {u"к", 14, u"2", SignStep::negate_negative},
};

void take_sign_step(Row row, const SignStep& step) {
    const QString listed = row[scheme_col::chet1], account = row[nd000];
    if (!occurs(step.side, listed) || slice(listed, step.position, 1) != step.account_class) return;
    // For the first account the class alone has to agree, so 120521 agrees with any account of
    // class 2; for the second all three digits must, here 205.
    const int compared = step.position == 2 ? 1 : 3;
    if (slice(account, 2, compared) != slice(listed, step.position, compared)) return;

    // Each column is judged by its own sign, as a debtor may owe at the start and be overpaid at
    // the end.
    for (const int column : {3, 4, 6, 7}) {
        const Decimal amount = row[col::c[column]];
        if (step.action == SignStep::drop_positive ? amount > 0 : amount < 0) {
            row[col::c[column]] = step.action == SignStep::negate_negative ? -amount : Decimal();
        }
    }
}

// Rolls up with the debtors kept apart, so that the sign steps see one debtor's balance at a time.
// On a debit line of class 2, debtors with 100 and -30 leave 100, where a sum taken first would
// leave 70. The rows stay apart by debtor in the result, without those whose amounts the steps
// have all cleared.
Table gross_rows(const FillerRun& run, const Table& sums, const Table& lines) {
    Table rows = roll_onto_lines(run, with_account_levels(sums, {{6}, {4}}), lines,
                                 {.amounts = balance_columns,
                                  .account = listed_account,
                                  .listed = [](ConstRow line) { return line[scheme_col::chet1]; },
                                  .kept_apart = debtor});
    for (Row row : rows) {
        for (const SignStep& step : sign_steps) take_sign_step(row, step);
    }
    return rows.filter(holds_amounts(balance_columns));
}

Table plain_rows(const FillerRun& run, const Table& sums, const Table& lines, const AccountRules& rules) {
    // A group that has a rule of its own, such as 40110, is an account itself and takes no others.
    const auto has_no_rule_of_its_group = [&](const QString& account) {
        // An account 140110000 is looked for among the rules as 040110.
        return std::ranges::count(rules.rules, u'0' + slice(account, 2, 4) + u'0', &AccountRule::bch) == 0;
    };
    // Debtors are summed away first, so balances of opposite sign within an account are set off
    // here, unlike in `gross_rows`.
    const Table pool = with_account_levels(sums.sum_by({col::org_id, nd}, balance_columns),
                                           {{6}, {.kept = 5, .applies = has_no_rule_of_its_group}, {4}});
    // The accounts in `chet1` are taken out of the list, or a gross line would get them twice: net
    // from here and by debtor from `gross_rows`.
    const auto without_gross = [](ConstRow line) { return line[col::chet].remove(line[scheme_col::chet1].trimmed()); };
    return roll_onto_lines(run, pool, lines,
                           {.amounts = balance_columns, .account = listed_account, .listed = without_gross});
}

// Sums the postings, matches them to the rules, turns the matches into balances, and rolls these
// up twice: net onto all lines and by debtor onto the gross ones. Both roll-ups start from the
// same `sums`, which therefore have to keep the columns of `debtor`.
Filling fill_balance(FillerRun& run, QStringView scheme, const QString& form) {
    const AccountRules rules = account_rules(run.table(u"ndnk"), u"130");
    const Table lines =
        run.table(scheme)
            .filter([](ConstRow line) { return !is_blank(line[col::chet]) && is_blank(line[col::znak]); })
            .select({col::str_num, col::bal_name, col::chet, scheme_col::chet1, col::calc_mark});
    const Table gross_lines = lines.filter(
        [](ConstRow line) { return occurs(u"д", line[scheme_col::chet1]) || occurs(u"к", line[scheme_col::chet1]); });

    const Table groups = summed_postings(balance_postings(run), gross_lines, rules);
    const Candidates found =
        match_rules(run.context, run.with_organisations(groups, run.plat_mark1), rules,
                    {.fields = {text_field(nd000, 6), text_field(col::kod, 23), text_field(n_org, 254)},
                     .describe = describe_debtor,
                     .amounts = by_factor(gsum),
                     .summed_by = summed_for(rules, debtor)});
    const Table sums = in_balance_columns(found.rows, debtor);

    Table rows = plain_rows(run, sums, lines, rules);
    rows.append(gross_rows(run, sums, gross_lines));
    // The two flags are not opposites: sums that no line lists leave `counted` and `netdan` both
    // false.
    return {.rows = rows,
            .organisations = organisations_of(sums),
            .counted = !rows.empty(),
            .netdan = sums.empty(),
            .notice = "Выполнен расчёт формы " + form + ". "};
}

}  // namespace

Filling zap130(FillerRun& run) {
    return fill_balance(run, u"templ30", "0503130");
}

// Differs from 0503130 only in its scheme and its notice; the rules are those of "130" for both.
Filling zap230(FillerRun& run) {
    return fill_balance(run, u"templ230", "0503230");
}

// Works on `run.q01` itself, without the filters of `balance_postings`, and needs no debtors,
// since this form has no gross lines.
Filling zap140(FillerRun& run) {
    const AccountRules rules = account_rules(run.table(u"ndnk"), u"140");
    const auto repeats_transfers = [](ConstRow posting) {
        return posting[nk].isEmpty() && occurs(u"Трансферты", posting[n_org]);
    };
    Table groups =
        run.q01.filter({nk, n_org}, std::not_fn(repeats_transfers)).summed_by(Columns{col::inn, vbdp} + accounts);
    // From here on `vbdp` is the first character of the credit account, or of the debit one where
    // there is no credit. `in_balance_columns` chooses the columns by it: an account that starts
    // with 3 goes to temporary disposal.
    for (Row group : groups) group[vbdp] = group[group[nk].isEmpty() ? nd : nk].left(1);

    const Candidates found =
        match_rules(run.context, run.with_organisations(groups, run.plat_mark1), rules,
                    {.describe = [](Row row, const RuleMatch& match) { row[nd] = match.account().left(9); },
                     .amounts = by_sign(gsum, gsum),
                     .summed_by = summed_for(rules)});
    const Table sums = in_balance_columns(found.rows, {});
    // Accounts are looked for by all their characters after the first, 120521000 as 20521000.
    // Lines without sums stay as zeros, so `counted` goes by the matches: the presence of rows
    // would not show that anything was found.
    return {
        .rows = roll_onto_lines(run, with_account_levels(sums, {{7}, {6}, {4}}),
                                run.table(u"templ40").select({col::str_num, col::bal_name, col::chet, col::calc_mark}),
                                {.amounts = balance_columns,
                                 .account = [](ConstRow sum) { return sum[nd].trimmed().mid(1); },
                                 .keeps_empty_lines = true}),
        .counted = found.matches > 0,
        .netdan = sums.empty(),
        .notice = "Выполнен расчёт формы 0503140."};
}

}  // namespace zelmina
