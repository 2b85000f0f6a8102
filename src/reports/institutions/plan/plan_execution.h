#pragma once

// The lines of 0503737 and their totals: a line for each line of the scheme, and on line 951 a row for each expense
// kind that the user has added to it.

#include "calc/columns.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/printout.h"
#include "reports/engine/report_column.h"
#include "table/table.h"

namespace zelmina::plan_execution {

inline constexpr TextColumn str_kod{u"str_kod"};   // "3.Код аналитики"
inline constexpr IntColumn str_num1{u"str_num1"};  // the line of the scheme: the key of a row
inline constexpr TextColumn maskvfo{u"maskvfo"};   // a character for each kind of support: "9" or blank applies
inline constexpr TextColumn iskl{u"iskl"};         // "Строки, считающиеся по горизонтали"

inline constexpr ErrorDigit above_plan{2}, cash_desk_income{1};
// A wrong sign in columns 4 to 8.
inline constexpr std::array wrong_sign{ErrorDigit{4}, ErrorDigit{5}, ErrorDigit{6}, ErrorDigit{7}, ErrorDigit{8}};
// The cells that line 100 of the state task's subsidies should leave empty: the plan, the personal accounts, the
// bank, what was executed without money (shown on the cash desk's cell) and what is left.
inline constexpr CellMark plan_filled{u'L'}, personal_filled{u'B'}, bank_filled{u'C'}, non_cash_filled{u'D'};
inline constexpr CellMark unexecuted_filled{u'H'};

inline constexpr std::array amounts{col::c[4], col::c[5], col::c[6], col::c[7], col::c[8], col::c[9], col::c[10]};

struct PlanExecutionTotals {
    int kind = 0;                      // the number of the kind of support: 2, 4, 5, 6 or another
    bool negative_unexecuted = false;  // column 10 may be negative
};

// The scheme's lines with the sums of the rows of each organisation (of `org_id` where there are none), by the
// line and the first three characters of the code, and after line 951 its rows of codes that no line has.
Table plan_execution_lines(const Table& rows, const Table& scheme, int org_id);

// The masks of the kind of support, the columns of execution and of what is left, and the five passes of totals.
void total_plan_execution(Table& lines, const Table& scheme, const PlanExecutionTotals& rules);

// Error digits: 2 execution above the plan, 1 cash-desk income of a kind other than 2, 4 to 8 a wrong sign in
// that column; and the letters of line 100 for the state task's subsidies.
void check_plan_execution(Table& lines, const PlanExecutionTotals& rules);

std::vector<PrintColumn> printed_columns();

}  // namespace zelmina::plan_execution
