// The filler of 0503128b: appropriations and limits, as the report on obligations shows them.

#include "calc/fillers/fillers.h"
#include "calc/fillers/obligations.h"

namespace zelmina {
namespace {

constexpr AmountColumn limit{u"limit"};
constexpr FlagColumn from_0503127{u"voc_127"};

Table saved_in_0503127b(const FillerRun& run) {
    Table rows = run.saved(
        u"bras_127", {.organisations = {{run.own_id()}}, .month = run.month, .where = equals(col::calc_mark, false)});
    rows.rename_column(col::plan, col::c[4]);
    rows.rename_column(limit, col::c[5]);
    return rows;
}

}  // namespace

Filling zap128br(FillerRun& run) {
    Candidates found;
    if (run.option(u"templ28", from_0503127)) {
        found.rows = saved_in_0503127b(run);
    } else {
        found = obligation_candidates(run, obligation_postings(run, u"128bn2"), u"128bn2",
                                      by_number({{4, col::c[4]}, {5, col::c[5]}}));
        if (found.matches == 0) return Filling::no_data();
    }
    follow_plan_options(run, found.rows);
    const Table lines = obligation_lines(run, found.rows, {col::c[4], col::c[5]});
    return {.rows = lines, .counted = found.matches > 0, .netdan = lines.empty()};
}

}  // namespace zelmina
