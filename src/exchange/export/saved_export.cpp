/*
 * Prepares the export of a single INN from a request instead of the window: it finds the
 * organisations, takes the forms that offered_forms ticks, and passes them to prepare_forms.
 */
#include "exchange/export/saved_export.h"

#include "base/error.h"

namespace zelmina {

Preparation prepare_saved(Context& context, const ExportFormat& format, const SavedExport& request) {
    const QString inn = request.inn.trimmed();
    const Organisations directory(context.folder());
    const std::vector<Organisation> own = directory.with_inn(inn);
    // An organisation's own INN takes precedence; it is tried as a consolidated one only when
    // nobody has it.
    const bool is_consolidated =
        own.empty() && std::ranges::any_of(directory.all(), [&](const Organisation& one) { return one.innsv == inn; });
    if (inn.isEmpty() || (own.empty() && !is_consolidated)) {
        throw Error("В справочнике организаций нет ИНН " + inn);
    }
    const ExportedOrganisations exported =
        is_consolidated ? choose_for_export(context, ExportMode::by_consolidated_inn, 0, inn)
                        : choose_for_export(context, ExportMode::by_organisation, own.front().id, {});
    if (exported.chosen.empty()) throw Error("Организации с ИНН " + inn + " не участвуют в отчетности");

    std::vector<OfferedForm> forms = offered_forms(context, exported, request.month);
    // What the window would tick, of what is wanted.
    if (request.wanted) {
        // The request can only untick: a wanted form without rows stays out.
        for (OfferedForm& offered : forms) offered.exp_inc = offered.exp_inc && request.wanted(offered.form);
    }
    // With the annual period every ticked form is due, whatever its period flags say.
    return prepare_forms(context, format, exported, forms,
                         shipment_of(exported, request.month, ControlPeriod::annual, context.clock().now()));
}

}  // namespace zelmina
