#include "control/control.h"

#include "base/error.h"
#include "control/checks/checks.h"
#include "control/formula_control.h"
#include "control/institution_control.h"
#include "control/last_year_side.h"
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
    bool outlasts_stop = false;  // whoever called
    // Formulas tested after a stop that find nothing say so all the same; the run still does not pass.
    bool clean_formulas_said_after_stop = false;
    // The notice that the run is under way waits for the preliminary checks, which show what they find and ask.
    bool notice_after_checks = false;
    // A control between the years maps the organisations of both years so, and takes its kinds of budget from it.
    YearMap::Kinds (*between_years)(const ControlRun&) = nullptr;
    QString (*digits)(const ControlRun&) = nullptr;
    // Throws when last year's side has nothing to compare with.
    void (*needs_of_last_year)(const ControlRun&) = nullptr;
    // What a run makes sure of in the year folder before it reads the directory.
    void (*completes_folder)(const Context&) = nullptr;
    // Who takes part, where the subject's own rule does not say it.
    void (*maps_organisations)(ControlRun&) = nullptr;
};

// `wait` holds the notice that the run is under way, or gets it once the preliminary checks are done.
ControlResult carry_out(const ControlDescription& control, ControlRun& run, std::optional<Waiting>& wait) {
    if (control.maps_organisations) control.maps_organisations(run);
    if (control.between_years) {
        run.last_year = std::make_shared<LastYearSide>(run, control.between_years(run));
        if (control.digits) run.prvidbud = control.digits(run);
        if (control.needs_of_last_year) control.needs_of_last_year(run);
    }
    if (run.participants.empty()) throw Error("В справочнике нет организаций, отчеты которых проверяет этот контроль.");
    const bool is_stopped = !control.preliminary_checks(run);
    if (!wait) wait.emplace(run.context.dialogs(), control.while_running);
    const bool goes_on =
        control.outlasts_stop || (control.export_outlasts_stop && run.request.caller == ControlCaller::export_window);

    ControlResult result = !is_stopped || goes_on ? control.test_formulas(run) : ControlResult();
    if (is_stopped && result.status != ControlStatus::deviations) result.status = ControlStatus::stopped;
    return result;
}

ControlResult run_control(const ControlDescription& control, const Context& context, const ControlRequest& request,
                          FindingSink& sink) {
    Dialogs& dialogs = context.dialogs();
    ControlResult result;
    std::optional<ControlRun> run;
    try {
        // Even a run that finds no formulas leaves the directory complete.
        if (control.completes_folder) control.completes_folder(context);
        if (!context.folder().has(control.formula_table)) {
            dialogs.inform({control.without_table});
            return {.reason = control.without_table};
        }
        std::optional<Waiting> wait;
        if (!control.notice_after_checks) wait.emplace(dialogs, control.while_running);
        result = carry_out(control, run.emplace(context, request, sink, control.subject), wait);
    } catch (const Cancelled&) {
        throw;
    } catch (const Error& error) {
        // A refusal that names its title is the run's own word and stands as it is; any other failure says that
        // the control was not made.
        const bool refused = !error.title().isEmpty();
        result.reason = refused ? error.message() : "Контроль не выполнен. " + error.message();
        dialogs.inform({.text = result.reason, .title = error.title(), .icon = refused ? Icon::none : Icon::error});
    }
    if (run) result.findings = run->findings();
    if (result.status == ControlStatus::clean) result.when_clean = control.when_clean;
    const bool formulas_passed =
        result.status == ControlStatus::clean ||
        (control.clean_formulas_said_after_stop && result.status == ControlStatus::stopped && result.evaluated);
    if (formulas_passed && request.caller != ControlCaller::export_window)
        dialogs.inform({control.when_clean, "Контроль выполнен успешно"});
    return result;
}

