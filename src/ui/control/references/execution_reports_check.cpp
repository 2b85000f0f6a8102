/*
 * Compares the 0503127 and 0503117 reports by section and budget code on a single level, with
 * neither a way down to organisations nor a right-click variant. Of the run's scope only the month
 * is used. The pairs in execution_pairs serve both the test for differing rows and the plan and
 * fact columns, so a change to their order or number touches both uses.
 */
#include <ranges>

#include "app/organisation_types.h"
#include "control/references/execution_reports.h"
#include "ui/control/references/pair_columns.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {

using namespace reference_col;

// It runs for the whole year folder: the organisations chosen do not narrow it.
ReferenceCheck execution_reports_check() {
    return {
        .face = [](const ReferenceSituation& situation) -> ButtonFace {
            return {.caption = u"117-127"_s,
                    .tip = u"Контроль ф.0503117 и 0503127"_s,
                    .shown = situation.type == OrganisationType::financial_body};
        },
        .first = [](const ReferenceRun& run) -> ReferenceLevel {
            // Exactly two descriptive columns stand here because the loop below skips two before
            // it marks the amounts; a third one would be marked as an amount too.
            ReferenceLevel level{.title = u"Контроль форм 0503127 и 0503117"_s,
                                 .rows = execution_reports_compared(run.context, run.scope.month()),
                                 .columns = {{.column = col::rasdel, .caption = u"Раздел"_s, .width = 50},
                                             {.column = col::kod, .caption = u"Код БК"_s, .width = 160}},
                                 .differs = [](ConstRow row) { return any_deviation(row, execution_pairs); },
                                 .clean = u"Расхождений в отчетах 0503117 и 0503127 не обнаружено"_s};
            std::ranges::copy(pair_columns(execution_pairs[0], {u"План ф.127"_s, u"План ф.117"_s}),
                              std::back_inserter(level.columns));
            std::ranges::copy(pair_columns(execution_pairs[1], {u"Факт ф.127"_s, u"Факт ф.117"_s}),
                              std::back_inserter(level.columns));
            // Six figures beside the code fit the page at 1366×768 only at the widths of the budget's own amounts.
            for (GridColumn& column : level.columns | std::views::drop(2)) column.fits_figures = true;
            return level;
        },
    };
}

}  // namespace zelmina
