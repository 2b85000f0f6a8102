#include "ui/control/control_window.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <algorithm>

#include "base/error.h"
#include "base/text.h"
#include "control/listings.h"
#include "ui/common/icons.h"
#include "ui/common/look.h"
#include "ui/common/messages.h"
#include "ui/common/tool_bar.h"
#include "ui/control/control_page.h"
#include "ui/control/formulas_page.h"
#include "ui/control/references/reference_page.h"
#include "ui/control/result_area.h"
#include "ui/control/settlements_page.h"
#include "ui/control/treasury_page.h"
#include "ui/main/main_window.h"

namespace zelmina {
namespace {

const QString before_run = u"Выберите организации и период и нажмите «!»"_s;

}  // namespace

ControlWindow::ControlWindow(MainWindow& window)
    : QFrame(&window.work_area()),
      window_(window),
      title_(new QLabel),
      tabs_(new QTabBar),
      pages_(new QStackedWidget),
      area_(new ResultArea),
      control_page_(new ControlPage(window, *area_)),
      treasury_page_(new TreasuryPage(window, *area_)),
      switches_(new Grid),
      hint_(hint_label(before_run)) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    tabs_->setExpanding(false);
    add_page("МДК", control_page_);
    add_page("Контроль с ФК", treasury_page_);
    add_page("Форма 0503125", new SettlementsPage(window, *area_));
    auto* references = new ReferencePage(window, *area_);
    add_page("Справки", references);
    add_page("Формулы МДК", new FormulasPage(window, *area_));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 6);
    layout->setSpacing(2);
    layout->addLayout(create_heading());
    layout->addWidget(tabs_);
    layout->addWidget(pages_);
    for (QWidget* part : std::array<QWidget*, 3>{area_, switches_, hint_}) layout->addWidget(part, 1);
    layout->addStretch();

    connect(tabs_, &QTabBar::currentChanged, this, [this](int page) { window_.command([&] { turn_to(page); }); });
    connect(control_page_, &ControlPage::run_started, this, [this] { has_run_ = true; });
    connect(control_page_, &ControlPage::caption_changed, this, &ControlWindow::refresh);
    connect(area_, &ResultArea::view_changed, this, &ControlWindow::refresh);
    connect(&window, &MainWindow::refreshed, this, &ControlWindow::refresh);
    // Another kind of support offers other checks, in fewer rows or more.
    connect(&window, &MainWindow::refreshed, this, [this, references] {
        references->lay_out();
        fit_page();
    });
    parentWidget()->installEventFilter(this);
    setGeometry(parentWidget()->rect());
    setFocusProxy(control_page_);
}

// However the control closes (its own button, a click on a form, the end of work), the year folder keeps the treasury
// page's choices, whether or not it made an act; the control closes all the same when they cannot be written, and
// says so.
ControlWindow::~ControlWindow() {
    run_command(parentWidget(), [this] { treasury_page_->keep_choices(); });
    window_.forget_control_choice();
}

void ControlWindow::open() {
    turn_to(0);
    show();
    setFocus();
    fill_switches();
}

QLayout* ControlWindow::create_heading() {
    title_->setTextFormat(Qt::PlainText);
    title_->setStyleSheet("font-size: 15px; font-weight: bold");
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A check's title names the organisation at its end, which must not be cut off.
    title_->setWordWrap(true);
    auto* bar = new ToolBar;
    close_ = bar->add_button(icon(Glyph::close), "Закрыть", "Закрыть междокументный контроль");
    bar->show_caption(close_);
    connect(
        close_, &QAction::triggered, this, [this] { window_.command([this] { delete this; }); }, Qt::QueuedConnection);

    auto* heading = new QHBoxLayout;
    heading->addWidget(title_, 1);
    heading->addWidget(bar);
    return heading;
}

void ControlWindow::add_page(const QString& caption, QWidget* page) {
    tabs_->addTab(caption);
    pages_->addWidget(page);
}

// The boxes may be ticked to try a choice out, but the list is the schemes' own: it writes nothing back, and the next
// opening shows them as they are.
void ControlWindow::fill_switches() {
    using namespace switch_col;
    const auto tickable = [](const FlagColumn& column, const char* caption) {
        return GridColumn{.column = column, .caption = caption, .width = 170, .editable = always};
    };
    switches_->set_content(scheme_switches(window_.context(), window_.month()),
                           {{form_num, "Код отчетной формы", 170},
                            tickable(voc_adm, "Включить АДБ/ИФДБ/ГРБС "),
                            tickable(voc_adm1, "Замена ППП из Сервиса "),
                            tickable(voc_kodp, "Включить подвид доходов "),
                            tickable(voc_itog, "Промежуточные итоги ")});
}

void ControlWindow::turn_to(int page) {
    pages_->setCurrentIndex(page);
    fit_page();
    area_->close_view();
}

// The page is as tall as its own controls, and what it shows starts right under them.
void ControlWindow::fit_page() {
    pages_->setFixedHeight(pages_->currentWidget()->sizeHint().height());
}

void ControlWindow::refresh() {
    const ControlView* view = area_->view();
    const bool awaits_run = !view && pages_->currentWidget() == control_page_;
    const bool shows_switches = awaits_run && !has_run_ && !switches_->rows().empty();
    switches_->setVisible(shows_switches);
    hint_->setVisible(awaits_run && !shows_switches);
    const QString& outcome = control_page_->outcome();
    hint_->setText(outcome.isEmpty() ? before_run : outcome);
    set_hint_failed(*hint_, !outcome.isEmpty() && !control_page_->has_passed());
    setWindowTitle(view ? view->title : control_page_->caption());
    title_->setText(windowTitle());
}

void ControlWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) return QFrame::keyPressEvent(event);
    // A search open over one of the tables closes first.
    const QList<Grid*> grids = findChildren<Grid*>();
    if (std::ranges::count_if(grids, [](Grid* grid) { return grid->close_find_window(); }) > 0) return;
    if (!area_->view()) return close_->trigger();
    area_->exit();
    // The grid that had the keyboard is gone: the page takes it, so that the next Esc leaves the control.
    if (!area_->view()) pages_->currentWidget()->setFocus();
}

QString ControlWindow::help_key() const {
    return u"FORMMDK%1"_s.arg(tabs_->currentIndex() + 1);
}

bool ControlWindow::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
}

}  // namespace zelmina
