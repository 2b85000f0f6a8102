#pragma once

// 0503738, the institution's obligations, has three sections that are entered and saved apart: the expenses, the
// sources of financing and the obligations of the following years. Each prints the whole form and exports line 999,
// the sum of the three.

#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina::obligations_738 {

// The sections of the scheme: the following years have three.
enum Section { expenses = 2, sources = 3, following_years = 4 };
bool is_following_years(ConstRow line);

inline const Columns amounts{col::c[4], col::c[5], col::c[6], col::c[7], col::c[8], col::c[9], col::c[10], col::c[11]};

// Columns 4 to 11, coloured where an obligation exceeds what allows it. A section adds its own reasons to paint the
// obligations being taken and taken; without one the taken ones are painted where they exceed the plan.
struct AmountColours {
    RowTest being_taken = {};
    RowTest taken = {};
};
ReportColumns amount_columns(const AmountColours& own = {});

PrintTemplate print_template();

// The consolidating organisation's section of the report month sums the others' of its kind of support: their details,
// or all their lines by the key given.
MemberSum members(Columns sum_by = {});

// The three sections and line 999. The one that is open gives its rows as they are shown; the others are read as
// saved, and a section without rows prints the lines of its scheme. A form without amounts prints no rows.
Printout whole_form(const creport& report, Section open, const Table& shown);

// Line 999 of the export, from the sections of the same export, in the table of the following years.
KeysystemsStep control_line_exported(const creport& report);

}  // namespace zelmina::obligations_738
