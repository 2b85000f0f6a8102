/*
 * Puts buttons on a tool bar that drive a grid: a left click applies an order or runs a grid tool,
 * and a right click takes the order or filter back. The handlers hold the grid by reference and
 * use it as the connection's context, so Qt drops those connections when the grid is destroyed.
 */
#include "ui/grid/list_tools.h"

#include <QHeaderView>
#include <QTableView>

#include "ui/common/messages.h"
#include "ui/common/tool_bar.h"
#include "ui/grid/grid.h"

namespace zelmina {

void add_list_tools(ToolBar& bar, Grid& grid) {
    const auto add_order = [&](const QString& caption, const QString& tip, Qt::SortOrder order) {
        QAction* sort = bar.add_button({}, caption, tip);
        QObject::connect(sort, &QAction::triggered, &grid, [&grid, order] { grid.toggle_sort(order); });
        bar.on_right_click(sort, [&grid] { grid.clear_sort(); });
    };
    add_order("А→Я", "Сортировка по возрастанию. ПрКнМыши - отменить.", Qt::AscendingOrder);
    add_order("Я→А", "Сортировка по убыванию. ПрКнМыши - отменить.", Qt::DescendingOrder);

    QAction* filter = add_column_tool(bar, grid, grid.tools().filter);
    filter->setToolTip("Поиск по фильтру. ПрКнМыши - отменить.");
    // An empty list replaces all the filters, not just the one on the current column.
    bar.on_right_click(filter, [&grid] { grid.set_filters({}); });
}

// The button is an action of its own, with the icon, text and tip copied at this moment; later
// changes to the tool don't reach it.
QAction* add_column_tool(ToolBar& bar, Grid& grid, QAction* tool) {
    QAction* button = bar.add_button(tool->icon(), tool->text(), tool->toolTip());
    QObject::connect(button, &QAction::triggered, &grid, [&grid, tool] {
        // A filter that left no line leaves no cursor either, and must still be possible to change.
        if (!grid.current_column() && (tool != grid.tools().filter || grid.model().filters().empty())) {
            return show_notice(&grid, "Не выбрана колонка");
        }
        // Triggering the tool, not calling its command, keeps the steps that the grid wraps around
        // it, such as ending the edit.
        tool->trigger();
    });
    return button;
}

void on_first_header_right_click(Grid& grid, const std::function<void()>& command) {
    QHeaderView* header = grid.view()->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(header, &QWidget::customContextMenuRequested, &grid, [&grid, header, command](QPoint at) {
        // The index is logical, so it names the model's column 0 wherever that stands; beyond the
        // last column it is -1.
        if (header->logicalIndexAt(at) == 0) run_command(&grid, command);
    });
}

}  // namespace zelmina
