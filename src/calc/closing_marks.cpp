/*
 * Switches on the show flag of scheme and chart lines whose accounts occur in the calculated rows,
 * and nets a debit against a credit within one row.
 */
#include "calc/closing_marks.h"

#include "calc/columns.h"
#include "storage/year_folder.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

void mark(Transaction& change, QStringView table, const RowTest& eligible, const Table& rows, int from, int to) {
    // Positions count from 1 and include both ends: 2 to 9 compares eight characters.
    const KeyOf account = [=](ConstRow row) { return slice(row[col::chet], from, to - from + 1); };
    const Lookup used(rows, account);
    const auto is_new = [&](ConstRow row) {
        return !row[col::show_flag] && eligible(row) && used.contains(account(row));
    };
    change.update(table, {.where = is_new}, [](Row row) { row[col::show_flag] = true; });
}

}  // namespace

void mark_closed_accounts(Transaction& change, const Table& rows, const ClosingMarks& marks) {
    mark(change, u"templ10", marks.lines, rows, marks.of_any_kind ? 2 : 1, 6);
    mark(change, u"pbchet", equals(col::calc_mark, false), rows, 2, 9);
}

void fold_to_larger(Row row, const AmountColumn& debit, const AmountColumn& credit) {
    if (row[debit] == 0 || row[credit] == 0) return;
    // Taken before either column is overwritten: 30 and 100 give -70, so the debit becomes 0 and
    // the credit 70.
    const Decimal difference = row[debit] - row[credit];
    row[debit] = max(difference, Decimal());
    row[credit] = max(-difference, Decimal());
}

}  // namespace zelmina
