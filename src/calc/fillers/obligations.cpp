/*
 * Turns a run's postings into the lines of obligation forms in steps that fillers can combine.
 * Postings are narrowed and summed into groups, balances that cancel out are dropped, and the
 * groups are matched to the `ndnk` rules of a suffix. The resulting rows can then have their plan
 * columns adjusted by the scheme's options and be summed into expense lines. Nothing is kept
 * between the steps: each works on the run and the table it is handed.
 */
#include "calc/fillers/obligations.h"

#include <unordered_map>

#include "app/codes.h"
#include "calc/fillers/expense_lines.h"
#include "calc/postings/code_checks.h"
#include "calc/scheme_options.h"

namespace zelmina {
namespace {

using namespace post;
using namespace scheme_col;

constexpr int expenses = 2;  // the section of the scheme

// A balance with an empty `nk` counts as a debit, any other as a credit. Debits add to the
// difference of their key and credits subtract: 500 against 500 gives 0 and both groups go, while
// 500 against 300 leaves both with their full sums, not one of 200.
Table without_equal_balances(const Table& groups) {
    const auto side_of = [](ConstRow balance) { return balance[nk].isEmpty() ? debit_side : credit_side; };
    const auto is_netted = [&](ConstRow group) {
        return !is_turnover(group) && group[side_of(group).account].size() > 8;
    };
    // Built from each balance's own side, so that a debit and a credit balance of the same
    // account, codes and party meet under one key.
    const auto key_of = [&](ConstRow balance) {
        const PostingSide side = side_of(balance);
        return balance.key({col::inn, side.account, side.administrator, side.section, side.article, side.kind,
                            side.kosgu, side.party});
    };

    std::unordered_map<Key, Decimal, KeyHash> differences;
    for (ConstRow group : groups) {
        if (is_netted(group)) differences[key_of(group)] += side_of(group).is_debit() ? group[gsum] : -group[gsum];
    }
    return groups.filter([&](ConstRow group) { return !is_netted(group) || differences.at(key_of(group)) != 0; });
}

}  // namespace

SupportKind kind_of_0503128(const FillerRun& run) {
    const auto found =
        std::ranges::find_if(run.kinds.all(), [](const SupportKind& kind) { return kind.makes(u"0503128"); });
    return found == run.kinds.all().end() ? SupportKind{} : *found;
}

Table obligation_postings(const FillerRun& run, QStringView suffix, const AccountRules& by_counterparty) {
    const Postings taken = run.q01.filter(accounts + Columns{rasdr, rasdr1, prik, bo_next}, [](ConstRow posting) {
        return has_code(posting, &PostingSide::section) && !touches(posting, r40103) && usl191(posting) &&
               posting[bo_next].isEmpty();
    });
    const bool names_counterparty = account_rules(run.table(u"ndnk"), suffix).mention(n_org);
    // Balances keep their counterparty whatever the rules say, because they are later compared
    // party by party. A turnover keeps it only if a rule needs it; otherwise turnovers of 100 and
    // 50 that differ in nothing else become one group of 150.
    const auto needs_counterparty = [&](ConstRow posting) {
        return names_counterparty || !is_turnover(posting) || fits_a_rule(posting, by_counterparty);
    };
    const Columns key = owner + accounts + administrators + expense_codes + Columns{st, st1, col_p};
    Table groups = taken.filter(accounts, needs_counterparty).summed_by(key + Columns{n_org_d, n_org_k});
    groups.append(taken.filter(accounts, std::not_fn(needs_counterparty)).summed_by(key));
    return without_equal_balances(groups);
}

Candidates obligation_candidates(const FillerRun& run, const Table& postings, QStringView suffix, RuleAmounts amounts,
                                 bool tests_conditions) {
    const SupportKind kind = kind_of_0503128(run);
    // An empty `vbdi` admits accounts of any first character.
    const auto admits = [&](const RuleMatch& match) {
        return (kind.vbdi.isEmpty() || occurs(match.account().left(1), kind.vbdi)) &&
               !occurs(r30406, match.other_account());
    };
    // The KOSGU comes from the side that carries the section, the counterparty from the side the
    // rule matched; these may be different sides of the posting.
    const auto describe = [](Row row, const RuleMatch& match) {
        take_expense_code(row, match);
        row[col::eco_st] = match.posting[match.side_with(&PostingSide::section).kosgu];
        row[n_org] = match.posting[match.side.party];
    };
    Fields fields = expense_code_fields();
    fields.push_back(text_field(n_org, 254));

    Candidates found = match_rules(run.context, postings, account_rules(run.table(u"ndnk"), suffix),
                                   {.admits = admits,
                                    .fields = fields,
                                    .describe = describe,
                                    .amounts = std::move(amounts),
                                    .tests_conditions = tests_conditions});
    found.rows = run.with_organisations(found.rows, kind.plat_mark);
    return found;
}

void follow_plan_options(const FillerRun& run, Table& rows) {
    using namespace obligation_col;
    // The copy must come before the clearing below: with `voc_plan` off, limits taken from
    // appropriations of 500 stay 500 while the appropriations become 0.
    if (run.option(u"ndnk", voc_lim)) {
        for (Row row : rows) row[limits] = row[appropriations];
    }
    if (!run.option(u"templ27", voc_lim)) rows.fill(limits, 0);
    if (!run.option(u"templ27", voc_plan)) rows.fill(appropriations, 0);
}

Table obligation_lines(const FillerRun& run, Table rows, const Columns& amounts) {
    // Codes the scheme does not show are overwritten before the summing, so that rows differing
    // only in them fall into one line.
    if (!run.option(u"templ28", voc_adm, expenses)) rows.fill(col::ved, "000");

    const bool keeps_articles = run.option(u"templ28", voc_cst);
    if (!keeps_articles) {
        rows.fill(col::cst, QString(kolscst, u'0'));
        rows.fill(col::vid, "000");
    }
    Table lines = summed_expense_lines(run, rows, amounts);
    if (!keeps_articles) lines.fill(col::eco_name, "");
    complete_classifiers(run.context, lines, {col::ved, col::cst, col::vid});
    return lines;
}

Table saved_details(const FillerRun& run, QStringView table, const std::vector<int>& organisations) {
    return run.saved(table,
                     {.organisations = organisations, .month = run.month, .where = equals(col::calc_mark, false)});
}

}  // namespace zelmina
