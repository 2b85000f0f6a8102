#include "app/organisation_types.h"
#include "control/references/obligations_report.h"
#include "ui/control/references/pair_columns.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

using namespace reference_col;

bool of_budget_by_face(const ReferenceSituation& situation) {
    return !situation.consolidated_node &&
           (situation.type == OrganisationType::budgets ||
            (situation.type == OrganisationType::financial_body && situation.budget_itself()));
}

// The limits are shown where they are compared and some expense differs, or where nothing differs at all.
bool shows_limits(const ObligationsComparison& comparison, const Table& rows) {
    if (comparison.of_budget) return false;
    return rows.empty() || rows.any([](ConstRow row) { return row[col::rasdel] == 2; });
}

GridColumns columns(const ObligationsComparison& comparison, bool limits) {
    const QString of = u"ф."_s + comparison.short_code();
    GridColumns shown{{.column = col::rasdel, .caption = u"Раздел"_s, .width = 50, .frozen = true},
                      {.column = col::kod, .caption = u"Код БК"_s, .width = 170, .frozen = true}};
    const auto add = [&](const GridColumns& more) { std::ranges::copy(more, std::back_inserter(shown)); };
    add(pair_columns(obligation_pairs[0], {u"План "_s + of, u"План ф.128"_s}));
    if (limits) add(pair_columns(obligation_pairs[1], {u"Лимиты "_s + of, u"Лимиты ф.128"_s}));
    add(pair_columns(obligation_pairs[2], {u"Факт "_s + of, u"Факт ф.128"_s}));
    return shown;
}

QString clean_text(const ObligationsComparison& comparison, const ReferenceScope& scope) {
    // The pieces as the message has always joined them, the blank before the scope included.
    const QString whose = scope.alone() ? u" по орг. "_s + scope.alone_name() : QString();
    return u"Расхождений в отчетах "_s + comparison.first_form() + u" и 0503128 "_s + whose + u" не обнаружено"_s;
}

bool deviates(ConstRow row) {
    return any_deviation(row, obligation_pairs);
}

}  // namespace

ReferenceCheck obligations_report_check() {
    return {
        .face = [](const ReferenceSituation& situation) -> ButtonFace {
            if (of_budget_by_face(situation)) {
                return {.caption = u"117-128"_s,
                        .tip = u"Контроль ф.0503117 и 0503128"_s,
                        .shown = situation.of_budget_kind()};
            }
            return {
                .caption = u"127-128"_s, .tip = u"Контроль ф.0503127 и 0503128"_s, .shown = situation.of_budget_kind()};
        },
        // The budget's consolidated reports have no report on obligations of their own to compare: under their
        // node a click leaves what is shown as it was.
        .applies = [](const ReferenceRun& run) { return !run.situation.consolidated_node; },
        .first = [](const ReferenceRun& run) -> ReferenceLevel {
            const ObligationsComparison comparison = obligations_comparison(run.situation, run.scope);
            Table rows = obligations_summary(run.context, run.scope, comparison);
            const bool limits = shows_limits(comparison, rows);
            return {
                .title = reference_title(u"Контроль форм "_s + comparison.first_form() + u" и 0503128"_s, run.scope),
                .rows = std::move(rows),
                .columns = columns(comparison, limits),
                .differs = deviates,
                .clean = clean_text(comparison, run.scope)};
        },
        .second = [](const ReferenceRun& run, const QString& key) -> ReferenceLevel {
            const ObligationsComparison comparison = obligations_comparison(run.situation, run.scope);
            const Table all = obligations_by_organisation(run.context, run.scope, comparison);
            Table rows = all.filter([&](ConstRow row) { return row[col::kod].trimmed() == key; });
            rows.add_column(text_field(col::org_name, 254));
            for (Row row : rows) row[col::org_name] = run.scope.name_of(row[col::org_id]);
            GridColumns shown = columns(comparison, shows_limits(comparison, all));
            shown.insert(shown.begin(), {.column = col::org_name, .caption = u"Наименование орг."_s, .frozen = true});
            return {.title = u"Контроль форм "_s + comparison.first_form() + u" и 0503128 по коду "_s + key,
                    .rows = rows.sorted_by({col::org_name, col::rasdel, col::kod}),
                    .columns = std::move(shown),
                    .differs = deviates,
                    // By organisation no scope is named: its place in the message stays empty.
                    .clean = clean_text(comparison, ReferenceScope({}, run.scope.month()))};
        },
        .key = [](ConstRow row) { return row[col::kod].trimmed(); },
        .key_back = [](ConstRow row) { return row[col::kod].trimmed(); },
        // Which report the run compares, 0503117 or 0503127, follows the organisation it runs for; so does the name.
        .faces_its_run = true,
    };
}

}  // namespace zelmina
