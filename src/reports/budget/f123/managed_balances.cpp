// 0503123.3.1: the sources of financing behind the changes of balances under their management.

#include <set>

#include "app/codes.h"
#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/f123/f123.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace flow_col;

constexpr IntColumn kod123{u"kod123"};  // the line of 0503123 that this one explains

// Both digits colour the amount red; itog_click() sets them on entry alone.
constexpr ErrorDigit wrong_sign{2}, differs_from_123{7};

// The last three of the code's twenty characters: a code that is too short has none.
QString kosgu_of_code(ConstRow row) {
    // Positions count from one, so 18 to 20 are taken: 00001050201100000510 gives 510.
    return slice(row[col::kod], 18, 3).trimmed();
}

// Colours the code cell of a detail row that has an amount but no code, or a code ending in
// another КОСГУ than the row's. Rows with a zero amount are left alone, so lines not yet filled in
// do not show red.
bool lacks_fitting_code(ConstRow row) {
    return is_detail(row) && row[amount] != 0 &&
           (is_blank(row[col::kod]) || kosgu_of_code(row) != row[col::eco_st].trimmed());
}

// Splits the balance lines of the saved 0503123 by source code. new_templ() seeds rows from that
// report, with_all_lines() completes them from the scheme, and itog_click() totals them and
// compares the result with the saved figures. Numbers in str_num must be in place before that,
// which is why the import methods supply them.
class f_1233 : public CashFlowAnalytics, public ExchangeHooks {
public:
    using CashFlowAnalytics::CashFlowAnalytics;

    void import_preview(ImportPreview& preview, const ImportOptions& options) override;

private:
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    void open_voc(const std::optional<CodeCell>& clicked) override {
        // An empty form has no cell to pick a code for, so the click fills the form instead of
        // opening the picker.
        if (rows().empty()) return new_templ();
        CashFlowAnalytics::open_voc(clicked);
    }
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    Table with_all_lines(Table rows) const;
    void set_control_figures(Table& lines) const;
    void number_by_line_codes(Table& rows) const;
};

const ReportClass<f_1233> registered("f_1233");

FormDescription f_1233::describe() const {
    CodePicker sources = codes_picker(
        [this](ConstRow row) {
            // `wanted` is copied out of the row, as the filter is used after this function
            // returns. For КОСГУ 510 the list is cut to detail codes ending in 510, the same rule
            // by which lacks_fitting_code() judges the cell.
            const auto fits = [wanted = row[col::eco_st].trimmed()](ConstRow code) {
                return is_detail(code) && kosgu_of_code(code) == wanted;
            };
            return Offered{{.form_voc = form().form_voc, .filter = fits}, {col::kod, col::k_name}};
        },
        {col::str_num, col::eco_st, line_code});
    return {
        .columns =
            {
                key_column(col::k_name, u"1.Наименование показателя", 480),
                key_column(line_code, u"2.Код строки", 50),
                key_column(col::eco_st, u"3.Код КОСГУ", 50),
                key_column(col::kod, u"4.Код ИФДБ", 150)
                    .mask(ist_mask)
                    .picker(std::move(sources))
                    .red_if(lacks_fitting_code),
                amount_column(amount, u"5.Сумма").red_if(differs_from_123).red_if(wrong_sign),
                hidden_column(col::str_num),
            },
        .working_fields = {amount_field(kont7)},
        .uni_key = {col::str_num, col::eco_st, col::kod},
        .candkey = {col::str_num, col::eco_st, col::kod},
        .members = {.consolidator = Consolidator::either_code,
                    .rows = std::not_fn(equals(amount, 0)),
                    .sum_by = {col::str_num, col::eco_st, col::kod}},
        .prints = {{.templ_name = "f_1233",
                    .title = "ОТЧЕТ О ДВИЖЕНИИ ДЕНЕЖНЫХ СРЕДСТВ",
                    .okud = "0503123",
                    .sheets = {{.heading = "3.1. Аналитическая информация по управлению остатками"}}}},
    };
}

void f_1233::new_templ() {
    const Lookup flows(saved_cash_flows(), {col::str_num});
    Table lines = rows();
    for (ConstRow line : scheme()) {
        // One row arises for each saved flow with the line's code: two flows give two rows, and a
        // scheme line without a flow gives none here. with_all_lines() later adds the lines that
        // are absent.
        for (ConstRow flow : flows.all({line[kod123]})) {
            lines.append({{amount, flow[this_year]}}).assign(line, {col::str_num, col::k_name});
        }
    }
    set_rows(lines);
    run_totals();
    focus(0);
}

void f_1233::newstr(std::optional<std::size_t> current, const Columns& copied) {
    // A new row needs a row to stand under. It takes over КОСГУ and printed code, so that it
    // belongs to the same line and its picker offers fitting sources. Without a current row
    // nothing happens.
    if (current) creport::newstr(current, copied + Columns{col::eco_st, line_code});
}

