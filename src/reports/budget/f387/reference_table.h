#pragma once

// What the reference tables of one organisation share, the one to 0503387 and its regional variant: the level of
// the organisation's budget, the mask that it gives each line, the quarterly lines and the totals of a pass.

#include "calc/derived/reference_columns.h"
#include "calc/totals/link_totals.h"
#include "reports/engine/creport.h"

namespace zelmina::reference {

// The amounts of a line, in the order of the level mask.
inline const Columns amounts{col387::c4, col387::f4, col387::c7,  col387::c8,
                             col387::c5, col387::f5, col387::c27, col387::c28};
// Each with the federal funds of it: approved, executed.
inline const Columns totals_and_federal{col387::c4, col387::f4, col387::c5, col387::f5};
inline const Columns exclusions{col387::c7, col387::c8, col387::c27, col387::c28};

// The control sums of a controlled line: the sums of its breakdown of `c4`, `f4`, `c5`, `f5`.
inline constexpr AmountColumn kont4{u"kont4"}, kont5{u"kont5"}, kont6{u"kont6"}, kont7{u"kont7"};

// The level of the budget whose funds the organisation reports, 1 (the region) to 5; none for any other.
// An institution of the federal budget counts with the region's.
BudgetLevel level_of(const creport& report);
// The same for the organisation of this INN: a budget of the territory reports the level of its own budget.
BudgetLevel level_of(const creport& report, const QString& inn);

// Eight characters, one for each of `amounts`: the level's mask for the amounts, the scheme's `mask1` for the
// exclusions. Without a level every amount is open.
QString level_mask(ConstRow line, BudgetLevel level);
// Every amount whose position in the mask is not "9" becomes 0.
void zero_closed(Table& rows);

// Quarterly lines (codes from "20000") are filled only at the ends of quarters.
bool is_quarterly(ConstRow line);
bool is_quarter_end(int month);

// The scheme's lines that have a code.
Table coded_lines(const Table& scheme);

// The rows of the scheme's lines that count people, whose names give persons as their unit ("..., человек"): by
// their line number.
RowTest counts_people(const Table& scheme);

// A row for each coded line and each organisation of the rows (for `org_id` when there are none), with the line's
// amounts summed and its identity from the scheme; at a quarter's end an amount still 0 is taken from the
// organisation's first row of the same code.
Table on_lines(const Table& rows, const Table& scheme, int org_id, int month);

// A "/" in the sign keeps a line out of the totals; a total takes the sum, a sign with ">" the larger amount.
bool feeds_totals(ConstRow line);

// The latest month's rows that a new report or a calculation carries: approved amounts of the lines that pass the
// test, with nothing else, and the exclusions of any line, with nothing else.
Table carried_plan_and_exclusions(const Table& last_month, const RowTest& plan_lines);

// The consolidated layout of 0503387 as the Keysystems export shows it: a pair of columns, the amount and its
// federal funds, for the consolidated budget, the exclusions and each level, approved and executed.
const ReportColumns& consolidated_columns();
// The regional layout: the settlements together, no exclusions.
const ReportColumns& regional_columns();

// An export table in another layout: the columns of the export table that are not amounts (its INN, the
// organisation's name and kind of support) are added as its first row has them.
Table with_organisation_of(const Table& exported, Table layout);

}  // namespace zelmina::reference
