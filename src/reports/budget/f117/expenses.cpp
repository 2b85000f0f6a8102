// 0503117, expenses.

#include "app/codes.h"
#include "app/expense_codes.h"
#include "calc/budget_codes.h"
#include "calc/scheme_options.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "calc/totals/section_totals.h"
#include "reports/budget/execution/expense_import.h"
#include "reports/budget/execution/expense_report.h"
#include "reports/budget/f117/f117.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/import_choices.h"
#include "reports/engine/krista_codes.h"
#include "reports/engine/registry.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace scheme_col;

// Builds the expense section of 0503117 from the members' sums, from imported files or from entry,
// and prints and exports it. itog_click does the main work: it prepares the code rows, sets
// remainders while the codes are still whole, reduces the codes as the scheme wants, adds totals
// and subtotals, links the lines with the saved incomes, and checks the result. The option
// voc_sort puts target articles first both in the subtotals and in print, and the two orders must
// agree.
constexpr FlagColumn voc_sort{u"voc_sort"};  // a consolidation is in the order of target articles

constexpr ErrorDigit negative_execution{2};

// The result of execution is not an expense, and may be negative.
bool is_negative_expense(ConstRow row) {
    return row[col::fact] < 0 && row[col::str_num] != vvsras45;
}

bool exceeds_plan(ConstRow row) {
    // Only code rows are compared with their plan; total rows do not count here.
    return is_detail(row) && row[col::plan] < row[col::fact];
}

// The parts that a total line lacks are printed as zeros.
QString printed_code(ConstRow row, bool by_article) {
    const auto part = [&](const TextColumn& column, const QString& absent) {
        return is_blank(row[column]) ? absent : row[column].trimmed();
    };
    QStringList parts{part(col::ved, "000"), part(col::cst, QString(kolscst, u'0')), part(col::vid, "000")};
    // By article the section goes after the kind, otherwise right after the administrator. A row
    // without a section shows 0000 in the first case and 9600 in the second.
    parts.insert(by_article ? 3 : 1, part(col::rasd, by_article ? "0000" : "9600"));
    return parts.join(u' ') + u' ' + row[col::eco_st].trimmed();
}

class f_117r : public ExpenseReport, public ExchangeHooks {
public:
    using ExpenseReport::ExpenseReport;

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override {
        KeysystemsSteps steps = expense_steps();
        // The sort is added as the last step, so it sees the rows as the common expense steps
        // leave them.
        steps.push_back({"in the order of lines and codes", {}, [](Table rows, KeysystemsExport&) {
                             return rows.sorted_by(Columns{col::schem_str} + expense_code_parts + Columns{col::eco_st});
                         }});
        return steps;
    }
    KristaMap krista_map() const override;
    Table after_krista(Table converted, const Table& read) const override;
    void import_preview(ImportPreview& preview, const ImportOptions&) override;

private:
    FormDescription describe() const override;
    Calculation from_members() override { return sum_of_members_117(context(), calculation_order(), rasdel()); }
    Calculation from_postings() override { return no_calculation_117(context()); }
    Table itog_click(Table rows, const Totals& totals) override;
    Table import_rows(Table rows, const ImportOptions&) override;

    bool sorts_by_article() const { return option_of(scheme(), voc_sort); }
    Table with_subtotals_in_order(const Table& lines, const Totals& totals);
    void check(Table& lines, const Totals& totals);

    ExpenseImport importer() const {
        // Each call makes a new importer from the context, so import_preview and import_rows share
        // no object.
        return ExpenseImport(context(), {.offers_article_names = true, .offers_any_length = true});
    }
};

const ReportClass<f_117r> registered("f_117r");

FormDescription f_117r::describe() const {
    FormDescription form =
        expense_form(amount_columns_117(amount_column(col::plan, plan_caption_117).yellow_if(exceeds_plan),
                                        amount_column(col::fact, fact_caption_117).red_if(is_negative_expense)));
    form.working_fields = execution_working_fields();
    form.vkl_maska = amounts_117;
    form.members = members_117;
    form.carry_over = {.keeps_amounts = false, .plan = {col::plan}};
    form.traits.totals_by_month = true;
    form.traits.filtered_total = true;
    // A consolidation may leave the articles out: a short one is a fault only where it is entered.
    for (ReportColumn& column : form.columns) {
        // The warning colours of the article column alone are limited to entry; those of the other
        // columns stay as expense_form set them.
        if (column.field != col::cst) continue;
        for (ReportColumn::Colour& colour : column.colours) colour.in_entry_only = true;
    }
    form.prints = prints_117(
        "f_117_r", "2. Расходы бюджета",
        {{col::eco_name}, {col::schem_str}, print_code(col::kod, u"Код расхода по бюджетной классификации", 27)});
    return form;
}

