// 0503117, incomes.

#include "app/codes.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/execution/income_report.h"
#include "reports/budget/f117/f117.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/import_choices.h"
#include "reports/engine/krista_codes.h"
#include "reports/engine/registry.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace scheme_col;

class f_117d : public IncomeReport, public ExchangeHooks {
public:
    using IncomeReport::IncomeReport;

    Printout print_proc(const Table& shown) const override;
    // A line of the consolidation is a code on its line: the administrators that share a line of the classifier keep a
    // row each, with their own figures, beside the reports as saved and by month. Only where the consolidated report
    // leaves out the administrators that the reports as saved keep is a line its number, or the sum would stand apart.
    KeyOf cross_key(const Totals& totals) const override {
        const bool apart = totals.mode == Totals::Mode::by_organisation && !totals.options.ks_check &&
                           !totals.options.with_administrator;
        return apart ? KeyOf{col::str_num} : KeyOf{col::str_num, col::kod};
    }
    KeysystemsSteps keysystems_steps() override { return code_steps({}); }
    KristaMap krista_map() const override;
    void import_preview(ImportPreview& preview, const ImportOptions&) override;

private:
    FormDescription describe() const override;
    Calculation from_members() override { return sum_of_members_117(context(), calculation_order(), rasdel()); }
    Calculation from_postings() override { return no_calculation_117(context()); }
    Table itog_click(Table rows, const Totals& totals) override;
    Table import_rows(Table rows, const ImportOptions& options) override;
};

const ReportClass<f_117d> registered("f_117d");

FormDescription f_117d::describe() const {
    FormDescription form = income_form(
        amount_columns_117(income_column(col::plan, plan_caption_117), income_column(col::fact, fact_caption_117)));
    form.vkl_maska = amounts_117;
    form.members = members_117;
    form.prints = prints_117("f_117_d", "1. Доходы бюджета", {{col::k_name}, {col::schem_str}, {col::kod}});
    return form;
}

Table f_117d::itog_click(Table rows, const Totals& totals) {
    const Table dohod = classifier();
    Table lines = rows.filter(is_detail);
    if (totals.entry()) add_settlement_control(lines);

    // One report's plan and execution of a code may come in two rows: what is left is that of their sums. Codes that
    // the scheme makes one, and a consolidation, sum the rows' remainders.
    if (totals.entry()) lines = lines.sum_by({col::org_id, col::kod});
    set_remainders(lines, remainder(Remainder::never_negative));
    lines = shaped(lines, dohod, totals);
    if (totals.entry() && option(voc_itog)) lines = itog_dohod(lines, dohod);

    lines = with_total_line(lines, dohod, totals);
    set_total_remainder(lines, vvsdoh45);
    update_maska(lines, amounts_117);
    if (is_of_one_budget(*this, totals)) mark_wrong_budget_levels(lines);
    return lines;
}

// Rows are named by the classifier's rows under the administrator "000". Rows on the lines of 0503317 are named by
// their own codes, since those lines are not the classifier's; other rows take the line of the classifier's row whose
// reporting code is theirs, and the name of that line.
Printout f_117d::print_proc(const Table& shown) const {
    const Table codes = classifier().filter([](ConstRow entry) { return slice(entry[col::kod], 1, 3) == u"000"; });
    const auto income = [](const TextColumn& code) {
        return KeyOf([code](ConstRow row) { return slice(row[code], 4, 17); });
    };
    const KeyOf by_code = income(col::kod);
    if (printed_by_317()) return printout_117(*this, "f_117_d", printed(shown, Lookup(codes, by_code), by_code));

    const Lookup reported(codes.filter([](ConstRow entry) { return !entry[col::kod_ot].isEmpty(); }),
                          income(col::kod_ot));
    Table rows = shown;
    for (Row row : rows) {
        if (row[col::kod].isEmpty()) continue;
        if (const auto entry = reported.find(by_code(row))) row.assign(*entry, {col::str_num});
    }
    return printout_117(*this, "f_117_d", printed(rows, Lookup(codes, {col::str_num}), {col::str_num}));
}

KristaMap f_117d::krista_map() const {
    std::vector<KristaColumn> columns = krista_amounts_117();
    columns.push_back({krista_administrator, col::kod, KristaColumn::Conversion::code_of_administrator});
    columns.push_back({col::str_num, col::str_num});
    return {.columns = columns};
}

void f_117d::import_preview(ImportPreview& preview, const ImportOptions&) {
    offer_carry(preview, 4, month());
    offer_unknown_codes(preview);
}

Table f_117d::import_rows(Table rows, const ImportOptions& options) {
    accept_codes(rows);
    if (wants_carry(rows, 4)) rows = with_carried(rows, {col::plan});
    // Криста brings the plan; the execution that is saved here stays.
    return options.source == ImportSource::krista ? with_saved(rows, {col::fact}, {col::plan}) : rows;
}

}  // namespace
}  // namespace zelmina
