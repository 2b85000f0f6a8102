/*
 * Spells a column number in letters, a base 26 without a zero, and appends the row.
 */
#include "platform/cell_names.h"

namespace zelmina {

QString numtoexel(int column) {
    QString letters;
    // For 28, 27 % 26 gives "B" and 27 / 26 leaves 1, which gives "A" before it: "AB".
    for (; column > 0; column = (column - 1) / 26) letters.prepend(QChar(u'A' + (column - 1) % 26));
    return letters;
}

QString cell_name(int row, int column) {
    return numtoexel(column) + QString::number(row);
}

}  // namespace zelmina