Table f_117r::itog_click(Table rows, const Totals& totals) {
    const bool by_month = totals.mode == Totals::Mode::by_month;
    const Table kinds = expense_kinds();
    Table lines = code_rows(rows, kinds);
    if (totals.entry()) add_settlement_control(lines, paid_transfers());
    // One report's plan and execution of a code may come in two rows: what is left is that of their sums. Codes that
    // the scheme makes one, and a consolidation, sum the rows' remainders.
    if (totals.entry()) lines = lines.sum_by(description().candkey);
    // Remainders come before the administrator and the article are reduced. If two codes with plan
    // 100, execution 0 and plan 0, execution 30 become one, their separate remainders are added up
    // instead of 70 being worked out anew from the sums.
    set_remainders(lines, remainder(by_month ? Remainder::where_planned : Remainder::never_negative));
    set_administrator(lines, col::ved, administrator());
    if (!option(voc_cst)) drop_article_and_kind(lines);
    keep_chosen_levels(lines, totals);
    // Lines that still have no number are put on the one after the total line, before the totals
    // are built.
    lines.update(equals(col::str_num, 0), [&](Row line) { line[col::str_num] = total_line() + 1; });
    lines = with_total_line(lines, kinds, totals);
    // A choice of levels with conditions brings subtotals even when the scheme does not ask for
    // them.
    if (option(voc_itog) || totals.options.levels.conditions) lines = with_subtotals_in_order(lines, totals);

    // The saved incomes are passed in first because links between lines may reach across the two
    // sections. The total's remainder is set after this step, when the linked amounts are in
    // place.
    lines = itog_click123(scheme(), {saved_section(u"mdoh_117", totals), lines}, col::maska);
    set_printed_codes(lines);
    set_total_remainder(lines, vvsras);
    update_maska(lines, amounts_117);
    // Totals by month are not checked, so they neither mark errors nor move the cursor.
    if (!by_month) check(lines, totals);
    return lines;
}

Table f_117r::with_subtotals_in_order(const Table& lines, const Totals& totals) {
    // The order by article is used in the linear mode alone. The section comes last in its sort,
    // as it does among the parts that printed_code joins by article.
    if (totals.mode != Totals::Mode::linear || !sorts_by_article()) return with_subtotals(lines, totals);
    return with_subtotals(lines, totals, Hierarchy::by_article)
        .sorted_by({col::org_id, col::ved, col::cst, col::vid, col::rasd});
}

void f_117r::check(Table& lines, const Totals& totals) {
    // Negative execution is looked for only when the check of sections and kinds succeeds, so
    // those faults are dealt with first.
    if (!check_sections_and_kinds(lines, totals.entry())) return;
    mark_rows(lines, negative_execution, is_negative_expense);
    // A subtotal is negative through its codes, and the cursor goes to them.
    if (const auto first = lines.find(
            [](ConstRow row) { return is_detail(row) && (has_short_article(row) || negative_execution(row)); })) {
        focus(first->index());
    }
}

Printout f_117r::print_proc(const Table& shown) const {
    Table rows = shown;
    // A last part that counts as zero, such as 000, is printed as a blank. This is done before the
    // code is joined, as printed_code takes the column as it stands.
    rows.update([](ConstRow row) { return Decimal::leading(row[col::eco_st]) == 0; },
                [](Row row) { row[col::eco_st] = ""; });
    rows = printed(rows);
    const bool by_article = org_id() == 0 && sorts_by_article();
    for (Row row : rows) row[col::kod] = printed_code(row, by_article);
    return printout_117(*this, "f_117_r", rows);
}

KristaMap f_117r::krista_map() const {
    using enum KristaColumn::Conversion;
    // Which classifier gives the last part of the code depends on the year, so its column is
    // looked up here and not fixed.
    const ColumnName last_part = expense_classifiers(context().year()).back().code;
    std::vector<KristaColumn> columns = krista_amounts_117();
    columns.insert(columns.end(), {
                                      {.to = col::str_num, .conversion = fixed, .fixed = vvsras + 1},
                                      {krista_administrator, col::ved, leading_zeros, 3},
                                      {col::rasd, col::rasd, leading_zeros, 4},
                                      {col::cst, col::cst, leading_zeros, kolscst},
                                      {col::vid, col::vid, leading_zeros, 3},
                                      {last_part, last_part, leading_zeros, 3},
                                      {.to = col::eco_name, .conversion = fixed, .fixed = QString()},
                                  });
    // Rows whose last part is 000 are not taken. The closure keeps its own copy of the column name
    // because it is returned with the map.
    return {.columns = columns,
            .takes = [last_part](ConstRow row) { return krista_part(row, last_part, 3) != u"000"; }};
}

// The name of the code's last part.
Table f_117r::after_krista(Table converted, const Table&) const {
    const ExpenseClassifier& last_part = expense_classifiers(context().year()).back();
    const Lookup names(folder().read(last_part.table), {last_part.code});
    for (Row row : converted) {
        // A code that the classifier does not have keeps the empty name that krista_map gave it.
        if (const auto entry = names.find({row[last_part.code]})) row[col::eco_name] = (*entry)[last_part.name];
    }
    return converted;
}

void f_117r::import_preview(ImportPreview& preview, const ImportOptions&) {
    offer_carry(preview, 4, month());
    importer().offer_unknown_parts(preview);
}

Table f_117r::import_rows(Table rows, const ImportOptions&) {
    // The wish to carry the plan over is read first, before rows are blanked, removed and
    // numbered. import_preview makes the offer with the same 4.
    const bool carries_plan = wants_carry(rows, 4);
    // Malformed parts are blanked before the subtotals are removed, so a total row whose parts are
    // all blank by then stays, and one that still has a section, article or kind goes.
    importer().blank_malformed_parts(rows);
    // Subtotals would be numbered as code rows, and counted twice.
    rows.erase_if(
        [](ConstRow row) { return is_total(row) && !(row[col::rasd] + row[col::cst] + row[col::vid]).isEmpty(); });
    ExpenseImport::number_lines(rows);

    importer().accept_parts(rows);
    // Codes are admitted after the user's answers on unknown parts are applied. Those not admitted
    // are left out of the result, and the user is told of them.
    const Recoded admitted = importer().admit_codes(rows, option(voc_adm));
    tell_dropped(admitted.dropped);
    return carries_plan ? with_carried(admitted.rows, {col::plan}) : admitted.rows;
}

}  // namespace
}  // namespace zelmina
