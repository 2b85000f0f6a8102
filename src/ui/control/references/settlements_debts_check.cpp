/*
 * Compares forms 0503125 and 0503169 by account and budget code, with one column for the deviation
 * between them. The summary is the only level: having no `second`, the check offers no way down to
 * organisations, and having no `clean`, it says nothing when all rows agree.
 */
#include "control/references/settlements_debts.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {

using namespace reference_col;

ReferenceCheck settlements_against_debts_check() {
    return {
        .face = [](const ReferenceSituation& situation) -> ButtonFace {
            return {.caption = u"125-169"_s,
                    .tip = u"Контроль по сч. 30251000, 20651000, 20551000 в ф. 0503125 и 0503169 по кодам БК"_s,
                    .shown = situation.of_budget_kind()};
        },
        .first = [](const ReferenceRun& run) -> ReferenceLevel {
            // One test serves both colour and `differs`, so the coloured rows are exactly those
            // counted as differences, whatever the sign of the deviation.
            const auto deviates = [](ConstRow row) { return row[otkl] != 0; };
            return {.title = reference_title(u"Контроль форм 0503125 и 0503169"_s, run.scope),
                    .rows = settlements_against_debts(run.context, run.scope),
                    .columns = {{col::chet, "Счет", 90},
                                {col::kod, "Код БК", 170},
                                {of_125, "Ф. 0503125", 0, reference_amount_mask},
                                {of_169, "Ф. 0503169", 0, reference_amount_mask},
                                {otkl, "Отклонение", 0, reference_amount_mask}},
                    .colour = [deviates](ConstRow row) { return deviates(row) ? reference_difference : QColor(); },
                    .differs = deviates};
        },
    };
}

}  // namespace zelmina
