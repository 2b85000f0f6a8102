/*
 * Runs a control for the chosen organisations and period, either within the year or against last
 * year, and turns its result into a caption, an outcome text or a table of deviations. Both runs
 * close the old view, set the caption and a provisional outcome, then pass the result to show().
 * Deviations go to a DrillDown, whose levels show_level puts into the shared ResultArea one at a
 * time. When that area loses its view or the tab of the organisation panel changes, the run is
 * forgotten.
 */
#include "ui/control/control_page.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

#include "base/error.h"
#include "base/text.h"
#include "control/drill_down.h"
#include "ui/common/look.h"
#include "ui/control/result_area.h"
#include "ui/control/result_columns.h"
#include "ui/main/main_window.h"
#include "ui/main/organisation_panel.h"

namespace zelmina {
namespace {

using namespace control_col;

bool is_between_years(const Table& rows) {
    // Separator rows are passed over, so a year in one of them does not count; an empty table is
    // not between years.
    return rows.any([](ConstRow row) { return !is_blank(row[ngod]) && !is_separator_row(row); });
}

// A run between the years shows whose figure each operand is: a year, or the date it stands for. The list names no
// organisation: one organisation's rows are all its own (an institution's kinds summed into the figures of its base
// row), and the rows of several are their totals until one line is opened for every organisation.
GridColumns result_columns(DrillDown::Level level, const Table& rows) {
    GridColumns columns = operand_columns();
    if (is_between_years(rows)) {
        // The period goes in as the fourth column, so operand_columns() must give at least three.
        columns.insert(columns.begin() + 3, {ngod, level == DrillDown::Level::list ? "Период" : "Год", 76});
    }
    if (level == DrillDown::Level::list) {
        // The figures give the comment what they hold beyond their values, so that it is read on few lines.
        columns.insert(columns.end(), {{treb, "Допустимо. Требуются пояснения", 90},
                                       {.column = coment, .caption = "Комментарий", .width = 440, .wraps = true},
                                       {datai, "Дата"}});
    }
    if (level == DrillDown::Level::line) columns.push_back({korg, "Наименование", 380});
    return columns;
}

// A run that shows no result says what it came to, so that a stop is taken neither for a run never started nor for
// one that passed.
QString outcome_of(const ControlResult& result) {
    switch (result.status) {
        case ControlStatus::clean: return "Контроль выполнен успешно. " + result.when_clean.trimmed();
        case ControlStatus::stopped: {
            QString text = u"МДК не пройден: контроль остановлен на расхождении предварительной проверки"_s;
            // The last finding is the one quoted. With the message "X" and no formulas evaluated,
            // the text ends: «X». Формулы не проверялись.
            if (!result.findings.empty()) text += " «" + result.findings.back().message.trimmed() + "»";
            return text + (result.evaluated ? ". По формулам отклонений нет." : ". Формулы не проверялись.");
        }
        case ControlStatus::not_run: return result.reason.isEmpty() ? u"Контроль не выполнен."_s : result.reason;
        // Deviations have no outcome text, since their table is shown instead.
        case ControlStatus::deviations: break;
    }
    return {};
}

// Shows the level where the DrillDown now stands. The view's two actions move that same object and
// call this function again, so the view is rebuilt from it at each step. They share ownership of
// the result, which thus lives as long as a view can still move through it, but hold the area by
// reference, so the area must outlive them.
void show_level(ResultArea& area, const std::shared_ptr<DrillDown>& result, const QString& subtitle) {
    ControlView view{.title = result->title(),
                     .subtitle = subtitle,
                     .rows = result->rows(),
                     .columns = result_columns(result->level(), result->rows()),
                     .filter = result->filter(),
                     .colour = deviation_colour,
                     // The operands' periods leave the paper no room: such a result goes to the quick report.
                     .prints_to_excel = is_between_years(result->rows()),
                     // The organisations' names take what the figures leave, without scrolling sideways.
                     .filling = result->level() == DrillDown::Level::line ? ColumnName(korg) : ColumnName(),
                     .filling_is_cut = true};
    if (result->has_levels()) {
        view.go_down = [&area, result, subtitle](std::size_t row) {
            result->go_down(row);
            show_level(area, result, subtitle);
        };
    }
    if (result->level() != DrillDown::Level::list) {
        view.go_back = [&area, result, subtitle] {
            // The row number belongs to the upper level, so it can be made current only after that
            // level's rows are back in the grid.
            const std::size_t row = result->go_back();
            show_level(area, result, subtitle);
            area.grid().set_current(row);
        };
    }
    area.show_view(std::move(view));
}

}  // namespace

ControlPage::ControlPage(MainWindow& window, ResultArea& area)
    : window_(window), area_(area), periods_(new QButtonGroup(this)) {
    leave_room_in_buttons(*this);
    auto* layout = new QHBoxLayout(this);
    const auto add_button = [&](const QString& text, void (ControlPage::*work)()) {
        auto* button = new QPushButton(text);
        button->setToolTip("Запустить междокументный контроль");
        // The work runs inside the window's command(), not straight from the click.
        connect(button, &QPushButton::clicked, this, [this, work] { window_.command([&] { (this->*work)(); }); });
        layout->addWidget(button);
        return button;
    };
    const auto add_period = [&](ControlPeriod period, const QString& text, const QString& tip) {
        auto* option = new QRadioButton(text);
        option->setToolTip(tip);
        // The button's id is the period's own value, which request() casts back from checkedId().
        periods_->addButton(option, int(period));
        layout->addWidget(option);
    };

    QPushButton* run = add_button("!", &ControlPage::run_current);
    run->setStyleSheet("QPushButton { color: #b00000; font-weight: bold }");
    run->setMinimumWidth(64);
    setFocusProxy(run);
    layout->addSpacing(12);
    add_period(ControlPeriod::monthly, "Месячный", "Выполнить МДК месячных отчетов");
    add_period(ControlPeriod::quarterly, "Квартальный",
               window.context().ReportMonth() == 12 ? "Выполнить МДК годовых отчетов до заключительных оборотов"
                                                    : "Выполнить МДК квартальных отчетов ");
    add_period(ControlPeriod::half_yearly, "Полугодовой", {});
    add_period(ControlPeriod::annual, "Годовой", "Выполнить МДК годовых отчетов после заключительных оборотов");
    layout->addStretch();
    add_button("МДК с прошлым годом", &ControlPage::run_with_last_year);

    // tab_ starts at -1, so this first call goes through for any tab numbered from 0 and checks a
    // period. Without a checked button request() would read the id -1, and show() would have no
    // button to take the text from.
    follow_tab();
    connect(&window, &MainWindow::refreshed, this, &ControlPage::follow_tab);
    // Closing a view can come back here, which is why the runs call close_view() before they set
    // the new caption and outcome; the other way round these would be wiped.
    connect(&area, &ResultArea::view_changed, this, [this] {
        if (!area_.view()) forget_run();
    });
}

void ControlPage::forget_run() {
    run_caption_.clear();
    outcome_.clear();
    has_passed_ = false;
}

// Only budget activity is reported every month.
void ControlPage::follow_tab() {
    const int tab = window_.organisation_panel().tab();
    // exchange stores the new tab and returns the old one. A refresh on the same tab stops here,
    // so it keeps the user's period and the last run's outcome.
    if (std::exchange(tab_, tab) == tab) return;
    // No caption_changed is emitted: ControlWindow refreshes on the same signal, and it connects
    // after this page does, so it reads the cleared values.
    forget_run();
    periods_->button(int(ControlPeriod::monthly))->setEnabled(tab == 0);
    periods_->button(int(period_ending_in(window_.context().ReportMonth())))->setChecked(true);
}

ControlInstruction ControlPage::instruction() const {
    const std::vector<Organisation> chosen = window_.chosen_organisations();
    const bool of_budget_activity = window_.kind() && window_.kind()->vbd == u"1";
    // The kind may be absent, which counts as not budget activity. The INN is passed for exactly
    // one organisation; for none or several it is empty.
    return instruction_for(window_.context(), of_budget_activity, chosen.size() == 1 ? chosen.front().inn : QString());
}

QString ControlPage::caption() const {
    return run_caption_.isEmpty() ? control_title(instruction()) : run_caption_;
}

ControlRequest ControlPage::request() const {
    const std::vector<Organisation> chosen = window_.chosen_organisations();
    return {.period = ControlPeriod(periods_->checkedId()),
            .chosen = chosen,
            .idmy = chosen.size() == 1 ? chosen.front().id : 0,
            .shown_month = window_.month()};
}

void ControlPage::run_current() {
    Q_EMIT run_started();
    area_.close_view();
    const Context& context = window_.context();
    // The request is taken once, before the run, so the run and its titles speak of the same
    // organisations even if the choice changes meanwhile.
    const ControlRequest asked = request();
    run_caption_ = title_of_result(asked);
    Q_EMIT caption_changed();
    // Until the run says otherwise: a failure that breaks it off has been told, and nothing has passed.
    outcome_ = "Контроль не выполнен.";
    const ControlResult result = run_current_control(context, instruction(), asked);
    show(result, instruction() == ControlInstruction::institutions ? institutions_result_title(result)
                                                                   : title_of_result(asked));
}

// Ends both kinds of run. Without deviations no view opens, so caption_changed is what makes the
// window show the outcome. With them the outcome is emptied first, because the table takes its
// place, and the area reports the new view itself.
void ControlPage::show(const ControlResult& result, const QString& title) {
    if (result.status != ControlStatus::deviations) {
        outcome_ = outcome_of(result);
        has_passed_ = result.status == ControlStatus::clean;
        Q_EMIT caption_changed();
        return;
    }
    outcome_.clear();
    const Context& context = window_.context();
    // Reads, for the annual period, "Годовой контроль отчетов на", the report date, then
    // "Выполнен" and the time. It is made once, so every level of the result carries the same
    // time.
    const QString when = u"%1 контроль отчетов на %2. Выполнен %3."_s.arg(
        periods_->checkedButton()->text(), context.report_date(context.ReportMonth()).toString(u"dd.MM.yyyy"),
        context.clock().now().toString(u"dd.MM.yyyy hh:mm"));
    show_level(area_, std::make_shared<DrillDown>(result, title), when);
}

QString ControlPage::title_of_result(const ControlRequest& asked) const {
    // A nonzero idmy means that exactly one organisation was chosen, so front() has an element to
    // return.
    return control_title(instruction()) + (asked.idmy != 0 ? asked.chosen.front().org_name.trimmed() : QString());
}

void ControlPage::run_with_last_year() {
    Q_EMIT run_started();
    const QString obstacle = last_year_obstacle(window_.context());
    // An obstacle ends the run before close_view(), so a result already on show stays, with its
    // caption.
    if (!obstacle.isEmpty()) return window_.context().dialogs().inform({obstacle, "Возврат"});
    area_.close_view();
    const ControlRequest asked = request();
    run_caption_ = title_of_result(asked);
    Q_EMIT caption_changed();
    // Stays as the outcome if the run below is broken off by an exception; otherwise show()
    // replaces or clears it.
    outcome_ = "Контроль не выполнен.";
    show(run_control_with_last_year(window_.context(), instruction(), asked), title_of_result(asked));
}

}  // namespace zelmina
