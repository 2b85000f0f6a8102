#pragma once

// 0503127, the report on budget execution: what its three sections share.

#include "calc/calculation.h"
#include "reports/engine/printout.h"
#include "reports/engine/report_column.h"

namespace zelmina {

class Context;

// The chief administrator's report is the sum of the others; any other is filled from postings.
Calculation calculate_127(Context& context, const CalculationOrder& order, int rasdel);

// What the rows of every section have beyond their base table.
Fields working_fields_127();

ReportColumn settlement_control_column();

// The template of a section: the columns of the execution stand between the two lists.
PrintTemplate print_127(const QString& templ_name, const QString& heading, std::vector<PrintColumn> columns,
                        const std::vector<PrintColumn>& after);

}  // namespace zelmina
