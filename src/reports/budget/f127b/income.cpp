// 0503127b, incomes.

#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/execution/income_report.h"
#include "reports/budget/f127/f127.h"
#include "reports/budget/f127b/f127b.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"

namespace zelmina {
namespace {

using namespace scheme_col;

constexpr int total_of_incomes = 10;

// The calculation brings in nothing but the plan by code. The lines around it, with their totals
// and masks, come from itog_click.
class f_127bd : public IncomeReport, public ExchangeHooks {
public:
    using IncomeReport::IncomeReport;

    Printout print_proc(const Table& shown) const override { return on_assignments({.tables = {printed(shown)}}); }
    KeysystemsSteps keysystems_steps() override { return code_steps({.recomputes_remainders = false}); }

private:
    FormDescription describe() const override;
    Calculation from_members() override { return sum_coded_assignments(*this, members_rows()); }
    Table itog_click(Table rows, const Totals& totals) override;
};

const ReportClass<f_127bd> registered("f_127bd");

FormDescription f_127bd::describe() const {
    FormDescription form = income_form({
        income_column(col::plan, u"4.Утвержденные бюджетные назначения"),
        amount_column(col::k_fact, u"5.Исполнено через финансовые органы"),
        amount_column(col::b_fact, u"6.Исполнено через банковские счета"),
        amount_column(col::n_fact, u"7.Исполнено через некассовые операции"),
        amount_column(col::fact, u"8.Итого исполнено").read_only(),
        amount_column(col::saldo, u"9.Неисполненные назначения").read_only(),
    });
    form.vkl_maska = masked_127;
    form.dynamic999 = true;
    form.members = members_127b();
    form.prints = {income_print_127()};
    return form;
}

// The columns of the execution are only summed.
Table f_127bd::itog_click(Table rows, const Totals& totals) {
    // In totals for entry every detail row stays, so a code just added with no plan is not lost.
    // In other totals a row with a plan of 0 goes, even if its execution is 500.
    const Table dohod = classifier();
    Table lines = rows.filter([&](ConstRow row) { return is_detail(row) && (totals.entry() || row[col::plan] != 0); });
    lines = shaped(lines, dohod, totals);
    // Subtotals need both the option and totals for entry; other totals get only the shaped lines
    // and the total line.
    if (totals.entry() && option(voc_itog)) lines = itog_dohod(lines, dohod);

    lines = with_total_line(lines, dohod, totals);
    lines.fill(col::maska, mask_of_line(total_of_incomes, maska1));
    update_maska(lines, masked_127);
    // Comes last, to mark the finished lines; organisations of other types get no such marks.
    if (context().OrgType() == OrganisationType::financial_body) mark_wrong_budget_levels(lines);
    return lines;
}

}  // namespace
}  // namespace zelmina
