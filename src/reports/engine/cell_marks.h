#pragma once

// Letters that totals put on a row to colour single cells of it, beside the error digits of `id`. They are kept in
// the row's `klient`, where the save writes its stamp instead, so a mark is never saved; and since a loaded row
// holds a stamp there, marks begin with a sign of their own, so that no stamp reads as marks.
//
//     clear_cell_marks(lines);
//     mark_cells(lines, debit_late, [](ConstRow line) { return line[c[6]] < 0; });
//     amount_column(c[6], u"6.Просроченная").red_if(debit_late)

#include "table/table.h"

namespace zelmina {

// One letter, "A" to "Z" or a digit. As a row test it says whether the row has it.
struct CellMark {
    char16_t letter;

    bool operator()(ConstRow row) const;
};

// The rows lose their marks; what `klient` held before is of no use to the totals.
void clear_cell_marks(Table& rows);
// Puts the mark on the rows that pass the test (on all, without one), after those they have; `klient` is added where
// absent.
void mark_cells(Table& rows, CellMark mark, const RowTest& where);
// Gives the row these marks, and only these.
void set_cell_marks(Row row, QStringView letters);
// The letters of a row, in the order they were put; empty for a row without marks or with a save stamp.
QString cell_marks(ConstRow row);

}  // namespace zelmina
