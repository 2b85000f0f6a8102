/*
 * Pads a cell's trimmed text with zeros in front: "7" at length 3 gives "007".
 */
#include "reports/engine/krista_codes.h"

namespace zelmina {

QString krista_part(ConstRow row, const ColumnName& column, int length) {
    return row.value(column).to_string().trimmed().rightJustified(length, u'0');
}

}  // namespace zelmina
