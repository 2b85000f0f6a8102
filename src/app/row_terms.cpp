/*
 * Builds row tests and keys as closures holding their own copy of the columns, so they can outlive
 * the arguments; `code_proper` computes its key directly.
 */
#include "app/row_terms.h"

#include "base/text.h"
#include "table/amounts.h"

namespace zelmina {

RowTest holds_amounts(Columns amounts) {
    return [amounts = std::move(amounts)](ConstRow row) { return has_amounts(row, amounts); };
}

Table with_amounts(const Table& rows) {
    return rows.filter(holds_amounts(amount_columns(rows)));
}

KeyOf trimmed(const TextColumn& code) {
    return [code](ConstRow row) { return row[code].trimmed(); };
}

QString code_proper(ConstRow row) {
    return slice(row[col::kod], 4, 17);
}

}  // namespace zelmina
