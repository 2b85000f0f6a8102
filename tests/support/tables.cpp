/*
 * Tables are turned into lines of text and back, so that tests can write fixtures and compare
 * results as strings. On the way in, a cell is read by the kind of its column's field; on the way
 * out, by the kind of the value itself. The PrintTo functions give googletest the same text for
 * its failure messages.
 */
#include "support/tables.h"

#include <QStringList>

// This one stands outside the namespace because googletest finds PrintTo through the namespace of
// its argument, and QString is in the global one.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace zelmina {
namespace {

Value parse_cell(const QString& text, const Field& field) {
    // NULL and the empty cell are settled before the kind is looked at, so they work for every
    // field. A text column therefore cannot be given the word NULL as its text.
    if (text == u"NULL") return {};
    if (text.isEmpty()) return field.empty_value();
    switch (field.kind()) {
        case Value::Kind::number: return Decimal::parse(text).value();
        // Whatever is not exactly T, such as "t" or "1", is read as false.
        case Value::Kind::logical: return text == u"T";
        case Value::Kind::date: return QDate::fromString(text, Qt::ISODate);
        case Value::Kind::date_time: return QDateTime::fromString(text, Qt::ISODate);
        default: return text;
    }
}

QString cell_text(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::null: return "NULL";
        case Value::Kind::logical: return value.as<bool>() ? "T" : "F";
        case Value::Kind::date: return value.as<QDate>().toString(Qt::ISODate);
        case Value::Kind::date_time: return value.as<QDateTime>().toString(Qt::ISODate);
        default: return value.to_string();
    }
}

}  // namespace

Table table_of(Fields fields, const Lines& lines) {
    const Table structure(std::move(fields));
    return rows_of(structure, structure.columns(), lines);
}

Table rows_of(const Table& structure, const Columns& columns, const Lines& lines) {
    Table table = structure.structure();
    for (const std::string& line : lines) {
        const Row row = table.append();
        std::size_t next = 0;
        // Empty parts are kept, so "A||B" fills three columns and the second gets its field's
        // empty value. An empty line still makes a row, with one empty cell.
        for (const QString& cell : QString::fromStdString(line).split(u'|')) {
            const ColumnName& column = columns.at(next++);
            row.set(column, parse_cell(cell, table.field(column)));
        }
    }
    return table;
}

Lines lines_of(const Table& table) {
    return lines_of(table, table.columns());
}

Lines lines_of(const Table& table, const Columns& columns) {
    Lines lines;
    for (ConstRow row : table) {
        QStringList cells;
        for (const Value& value : row.key(columns)) cells << cell_text(value);
        // A "|" inside a text is not escaped, so such a cell looks like two.
        lines.push_back(cells.join(u'|').toStdString());
    }
    return lines;
}

// The result refers into `tables`, which must outlive it.
const Table& named(const std::vector<Table>& tables, const char* name) {
    const auto found = std::ranges::find_if(tables, [&](const Table& table) { return table.name() == name; });
    if (found == tables.end()) throw Error(u"нет таблицы "_s + name);
    return *found;
}

Lines names_of(const std::vector<Table>& tables) {
    Lines names;
    for (const Table& table : tables) names.push_back(table.name().toStdString());
    return names;
}

Lines column_names(const Table& table) {
    Lines names;
    for (const Field& field : table.fields()) names.push_back(field.name.name().toStdString());
    return names;
}

std::string error_of(const std::function<void()>& work) {
    try {
        // Only an Error becomes text; another exception passes through to the test.
        work();
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

void PrintTo(const Decimal& number, std::ostream* out) {
    *out << number.to_string().toStdString();
}

void PrintTo(const Value& value, std::ostream* out) {
    *out << cell_text(value).toStdString();
}

void PrintTo(const Table& table, std::ostream* out) {
    // Every row starts on a new line, so the first is not run together with the words before it.
    for (const std::string& line : lines_of(table)) *out << '\n' << line;
}

}  // namespace zelmina
