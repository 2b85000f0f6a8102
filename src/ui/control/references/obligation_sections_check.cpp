/*
 * Sets the obligations form of a budget or an institution against its attachment, on one level.
 * The description in ObligationForms supplies the form numbers and the column numbers to read, and
 * obligation_sections supplies the rows. Each figure of the first form stands beside its
 * counterpart in the attachment, and five deviation fields, otkl1 to otkl5, decide whether a row
 * differs. A left click follows the kind of the situation; a right click takes the institutions'
 * forms.
 */
#include "calc/columns.h"
#include "control/references/obligation_sections.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

using namespace reference_col;

ReferenceLevel level_of(const ReferenceRun& run, const ObligationForms& forms) {
    const ObligationSections found = obligation_sections(run.context, run.scope, forms);
    const QString& first = forms.first;
    // Captions are built from numbers: column 4 of form "128" reads "Гр.4 ф.128", and attached(2,
    // 1) with attachment "175" reads "Гр.2 ф.175(1)".
    const auto form = [&](int number) { return u"Гр.%1 ф.%2"_s.arg(number).arg(first); };
    const auto attached = [&](int column, int section) {
        return u"Гр.%1 ф.%2(%3)"_s.arg(column).arg(forms.attachment).arg(section);
    };
    // The colour knows a total by "Итого" in the code, while `differs` below goes by the
    // calculation mark.
    const auto grey = [](ConstRow row) { return row[col::kod].contains(u"Итого") ? reference_total : QColor(); };
    ReferenceLevel level{
        .title = u"Контроль форм 0503%1 и 0503%2"_s.arg(first, forms.attachment),
        .rows = found.rows,
        .columns = {{.column = report_section, .caption = u"Раздел отчета"_s, .width = 50, .colour = grey},
                    {.column = col::rasdel, .caption = u"Раздел БК"_s, .width = 40, .colour = grey},
                    {.column = col::kod, .caption = u"Код БК"_s, .width = 170, .colour = grey}},
        .differs =
            [](ConstRow row) {
                return !row[col::calc_mark] &&
                       std::ranges::any_of(std::array{otkl1, otkl2, otkl3, otkl4, otkl5},
                                           [&](const AmountColumn& column) { return row[column] != 0; });
            },
        .clean = u"Расхождений в отчетах 0503%1 и 0503%2 не обнаружено"_s.arg(first, forms.attachment)};
    // Each figure is passed with the deviation of its group, but only the deviation's own cell
    // turns to the difference colour; the figures beside it keep the total colour or none. That is
    // why a deviation column is added with itself as the third argument. The functions take
    // copies, since they outlive this call.
    const auto add = [&](const AmountColumn& column, const QString& caption, const AmountColumn& deviation) {
        level.columns.push_back({.column = column,
                                 .caption = caption,
                                 .width = 100,
                                 .mask = reference_amount_mask,
                                 .colour = [grey, deviation, column](ConstRow row) {
                                     if (column == deviation && row[deviation] != 0) return reference_difference;
                                     return grey(row);
                                 }});
    };
    // The same number picks the field and writes the caption, so the two cannot drift apart. The
    // order of these calls is the order of the columns on the screen.
    add(col::c[forms.unfulfilled], form(forms.unfulfilled), otkl1);
    add(cc21, attached(2, 1), otkl1);
    add(otkl1, u"Отклонение"_s, otkl1);
    add(col::c[forms.unpaid], form(forms.unpaid), otkl2);
    add(cc22, attached(2, 2), otkl2);
    add(otkl2, u"Отклонение"_s, otkl2);
    // The subtracted column's number comes from the computed result, not from the description of
    // the forms, so the caption names the column that the calculation reports.
    add(above_plan, u"Гр.6-гр.%1 ф.%2"_s.arg(found.subtracted).arg(first), otkl3);
    add(cc23, attached(2, 3), otkl3);
    add(otkl3, u"Отклонение"_s, otkl3);
    add(col::c[forms.competitive], form(forms.competitive), otkl4);
    add(cc24, attached(2, 4), otkl4);
    // Where the first form holds what is still being accepted, the two stand side by side unweighed.
    if (forms.competitive_is_put_up) add(otkl4, u"Отклонение"_s, otkl4);
    // The fifth group reads column 3 of the attachment's section 4, whose column 2 served the
    // fourth group.
    add(col::c[forms.by_contract], form(forms.by_contract), otkl5);
    add(cc3, attached(3, 4), otkl5);
    add(otkl5, u"Отклонение"_s, otkl5);
    return level;
}

}  // namespace

// No window offers this check: the page keeps its button hidden.
ReferenceCheck obligation_sections_check() {
    return {
        .face = [](const ReferenceSituation& situation) -> ButtonFace {
            if (situation.of_budget_kind())
                return {.caption = u"128-175"_s, .tip = u"Контроль форм 0503128 и 0503175"_s, .shown = false};
            return {.caption = u"738-775"_s, .tip = u"Контроль форм 0503738 и 0503775"_s, .shown = false};
        },
        .first =
            [](const ReferenceRun& run) {
                return level_of(
                    run, run.situation.of_budget_kind() ? obligations_of_budget() : obligations_of_institutions());
            },
        .other = [](const ReferenceRun& run) { return level_of(run, obligations_of_institutions()); },
    };
}

}  // namespace zelmina
