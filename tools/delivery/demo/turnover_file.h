#pragma once

// The file in which an accounting program hands its postings over.

#include "delivery/demo/books.h"
#include "table/table.h"

namespace zelmina::demo {

enum class Detail {
    turnovers,  // postings that differ only in date and amount make one row, with the last date
    documents,  // a row for each posting
};

// A file without postings, in the accounting program's layout.
Table empty_turnover_file();

// The rows for one reporting month, all with that month in `mes`. Reports run from the start of the year, so these
// are the opening balances and every posting from 1 January to the month's end.
Table turnover_rows(const Books& books, int month, Detail detail = Detail::turnovers);

// The opening balances that name a counterparty, summed without it. A financial body's calculation takes balances by
// counterparty for repeats of such totals, so the budget's file, which only a financial body reads, carries them.
Table balance_totals(const Books& books, int month);

// Characters 3 to 10 of the INN, or a budget's code, and ".dbf".
QString turnover_file_name(const Organisation& organisation);

}  // namespace zelmina::demo
