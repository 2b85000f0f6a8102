// 0503738, section 3: the obligations of the years that follow the reporting one, on the fixed lines of the scheme:
// 910 the expenses, 911 the deferred obligations among them, 920 the payments of sources, and their total. The
// consolidating organisation adds up the others' sections; any other institution calculates it from its postings.

#include "app/codes.h"
#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/scheme_options.h"
#include "calc/totals/link_totals.h"
#include "calc/zapot.h"
#include "reports/engine/registry.h"
#include "reports/institutions/plan/obligations_form.h"
#include "storage/paths.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace obligations_738;
using col::c;

constexpr TextColumn line_code{u"str_voc"};  // "2.Код строки"

class b_7383 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override { return whole_form(*this, following_years, shown); }
    KeysystemsSteps keysystems_steps() override { return unless_empty({control_line_exported(*this)}); }

private:
    FormDescription describe() const override;
    void after_load() override { run_totals(); }
    void new_templ() override { run_totals(); }
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    // The section's lines that are shown: those with a name.
    Table lines() const {
        return scheme().filter([](ConstRow line) { return is_following_years(line) && !is_blank(line[col::k_name]); });
    }
};

const ReportClass<b_7383> registered("b_7383");

FormDescription b_7383::describe() const {
    // The plan of a line whose mask begins with 9 limits what is taken.
    ReportColumns columns{key_column(col::k_name, u"1.Наименование показателя", 254),
                          key_column(line_code, u"2.Код строки", 30)};
    std::ranges::copy(amount_columns({.taken =
                                          [](ConstRow row) {
                                              return row[c[4]] < row[c[6]] && row[col::maska].startsWith(u'9') &&
                                                     row[c[6]] != 0;
                                          }}),
                      std::back_inserter(columns));
    columns.push_back(hidden_column(col::kod));
    return {
        .columns = columns,
        .working_fields = {text_field(col::maska, 20)},
        .uni_key = {line_code},
        .vkl_maska = amounts,
        .dynamic999 = false,
        .members = members({col::str_num, line_code}),
        .saving = {.saves_in_batch = true},
        .prints = {print_template()},
    };
}

// A line for each of the section's lines, totalled in five passes; what a mask closes is nothing, and what is left
// unexecuted is worked out on every line.
Table b_7383::itog_click(Table rows, const Totals&) {
    Table captions = lines().without({scheme_col::str_voc});
    captions.add_column(text_field(line_code, 3));
    const Table shown = lines();
    for (Row caption : captions) caption[line_code] = str_templ(shown[caption.index()][scheme_col::str_voc]).left(3);

    Table placed = lay_on_scheme(rows, captions, org_id());
    total_by_links(placed, {.amounts = amounts, .takes = by_total_mark});
    update_maska(placed, amounts);
    for (Row line : placed) {
        line[col::month_n] = month();
        line[c[10]] = line[c[6]] - line[c[9]];
        line[c[11]] = line[c[8]] - line[c[9]];
    }
    return placed;
}

// Without its turnover file the section keeps what it holds, as the other two sections do, and says nothing.
Calculation b_7383::from_postings() {
    if (!file_exists(turnover_file(context().workplace.dfoxusf, organisation().inn))) return {};
    return zapot(context(), calculation_order());
}

// An imported line is found by its printed code.
Table b_7383::import_rows(Table rows, const ImportOptions&) {
    const Lookup by_code(scheme(), {scheme_col::str_voc});
    Table placed = working_form(rows);
    for (Row row : placed) {
        const auto line = by_code.find({Decimal::leading(row[line_code]).to_int()});
        row[col::str_num] = line ? int((*line)[col::str_num]) : 0;
        row[col::calc_mark] = line && is_total(*line);
    }
    return placed;
}

}  // namespace
}  // namespace zelmina
