/*
 * Joins the three parts of 0503128 into one table for print and makes the control line over them,
 * on paper as well as in the export. The part on screen hands over its shown rows, the others are
 * read from their saved tables, and a part with no rows is represented by the lines of the scheme.
 * ObligationsPrint brings the parts to common columns before whole appends them in order. In both
 * outputs the appropriations are cleared after the control line is made, unless the scheme
 * publishes them.
 */
#include "reports/budget/f128/whole_form.h"

#include "app/codes.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "calc/totals/expense_subtotals.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/execution/expense_report.h"
#include "reports/budget/f128/f128.h"
#include "reports/engine/control_line.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using namespace obligation_col;
using namespace scheme_col;

// The one line that stands for part 3 in the exported control line; counting the lines it sums as
// well would double them.
constexpr int total_of_following_years = 900;

const QString exported_expenses = "f128_r", exported_sources = "f128_i", exported_following_years = "f128_3";

bool publishes_appropriations(const creport& report) {
    return option_of(report.scheme(), voc_pol4);
}

Table with_obligation_amounts(Table table) {
    for (const ColumnName& amount : obligation_amounts) table.add_column(amount_field(amount));
    return table;
}

RowTest is_line(int code) {
    return [code](ConstRow row) { return Decimal::leading(row[line_code]) == code; };
}

// Makes line 999 anew, in the table of part 3, from this part's `rows` and the other parts of the same export, and
// clears column 4 of all of them unless the scheme publishes it. Returns this part's table.
Table with_control_line_exported(const creport& report, Table rows, KeysystemsExport& run) {
    ExportTables& tables = run.other_tables;
    const QString& own = report.form().ei_alias;
    // This part's rows join the tables of the other parts for the time of the calculation, because
    // the control line is made from all three together. The reference reaches into the running
    // export, so changes to the other parts remain there.
    tables[own] = std::move(rows);

    // Parts 1 and 2 are counted by their details, part 3 by its total line alone. The result is
    // kept per month and organisation number and is placed in the table of part 3.
    export_control_line(
        tables, {.counted = {{exported_expenses, is_detail},
                             {exported_sources, is_detail},
                             {exported_following_years, is_line(total_of_following_years)}},
                 .holder = exported_following_years,
                 .per = {col::month_n, col::inn},
                 .amounts = obligation_amounts,
                 .line_code = line_code,
                 .fields = {integer_field(col::month_n), text_field(col::inn, 20), text_field(line_code, 3),
                            text_field(col::org_name, 254), text_field(col::plat_mark, 20),
                            logical_field(col::calc_mark), memo_field(ColumnName(u"mdk")), integer_field(col::str_num)},
                 .empty = {text_field(col::kod, 20)}});
    // Checks for the table first, since access by name would create an empty one for a part that
    // is not exported. As the loop runs after the control line is made, that line loses its
    // appropriations too.
    for (const QString& name : {exported_expenses, exported_sources, exported_following_years}) {
        if (tables.contains(name) && !publishes_appropriations(report)) tables[name].fill(appropriations, 0);
    }
    // Taking the table out hands the rows back to the caller and leaves no second copy among the
    // other tables.
    return std::move(tables.extract(own).mapped());
}

}  // namespace

PrintTemplate print_128() {
    return {.templ_name = "f_128",
            .title = "ОТЧЕТ О БЮДЖЕТНЫХ ОБЯЗАТЕЛЬСТВАХ <TEXT27>",
            .okud = "0503128",
            .sheets = {{.columns = {
                            print_name(col::k_name, u"Наименование показателя"),
                            print_code(col::schem_str, u"Код строки", 6),
                            print_code(col::kod, u"Код по бюджетной классификации", 27),
                            print_amount(appropriations, u"Утверждено (доведено) на год|бюджетных ассигнований"),
                            print_amount(limits, u"Утверждено (доведено) на год|лимитов бюджетных обязательств"),
                            print_amount(being_accepted, u"Обязательства|принимаемые"),
                            print_amount(accepted, u"Обязательства|принятые бюджетные, всего"),
                            print_amount(by_tender, u"Обязательства|из них с применением конкурентных способов"),
                            print_amount(monetary, u"Обязательства|денежные"),
                            print_amount(executed, u"Исполнено денежных обязательств"),
                            print_amount(unfulfilled, u"Не исполнено|принятых бюджетных обязательств"),
                            print_amount(unpaid, u"Не исполнено|принятых денежных обязательств"),
                        }}}};
}

