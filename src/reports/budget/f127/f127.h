#pragma once

// 0503127, the report on budget execution: what its three sections share.

#include "calc/calculation.h"
#include "reports/engine/printout.h"

namespace zelmina {

class Context;

// The chief administrator's report is the sum of the others; any other is filled from postings.
Calculation calculate_127(Context& context, const CalculationOrder& order, int rasdel);

// The template of a section: the columns of the execution stand between the two lists.
PrintTemplate print_127(const QString& templ_name, const QString& heading, std::vector<PrintColumn> columns,
                        const std::vector<PrintColumn>& after);

}  // namespace zelmina
