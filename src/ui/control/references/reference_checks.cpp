/*
 * Builds the table of checks from which the page makes its buttons, and the title helper that
 * several checks share. Each check comes ready from its own function except for its number, which
 * the table here supplies, so that place and number may differ.
 */
#include "ui/control/references/reference_checks.h"

namespace zelmina {

// Only a scope of one organisation adds its name; any other gives the trimmed title by itself.
QString reference_title(const QString& title, const ReferenceScope& scope) {
    return scope.alone() ? title.trimmed() + u" по орг. "_s + scope.alone_name() : title.trimmed();
}

std::vector<ReferenceCheck> reference_checks() {
    // The place in this list is the first order of the buttons, the number their order once
    // another kind is chosen: 13 stands first here, yet 1 leads after sorting.
    std::vector<std::pair<int, ReferenceCheck>> numbered{
        {13, financial_result_check()},         {16, institution_settlements_check()},
        {1, reference_lines_check()},           {2, closing_totals_check()},
        {3, targeted_transfers_check()},        {4, obligations_report_check()},
        {6, regional_appendix_check()},         {8, execution_reports_check()},
        {9, settlements_against_debts_check()}, {10, balance_grouping_check()},
        {11, currency_changes_check()},         {12, debts_by_code_check()},
        {14, obligation_sections_check()},      {7, expense_sections_check()},
        {15, cash_settlements_check()},         {17, results_articles_check()},
        {18, programme_articles_check()},       {19, changed_reporting_check()},
        {5, obligation_decoding_check()},
    };
    std::vector<ReferenceCheck> checks;
    for (auto& [number, check] : numbered) {
        check.number = number;
        checks.push_back(std::move(check));
    }
    return checks;
}

}  // namespace zelmina
