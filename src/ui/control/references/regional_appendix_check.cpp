/*
 * Compares form 0503127 with Appendix 7 by budget code, in three pairs of amounts: plan, limits
 * and fact. The first level sums up the organisations in scope; the second takes the rows by
 * organisation and keeps those of the code that was opened. Both levels share the columns and the
 * test for deviations, and both carry a message for the case where no row deviates.
 */
#include "app/organisation_types.h"
#include "control/references/regional_appendix.h"
#include "ui/control/references/pair_columns.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

GridColumns columns() {
    GridColumns shown{{.column = col::kod, .caption = u"Код БК"_s, .width = 190}};
    const auto add = [&](const GridColumns& more) { std::ranges::copy(more, std::back_inserter(shown)); };
    // Captions are tied to the pairs by index, 0 plan, 1 limits, 2 fact; a new order in
    // `appendix_pairs` must be followed here, or figures stand under the wrong headings.
    add(pair_columns(appendix_pairs[0], {u"План ф.127"_s, u"План Прил.7"_s}));
    add(pair_columns(appendix_pairs[1], {u"Лимиты ф.127"_s, u"Лимиты Прил.7"_s}));
    add(pair_columns(appendix_pairs[2], {u"Факт ф.127"_s, u"Факт Прил.7"_s}));
    return shown;
}

// Reads the same table of pairs as the columns do, so a pair changed there changes both.
bool deviates(ConstRow row) {
    return any_deviation(row, appendix_pairs);
}

const QString title = u"Контроль форм 0503127 и Приложения 7"_s;

// The appendix is the region's: a budget that the settings name as another's never makes it, so there is nothing to
// compare its 0503127 with. Where the settings name none, the button stays.
bool makes_appendix(const ReferenceSituation& situation) {
    // Zero or less means that no kind is named, and is tested before the cast to `BudgetLevel`.
    return situation.budget_kind <= 0 || BudgetLevel(situation.budget_kind) == BudgetLevel::region;
}

}  // namespace

ReferenceCheck regional_appendix_check() {
    return {
        .face = [](const ReferenceSituation& situation) -> ButtonFace {
            return {.caption = u"127-прил.7"_s,
                    .tip = u"Контроль ф.0503127 и Приложения 7"_s,
                    .shown = situation.of_budget_kind() && situation.type < OrganisationType::financial_body &&
                             makes_appendix(situation)};
        },
        .first = [](const ReferenceRun& run) -> ReferenceLevel {
            const QString whose = run.scope.alone() ? u" по орг. "_s + run.scope.alone_name() : QString();
            return {.title = reference_title(title, run.scope),
                    .rows = appendix_summary(run.context, run.scope),
                    .columns = columns(),
                    .differs = deviates,
                    .clean = u"Расхождений в отчетах 0503127 и Приложение 7 "_s + whose + u" не обнаружено"_s};
        },
        .second = [](const ReferenceRun& run, const QString& key) -> ReferenceLevel {
            // The code is trimmed just as `key` trims it, since a padded code would not equal the
            // key.
            Table rows = appendix_by_organisation(run.context, run.scope).filter([&](ConstRow row) {
                return row[col::kod].trimmed() == key;
            });
            // The rows know their organisation by id; the name column has to exist before the loop
            // fills it and the sort uses it.
            rows.add_column(text_field(col::org_name, 254));
            for (Row row : rows) row[col::org_name] = run.scope.name_of(row[col::org_id]);
            GridColumns shown = columns();
            shown.insert(shown.begin(), {.column = col::org_name, .caption = u"Наименование орг."_s});
            return {.title = title + u" по коду "_s + key,
                    .rows = rows.sorted_by({col::org_name, col::kod}),
                    .columns = std::move(shown),
                    .differs = deviates,
                    .clean = u"Расхождений в отчетах 0503127 и Приложение 7 не обнаружено"_s};
        },
        .key = [](ConstRow row) { return row[col::kod].trimmed(); },
        .key_back = [](ConstRow row) { return row[col::kod].trimmed(); },
    };
}

}  // namespace zelmina
