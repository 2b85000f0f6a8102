/*
 * Compares form 0503124, 0503117 or 0503127 with 0503387 line by line. The situation and an
 * organisation's INN choose a source, and its suffix settles the button, the titles and the
 * headings, while the same source goes into the computation of the rows. The first level sums up
 * by line; the second splits one line by organisation, found through the line code that `key`
 * reads.
 */
#include "app/organisation_types.h"
#include "calc/columns.h"
#include "calc/derived/reference_columns.h"
#include "control/references/reference_lines.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

using col387::c4, col387::c5, col387::f4, col387::f5, col387::ctr;
// The value 1 marks a differing row, for its colour and for the clean test alike.
constexpr IntColumn differs{u"pr"};

struct Face {
    QString caption, tip;
};

// Any suffix but 124 and 117 gets the 127 face, whereas titles and headings print the suffix
// itself, so a further source needs a branch here.
Face face_of(const ReferenceSource& source) {
    const QString suffix = source.suffix();
    if (suffix == u"124") return {u"124-387"_s, u"Контроль ф.0503124 и 0503387"_s};
    if (suffix == u"117") return {u"117-387"_s, u"Контроль ф.0503117 и 0503387"_s};
    return {u"127-387"_s, u"Контроль ф.0503127 и 0503387"_s};
}

// Both levels start from this list. The second erases the first column, so the name must stay in
// front.
GridColumns columns(const ReferenceSource& source) {
    const QString suffix = source.suffix();
    // A name takes the room that the figures leave, and breaks into lines where that is still too little.
    GridColumns shown{{.column = col::k_name, .caption = u"Наименование"_s, .width = 300, .wraps = true},
                      {.column = ctr, .caption = u"Код строки"_s, .width = 60},
                      {.column = col::kod, .caption = u"Код БК"_s, .width = 170}};
    // Each amount stands beside its counterpart: suffix 117 gives План 117, План 387, Факт 117,
    // Факт 387.
    for (const auto& [column, caption] :
         {std::pair{c4, u"План "_s + suffix}, {f4, u"План 387"_s}, {c5, u"Факт "_s + suffix}, {f5, u"Факт 387"_s}}) {
        // As wide as an amount of millions even while the table is empty, so that the headers stay on one line.
        shown.push_back({.column = column, .caption = caption, .width = 90, .mask = reference_amount_mask});
    }
    return shown;
}

// A difference outranks the total mark, so a total that differs still shows as a difference.
QColor colour_of(ConstRow row) {
    if (row[differs] == 1) return reference_difference;
    return row[col::calc_mark] ? reference_total : QColor();
}

bool deviates(ConstRow row) {
    return row[differs] == 1;
}

}  // namespace

ReferenceCheck reference_lines_check() {
    return {
        .face = [](const ReferenceSituation& situation) -> ButtonFace {
            // The face follows the organisation chosen in the main window, as a run for it alone would.
            const ReferenceSource source = reference_source(situation, situation.chosen_inn);
            const Face face = face_of(source);
            return {.caption = face.caption, .tip = face.tip, .shown = situation.of_budget_kind()};
        },
        .first = [](const ReferenceRun& run) -> ReferenceLevel {
            // The page builds the scope with the report month; this check reads the situation's
            // shown month instead.
            const ReferenceScope scope = run.scope.in_month(run.situation.shown_month);
            // With several organisations the INN stays empty, the same argument that the second
            // level passes.
            const QString alone = scope.alone() ? scope.organisations().front().inn.trimmed() : QString();
            const ReferenceSource source = reference_source(run.situation, alone);
            return {.title = u"Контроль форм "_s + source.suffix() + u" и 387"_s,
                    .rows = reference_lines_summary(run.context, scope, source),
                    .columns = columns(source),
                    .colour = colour_of,
                    .differs = deviates,
                    .filling = col::k_name};
        },
        .second = [](const ReferenceRun& run, const QString& key) -> ReferenceLevel {
            const ReferenceScope scope = run.scope.in_month(run.situation.shown_month);
            const ReferenceSource source = reference_source(run.situation, QString());
            GridColumns shown = columns(source);
            // All rows here share one line, so the organisation's name takes the place of the
            // line's.
            shown.erase(shown.begin());
            shown.insert(shown.begin(), {.column = col::org_name, .caption = u"Наименование орг."_s});
            return {.title = u"Контроль форм "_s + source.suffix() + u" и 387 по строке "_s + key,
                    .rows = reference_line_by_organisation(run.context, scope, source, key),
                    .columns = std::move(shown),
                    .colour = colour_of,
                    .differs = deviates};
        },
        .key = [](ConstRow row) { return row[ctr].trimmed(); },
        .key_back = [](ConstRow row) { return row[ctr].trimmed(); },
        .faces_its_run = true,
    };
}

}  // namespace zelmina
