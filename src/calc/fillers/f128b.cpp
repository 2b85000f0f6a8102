// The filler of 0503128b: appropriations and limits, as the report on obligations shows them.

#include "calc/columns.h"
#include "calc/fillers/fillers.h"
#include "calc/fillers/obligations.h"
#include "calc/scheme_options.h"

namespace zelmina {
namespace {

using namespace obligation_col;

// The saved details of `bras_127` call their sums plan and limit. They take the names that the
// postings branch of zap128br gives its sums, so that obligation_lines reads either table alike.
Table saved_in_0503127b(const FillerRun& run) {
    Table rows = saved_details(run, u"bras_127", {run.own_id()});
    rows.rename_column(col::plan, appropriations);
    rows.rename_column(col::limit, limits);
    return rows;
}

}  // namespace

Filling zap128br(FillerRun& run) {
    Candidates found;
    if (run.option(u"templ28", scheme_col::voc_127)) {
        found.rows = saved_in_0503127b(run);
    } else {
        found = obligation_candidates(run, obligation_postings(run, u"128bn2"), u"128bn2",
                                      by_number({{4, appropriations}, {5, limits}}));
        // Only the postings branch ends here. When the saved rows are empty the run goes on, and
        // `netdan` reports it if no lines come out.
        if (found.matches == 0) return Filling::no_data();
    }
    follow_plan_options(run, found.rows);
    const Table lines = obligation_lines(run, found.rows, {appropriations, limits});
    return {.rows = lines, .counted = found.matches > 0, .netdan = lines.empty()};
}

}  // namespace zelmina
