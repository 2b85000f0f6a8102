/*
 * Shows the section totals of form 0503110 and marks the rows on which a closing rule fails. The
 * first level holds the totals with the rules applied; the second breaks one of them down by
 * organisation. closing_totals_key ties the two together, since the key read from a row picks the
 * rows of the second level.
 */
#include "calc/columns.h"
#include "control/references/closing_totals.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

using namespace reference_col;

GridColumns columns() {
    GridColumns shown{{.column = col::rasdel, .caption = u"Раздел"_s, .width = 50, .frozen = true},
                      {.column = col::chet, .caption = u"Счет"_s, .width = 90, .frozen = true},
                      {.column = col::kod, .caption = u"Код БК"_s, .width = 170, .frozen = true}};
    // The form's column numbers are also the indexes in col::c: number 2 puts c[2] under "Гр.2",
    // and the loop adds eight amounts. The three columns before them are frozen, so they stay in
    // view while these scroll.
    for (int number = 2; number <= 9; ++number) {
        shown.push_back(
            {.column = col::c[number], .caption = u"Гр.%1"_s.arg(number), .width = 110, .mask = reference_amount_mask});
    }
    return shown;
}

const QString title = u"Ф.0503110. Итоги по разделам"_s;

}  // namespace

ReferenceCheck closing_totals_check() {
    return {
        .face = [](const ReferenceSituation& situation) -> ButtonFace {
            return {
                .caption = u"110.Итоги"_s, .tip = u"Итоги по разделам отчета"_s, .shown = situation.of_budget_kind()};
        },
        .first = [](const ReferenceRun& run) -> ReferenceLevel {
            return {.title = title,
                    .rows = with_closing_rules(closing_totals(run.context, run.situation, run.scope, false)),
                    .columns = columns(),
                    .colour =
                        [](ConstRow row) {
                            // Tested before the total mark, so a total that breaks a rule shows as
                            // a difference.
                            if (row[failed_rules] != 0) return reference_difference;
                            return row[col::calc_mark] ? reference_total : QColor();
                        },
                    .differs = [](ConstRow row) { return row[failed_rules] != 0; }};
        },
        // The organisations' rows of the key, which no rule is tested on.
        .second = [](const ReferenceRun& run, const QString& key) -> ReferenceLevel {
            // The totals are computed again with the last argument true, for rows that carry
            // org_id, and matched with the function that made the key.
            Table rows = closing_totals(run.context, run.situation, run.scope, true).filter([&](ConstRow row) {
                return closing_totals_key(row) == key;
            });
            // The column has to exist before the loop fills it, and the sort below puts the names
            // first.
            rows.add_column(text_field(col::org_name, 254));
            for (Row row : rows) row[col::org_name] = run.scope.name_of(row[col::org_id]);
            GridColumns shown = columns();
            shown.insert(shown.begin(), {.column = col::org_name, .caption = u"Наименование орг."_s, .frozen = true});
            return {.title = title + u" по коду "_s + key,
                    .rows = rows.sorted_by({col::org_name, col::rasdel, col::chet, col::kod}),
                    .columns = std::move(shown)};
        },
        .key = closing_totals_key,
        .key_back = closing_totals_key,
    };
}

}  // namespace zelmina
