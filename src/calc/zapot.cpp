#include "calc/zapot.h"

#include "app/form_list.h"
#include "calc/fillers/dispatch.h"
#include "calc/postings/preparation.h"

namespace zelmina {
namespace {

bool is_budget(const FillerRun& run) {
    return !run.finn.isEmpty() && run.finn == run.context.KodB();
}

bool is_chief_administrator(const FillerRun& run) {
    return !run.finn.isEmpty() && run.finn == run.context.kppp() && one_of(run.context.OrgType(), 2, 3);
}

// Whether the form is not filled from postings, since the organisation stands for a group of others.
bool is_of_group(const FillerRun& run) {
    if (is_chief_administrator(run)) return true;
    return is_budget(run) &&
           (one_of(run.fali, u"g_120", u"g_171", u"g_376") || (run.fali == u"g_178" && run.context.OrgType() > 3));
}

Filling group_totals(FillerRun& run) {
    if (is_chief_administrator(run)) return one_of(run.fali, u"g_171", u"g_771") ? zap160gr(run) : Filling{};
    return run.fali == u"g_120" ? zap120s(run) : Filling{};
}

bool prepare(FillerRun& run) {
    const bool of_financial_body = is_budget(run) && run.context.OrgType() > 3;
    run.context.dialogs().notice(of_financial_body ? "Расчёт формы " : "Выполняется расчёт формы ");
    if (!read_month(run, columns_read_for(run.fali))) return false;
    select_postings(run);
    register_organisations(run);
    return true;
}

}  // namespace

Calculation zapot(Context& context, const CalculationOrder& order) {
    FillerRun run(context, {.fali = order.form.param_str,
                            .finn = order.organisation.inn,
                            .fplat = order.organisation.plat_mark,
                            .f_name125 = order.form.selector.f_chet,
                            .month = order.month});
    if (is_of_group(run)) return write_back(run, run.fali, group_totals(run), WriteTarget::open_report);
    if (!prepare(run)) return Calculation::failure();

    Calculation calculation = dispatch(run, WriteTarget::open_report).calculation;
    run.commit();
    calculation.replaced = run.replaced;
    return calculation;
}

std::optional<AllFormsRun> zapot_all_forms(Context& context, const QString& inn, const QString& plat_mark) {
    FillerRun run(context, {.finn = inn, .fplat = plat_mark, .month = context.ReportMonth()});
    if (is_of_group(run) || !prepare(run)) return std::nullopt;

    const Dispatched done = dispatch(run, WriteTarget::base_tables);
    run.commit();
    return AllFormsRun{done.rasform, run.q02g};
}

}  // namespace zelmina