// The budget reports' organisations: one chosen brings the other kinds of its INN, several bring their own income.
YearMap::Kinds budget_kinds(const ControlRun& run) {
    const SupportKinds& kinds = run.kinds;
    const QString own_income = kinds.plat_mark(Funding::own_income);
    return YearMap::Kinds{.base = kinds.b_plat_mark(),
                          .others = {own_income, kinds.plat_mark(Funding::temporary_disposal)},
                          .others_of_several = {own_income}};
}

// The consolidated report is of the budget code's own organisation alone, in both years.
YearMap::Kinds consolidating_kind(const ControlRun& run) {
    return {.base = run.kinds.b_plat_mark()};
}

// A stop of its preliminary check does not keep the consolidated report's formulas from being tested, nor their
// verdict from being told; it only keeps the run from passing.
ControlDescription consolidated_between_years(ControlResult (*test_formulas)(ControlRun&),
                                              bool (*checks)(ControlRun&)) {
    return {
        .subject = ControlRun::Of::consolidated_report,
        .formula_table = mdkufgod,
        .without_table = "Нет файла контрольных соотношений.",
        .while_running = "Выполняется расчет контрольных соотношений с прошлым годом консолидированного отчета УФ и НП",
        .when_clean = "                   Ошибок нет",
        .preliminary_checks = checks,
        .export_outlasts_stop = true,
        .test_formulas = test_formulas,
        .outlasts_stop = true,
        .clean_formulas_said_after_stop = true,
        .notice_after_checks = true,
        .between_years = consolidating_kind};
}

bool no_checks(ControlRun&) {
    return true;
}

}  // namespace

ControlResult mdkgoduf(const Context& context, const ControlRequest& request, FindingSink& sink) {
    return run_control(consolidated_between_years(test_consolidated_formulas_between_years, mdkgod00), context, request,
                       sink);
}

ControlResult mdkgoduf0(const Context& context, const ControlRequest& request, FindingSink& sink) {
    return run_control(consolidated_between_years(test_consolidated_formulas_between_years_older, no_checks), context,
                       request, sink);
}

ControlResult mdkprgod(const Context& context, const ControlRequest& request, FindingSink& sink) {
    return run_control({.subject = ControlRun::Of::budget_reports,
                        .formula_table = mdkgod,
                        .without_table = "Нет файла контрольных соотношений.",
                        .while_running = "Выполняется расчет контрольных соотношений с прошлым годом по пр.191",
                        .when_clean = "МДК с прошлым годом по пр.191. Ошибок нет",
                        .preliminary_checks = mdkgod0,
                        .export_outlasts_stop = true,
                        .test_formulas = test_formulas_between_years,
                        .outlasts_stop = true,
                        .between_years = budget_kinds,
                        .digits = digits_between_years},
                       context, request, sink);
}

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

ControlResult mdkst33(const Context& context, const ControlRequest& request, FindingSink& sink) {
    return run_control({.subject = ControlRun::Of::institutions,
                        .formula_table = mdk33,
                        .without_table = "Нет файла контрольных соотношений.",
                        .while_running = "Выполняется расчет контрольных соотношений по пр.33",
                        .when_clean = "          По пр.33 ошибок нет",
                        .preliminary_checks = mdkst033,
                        .export_outlasts_stop = true,
                        .test_formulas = test_institution_formulas,
                        .completes_folder = complete_institutions,
                        .maps_organisations = map_institutions},
                       context, request, sink);
}

ControlResult mdkgod33(const Context& context, const ControlRequest& request, FindingSink& sink) {
    return run_control(
        {.subject = ControlRun::Of::institutions,
         .formula_table = mdkgod33_table,
         .without_table = "Нет файла контрольных соотношений.",
         .while_running = "Выполняется расчет контрольных соотношений с прошлым годом по пр.33. Подождите...",
         .when_clean = "МДК с прошлым годом по пр.33. Ошибок нет",
         .preliminary_checks = mdkgod033,
         .export_outlasts_stop = true,
         .test_formulas = test_institution_formulas_between_years,
         .outlasts_stop = true,
         .between_years = institution_kinds_between_years,
         .digits = institution_digit,
         .needs_of_last_year = require_institutions_last_year,
         .maps_organisations = choose_institution},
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
