#pragma once

// Which lines of an execution report are deviations that the explanatory note has to explain. The scheme of such a
// note gives, for each section, the execution percentage below which a line is listed in each quarter (`proc_1` to
// `proc_4`), or a bound of its own (`sumst`), or asks for every line (`voc_all`); the whole scheme may also ask for
// the lines executed above the plan (`voc_bole`).
//
//     const DeviationThreshold expenses = DeviationThreshold::of(section_2_line, month, above_hundred);
//     lines.erase_if([&](ConstRow line) { return !expenses.short_of_plan(line[col::c[3]], line[col::c[5]]); });
//
// A percentage is |fact| / |plan| * 100, taken only where the plan is not 0. A line executed exactly at the threshold
// is not listed, and neither is one executed at exactly 100 % above the plan.

#include "base/decimal.h"
#include "table/table.h"

namespace zelmina {

// The quarter of a month: 1 for January to March, 4 for October to December.
int quarter_of(int month);

// The execution percentage of a line, unrounded; 0 where nothing was planned.
Decimal execution_percent(const Decimal& plan, const Decimal& fact);

struct DeviationThreshold {
    int percent = 0;             // a line executed below it is listed; 0: every line with a plan
    Decimal bound = 0;           // not 0: income outside 100 % ± bound, other lines short of the plan by bound or more
    bool lists_all = false;      // every line, whatever its execution
    bool above_hundred = false;  // lines executed above the plan as well

    // The rule of a scheme line (a section's, or a line's of the sources) for the quarter of `month`.
    static DeviationThreshold of(ConstRow scheme_line, int month, bool above_hundred);

    // Expenses and sources: by the amount short of the plan, else by the quarter's percentage.
    bool short_of_plan(const Decimal& plan, const Decimal& fact) const;
    // Income: a line without a plan is always listed, others by the band around 100 %, else by the quarter's
    // percentage. Where the section has neither band nor percentage nor `lists_all` and something is planned in
    // it (`plans_total` not 0), every line with a plan is listed.
    bool income_deviates(const Decimal& plan, const Decimal& fact, const Decimal& plans_total) const;

private:
    bool below_percent(const Decimal& plan, const Decimal& fact) const;
};

}  // namespace zelmina
