#include "ui/exchange/page_frame.h"

#include <QTabBar>

#include "app/stamp_order.h"
#include "ui/common/tool_bar.h"
#include "ui/service/status_columns.h"

namespace zelmina {

PageFrame::PageFrame(QWidget* parent) : QTabWidget(parent), tools_(new ToolBar(this)) {
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    connect(this, &QTabWidget::currentChanged, tools_, [this] { show_tools(); });
}

void PageFrame::show_tools() {
    tools_->clear();
    const Grid* shown = grid(currentIndex());
    tools_->setEnabled(shown);
    if (const Grid* any = shown ? shown : grid(0)) {
        const Grid::Actions& actions = any->tools();
        tools_->addActions({actions.sort, actions.filter, actions.find, actions.sum, actions.to_excel});
    }
}

Grid* PageFrame::add_page(const QString& caption, Table rows, GridColumns columns, bool is_alarming) {
    auto* page = new Grid;
    page->excel_title = [this, caption] { return window()->windowTitle() + ". " + caption; };
    page->set_content(std::move(rows), std::move(columns));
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
