#pragma once

// What the sections of 0503175 share in their lines: the parts of the classification they list, and the rows of a
// new report.

#include <functional>
#include <unordered_set>
#include <vector>

#include "reports/engine/cell_marks.h"
#include "reports/engine/printout.h"
#include "reports/engine/report_column.h"
#include "table/table.h"

namespace zelmina {

class YearFolder;
struct ReportingThreshold;

namespace obligation_lines {

inline constexpr int expenses = 2, sources = 3;  // the parts of the classification, kept in `rasdel`
inline constexpr int item_line = 1;              // `str_num` of a row of one obligation
inline constexpr int total_line = 5;             // and of a total
inline constexpr int grand_total = 9;            // `rasdel` of the total of the whole report

// An expense row whose kind of expense goes with neither its KOSGU nor its section.
inline constexpr ErrorDigit wrong_kosgu_kind{8}, wrong_section_kind{1};

// A row of one obligation, not a total.
bool is_item(ConstRow row);
// The row's text in the column is empty once trimmed.
bool blank(ConstRow row, const TextColumn& column);

// A date of origin that starts with a star is marked. Every star goes from every date of origin, and the keys of the
// rows that started with one come back.
std::unordered_set<Key, KeyHash> take_stars(Table& rows, const TextColumn& date, const Columns& key);

// The rows that a new report starts with: one for every KOSGU of expenses, under the stem of the expense account, and
// one for every ending of a source account that the rules of sources know, under the stem of the source account.
Table new_report_rows(const YearFolder& folder, const Table& structure, int org_id, int month,
                      const QString& expense_account, const QString& source_account);

// The accounts of the part of the row that the user is on; `account` gives a part's account. Where accounts are
// added, the cursor goes to the last row.
CodePicker account_picker(const YearFolder& folder, std::function<QString(int part)> account,
                          CodePicker::Added added = CodePicker::Added::none, bool other_years = false);

// The budget codes that go with the row's account: for expenses the codes of `ras_cl` whose kind goes with the
// account's KOSGU (`pril5`), for sources the codes of `ist_fin` that end in it. A code is given only to a row that has
// an account; from the tool bar the codes chosen are added below the rows, under the account of the row, and the
// cursor goes to the last row.
CodePicker budget_code_picker(const YearFolder& folder);

// The reasons of a section, from the dictionary `form_voc`; a reason chosen gives the row its code and explanation.
// A double click on a data row replaces them, and the dictionary button adds none.
CodePicker reason_picker(const QString& form_voc, int section);

// The rows with their MMYYYY dates as the print shows them, "03.2026"; an empty date as blanks.
Table with_printed_dates(const Table& rows, const Columns& dates);

// Gives the codes of each part's rows the administrator that `administrator` names for the part; an empty name
// leaves them as they are, and so are empty codes and total lines.
void put_administrators(Table& rows, const std::function<QString(int part)>& administrator);

// What the totals of a section sum, and where they stand.
struct TotalsLayout {
    Columns amounts;                 // summed on the accounts' totals
    Columns grand = {};              // on the total of the whole report; none: as the accounts
    bool sources_by_account = true;  // the accounts of sources have totals too
    bool grand_of_any_rows = false;  // the report's total stands even where no row adds to it
};

// After the rows of each account, their total under `caption`, and last the total "Всего" of each organisation; only
// the rows that `counted` admits add to them, and an account without such rows has no total.
void append_totals(Table& lines, const RowTest& counted, const TotalsLayout& layout, const QString& caption);

// Other programs give an account of 26 characters with the code in it: the code goes to `code` where the row has
// none, and the account keeps its last nine characters.
void split_long_account(Row row, const TextColumn& code);

// Other programs do not say in which part of the classification a row stands: a row whose account ends in a KOSGU
// of the general government sector that belongs to expenses or to sources (`tspgs`) goes to that part.
void put_parts_of_kosgu(const YearFolder& folder, Table& rows);

// A row inserted below `current`, of its organisation, month, part and account; the index of the new row.
std::size_t insert_below(Table& lines, std::size_t current);

// What the user completes of the obligations that a calculation lists, and how a calculated row knows the row it
// was before.
struct Completion {
    KeyOf same;            // a row before is the same obligation when it has the same key
    Columns closest = {};  // of several, the first that agrees in most of these cells that the calculation filled
    Columns texts = {};    // what the user writes of an obligation
    Columns amounts = {};  // what the user enters of its sums
    // Of `texts`, those that tell one obligation from another, as its month of origin or its counterparty: they go
    // back only to a calculated row that a row before comes to alone. Where the calculation now lists several
    // obligations for one that the user completed, each keeps its own, and they stay apart.
    Columns alone = {};
};

// What the user completed stays with the obligations when they are calculated again. Each of the `rows` that
// `counted` admits is the same obligation as those of the rows `before` that `counted` admits and that have the same
// key; a row before goes to the calculated rows that agree with it best, and a calculated row takes, of those that
// come to it, the first that agrees with it most. It takes each text of the completion that the row before holds,
// and its amounts only where it is the very same obligation, agreeing in every one of `closest` that the calculation
// filled, and only once, so that no sum is kept twice. A row that was not there before keeps what it was given.
void keep_completed(Table& rows, const Table& before, const RowTest& counted, const Completion& completion);

// The sections that list obligations not fulfilled, each with its counterparty and reason (sections 1 and 2 of both
// reports of obligations).
namespace listed {

inline constexpr AmountColumn unfulfilled = col::c[2];
inline constexpr TextColumn arisen{u"c3"}, due{u"c4"};  // MMYYYY
inline constexpr TextColumn reason_text{u"kod_name"};
inline constexpr ErrorDigit below_threshold{2};
inline constexpr CellMark bad_arisen{u'A'}, bad_due{u'B'}, bad_inn{u'C'}, lacks_name{u'D'}, lacks_reason{u'E'},
    lacks_explanation{u'F'};

// Marks the items that the reporting threshold leaves out, and on each obligation above it the cells that it lacks:
// dates that are not a month of a year, an INN (`inn`) of other than ten characters, no counterparty, no reason.
void mark_incomplete(Table& lines, const ReportingThreshold& limit, const TextColumn& inn);

// The printed columns: the account under `account_caption`, the code, and each obligation's sum, dates,
// counterparty and reason.
std::vector<PrintColumn> print_columns(QStringView account_caption, const TextColumn& inn);

}  // namespace listed
}  // namespace obligation_lines
}  // namespace zelmina