Table ObligationsPrint::saved(QStringView table) const {
    return report_.context().folder().read(table, {.organisations = {{report_.org_id()}}, .month = report_.month()});
}

// Names the expenses part explicitly, because the question is also asked while another part is
// being printed.
bool ObligationsPrint::has_subtotals() const {
    return option_of(report_.scheme(), voc_itog, expenses_part);
}

// The expense tables keep their caption in a column of their own; it is renamed so that it lands
// in the common name column.
Table ObligationsPrint::expenses(const Table& rows) const {
    Table lines = printed_expenses(report_.context().folder(), rows, has_subtotals());
    lines.rename_column(col::eco_name, col::k_name);
    return lines;
}

Table ObligationsPrint::saved_expenses() const {
    Table rows = saved(u"kras_128").filter(holds_amounts(obligation_amounts));
    if (has_subtotals()) {
        // What was saved is printed, even under a kind that the classifier has lost since.
        const ExpenseSubtotals totalled = itog_click2_16(report_.context().folder(), rows, {});
        // The recomputed subtotals are used only if no row was dropped in making them.
        if (totalled.dropped.empty()) rows = totalled.rows;
    }
    // An empty table makes or_scheme_lines return the scheme's own lines, from which one is taken
    // per section. It gives all expense rows their printed code and names the row with its line
    // number. This must precede the call of expenses, which renames the caption column.
    for (ConstRow line : or_scheme_lines({}, expenses_part).distinct({col::rasdel})) {
        rows.fill(col::schem_str, line[col::schem_str]);
        rows.update(equals(col::str_num, line[col::str_num]),
                    [&](Row total) { total[col::eco_name] = line[col::k_name]; });
    }
    return expenses(rows);
}

Table ObligationsPrint::saved_sources() const {
    return or_scheme_lines(saved(u"kist_128"), sources_part);
}

// The line code becomes the printed code column that the other parts use. An empty table comes
// back as the lines of the scheme, so callers with optional rows must check first.
Table ObligationsPrint::following_years(Table rows) const {
    rows.rename_column(line_code, col::schem_str);
    return or_scheme_lines(rows, following_years_part);
}

Table ObligationsPrint::saved_following_years() const {
    return following_years(saved(u"k_128").filter(has_line_code));
}

Table ObligationsPrint::or_scheme_lines(const Table& rows, int part) const {
    // A part with nothing saved still prints its lines, with captions and codes; the amount
    // columns are supplied when the parts are joined.
    if (!rows.empty()) return rows;
    Table lines = report_.scheme().filter(equals(col::rasdel, part));
    lines.add_column(text_field(col::schem_str, 10));
    for (Row line : lines) line[col::schem_str] = str_templ(line[str_voc]);
    return lines;
}

Table ObligationsPrint::hidden_totals(const Table& shown) const {
    // Returns no rows when there is nothing to make up for: no single organisation, nothing shown,
    // or a total already among the shown rows, which would otherwise be counted twice.
    if (report_.org_id() == 0 || shown.empty() || shown.any(is_total)) return report_.rows().structure();
    return report_.rows().filter(is_total);
}

Table ObligationsPrint::whole(const Table& expenses, const Table& sources, const Table& following_years,
                              const Table& hidden) const {
    Table lines =
        with_obligation_amounts({memo_field(col::k_name), text_field(col::schem_str, 10), integer_field(col::str_num),
                                 text_field(col::kod, 27), logical_field(col::calc_mark)});
    for (const Table& part : {expenses, sources, following_years}) lines.append(part);

    // Hidden totals are present only while the control line is made. With 40 printed and 2 hidden
    // rows, positions 40 and 41 are erased afterwards and the control line behind them stays.
    const std::size_t printed = lines.size();
    lines.append(hidden);
    // Counts totals without a classification code. Subtotals that carry a code are passed over, as
    // their amounts are already in the total.
    append_control_line(lines, report_.scheme(), obligation_amounts,
                        [](ConstRow row) { return is_total(row) && is_blank(row[col::kod]); });
    lines.erase_if([&](ConstRow line) { return line.index() >= printed && line.index() < printed + hidden.size(); });

    // Done last, so that the control line is cleared along with the rest.
    if (!publishes_appropriations(report_)) lines.fill(appropriations, 0);
    return lines;
}

// The step holds a reference to the report, which must therefore live until the export has run.
KeysystemsStep control_line_exported(const creport& report) {
    return {"line 999", {}, [&report](Table rows, KeysystemsExport& run) {
                return with_control_line_exported(report, std::move(rows), run);
            }};
}

}  // namespace zelmina
