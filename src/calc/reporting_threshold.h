#pragma once

// The reporting threshold of the forms that list debts and obligations one counterparty at a time. A section's line
// of the scheme holds an amount, `limit`, and the budget levels at which it applies, `niveau`. Where the year folder's
// budget is of such a level, items whose amount does not exceed the limit are left out of the calculation, and the
// totals mark those that are still there; below those levels every item is reported.
//
//     const ReportingThreshold threshold = ReportingThreshold::of(context, scheme.filter(equals(rasdeln, 2)));
//     rows.erase_if([&](ConstRow row) { return threshold.leaves_out(row[col::c[2]]); });
//     threshold.leave_out_small(members, item_key, col::c[2]);  // each item summed over its rows

#include "app/organisation_types.h"
#include "table/table.h"

namespace zelmina {

class Context;

namespace scheme_col {
inline constexpr IntColumn limit{u"limit"};     // the threshold, in roubles
inline constexpr TextColumn niveau{u"niveau"};  // the budget levels at which it applies: "02", "04" ...
}  // namespace scheme_col

// niveau_usl: whether `niveau` names the level of this type and budget. The codes "02", "04", "05", "10" and "13"
// are found wherever their two characters stand, so "0204" and "02, 04" both name two levels; other text is
// ignored. A body that consolidates local budgets is of all three local levels.
bool niveau_usl(QStringView niveau, OrganisationType type, BudgetLevel level);

struct ReportingThreshold {
    Decimal limit = 0;
    bool applies = false;

    // From the first of the section's lines; without a line, or with a level that is not the folder's, it does not
    // apply.
    static ReportingThreshold of(const Context& context, const Table& section_lines);

    // An amount at or below the limit, a zero or negative one included, is not reported.
    bool leaves_out(const Decimal& amount) const { return applies && amount <= limit; }

    // Leaves out the rows of the items that are not reported. An item is the rows of equal `key`, which the totals
    // merge into one: parts that members report of the same obligation are reported when together they exceed the
    // limit, though each of them alone does not.
    void leave_out_small(Table& rows, const Columns& key, const AmountColumn& amount) const;
};

}  // namespace zelmina
