/*
 * Builds the dialog of working sessions, the month's log and the form statuses, one Grid to a tab.
 * The constructor adds the sessions page first and other code counts on its index 0. The log and
 * the status page come after it, and the filter boxes and tools act on pages that exist by then.
 * With sessions_only set just the first page is made, so log_, status_ and grid_tools_ stay null
 * and neither the filter nor the tool code runs. Striking off a session works on the current row
 * of the first page and then reads the register again.
 */
#include "ui/service/journal_window.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/lookups.h"
#include "app/session.h"
#include "app/stamp_order.h"
#include "base/text.h"
#include "table/columns.h"
#include "ui/common/look.h"
#include "ui/common/messages.h"
#include "ui/common/raw_table_window.h"
#include "ui/common/tool_bar.h"
#include "ui/grid/grid.h"
#include "ui/grid/list_tools.h"
#include "ui/main/main_tool_bar.h"
#include "ui/output/help_panel.h"
#include "ui/service/settings_page.h"
#include "ui/service/status_columns.h"

namespace zelmina {
namespace {

constexpr TextColumn stanc{u"stanc"}, zelm{u"zelm"};
constexpr FlagColumn prosmotr{u"prosmotr"};

// The sessions and the log share this list; they differ in the caption of dat, which the caller
// gives.
GridColumns session_columns(const QString& date_caption) {
    return {{ColumnName(u"fio"), "ФИО", 130},
            {stanc, "Локальная станция"},
            {col::klient, "Клиент"},
            {prosmotr, "Режим просмотра"},
            {ColumnName(u"dat"), date_caption},
            {ColumnName(u"tim"), "Время начала сеанса"},
            {zelm, "Отчетная форма", 290},
            {col::inn, "ИНН"},
            {col::plat_mark, "ВФО"},
            {ColumnName(u"regim"), "Режим работы"},
            {ColumnName(u"timbeg"), "Выбор формы"},
            {ColumnName(u"timend"), "Запись формы"}};
}

}  // namespace

// The two boxes take their text from request_, not from the parameter, which has been moved from
// by then. This works because request_ is declared before them in the class.
gyrnal::gyrnal(const Context& context, JournalRequest request, QWidget* parent)
    : QDialog(parent),
      context_(context),
      request_(std::move(request)),
      pages_(new QTabWidget),
      inn_(new QLineEdit(request_.inn, this)),
      form_name_(new QLineEdit(request_.form_name, this)) {
    setWindowTitle("Протокол работы с БД");
    bold_chosen_caption(*pages_);
    auto* layout = new QVBoxLayout(this);
    // Has to come before the other pages: the strike-off button is shown by page index, and the
    // sessions must be page 0.
    show_sessions();
    if (request_.sessions_only) {
        auto* heading = new QLabel("Открыты сеансы на локальных станциях");
        heading->setStyleSheet("color: darkred; font-weight: bold");
        layout->addWidget(heading);
        // The boxes are children of the dialog from the start but get no layout in this mode. Left
        // visible, they would lie over its corner.
        inn_->hide();
        form_name_->hide();
    } else {
        show_log();
        // The status page exists only when the folder has data_mdk and the month asked for is the
        // report month. Otherwise status_ stays null, which filter_by_boxes() checks.
        if (context.folder().has(u"data_mdk") && request_.month == context.ReportMonth()) show_status();
        // Applies the INN and form name that came with the request, since the boxes were filled
        // before their signals were connected. It uses log_ unchecked, so it must follow
        // show_log().
        filter_by_boxes();
        layout->addWidget(make_tools());
    }

    auto* strike_off = new QPushButton("Снять сеанс");
    strike_off->setToolTip("Очистить дату сеанса станции, которая прекратила работу, не закрыв его");
    // A client with the read-only right sees the sessions but cannot strike one off.
    strike_off->setEnabled(!context.rights.vkl_read);
    auto* leave = new QPushButton("Выход");
    connect(strike_off, &QPushButton::clicked, this, [this] { run_command(this, [this] { strike_off_session(); }); });
    // Page 0 is current when the dialog opens, so the button starts out visible without a first
    // call.
    connect(pages_, &QTabWidget::currentChanged, strike_off, [=](int page) { strike_off->setVisible(page == 0); });
    connect(leave, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(strike_off);
    bottom->addStretch();
    bottom->addWidget(leave);
    for (QPushButton* button : {strike_off, leave}) {
        // In a dialog, Enter in a line edit presses an auto-default button. Without this, Enter in
        // a filter box could close the journal or start a strike-off.
        button->setAutoDefault(false);
        leave_room_in_buttons(*button);
    }
    layout->addWidget(pages_, 1);
    layout->addLayout(bottom);
    if (request_.sessions_only && parent) {
        // Service work waits on this list, so it lies over the window that asked for it, below its title bar.
        setGeometry(parent->window()->geometry());
    } else {
        resize(1280, request_.sessions_only ? 380 : 620);
    }
    sessions_->setFocus();
}

// Every tab is made here, so each page widget is a Grid; show_page_tools() casts on the strength
// of that. A right click on the first header shows the rows the grid holds at that moment.
Grid* gyrnal::add_page(const QString& caption, const QString& excel_title) {
    auto* grid = new Grid;
    grid->excel_title = [excel_title] { return excel_title; };
    on_first_header_right_click(*grid, [this, grid, caption] { show_raw_rows(this, caption, grid->rows()); });
    pages_->addTab(grid, caption);
    return grid;
}

// Called after the pages have been added, because it ends by asking for the tools of the current
// one.
QWidget* gyrnal::make_tools() {
    auto* tools = new QWidget;
    auto* line = new QHBoxLayout(tools);
    line->setContentsMargins({});
    line->addWidget(grid_tools_ = new ToolBar);
    for (const auto& [caption, box] : {std::pair{"ИНН", inn_}, {"Отчет", form_name_}}) {
        line->addSpacing(12);
        line->addWidget(new QLabel(caption));
        line->addWidget(box, box == inn_ ? 1 : 4);
        box->setClearButtonEnabled(true);
        // A long form name then shows its beginning, not its end.
        box->setCursorPosition(0);
        connect(box, &QLineEdit::textChanged, this, &gyrnal::filter_by_boxes);
    }
    auto* help_bar = new ToolBar;
    // The topic follows the tab: index 0 gives FGYR1, index 2 gives FGYR3.
    QAction* help = add_help(context_, *pages_, [this] { return u"FGYR%1"_s.arg(pages_->currentIndex() + 1); });
    help->setToolTip("Помощь");
    help_bar->addAction(help);
    line->addWidget(help_bar);
    connect(pages_, &QTabWidget::currentChanged, this, &gyrnal::show_page_tools);
    // The first tab became current before the signal was connected, so the bar has to be filled
    // once by hand.
    show_page_tools();
    return tools;
}

// One bar serves all the pages. It is emptied and filled with the actions of the current grid, so
// that a button never acts on a page that is out of sight.
void gyrnal::show_page_tools() {
    auto& grid = static_cast<Grid&>(*pages_->currentWidget());
    const Grid::Actions& tools = grid.tools();
    tools.to_excel->setToolTip("Печать выписки");
    grid_tools_->clear();
    add_list_tools(*grid_tools_, grid);
    grid_tools_->addActions({tools.find, tools.to_excel});
}

void gyrnal::show_sessions() {
    sessions_ =
        add_page("Журнал текущего сеанса", "Журнал текущего сеанса за " + date_text(context_.clock().today()) + " г.");
    sessions_->set_content(read_if_present(context_.folder(), u"current"), session_columns("Дата"));
    sessions_->set_filling_column(zelm);
}

void gyrnal::show_log() {
    // December's reports are dated the first of January of the next year.
    const QString period =
        u"%1 %2 г."_s.arg(report_date_text(request_.month)).arg(context_.report_date(request_.month).year());
    log_ = add_page("Протокол работы за месяц", "Протокол работы с базой данных. Отчет " + period);
    // The log goes without the view-mode column, which only the sessions page shows.
    log_->set_content(read_if_present(context_.folder(), u"protocol").without({prosmotr}),
                      session_columns("Дата корректировки"));
    log_->set_filling_column(zelm);
}

void gyrnal::show_status() {
    status_ =
        add_page("Статус отчетных форм", "Статус отчетных форм на " + date_text(context_.clock().today()) + " г.");
    // Sorting puts the rows of one INN and one plat_mark together, by form code and number, before
    // their stamps are marked. The marked table then serves both as the rows and as the source of
    // the columns.
    Table stamps = context_.folder()
                       .read(u"data_mdk", {.where = equals(col::month_n, context_.ReportMonth())})
                       .sorted_by({col::inn, col::plat_mark, ColumnName(u"kodform"), ColumnName(u"form_num")});
    mark_stamp_order(stamps, StampOrderRules::of_journal());
    status_->set_content(stamps, status_columns(stamps, {.out_of_order = {186, 237, 197}}));
    status_->set_filling_column(ColumnName(u"form_name"));
}

// Both texts match anywhere in the cell, so 77 finds 7701 and 5077, and an empty box lets every
// row through. The lambdas keep their own copies of the texts, so each change of a box sets new
// filters. The status page is narrowed by INN alone, and the sessions are not filtered.
void gyrnal::filter_by_boxes() {
    const QString inn = inn_->text().trimmed(), form = form_name_->text().trimmed();
    log_->set_base_filter([=](ConstRow row) { return row[col::inn].contains(inn) && row[zelm].contains(form); });
    if (status_) status_->set_base_filter([=](ConstRow row) { return row[col::inn].contains(inn); });
}

void gyrnal::strike_off_session() {
    const auto current = sessions_->current_row();
    if (!current) return;
    const ConstRow row = sessions_->rows()[*current];
    // Blanks around the stored names are cut, or the comparison with the user's own station could
    // miss.
    const Station other{row[stanc].trimmed(), row[col::klient].trimmed()};
    // The user's own session is turned away before any question is asked.
    if (other == context_.station()) return show_notice(this, "Это Ваш сеанс");
    const Session session(context_);
    // A station that is still at work is not asked about: the striking off refuses it and says why.
    if (!session.is_at_work(other)) {
        const QString question = u"Станция %1#%2 больше не работает с базой данных?"_s.arg(other.machine, other.user);
        if (ask_question(this, {question, "Снять сеанс", Answer::no}) != Answer::yes) return;
    }
    session.strike_off(other);
    // Read from the folder again, so the grid shows what is stored after the strike-off, with any
    // changes other stations have made meanwhile.
    sessions_->set_rows(context_.folder().read(u"current"));
}

}  // namespace zelmina
