#include "ui/exchange/page_frame.h"

#include <QTabBar>

#include "app/stamp_order.h"
#include "ui/common/raw_table_window.h"
#include "ui/common/tool_bar.h"
#include "ui/grid/list_tools.h"
#include "ui/service/status_columns.h"

namespace zelmina {

PageFrame::PageFrame(QWidget* parent) : QTabWidget(parent), tools_(new ToolBar(this)) {
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    // The prepared forms run past the window's edge: the arrows that reach them must catch the eye. The page shown has
    // its caption in bold, the others plain.
    tabBar()->setStyleSheet(
        "QTabBar::scroller { width: 56px } QTabBar QToolButton { border: 1px solid #8a9bb0; "
        "border-radius: 3px; background: #dde6f0; margin: 1px } QTabBar QToolButton:disabled { "
        "background: transparent; border-color: #c8c8c8 } QTabBar::tab:selected { font-weight: bold }");
    connect(this, &QTabWidget::currentChanged, tools_, [this] { show_tools(); });
}

void PageFrame::show_tools() {
    tools_->clear();
    Grid* shown = grid(currentIndex());
    tools_->setEnabled(shown);
    Grid* any = shown ? shown : grid(0);
    if (!any) return;
    add_list_tools(*tools_, *any);
    tools_->addActions({any->tools().sum, any->tools().to_excel});
    const QStringList tips{"Сортировать по возрастанию. ПрКнМыши - отменить.",
                           "Сортировать по убыванию. ПрКнМыши - отменить.", "Искать по фильтру. ПрКнМыши - отменить.",
                           "Суммировать по колонке", "Передать в Excel"};
    for (int n = 0; QAction * tool : tools_->actions()) tool->setToolTip(tips.at(n++));
    tools_->insertAction(any->tools().sum, any->tools().find);
}

Grid* PageFrame::add_page(const QString& caption, Table rows, GridColumns columns, bool is_alarming) {
    auto* page = new Grid;
    page->excel_title = [this, caption] { return window()->windowTitle() + ". " + caption; };
    page->set_content(std::move(rows), std::move(columns));
    on_first_header_right_click(*page, [page, caption] { show_raw_rows(page, caption, page->rows()); });
    set_alarming(addTab(page, QString(caption).replace(u'&', "&&")), is_alarming);
    return page;
}

Grid* PageFrame::add_status_page(const Table& stamps) {
    const StatusLook look{{255, 221, 221}, {Stamp::controlled, Stamp::controlled_in_consolidation}};
    const bool is_out_of_order = stamps.any([](ConstRow row) { return row[dback] != u","; });
    return add_page("Статус форм", stamps, status_columns(stamps, look), is_out_of_order);
}

void PageFrame::set_alarming(int page, bool is_alarming) {
    tabBar()->setTabTextColor(page, is_alarming ? alarm_colour : QColor());
}

void PageFrame::replace_page(int page, QWidget* other) {
    if (widget(page) == other) return;
    const int current = currentIndex();
    const QString caption = tabText(page);
    removeTab(page);
    insertTab(page, other, caption);
    setCurrentIndex(current);
}

QString PageFrame::position() const {
    const Grid* shown = grid(currentIndex());
    const auto row = shown ? shown->current_row() : std::nullopt;
    return row ? u"Запись: %1 / %2"_s.arg(*row + 1).arg(shown->rows().size()) : QString();
}

void PageFrame::remove_pages_from(int first) {
    if (currentIndex() >= first) setCurrentIndex(0);
    while (count() > first) delete widget(count() - 1);
}

}  // namespace zelmina
