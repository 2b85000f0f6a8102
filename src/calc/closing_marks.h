#pragma once

// What the calculations of 0503110, the certificate on the closing of accounts, share.

#include "table/table.h"

namespace zelmina {

class Transaction;

struct ClosingMarks {
    RowTest lines;             // the lines of `templ10` that the calculation serves
    bool of_any_kind = false;  // a line's digit of the kind of support is not compared
};

// Puts the accounts `chet` of the rows into use, in the scheme and in the chart of accounts. Nothing is taken out.
void mark_closed_accounts(Transaction& change, const Table& rows, const ClosingMarks& marks);

// Of a debit and a credit that are both filled, the larger becomes their difference and the other 0.
void fold_to_larger(Row row, const AmountColumn& debit, const AmountColumn& credit);

}  // namespace zelmina
