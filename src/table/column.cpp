/*
 * Joins and searches lists of column names, and reports a name over the length limit.
 */
#include "table/column.h"

#include <algorithm>

#include "base/error.h"

namespace zelmina {

void ColumnName::throw_too_long(std::u16string_view name) {
    throw Error(QString("Слишком длинное имя колонки: %1.").arg(QStringView(name.data(), name.size())));
}

// `left` is a copy, so the caller's list stays as it was; duplicates are kept.
Columns operator+(Columns left, const Columns& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

bool contains(const Columns& columns, const ColumnName& column) {
    return std::ranges::find(columns, column) != columns.end();
}

}  // namespace zelmina
