// The window itself: its parts, its buttons, and its start and end.

#include "ui/main/main_window.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTreeView>

#include <QDir>
#include "ui/common/look.h"
#include "ui/common/messages.h"
#include "ui/main/calculator.h"
#include "ui/main/captions.h"
#include "ui/main/commands/commands.h"
#include "ui/main/consolidation_bar.h"
#include "ui/main/form_tree.h"
#include "ui/main/main_tool_bar.h"
#include "ui/main/organisation_panel.h"
#include "ui/main/report_frame.h"
#include "ui/main/view_bar.h"
#include "ui/main/window_memory.h"

namespace zelmina {
namespace {

// The tool bars need this much to show every button.
constexpr QSize least_size(1366, 728);

QString memory_file(const Context& context) {
    return QDir(context.TmpDir()).filePath("workMem.mem");
}

QString splitter_key(const Context& context) {
    return splitter_memory_name(context.BasePath(), context.year());
}

}  // namespace

MainWindow::MainWindow(Run& run)
    : run_(run),
      month_(std::clamp(run.context.ReportMonth(), 1, 12)),
      tools_(new MainToolBar(this)),
      panel_(new OrganisationPanel(run.context)),
      tree_(new FormTree),
      hint_(hint_label("Выберите организацию и форму отчета", true)),
      host_(new QStackedWidget),
      left_(new QSplitter(Qt::Vertical)),
      status_(new QLabel),
      mode_label_(new QLabel("Режим просмотра")) {
    lay_out();
    restore_memory();
    connect_panels();
    connect_tool_bar();
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { command([this] { offer_saving(); }); });
    tree_->set_nodes(build_tree(context(), kind()));
    refresh();
}

// Its parts must not call back into a window that is half gone.
MainWindow::~MainWindow() {
    for (QObject* part : findChildren<QObject*>()) part->disconnect(this);
    delete control_window_;
    delete shown_panel_;
}

// A widget that comes under a style sheet is polished again with all that it holds, so each part is put in its place
// before the style sheets are set.
void MainWindow::lay_out() {
    addToolBar(tools_);
    setContextMenuPolicy(Qt::NoContextMenu);
    host_->addWidget(hint_);

    auto* halves = new QSplitter;
    setCentralWidget(halves);
    halves->addWidget(left_);
    halves->addWidget(host_);
    // The report's figures come first: the left half takes two sevenths of the window, which at 1366 pixels shows
    // the short names of the forms whole and cuts the longest, and leaves the report room for its code columns and
    // four amounts. The rest goes to the report, which also takes whatever a wider window adds. On a narrower screen
    // the window is still laid out 1366 pixels wide (below), and so is split as at 1366.
    const int window_width = std::max(screen()->availableGeometry().width(), least_size.width());
    halves->setSizes({std::clamp(window_width * 2 / 7, 340, 520), window_width});
    halves->setStretchFactor(1, 1);
    halves->setContentsMargins(6, 4, 6, 0);
    left_->addWidget(panel_);
    left_->addWidget(tree_);
    left_->setSizes({240, 440});
    left_->setStretchFactor(1, 1);
    for (QSplitter* splitter : {left_, halves}) {
        splitter->setChildrenCollapsible(false);
        splitter->setHandleWidth(6);
    }

    status_->setTextFormat(Qt::PlainText);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status_->setIndent(4);
    statusBar()->addWidget(status_, 1);
    statusBar()->addPermanentWidget(mode_label_);
    statusBar()->setSizeGripEnabled(false);
    // A passing message such as "Выполняется выбор отчёта." takes the line alone. The bar's own hiding of the hint
    // does not last: once the bar lays itself out again, as while a question asked meanwhile is open, the hint comes
    // back over the message. So the hint hides itself for as long as a message is shown.
    connect(statusBar(), &QStatusBar::messageChanged, status_,
            [this](const QString& message) { status_->setVisible(message.isEmpty()); });
    // The program asks to be shown maximised, which only a window manager does. Where there is none (a bare X server,
    // a terminal station) the window takes the screen's free area itself, and nothing is left black under the status
    // line; it is never laid out smaller than 1366×728, which its tool bars need to show every button.
    const QRect free = screen()->availableGeometry();
    setGeometry(free.x(), free.y(), std::max(free.width(), least_size.width()),
                std::max(free.height(), least_size.height()));

    // A pale selection leaves the pictures of the tree visible. The rules are set on the two trees, the organisations'
    // and the forms', and not over the whole left half, which would have the fields and buttons under them polished
    // again too.
    const QString trees =
        "QTreeView::item { padding: 2px 0 }"
        "QTreeView { selection-background-color: #cfe2f8; selection-color: black; outline: none }"
        "QTreeView::item:selected { background: #cfe2f8; color: black }"
        "QTreeView::item:focus { background: #b7d4f6 }";
    for (QTreeView* each : left_->findChildren<QTreeView*>()) each->setStyleSheet(trees);
    mode_label_->setStyleSheet("background: rgb(0, 255, 64); border-radius: 3px; padding: 1px 8px");
}

