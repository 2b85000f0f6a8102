/*
 * Stores a row's marks as one string in `klient`, the sign first and then the letters, so marks A
 * and B stand as "¤AB". Reading gives nothing unless the sign comes first; mark_cells writes
 * through set_cell_marks, which puts it there.
 */
#include "reports/engine/cell_marks.h"

#include "table/columns.h"

namespace zelmina {
namespace {

constexpr char16_t marks_sign = u'¤';

}  // namespace

QString cell_marks(ConstRow row) {
    const QString text = row.get(col::klient).value_or(QString());
    return text.startsWith(marks_sign) ? text.mid(1) : QString();
}

bool CellMark::operator()(ConstRow row) const {
    return cell_marks(row).contains(QChar(letter));
}

void clear_cell_marks(Table& rows) {
    if (rows.has(col::klient)) rows.fill(col::klient, QString());
}

void set_cell_marks(Row row, QStringView letters) {
    row[col::klient] = letters.isEmpty() ? QString() : QString(marks_sign) + letters.toString();
}

void mark_cells(Table& rows, CellMark mark, const RowTest& where) {
    if (!rows.has(col::klient)) rows.add_column(text_field(col::klient, 254));
    rows.update(where ? where : RowTest([](ConstRow) { return true; }), [&](Row row) {
        // A letter the row already has is not added again.
        if (!mark(row)) set_cell_marks(row, cell_marks(row) + QChar(mark.letter));
    });
}

}  // namespace zelmina
