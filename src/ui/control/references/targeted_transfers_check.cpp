/*
 * Compares forms 0503324 and 0503125 by chapter and income code, in three pairs: the balance at
 * the start of the year, receipts and returns. The first level sums up the organisations in scope,
 * and the second lists the rows of one key by organisation. `transfers_key` names a row on both
 * levels, which lets the page find its place again on the way back.
 */
#include "control/references/targeted_transfers.h"
#include "ui/control/references/pair_columns.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

using namespace reference_col;

const QString title = u"Контроль по ф.0503324 и 0503125"_s;

// Only the summary passes true; the rows by organisation leave the code columns without a colour
// of their own.
GridColumns columns(bool marks_excess) {
    const std::function<QColor(ConstRow)> excess = [](ConstRow row) {
        return row[exceeds] == 1 ? reference_difference : QColor();
    };
    GridColumns shown{{.column = col::ved, .caption = u"Код главы"_s, .width = 50, .frozen = true},
                      {.column = col::kod, .caption = u"Код дохода"_s, .width = 130, .frozen = true}};
    if (marks_excess) {
        // Runs before the pairs are added, so that only the two code columns take this colour.
        // `ResultArea::show_view` gives the view's colour just to columns without one.
        for (GridColumn& column : shown) column.colour = excess;
    }
    const auto add = [&](const GridColumns& more) { std::ranges::copy(more, std::back_inserter(shown)); };
    // Captions follow the order of `transfer_pairs`: 0 balance, 1 receipts, 2 returns.
    add(pair_columns(transfer_pairs[0],
                     {u"Остаток на НГ ф.324 (гр.5)"_s, u"Остаток на НГ ф.125"_s, u"Отклонения по остатку на НГ"_s},
                     90));
    add(pair_columns(transfer_pairs[1],
                     {u"Поступило ф.324 (гр.6)"_s, u"Поступило ф.125"_s, u"Отклонения по поступлениям"_s}, 90));
    add(pair_columns(transfer_pairs[2], {u"Возврат ф.324 (гр.9)"_s, u"Возврат ф.125"_s, u"Отклонения по возвратам"_s},
                     90));
    return shown;
}

bool deviates(ConstRow row) {
    return any_deviation(row, transfer_pairs);
}

}  // namespace

ReferenceCheck targeted_transfers_check() {
    return {
        .face = [](const ReferenceSituation& situation) -> ButtonFace {
            return {
                .caption = u"324-125"_s, .tip = u"Контроль ф.0503324 и 0503125"_s, .shown = situation.of_budget_kind()};
        },
        .first = [](const ReferenceRun& run) -> ReferenceLevel {
            return {.title = title,
                    .rows = transfers_summary(run.context, run.scope),
                    .columns = columns(true),
                    .differs = deviates};
        },
        .second = [](const ReferenceRun& run, const QString& key) -> ReferenceLevel {
            // All organisations' rows are computed first and then narrowed by the same function
            // that made the key.
            Table rows = transfers_by_organisation(run.context, run.scope).filter([&](ConstRow row) {
                return transfers_key(row) == key;
            });
            // The names must be filled in before the sort below, which orders by them first.
            rows.add_column(text_field(col::org_name, 254));
            for (Row row : rows) row[col::org_name] = run.scope.name_of(row[col::org_id]);
            GridColumns shown = columns(false);
            // Frozen like the two code columns after it, so that the whole lead of a row stays in
            // sight.
            shown.insert(shown.begin(),
                         {.column = col::org_name, .caption = u"Наименование орг."_s, .width = 190, .frozen = true});
            return {.title = title + u" по коду "_s + key,
                    .rows = rows.sorted_by({col::org_name, col::ved, col::kod}),
                    .columns = std::move(shown),
                    .differs = deviates};
        },
        .key = transfers_key,
        .key_back = transfers_key,
    };
}

}  // namespace zelmina
