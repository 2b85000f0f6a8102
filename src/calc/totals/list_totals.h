#pragma once

// Totals of forms that are lists of entered rows.
//
//     const Table details = rows.filter(is_detail).sum_by({col::org_id, col::chet, col::kod});
//     Table list = details;
//     list.append(subtotals(details, {.key = {prefix(col::chet, 5, u"0000")}, .label = name_group}));
//     list.append(subtotals(details, {.label = name_grand_total}));

#include "app/row_terms.h"

namespace zelmina {

// A column that a subtotal keeps: whole, or its first characters followed by a filler.
struct KeptPart {
    KeptPart(const ColumnName& column) : column(column) {}

    ColumnName column;
    int length = 0;  // 0: whole
    QString filler;
};

KeptPart prefix(const TextColumn& column, int length, QStringView filler = {});

struct Subtotal {
    std::vector<KeptPart> key = {};  // besides the organisation and the month; none for the grand total
    RowTest over = {};               // none: all rows
    Columns from_last_row = {};      // all other columns that are neither key nor amount stay empty
    RowChange label = {};
};

// A computed row for each key, in key order.
Table subtotals(const Table& details, const Subtotal& level);

}  // namespace zelmina
