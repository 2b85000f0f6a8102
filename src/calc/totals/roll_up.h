#pragma once

// Totals of rows that are keyed by a classifier: the total rows do not exist until a pass appends them.
// For forms with a fixed list of lines see link_totals.h.

#include "table/lookup.h"

namespace zelmina {

// Gives each row the totals links `itog1` to `itog9` of its line, or none when `lines` lacks its `str_num`.
void take_links(Table& rows, const Lookup& lines);

struct RollUp {
    int passes = 5;
    Columns within = {col::org_id};               // rows are summed only with their like in these
    Columns from_line = {col::kod, col::k_name};  // what a total row takes from its line, besides the links
    bool replaces = false;                        // a total row takes the place of the rows that its line had
};

// Pass k adds every row whose `itog`k is not 0 into line |`itog`k|, subtracting it when the link is negative, and
// appends the sums as computed rows. It is not a tree sum: a row made in pass k feeds only the later passes, and a
// line that two passes reach gets two rows. `lines` is keyed by `str_num`; a target that it lacks still gets its
// row, without a name.
Table roll_up(Table rows, const Lookup& lines, const RollUp& options = {});

}  // namespace zelmina
