#pragma once

// Tables as they are stored, every column under its own name: for whoever has to look into a fault.

#include "ui/grid/grid_column.h"

class QWidget;

namespace zelmina {

class YearFolder;

// F5 in the window closes it, and the row under the cursor is then handed to `on_f5`.
using RawRowAction = std::function<void(ConstRow)>;

// Waits until the window is closed. Without `on_edit` the rows are only looked at.
void show_raw_rows(QWidget* parent, const QString& title, const Table& rows,
                   const std::function<void(const GridEdit&)>& on_edit = {}, const RowTest& start_at = {},
                   const RawRowAction& on_f5 = {});

// With its deleted records, struck out. Each edit is written at once, unless another station has changed that record.
// The window is titled with the table's path, after `title` when one is given.
void show_raw_table(QWidget* parent, YearFolder& folder, const QString& table, bool editable,
                    const RowTest& start_at = {}, const QString& title = {}, const RawRowAction& on_f5 = {});

}  // namespace zelmina
