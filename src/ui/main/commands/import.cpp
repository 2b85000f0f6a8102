#include "app/lookups.h"
#include "base/error.h"
#include "reports/engine/exclusive_pair.h"
#include "ui/main/commands/commands.h"

namespace zelmina {
namespace {

const ExclusivePair* saved_partner(const creport& report) {
    const ExclusivePair* pair = partner_of(report.form().param_str);
    if (!pair) return nullptr;
    const Selection own{.organisations = {{report.org_id()}}, .month = report.month()};
    return read_if_present(report.context().folder(), pair->partner, own).empty() ? nullptr : pair;
}

// `replaced_partner` is for creport::replace_partner_on_save() once rows are imported; empty when there is none.
void open_import(MainWindow&, const QString& /*replaced_partner*/) {
    throw not_available("Импорт отчетов");
}

}  // namespace

void import_reports(MainWindow& window) {
    const ExclusivePair* pair = window.report() ? saved_partner(*window.report()) : nullptr;
    if (!pair) return open_import(window, {});
    const QString question = "По выбранной организации обнаружен отчет " + pair->name.toString() +
                             ".\nПри продолжении импорта отчет будет удален. Продолжить импорт?";
    if (window.context().dialogs().confirm({question, "Внимание!"})) open_import(window, pair->partner.toString());
}

}  // namespace zelmina
