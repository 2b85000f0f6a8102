/*
 * Compares cash payments with settlements by expenditure section and offers the result as a
 * reference check. The face picks the button's text, first picks the budget or the institution
 * level, and other leads to the institution level whatever the kind. Both levels take their rows,
 * deviations included, from the control functions and add the title, columns and colour.
 */
#include "calc/columns.h"
#include "control/references/cash_settlements.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

using namespace reference_col;

// The one test behind both the colour and differs, so the coloured rows are exactly the differing
// ones. It has no tolerance: -0.01 counts as much as 1000.
bool deviates(ConstRow row) {
    return row[otkl] != 0;
}

QColor colour_of(ConstRow row) {
    return deviates(row) ? reference_difference : QColor();
}

ReferenceLevel of_institutions(const ReferenceRun& run) {
    return {.title = reference_title(u"Контроль денежных расчетов форм 0503723.2 и 0503769"_s, run.scope),
            .rows = institution_cash_settlements(run.context, run.scope),
            .columns = {{col::rasd, "Раздел", 60},
                        {col::vid, "Вид расx", 60},
                        {paid_on_line, "Ф. 0503723", 130, reference_amount_mask},
                        {paid, "Ф. 0503723.2", 130, reference_amount_mask},
                        {settled, "Ф. 0503769", 130, reference_amount_mask},
                        {otkl, "Отклонение", 130, reference_amount_mask}},
            .colour = colour_of,
            .differs = deviates};
}

// Unlike the institution level, this one has no kind of expenditure and shows payments from one
// form only.
ReferenceLevel of_budget(const ReferenceRun& run) {
    return {.title = reference_title(u"Контроль денежных расчетов форм 0503123.2 и 0503169"_s, run.scope),
            .rows = budget_cash_settlements(run.context, run.scope),
            .columns = {{col::rasd, "Раздел", 60},
                        {paid, "Ф. 0503123.2", 130, reference_amount_mask},
                        {settled, "Ф. 0503169", 130, reference_amount_mask},
                        {otkl, "Отклонение", 130, reference_amount_mask}},
            .colour = colour_of,
            .differs = deviates};
}

}  // namespace

ReferenceCheck cash_settlements_check() {
    return {
        .face = [](const ReferenceSituation& situation) -> ButtonFace {
            // Both conditions are needed to hide the button: a consolidated node away from the
            // budget level still shows it.
            const bool shown = !(situation.consolidated_node && situation.at_budget_level());
            if (situation.of_budget_kind()) {
                return {.caption = u"123-169"_s,
                        .tip = u"Контроль денежныx расчетов ф.0503123.2 и 0503169 по разделам расxодов"_s,
                        .shown = shown};
            }
            return {.caption = u"723-769"_s,
                    .tip = u"Контроль денежныx расчетов ф 0503723.2 и 0503769 по разделам и видам расxодов"_s,
                    .shown = shown};
        },
        .first =
            [](const ReferenceRun& run) {
                // Uses the same test as the face, so the level compares the forms that the button
                // names.
                return run.situation.of_budget_kind() ? of_budget(run) : of_institutions(run);
            },
        .other = of_institutions,
    };
}

}  // namespace zelmina
