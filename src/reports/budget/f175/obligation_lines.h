#pragma once

// What the sections of 0503175 share in their lines: the parts of the classification they list, and the rows of a
// new report.

#include "table/table.h"

namespace zelmina {

class YearFolder;

namespace obligation_lines {

inline constexpr int expenses = 2, sources = 3;  // the parts of the classification, kept in `rasdel`
inline constexpr int item_line = 1;              // `str_num` of a row of one obligation

// The rows that a new report starts with: one for every KOSGU of expenses, under the stem of the expense account, and
// one for every ending of a source account that the rules of sources know, under the stem of the source account.
Table new_report_rows(const YearFolder& folder, const Table& structure, int org_id, int month,
                      const QString& expense_account, const QString& source_account);

// The accounts that a part offers: for expenses its stem and every KOSGU of expenses, for sources its stem and every
// ending of a source account that the rules of sources know; with the names of the KOSGU or the rules.
Table accounts_of_part(const YearFolder& folder, int part, const QString& account);

// The rows with their MMYYYY dates as the print shows them, "03.2026"; an empty date as blanks.
Table with_printed_dates(const Table& rows, const Columns& dates);

// A row inserted below `current`, of its organisation, month, part and account; the index of the new row.
std::size_t insert_below(Table& lines, std::size_t current);

}  // namespace obligation_lines
}  // namespace zelmina
