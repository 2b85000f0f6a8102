/*
 * Tells the amount columns of a table from its service columns and does arithmetic on them.
 * amount_columns makes the choice by field type and name; the row functions trust the list they
 * are given, and the table functions work it out themselves.
 */
#include "table/amounts.h"

#include <algorithm>

namespace zelmina {

// The list is built once, on the first call, and is matched by column key. It takes in itog1 to
// itog9 from col::itog.
bool int_field(const ColumnName& column) {
    static const Columns service_columns = Columns{col::id,
                                                   col::org_id,
                                                   col::kod_id,
                                                   ColumnName(u"sv_id"),
                                                   col::month_n,
                                                   col::str_num,
                                                   col::rasdel,
                                                   ColumnName(u"stid"),
                                                   ColumnName(u"str317"),
                                                   ColumnName(u"rasds"),
                                                   ColumnName(u"rasdell"),
                                                   ColumnName(u"prasd"),
                                                   ColumnName(u"rasdeln")} +
                                           Columns(col::itog.begin(), col::itog.end());
    return contains(service_columns, column);
}

Columns amount_columns(const Table& table, const Columns& except) {
    Columns amounts;
    for (const Field& field : table.fields()) {
        // Currency fields are passed over even though they hold numbers, so clearing or scaling a
        // whole table leaves them as they are.
        if (!field.is_numeric() || field.type == FieldType::currency) continue;
        // The search for "itog" inside the name also catches links outside the list, such as
        // "itog10".
        if (int_field(field.name) || field.name.view().contains(u"itog") || contains(except, field.name)) continue;
        amounts.push_back(field.name);
    }
    return amounts;
}

// Stops at the first cell that is not empty; an empty list of columns gives false.
bool has_amounts(ConstRow row, const Columns& amounts) {
    return std::ranges::any_of(amounts, [&](const ColumnName& column) { return !row.value(column).is_empty(); });
}

void clear_amounts(Row row, const Columns& amounts) {
    for (const ColumnName& column : amounts) row.set(column, 0);
}

// A cell that holds no Decimal is left untouched, not turned into a zero. A factor of -1 turns 5
// into -5.
void scale_amounts(Row row, const Columns& amounts, const Decimal& factor) {
    for (const ColumnName& column : amounts) {
        if (const Decimal* amount = row.value(column).get_if<Decimal>()) row.set(column, *amount * factor);
    }
}

// With 10 in the row and 3 in the source, the default factor gives 13, and -1 gives 7. The source
// is only read.
void add_amounts(Row row, ConstRow source, const Columns& amounts, const Decimal& factor) {
    for (const ColumnName& column : amounts) {
        row.set(column, row.value(column).as<Decimal>() + source.value(column).as<Decimal>() * factor);
    }
}

void clear_amounts(Table& table, const Columns& except) {
    for (const ColumnName& column : amount_columns(table, except)) table.fill(column, 0);
}

void scale_amounts(Table& table, const Decimal& factor, const Columns& except) {
    // Worked out once, before the loop, since the choice depends on the fields and not on the
    // rows.
    const Columns amounts = amount_columns(table, except);
    for (Row row : table) scale_amounts(row, amounts, factor);
}

}  // namespace zelmina
