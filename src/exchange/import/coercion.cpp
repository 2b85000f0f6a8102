/*
 * Rebuilds rows read from outside as a table with exactly the columns of a given structure. For
 * each field, coerced finds the source column through position_in and passes its cells through
 * converted, then through the field's own fitted. was_read uses the same lookup, so both agree on
 * what was read.
 */
#include "exchange/import/coercion.h"

#include "base/amount_text.h"
#include "base/error.h"
#include "expr/library.h"

namespace zelmina {
namespace {

constexpr int file_name_length = 10;

std::optional<std::size_t> position_in(const Table& read, const ColumnName& column) {
    const auto whole = read.find_column(column);
    // The full name wins; the shortened one is tried only when it is missing, so form_number1 can
    // still find form_numbe.
    return whole ? whole : read.find_column(ColumnName(column.view().left(file_name_length)));
}

Value converted(const Value& value, const Field& field) {
    if (value.is_empty()) return field.empty_value();
    if (field.is_text() && value.kind() == Value::Kind::number) return value.to_string();
    if (const QString* text = value.get_if<QString>(); text && field.is_numeric()) {
        if (const auto number = amount_in_text(*text)) return *number;
        // Other programs write a "?" or a dash where they have no figure.
        if (one_of(text->trimmed(), u"?", u"-")) return field.empty_value();
    }
    // Text files carry a date as 31.12.2026, and a dash where there is none.
    if (const QString* text = value.get_if<QString>(); text && field.kind() == Value::Kind::date) {
        if (one_of(text->trimmed(), u"", u"-")) return field.empty_value();
        if (const QDate date = expr::date_from_text(*text); date.isValid()) return date;
    }
    // What no rule above could turn goes back unchanged: fitted then decides on it, and an
    // unreadable text does not pass for an empty cell.
    return value;
}

}  // namespace

bool was_read(const Table& read, const ColumnName& column) {
    return position_in(read, column).has_value();
}

Table coerced(const Table& read, const Table& structure) {
    std::vector<std::vector<Value>> columns;
    for (const Field& field : structure.fields()) {
        // Full length from the start, since a column skipped below needs as many cells as the
        // rest.
        std::vector<Value>& cells = columns.emplace_back(read.size(), field.empty_value());
        const auto position = position_in(read, field.name);
        if (!position) continue;
        std::ranges::transform(read.cells(*position), cells.begin(),
                               [&](const Value& value) { return field.fitted(converted(value, field)); });
    }
    return Table::from_columns(structure.fields(), std::move(columns), structure.name());
}

}  // namespace zelmina
