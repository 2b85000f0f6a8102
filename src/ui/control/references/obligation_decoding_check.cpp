#include "app/organisations.h"
#include "calc/columns.h"
#include "control/references/obligation_decoding.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

using namespace reference_col;

ReferenceLevel decoding(const ReferenceRun& run, DecodedColumn column) {
    const Organisation& organisation = run.scope.organisations().front();
    QString title = column == DecodedColumn::of_0503128
                        ? u"Расшифровка расчета гр.9 ф.0503128 по счетам, кодам БК, контрагентам"_s
                        : u"Расшифровка расчета гр.8 ф.0503738 по счетам, кодам БК, контрагентам"_s;
    if (!organisation.org_name.trimmed().isEmpty()) title += u" по орг. "_s + organisation.org_name.trimmed();
    const auto amount = [](const AmountColumn& shown, const QString& caption) {
        return GridColumn{.column = shown, .caption = caption, .width = 90, .mask = reference_amount_mask};
    };
    return {.title = title + u" по "_s + run.situation.kind,
            // The month that the window shows, as the other checks read it, not the report month of the settings.
            .rows = decoded_obligations(run.context, organisation, column, run.in_shown_month().month()),
            .columns = {{TextColumn(u"nd"), "Код счета", 76},
                        {correspondent, "Корр. счет", 76},
                        {col::kod, "Код БК", 190},
                        {TextColumn(u"n_org"), "Контрагент", 170},
                        amount(by_debit, u"Сумма по дебету счета"_s),
                        amount(by_credit, u"Сумма по кредиту счета"_s),
                        // The rule's note takes the room that the figures leave, on as many lines as it needs.
                        {.column = note, .caption = u"Примечание"_s, .width = 350, .wraps = true}},
            .colour = [](ConstRow row) { return row[col::kod].contains(u"ВСЕГО") ? reference_difference : QColor(); },
            .filling = note,
            .filling_wraps = true};
}

}  // namespace

ReferenceCheck obligation_decoding_check() {
    return {
        .face = [](const ReferenceSituation& situation) -> ButtonFace {
            if (situation.of_budget_kind()) {
                return {.caption = u"128.9"_s,
                        .tip = u"Расшифровка расчета гр.9 ф.0503128"_s,
                        .shown = situation.has_turnovers};
            }
            return {.caption = u"738.8"_s,
                    .tip = u"Расшифровка расчета гр.8 ф.0503738"_s,
                    .shown = situation.has_turnovers};
        },
        // It decodes one organisation's books; asked for several, it leaves what is shown as it was.
        .applies = [](const ReferenceRun& run) { return run.scope.alone(); },
        .first =
            [](const ReferenceRun& run) {
                return decoding(run,
                                run.situation.of_budget_kind() ? DecodedColumn::of_0503128 : DecodedColumn::of_0503738);
            },
        .other = [](const ReferenceRun& run) { return decoding(run, DecodedColumn::of_0503738); },
    };
}

}  // namespace zelmina
