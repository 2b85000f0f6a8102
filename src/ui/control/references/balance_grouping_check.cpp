#include "app/organisations.h"
#include "calc/columns.h"
#include "control/references/balance_grouping.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

using namespace reference_col;

constexpr QColor heading{255, 255, 128};

QColor colour_of(ConstRow row) {
    if (row[col::kod].contains(u"ИТОГО")) return reference_total;
    if (row[col::kod].contains(u"ВСЕГО")) return reference_difference;
    if (row[synthetic_account].isEmpty()) return heading;
    return {};
}

}  // namespace

ReferenceCheck balance_grouping_check() {
    return {
        .face = [](const ReferenceSituation& situation) -> ButtonFace {
            return {.caption = u"Баланс с группировкой"_s,
                    .tip = u"Баланс с группировкой по дебетовым и кредитовым оборотам"_s,
                    .shown = situation.has_turnovers,
                    .width = 122};
        },
        // It lays out one organisation's books, of a kind that has a balance of its own; asked for several, or
        // for another kind, it leaves what is shown as it was.
        .applies =
            [](const ReferenceRun& run) {
                if (!run.scope.alone()) return false;
                require_balance_of_kind(run.context, run.situation.kind);
                return true;
            },
        .first = [](const ReferenceRun& run) -> ReferenceLevel {
            const Organisation& organisation = run.scope.organisations().front();
            QString title = u"Группировка по счетам баланса, кодам БК, контрагентам и корреспонденциям"_s;
            if (!organisation.org_name.trimmed().isEmpty()) title += u" по орг. "_s + organisation.org_name.trimmed();
            const auto amount = [](const AmountColumn& column, const QString& caption) {
                return GridColumn{.column = column, .caption = caption, .width = 90, .mask = reference_amount_mask};
            };
            return {.title = title + u" по "_s + run.situation.kind,
                    // The month that the window shows, as the other checks read it: a month chosen there for viewing
                    // lays out that month's postings, not those of the report month that the settings keep.
                    .rows = balance_by_accounts(run.context, organisation, run.situation.kind,
                                                run.in_shown_month().month()),
                    .columns = {{scheme_line, "Код строки", 50},
                                // A scheme line names its accounts in a list: it breaks into lines rather than
                                // widen the column and push the closing balances out of sight.
                                {.column = synthetic_account,
                                 .caption = u"Счет"_s,
                                 .width = 80,
                                 .wraps = true,
                                 .codes_in_view = 1},
                                {col::kod, "Код БК", 150},
                                // What tells an account's rows apart: a long name breaks into two lines, and the
                                // tooltip holds the rest.
                                {.column = TextColumn(u"n_org"),
                                 .caption = u"Контрагент"_s,
                                 .width = 80,
                                 .wraps = true,
                                 .most_lines = 2},
                                {TextColumn(u"nd"), "Дебет", 80},
                                {TextColumn(u"nk"), "Кредит", 80},
                                amount(col::c[3], u"На начало года"_s),
                                amount(col::c[4], u"Увеличение"_s),
                                amount(col::c[5], u"Уменьшение"_s),
                                amount(col::c[6], u"На конец периода"_s)},
                    .colour = colour_of,
                    // The closing balance stays in sight: the counterparty gives way to the figures.
                    .filling = TextColumn(u"n_org"),
                    .filling_wraps = true};
        },
    };
}

}  // namespace zelmina
