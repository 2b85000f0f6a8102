#include "calc/totals/code_totals.h"

#include "app/context.h"
#include "calc/columns.h"
#include "calc/totals/roll_up.h"
#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina {

Recoded total_by_codes(const Context& context, const Table& details, const CodeTotals& totals) {
    if (details.empty()) return {details, details};
    const Table coded = nsi_kod(context, details, totals.codes);
    const Lookup by_code(totals.hierarchy, {col::kod});
    const auto line_of = [&](ConstRow row) {
        return row[col::kkod_ot].isEmpty() ? std::nullopt : by_code.find({row[col::kkod_ot]});
    };

    Table rows = coded.filter([&](ConstRow row) { return line_of(row).has_value(); })
                     .sum_by({col::org_id, col::kod, col::kkod_ot}, amount_columns(details));
    for (Row row : rows) row.assign(*line_of(row), totals.taken);
    rows = rows.select(details.columns());

    const Lookup lines(totals.hierarchy, {col::str_num});
    take_links(rows, lines);
    rows = roll_up(rows, lines, {.passes = 9, .from_line = {col::kod, col::k_name, col::schem_str}});
    return {rows.sorted_by({col::str_num}), coded.filter([&](ConstRow row) { return !line_of(row); })};
}

Table lines_of_0503317(const Context& context, CodeKind kind, int month) {
    const bool is_early_2018 = kind == CodeKind::income && context.year() == 2018 && month < 9;
    Table lines =
        context.folder().read(is_early_2018 ? u"templ317st" : u"templ317", {.where = equals(col::rasdel, int(kind))});
    // Incomes and sources alike print the line code of 0503317.
    lines.add_column(text_field(col::schem_str, 3));
    for (Row line : lines) line[col::schem_str] = line.value(col::str317).to_string().rightJustified(3);
    return lines;
}

}  // namespace zelmina
