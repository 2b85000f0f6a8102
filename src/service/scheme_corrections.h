#pragma once

// What every scheme update does to bring the year's data in line with the delivered tables.

#include "app/context.h"
#include "service/table_edits.h"

namespace zelmina {

// новые схемы: before the tables are replaced,
void new_sxem(const TableEdits& tables);
// and after the user's settings have been carried into them. `month` is the one shown in the main window.
void new_sxem1(const TableEdits& tables, const Context& context, int month);

// The waiting updates of those dictionaries that now come with the schemes.
void remove_withdrawn_updates(const QString& year_folder);
// Whether the classifier of expense kinds is of an edition without total rows.
bool lacks_expense_kind_totals(const YearFolder& folder);

}  // namespace zelmina
