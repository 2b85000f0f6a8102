#include "service/table_transfer.h"

#include <set>

namespace zelmina {
namespace {

constexpr int stored_name_length = 10;

Value converted(const Value& value, const Field& field) {
    using Kind = Value::Kind;
    if (value.is_null() || value.kind() == field.kind()) return value;
    if (value.is_empty()) return field.empty_value();
    if (field.is_text()) return value.to_string();
    if (field.is_numeric() && value.kind() == Kind::logical) return 1;
    if (field.kind() == Kind::logical && value.kind() == Kind::number) return true;
    if (field.kind() == Kind::date && value.kind() == Kind::date_time) return value.as<QDateTime>().date();
    if (field.kind() == Kind::date_time && value.kind() == Kind::date) return value.as<QDate>().startOfDay();
    if (field.is_numeric() && value.kind() == Kind::text) {
        if (const auto number = Decimal::parse(value.as<QString>().trimmed())) return *number;
    }
    return value;
}

}  // namespace

std::optional<IntColumn> counter_of(const Table& table) {
    const auto counter = std::ranges::find_if(table.fields(), &Field::auto_increment);
    return counter == table.fields().end() ? std::nullopt : std::optional(IntColumn(counter->name));
}

Table in_structure(const Table& rows, const Table& structure) {
    std::vector<std::vector<Value>> columns;
    for (const Field& field : structure.fields()) {
        auto source = rows.find_column(field.name);
        if (!source) source = rows.find_column(ColumnName(field.name.view().left(stored_name_length)));
        std::vector<Value>& cells = columns.emplace_back(rows.size(), field.empty_value());
        for (std::size_t row = 0; source && row < rows.size(); ++row) {
            cells[row] = field.stored(converted(rows.cells(*source)[row], field));
        }
    }
    return Table::from_columns(structure.fields(), std::move(columns), structure.name());
}

bool has_repeated_counter(const Table& rows) {
    const auto counter = counter_of(rows);
    if (!counter) return false;
    const Table numbered = rows.select({*counter}).filter([&](ConstRow row) { return row[*counter] != 0; });
    return numbered.distinct({*counter}).size() < numbered.size();
}

void number_repeats_anew(Table& rows) {
    const auto counter = counter_of(rows);
    if (!counter || rows.empty()) return;
    int largest = std::ranges::max(rows.values(*counter));
    std::set<int> taken{0};
    for (Row row : rows) {
        if (!taken.insert(row[*counter]).second) row[*counter] = ++largest;
    }
}

Table without_counter(const Table& rows) {
    const auto counter = counter_of(rows);
    return counter ? rows.without({*counter}) : rows;
}

}  // namespace zelmina
