#include "calc/zapot.h"

#include <optional>

#include "app/form_list.h"
#include "base/dialogs.h"
#include "calc/fillers/dispatch.h"
#include "calc/postings/preparation.h"
#include "calc/postings/readings.h"

namespace zelmina {
namespace {

bool is_budget(const FillerRun& run) {
    return !run.finn.isEmpty() && run.finn == run.context.KodB();
}

bool is_chief_administrator(const FillerRun& run) {
    return !run.finn.isEmpty() && run.finn == run.context.kppp() &&
           one_of(run.context.OrgType(), OrganisationType::administrator, OrganisationType::chief_administrator);
}

Filling left_as_it_is(FillerRun&) {
    return {};
}

// A form that a chief administrator or a budget does not fill from postings, since it stands for a group of others.
struct GroupForm {
    QStringView table;
    Filler of_chief_administrator = left_as_it_is;
    Filler of_budget = nullptr;      // none: from postings
    bool of_financial_body = false;  // `of_budget` is only for a financial body and budgets
};

constexpr GroupForm group_forms[] = {
    {.table = u"g_120", .of_budget = zap120s},
    {.table = u"g_171", .of_chief_administrator = zap160gr, .of_budget = left_as_it_is},
    {.table = u"g_178", .of_budget = left_as_it_is, .of_financial_body = true},
    {.table = u"g_376", .of_budget = left_as_it_is},
    {.table = u"g_771", .of_chief_administrator = zap160gr},
};

// Null when the form is filled from postings, which no form of a chief administrator is.
Filler group_filler(const FillerRun& run) {
    const auto listed = std::ranges::find(group_forms, QStringView(run.fali), &GroupForm::table);
    const GroupForm form = listed == std::end(group_forms) ? GroupForm{} : *listed;
    if (is_chief_administrator(run)) return form.of_chief_administrator;
    return is_budget(run) && (!form.of_financial_body || run.context.OrgType() > OrganisationType::chief_administrator)
               ? form.of_budget
               : nullptr;
}

// The wait's line stands while the form is calculated, and goes with `wait` once the calculation has ended, so that
// what the caller says next is not read under it.
bool prepare(FillerRun& run, std::optional<Waiting>& wait) {
    if (!has_needed_file(run)) return false;
    const bool of_financial_body = is_budget(run) && run.context.OrgType() > OrganisationType::chief_administrator;
    wait.emplace(run.context.dialogs(), of_financial_body ? "Расчёт формы " : "Выполняется расчёт формы ");
    if (!read_month(run, columns_read_for(run.fali))) return false;
    select_postings(run);
    register_organisations(run);
    return true;
}

}  // namespace

Calculation zapot(Context& context, const CalculationOrder& order) {
    const TurnoverReadings once;
    FillerRun run(context, {.fali = order.form.param_str,
                            .finn = order.organisation.inn,
                            .fplat = order.organisation.plat_mark,
                            .f_name125 = order.form.selector.f_chet,
                            .side = order.form.selector.dk,
                            .month = order.month,
                            .choice = postings_for(order.form.param_str)});
    if (const Filler sum = group_filler(run)) return write_back(run, run.fali, sum(run), WriteTarget::open_report);
    std::optional<Waiting> wait;
    if (!prepare(run, wait)) return Calculation::failure();

    Calculation calculation = dispatch(run, WriteTarget::open_report).calculation;
    calculation.replaced = run.replaced;
    if (!run.staged.empty()) {
        calculation.on_save = [staged = std::move(run.staged)](Transaction& change) { staged.write(change); };
    }
    return calculation;
}

std::optional<AllFormsRun> zapot_all_forms(Context& context, const QString& inn, const QString& plat_mark) {
    const TurnoverReadings once;
    FillerRun run(context, {.finn = inn, .fplat = plat_mark, .month = context.ReportMonth()});
    std::optional<Waiting> wait;
    if (group_filler(run) || !prepare(run, wait)) return std::nullopt;

    const Dispatched done = dispatch(run, WriteTarget::base_tables);
    return AllFormsRun{done.rasform, run.q02g, std::move(run.staged)};
}

}  // namespace zelmina
