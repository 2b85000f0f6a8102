/*
 * Makes the column descriptions of a print, one maker for each kind of cell, and joins names split
 * over several columns.
 */
#include "reports/engine/printout.h"

#include <QStringList>

namespace zelmina {

PrintColumn print_name(const ColumnName& field, QStringView caption, int width) {
    return {field, caption.toString(), PrintColumn::Kind::name, width};
}

PrintColumn print_code(const ColumnName& field, QStringView caption, int width) {
    return {field, caption.toString(), PrintColumn::Kind::code, width};
}

PrintColumn print_codes(const ColumnName& field, QStringView caption, int width) {
    return {field, caption.toString(), PrintColumn::Kind::codes, width};
}

PrintColumn print_amount(const ColumnName& field, QStringView caption) {
    return {field, caption.toString(), PrintColumn::Kind::amount};
}

// Works on its own copy, so the maker's result can be passed straight in.
PrintColumn numbered(PrintColumn column, int number) {
    column.number = number;
    return column;
}

QString long_name(ConstRow row, const Columns& parts) {
    QStringList texts;
    // A missing value becomes an empty text and is removed before joining, so "Налог", "", "на
    // прибыль" gives "Налог на прибыль" with one blank between.
    for (const ColumnName& part : parts) texts << row.get(TextColumn(part)).value_or(QString()).trimmed();
    texts.removeAll(QString());
    return texts.join(u' ');
}

}  // namespace zelmina
