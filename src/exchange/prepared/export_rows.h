#pragma once

// How the saved rows of a month become the tables of an upper-level system's export, one table for each page
// of its files. Every form takes the same steps, and a format adds only its columns and recodes:
//
//     Table month = with_directory(month_rows(base, run.month, {col::c[3], col::c[4]}, is_detail), directory);
//     Table shaped = shape(month, {keep(col::str_num, integer_field(col::str_num)), keep(col::c[3]), keep(col::c[4])});
//     Table accounts = with_facial_accounts(shaped, run);
//     if (auto table = grouped(accounts, {u"damages"_s, {col::str_num}, {col::c[3], col::c[4]}}, run)) ...
//
// The steps read nothing and write nothing: the caller hands in the base tables and the directory and keeps
// what they give. Each returns a new table and leaves its argument as it was.

#include <functional>
#include <optional>
#include <vector>

#include "table/table.h"

namespace zelmina::prepared {

inline constexpr TextColumn facial_account{u"lic_ch"};  // the upper level's account of the row's organisation
inline constexpr IntColumn level{u"sv_id"};             // the organisation's budget level
inline constexpr FlagColumn exported{u"exp_kr"};        // in the directory: the organisation takes part
inline constexpr TextColumn kind_name{u"plat_mark"};    // the kind of financial support as the directory names it
inline constexpr IntColumn kind_number{u"plat_mark"};   // the same as the number of its digit

// How the rows of the organisations reach the upper level.
enum class Grouping {
    rows = 1,        // every row under its facial account, unsummed
    by_account = 2,  // summed by facial account, budget level and keys
    whole = 3,       // summed by keys, all under the export's own facial account
};

// Any other number than 1, 2 or 3 gives none, and then no grouped table is made.
std::optional<Grouping> grouping_of(int number);

struct RowsRun {
    int month = 0;
    // Each row's facial account is its organisation's, and only the organisations that take part and have one
    // stay; otherwise every row carries `facial_account`, whoever's it is.
    bool accounts_from_directory = false;
    QString facial_account;
    std::optional<Grouping> grouping = Grouping::rows;
};

// The number that a text begins with, blanks before it skipped; 0 for an empty text or one without a number.
Decimal number_of(QStringView text);

// The rows of the month that pass `keep` and have at least one of `amounts` not zero (all of them, when no
// amounts are named). A column that the table lacks counts as zero.
Table month_rows(const Table& base, int month, const Columns& amounts, const RowTest& keep = {});

// Adds each row's organisation from the directory by `org_id`: its facial account (trimmed; empty when the
// organisation is absent), whether it takes part, its budget level (null when absent) and its kind of support.
// Columns of these names that the rows have already are replaced.
Table with_directory(const Table& rows, const Table& directory);

// One column of a shaped table: a column of the rows under its own or another name, or a value worked out
// from the row. A column that the rows lack leaves as its fallback field's empty value.
struct Shaped {
    Field field;
    ColumnName source;                          // empty for a worked-out column
    std::function<Value(ConstRow)> value = {};  // for a worked-out column
};
Shaped keep(const ColumnName& column, const Field& fallback);
Shaped keep(const AmountColumn& column);  // an amount, N(19,2) when the rows lack it
Shaped keep_as(const ColumnName& name, const ColumnName& source, const Field& fallback);
Shaped computed(const Field& field, std::function<Value(ConstRow)> value);

// A table of the given columns, a row for each row; the directory's columns and `org_id` come along.
Table shape(const Table& rows, const std::vector<Shaped>& columns);

// Adds the kind of support as a number: the digit `vbd` of the row of `kinds` whose trimmed `plat_mark` equals
// the row's trimmed `plat_mark`, or null when none does.
Table with_kind_numbers(const Table& rows, const Table& kinds);
// Adds it as 2 for the kind named `second` and 1 for any other, also for a row without an organisation or
// without a kind.
Table with_kind_of_two(const Table& rows, const QString& second);

// The facial-account step, on rows that have their directory's columns: with accounts from the directory,
// the rows of organisations that take part and have an account; otherwise every row under the run's account.
Table with_facial_accounts(const Table& rows, const RowsRun& run);

// One table of the export: its grouping keys, the amounts summed over a group, and the columns that take the
// cells of the group's last row. It holds `lic_ch`, under the grouping by account `sv_id`, then these; a table
// that names `sv_id` among its keys has it there instead, and not at all under the other groupings.
struct OutputTable {
    QString name;
    Columns keys;
    Columns summed = {};
    Columns carried = {};
    Columns order = {};  // unsummed rows sorted by these after `lic_ch`, when not by the keys
};

// The rows of the facial-account step grouped as the run says, in ascending order of `lic_ch` and the keys
// (unsummed: of the table's order where it has one):
// unsummed rows, or sums by account and level, or sums by keys under the run's account. Rows without an
// account are left out of the first two. None when the run's grouping is unknown.
std::optional<Table> grouped(const Table& rows, const OutputTable& table, const RowsRun& run);

// The rows whose section is one of `sections`, in the table's order.
Table in_sections(const Table& rows, const IntColumn& section, const std::vector<int>& sections);

// Numbers the repeats of a value: a row whose `key` equals the row's before it takes that row's number + 1,
// any other row 0. Before the first row the key counts as `before`.
void number_repeats(Table& rows, const IntColumn& number, const ColumnName& key, const Value& before);

// Appends a row for each group of `keys` with the sums of `summed`, `marker` in `marked` and the rest empty,
// then sorts the whole table by the keys and the marked column, so that each subtotal follows its group's rows
// whose marked cell sorts before the marker. With no keys, one row over all the rows.
Table with_subtotals(const Table& rows, const Columns& keys, const Columns& summed, const ColumnName& marked,
                     const Value& marker);

}  // namespace zelmina::prepared
