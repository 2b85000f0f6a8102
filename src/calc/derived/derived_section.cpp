/*
 * Supplies the shared steps for calculating one section of a report from other saved reports: read
 * the month's rows, turn them into report rows, shorten their codes as the scheme's options ask,
 * and stamp the result with organisation and month. The scheme is read once, in the constructor,
 * and later questions about options are answered from that copy. The order is held by reference,
 * so it has to outlive the object.
 */
#include "calc/derived/derived_section.h"

#include "app/codes.h"
#include "app/context.h"
#include "app/form_list.h"
#include "calc/budget_codes.h"
#include "calc/other_reports.h"
#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina {

using namespace scheme_col;

DerivedSection::DerivedSection(Context& context, const CalculationOrder& order, int rasdel)
    : context_(context), order_(order), rasdel_(rasdel), scheme_(context.folder().read(order.form.sxema)) {}

bool DerivedSection::option(const FlagColumn& name) const {
    return option_of(scheme_, name, rasdel_);
}

// A `rasdel_` outside 1 to 3 throws std::out_of_range from `at` instead of giving a wrong table
// name.
QString DerivedSection::table_of_section(QStringView prefix, QStringView form) const {
    return prefix.toString() + std::array{"doh_", "ras_", "ist_"}.at(rasdel_ - 1) + form.toString();
}

Table DerivedSection::saved(QStringView table, Whose whose, const RowTest& where) const {
    const Organisation& head = order_.organisation;
    std::vector<int> organisations = whose == Whose::own ? std::vector<int>() : members_of(context_, head);
    if (whose == Whose::own || (whose == Whose::members && head.in_consolidation())) organisations.push_back(head.id);
    return context_.folder().read(table, {.organisations = organisations, .month = order_.month, .where = where});
}

// January stops at the current month because month - 1 would be 0. The question is put only when
// the month before has rows; a refusal gives back the empty table of the current month.
Table DerivedSection::saved_plan(const RowTest& where) const {
    const Table current = saved(order_.form.param_str, Whose::own, where);
    if (!current.empty() || order_.month == 1) return current;

    const Table previous = context_.folder().read(
        order_.form.param_str,
        {.organisations = {{order_.organisation.id}}, .month = order_.month - 1, .where = where});
    const Question carry{"Выполнить перенос плана за предыдущий месяц?", "Расчёт плана.", Answer::no};
    return !previous.empty() && context_.dialogs().confirm(carry) ? previous : current;
}

Table DerivedSection::as_report_rows(const Table& rows, const Columns& amounts) const {
    Table taken = order_.rows.structure();
    taken.append(rows.without(amount_columns(rows, amounts) + Columns{col::id, col::kod_id, col::klient}));
    return taken;
}

Table DerivedSection::as_report_rows(const Table& rows, const Columns& plan, const Columns& fact) const {
    Table taken = as_report_rows(rows, {});
    // Rows are paired by index, so `taken` must keep the number and order of `rows`. The empty
    // list above dropped their own amounts, so both sums start from zero: plan columns with 100
    // and 20 give a plan of 120.
    for (Row row : taken) {
        for (const ColumnName& part : plan) row[col::plan] += rows[row.index()][AmountColumn(part)];
        for (const ColumnName& part : fact) row[col::fact] += rows[row.index()][AmountColumn(part)];
    }
    return taken;
}

void DerivedSection::cut_administrator(Table& rows) const {
    if (!option(voc_adm)) set_administrator(rows, code(), "000");
}

void DerivedSection::cut_sub_kind(Table& rows) const {
    if (!option(voc_kodp)) drop_sub_kind(rows);
}

void DerivedSection::cut_article(Table& rows) const {
    if (!option(voc_cst)) drop_article_and_kind(rows);
}

Calculation DerivedSection::result(Table rows, Table dropped) const {
    rows.fill(col::org_id, order_.organisation.id);
    rows.fill(col::month_n, order_.month);
    Calculation calculation = Calculation::of(std::move(rows));
    calculation.dropped = std::move(dropped);
    return calculation;
}

bool is_coded_detail(ConstRow row) {
    // An expense is judged by `rasd` even if it has a `kod` too; `kod` counts only in tables
    // without a `rasd` column.
    return !row[col::calc_mark] && !row[row.has(col::rasd) ? col::rasd : col::kod].isEmpty();
}

}  // namespace zelmina
