/*
 * Shows one page at a time under a row of captions, doing by hand what QTabWidget does. The
 * caption row is the authority for the count and the current index, and the stack is made to
 * follow it. Pages taken out and pages deleted leave by one path, the stack's widgetRemoved
 * signal, which leads to forget_page. A change of page is announced by currentChanged, on which
 * show_tools refills the tool bar from the grid in view. The style works out the frame's geometry
 * and painting from frame_option.
 */
#include "ui/exchange/page_frame.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

#include "ui/common/raw_table_window.h"
#include "ui/common/tab_row.h"
#include "ui/common/tool_bar.h"
#include "ui/grid/list_tools.h"
#include "ui/service/status_columns.h"

namespace zelmina {

PageFrame::PageFrame(QWidget* parent)
    : QWidget(parent), row_(new TabRow(this)), stack_(new QStackedWidget(this)), tools_(new ToolBar(this)) {
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding, QSizePolicy::TabWidget));
    setFocusPolicy(Qt::TabFocus);
    setFocusProxy(row_);
    stack_->setLineWidth(0);
    // The stack was created later and would lie over the captions where the two overlap.
    row_->raise();
    connect(row_, &TabRow::pressed, this, &PageFrame::tabBarClicked);
    connect(row_, &TabRow::chosen, this, &PageFrame::setCurrentIndex);
    connect(stack_, &QStackedWidget::widgetRemoved, this, &PageFrame::forget_page);
    // With tools_ as the context, the connection ends with the bar, which sits in the window's
    // layout and may be deleted before the frame.
    connect(this, &PageFrame::currentChanged, tools_, [this] { show_tools(); });
    // A grid keeps PgDn and PgUp for itself, so these are taken before it sees them.
    for (auto [key, pages] : {std::pair(Qt::CTRL | Qt::Key_PageDown, 1), std::pair(Qt::CTRL | Qt::Key_PageUp, -1)}) {
        // Limited to the frame and its children, so the keys do nothing while the focus is
        // elsewhere in the window.
        new QShortcut(
            key, this, [this, pages] { step(pages); }, Qt::WidgetWithChildrenShortcut);
    }
}

// The pages go after the row of their captions.
PageFrame::~PageFrame() {
    // The base destructor deletes the children, the row first. Each page deleted after it would
    // otherwise call forget_page, which uses the row.
    stack_->disconnect(this);
}

int PageFrame::insertTab(int index, QWidget* page, const QString& caption) {
    // An index out of range is brought to the nearest end: with 3 pages, -1 becomes 0 and 99
    // becomes 3.
    index = stack_->insertWidget(std::clamp(index, 0, count()), page);
    row_->insert(index, caption);
    if (count() == 1) {
        row_->set_current(0);
        Q_EMIT currentChanged(0);
    }
    // The stack may have moved its own current page on insertion; the row decides. The tools are
    // refreshed even if the page in view is the same, since they may be borrowed from page 0.
    stack_->setCurrentIndex(currentIndex());
    show_tools();
    return index;
}

void PageFrame::removeTab(int index) {
    // The caption is removed by forget_page, which the stack's signal calls. An index with no page
    // is ignored.
    if (QWidget* page = widget(index)) stack_->removeWidget(page);
}

// The page shown goes on being shown; when it is the one that leaves, the next one is shown, or the one before.
void PageFrame::forget_page(int index) {
    // Read before the row loses the caption. Of 4 pages with 3 shown, removing 1 gives 2, and
    // removing 3 itself gives min(3, 2) = 2. When the last page goes the result is -1, and that is
    // announced too.
    const int shown = currentIndex();
    row_->remove(index);
    if (index > shown) return;
    const int now = index < shown ? shown - 1 : std::min(index, count() - 1);
    row_->set_current(now);
    stack_->setCurrentIndex(now);
    update();
    Q_EMIT currentChanged(now);
}

int PageFrame::count() const {
    return row_->count();
}

QWidget* PageFrame::widget(int index) const {
    return stack_->widget(index);
}

QString PageFrame::tabText(int index) const {
    return index >= 0 && index < count() ? row_->caption(index) : QString();
}

int PageFrame::currentIndex() const {
    return row_->current();
}

void PageFrame::setCurrentIndex(int index) {
    // Choosing the page already shown emits nothing, so callers may repeat the call freely.
    if (index < 0 || index >= count() || index == currentIndex()) return;
    row_->set_current(index);
    stack_->setCurrentIndex(index);
    update();
    Q_EMIT currentChanged(index);
}

void PageFrame::step(int pages) {
    // Adding count() keeps the sum from going negative: of 5 pages, one back from 0 is (0 - 1 + 5)
    // % 5 = 4.
    if (count() > 0) setCurrentIndex((currentIndex() + pages + count()) % count());
}

void PageFrame::keyPressEvent(QKeyEvent* event) {
    // Qt reports Shift+Tab as Key_Backtab, so both keys are accepted, and either the key or Shift
    // means backwards.
    const bool is_ctrl_tab =
        event->modifiers() & Qt::ControlModifier && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab);
    if (!is_ctrl_tab) return QWidget::keyPressEvent(event);
    step(event->key() == Qt::Key_Backtab || event->modifiers() & Qt::ShiftModifier ? -1 : 1);
}

