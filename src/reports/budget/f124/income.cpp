// 0503124, incomes.

#include "calc/budget_codes.h"
#include "calc/totals/list_totals.h"
#include "calc/zapot.h"
#include "reports/budget/execution/income_report.h"
#include "reports/budget/f124/f124.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"

namespace zelmina {
namespace {

using namespace cash_col;
using namespace scheme_col;

class f_124d : public IncomeReport, public ExchangeHooks {
public:
    using IncomeReport::IncomeReport;

    Printout print_proc(const Table& shown) const override { return {.tables = {printed(shown)}}; }
    KeysystemsSteps keysystems_steps() override { return code_steps({.takes_chief_administrator = false}); }
    // Incomes have one column of execution, so columns 6 and 7 are not mapped.
    KristaMap krista_map() const override { return coded_124_krista_map({approved, executed}); }
    Table after_krista(Table converted, const Table&) const override;
    void import_preview(ImportPreview& preview, const ImportOptions&) override { offer_unknown_codes(preview); }

private:
    FormDescription describe() const override;
    Calculation from_postings() override { return zapot(context(), calculation_order()); }
    Table itog_click(Table rows, const Totals& totals) override;
    Table import_rows(Table rows, const ImportOptions& options) override;
};

const ReportClass<f_124d> registered("f_124d");

FormDescription f_124d::describe() const {
    // Members are summed by line and whole code. The rule for what is left out is krn_zero here,
    // while expenses and sources use any_krn.
    return as_0503124(income_form({income_column(approved, u"4.Утвержденные бюджетные назначения"),
                                   income_column(executed, u"5.Исполнено")}),
                      "f_124_d",
                      {"1. Доходы бюджета", {{col::k_name}, {col::schem_str}, {col::kod}, {approved}, {executed}}},
                      members_124(*this, MemberRule::LeftOut::krn_zero, {col::str_num, col::kod}));
}

Table f_124d::itog_click(Table rows, const Totals& totals) {
    const Table dohod = classifier();
    // Only details go in: the totals of an earlier run are dropped and built anew, so they are not
    // counted twice.
    Table lines = shaped(rows.filter(is_detail), dohod, totals);
    if (totals.entry() && option(voc_itog)) lines = itog_dohod(lines, dohod);
    lines = with_total_line(lines, dohod, totals);
    // Marks go on the finished table, as each step above returns a new one.
    if (checks_budget_levels_124(*this)) mark_wrong_budget_levels(lines);
    return lines;
}

Table f_124d::after_krista(Table rows, const Table&) const {
    // Works on rows already converted by krista_map, when `kod` holds the whole code from which
    // the sub-kind can be taken. With the option on, the codes stay as they came.
    if (!option(voc_kodp)) drop_sub_kind(rows);
    return rows;
}

Table f_124d::import_rows(Table rows, const ImportOptions& options) {
    // Runs for every source, and before with_saved joins in the saved rows. From a source other
    // than Криста both amounts are taken as they are in the file.
    accept_codes(rows);
    // Криста brings the plan; the execution that is saved here stays.
    return options.source == ImportSource::krista ? with_saved(of_detail_codes(rows), {executed}, {approved}) : rows;
}

}  // namespace
}  // namespace zelmina
