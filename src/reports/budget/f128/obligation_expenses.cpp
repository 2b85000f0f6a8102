/*
 * Carries expense rows through the life of an obligations report: opening a new one, totalling,
 * printing and preparing the export. Code rows get their administrator and line number first, are
 * then merged or totalled, and receive the printed line code at the end. Printing joins the rows
 * on screen with the saved rows of the other two parts. The order inside these methods matters
 * because totals and merging work on codes that earlier steps have changed.
 */
#include "reports/budget/f128/obligation_expenses.h"
#include "app/row_terms.h"

#include "app/turnover_files.h"
#include "calc/budget_codes.h"
#include "calc/derived/derived_section.h"
#include "reports/budget/f128/f128.h"
#include "reports/budget/f128/whole_form.h"
#include "storage/paths.h"
#include "table/amounts.h"

namespace zelmina {

using namespace obligation_col;
using namespace scheme_col;

// Totals that are hidden on screen pass through the same conversion as the shown rows, so that the
// control line can count them before they are taken out again.
Printout ObligationExpenses::print_proc(const Table& shown) const {
    const ObligationsPrint print(*this);
    return {.tables = {print.whole(print.expenses(shown), print.saved_sources(), print.saved_following_years(),
                                   print.expenses(print.hidden_totals(shown)))}};
}

void ObligationExpenses::new_templ() {
    constexpr int june = 6, quarter = 3;
    const Columns approved{appropriations, limits};
    // June takes the rows of March, September those of June. Before June the table starts empty,
    // which leads straight to the code picker.
    Table carried = month() >= june ? saved_rows(month() - quarter) : rows().structure();
    carried.erase_if([&](ConstRow row) { return !has_amounts(row, approved); });
    if (carried.empty()) return open_voc(std::nullopt);

    // Only the approved amounts are carried over. The rows must be in place before the totals run.
    clear_amounts(carried, approved);
    set_rows(carried);
    run_totals();
}

FormDescription ObligationExpenses::obligations_form(const ReportColumns& amounts) const {
    FormDescription form = expense_form(amounts, kind_not_of_section);
    form.members = members_128(is_detail);
    form.prints = {print_128()};
    return form;
}

// The administrator is set before totalling, so that the totals are made of the final codes. Code
// rows share the number after the total line: a total on 200 puts them on 201. The printed code
// comes last because it has to reach the total and subtotal lines as well.
Table ObligationExpenses::with_totals(Table details, const Totals& totals) {
    set_administrator(details, col::ved, administrator());
    details.fill(col::str_num, total_line() + 1);
    Table lines = with_total_line(details, /*kinds=*/{}, totals);
    if (option(voc_itog) || totals.options.levels.conditions) lines = with_subtotals(lines, totals);
    return as_loaded(lines);
}

Table ObligationExpenses::as_loaded(Table rows) const {
    for (Row line : rows) line[col::schem_str] = QString::number(printed_expense_line(line));
    return rows;
}

bool ObligationExpenses::has_turnover_file() const {
    const QString& folder = context().workplace.dfoxusf;
    return file_exists(budget_turnover_file(folder, context().KodB())) ||
           file_exists(turnover_file(folder, organisation().inn));
}

// Changes to the codes come before the sum, so rows that have become equal merge. Two rows of 10
// and 5 that differ only in their administrator become one row of 15 once a common administrator
// is set.
Table ObligationExpenses::merged_by_code(const Table& rows, const QString& administrator) const {
    Table details = own_form(rows);
    set_administrator(details, col::ved, administrator);
    if (!option(voc_cst)) drop_article_and_kind(details);
    details.fill(col::eco_st, "");
    name_by_kind(details, folder().read(u"vid_ras"));
    details.fill(col::str_num, total_line() + 1);
    return details.sum_by(expense_code_parts);
}

// The steps capture the report itself and must not outlive it. The administrator is set in the
// first step because the second derives the total line's administrator from the rows as they then
// stand.
KeysystemsSteps ObligationExpenses::obligation_steps(TotalAdministrator administrator_of_total) const {
    return {
        {"common administrator",
         {},
         [this](Table rows, KeysystemsExport& run) {
             set_administrator(rows, col::ved, run.flags.administrator(context().kppp()));
             return rows;
         }},
        {"printed lines",
         {},
         [this, administrator_of_total](Table rows, KeysystemsExport& run) {
             set_keysystems_lines(rows, administrator_of_total(rows, run.flags.administrator(context().kppp())));
             return rows;
         }},
        // A scheme with subtotals has put them into the report already.
        {"totals of kinds", flag_is(&KeysystemsFlags::vvv_itog, true),
         [this](Table rows, KeysystemsExport&) {
             return option(voc_itog) ? rows : with_kind_totals(rows).sorted_by(expense_code_parts);
         }},
    };
}

}  // namespace zelmina
