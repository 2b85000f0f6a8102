/*
 * Draws a row of captions as tabs, with a leading group that stays in sight and the rest scrolled
 * by two arrows. `first_` is the first scrolled tab shown; the last one follows from the widths
 * and the room. Changes to captions, font or style go through measure, which stores the widths,
 * and then lay_out, which corrects `first_` and the arrows. Mouse and keys only emit signals: the
 * marked tab moves when set_current is called.
 */
#include "ui/common/tab_row.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

#include "base/text.h"

namespace zelmina {
namespace {

constexpr int arrow_width = 28;

QFont bold(QFont font) {
    font.setBold(true);
    return font;
}

}  // namespace

TabRow::TabRow(QWidget* parent) : QWidget(parent), back_(new QToolButton(this)), forth_(new QToolButton(this)) {
    setFocusPolicy(Qt::TabFocus);
    // Without tracking, moves would be reported only while a button is held, and no tab would
    // light up under the mouse.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (auto [button, arrow, step] : {std::tuple(back_, Qt::LeftArrow, -1), std::tuple(forth_, Qt::RightArrow, 1)}) {
        // The captions run past the window's edge: the arrows that reach them must catch the eye.
        button->setStyleSheet(
            "QToolButton { border: 1px solid #8a9bb0; border-radius: 3px; background: #dde6f0; margin: 1px } "
            "QToolButton:disabled { background: transparent; border-color: #c8c8c8 }");
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        connect(button, &QToolButton::clicked, this, [this, step] { scroll_by(step); });
    }
}

// The same tab stays current: with `current_` 2, an insertion at 2 makes it 3. `first_` moves only
// for an insertion before it, so a tab inserted exactly there becomes the first one shown.
void TabRow::insert(int index, const QString& caption) {
    index = std::clamp(index, 0, count());
    tabs_.insert(index, {caption, {}, 0});
    if (current_ >= index) ++current_;
    if (first_ > index) ++first_;
    measure();
}

// Removing the current tab leaves none current (-1); the indices past the removed one move down.
// `index` must be that of an existing tab.
void TabRow::remove(int index) {
    tabs_.removeAt(index);
    if (current_ == index) current_ = -1;
    if (current_ > index) --current_;
    if (first_ > index) --first_;
    if (hovered_ >= count()) hovered_ = -1;
    measure();
}

void TabRow::set_colour(int index, const QColor& colour) {
    tabs_[index].colour = colour;
    update();
}

// An index out of range means that no tab is current.
void TabRow::set_current(int index) {
    current_ = index >= 0 && index < count() ? index : -1;
    bring_in(current_);
}

void TabRow::keep_in_sight(int leading) {
    kept_ = std::max(0, leading);
    updateGeometry();
    lay_out();
}

int TabRow::kept_width() const {
    int width = 0;
    for (int index = 0; index < kept(); ++index) width += tabs_.at(index).width;
    return width;
}

// The tab at `first_` counts as shown even if it is too wide. With room for 300, 100 taken by the
// kept tabs and then widths of 80, 90 and 60, the sums are 180, 270 and 330, so the second is the
// last. An empty row gives -1.
int TabRow::last_shown() const {
    if (first_ >= count()) return count() - 1;
    int last = first_, right = kept_width() + tabs_.at(first_).width;
    while (last + 1 < count() && right + tabs_.at(last + 1).width <= room()) right += tabs_.at(++last).width;
    return last;
}

// Kept tabs are placed from the left edge, the scrolled ones after them. A tab out of sight gets
// an empty rectangle, which painting and hit tests rely on.
QRect TabRow::tab_rect(int index) const {
    const bool is_kept = index >= 0 && index < kept();
    if (!is_kept && (index < first_ || index > last_shown())) return {};
    int left = 0;
    for (int before = is_kept ? 0 : first_; before < index; ++before) left += tabs_.at(before).width;
    return {is_kept ? left : kept_width() + left, 0, tabs_.at(index).width, height()};
}

QSize TabRow::sizeHint() const {
    int width = 0;
    for (const Tab& tab : tabs_) width += tab.width;
    return {width, tab_height()};
}

// Room for the captions kept in sight, the widest of the others and the arrows that reach the rest.
QSize TabRow::minimumSizeHint() const {
    const auto scrolled = tabs_.mid(kept());
    const auto widest = std::ranges::max_element(scrolled, {}, &Tab::width);
    const int rest = widest == scrolled.end() ? 0 : widest->width + 2 * arrow_width;
    return {kept_width() + rest, tab_height()};
}

// Every caption is measured in bold, so that none moves when another is chosen.
void TabRow::measure() {
    const QFontMetrics metrics(bold(font()));
    for (int index = 0; index < count(); ++index) {
        QStyleOptionTab option;
        fill_option(option, index);
        const int space = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
        const QSize text(metrics.horizontalAdvance(option.text) + space, tab_height());
        tabs_[index].width = style()->sizeFromContents(QStyle::CT_TabBarTab, &option, text, this).width();
    }
    updateGeometry();
    lay_out();
}

// Depends on no tab, so an empty row has the same height.
int TabRow::tab_height() const {
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    const int space = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    const QSize text(0, QFontMetrics(bold(font())).height() + space);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, text, this).height();
}

// The arrows take their room only when the tabs do not all fit: in a width of 400, tabs of 380
// have 400, but tabs of 420 have 344.
int TabRow::room() const {
    return sizeHint().width() <= width() ? width() : width() - 2 * arrow_width;
}

