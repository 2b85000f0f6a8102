#pragma once

#include "ui/common/tool_bar.h"
#include "ui/grid/grid_column.h"
#include "ui/main/window_state.h"

class QSpinBox;

namespace zelmina {

class Grid;

// How the open report is looked at: units, row switches and the grid's tools. Nothing here changes its rows.
class ViewBar : public ToolBar {
    Q_OBJECT

public:
    ViewBar(Grid& grid, QWidget* parent = nullptr);

    QAction* const zero_rows;
    QAction* const total_rows;
    QAction* const pin;

    GridUnits units() const;
    void reset_units();
    void follow(const WindowState& state);

private:
    void apply_units();

    Grid& grid_;
    QAction* roubles_;
    QAction* thousands_;
    QSpinBox* decimals_;
};

}  // namespace zelmina
