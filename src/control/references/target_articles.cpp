#include "control/references/target_articles.h"

#include "app/context.h"
#include "app/lookups.h"
#include "calc/columns.h"
#include "reports/budget/notes/note_articles.h"

namespace zelmina {
namespace {

using namespace reference_col;

const Columns amounts{col::plan, col::fact, note_plan, note_fact};

}  // namespace

QString execution_form_of(const ReferenceSituation& situation) {
    return situation.at_budget_level() && !situation.consolidated_node ? u"117"_s : u"127"_s;
}

QString execution_form_of(const ReferenceRun& run) {
    ReferenceSituation running = run.situation;
    running.chosen_inn = run.scope.alone() ? run.scope.organisations().front().inn.trimmed() : QString();
    return execution_form_of(running);
}

Table target_articles(const Context& context, const ReferenceRun& run, NoteAttachment attachment) {
    const ReferenceScope scope = run.in_shown_month();
    const QString chosen_inn = scope.alone() ? scope.organisations().front().inn.trimmed() : QString();
    const bool of_117 = execution_form_of(run) == u"117";
    // A chief administrator's own 0503127 plans by the appropriations; everybody else's by the limits.
    const bool by_appropriations =
        of_117 || attachment == NoteAttachment::programmes_166 || chosen_inn == context.kppp();

    // The execution report's side takes only what the attachment's calculation can carry, by its own rules: 0503162
    // the federal articles, each under its code, and 0503166 the articles of the marked programmes, under the
    // programme's code. An article that the attachment never holds would otherwise show as a difference however
    // well the two forms agree, and a wrong amount under one that it does hold is still found.
    const FederalArticles federal(read_if_present(context.folder(), u"statya"));
    const MarkedProgrammes programmes(read_if_present(context.folder(), u"statya1"));
    const auto carried_as = [&](QStringView cst) -> std::optional<QString> {
        if (attachment == NoteAttachment::programmes_166) {
            if (!programmes.programme_carrying(cst)) return std::nullopt;
            return programme_of(cst).trimmed();
        }
        if (!federal.carries_amounts_of(cst)) return std::nullopt;
        return cst.trimmed().toString();
    };

    Table rows{text_field(col::cst, 10), amount_field(col::plan),      amount_field(note_plan),
               amount_field(otkl1),      amount_field(col::fact),      amount_field(note_fact),
               amount_field(otkl2),      logical_field(col::calc_mark)};
    for (ConstRow row : read_if_present(context.folder(), of_117 ? u"mras_117" : u"kras_127", scope.rows())) {
        if (row[col::calc_mark]) continue;
        const std::optional<QString> article = carried_as(row[col::cst]);
        if (!article) continue;
        rows.append({{col::cst, *article},
                     {col::plan, by_appropriations ? row[col::plan] : row[col::limit]},
                     {col::fact, row[col::fact]}});
    }
    const bool of_162 = attachment == NoteAttachment::results_162;
    for (ConstRow row : read_if_present(context.folder(), of_162 ? u"g_162" : u"g_166", scope.rows())) {
        if (row[col::calc_mark] || (of_162 && row[col::kod].contains(u"Итого расходов"))) continue;
        rows.append({{col::cst, row[col::cst].trimmed()},
                     {note_plan, row[col::c[of_162 ? 5 : 4]]},
                     {note_fact, row[col::c[of_162 ? 7 : 5]]}});
    }
    Table result = rows.sum_by({col::cst}, amounts);
    Row total = result.append({{col::cst, u"ИТОГО"_s}, {col::calc_mark, true}});
    for (const ColumnName& column : amounts) total.set(column, rows.sum(column));
    result.erase_if([](ConstRow row) {
        return std::ranges::all_of(amounts,
                                   [&](const ColumnName& column) { return row.value(column).as<Decimal>() == 0; });
    });
    for (Row row : result) {
        row[otkl1] = row[col::plan] - row[note_plan];
        row[otkl2] = row[col::fact] - row[note_fact];
    }
    return result;
}

}  // namespace zelmina
