/*
 * Sets debts in this year's form against those in last year's, where reporting changed between
 * 0503769 and a budget form. The ChangedForm direction decides which form is the current one and
 * which the former, and with that the title and captions. level_of builds the level for both first
 * and other, and colour_by colours the cells that depend on a deviation.
 */
#include "calc/columns.h"
#include "calc/debt_terms.h"
#include "control/references/changed_reporting.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

using namespace reference_col;

// The cells of a difference follow it, and the account follows either, white where neither differs; the rest is
// grey on a total.
std::function<QColor(ConstRow)> colour_by(std::vector<AmountColumn> deviations, bool grey_on_total = true) {
    // The list is captured by copy because the returned function is kept in a column and called
    // after this one has ended. Deviations are tested before the total mark, so a total that
    // differs gets the difference colour, not grey.
    return [deviations, grey_on_total](ConstRow row) {
        if (std::ranges::any_of(deviations, [&](const AmountColumn& column) { return row[column] != 0; }))
            return reference_difference;
        return grey_on_total && row[col::calc_mark] ? reference_total : QColor();
    };
}

ReferenceLevel level_of(const ReferenceRun& run, ChangedForm direction) {
    const QString budget = budget_debt_form(run.situation, run.scope);
    const bool to_budget = direction == ChangedForm::to_budget;
    // The two forms swap roles with the direction. If budget is 169, to_budget captions the
    // current figures as form 169 and last year's as 769; to_institution does the reverse.
    const QString now = to_budget ? budget : u"769"_s, then = to_budget ? u"769"_s : budget;
    const auto grey = [](ConstRow row) { return row[col::calc_mark] ? reference_total : QColor(); };
    const auto amount = [&](const AmountColumn& column, const QString& caption,
                            std::function<QColor(ConstRow)> colour) {
        return GridColumn{
            .column = column, .caption = caption, .width = 120, .mask = reference_amount_mask, .colour = colour};
    };
    const QString title = to_budget ? u"Контроль ф.0503169 текущего года с ф.0503769 прошлого года"_s
                                    : u"Контроль ф.0503769 текущего год с ф.0503169 прошлого года"_s;
    // otkl2 stands after its pair c2 and last_december, otkl1 after c12 and last_same_month. With
    // otkl2 = 5 and otkl1 = 0, the account and the otkl2 cell are coloured and the otkl1 cell is
    // not. A total can be coloured this way too, yet differs leaves totals out.
    return {.title = reference_title(title, run.scope),
            .rows = debts_of_changed_form(run.context, run, direction),
            .columns =
                {{.column = debt_col::dk, .caption = u"Вид задол- женно- cти"_s, .width = 45, .colour = grey},
                 {.column = col::chet, .caption = u"Счет"_s, .width = 90, .colour = colour_by({otkl1, otkl2}, false)},
                 amount(debt_col::c2, u"Ф.%1 на начало тек.года (гр.2)"_s.arg(now), grey),
                 amount(last_december, u"Ф.%1 на 01.01 прош.года (гр.9)"_s.arg(then), grey),
                 amount(otkl2, u"Отклонение "_s, colour_by({otkl2})),
                 amount(debt_col::c12, u"Ф.%1 аналог.период (гр.12)"_s.arg(now), grey),
                 amount(last_same_month, u"Ф.%1 на конец аналог.периода (гр.9)"_s.arg(then), grey),
                 amount(otkl1, u"Отклонение "_s, colour_by({otkl1}))},
            .differs = [](ConstRow row) { return !row[col::calc_mark] && (row[otkl1] != 0 || row[otkl2] != 0); }};
}

}  // namespace

ReferenceCheck changed_reporting_check() {
    return {
        .face = [](const ReferenceSituation& situation) -> ButtonFace {
            // For kinds other than the budget one, this is tested ahead of the comparison of
            // codes, so 769-369 wins over 769-169.
            const bool itself = situation.budget_itself() && situation.above_institutions();
            QString caption = u"169-769"_s;
            if (!situation.of_budget_kind() && itself)
                caption = u"769-369"_s;
            else if (!situation.of_budget_kind() && situation.chosen_inn != situation.budget_code)
                caption = u"769-169"_s;
            else if (situation.of_budget_kind() && itself)
                caption = u"369-769"_s;
            return {.caption = caption, .tip = u"Контроль ф.0503169-0503769 с прошлым годом"_s};
        },
        .first =
            [](const ReferenceRun& run) {
                // The kind sets the direction here, while other goes to_institution in any case.
                return level_of(run,
                                run.situation.of_budget_kind() ? ChangedForm::to_budget : ChangedForm::to_institution);
            },
        .other = [](const ReferenceRun& run) { return level_of(run, ChangedForm::to_institution); },
    };
}

}  // namespace zelmina
