#pragma once

// Криста keeps the administrator apart from its code, and some parts of codes as numbers.

#include "table/table.h"

namespace zelmina {

inline constexpr ColumnName krista_administrator{u"adm"};

// The cell with its leading zeros.
QString krista_part(ConstRow row, const ColumnName& column, int length);

}  // namespace zelmina
