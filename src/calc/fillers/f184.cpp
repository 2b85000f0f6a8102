// The filler of 0503184: the incomes received on the last working day of the month.

#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/fillers/fillers.h"
#include "calc/postings/rule_matcher.h"
#include "calc/scheme_options.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace post;

// Selects the income turnovers of one day, matches them to the account rules `1841` and sums what
// was received by organisation, debit account and income code. The names and line numbers then
// come from `dohod`, joined by the code without its administrator.
constexpr AmountColumn received = col::c[4];

QDate last_working_day(int year, int month) {
    const QDate last = QDate(year, month, 1).addMonths(1).addDays(-1);
    // Friday is 5 and Sunday 7, so a month that ends on a Sunday goes back 5 - 7 = -2 days. On
    // weekdays `min` gives 0.
    return last.addDays(std::min(0, Qt::Friday - last.dayOfWeek()));
}

}  // namespace

Filling zap184d(FillerRun& run) {
    const bool vadm = run.option(u"templ84", scheme_col::voc_adm);
    const Table groups =
        run.q01.filter({dv}, equals(dv, last_working_day(run.context.year(), run.month)))
            .summed_by(owner + accounts + income_codes + administrators)
            .filter([](ConstRow group) {
                return has_code(group, &PostingSide::income) && is_turnover(group) && !touches(group, r40203);
            });
    const Candidates found = match_rules(
        run.context, groups, account_rules(run.table(u"ndnk"), u"1841"),
        {.fields = {text_field(col::kod, 20)},
         .describe = [&](Row row, const RuleMatch& match) { row[col::kod] = match.code(&PostingSide::income, vadm); },
         .amounts = by_number({{4, received}})});

    // The same key serves `distinct`, the lookup and the join, so they must change together.
    const KeyOf code = [](ConstRow row) { return without_administrator(row[col::kod]); };
    const Lookup incomes(run.table(u"dohod").filter(equals(col::calc_mark, false)).distinct(code), code);
    const Table sums = run.with_organisations(found.rows)
                           .filter([](ConstRow row) { return row[received] != 0; })
                           .sum_by({col::org_id, nd, col::kod}, {received});
    Table rows =
        join(sums.select({col::month_n, col::org_id, col::kod, received}), code, incomes, {col::str_num, col::k_name});
    if (!run.option(u"templ84", scheme_col::voc_kodp)) drop_sub_kind(rows);
    // Matches may leave no rows, for example when their amounts are zero, so `counted` and
    // `netdan` can both be true.
    return {.rows = rows, .counted = found.matches > 0, .netdan = rows.empty()};
}

}  // namespace zelmina