// Every organisation has a row of each line, and every row the attributes of its line.
Table f_1233::with_all_lines(Table rows) const {
    // An empty table still yields one owner, the report's own organisation, so a blank form gets
    // its lines. The set below removes repeats, since an organisation usually has several rows.
    const std::vector<int> owners = rows.empty() ? std::vector{org_id()} : rows.values(col::org_id);
    const Lookup present(rows, {col::org_id, col::str_num});
    for (const int owner : std::set(owners.begin(), owners.end())) {
        for (ConstRow line : scheme()) {
            if (present.contains({owner, line[col::str_num]})) continue;
            rows.append({{col::org_id, owner}}).assign(line, {col::str_num, col::k_name});
        }
    }

    const Lookup described(scheme().distinct({col::str_num}), {col::str_num});
    // Rows of one organisation, line and source code are merged first: 100 and 50 under the same
    // code become 150. The scheme is reduced to one line per number beforehand, or the join would
    // multiply rows and their amounts.
    Table lines = join(rows.sum_by({col::org_id, col::str_num, col::kod}, {amount}), {col::str_num}, described,
                       {line_code, col::calc_mark, col::znak, kod123, col::itog[0], col::itog[1], col::itog[2]});
    for (Row row : lines) {
        const ConstRow line = *described.find({row[col::str_num]});
        row[col::eco_st] = line[kosgu];
        // Detail rows keep their name, which may be that of the chosen source; total rows take the
        // scheme's.
        if (is_total(line)) row[col::k_name] = line[col::k_name];
    }
    return lines;
}

// All rows with the printed code of a line get its figure, so that the total above the codes can be compared.
void f_1233::set_control_figures(Table& lines) const {
    const Table flows = saved_cash_flows().filter([](ConstRow flow) {
        return flow[col::rasdel] == cash_balances && is_detail(flow) && !is_blank(flow[col::str_kod]);
    });
    // Codes may repeat in 0503123, so flows of one code are added up before they are compared.
    for (ConstRow flow : flows.sum_by({col::str_num}, {this_year})) {
        // The flow's code leads through kod123 to a printed code, and through that to the rows to
        // fill. A flow that no line explains is passed over.
        const std::optional<QString> code = lines.first(line_code, equals(kod123, flow[col::str_num]));
        if (code) lines.update(equals(line_code, *code), [&](Row line) { line[kont7] = flow[this_year]; });
    }
}

Table f_1233::itog_click(Table rows, const Totals& totals) {
    Table lines = with_all_lines(std::move(rows));
    // Details keep their amounts and total lines take sums, so the scheme's lines must all be
    // present by now.
    total_by_links(lines, {.passes = 3, .amounts = {amount}, .takes = [](ConstRow line) {
                               return is_total(line) ? Takes::sum : Takes::nothing;
                           }});
    // Cleared before the figures are set: a line with no saved flow is then compared with 0, not
    // with an older figure.
    lines.fill(kont7, 0);
    // Outside entry, empty lines are dropped and no marks are set. On entry they stay, so that the
    // user can fill them in.
    if (!totals.entry()) return lines.filter(std::not_fn(equals(amount, 0)));

    set_control_figures(lines);
    mark_rows(lines, wrong_sign, breaks_sign_rule(amount));
    // Compares rows without a source code on lines that have a sign. If 0503123 holds 500 and the
    // sources add up to 450, the row is marked. Rows with a code hold just a part of the figure
    // and are passed over.
    mark_rows(lines, differs_from_123, [](ConstRow line) {
        return line[kont7] != line[amount] && is_blank(line[col::kod]) && !is_blank(line[col::znak]);
    });
    focus_on_first_error(lines);
    return lines;
}

void f_1233::number_by_line_codes(Table& rows) const {
    const KeyOf code = trimmed(line_code);
    // Limited to detail lines, so a printed code that a total line shares still leads to the
    // detail.
    const Lookup lines(scheme().filter(is_detail), code);
    rows.add_columns({integer_field(col::str_num), logical_field(col::calc_mark)});
    for (Row row : rows) {
        // A row whose code the scheme lacks gets no number from here.
        if (const auto line = lines.find(code(row))) row.assign(*line, {col::str_num, col::calc_mark});
    }
}

void f_1233::import_preview(ImportPreview& preview, const ImportOptions& options) {
    // Foreign workbooks are numbered already at the preview; import_rows() then returns their rows
    // as they are. Keysystems rows are numbered in import_rows().
    if (is_foreign_workbook(options.source)) number_by_line_codes(preview.rows);
}

Table f_1233::import_rows(Table imported, const ImportOptions& options) {
    if (options.source != ImportSource::keysystems) return imported;
    Table lines = working_form(imported);
    number_by_line_codes(lines);
    const Lookup sources(folder().read(u"ist_fin").filter(is_detail), code_proper);
    for (Row line : lines) {
        // The name is taken from the classifier by source code; where the code is not found, the
        // imported name stays.
        if (const auto source = sources.find({code_proper(line)})) line[col::k_name] = (*source)[col::k_name];
    }
    return lines;
}

}  // namespace
}  // namespace zelmina
