#include "control/control.h"

#include "base/error.h"
#include "control/checks/checks.h"
#include "control/formula_control.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

// What sets one control apart from another.
struct ControlDescription {
    ControlRun::Of subject;
    QStringView formula_table;
    QString without_table, while_running, when_clean;
    bool (*preliminary_checks)(ControlRun&);
    bool export_outlasts_stop;  // called from the export, it tests the formulas even after a stop
    ControlResult (*test_formulas)(ControlRun&);
};

ControlResult carry_out(const ControlDescription& control, ControlRun& run) {
    if (run.participants.empty()) throw Error("В справочнике нет организаций, отчеты которых проверяет этот контроль.");
    const bool is_stopped = !control.preliminary_checks(run);
    const bool goes_on = control.export_outlasts_stop && run.request.caller == ControlCaller::export_window;

    ControlResult result = !is_stopped || goes_on ? control.test_formulas(run) : ControlResult();
    if (is_stopped && result.status != ControlStatus::deviations) result.status = ControlStatus::stopped;
    return result;
}

ControlResult run_control(const ControlDescription& control, const Context& context, const ControlRequest& request,
                          FindingSink& sink) {
    Dialogs& dialogs = context.dialogs();
    if (!context.folder().has(control.formula_table)) {
        dialogs.inform({control.without_table});
        return {.reason = control.without_table};
    }
    dialogs.notice(control.while_running);

    ControlResult result;
    std::optional<ControlRun> run;
    try {
        result = carry_out(control, run.emplace(context, request, sink, control.subject));
    } catch (const Cancelled&) {
        throw;
    } catch (const Error& error) {
        result.reason = "Контроль не выполнен. " + error.message();
        dialogs.inform({.text = result.reason, .icon = Icon::error});
    }
    if (run) result.findings = run->findings();
    if (result.status == ControlStatus::clean) dialogs.inform({control.when_clean, "Контроль выполнен успешно"});
    return result;
}

}  // namespace

ControlResult mdkst(const Context& context, const ControlRequest& request, FindingSink& sink) {
    return run_control({.subject = ControlRun::Of::budget_reports,
                        .formula_table = immdk,
                        .without_table = "Нет файла контрольных соотношений.",
                        .while_running = "Выполняется расчет контрольных соотношений по пр.191",
                        .when_clean = "            По пр.191 ошибок нет",
                        .preliminary_checks = mdkst0,
                        .export_outlasts_stop = true,
                        .test_formulas = test_budget_formulas},
                       context, request, sink);
}

ControlResult mdkuf(const Context& context, const ControlRequest& request, FindingSink& sink) {
    return run_control({.subject = ControlRun::Of::consolidated_report,
                        .formula_table = immdk1,
                        .without_table = "Выполните в Сервисе Обновление схем отчетов",
                        .while_running = "Выполняется расчет контрольных соотношений консолидированного отчета УФ и НП",
                        .when_clean = "           В УФиНП ошибок нет",
                        .preliminary_checks = mdkst0uf,
                        .export_outlasts_stop = false,
                        .test_formulas = test_consolidated_formulas},
                       context, request, sink);
}

}  // namespace zelmina
