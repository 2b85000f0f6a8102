#pragma once

// The tests and keys by which the rows of reports and classifiers are commonly chosen and matched.
//
//     const Lookup kinds(vid_ras.filter(is_detail), trimmed(col::vid));

#include "table/table.h"

namespace zelmina {

// A computed total, and an entered line. A table without `calc_mark` has no totals.
inline bool is_total(ConstRow row) {
    return row.get(col::calc_mark) == true;
}

inline bool is_detail(ConstRow row) {
    return !is_total(row);
}

// The test that some of these amounts is not zero, and the rows in which any amount is not.
RowTest holds_amounts(Columns amounts);
Table with_amounts(const Table& rows);

// A code without the blanks around it, as a key.
KeyOf trimmed(const TextColumn& code);

// `kod` without its administrator.
QString code_proper(ConstRow row);

}  // namespace zelmina
