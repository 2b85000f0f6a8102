#include "exchange/export/export_control.h"

#include "control/control.h"
#include "exchange/export/organisations.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

using Engine = ControlResult (*)(const Context&, const ControlRequest&, FindingSink&);

// The controls of the kinds of support whose reports leave: a chief administrator who sends its own budget reports
// runs no control of its institutions, which would find nothing of theirs, this year or last.
std::vector<Engine> engines_for(const Context& context, const ExportedOrganisations& exported) {
    const SupportKinds kinds(context.folder());
    const auto has_kind = [&](Funding funding) {
        const QString kind = kinds.plat_mark(funding);
        return std::ranges::any_of(exported.chosen, [&](const Organisation& one) { return one.plat_mark == kind; });
    };
    const bool consolidates = context.consolidates_budgets();
    const bool is_own_budget = consolidates && exported.owner.inn == context.KodB();
    const YearFolder* last_year = context.last_year();
    const bool has_last_year = last_year && last_year->has(u"org");

    std::vector<Engine> engines;
    if (has_kind(Funding::state_assignment)) {
        engines.push_back(mdkst33);  // the institutions' reports
        if (has_last_year) engines.push_back(mdkgod33);
    }
    if (has_kind(Funding::budget)) {
        engines.push_back(is_own_budget ? mdkuf : mdkst);  // the budget reports
        if (has_last_year) engines.push_back(is_own_budget ? mdkgoduf : mdkprgod);
    }
    return engines;
}

}  // namespace

ExportControl judge_for_export(const std::vector<ControlResult>& results, bool is_grouped) {
    using Verdict = ExportControl::Verdict;
    ExportControl control;
    bool is_complete = !results.empty(), deviates = false;
    for (const ControlResult& result : results) {
        const bool by_totals = is_grouped && result.vsego;
        deviates = deviates || result.rows.any([&](ConstRow row) {
            return is_deviation_row(row) && (!by_totals || is_over_all_organisations(row));
        });
        is_complete = is_complete && result.evaluated && result.status != ControlStatus::stopped;
        control.by_totals = control.by_totals || by_totals;
        control.rows.append(result.rows);
    }

    control.deviates = deviates;
    const auto is_error = [](ConstRow row) { return is_deviation_row(row) && !is_admissible_deviation(row); };
    if (deviates && control.rows.any(is_error)) {
        control.verdict = Verdict::errors;
    } else if (is_complete) {
        control.verdict = deviates ? Verdict::admissible : Verdict::passed;
    }
    return control;
}

ExportControl control_before_export(const Context& context, const ExportedOrganisations& exported,
                                    const std::vector<OfferedForm>& forms, ControlPeriod period, int month) {
    ControlRequest request{.period = period,
                           .chosen = exported.chosen,
                           .idmy = exported.have_one_inn() ? exported.owner.id : 0,
                           .caller = ControlCaller::export_window,
                           .shown_month = month};
    for (const OfferedForm& offered : forms) request.exported.push_back({offered.form.ei_alias, offered.exp_inc});

    CollectingSink sink(context.dialogs());
    std::vector<ControlResult> results;
    for (const Engine engine : engines_for(context, exported)) results.push_back(engine(context, request, sink));
    ExportControl control = judge_for_export(results, exported.mode != ExportMode::by_organisation);
    control.findings = sink.pages();
    // A control that found nothing speaks only of itself: while another one has found errors, or did not reach its
    // end, its «Ошибок нет» would tell the accountant that the reports are ready to leave.
    if (control.verdict == ExportControl::Verdict::passed) {
        for (const ControlResult& result : results) {
            if (!result.when_clean.isEmpty())
                context.dialogs().inform({result.when_clean, "Контроль выполнен успешно"});
        }
    }
    return control;
}

}  // namespace zelmina
