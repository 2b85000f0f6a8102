#pragma once

// Totals of forms with a fixed list of lines: every line has its row, and passes overwrite the total lines.
//
//     Table lines = lay_on_scheme(rows, scheme, org_id);
//     total_by_links(lines, {.passes = 5});
//     update_maska(lines, vkl_maska);
//     for (Row line : lines) line[col::c[5]] = line[col::c[3]] + line[col::c[4]];

#include "table/table.h"

namespace zelmina {

// A row for each scheme line and each organisation of `rows` (for `org_id` when there are no rows), by
// organisation and in the scheme's order. Amounts are the sums of the organisation's rows with the line's `key`;
// every other column that the scheme has comes from the scheme, and is added when `rows` lacks it.
// Rows of lines that the scheme lacks are left out.
Table lay_on_scheme(const Table& rows, const Table& scheme, int org_id, const ColumnName& key = col::str_num);

// What a line does with the sum of the lines that are linked to it, column by column.
enum class Takes {
    nothing,
    sum,
    larger,           // keeps its own amount when that is greater in absolute value: the parts are "of which"
    sum_where_empty,  // keeps an amount that was entered
};

// The usual rule, by `znak`: "=" takes the sum and so does a computed line without a sign; ">=" takes the larger.
Takes by_znak(ConstRow line);
// Every computed line takes the sum, whatever its sign; of the others, one with ">=" takes the larger.
Takes by_total_mark(ConstRow line);
// Only the sign counts: none takes the sum, ">=" the larger, any other keeps the line's own amounts.
Takes by_sign_only(ConstRow line);
// A computed line without a sign or with "=" takes the sum; ">=" takes the larger; any other line keeps its own.
Takes by_sign_of_total(ConstRow line);

struct LinkTotals {
    int passes = 5;
    int first_pass = 1;              // the passes before it are left out
    ColumnName key = col::str_num;   // what the links name
    Columns within = {col::org_id};  // a line takes only the rows that are like it in these
    Columns amounts = {};            // none: all amount columns but the control sums
    RowTest feeds = {};              // none: every linked line
    std::function<Takes(ConstRow)> takes = by_znak;

    // A controlled line keeps the sum of its parts beside its own amount, so that the two can be compared.
    struct ControlSum {
        AmountColumn of;
        AmountColumn into;
    };
    std::vector<ControlSum> control_sums = {};
    RowTest controlled = {};  // none: every target
};

// Pass k adds every line whose `itog`k is not 0 into line |`itog`k|, subtracting it when the link is negative.
// A pass sums what the one before it left, so a total of totals must be linked through a later column.
void total_by_links(Table& lines, const LinkTotals& options = {});

// Ratio lines: a numerator line (sign "/" or "/*") and a denominator line ("//" or "//*") that name the same line
// in the same `itog`k make it an average per month of their quotient. Each column of the line is the numerator's
// over the denominator's, divided by the column's months and rounded to kopecks; 0 where the denominator's is 0.
// Every numerator is looked at, each with the first denominator of its link; a numerator without one leaves the
// line as it was. The quotients are read from the lines as they were before the first ratio was written.
//
//     ratio_lines(lines, {.passes = {2}, .divided = {{c4, 12}, {c5, month}}});
struct RatioLines {
    std::vector<int> passes = {1};  // of the links, in turn; all read the lines as they were before the first
    struct Divided {
        AmountColumn column;
        int months;
    };
    std::vector<Divided> divided;
    Columns within = {col::org_id};  // a numerator takes a denominator only of the rows like it in these
    RowTest considered = {};         // none: every line may be a numerator or a denominator
    ColumnName key = col::str_num;   // what the link names
};
void ratio_lines(Table& lines, const RatioLines& options);

// Empties the cells that a row's `maska` blocks: "x" at position k blocks the k-th of `columns`.
void update_maska(Table& rows, const Columns& columns);
// Totals by links, which neither count nor fill a blocked cell.
void total_within_masks(Table& lines, const Columns& columns, const LinkTotals& options);
bool is_masked(ConstRow row, const Columns& columns, const ColumnName& column);

// A line numbered with nines only. It adds up to zero in a report that is right.
bool is_control_line(ConstRow row);
void drop_empty_control_lines(Table& rows);

}  // namespace zelmina
