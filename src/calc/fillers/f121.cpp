// The filler of 0503121, the report on financial results.

#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/fillers/account_levels.h"
#include "calc/fillers/account_lines.h"
#include "calc/fillers/fillers.h"
#include "calc/postings/preparation.h"
#include "calc/postings/rule_matcher.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using namespace post;

// `under_listed_names` chooses between the two columns by `vbdp`: "1" goes to the first, "3" to
// the second, and other values fill neither.
constexpr AmountColumn of_budget = col::c[4], of_temporary_funds = col::c[5];
const Columns result_columns{of_budget, of_temporary_funds};

// The year's postings of all kinds, summed by accounts and `inn`, without those that are no
// turnover or correct past years.
Table turnovers_of_the_year(const FillerRun& run) {
    Table groups =
        of_all_kinds(run).filter({prik}, usl191).summed_by(Columns{vbd, vbdp} + accounts + Columns{col::inn});
    groups.erase_if([](ConstRow group) { return !is_turnover(group) || corrects_past_years(group); });
    for (Row group : groups) {
        // Where `vbdp` holds a "1" or a "2" it gives way to the first character of the debit
        // account, which later decides the column.
        if (group[vbd] == u"1" && (occurs(u"1", group[vbdp]) || occurs(u"2", group[vbdp]))) {
            group[vbdp] = group[nd].left(1);
        }
    }
    return groups;
}

// What one group of accounts passed to other creditors and took back counts by its difference. Cash does not.
void net_other_creditors(Table& turnovers) {
    // The groups are collected before anything is netted, as netting changes the table that is
    // being read. A group is the first four characters of the account that faces `r30406`.
    QStringList groups;
    for (ConstRow turnover : turnovers) {
        if (occurs(r30406, turnover[nk])) groups << turnover[nd].left(4);
        if (occurs(r30406, turnover[nd])) groups << turnover[nk].left(4);
    }
    groups.removeDuplicates();
    for (const QString& group : groups) {
        // Builds the test for one side: the account there is of this group and not `r40103`, and
        // `r30406` faces it. Called for both sides, it gives the two flows that are set against
        // each other.
        const auto on = [&](const PostingSide& side) {
            return [&group, own = side.account, other = side.opposite().account](ConstRow turnover) {
                return turnover[own].startsWith(group) && !occurs(r40103, turnover[own]) &&
                       occurs(r30406, turnover[other]);
            };
        };
        // The first character is skipped, so the group 1201 is passed over and 1206 is netted.
        if (group.mid(1) != u"201") net_turnovers(turnovers, on(debit_side), on(credit_side));
    }
}

// A line lists accounts and groups of accounts; a group followed by "д" or "к" stands for that side alone.
Table under_listed_names(const Table& candidates) {
    // Zero sums go before the levels are built, so they add no names that a line could list.
    Table sums = candidates.filter([](ConstRow row) { return row[gsum] != 0; });
    sums.add_columns({amount_field(of_budget), amount_field(of_temporary_funds)});
    for (Row sum : sums) {
        if (one_of(sum[vbdp], u"1", u"3")) sum[sum[vbdp] == u"1" ? of_budget : of_temporary_funds] = sum[gsum];
    }
    // Repeats each sum under shortened accounts, so that a line can list a whole group. It is
    // built while `dk` still holds the side.
    const Table by_side = at_account_levels(sums, {{7}, {6}, {4}, {.kept = 4, .keeps_kosgu = true}});
    sums.append(by_side);
    // The order matters: the levels are added, the side is wiped from all rows, and the same
    // levels are added again with their side. A sum can thus be found both under a plain group and
    // under the group with its letter.
    sums.fill(dk, "");
    sums.append(by_side);
    return sums;
}

}  // namespace

Filling zap121(FillerRun& run) {
    Table turnovers = turnovers_of_the_year(run);
    // Netting precedes the matching, which would otherwise count what was passed and what was
    // taken back in full.
    net_other_creditors(turnovers);
    // After this step `nd` holds the account that the rule matched, from either side, and no
    // longer the debit account as such.
    const Candidates found = match_rules(
        run.context, run.with_organisations(turnovers, run.plat_mark1), account_rules(run.table(u"ndnk"), u"121"),
        {.admits = is_not_closing,
         .describe = [](Row row, const RuleMatch& match) { row[nd] = match.account().left(9); },
         .amounts = by_sign(gsum, gsum),
         .summed_by = {vbdp, nd, ndnk, col::org_id, dk}});
    const Table sums = under_listed_names(found.rows);

    const Table lines =
        run.table(u"templ21").select({col::str_num, col::k_name, col::chet, col::str_kod, col::calc_mark});
    // Names are compared with a comma at their end, so that 205 is not found at the start of a
    // longer account such as 20531. Lines without amounts are dropped only after all sums have
    // been rolled up.
    const Table rows =
        roll_onto_lines(
            run, sums, lines,
            {.amounts = result_columns,
             .account = [](ConstRow sum) { return rtrim(QString(padded(sum[nd], 9) + sum[dk])).mid(1) + u','; },
             .listed = [](ConstRow line) { return line[col::chet].trimmed() + u','; }})
            .filter(holds_amounts(result_columns))
            .sorted_by({col::org_id, col::str_num});
    // The organisations come from the sums and not from the rows, so one whose lines all came out
    // empty still has its old rows replaced.
    return {.rows = rows,
            .organisations = organisations_of(sums),
            .counted = !rows.empty(),
            .netdan = sums.empty(),
            .notice = "Выполнен расчёт формы 0503121. "};
}

}  // namespace zelmina
