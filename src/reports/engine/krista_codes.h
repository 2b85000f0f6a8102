#pragma once

// Криста keeps the administrator apart from its code, and some parts of codes as numbers.

#include "table/table.h"

namespace zelmina {

inline constexpr ColumnName krista_administrator{u"adm"};

// The cell with its leading zeros.
QString krista_part(ConstRow row, const ColumnName& column, int length);
// An income or source code as a whole.
QString krista_code(ConstRow row);

}  // namespace zelmina
