/*
 * Compares the plan and fact of target articles in the execution form with those in attachment 162
 * or 166 of the note. One builder makes both checks, which differ only in the attachment that is
 * passed on to the computation and printed in captions. The number of the execution form is worked
 * out anew for each button face and each run.
 */
#include "app/organisation_types.h"
#include "calc/columns.h"
#include "control/references/target_articles.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

using namespace reference_col;

// The lambdas outlive this call, so they capture `attachment` and `note` by value.
ReferenceCheck target_articles_against(NoteAttachment attachment) {
    const QString note = attachment == NoteAttachment::results_162 ? u"162"_s : u"166"_s;
    return {
        .face = [note](const ReferenceSituation& situation) -> ButtonFace {
            const QString form = execution_form_of(situation);
            // The button hides only when both conditions hold: a financial body at a node that is
            // not consolidated keeps it.
            return {.caption = form + u'-' + note,
                    .tip = u"Контроль целевых статей в ф.0503%1 и 0503%2"_s.arg(form, note),
                    .shown = !(situation.type >= OrganisationType::financial_body && situation.consolidated_node)};
        },
        .first = [attachment, note](const ReferenceRun& run) -> ReferenceLevel {
            const QString form = execution_form_of(run);
            // Plan and fact are tested apart, since a sum would let deviations of 5 and -5 cancel
            // out.
            const auto deviates = [](ConstRow row) { return row[otkl1] != 0 || row[otkl2] != 0; };
            return {.title = u"Контроль форм 0503%1 и 0503%2 по целевым статьям"_s.arg(form, note),
                    .rows = target_articles(run.context, run, attachment),
                    .columns = {{col::cst, "ЦСР", 90},
                                {col::plan, u"План 0503"_s + form, 130, reference_amount_mask},
                                {note_plan, u"План 0503"_s + note, 130, reference_amount_mask},
                                {otkl1, "Отклонение", 130, reference_amount_mask},
                                {col::fact, u"Факт 0503"_s + form, 130, reference_amount_mask},
                                {note_fact, u"Факт 0503"_s + note, 130, reference_amount_mask},
                                {otkl2, "Отклонение", 130, reference_amount_mask}},
                    .colour =
                        [deviates](ConstRow row) {
                            // Tested before the total mark, so that a differing total keeps the
                            // colour of a difference.
                            if (deviates(row)) return reference_difference;
                            return row[col::calc_mark] ? reference_total : QColor();
                        },
                    .differs = deviates};
        },
    };
}

}  // namespace

ReferenceCheck results_articles_check() {
    return target_articles_against(NoteAttachment::results_162);
}

ReferenceCheck programme_articles_check() {
    return target_articles_against(NoteAttachment::programmes_166);
}

}  // namespace zelmina
