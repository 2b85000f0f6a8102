#pragma once

#include "ui/control/references/reference_check.h"

namespace zelmina {

// The buttons of the page in the order in which they first stand, each with its number.
std::vector<ReferenceCheck> reference_checks();

// One function for each check, in its own file.
ReferenceCheck financial_result_check();
ReferenceCheck institution_settlements_check();
ReferenceCheck reference_lines_check();
ReferenceCheck closing_totals_check();
ReferenceCheck targeted_transfers_check();
ReferenceCheck obligations_report_check();
ReferenceCheck regional_appendix_check();
ReferenceCheck execution_reports_check();
ReferenceCheck settlements_against_debts_check();
ReferenceCheck balance_grouping_check();
ReferenceCheck currency_changes_check();
ReferenceCheck debts_by_code_check();
ReferenceCheck obligation_sections_check();
ReferenceCheck expense_sections_check();
ReferenceCheck cash_settlements_check();
ReferenceCheck results_articles_check();
ReferenceCheck programme_articles_check();
ReferenceCheck changed_reporting_check();
ReferenceCheck obligation_decoding_check();

}  // namespace zelmina
