#include "exchange/skif/skif_tables.h"

#include "app/context.h"
#include "base/dialogs.h"
#include "table/lookup.h"

namespace zelmina::skif::tables {

Columns amounts(int first, int last) {
    Columns all;
    for (int n = first; n <= last; ++n) all.push_back(c[n]);
    return all;
}

std::vector<Shaped> kept(int first, int last) {
    std::vector<Shaped> all;
    for (int n = first; n <= last; ++n) all.push_back(keep(c[n]));
    return all;
}

std::vector<Shaped> operator+(std::vector<Shaped> left, const std::vector<Shaped>& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

Shaped zero(int column) {
    return computed(amount_field(c[column]), [](ConstRow) { return Value(Decimal()); });
}

Shaped amount_as(int column, int source) {
    return keep_as(c[column], c[source], amount_field(c[column]));
}

Shaped text_as(const ColumnName& name, int width, std::function<QString(ConstRow)> value) {
    return computed(text_field(name, width), [value = std::move(value)](ConstRow row) { return Value(value(row)); });
}

Shaped text_kept(const TextColumn& column, int width) {
    return keep(column, text_field(column, width));
}

// The rows under the table's columns alone.
Table made(const QString& name, const Table& rows, const std::vector<Shaped>& columns) {
    Table table = prepared::shape(rows, columns).without({col::org_id});
    table.set_name(name);
    return table;
}

bool is_line(ConstRow row) {
    const int line = row[col::str_num];
    return line != 0 && line != 999;
}

Decimal absolute(const Decimal& amount) {
    return amount.sign() < 0 ? -amount : amount;
}

// A cell as text: empty for a missing column, an empty text or a zero.
QString text_in(ConstRow row, const ColumnName& column) {
    if (!row.has(column) || row.value(column).is_empty()) return {};
    return row.value(column).to_string().trimmed();
}

QString kod_of(ConstRow row) {
    return row[col::kod];
}

// The account of a row of 0503372 or 0503371: at the end of a code that carries it, or in `chet`, where this
// system keeps it apart from the budget code.
QString account_of(ConstRow row) {
    const QString code = kod_of(row).trimmed();
    if (code.size() > 20 || !row.has(col::chet)) return code.right(9);
    return row[col::chet].trimmed();
}

void Maker::require(const QString& map, const QString& title, const QString& text) {
    if (source_.has(map)) return;
    source_.context().dialogs().inform({.text = text, .title = title});
    throw Stopped{};
}

Table Maker::with_map(const Table& rows, const QString& map, const ColumnName& line, const ColumnName& code,
                      bool inner) {
    Table result = rows;
    result.add_column(text_field(map_code, 30));
    if (!source_.has(map)) {
        if (inner) result.clear();
        return result;
    }
    const Table& codes = source_.base(map);
    const Lookup lines(codes, [&](ConstRow row) { return Value(row.value(line).as<int>()); });
    for (Row row : result) {
        if (const auto found = lines.find({Value(int(row[col::str_num]))}))
            row.set(map_code, found->value(code).to_string().trimmed());
    }
    if (inner) {
        result = result.filter([&](ConstRow row) { return lines.contains({Value(int(row[col::str_num]))}); });
    }
    return result;
}

Shaped Maker::code_from_map(const ColumnName& name, int width) {
    return keep_as(name, map_code, text_field(name, width));
}

}  // namespace zelmina::skif::tables
