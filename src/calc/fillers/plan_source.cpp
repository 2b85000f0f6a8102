/*
 * Collects the plan of an execution report from sources other than the postings and gives it as
 * rows that `replace` can put into the report's lines. A plan entered by hand is read for the
 * run's month, with last month as a fallback once the user agrees, and on most paths its
 * administrators are then compared with the scheme. The other sources deliver the plan in
 * `col::plan` and end in `as_own`, which moves it to the form's column and puts the rows under the
 * run's own organisation.
 */
#include "calc/fillers/plan_source.h"

#include "app/plans.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

// Rows with `calc_mark` or a plan of zero do not count as entered, so a month that has only such
// rows counts as having no plan.
RowTest has_entered(const AmountColumn& plan) {
    return [plan](ConstRow row) { return !row[col::calc_mark] && row[plan] != 0; };
}

}  // namespace

PlanSource::Saved PlanSource::saved(const Table& lines) const {
    return saved(lines, organisations_of(lines));
}

PlanSource::Saved PlanSource::saved(const Table& lines, const std::vector<int>& organisations) const {
    Saved plan{saved_rows(organisations, run_.month)};
    plan.found = !plan.rows.empty();

    // January has no last month in the year's folder: rows of no month are no plan of December.
    if (!plan.found && form_.carry_over == PlannedForm::CarryOver::always_offered) {
        // The question comes before any look at last month, so a yes sets `found` even if no rows
        // turn up, as in January. This path returns early: `of_last_month` stays false, so
        // `refused()` is false after a no as well, and the administrators are not compared.
        plan.found = run_.context.dialogs().confirm({"Выполнить перенос плана из отчета за прошлый месяц"});
        if (plan.found && run_.month > 1) plan.rows = saved_rows(organisations, run_.month - 1);
        if (!form_.vadm) set_administrator(plan.rows, form_.code, "000");
        return plan;
    }
    if (!plan.found && run_.month > 1) {
        // Last month is read before the question, so the user is asked only when there is
        // something to carry over.
        plan.rows = saved_rows(organisations, run_.month - 1);
        if (plan.rows.empty()) return plan;
        plan.found = run_.context.dialogs().confirm(
            {"Выполнить перенос плана из отчета за предыдущий месяц?", "Внимание!", Answer::no});
        plan.of_last_month = true;
        // A refusal keeps the rows and their codes; only the plan becomes zero.
        if (plan.refused()) plan.rows.fill(form_.plan, 0);
    }
    compare_administrators(plan.rows, lines, plan.refused());
    return plan;
}

Table PlanSource::saved_rows(const std::vector<int>& organisations, int month) const {
    Table rows =
        run_.saved(form_.table, {.organisations = organisations, .month = month, .where = has_entered(form_.plan)});
    clear_amounts(rows, form_.kept + Columns{form_.plan});
    // Rows of last month are relabelled, so that a carried-over plan belongs to the month being
    // calculated.
    rows.fill(col::month_n, run_.month);
    return rows;
}

// The administrators of incomes and sources can be dropped here; those of expenses are only reported.
void PlanSource::compare_administrators(Table& plan, const Table& lines, bool refused) const {
    const bool of_expenses = form_.code == col::ved;
    if (refused && !of_expenses) return;
    // A scheme with administrators is contradicted only when the plan lacks them and the lines
    // name them. A scheme without them is contradicted as soon as the plan names one.
    const bool agrees = form_.vadm ? !lacks_administrators(plan, form_.code) || !names_administrators(lines, form_.code)
                                   : !names_administrators(plan, form_.code);
    if (agrees) return;

    const QString found = plan_disagreement(form_.code, form_.vadm);
    Dialogs& dialogs = run_.context.dialogs();
    if (form_.vadm || of_expenses) {
        dialogs.inform({found + QString("Настройте схему %1 и выполните расчёт.").arg(form_.form), "Внимание!"});
    } else if (dialogs.confirm({found + "Заменить  код Администратора на 000 ?",
                                QString("См. схему %1.").arg(form_.form), Answer::no})) {
        set_administrator(plan, form_.code, "000");
    }
}

Table PlanSource::as_own(Table rows) const {
    clear_amounts(rows, {col::plan});
    if (form_.plan != col::plan) {
        // The form's own column must go first, or the rename would meet a column that already has
        // this name.
        rows = rows.without({form_.plan});
        rows.rename_column(col::plan, form_.plan);
    }
    rows.fill(col::org_id, run_.own_id());
    return rows;
}

Table PlanSource::of_accounting_program(CodeKind kind) const {
    return as_own(plandI(run_.context, {kind, run_.month, run_.orgid(), run_.grkrn, form_.vadm}));
}

// Whoever saved it, the month's 0503117 is the plan of the run's budget; but a financial body's folder also holds the
// 0503117 that the settlements' budgets send it, which are the plans of other budgets.
std::vector<int> PlanSource::other_budgets() const {
    // A `grinn` of four characters is the run's budget, otherwise `grkrn` is. If that is "0101",
    // an organisation with the `inn` "0102" is listed as another budget, while one with a
    // ten-digit `inn` is not.
    const QString own = run_.grinn.size() == 4 ? run_.grinn : run_.grkrn;
    std::vector<int> others;
    if (run_.context.OrgType() != OrganisationType::financial_body) return others;
    for (const Organisation& organisation : run_.organisations.all()) {
        if (organisation.inn.size() == 4 && organisation.inn != own) others.push_back(organisation.id);
    }
    return others;
}

Table PlanSource::of_0503117(QStringView table) const {
    const std::vector<int> others = other_budgets();
    const RowTest is_own_plan = [others](ConstRow row) {
        return is_detail(row) && std::ranges::find(others, row[col::org_id]) == others.end();
    };
    // The selection names no organisations, so `is_own_plan` alone keeps the other budgets out.
    Table rows = run_.saved(table, {.month = run_.month, .where = is_own_plan});
    if (!form_.vadm) set_administrator(rows, form_.code, "000");
    return as_own(rows);
}

Table PlanSource::of_marked_organisations(QStringView table) const {
    std::vector<int> marked;
    for (const Organisation& organisation : run_.organisations.all()) {
        if (organisation.krn == u"п124") marked.push_back(organisation.id);
    }
    // The test looks at `col::plan` and not at `form_.plan`, because `as_own` renames the column
    // only after the rows are read.
    return as_own(run_.saved(table, {.organisations = marked, .month = run_.month, .where = has_entered(col::plan)}));
}

// The lines keep their other amounts and the plan comes in as further rows, so a code can stand in
// two rows afterwards. An empty plan leaves the lines with a plan of zero.
void PlanSource::replace(Table& lines, const Table& plan) const {
    lines.fill(form_.plan, 0);
    lines.append(plan);
}

// When the source gave no rows, the lines keep the plan they have, which `replace` would set to
// zero.
void PlanSource::replace_if_any(Table& lines, const Table& plan) const {
    if (!plan.empty()) replace(lines, plan);
}

}  // namespace zelmina
