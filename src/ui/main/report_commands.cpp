// The buttons that work on the open report, or on saved ones.

#include <QScopedValueRollback>

#include "app/turnover_files.h"
#include "output/explanatory_note.h"
#include "reports/engine/batch.h"
#include "ui/common/raw_table_window.h"
#include "ui/main/commands/commands.h"
#include "ui/main/main_window.h"
#include "ui/main/report_frame.h"
#include "ui/main/view_bar.h"

namespace zelmina {

// Returns whether the report says the saving was done, so a caller can stop when it was not. run()
// tells the report's own messages first, and the notice follows only on success.
bool MainWindow::save_report() {
    const bool saved = frame().run(&creport::save_click).done;
    if (saved) context().dialogs().notice("Выполнено сохранение отчета");
    return saved;
}

void MainWindow::total_report() {
    // Outside entry the same button works on saved reports, and the open rows are left alone.
    if (!state().entering()) return recalculate_saved_reports();
    if (report()->rows().empty()) return;
    frame().run(&creport::total);
    context().dialogs().notice("Выполнен пересчет итогов");
}

// The open form of every organisation, or every form of the chosen one.
void MainWindow::recalculate_saved_reports() {
    // With a report open its form is the request; with none, the chosen organisation's id is, so
    // one must be chosen by then.
    BatchRequest request{.month = month_};
    if (report()) {
        request.open_form = report()->form();
    } else {
        request.gid = {organisation()->id};
    }
    const BatchResult result = glob_itog(context(), request);
    if (result.declined) return;
    result.told.show(context().dialogs());
    context().dialogs().inform({result.text, "Пересчет итогов"});
}

void MainWindow::delete_report() {
    Dialogs& dialogs = context().dialogs();
    // Without an open report the button concerns the explanatory note: a yes opens the chosen
    // form's workbook with true as the last argument.
    if (!report()) {
        if (!organisation()) return;
        const Question question{
            .text = "Удалить файл с пояснительной запиской для его переформирования?",
            .title = explanatory_note_path(context(), chosen_form_->param_str, organisation()->inn, month_),
            .preselected = Answer::no};
        if (dialogs.confirm(question)) open_workbook(*this, *chosen_form_, true);
        return;
    }
    // Whatever the answer, the report is shown in roubles again, as every report button leaves it.
    frame().view_bar().reset_units();
    if (!dialogs.confirm({.text = "Удалить отчет?", .preselected = Answer::no})) return;
    // The empty Outcome names no focus, so run() just shows the rows that are left.
    frame().run([](creport& report) {
        report.delete_click();
        return Outcome();
    });
    frame().show_all_rows();
    dialogs.notice("Выполнено удаление отчета");
}

void MainWindow::calculate_report() {
    if (consolidating_) return consolidate();
    // Early in a year the report month's postings may be left only in a kept copy.
    const QString postings = main_fil(context(), report()->organisation().inn).dfoxusf;
    // Holds for the calculation below; the former folder comes back when the function is left, by
    // an exception too.
    const QScopedValueRollback folder(context().workplace.dfoxusf, postings);
    frame().run([](creport& report) { return report.calculate(); });
}

void MainWindow::show_tables() {
    const bool editable = state().editing();
    const auto edit = [this](const GridEdit& cell) { report()->edit(cell.row, cell.column, cell.value); };
    show_raw_rows(this, report()->form().label(), consolidating_ ? frame().grid().rows() : report()->rows(),
                  editable ? std::function(edit) : nullptr);
    // The edits went straight to the report, so an empty command makes run() show its rows in the
    // grid again.
    if (editable) frame().run([](creport&) { return Outcome(); });
    show_raw_table(this, context().folder(), report()->form().param_str, editable, [this](ConstRow row) {
        return row[col::org_id] == report()->org_id() && row[col::month_n] == month_;
    });
    // Loading puts the saved rows in place of the report's, so it waits until nothing unsaved
    // would be lost.
    if (editable && !report()->changed()) frame().load(report()->scope());
}

}  // namespace zelmina
