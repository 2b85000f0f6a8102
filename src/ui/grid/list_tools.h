#pragma once

// What windows that only list rows, as the journal does, add to their grid.

#include <functional>

class QAction;

namespace zelmina {

class Grid;
class ToolBar;

// A button for each order and one for the filter; a right click on any of them undoes it.
void add_list_tools(ToolBar& bar, Grid& grid);
// A button for one of the grid's own tools, which says "Не выбрана колонка" when the grid has no cursor.
QAction* add_column_tool(ToolBar& bar, Grid& grid, QAction* tool);

void on_first_header_right_click(Grid& grid, const std::function<void()>& command);

}  // namespace zelmina
