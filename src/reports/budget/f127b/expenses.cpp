// 0503127b, expenses.

#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/section_totals.h"
#include "calc/zapot.h"
#include "reports/budget/execution/expense_report.h"
#include "reports/budget/f127/f127.h"
#include "reports/budget/f127b/f127b.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"

namespace zelmina {
namespace {

using namespace scheme_col;

constexpr int total_of_expenses = 200;

// Members' rows and postings yield only amounts by expense code. Total lines, administrators and
// masks are worked out afterwards in itog_click, so a new way to calculate need not supply them.
class f_127br : public ExpenseReport, public ExchangeHooks {
public:
    using ExpenseReport::ExpenseReport;

    Printout print_proc(const Table& shown) const override {
        return on_assignments({.tables = {with_expense_line_codes(as_published(*this, printed(shown)))}});
    }
    // Comes after the common expense steps, so as_published gets the rows they have produced. The
    // printed form goes through the same function.
    KeysystemsSteps keysystems_steps() override {
        KeysystemsSteps steps = expense_steps();
        steps.push_back(
            {"as published", {}, [this](Table rows, KeysystemsExport&) { return as_published(*this, rows); }});
        return steps;
    }

private:
    FormDescription describe() const override;
    // An empty section is totalled once the incomes are saved, because itog_click takes them in
    // besides its own rows. A section that already has rows stays as it was loaded.
    void after_load() override {
        if (rows().empty() && !saved_section(u"bdoh_127").empty()) run_totals();
    }
    Calculation from_members() override;
    Calculation from_postings() override { return zapot(context(), calculation_order()); }
    Table itog_click(Table rows, const Totals& totals) override;
};

const ReportClass<f_127br> registered("f_127br");

FormDescription f_127br::describe() const {
    FormDescription form = expense_form({
        amount_column(col::plan, u"4.Утвержденные бюджетные назначения"),
        amount_column(col::limit, u"5.Лимиты бюджетных обязательств"),
        amount_column(col::k_fact, u"6.Исполнено через финансовые органы"),
        amount_column(col::b_fact, u"7.Исполнено через банковские счета"),
        amount_column(col::n_fact, u"8.Исполнено через некассовые операции"),
        amount_column(col::fact, u"9.Итого исполнено").read_only(),
        amount_column(col::p_saldo, u"10.Неисполненные назначения по ассигнованиям").read_only(),
        amount_column(col::l_saldo, u"11.Неисполненные назначения по лимитам бюджетных обязательств").read_only(),
    });
    form.working_fields = execution_working_fields();
    form.vkl_maska = masked_expenses_127;
    form.dynamic999 = true;
    form.members = members_127b();
    form.carry_over = {.keeps_amounts = false, .plan = {col::plan, col::limit}};
    form.prints = {expense_print_127()};
    return form;
}

// Only the plan and the limits are kept from the members. Blanking eco_st before the sum means
// that no two rows stay apart because of it.
Calculation f_127br::from_members() {
    Table members = assignments_of_members(*this, members_rows(), {col::plan, col::limit}, col::ved);
    members.fill(col::eco_st, "");
    return Calculation::of(members.sum_by(expense_code_parts));
}

// The columns of the execution are only summed.
Table f_127br::itog_click(Table rows, const Totals& totals) {
    // The administrator is set before the total line is added. The mask is filled in after the
    // total line and the optional subtotals, so that they get it too.
    Table lines = code_rows(rows);
    set_administrator(lines, col::ved, administrator());
    lines = with_total_line(lines, folder().read(u"vid_ras"), totals);
    if (option(voc_itog)) lines = with_subtotals(lines, totals);
    lines.fill(col::maska, mask_of_line(total_of_expenses, maska1));

    // Reads the mask column, so the fill above has to come first. Printed codes and masked amounts
    // follow, since they must cover the lines that this call returns.
    lines = itog_click123(scheme(), {saved_section(u"bdoh_127", totals), lines}, col::maska);
    set_printed_codes(lines);
    update_maska(lines, masked_expenses_127);
    if (check_sections_and_kinds(lines, /*has_whole_codes=*/true)) focus_on_short_article(lines);
    return lines;
}

}  // namespace
}  // namespace zelmina
