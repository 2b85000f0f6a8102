/*
 * Appends total rows by following the links of the rows, one link column per pass. Each pass
 * copies the linked rows, renumbers the copies to their target line and sums them; the sums then
 * get their own links from `lines`, which is what lets later passes carry them further. Rows must
 * have their links before the first pass.
 */
#include "calc/totals/roll_up.h"

#include "table/amounts.h"

namespace zelmina {
namespace {

// The sums that the rows send along one link, each under the number of the line that takes it.
Table sums_along(const IntColumn& link, const Table& rows, const Columns& within) {
    Table parts = rows.filter([&](ConstRow row) { return row[link] != 0; });
    const Columns amounts = amount_columns(parts);
    for (Row part : parts) {
        if (part[link] < 0) scale_amounts(part, amounts, -1);
        part[col::str_num] = std::abs(part[link]);
    }
    return parts.sum_by(within + Columns{col::str_num});
}

void label_totals(Table& totals, const Lookup& lines, const Columns& from_line) {
    take_links(totals, lines);
    totals.fill(col::calc_mark, true);
    for (const ColumnName& column : from_line) {
        // Emptied first, so that a total whose line is not found does not show what its parts had.
        if (totals.has(column)) totals.fill(column, totals.field(column).empty_value());
    }
    for (Row total : totals) {
        if (const auto line = lines.find({total[col::str_num]})) total.assign(*line, from_line);
    }
}

}  // namespace

void take_links(Table& rows, const Lookup& lines) {
    const Columns links(col::itog.begin(), col::itog.end());
    for (const ColumnName& link : links) {
        if (lines.table().has(link)) rows.add_column(integer_field(link));
        // Old links are zeroed, so that a row without a line feeds nothing.
        if (rows.has(link)) rows.fill(link, 0);
    }
    for (Row row : rows) {
        if (const auto line = lines.find({row[col::str_num]})) row.assign(*line, links);
    }
}

Table roll_up(Table rows, const Lookup& lines, const RollUp& options) {
    const Columns line_key = options.within + Columns{col::str_num};
    for (const IntColumn& link : std::span(col::itog).first(options.passes)) {
        if (!rows.has(link)) continue;
        Table totals = sums_along(link, rows, options.within);
        label_totals(totals, lines, options.from_line);
        if (options.replaces) {
            const Lookup made(totals, line_key);
            rows.erase_if([&](ConstRow row) { return made.contains(row.key(line_key)); });
        }
        rows.append(totals);
    }
    return rows;
}

}  // namespace zelmina
