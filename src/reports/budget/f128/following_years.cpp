// 0503128, part 3: the obligations of the following years.

#include "app/codes.h"
#include "calc/scheme_options.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "calc/zapot.h"
#include "reports/budget/f128/f128.h"
#include "reports/budget/f128/whole_form.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace obligation_col;
using scheme_col::str_voc;

// A line that has nothing in the column exceeds nothing.
RowTest filled_above(const AmountColumn& amount, const std::vector<AmountColumn>& ceilings) {
    // The test for zero matters when a ceiling is negative: 0 is above -5, yet an empty cell must
    // not be coloured.
    return
        [amount, above = obligation_above(amount, ceilings)](ConstRow row) { return row[amount] != 0 && above(row); };
}

// The rows are keyed by line code, not by a budget classification code, so a new report has
// nothing to pick and is simply run through the totals. Loading does the same, which keeps the
// lines of the scheme and their totals in step with the rows.
class f_1283 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override { return {control_line_exported(*this)}; }
    KristaMap krista_map() const override {
        return {.columns = {{col::str_num, line_code, KristaColumn::Conversion::line_template}}, .keeps_read = true};
    }
    Table after_krista(Table converted, const Table&) const override { return converted.without({col::kod}); }

private:
    int rasdel() const override { return following_years_part; }
    FormDescription describe() const override;
    void after_load() override { run_totals(); }
    void new_templ() override { run_totals(); }
    Calculation from_postings() override { return zapot(context(), calculation_order()); }
    Table itog_click(Table rows, const Totals& totals) override;
    Table import_rows(Table rows, const ImportOptions& options) override;
};

const ReportClass<f_1283> registered("f_1283");

FormDescription f_1283::describe() const {
    // Accepted obligations are compared with the appropriations only on lines whose mask begins
    // with 9; elsewhere an excess stays uncoloured.
    const RowTest accepted_above_appropriations = [above = filled_above(accepted, {appropriations})](ConstRow row) {
        return above(row) && row[col::maska].startsWith(u'9');
    };
    ReportColumns columns =
        obligation_columns(u"4.Утверждено бюджетных ассигнований",
                           {.red = {{limits, obligation_above(limits, {appropriations})},
                                    {being_accepted, filled_above(being_accepted, {appropriations})},
                                    {by_tender, obligation_above(by_tender, {accepted})}},
                            .yellow = {{accepted, accepted_above_appropriations},
                                       {monetary, filled_above(monetary, {accepted, appropriations})}}});
    columns.insert(columns.begin(), {key_column(col::k_name, u"1.Наименование показателя", 254),
                                     key_column(line_code, u"2.Код строки", 30)});
    columns.push_back(hidden_column(col::kod));
    return {.columns = columns,
            .uni_key = {line_code},
            .vkl_maska = obligation_amounts,
            .members = members_128(has_line_code, {col::str_num, line_code}),
            .prints = {print_128()}};
}

// Rebuilds the part from the lines of the scheme. The captions lose the numeric line number and
// get it back as text in the line code column, the form in which the rows carry it. Rows without a
// line code are dropped before they are laid on the scheme.
Table f_1283::itog_click(Table rows, const Totals&) {
    Table captions = section_lines().without({str_voc});
    captions.add_column(text_field(line_code, 10));
    // The captions were made from the section lines in the same order, so the same index reaches
    // the number that the captions no longer have.
    for (Row caption : captions) caption[line_code] = str_templ(section_lines()[caption.index()][str_voc]);

    Table lines = lay_on_scheme(rows.filter(has_line_code), captions, org_id());
    total_by_links(lines, {.amounts = obligation_amounts, .takes = by_total_mark});
    update_maska(lines, obligation_amounts);
    // Comes after the links have summed the lines, so that the remainder of a total agrees with
    // its own amounts: 300 accepted and 120 executed leave 180.
    set_unfulfilled(lines);
    return lines;
}

Printout f_1283::print_proc(const Table& shown) const {
    const ObligationsPrint print(*this);
    Table hidden = print.hidden_totals(shown);
    // An empty table must not go through following_years, which would answer with the lines of the
    // scheme; those would then be handed to the control line as hidden totals.
    if (!hidden.empty()) hidden = print.following_years(hidden);
    return {.tables = {print.whole(print.or_scheme_lines(print.saved_expenses(), expenses_part), print.saved_sources(),
                                   print.following_years(shown), hidden)}};
}

// Криста numbers the lines by their printed codes.
Table f_1283::import_rows(Table rows, const ImportOptions&) {
    // Finds the scheme line by the number at the start of the printed code and takes the internal
    // line number and the total mark from it, whatever the imported row held in those columns.
    const Lookup lines(scheme(), {str_voc});
    Table placed = working_form(rows);
    for (Row row : placed) {
        // A code that the scheme does not know gives line number 0 and an unmarked row. The check
        // of the line also guards the access to it in both assignments.
        const auto line = lines.find({Decimal::leading(row[line_code]).to_int()});
        row[col::str_num] = line ? (*line)[col::str_num] : 0;
        row[col::calc_mark] = line && is_total(*line);
    }
    return placed;
}

}  // namespace
}  // namespace zelmina