void MainWindow::connect_panels() {
    using Panel = OrganisationPanel;
    connect(panel_, &Panel::tab_wanted, this, [this](int tab) { command([&] { choose_tab(tab); }); });
    connect(panel_, &Panel::organisation_wanted, this, [this](int id) { command([&] { choose_organisation(id); }); });
    connect(panel_, &Panel::organisation_clicked_again, this,
            [this] { command([this] { organisation_chosen_last_ = true; }); });
    connect(panel_, &Panel::marking_wanted, this, [this](bool on) { command([&] { mark_organisations(on); }); });
    connect(panel_, &Panel::clearing_wanted, this, [this] { command([this] { clear_organisations(); }); });
    connect(tree_, &FormTree::chosen, this,
            [this](const FormRow& form, bool is_group) { command([&] { choose_node(form, is_group); }); });
    connect(tree_, &FormTree::folded, this, [this](const QTreeWidgetItem* group) { command([&] { fold(group); }); });
}

ReportFrame& MainWindow::frame() const {
    if (!frame_) const_cast<MainWindow*>(this)->make_frame();
    return *frame_;
}

void MainWindow::make_frame() {
    frame_ = new ReportFrame(host_);
    host_->addWidget(frame_);
    frame_->view_bar().pin->setChecked(pinned_);
    ConsolidationBar* options = &frame_->consolidation_bar();
    connect(options, &ConsolidationBar::recalculation_wanted, this, [this] { command([this] { consolidate(); }); });
    connect(options, &ConsolidationBar::months_wanted, this,
            [this] { command([this] { consolidate(Layout::by_month); }); });
    connect(frame_, &ReportFrame::changed, this, &MainWindow::refresh);
    connect(&frame_->grid(), &Grid::current_changed, this, &MainWindow::show_status_hint);
    frame_->grid().excel_title = [this] { return quick_report_title(*this); };
    frame_->on_amount_clicked = [this](const Decimal& amount) {
        const bool is_shown = calculator_ && calculator_->isVisible();
        if (is_shown) calculator_->take(amount);
        return is_shown;
    };
    frame_->follow(state(), report_subtitle(*this));
}

void MainWindow::connect_tool_bar() {
    const auto on = [this](QAction* action, std::function<void()> work) {
        connect(action, &QAction::triggered, this, [this, work] { command(work); });
    };
    const MainToolBar& bar = *tools_;
    connect(bar.month, &QComboBox::activated, this, [this](int item) { command([&] { choose_month(item + 1); }); });
    on(bar.entry, [this] { leave_consolidation(); });
    on(bar.consolidation, [this] { enter_consolidation(); });
    on(bar.create, [this] {
        frame().show_all_rows();
        frame().run(&creport::create);
    });
    on(bar.pick_codes, [this] { frame().add_codes(); });
    on(bar.calculate, [this] { calculate_report(); });
    on(bar.total, [this] { total_report(); });
    on(bar.save, [this] { save_report(); });
    on(bar.remove, [this] { delete_report(); });
    on(bar.add_row, [this] { frame().add_row(); });
    on(bar.remove_row, [this] { frame().remove_row(); });
    on(bar.copy_marks, [this] { frame().mark_copied_columns(!frame().marks_copied_columns()); });
    on(bar.removed_rows, [this] { frame().show_removed_rows(!frame().shows_removed_rows()); });
    on(bar.scheme, [this] { edit_table(report()->form().scheme_table()); });
    on(bar.print, [this] { print_report(*this); });
    on(bar.import_reports, [this] { import_reports(*this); });
    on(bar.export_reports, [this] { export_reports(*this); });
    on(bar.control, [this] { open_control(*this); });
    on(bar.journal, [this] { open_journal(*this); });
    on(bar.manual, [this] { open_manual(*this); });
    on(bar.help, [this] { show_help(*this); });
    on(bar.leave, [this] { close_step(); });
    connect(bar.calculator, &QAction::triggered, this, &MainWindow::show_calculator);
    tools_->on_right_click(bar.calculate, [this] { command([this] { show_tables(); }); });
    tools_->on_right_click(bar.leave, [this] { quit(); });
    new QShortcut(Qt::ALT | Qt::Key_Q, this, [this] { close(); });
    new QShortcut(Qt::Key_F4, this,
                  [this] { show_notice(this, QString::number(organisation() ? organisation()->id : 0)); });
}

void MainWindow::restore_memory() {
    const QSettings memory(memory_file(context()), QSettings::IniFormat);
    // A tab that the directory no longer has leaves the window on "все", where nothing is written by mistake.
    const int saved_tab = memory.value("workmemorgv", 1).toInt();
    const int tabs = panel_->tab_count();
    if (!run_.calculation_requested) panel_->set_tab(saved_tab >= 1 && saved_tab <= tabs ? saved_tab - 1 : tabs - 1);
    pinned_ = memory.value("workmemfix").toInt() != 0;
    left_->restoreState(memory.value(splitter_key(context())).toByteArray());
}