void TabRow::scroll_by(int tabs) {
    if (tabs > 0 && last_shown() == count() - 1) return;
    // When every tab is kept, or there are none, count() - 1 lies below kept(); the max keeps the
    // bounds of the clamp in order.
    first_ = std::clamp(first_ + tabs, kept(), std::max(kept(), count() - 1));
    lay_out();
}

// A tab hidden at the left becomes the first shown; for one hidden at the right the row moves on
// just until it fits. Kept tabs and -1 move nothing.
void TabRow::bring_in(int index) {
    if (index >= kept() && index < first_) first_ = index;
    while (first_ < index && last_shown() < index) ++first_;
    lay_out();
}

// The captions hidden at the left come back as long as all from there to the last one fit.
void TabRow::lay_out() {
    first_ = std::clamp(first_, kept(), std::max(kept(), count() - 1));
    // With room for 300, four tabs of 100 and `first_` at 3, the tabs from 2 take 200 and from 1
    // take 300, but from 0 take 400: `first_` ends at 1.
    const auto rest_fits = [this](int from) {
        int width = kept_width();
        for (int index = from; index < count(); ++index) width += tabs_.at(index).width;
        return width <= room();
    };
    while (first_ > kept() && rest_fits(first_ - 1)) --first_;

    const bool scrolls = room() < width();
    back_->setVisible(scrolls);
    forth_->setVisible(scrolls);
    back_->setEnabled(first_ > kept());
    forth_->setEnabled(last_shown() < count() - 1);
    update();
}

int TabRow::tab_at(QPoint point) const {
    for (int index = 0; index <= last_shown(); ++index) {
        if (tab_rect(index).contains(point)) return index;
    }
    return -1;
}

void TabRow::fill_option(QStyleOptionTab& option, int index) const {
    option.initFrom(this);
    // initFrom copies the state of the whole widget, which would mark every tab as focused or
    // under the mouse; the two flags are set again below for the one tab concerned.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.shape = QTabBar::RoundedNorth;
    // The style takes a single & for the mark of a shortcut key; a doubled one is drawn as itself.
    option.text = QString(tabs_.at(index).caption).replace(u'&', "&&");
    const bool is_first = index == (kept() > 0 ? 0 : first_), is_last = index == last_shown();
    option.position = is_first && is_last ? QStyleOptionTab::OnlyOneTab
                      : is_first          ? QStyleOptionTab::Beginning
                      : is_last           ? QStyleOptionTab::End
                                          : QStyleOptionTab::Middle;
    option.selectedPosition = current_ == index - 1   ? QStyleOptionTab::PreviousIsSelected
                              : current_ == index + 1 ? QStyleOptionTab::NextIsSelected
                                                      : QStyleOptionTab::NotAdjacent;
    if (index == current_) {
        option.state |= QStyle::State_Selected;
        if (hasFocus()) option.state |= QStyle::State_HasFocus;
        option.fontMetrics = QFontMetrics(bold(font()));
    }
    if (index == hovered_) option.state |= QStyle::State_MouseOver;
    if (tabs_.at(index).colour.isValid()) option.palette.setColor(QPalette::WindowText, tabs_.at(index).colour);
}

// The chosen caption goes last, over the edges of its neighbours.
void TabRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int last = last_shown();
    const auto draw = [&](int index) {
        QStyleOptionTab option;
        fill_option(option, index);
        option.rect = tab_rect(index);
        style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, this);
    };
    for (int index = 0; index <= last; ++index) {
        if (index != current_ && tab_rect(index).isValid()) draw(index);
    }
    // Nothing more to draw when no tab is current or it is scrolled out of sight.
    if (!tab_rect(current_).isValid()) return;
    painter.setFont(bold(font()));
    draw(current_);
}

void TabRow::mousePressEvent(QMouseEvent* event) {
    const int index = tab_at(event->position().toPoint());
    if (event->button() != Qt::LeftButton || index < 0) return QWidget::mousePressEvent(event);
    Q_EMIT pressed(index);
    Q_EMIT chosen(index);
}

void TabRow::mouseMoveEvent(QMouseEvent* event) {
    const int index = tab_at(event->position().toPoint());
    // Repaints only when the mouse has passed to another tab.
    if (index != std::exchange(hovered_, index)) update();
    QWidget::mouseMoveEvent(event);
}

void TabRow::leaveEvent(QEvent* event) {
    hovered_ = -1;
    update();
    QWidget::leaveEvent(event);
}

void TabRow::keyPressEvent(QKeyEvent* event) {
    const bool is_arrow = event->modifiers() == Qt::NoModifier && one_of(event->key(), Qt::Key_Left, Qt::Key_Right);
    // With no current tab (-1) Right asks for the first one, while Left gives -2 and is passed on.
    // At the ends the choice does not wrap round.
    const int wanted = current_ + (event->key() == Qt::Key_Left ? -1 : 1);
    if (!is_arrow || wanted < 0 || wanted >= count()) return QWidget::keyPressEvent(event);
    Q_EMIT chosen(wanted);
}

// The arrows stand at the right end, clear of the edge of the page below them.
void TabRow::resizeEvent(QResizeEvent*) {
    back_->setGeometry(width() - 2 * arrow_width, 0, arrow_width, height() - 2);
    forth_->setGeometry(width() - arrow_width, 0, arrow_width, height() - 2);
    // A resize brings the current tab back into sight, even if the user had scrolled away from it.
    bring_in(current_);
}

void TabRow::changeEvent(QEvent* event) {
    // The stored widths hold only for the font and style they were measured with.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) measure();
    QWidget::changeEvent(event);
}

}  // namespace zelmina
