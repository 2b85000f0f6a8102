#pragma once

// How a sheet names its columns and cells, for formulas that a program writes and for messages that point at a cell.

#include <QString>

namespace zelmina {

// The letters of a column: 1 is "A", 26 "Z", 27 "AA", 702 "ZZ".
QString numtoexel(int column);

// Row 4 of column 27 is "AA4".
QString cell_name(int row, int column);

}  // namespace zelmina
