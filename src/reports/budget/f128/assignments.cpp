// 0503128b: appropriations and limits in the layout of 0503128.

#include "app/lookups.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/derived/derived_section.h"
#include "calc/scheme_options.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "calc/zapot.h"
#include "reports/budget/f128/f128.h"
#include "reports/budget/f128/obligation_expenses.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using namespace obligation_col;
using namespace scheme_col;

// Has only the appropriations and limits of 0503128. They come from the members, from the turnover
// file or from the saved 0503127b, and itog_click then builds the totals.
class f_128b : public ObligationExpenses, public ExchangeHooks {
public:
    using ObligationExpenses::ObligationExpenses;

    Printout print_proc(const Table& shown) const override {
        return on_assignments(ObligationExpenses::print_proc(shown));
    }
    KeysystemsSteps keysystems_steps() override {
        // The total line is exported under administrator "000" whatever the rows hold, so both
        // arguments are ignored.
        return obligation_steps([](const Table&, const QString&) { return u"000"_s; });
    }

private:
    FormDescription describe() const override;
    Calculation from_members() override { return Calculation::of(sum_of_members()); }
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;

    Table sum_of_members() const;
    Table derived_from_0503127b() const;
};

const ReportClass<f_128b> registered("f_128b");

FormDescription f_128b::describe() const {
    FormDescription form = obligations_form(
        obligation_columns(u"4.Утверждено на год ассигнований",
                           {.marks_negative = false, .red = {{limits, obligation_above(limits, {appropriations})}}}));
    form.vkl_maska = obligation_amounts;
    form.dynamic999 = true;
    return form;
}

// A turnover file comes first. Without one, voc_127 decides between the saved 0503127b and an
// empty calculation.
Calculation f_128b::from_postings() {
    if (has_turnover_file()) return zapot(context(), calculation_order());
    return option(voc_127) ? Calculation::of(derived_from_0503127b()) : Calculation{};
}

// Other amounts are cleared before the merge, since members may report more than this form shows.
Table f_128b::sum_of_members() const {
    Table members = members_rows();
    clear_amounts(members, {appropriations, limits});
    return merged_by_code(members, calculated_administrator(*this));
}

Table f_128b::derived_from_0503127b() const {
    // A setting without a value counts as off, here and for templ27. With ndnk on, limits come
    // from the plan column: a plan of 900 and a limit of 600 give limits of 900, otherwise 600.
    // Each amount is taken over only if its own option is on.
    const bool limits_are_annual = voc_temp(folder(), u"ndnk", voc_lim).value_or(false);
    AmountSources amounts;
    if (option(voc_plan)) amounts.push_back({appropriations, {col::plan}});
    if (voc_temp(folder(), u"templ27", voc_lim).value_or(false)) {
        amounts.push_back({limits, {limits_are_annual ? col::plan : col::limit}});
    }
    // Rows are merged by code last, under the common administrator, so expenses that differ only
    // in a replaced administrator become one row.
    Table lines = merged_by_code(with_amounts(as_obligations(rows(), own_details(*this, u"bras_127"), amounts)),
                                 common_administrator(option(voc_adm), /*takes_kppp=*/false, {}));
    // A line of a whole section has no kind to be named after.
    if (!option(voc_cst)) lines.fill(col::eco_name, "");
    return lines;
}

Table f_128b::itog_click(Table rows, const Totals& totals) {
    // Totals are added before the mask is filled in, so that they get it too. The mask is the
    // first one among the section's lines, or empty if there is none.
    Table lines = with_totals(code_rows(rows), totals);
    lines.fill(col::maska, section_lines().first(maska1).value_or(""));
    update_maska(lines, obligation_amounts);
    if (check_sections_and_kinds(lines, /*has_whole_codes=*/true)) focus_on_first_fault(lines);
    return lines;
}

}  // namespace
}  // namespace zelmina
