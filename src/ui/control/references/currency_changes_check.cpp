/*
 * Compares column 5 of form 0503173, or of 0503373 for a consolidated budget, with column 5 of
 * form 0503773. The first level lists the figures by account and line code; the trimmed line code
 * is the key that opens the second, where the same line is shown by organisation.
 */
#include "calc/columns.h"
#include "control/references/currency_changes.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

using namespace reference_col;

// The argument changes only the caption: with "373" the heading reads "ф.373. Гр.5", but the
// figures still come from of_173.
GridColumns columns_of(const QString& first_form) {
    return {{col::chet, "Счет", 90},
            {line_code, "Код строки", 70},
            {of_173, u"ф.%1. Гр.5"_s.arg(first_form), 130, reference_amount_mask},
            {of_773, "ф.773. Гр.5", 130, reference_amount_mask},
            {otkl, "Отклонение", 130, reference_amount_mask}};
}

bool deviates(ConstRow row) {
    return row[otkl] != 0;
}

}  // namespace

ReferenceCheck currency_changes_check() {
    return {
        .face = [](const ReferenceSituation& situation) -> ButtonFace {
            // The face has only the situation to go by, while the first level asks reads_0503373,
            // which takes the scope as well.
            const bool consolidated = situation.above_institutions() && situation.budget_itself();
            return {.caption = consolidated ? u"373-773"_s : u"173-773"_s,
                    .tip = u"Контроль отклонений в ф.0503173 и 0503773"_s};
        },
        .first = [](const ReferenceRun& run) -> ReferenceLevel {
            // One flag drives the title, the caption and the figures, so all three keep to the
            // same form.
            const bool consolidated = reads_0503373(run.situation, run.scope);
            const QString form = consolidated ? u"373"_s : u"173"_s;
            return {.title = reference_title(u"Контроль форм 0503%1 и 0503773"_s.arg(form), run.scope),
                    .rows = currency_changes(run.context, run.scope, consolidated),
                    .columns = columns_of(form),
                    .colour = [](ConstRow row) { return deviates(row) ? reference_difference : QColor(); },
                    .differs = deviates};
        },
        .second = [](const ReferenceRun& run, const QString& line) -> ReferenceLevel {
            ReferenceLevel level{.title = u"Контроль форм 0503173 и 0503773 по строке "_s + line,
                                 .rows = currency_changes_by_organisation(run.context, run.scope, line),
                                 .columns = columns_of(u"173"_s)};
            // Appended after the shared columns, so the name stands to the right of the deviation.
            level.columns.push_back({col::org_name, "Наименование орг."});
            return level;
        },
        .key = [](ConstRow row) { return row[line_code].trimmed(); },
        .key_back = [](ConstRow row) { return row[line_code].trimmed(); },
    };
}

}  // namespace zelmina
