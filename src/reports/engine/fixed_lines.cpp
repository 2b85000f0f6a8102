#include "reports/engine/fixed_lines.h"

#include <algorithm>

#include "app/codes.h"
#include "reports/engine/creport.h"

namespace zelmina {

Table blank_lines(const creport& report) {
    Table lines = report.rows().structure();
    lines.append(report.section_lines().without({col::id}));
    lines.erase_if(equals(col::str_num, control_line_999));
    lines.fill(col::org_id, report.org_id());
    lines.fill(col::month_n, report.month());
    return lines;
}

Table with_printed_line_codes(Table rows, const ColumnName& line) {
    const std::vector<int> numbers = rows.values(IntColumn(line));
    rows = rows.without({line});
    rows.add_column(text_field(line, 10));
    for (Row row : rows) row.set(line, str_templ(numbers[row.index()]));
    return rows;
}

Table with_copied_amounts(Table rows, const Columns& from, const Columns& to) {
    if (!std::ranges::all_of(from, [&](const ColumnName& column) { return column.empty() || rows.has(column); }))
        return rows;
    for (std::size_t k = 0; k < from.size(); ++k) {
        rows.add_column(amount_field(to[k]));
        for (Row row : rows) row.set(to[k], from[k].empty() ? Value(Decimal(0)) : row.value(from[k]));
    }
    return rows;
}

}  // namespace zelmina
