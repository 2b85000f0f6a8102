/*
 * Derives facts about tables and schemes from their column names and totals links. A link holds
 * the number of the line that a line adds into, with a sign, and 0 for none, so links are compared
 * by absolute value.
 */
#include "app/column_sets.h"

#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina {

Columns key_columns(const Table& table, const Columns& except) {
    Columns columns;
    for (const Field& field : table.fields()) {
        // Service columns are numeric but identify a row, so they stay among the keys.
        if ((!field.is_numeric() || int_field(field.name)) && !contains(except, field.name))
            columns.push_back(field.name);
    }
    return columns;
}

RowTest getAbsStr(const Table& table, const Columns& except) {
    Columns amounts = amount_columns(table, except);
    std::erase_if(amounts, [](const ColumnName& column) { return column.view().contains(u"gsum"); });
    std::vector<TextColumn> codes{col::kod, col::ved};
    std::erase_if(codes, [&](const TextColumn& code) { return !table.has(code) || contains(except, code); });

    // The lists are captured by value because the test outlives this call.
    return [amounts, codes](ConstRow row) {
        return has_amounts(row, amounts) || std::ranges::any_of(codes, [&](const TextColumn& code) {
                   // "182..." keeps a row without amounts, "000..." does not.
                   return Decimal::leading(slice(row[code], 1, 3)) != 0;
               });
    };
}

void iskl_it_svod_tab(const Table& scheme, Table& rows, int section) {
    const std::vector<int> numbers = scheme.filter(equals(col::rasdel, section)).values(col::str_num);
    const QSet<int> own_lines(numbers.begin(), numbers.end());
    for (const ColumnName& column : scheme.columns()) {
        if (!column.view().startsWith(u"itog")) continue;
        const IntColumn link(column);
        QSet<int> fed;
        for (ConstRow line : scheme) {
            const int target = std::abs(line[link]);
            // Only lines of this section that another section feeds are collected, separately for
            // each link column.
            if (line[col::rasdel] != section && target != 0 && own_lines.contains(target)) fed.insert(target);
        }
        if (fed.isEmpty()) continue;
        for (Row row : rows) {
            if (fed.contains(row[col::str_num])) row[col::calc_mark] = false;
            if (fed.contains(std::abs(int(row[link])))) row[link] = 0;
        }
    }
}

void MarkCalcStr(YearFolder& folder, QStringView scheme, int levels, const QString& prefix) {
    folder.transact([&](Transaction& change) {
        const Table lines = change.read(scheme);
        QSet<int> totals;
        for (int level = 1; level <= levels; ++level) {
            for (const int link : lines.values(IntColumn(prefix + QString::number(level))))
                totals.insert(std::abs(link));
        }
        // Zero is the absence of a link, not a line.
        totals.remove(0);
        // Each line is rewritten, so marks left from earlier links are cleared too.
        change.update(scheme, {}, [&](Row line) { line[col::calc_mark] = totals.contains(line[col::str_num]); });
    });
}

}  // namespace zelmina
