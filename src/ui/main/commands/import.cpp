/*
 * Runs the import window over the main window, with or without an open report. When the open
 * report's exclusive partner is already saved, the user must first agree to lose it.
 */
#include "app/lookups.h"
#include "reports/engine/exclusive_pair.h"
#include "ui/exchange/import_window.h"
#include "ui/main/commands/commands.h"
#include "ui/main/report_frame.h"

namespace zelmina {
namespace {

// Null means no conflict: either the form has no partner, or nothing of the partner is saved for
// this organisation and month.
const ExclusivePair* saved_partner(const creport& report) {
    const ExclusivePair* pair = partner_of(report.form().param_str);
    if (!pair) return nullptr;
    const Selection own{.organisations = {{report.org_id()}}, .month = report.month()};
    return read_if_present(report.context().folder(), pair->partner, own).empty() ? nullptr : pair;
}

void open_import(MainWindow& window, const QString& replaced_partner) {
    const auto show_window = [&](creport* open_report) {
        imp_form form(window.context(),
                      {*window.organisation(), window.month(), window.chosen_form(), open_report, replaced_partner,
                       open_report ? window.frame().report_row() : std::nullopt},
                      &window);
        form.exec();
        // The lists are reloaded after the window closes, and before the outcome reaches the
        // frame.
        if (form.changed_lists()) window.reload();
        // The filled report shows the row that its totals found at fault, as the report's own "Итоги" would.
        Outcome shown;
        shown.focus = form.open_report_focus();
        return shown;
    };
    // Without a report there is no row to focus, so the outcome is dropped. With one, the window
    // runs inside the frame, which receives it.
    if (!window.report()) return void(show_window(nullptr));
    window.frame().run([&](creport& report) { return show_window(&report); });
}

}  // namespace

void import_reports(MainWindow& window) {
    const ExclusivePair* pair = window.report() ? saved_partner(*window.report()) : nullptr;
    if (!pair) return open_import(window, {});
    const QString question = "По выбранной организации обнаружен отчет " + pair->named_on_import().toString() +
                             ".\nПри продолжении импорта отчет будет удален. Продолжить импорт?";
    if (window.context().dialogs().confirm({question, "Внимание!"})) open_import(window, pair->partner.toString());
}

}  // namespace zelmina
