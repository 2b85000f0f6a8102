/*
 * Chooses the control that fits the selection, runs it with a sink that puts the findings to the
 * user, and after a clean current run stamps the month's rows of the chosen INNs.
 * `instruction_for` gives the instruction that the titles and both run functions then depend on.
 * The current control and the one against last year share `run_asking`, but only the former goes
 * on to stamping. `last_year_obstacle` is a separate question that the run functions do not ask
 * themselves.
 */
#include "control/chosen_control.h"

#include <QSet>

#include "app/context.h"
#include "app/status_stamps.h"
#include "base/error.h"
#include "base/text.h"
#include "control/control.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

// Every form and kind of support of the INNs alike. No row is added: only what was saved has been controlled.
void stamp_as_controlled(const Context& context, const ControlRequest& request) {
    // With read-only rights or without the table the stamp is left out silently, and the result of
    // the control stays clean.
    if (context.rights.vkl_read || !context.folder().has(u"data_mdk")) return;
    QSet<QString> inns;
    for (const Organisation& one : request.chosen) inns.insert(one.inn);
    // A run for one organisation and a run with `idmy` 0 set different columns, so neither
    // overwrites the other's time.
    const TimeColumn stamp = stamp_column(request.idmy != 0 ? Stamp::controlled : Stamp::controlled_in_consolidation);
    const auto is_controlled = [&](ConstRow row) {
        // The stored INN is trimmed before the lookup, while the chosen ones are compared as they
        // are.
        return row[col::month_n] == context.ReportMonth() && inns.contains(row[col::inn].trimmed());
    };
    // Taken once, before the transaction, so that all rows of a run bear the same time.
    const QDateTime now = context.clock().now();
    context.folder().transact([&](Transaction& change) {
        change.update(u"data_mdk", {.where = is_controlled}, [&](Row row) { row[stamp] = now; });
    });
}

using Control = ControlResult (*)(const Context&, const ControlRequest&, FindingSink&);

ControlResult run_asking(const Context& context, const ControlRequest& request, Control control) {
    // The sink lives only as long as this call, and the result must not depend on it afterwards.
    AskingSink sink(context.dialogs());
    return control(context, request, sink);
}

ControlResult run_and_stamp(const Context& context, const ControlRequest& request, Control control) {
    ControlResult result = run_asking(context, request, control);
    // A stopped run or one with deviations leaves the earlier stamp as it was.
    if (result.status == ControlStatus::clean) stamp_as_controlled(context, request);
    return result;
}

}  // namespace

ControlInstruction instruction_for(const Context& context, bool of_budget_activity, const QString& inn) {
    if (!of_budget_activity) return ControlInstruction::institutions;
    const bool consolidates_budgets = context.consolidates_budgets();
    // The test for an empty `inn` comes first: with several organisations chosen it would
    // otherwise equal a budget code that is not filled in.
    return consolidates_budgets && !inn.isEmpty() && inn == context.KodB() ? ControlInstruction::consolidated_report
                                                                           : ControlInstruction::budget_reports;
}

QString control_title(ControlInstruction instruction) {
    // Indexed by the value of the enumeration, so the order must follow `ControlInstruction`, and
    // a new instruction needs a suffix here.
    static constexpr QStringView suffixes[]{u"пр.191. ", u"УФиНП пр.191. ", u"пр.33. "};
    return "Междокументный контроль " + suffixes[int(instruction)].toString();
}

QString institutions_result_title(const ControlResult& result) {
    const bool to_correct = !result.rows
                                 .filter([&](ConstRow row) {
                                     // Over several organisations only the total rows are looked
                                     // at; for a single one, every row is.
                                     return (!result.vsego || is_over_all_organisations(row)) && is_deviation_row(row);
                                 })
                                 .empty();
    return control_title(ControlInstruction::institutions).trimmed() + "      " +
           (to_correct ? "Исправьте ошибки." : "Ошибок нет.");
}

ControlResult run_current_control(const Context& context, ControlInstruction instruction,
                                  const ControlRequest& request) {
    // The last branch takes whatever is neither of the two named instructions, so a new one would
    // run `mdkst` until it is given its own.
    return run_and_stamp(context, request,
                         instruction == ControlInstruction::consolidated_report ? mdkuf
                         : instruction == ControlInstruction::institutions      ? mdkst33
                                                                                : mdkst);
}

ControlResult run_control_with_last_year(const Context& context, ControlInstruction instruction,
                                         const ControlRequest& request) {
    return run_asking(context, request,
                      instruction == ControlInstruction::consolidated_report ? mdkgoduf
                      : instruction == ControlInstruction::institutions      ? mdkgod33
                                                                             : mdkprgod);
}

QString last_year_obstacle(const Context& context) {
    // A blank path and a path under which no last year is found get different messages, so the
    // blank one is tested first.
    if (context.settings.qmembase.puthpg_bas.trimmed().isEmpty()) {
        return "В Сервисе не установлен путь к базе данных прошлого года";
    }
    return context.last_year() ? QString() : u"В Сервисе неверно установлен путь к базе данных прошлого года"_s;
}

}  // namespace zelmina
