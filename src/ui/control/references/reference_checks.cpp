#include "ui/control/references/reference_checks.h"

namespace zelmina {

QString reference_title(const QString& title, const ReferenceScope& scope) {
    return scope.alone() ? title.trimmed() + u" по орг. "_s + scope.alone_name() : title.trimmed();
}

std::vector<ReferenceCheck> reference_checks() {
    return {
        financial_result_check(),    institution_settlements_check(), reference_lines_check(),
        closing_totals_check(),      targeted_transfers_check(),      obligations_report_check(),
        regional_appendix_check(),   execution_reports_check(),       settlements_against_debts_check(),
        balance_grouping_check(),    currency_changes_check(),        debts_by_code_check(),
        obligation_sections_check(), expense_sections_check(),        cash_settlements_check(),
        results_articles_check(),    programme_articles_check(),      changed_reporting_check(),
        obligation_decoding_check(),
    };
}

}  // namespace zelmina