void PageFrame::show_tools() {
    tools_->clear();
    Grid* shown = grid(currentIndex());
    tools_->setEnabled(shown);
    // When the page in view is no grid, the bar takes the tools of page 0 but stays disabled, so
    // it doesn't go empty. If that is no grid either, it is left empty.
    Grid* any = shown ? shown : grid(0);
    if (!any) return;
    add_list_tools(*tools_, *any);
    tools_->addActions({any->tools().sum, any->tools().to_excel});
    // Matched to the actions by position, so add_list_tools has to put in exactly the first three.
    const QStringList tips{"Сортировать по возрастанию. ПрКнМыши - отменить.",
                           "Сортировать по убыванию. ПрКнМыши - отменить.", "Искать по фильтру. ПрКнМыши - отменить.",
                           "Суммировать по колонке", "Передать в Excel"};
    for (int n = 0; QAction * tool : tools_->actions()) tool->setToolTip(tips.at(n++));
    // Inserted after the loop, so that it keeps its own tip and does not shift the others.
    tools_->insertAction(any->tools().sum, any->tools().find);
}

Grid* PageFrame::add_page(const QString& caption, Table rows, GridColumns columns, bool is_alarming) {
    auto* page = new Grid;
    // The title is put together at the time of the export, so it follows later changes of the
    // window's title.
    page->excel_title = [this, caption] { return window()->windowTitle() + ". " + caption; };
    page->set_content(std::move(rows), std::move(columns));
    on_first_header_right_click(*page, [page, caption] { show_raw_rows(page, caption, page->rows()); });
    set_alarming(addTab(page, caption), is_alarming);
    return page;
}

Grid* PageFrame::add_status_page(const Table& stamps, bool is_out_of_order, bool shows_marks_without_stamps) {
    const StatusLook look{
        {255, 221, 221}, {Stamp::controlled, Stamp::controlled_in_consolidation}, shows_marks_without_stamps};
    return add_page("Статус форм", stamps, status_columns(stamps, look), is_out_of_order);
}

void PageFrame::set_alarming(int page, bool is_alarming) {
    row_->set_colour(page, is_alarming ? alarm_colour : QColor());
}

bool PageFrame::is_alarming(int page) const {
    // The colour is the only record of the alarm, so both methods must use the same constant.
    return row_->colour(page) == alarm_colour;
}

void PageFrame::replace_page(int page, QWidget* other) {
    if (widget(page) == other) return;
    // Removal and insertion may each move the current page, so its index is kept and set again at
    // the end. The caption too has to be read before it goes.
    const int current = currentIndex();
    const QString caption = tabText(page);
    removeTab(page);
    insertTab(page, other, caption);
    setCurrentIndex(current);
}

QString PageFrame::position() const {
    const Grid* shown = grid(currentIndex());
    return shown ? shown->position_text() : QString();
}

void PageFrame::remove_pages_from(int first) {
    // Page 0 is shown first, so that the deletions don't show one neighbour after another. They
    // run from the end, and each shortens count() through forget_page, which is what ends the
    // loop.
    if (currentIndex() >= first) setCurrentIndex(0);
    while (count() > first) delete widget(count() - 1);
}

// The row of captions stands on the frame of the page, whose upper edge the chosen caption breaks.
QStyleOptionTabWidgetFrame PageFrame::frame_option() const {
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    option.shape = QTabBar::RoundedNorth;
    option.tabBarSize = row_->sizeHint();
    option.tabBarRect = row_->geometry();
    const QRect chosen = row_->tab_rect(currentIndex());
    // The row gives the rectangle in its own coordinates, and the style expects the frame's. With
    // no page there is none, and the frame is drawn unbroken.
    option.selectedTabRect = chosen.isValid() ? chosen.translated(row_->pos()) : QRect();
    return option;
}

// No QLayout manages the row and the stack; this alone places them, on a resize and on a
// LayoutRequest.
void PageFrame::lay_out() {
    const QStyleOptionTabWidgetFrame option = frame_option();
    row_->setGeometry(style()->subElementRect(QStyle::SE_TabWidgetTabBar, &option, this));
    stack_->setGeometry(style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this));
    update();
}

QSize PageFrame::frame_size(QSize row, QSize page) const {
    const QStyleOptionTabWidgetFrame option = frame_option();
    // A row of 200x24 over a page of 640x400 needs 640x424 inside, to which the style adds its
    // frame.
    const QSize inside(std::max(page.width(), row.width()), page.height() + row.height());
    return style()->sizeFromContents(QStyle::CT_TabWidget, &option, inside, this);
}

QSize PageFrame::sizeHint() const {
    // The row's wish is capped, so that many captions do not widen the window.
    return frame_size(row_->sizeHint().boundedTo({200, 200}), stack_->sizeHint());
}

QSize PageFrame::minimumSizeHint() const {
    return frame_size(row_->minimumSizeHint(), stack_->minimumSizeHint());
}

bool PageFrame::event(QEvent* event) {
    // Qt posts this when a child's size hint changes, for instance when a caption is added.
    if (event->type() == QEvent::LayoutRequest) lay_out();
    return QWidget::event(event);
}

void PageFrame::resizeEvent(QResizeEvent*) {
    lay_out();
}

void PageFrame::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame option = frame_option();
    option.rect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
}

}  // namespace zelmina
