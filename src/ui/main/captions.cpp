#include "ui/main/captions.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "ui/main/consolidation_bar.h"
#include "ui/main/main_tool_bar.h"
#include "ui/main/main_window.h"
#include "ui/main/report_frame.h"

namespace zelmina {
namespace {

QString short_name(const QString& form_name) {
    const QString name = form_name.simplified();
    // The short name ends in a blank of its own, so that it stands apart from the organisation's name by two.
    if (name.contains(u"0503") && name.contains(u'(')) return name.section(u'(', 0, 0) + u' ';
    return name.section(u' ', 0, 1) + "... ";
}

QString version_text() {
    const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    return "Версия от " + date_text(built.date()) + "  " + time_text(built.time());
}

QString date_of(const creport& report) {
    return u"%1 %2 г."_s.arg(report_date_text(report.month())).arg(report.context().report_date(report.month()).year());
}

// The one organisation whose figures are shown, also when it is consolidated alone.
std::optional<Organisation> sole_organisation(const creport& report) {
    if (report.org_id()) return report.organisation();
    if (report.scope().members.size() != 1) return std::nullopt;
    const Organisations directory(report.context().folder());
    const Organisation* member = directory.find(report.scope().members.front());
    return member ? std::optional(*member) : std::nullopt;
}

}  // namespace

QString window_caption(const MainWindow& window) {
    const WindowState state = window.state();
    QString prefix;
    if (state.view_only) prefix = state.all_kinds ? "Вкладка \"Все\" в режиме просмотра. " : "Режим просмотра. ";
    const Organisation chosen = window.organisation() ? *window.organisation() : Organisation();
    const QStringList parts =
        window.report() ? QStringList{short_name(window.report()->form().form_name), chosen.org_name, chosen.inn}
                        : QStringList{"ЗЕЛМИНА. " + version_text(), chosen.inn, chosen.org_name};
    return (prefix + parts.join(u' ')).trimmed().left(254);
}

QString report_subtitle(const MainWindow& window) {
    const creport* report = window.report();
    if (!report) return {};
    if (window.state().consolidating) {
        return u"Свод %1, организаций с отчетом: %2 из %3"_s.arg(date_of(*report))
            .arg(window.reported_members())
            .arg(report->scope().members.size());
    }
    if (!report->org_id()) {
        return window.state().can_consolidate ? "Выберите организацию в списке или нажмите «Свод»"
                                              : "Выберите организацию в списке";
    }
    // Rows that the opening laid out of the saved forms are no saved report either.
    const bool unsaved =
        (report->changed() && window.state().editing()) || (!report->saved() && !report->rows().empty());
    const QString note = unsaved ? " — не сохранен" : report->rows().empty() ? " — отчета нет" : "";
    return report->organisation().org_name + ", " + date_of(*report) + note;
}

QString status_hint(const MainWindow& window) {
    if (window.report()) {
        // The place in the grid, once it has a row to be on; an empty report says what can still be done with it.
        if (window.state().shows_figures() && window.frame().grid().current_row()) return window.frame().status_text();
        return "  Возможен пересчет итогов по отчету для всех организаций ";
    }
    // A node clicked after the organisation speaks for itself: a node of forms offers their import, any other the
    // totals of a report for all organisations.
    const std::optional<FormRow>& form = window.chosen_form();
    if (form && !window.organisation_chosen_last()) {
        if (!form->form_num.startsWith(u"05")) return "  Возможен пересчет итогов по отчету для всех организаций ";
        if (form->parent_n.isEmpty()) return "  Для организации возможен импорт отчетов для всех форм ";
        return "  Для организации возможен импорт всех отчетов для формы " + form->form_num;
    }
    if (window.organisation())
        return "  Для организации возможен пересчет итогов, импорт, экспорт отчетов по всем формам ";
    // Closing the control leaves none chosen: the accountant learns it here, before a command refuses.
    return window.state().control_open ? QString() : "  Организация не выбрана";
}

QString quick_report_title(const MainWindow& window) {
    const creport& report = *window.report();
    const FormRow& form = report.form();
    QString title = form.is_account() ? "ф." + form.parent_n + u'.' + form.form_num
                                      : QString(form.form_name.trimmed() + u'.').replace("..", ".");
    const ConsolidationBar& options = window.frame().consolidation_bar();
    if (window.state().consolidating && options.is_cross()) title += u' ' + options.column_caption();
    title += u' ' + date_of(report);
    if (const auto organisation = sole_organisation(report)) {
        title += u' ' + organisation->org_name;
        if (!organisation->plat_mark.isEmpty()) title += " /" + organisation->plat_mark;
    }
    return title;
}

}  // namespace zelmina
