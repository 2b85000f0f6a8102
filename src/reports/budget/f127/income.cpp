// 0503127, incomes.

#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/derived/rasgr127.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "calc/zapot.h"
#include "reports/budget/execution/income_report.h"
#include "reports/budget/f127/f127.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace scheme_col;

// These are the amounts that an import bringing just the plan leaves as they are saved.
const Columns execution{col::k_fact, col::b_fact, col::n_fact, col::fact};

// The incomes section. itog_click() rebuilds the lines from the detail rows and has check() mark
// them, while the export goes through masked(), which sets masks and remainders by rules of its
// own.
class f_127d : public IncomeReport, public ExchangeHooks {
public:
    using IncomeReport::IncomeReport;

    Printout print_proc(const Table& shown) const override { return {.tables = {printed(shown)}}; }
    KeysystemsSteps keysystems_steps() override;
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;

private:
    FormDescription describe() const override;
    Calculation from_members() override { return rasgr127(context(), calculation_order(), rasdel()); }
    Calculation from_postings() override { return zapot(context(), calculation_order()); }
    Table itog_click(Table rows, const Totals& totals) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    void check(Table& lines);
    Table masked(const Table& rows);
};

const ReportClass<f_127d> registered("f_127d");

FormDescription f_127d::describe() const {
    FormDescription form = income_form({
        income_column(col::plan, u"4.Утвержденные бюджетные назначения").yellow_if(above_plan),
        income_column(col::k_fact, u"5.Исполнено через финансовые органы"),
        income_column(col::b_fact, u"6.Исполнено через банковские счета"),
        income_column(col::n_fact, u"7.Исполнено через некассовые операции"),
        income_column(col::fact, u"8.Итого исполнено").read_only(),
        settlement_control_column().red_if(differs_from_settlements),
        amount_column(col::saldo, u"9.Неисполненные назначения").read_only(),
    });
    form.vkl_maska = masked_127;
    form.members.consolidator = consolidator_127;
    form.prints = {income_print_127()};
    return form;
}

Table f_127d::itog_click(Table rows, const Totals& totals) {
    const Table dohod = classifier();
    // Starting from the details alone drops the totals of an earlier run, which would otherwise be
    // added up again.
    Table lines = rows.filter(is_detail);
    if (totals.entry()) {
        add_settlement_control(lines);
    } else {
        // Outside entry, rows with neither plan nor execution are dropped, so they do not become
        // lines of the result.
        lines.erase_if([](ConstRow row) { return !has_amounts(row, {col::plan, col::fact}); });
    }

    for (Row line : lines) total_execution(line);
    // One report's plan and execution of a code may come in two rows, as an import leaves them: what is left is
    // that of their sums. Codes that the scheme makes one, and a consolidation, sum the rows' remainders.
    if (totals.entry()) lines = lines.sum_by({col::org_id, col::kod});
    set_remainders(lines, remainder(Remainder::up_to_plan));
    // In entry the rows already differ by this key, so the sum changes nothing. Elsewhere it adds
    // up remainders that were set row by row: 70 and 0 stay 70, even if the second row executed
    // more than its plan.
    lines = shaped(lines.sum_by({col::org_id, col::kod}), dohod, totals);
    if (totals.entry() && option(voc_itog)) lines = itog_dohod(lines, dohod);

    lines = with_total_line(lines, dohod, totals);
    update_maska(lines, masked_127);
    check(lines);
    return lines;
}

// Marks the finished lines in place and changes no amounts.
void f_127d::check(Table& lines) {
    if (context().OrgType() == OrganisationType::financial_body) mark_wrong_budget_levels(lines);

    // Only the one who holds the plan of a code can exceed it.
    const QString& inn = organisation().inn;
    // True when the organisation of the report is the user's own or, below a financial body, the
    // one named by the user's administrator code. The comparisons rely on the order of
    // OrganisationType, so a new value must be placed with care. An empty inn never qualifies.
    const bool holds_every_plan =
        context().OrgType() > OrganisationType::recipient && !inn.isEmpty() &&
        (inn == context().inn() || (context().OrgType() < OrganisationType::financial_body && inn == context().kppp()));
    // Sizes are compared without their sign, so that refunds count too: a plan of -100 is exceeded
    // by -120 but not by -80. Without every plan in hand, only codes whose first three characters
    // are the user's administrator are marked.
    mark_rows(lines, above_plan, [&](ConstRow row) {
        return is_detail(row) && abs(row[col::plan]) < abs(row[col::fact]) &&
               (holds_every_plan || slice(row[col::kod], 1, 3) == context().kppp());
    });
}

KeysystemsSteps f_127d::keysystems_steps() {
    KeysystemsSteps steps = code_steps({});
    // The masks come after the code steps, so they are applied to the rows as those leave them.
    steps.push_back({"masks and remainders", {}, [this](Table rows, KeysystemsExport&) { return masked(rows); }});
    return steps;
}

// Only the total line has a mask, that of its line in the scheme; an exceeded plan leaves no remainder unless the
// scheme asks for the plain difference.
Table f_127d::masked(const Table& rows) {
    // The work is done on a form with this section's own columns, and refilled() brings the
    // outcome back to the rows of the export.
    Table lines = working_form(rows);
    const QString total_mask = scheme().first(col::maska, equals(col::str_num, vvsdoh45)).value_or("");
    for (Row line : lines) {
        line[col::maska] = line[col::str_num] == vvsdoh45 ? total_mask : QString();
        // With a plan of 100 and an execution of 130 the remainder becomes 0; with voc_otkl on, it
        // stays as it was.
        if (!option(voc_otkl) && line[col::plan] < line[col::fact]) line[col::saldo] = 0;
    }
    update_maska(lines, masked_127);
    return refilled(rows, lines);
}

// Takes the total mark and the line number from the classifier for this one source. A row whose
// kind of income is not found keeps what the file gave it.
void f_127d::import_preview(ImportPreview& preview, const ImportOptions& options) {
    if (options.source != ImportSource::keysystems) return;
    const Lookup dohod(classifier(), income_kind);
    for (Row row : preview.rows) {
        if (const auto entry = dohod.find(income_kind(row))) row.assign(*entry, {col::calc_mark, col::str_num});
    }
}

Table f_127d::import_rows(Table rows, const ImportOptions& options) {
    if (options.source == ImportSource::package && options.only_own_ppp) {
        const QString kppp = context().kppp();
        if (kppp.isEmpty()) tell({"Код ППП в Сервисе пустой. Импорт выполнится в полном об\"еме."});
        // The test for an empty administrator stands inside the condition: without it, no code
        // would match and the full import just announced would lose its rows.
        rows.erase_if([&](ConstRow row) { return !kppp.isEmpty() && slice(row[col::kod], 1, 3) != kppp; });
    }
    if (options.source == ImportSource::krista) {
        // Криста brings the plan; the execution that is saved here stays.
        rows = with_saved(of_detail_codes(rows), execution, {col::plan});
    }
    if (options.source == ImportSource::tax_service) {
        // Seventeen zeros in a row mean a code that names an administrator and nothing else, such
        // as three digits followed by zeros. Such rows are not imported.
        rows.erase_if([](ConstRow row) { return row[col::kod].contains(QString(17, u'0')); });
    }
    return rows;
}

}  // namespace
}  // namespace zelmina
