/*
 * Sums candidates by month, organisation and `kod` into lines with a column for their number, and
 * later puts numbered lines under reporting codes and sums them again by organisation, code and
 * number. The numbers must be set in between, as the second stage knows settlements by a leading
 * 8.
 */
#include "calc/fillers/coded_lines.h"

#include "app/row_terms.h"
#include "table/amounts.h"

namespace zelmina {

Table coded_lines(const Table& rows, const Columns& amounts) {
    const Columns key{col::month_n, col::org_id, col::kod};
    Table lines = rows.select(key + amounts).filter(holds_amounts(amounts)).sum_by(key, amounts);
    lines.add_columns({integer_field(col::str_num), text_field(col::k_name, 254), logical_field(col::calc_mark)});
    return lines;
}

Table under_reporting_codes(const FillerRun& run, const Table& lines, CodeKind kind, bool voc_kodp) {
    const auto is_of_settlements = [](ConstRow line) { return QString::number(line[col::str_num]).startsWith(u'8'); };
    auto [known, unknown] = to_reporting_codes(run.context, lines, {kind, run.month, voc_kodp});
    if (kind == CodeKind::sources) {
        // Sources without a code, and settlements, come back from the unknown ones here, before
        // the test of amounts, or they would be lost.
        known.append(
            unknown.filter([&](ConstRow line) { return line[col::kod].isEmpty() || is_of_settlements(line); }));
    }
    const Columns amounts = amount_columns(known);
    return known
        .filter([&](ConstRow line) {
            return has_amounts(line, amounts) || (kind == CodeKind::sources && is_of_settlements(line));
        })
        .sum_by({col::org_id, col::kod, col::str_num});
}

}  // namespace zelmina
