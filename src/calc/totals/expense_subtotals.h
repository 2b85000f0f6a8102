#pragma once

#include "calc/totals/expense_levels.h"
#include "table/table.h"

namespace zelmina {

class YearFolder;

struct ExpenseGrouping {
    ExpenseLevels levels = {};
    bool consolidation = false;
    bool ks_check = true;  // a consolidation that totals every report anew
};

struct ExpenseSubtotals {
    Table rows;     // details, subtotals and the total of expenses, in the order of their codes
    Table dropped;  // the details whose code the classifier lacks, or knows only as a total
};

// Both build the subtotals anew from the detail rows, per organisation and month, and name every row from the
// classifiers of the year folder. Of the computed rows given only the total of expenses stays.

// Each target article under its section and subsection.
ExpenseSubtotals itog_click2_16(const YearFolder& folder, const Table& rows, const ExpenseGrouping& grouping);
// Each target article across the sections.
ExpenseSubtotals itog_clickcst(const YearFolder& folder, const Table& rows, const ExpenseGrouping& grouping);

}  // namespace zelmina
