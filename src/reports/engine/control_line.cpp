#include "reports/engine/control_line.h"

#include "app/codes.h"
#include "calc/scheme_options.h"
#include "table/amounts.h"

namespace zelmina {

Row append_control_line(Table& lines, const Table& scheme, const Columns& amounts, const RowTest& counted) {
    const Table totals = lines.filter(counted);
    const Row control = lines.append({{col::schem_str, str_templ(control_line)}, {col::calc_mark, true}});
    if (const auto line = scheme.find(equals(scheme_col::str_voc, control_line))) {
        control.assign(*line, {col::k_name, col::str_num});
    }
    for (ConstRow total : totals) add_amounts(control, total, amounts);
    return control;
}

void export_control_line(ExportTables& tables, const ExportedControlLine& how) {
    const auto is_control = [&](ConstRow row) { return Decimal::leading(row[how.line_code]) == control_line; };
    Table rows(how.fields);
    for (const ColumnName& amount : how.amounts) rows.add_column(amount_field(amount));
    for (const auto& [name, counted] : how.counted) {
        if (const auto part = tables.find(name); part != tables.end()) rows.append(part->second.filter(counted));
    }
    // With no counted row in the parts that are present, the holder stays untouched.
    if (rows.empty()) return;
    rows = rows.sum_by(how.per, how.amounts);
    rows.fill(how.line_code, str_templ(control_line));
    if (rows.has(col::str_num)) rows.fill(col::str_num, control_line);
    rows.fill(col::calc_mark, true);
    for (const Field& field : how.empty) rows.add_column(field);

    Table& holder = tables.try_emplace(how.holder, rows.structure()).first->second;
    holder.erase_if(is_control);
    holder.append(rows);
}

}  // namespace zelmina
