// The filler of 0503171, financial investments.

#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/fillers/account_levels.h"
#include "calc/fillers/fillers.h"
#include "calc/scheme_options.h"
#include "table/amounts.h"

namespace zelmina {

namespace {

using namespace post;

constexpr AmountColumn invested = col::c[2];
constexpr TextColumn issuer{u"c6"};

// Gives 20 characters, the width of `kod`: three of the administrator, then 17 of the code. A
// source code is used wherever the side has one, and otherwise the expense code.
QString investment_code(const Table& scheme, ConstRow posting, const PostingSide& side) {
    const bool is_source = !posting[side.source].isEmpty();
    // How many leading characters survive comes from the scheme's line for the part. Without such
    // a line it is 0, and only zeros follow the administrator.
    const int kept = scheme.first(scheme_col::kol_zn, equals(col::rasdel, is_source ? 3 : 2)).value_or(0);
    const QString code = is_source ? posting[side.source] : side_expense_code(posting, side);
    const bool is_coded = is_source || !posting[side.section].isEmpty();
    // With 4 characters kept, a code beginning 01130000 becomes 0113 and 13 zeros. A side with
    // neither source nor section keeps nothing.
    return padded(posting[side.administrator], 3) +
           code.left(is_coded ? kept : 0).trimmed().leftJustified(17, u'0', true);
}

// A row for each side of the postings on the accounts that the scheme lists.
Table investments(const FillerRun& run) {
    const Table& scheme = run.table(u"templ71");
    const QString listed = scheme.first(scheme_col::filtt).value_or(QString());
    const Postings postings = run.q02g.filter(
        accounts + Columns{prik}, [](ConstRow posting) { return usl191(posting) && !corrects_past_years(posting); });

    Table sums{integer_field(col::org_id), integer_field(col::month_n),  integer_field(col::rasdel),
               text_field(col::chet, 9),   text_field(col::kod, 20),     text_field(issuer, 254),
               amount_field(invested),     logical_field(col::calc_mark)};
    // A posting with listed accounts on both sides adds to two rows, positive for its debit and
    // negative for its credit.
    for (const PostingSide& side : both_sides) {
        const Table groups = run.with_organisations(
            postings
                .filter({side.account},
                        [&](ConstRow entry) {
                            // The first character is skipped: 120433000 is looked up as 204. The
                            // length check keeps out accounts too short to give three characters,
                            // whose remnant might still be found in the list.
                            return occurs(entry[side.account].mid(1, 3), listed) && entry[side.account].size() > 3;
                        })
                .summed_by({col::inn, side.account, side.administrator, side.source, side.section, side.article,
                            side.kind, n_org}),
            run.plat_mark1);
        for (ConstRow group : groups) {
            const Row row = sums.append(group);
            row[col::rasdel] = group[side.section].isEmpty() ? 3 : 2;
            // The zeros make accounts that differ only in their last characters fall into one sum
            // in zap171().
            row[col::chet] = slice(group[side.account], 1, 6) + "000";
            row[col::kod] = investment_code(scheme, group, side);
            row[issuer] = group[n_org];
            row[invested] = side.is_debit() ? group[gsum] : -group[gsum];
        }
    }
    return sums;
}

// Needs at least one row, since the total copies its organisation, part and code from the last
// one.
Table with_total(Table rows) {
    // Copied before the total is appended, so that neither back() nor the sum sees the total row.
    const Table details = rows;
    const Row total = rows.append();
    total.assign(details.back(), {col::org_id, col::month_n, col::rasdel, col::kod});
    total[col::chet] = "Всего";
    total[invested] = details.sum(invested);
    total[col::calc_mark] = true;
    return rows;
}

}  // namespace

Filling zap171(FillerRun& run) {
    Table sums = investments(run);
    // Comes before the summing, because codes that differed only in their administrator may become
    // equal here and must merge.
    set_administrator(sums, col::kod,
                      common_administrator(run.option(u"templ71", scheme_col::voc_adm),
                                           run.option(u"templ71", scheme_col::voc_adm1), run.context.kppp()));
    // Zeros are dropped after the summing: a debit of 100 and a credit of 100 under one key leave
    // no row, and an organisation left without rows gets no total.
    sums = sums.sum_by({col::org_id, col::rasdel, col::chet, col::kod, issuer}, {invested}).filter([](ConstRow row) {
        return row[invested] != 0;
    });

    Table rows = sums.structure();
    for (const Table& own : sums.group_by({col::org_id})) rows.append(with_total(own));
    return {.rows = rows, .organisations = {run.orgid1()}, .counted = !rows.empty()};
}

}  // namespace zelmina
