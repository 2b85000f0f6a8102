#pragma once

// Tables as they are stored, every column under its own name: for whoever has to look into a fault.

#include "ui/grid/grid_column.h"

class QWidget;

namespace zelmina {

class YearFolder;

// Waits until the window is closed. Without `on_edit` the rows are only looked at.
void show_raw_rows(QWidget* parent, const QString& title, const Table& rows,
                   const std::function<void(const GridEdit&)>& on_edit = {}, const RowTest& start_at = {});

// With its deleted records, struck out. Each edit is written at once, unless another station has changed that record.
void show_raw_table(QWidget* parent, YearFolder& folder, const QString& table, bool editable,
                    const RowTest& start_at = {});

}  // namespace zelmina
