#include "ui/exchange/page_frame.h"

#include <QTabBar>

#include "ui/common/tool_bar.h"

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
    const int index = addTab(page, QString(caption).replace(u'&', "&&"));
    if (is_alarming) tabBar()->setTabTextColor(index, alarm_colour);
    return page;
}

void PageFrame::remove_pages_from(int first) {
    if (currentIndex() >= first) setCurrentIndex(0);
    while (count() > first) delete widget(count() - 1);
}

}  // namespace zelmina
