#pragma once

#include "ui/grid/grid_model.h"

namespace zelmina {

// What a grid shows: its lines in their order, amounts in its units, codes through their masks, ticks as "да".
struct GridSheet {
    QString title;
    QStringList captions;
    Table cells;  // a column for each caption; blocked cells are null
};

GridSheet sheet_of(const GridModel& model, const QString& title);

// Writes the sheet to a workbook and opens it.
void to_excel(const GridSheet& sheet, QWidget* parent);

}  // namespace zelmina
