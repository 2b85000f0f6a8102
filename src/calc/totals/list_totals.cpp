/*
 * Builds subtotal rows for a list: copies of the chosen rows have their key columns cut to a
 * prefix and are then summed by the shortened key, so the details passed in stay unchanged.
 */
#include "calc/totals/list_totals.h"

#include "table/amounts.h"

namespace zelmina {

KeptPart prefix(const TextColumn& column, int length, QStringView filler) {
    KeptPart part(column);
    part.length = length;
    part.filler = filler.toString();
    return part;
}

Table subtotals(const Table& details, const Subtotal& level) {
    Table parts = details.filter(level.over);
    Columns key{col::org_id, col::month_n};
    std::erase_if(key, [&](const ColumnName& column) { return !parts.has(column); });
    for (const KeptPart& kept : level.key) {
        key.push_back(kept.column);
        if (kept.length == 0) continue;
        const TextColumn code(kept.column);
        // With length 5 and filler "0000", "20531560" becomes "205310000", so rows that share the
        // first five characters fall into one sum.
        for (Row part : parts) part[code] = slice(part[code], 1, kept.length) + kept.filler;
    }

    Table totals = parts.sum_by(key);
    const Columns filled = key + amount_columns(totals) + level.from_last_row;
    for (const Field& field : details.fields()) {
        if (!contains(filled, field.name)) totals.fill(field.name, field.empty_value());
    }
    totals.fill(col::calc_mark, true);
    if (level.label) {
        for (Row total : totals) level.label(total);
    }
    return totals;
}

}  // namespace zelmina
