/*
 * Lays sums by account onto the lines of a scheme that list those accounts. settlement_lines()
 * prepares sums by account and side and picks the scheme's lines, and roll_onto_lines() matches
 * the two and adds up the amounts for each organisation. One sum may count in several lines, since
 * every line is matched against the full set of accounts.
 */
#include "calc/fillers/account_lines.h"

#include <unordered_map>

#include "calc/postings/rule_matcher.h"
#include "calc/scheme_options.h"
#include "table/amounts.h"

namespace zelmina {

Table roll_onto_lines(const FillerRun& run, const Table& sums, const Table& lines, const LineRollUp& how) {
    const Table own = sums.select(Columns{col::org_id} + how.kept_apart + how.amounts);
    Table result = own.structure();
    result.add_column(integer_field(col::month_n));
    result.add_columns(lines.without({col::id}).fields());
    // Only columns that the sums do not have are copied from the line, so its description cannot
    // overwrite an organisation or an amount.
    const Columns described = lines.without(own.columns() + Columns{col::id}).columns();

    std::unordered_map<QString, std::vector<std::size_t>> by_account;
    // The indexes come from `sums` but pick rows of `own`, which relies on both having the same
    // row order.
    for (ConstRow sum : sums) by_account[how.account(sum)].push_back(sum.index());
    const std::vector<int> organisations = organisations_of(own);

    for (ConstRow line : lines) {
        const QString listed = how.listed(line);
        std::vector<std::size_t> taken;
        for (const auto& [account, rows] : by_account) {
            if (occurs(account, listed)) taken.insert(taken.end(), rows.begin(), rows.end());
        }
        Table parts = own.take(taken);
        if (how.keeps_empty_lines) {
            // A part with nothing but the organisation makes sum_by() return a row even where no
            // account matched; its amounts add nothing.
            for (const int org_id : organisations) parts.append({{col::org_id, org_id}});
        }
        for (const Table rows = parts.sum_by(Columns{col::org_id} + how.kept_apart, how.amounts); ConstRow row : rows) {
            result.append(row).assign(line, described);
        }
    }
    result.fill(col::month_n, run.month);
    return result.sorted_by({col::org_id});
}

Table settlement_lines(const FillerRun& run, const Table& candidates, QStringView scheme, const Columns& amounts) {
    using namespace post;
    Table sums = candidates.sum_by({col::org_id, bch, dk}, amounts);
    // Each account is added once more with both sides together and an empty `dk`, so its key also
    // exists without a side.
    Table of_both_sides = sums.sum_by({col::org_id, bch}, amounts);
    of_both_sides.fill(dk, "");
    sums.append(of_both_sides);

    const Table lines =
        run.table(scheme)
            .filter([](ConstRow line) { return line[scheme_col::str_voc] > 800 && line[scheme_col::str_voc] < 900; })
            .select({col::str_num, col::k_name, col::calc_mark, col::chet});
    return roll_onto_lines(run, sums, lines,
                           {.amounts = amounts,
                            .account = [](ConstRow sum) { return (account_key(sum[bch]) + sum[dk]).mid(1); },
                            .listed = [](ConstRow line) { return line[col::chet].toLower(); },
                            .keeps_empty_lines = true});
}

// The off-balance accounts of receipts and payments have no digits to fill.
QString account_key(const QString& bch) {
    // Other accounts are brought to exactly nine characters, shorter ones filled with zeros on the
    // right and longer ones cut.
    return one_of(Decimal::leading(bch), 17, 18) ? bch : bch.leftJustified(9, u'0', true);
}

}  // namespace zelmina
