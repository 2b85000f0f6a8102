/*
 * Compares expenses by section in one of two layouts, both of one level. by_forms sets two forms
 * side by side with a single deviation, the forms being picked from the situation; by_levels sets
 * 0503317 against 0503323 with a deviation for each budget level. A left click takes the layout
 * that compares_consolidated decides on, while a right click takes by_levels whatever the
 * situation.
 */
#include "app/organisation_types.h"
#include "calc/columns.h"
#include "control/references/expense_sections.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

using namespace reference_col;

ReferenceLevel by_forms(const ReferenceRun& run) {
    // The variant follows the organisation that runs: the budget itself reads its own execution report.
    ReferenceSituation running = run.situation;
    // Only the copy is changed, so the run keeps its own choice. For several organisations the INN
    // is emptied, and front() is read only when the scope is a single one.
    running.chosen_inn = run.scope.alone() ? run.scope.organisations().front().inn.trimmed() : QString();
    const SectionForms forms = section_forms(running);
    const auto [first, second] = section_form_numbers(forms);
    // One test serves the colour and `differs`, so a coloured difference is also a counted one.
    // The colour function holds its own copy because it outlives this call.
    const auto deviates = [](ConstRow row) { return row[otkl] != 0; };
    return {.title = u"Контроль форм 0503%1 и 0503%2 по разделам расходов"_s.arg(first, second),
            .rows = expense_sections(run.context, run, forms),
            .columns = {{col::rasdel, "Раздел", 50},
                        {sections_code, "Код БК", 90},
                        {of_first, u"0503"_s + first, 130, reference_amount_mask},
                        {of_second, u"0503"_s + second, 130, reference_amount_mask},
                        {otkl, "Отклонение", 130, reference_amount_mask}},
            .colour =
                [deviates](ConstRow row) {
                    // The deviation is tested before the total mark, so a total row that deviates
                    // is shown as a difference and not as a total.
                    if (deviates(row)) return reference_difference;
                    return row[col::calc_mark] ? reference_total : QColor();
                },
            .differs = deviates};
}

ReferenceLevel by_levels(const ReferenceRun& run) {
    // The row colour set here reaches only the section and code cells, which have no colour
    // function of their own: they mark totals but not differences.
    ReferenceLevel level{.title = u"Контроль форм 0503317 и 0503323 по разделам расходов"_s,
                         .rows = consolidated_expense_sections(run.context, run),
                         .columns = {{col::rasdel, "Раздел", 50}, {sections_code, "Код БК", 90}},
                         .colour = [](ConstRow row) { return row[col::calc_mark] ? reference_total : QColor(); },
                         .differs =
                             [](ConstRow row) {
                                 return std::ranges::any_of(of_317_323,
                                                            [&](const AmountColumn& d) { return row[d] != 0; });
                             }};
    // A financial body of a city district has no districts and settlements below it.
    const std::vector<std::pair<std::size_t, QString>> levels =
        run.situation.type == OrganisationType::financial_body
            ? std::vector<std::pair<std::size_t, QString>>{{0, u"всего"_s}, {1, u"ГО"_s}}
            : std::vector<std::pair<std::size_t, QString>>{{0, u"всего"_s}, {2, u"МР"_s}, {3, u"ГП"_s}, {4, u"СП"_s}};
    // The index picks the same level from all three arrays, which must keep one order: 2 gives
    // "ф.317 МР", "ф.323 МР" and "Отклонение МР". A financial body thus gets 2 + 2×3 = 8 columns,
    // the others 2 + 4×3 = 14.
    for (const auto& [at, name] : levels) {
        // Each group of three is coloured by its own deviation, so one level can be marked while
        // another in the same row is not.
        const AmountColumn deviation = of_317_323[at];
        const auto colour = [deviation](ConstRow row) {
            if (row[deviation] != 0) return reference_difference;
            return row[col::calc_mark] ? reference_total : QColor();
        };
        const QString deviation_name = name == u"всего" ? u"Всего"_s : name;
        for (const auto& [column, caption] : {std::pair{of_317[at], u"ф.317 "_s + name},
                                              {of_323[at], u"ф.323 "_s + name},
                                              {deviation, u"Отклонение "_s + deviation_name}}) {
            level.columns.push_back(
                {.column = column, .caption = caption, .width = 110, .mask = reference_amount_mask, .colour = colour});
        }
    }
    return level;
}

}  // namespace

ReferenceCheck expense_sections_check() {
    return {
        .face = [](const ReferenceSituation& situation) -> ButtonFace {
            QString caption = u"123-127"_s;
            // The first match wins: the consolidated case must be tested before at_budget_level(),
            // and "123-127" stays when none applies.
            if (!situation.of_budget_kind())
                caption = u"723-737"_s;
            else if (situation.above_institutions() && situation.budget_itself())
                caption = u"323-317"_s;
            else if (situation.at_budget_level())
                caption = u"123-117"_s;
            return {.caption = caption, .tip = u"Контроль по разделам (видам) расходов"_s};
        },
        .first =
            [](const ReferenceRun& run) {
                return compares_consolidated(run.situation, run.scope) ? by_levels(run) : by_forms(run);
            },
        .other = by_levels,
    };
}

}  // namespace zelmina