void MainWindow::save_memory() const {
    QSettings memory(memory_file(context()), QSettings::IniFormat);
    memory.setValue("workmemorgv", panel_->tab() + 1);
    memory.setValue("workmemfix", int(frame_ ? frame_->view_bar().pin->isChecked() : pinned_));
    memory.setValue(splitter_key(context()), left_->saveState());
}

void MainWindow::start() {
    if (run_.calculation_requested) command([this] { calculate_at_start(*this); });
    // The list keeps an empty line after each name; after the last one it would only stretch the box.
    const QString updated = std::exchange(run_.soobnov, {}).trimmed();
    if (!updated.isEmpty()) context().dialogs().inform({updated, "Обновите в <НСИ> классификаторы:"});
}

const Organisation* MainWindow::organisation() const {
    return panel_->organisation();
}

const SupportKind* MainWindow::kind() const {
    return panel_->kind();
}

std::vector<Organisation> MainWindow::chosen_organisations() const {
    return select_orgs(context(), panel_->listed(), {.selected = panel_->selected()});
}

QWidget& MainWindow::work_area() const {
    return *host_;
}

creport* MainWindow::report() const {
    return frame_ ? frame_->report() : nullptr;
}

WindowState MainWindow::state() const {
    WindowState state{.consolidating = consolidating_,
                      .organisation_chosen = report() ? report()->org_id() != 0 : organisation() != nullptr,
                      .all_kinds = kind() == nullptr,
                      .report_month = month_ == context().ReportMonth(),
                      .view_only = context().rights.vkl_read,
                      .workbook_chosen = chosen_form_ && chosen_form_->class_name == NodeClass::CreateExcel,
                      .control_open = control_window_ != nullptr,
                      .panel_shown = shown_panel_ != nullptr};
    if (frame_) frame_->describe(state);
    return state;
}

void MainWindow::command(const std::function<void()>& work) {
    if (frame_) frame_->grid().finish_editing();
    run_command(this, work);
    if (!report()) consolidating_ = false;
    // The lists show what holds, not what was clicked.
    panel_->set_tab(panel_->tab());
    if (report() && !consolidating_) panel_->set_organisation(report()->org_id());
    if (report()) chosen_form_ = report()->form();
    if (report() || !chosen_form_) tree_->select(report() ? &report()->form() : nullptr);
    refresh();
    Q_EMIT refreshed();
}

void MainWindow::refresh() {
    const WindowState now = state();
    tools_->follow(now, month_);
    tools_->copy_marks->setChecked(frame_ && frame_->marks_copied_columns());
    tools_->removed_rows->setChecked(frame_ && frame_->shows_removed_rows());
    if (frame_) frame_->follow(now, report_subtitle(*this));
    panel_->set_multiple(now.consolidating || now.control_open);
    panel_->hold_organisation(now.report_open);
    host_->setCurrentWidget(shown_panel_      ? shown_panel_.data()
                            : now.report_open ? static_cast<QWidget*>(frame_)
                                              : hint_);
    mode_label_->setVisible(now.view_only);
    setWindowTitle(window_caption(*this));
    show_status_hint();
}

// A message that a service function has left stays until there is something new to say.
void MainWindow::show_status_hint() {
    const QString hint = status_hint(*this);
    if (hint != status_->text()) statusBar()->clearMessage();
    status_->setText(hint);
}

void MainWindow::show_panel(QWidget* panel) {
    delete shown_panel_;
    shown_panel_ = panel;
    host_->addWidget(panel);
    refresh();
}

void MainWindow::attach_control_window(QWidget* window) {
    control_window_ = window;
    connect(window, &QObject::destroyed, this, &MainWindow::refresh, Qt::QueuedConnection);
    refresh();
}

void MainWindow::forget_control_choice() {
    panel_->set_organisation(0);
    panel_->set_marked({});
    panel_->clear_filter();
    organisation_chosen_last_ = true;
}

void MainWindow::show_calculator(bool on) {
    if (!calculator_) {
        calculator_ = new Calculator(this);
        connect(calculator_, &QDialog::finished, this, [this] { tools_->calculator->setChecked(false); });
    }
    calculator_->setVisible(on);
}

void MainWindow::quit() {
    quitting_ = true;
    close();
    quitting_ = false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    const QuitCause cause = qApp->isSavingSession() ? QuitCause::system_shutdown : QuitCause::user;
    const bool asks = cause == QuitCause::user && !quitting_;
    const auto close_windows = [&] {
        bool closed = false;
        command([&] {
            if (asks && !context().dialogs().confirm({.text = "Завершить работу?", .preselected = Answer::no})) return;
            closed = close_report();
        });
        return closed;
    };
    if (!realquit(run_, cause, close_windows)) return event->ignore();
    delete control_window_;
    save_memory();
}

}  // namespace zelmina
