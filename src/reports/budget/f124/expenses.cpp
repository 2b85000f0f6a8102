// 0503124, expenses.

#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/totals/list_totals.h"
#include "calc/totals/section_totals.h"
#include "calc/zapot.h"
#include "reports/budget/execution/expense_import.h"
#include "reports/budget/execution/expense_report.h"
#include "reports/budget/f124/f124.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/krista_codes.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using namespace cash_col;
using namespace scheme_col;

// A row with nothing approved is never coloured. With 100 approved, 70 on obligations and 40 to
// bank accounts make 110, so column 4 turns red.
bool is_above_approved(ConstRow row) {
    return is_detail(row) && row[approved] != 0 && row[approved] < row[on_obligations] + row[to_bank_accounts];
}

class f_124r : public ExpenseReport, public ExchangeHooks {
public:
    using ExpenseReport::ExpenseReport;

    Printout print_proc(const Table& shown) const override { return {.tables = {printed(shown)}}; }
    KeysystemsSteps keysystems_steps() override;
    KristaMap krista_map() const override;
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;

private:
    FormDescription describe() const override;
    Calculation from_postings() override { return zapot(context(), calculation_order()); }
    Table itog_click(Table rows, const Totals& totals) override;
    Table import_rows(Table rows, const ImportOptions& options) override;
};

const ReportClass<f_124r> registered("f_124r");

FormDescription f_124r::describe() const {
    return as_0503124(expense_form(disbursement_columns(is_above_approved)), "f_124_r",
                      {"2. Расходы бюджета",
                       {{col::eco_name},
                        {col::schem_str},
                        print_code(col::kod, u"Код расхода по бюджетной классификации", 27),
                        {approved},
                        {executed},
                        {on_obligations},
                        {to_bank_accounts}}},
                      members_124(*this, MemberRule::LeftOut::any_krn, expense_code_parts));
}

Table f_124r::itog_click(Table rows, const Totals& totals) {
    Table lines = code_rows(rows);
    set_administrator(lines, col::ved, administrator());
    lines = with_total_line(lines, /*kinds=*/{}, totals);
    if (option(voc_itog)) lines = with_subtotals(lines, totals);
    // Follows the total and subtotal rows, so that column 5 is the sum of columns 6 and 7 in them
    // too: 70 and 40 give 110.
    total_disbursements(lines);

    // The scheme's calculation gets the incomes as well as these expenses. The incomes come from
    // the saved section, so that section has to be saved before its changes count here.
    lines = itog_click123(scheme(), {saved_section(u"mdoh_124", totals), lines});
    // Set on the table that itog_click123 returns, so that any rows it adds get their printed
    // codes as well.
    set_printed_codes(lines);
    if (check_sections_and_kinds(lines, /*has_whole_codes=*/true)) focus_on_short_article(lines);
    return lines;
}

// The chief administrator's code is never put into these expenses.
KeysystemsSteps f_124r::keysystems_steps() {
    KeysystemsSteps steps = expense_steps(/*takes_chief_administrator=*/false);
    // Sorting goes last, to order the rows as the shared steps leave them. Rows with the same line
    // number follow the parts of the code, and then the КОСГУ.
    steps.push_back({"in the order of lines and codes", {}, [](Table rows, KeysystemsExport&) {
                         return rows.sorted_by(Columns{col::str_num} + expense_code_parts + Columns{col::eco_st});
                     }});
    return steps;
}

// Криста keeps the total of expenses and the result under sections of their own.
KristaMap f_124r::krista_map() const {
    KristaMap map = expenses_krista_map();
    // Replaces only the test of rows; the columns stay as expenses_krista_map gives them.
    map.takes = [](ConstRow row) { return !one_of(krista_part(row, col::rasd, 4), u"7900", u"9600"); };
    return map;
}

void f_124r::import_preview(ImportPreview& preview, const ImportOptions&) {
    // Goes before the search for unknown codes, so that a code found only in rows without amounts
    // is not offered.
    preview.rows.erase_if([](ConstRow row) {
        return !has_amounts(row, {approved, executed, on_obligations, to_bank_accounts});
    });
    for (Row row : preview.rows) {
        row[col::ved] = krista_part(row, col::ved, 3);
        row[col::rasd] = krista_part(row, col::rasd, 4);
    }
    ExpenseImport(context()).offer_unknown_parts(preview);
}

Table f_124r::import_rows(Table rows, const ImportOptions& options) {
    const ExpenseImport importer(context());
    importer.accept_parts(rows);
    rows = working_form(rows);
    if (options.source == ImportSource::krista) {
        // Rows that come without a line number get one before they are narrowed to detail kinds
        // and joined with the saved rows.
        rows.update(equals(col::str_num, 0), [](Row row) { row[col::str_num] = vvsras + 1; });
        rows = with_saved(importer.of_detail_kinds(rows), {approved, executed});
    }
    // Done for every source and after with_saved, so a КОСГУ that came with the rows by either way
    // is blanked.
    rows.fill(col::eco_st, "");
    return rows;
}

}  // namespace
}  // namespace zelmina
