// "Свод": entering it, calculating it and leaving it.

#include "storage/year_folder.h"
#include "ui/main/consolidation_bar.h"
#include "ui/main/main_window.h"
#include "ui/main/organisation_choice.h"
#include "ui/main/organisation_panel.h"
#include "ui/main/report_frame.h"
#include "ui/main/view_bar.h"

namespace zelmina {

std::set<int> MainWindow::organisations_with_report() const {
    const FormRow& form = report()->form();
    const RowTest& own = report()->description().dop_usl_vib;
    Selection saved{.month = month_,
                    .where = [&](ConstRow row) { return form.selector.matches(row) && (!own || own(row)); }};
    if (form.selector.empty() && !own) saved.columns = {col::org_id};
    const std::vector<int> ids = context().folder().read(form.param_str, saved).values(col::org_id);
    return {ids.begin(), ids.end()};
}

// Nothing, with the reason told, when no organisation of the tab's kind has saved the report: the same form saved
// under another kind of support is no part of this tab's consolidation.
std::optional<Scope> MainWindow::consolidation_scope(const std::set<int>& selected) {
    const std::set<int> saved = organisations_with_report();
    Scope scope = entry_scope(0, month_);
    const OrganisationFilter of_tab{scope.tab};
    const auto count = std::ranges::count_if(panel_->listed(), [&](const Organisation& each) {
        return each.in_consolidation() && saved.contains(each.id) && of_tab.passes(each);
    });
    if (count == 0) {
        context().dialogs().inform({"Для расчета нет данных", "Прерывание"});
        return std::nullopt;
    }
    for (const Organisation& member : select_orgs(context(), panel_->listed(), {selected, scope.tab, count == 1})) {
        scope.members.push_back(member.id);
    }
    reported_members_ = std::ranges::count_if(scope.members, [&](int id) { return saved.contains(id); });
    return scope;
}

void MainWindow::enter_consolidation() {
    if (consolidating_ || !offer_saving()) return;
    frame().consolidation_bar().set_linear();
    start_consolidation({});
    if (consolidating_) panel_->clear_filter();
}

void MainWindow::start_consolidation(const std::set<int>& selected) {
    const std::optional<Scope> scope = consolidation_scope(selected);
    if (!scope) return;
    if (selected.empty()) panel_->set_organisation(0);
    frame().consolidation_bar().set_report(*report());
    consolidating_ = true;
    if (!frame().consolidate(*scope, Layout::keys)) leave_consolidation();
}

void MainWindow::leave_consolidation() {
    if (!consolidating_) return;
    const std::vector<int>& members = report()->scope().members;
    const int org_id = members.size() == 1 ? members.front() : 0;
    frame().load(entry_scope(org_id, month_));
    consolidating_ = false;
    panel_->set_organisation(org_id);
}

void MainWindow::consolidate(std::optional<Layout> layout) {
    // The months are compared in roubles with every line in view, and the switches say so before anything is asked.
    if (layout == Layout::by_month) {
        frame().view_bar().reset_units();
        frame().show_zero_and_total_rows();
    }
    const std::optional<Scope> scope = consolidation_scope(panel_->selected());
    if (!scope) return leave_consolidation();
    const ConsolidationBar& options = frame().consolidation_bar();
    const Layout chosen = layout.value_or(options.is_cross() ? Layout::by_organisation : Layout::linear);
    // Without the column to spread nothing is worked out, and the consolidation on the screen stays as it was.
    if (one_of(chosen, Layout::by_organisation, Layout::by_month) && options.column().empty()) {
        return context().dialogs().inform({"Не выбрана колонка для расчёта суммы", "Прерывание"});
    }
    const Progress busy(context().dialogs(), "Расчет свода");
    frame().consolidate(*scope, chosen);
}

}  // namespace zelmina
