// Choosing the form, the tab, the organisation and the month.

#include <QScopeGuard>
#include <QStatusBar>

#include "base/error.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "storage/year_folder.h"
#include "ui/dictionaries/open_editor.h"
#include "ui/main/commands/commands.h"
#include "ui/main/form_tree.h"
#include "ui/main/main_window.h"
#include "ui/main/organisation_panel.h"
#include "ui/main/report_frame.h"

namespace zelmina {
namespace {

bool is_of_reports(const FormRow& form) {
    return one_of(form.form_type, 1, 2, 3);
}

// The four folders of reports that the control runs over. The folder of the consolidated schemes is of reports too,
// but holds only editors.
bool is_group_of_reports(const FormRow& form) {
    return one_of(form.form_num, u"0503kv", u"0503m", u"0503a", u"0503kons");
}

bool is_same(const FormRow& left, const FormRow& right) {
    return left.form_num == right.form_num && left.parent_n == right.parent_n;
}

// The status bar says so for as long as the result is kept.
[[nodiscard]] auto passing_status(QStatusBar* bar, const QString& text) {
    bar->showMessage(text);
    bar->repaint();
    return qScopeGuard([bar] { bar->clearMessage(); });
}

}  // namespace

Scope MainWindow::entry_scope(int org_id, int month) const {
    return {.org_id = org_id, .month = month, .tab = kind() ? kind()->plat_mark : QString(), .all_kinds = !kind()};
}

bool MainWindow::offer_saving(const QString& question) {
    if (!state().must_offer_saving()) return true;
    const Answer answer = context().dialogs().ask({.text = question, .can_cancel = true});
    return answer == Answer::no || (answer == Answer::yes && save_report());
}

bool MainWindow::close_report() {
    if (!report()) return true;
    if (!offer_saving()) return false;
    const Scope scope = report()->scope();
    frame().close_report();
    if (std::exchange(consolidating_, false))
        panel_->set_organisation(scope.members.size() == 1 ? scope.members[0] : 0);
    panel_->set_marked({});
    return true;
}

void MainWindow::choose_node(const FormRow& form, bool is_group) {
    if (!run_.archives.korrektirovka_struktur && form.class_name != NodeClass::fset) {
        context().dialogs().inform(
            {"Выберите меню <СЕРВИС>, <Установки и функции>.\nВыполните <Корректировку структуры БД>.", "Внимание!"});
    }
    // A search runs over the report on the screen: a click beside it only ends it, and the next click is the choice.
    if (frame_ && frame_->grid().close_find_window()) return;
    if (report() && is_same(form, report()->form())) return;
    // While the control is open a form is only a way back from it: the click closes it and opens nothing, so that
    // the control's choice of organisations does not become the report's. Its groups of reports keep it open.
    if (control_window_ && !is_group_of_reports(form) && is_of_reports(form)) return void(delete control_window_);
    if (!makes_way_for(form, is_group)) return;
    chosen_form_ = form;
    organisation_chosen_last_ = false;
    if (!is_group) open_node(form);
}

// Closes what cannot stay beside the node. An open report stays under an editor and a workbook.
bool MainWindow::makes_way_for(const FormRow& form, bool is_group) {
    delete shown_panel_;
    if (!is_group_of_reports(form)) delete control_window_;
    if (is_group) return !is_of_reports(form) || close_report();
    return !one_of(form.class_name, NodeClass::fset, NodeClass::f_oper_data_cont) || close_report();
}

void MainWindow::open_node(const FormRow& form) {
    switch (form.class_name) {
        case NodeClass::base_frame: return open_report(form);
        case NodeClass::f_voc: return edit_table(form.param_str);
        case NodeClass::CreateExcel: return open_workbook(*this, form, false);
        case NodeClass::f_oper_data_cont: return show_operational_data(*this);
        case NodeClass::fset: {
            clear_organisations();
            // Under the settings the window shows what holds: a report saved and closed on the way in is gone.
            refresh();
            const int report_month = context().ReportMonth();
            // Applied settings bring the window back to their report month, whichever month it was showing.
            if (open_settings(*this) || context().ReportMonth() != report_month) month_ = context().ReportMonth();
            return reload();
        }
        case NodeClass::none: return;
    }
}

void MainWindow::open_report(const FormRow& form) {
    if (!has_report_class(form)) throw Error("Объект не доступен\n" + not_available(form.label()).message());
    if (consolidating_ && !form.handling.sum_of_budgets) {
        frame().close_report();
    } else if (!close_report()) {
        return;
    }
    panel_->set_marked({});
    chosen_form_.reset();
    const auto busy = passing_status(
        statusBar(), consolidating_ ? "Выполняется формирование параметров свода." : "Выполняется выбор отчёта.");
    if (!context().folder().has(form.param_str)) {
        throw Error("Форма " + resolve_path(context().BasePath(), form.param_str + ".dbf") +
                    " недоступна.\nВозможно, Вы не выполнили в меню СЕРВИС\nкорректировку структуры базы данных.");
    }
    // Until the new form is consolidated, none of its organisations is counted as having reported.
    reported_members_ = 0;
    frame().open(make_report(context(), form, entry_scope(organisation() ? organisation()->id : 0, month_)));
    if (std::exchange(consolidating_, false) && state().can_consolidate) start_consolidation(panel_->selected());
}

void MainWindow::edit_table(const QString& table) {
    const int line = report() ? report_line_of(report()->rows()) : 0;
    open_editor(context(), {.table = table, .month = month_, .report_open = report() != nullptr, .report_line = line},
                this);
    reload();
    if (!report()) return;
    if (report()->org_id() && !organisation() && offer_saving()) return frame().load(entry_scope(0, month_));
    frame().reread_scheme();
}

void MainWindow::reload() {
    panel_->reload();
    tree_->set_nodes(build_tree(context(), kind()));
}

// Folding any group ends a consolidation; folding the one that holds the report closes it.
void MainWindow::fold(const QTreeWidgetItem* group) {
    leave_consolidation();
    for (const QTreeWidgetItem* item = report() ? tree_->item_of(report()->form()) : nullptr; item;
         item = item->parent()) {
        if (item == group && close_report()) chosen_form_.reset();
    }
}

// The report stays open for the organisation of the same INN under the other kind of support. A choice of several
// is made anew under the other kind, so its filter goes too.
void MainWindow::choose_tab(int tab) {
    if (!offer_saving()) return;
    const QString inn = organisation() ? organisation()->inn : QString();
    const std::optional<FormRow> form = report() ? std::optional(report()->form()) : std::nullopt;
    if (state().consolidating || state().control_open) panel_->clear_filter();
    if (report()) frame().close_report();
    consolidating_ = false;
    chosen_form_.reset();
    panel_->set_marked({});
    panel_->set_tab(tab);
    panel_->set_organisation(kind() && !inn.isEmpty() ? panel_->shown_with_inn(inn) : 0);
    tree_->set_nodes(build_tree(context(), kind()));
    if (form && kind() && !inn.isEmpty() && tree_->item_of(*form)) open_report(*form);
    refresh();
}

void MainWindow::choose_organisation(int id) {
    if (consolidating_ || !offer_saving()) return;
    panel_->set_organisation(id);
    organisation_chosen_last_ = true;
    if (report()) frame().load(entry_scope(id, month_));
    // What follows in the same command, such as a calculation and its result, happens under the new choice.
    refresh();
}

void MainWindow::clear_organisations() {
    if (!offer_saving()) return;
    panel_->set_organisation(0);
    panel_->set_marked({});
    panel_->clear_filter();
    if (report() && !consolidating_) frame().load(entry_scope(0, month_));
}

void MainWindow::mark_organisations(bool on) {
    panel_->set_marked({});
    if (!on) return;
    if (!report()) return context().dialogs().inform({"Для выделения организаций выберите отчет", "Возврат"});
    if (!context().folder().has(report()->form().param_str)) {
        return context().dialogs().inform({"Выполните в меню СЕРВИС корректировку структуры базы данных."});
    }
    const auto busy = passing_status(statusBar(), "Производится выборка отчетов...");
    panel_->set_marked(organisations_with_report());
}

// A consolidation stays as it is until it is calculated again.
void MainWindow::choose_month(int month) {
    if (month == month_ || !offer_saving("Сохранить изменения ?")) return;
    if (report() && !consolidating_) frame().load(entry_scope(report()->org_id(), month));
    month_ = month;
    panel_->set_marked({});
}

// One press leaves the consolidation, the next closes the report, the next offers to quit.
void MainWindow::close_step() {
    if (consolidating_) return leave_consolidation();
    if (!report() && !shown_panel_) return void(close());
    delete shown_panel_;
    if (close_report()) chosen_form_.reset();
}

}  // namespace zelmina
