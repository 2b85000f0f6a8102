/*
 * Builds the named tables of an export from a report's rows. A report may first widen its rows
 * with scheme columns, then hands them to `tax_tables`, which goes through `fil_fns` and filters
 * and reshapes the rows for the entries that mention the form. The reshaping is the caller's
 * function, inside which the split by period or the filter by kind can be applied.
 */
#include "reports/engine/tax_tables.h"

#include "app/lookups.h"
#include "expr/expression.h"
#include "reports/engine/creport.h"
#include "reports/engine/fixed_lines.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {

Table with_scheme_names(const creport& report, const Table& exported, const Columns& names) {
    const Lookup lines(report.scheme().distinct({col::str_num}), {col::str_num});
    return join(exported, {col::str_num}, lines, names).sorted_by({col::str_num});
}

Table split_by_period(const Table& rows, const Columns& opening, const Columns& closing) {
    constexpr TextColumn priz{u"priz"};  // признак
    Table start = rows;
    start.add_column(text_field(priz, 8));
    // Copied before the closing amounts are cleared below; afterwards there would be nothing left
    // to carry into the opening columns.
    Table end = with_copied_amounts(start, closing, opening);
    for (Row row : start) clear_amounts(row, closing);
    // The leading space sorts the start of the year first within a line; by letters alone "КонПер"
    // would precede "НачГод".
    start.fill(priz, " НачГод ");
    end.fill(priz, "КонПер  ");
    start.append(end);
    return start.sorted_by({col::str_num, priz});
}

bool of_served_kind(ConstRow row, ConstRow described) {
    // A missing mark counts as blank: in `described` it admits every row, in `row` it matches no
    // named kind.
    const QString kind = described.get(col::plat_mark).value_or(QString()).trimmed();
    return kind.isEmpty() || row.get(col::plat_mark).value_or(QString()).trimmed() == kind;
}

Table of_served_kind(const Table& rows, ConstRow described) {
    return rows.filter([&](ConstRow row) { return of_served_kind(row, described); });
}

ExportTables tax_tables(const creport& report, const Table& rows, const std::function<Table(Table)>& shape) {
    return tax_tables(report, rows, [&](Table taken, ConstRow) { return shape ? shape(std::move(taken)) : taken; });
}

// `shape` is called untested here, so it must not be empty; the overload above substitutes a
// pass-through.
ExportTables tax_tables(const creport& report, const Table& rows,
                        const std::function<Table(Table taken, ConstRow described)>& shape, ConditionOn condition_on) {
    constexpr TextColumn aliases{u"imf1"}, name{u"imf2"}, condition{u"usl"};
    const Names names = report.context().names();
    ExportTables tables;
    for (const Table described = read_if_present(report.context().folder(), u"fil_fns"); ConstRow table : described) {
        if (!occurs(report.form().ei_alias.toLower(), table[aliases].toLower())) continue;
        const auto meeting = [&](const Table& candidates) {
            if (is_blank(table[condition])) return candidates;
            const Expression test(table[condition]);
            return candidates.filter([&](ConstRow row) { return test.holds(row, names); });
        };
        // Names differing in case or outer spaces share a key, and the later entry replaces the
        // earlier. With `shaped_rows` the condition can test columns that the shape adds.
        tables[table[name].trimmed().toLower()] =
            condition_on == ConditionOn::rows ? shape(meeting(rows), table) : meeting(shape(rows, table));
    }
    return tables;
}

}  // namespace zelmina
