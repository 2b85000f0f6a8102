/*
 * Picks, computes and sorts the rows of a loaded table by two comma lists, one of fields and one
 * of sort keys. Each field becomes a name with a function from a row to its value, and sort keys
 * are such functions too. Sorting moves row indexes, not rows; select_fields() then works out the
 * cells in that order. Column positions are looked up once in the given table, so the functions
 * must not be used on another.
 */
#include <QRegularExpression>
#include <numeric>

#include "expr/expression.h"
#include "output/template_selection.h"

namespace zelmina {
namespace {

using RowValue = std::function<Value(ConstRow)>;

struct Chosen {
    QString name;
    RowValue value;
};

// Commas inside brackets and quotes divide nothing.
QStringList list_items(const QString& list) {
    // Starts with one empty item so that back() exists. `a, iif(b,1,2), c` gives three items, and
    // `a,,b` gives two, as empty ones are dropped at the end.
    QStringList items{QString()};
    int depth = 0;
    QChar quote;
    for (const QChar c : list) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else {
            depth += (c == u'(') - (c == u')');
        }
        if (c == u',' && depth == 0 && quote.isNull()) {
            items << QString();
        } else {
            items.back() += c;
        }
    }
    for (QString& item : items) item = item.trimmed();
    items.removeAll(QString());
    return items;
}

RowValue cell_at(std::size_t position) {
    return [position](ConstRow row) { return row.value(position); };
}

RowValue value_of(const Table& table, const QString& source) {
    // A column of that name wins over an expression. A source longer than a column name can be
    // goes straight to the parser.
    if (source.size() <= qsizetype(ColumnName::max_length)) {
        if (const auto position = table.find_column(ColumnName(source))) return cell_at(*position);
    }
    // Parsed once here and evaluated for each row. Texts lose their trailing spaces, unlike those
    // read straight from a column.
    return [expression = Expression(source)](ConstRow row) {
        const Value value = expression.evaluate(row);
        const auto* text = value.get_if<QString>();
        return text ? Value(rtrim(*text)) : value;
    };
}

std::vector<Chosen> chosen_fields(const Table& table, const QString& list) {
    // The greedy first part makes the last `as` the dividing one.
    static const QRegularExpression named(R"((?is)^(.+)\s+as\s+(\w+)$)");
    std::vector<Chosen> chosen;
    for (const QString& item : list_items(is_blank(list) ? u"*"_s : list)) {
        if (item == u"*") {
            for (const ColumnName& column : table.columns()) {
                chosen.push_back({column.name(), cell_at(table.position_of(column))});
            }
        } else if (const auto match = named.match(item); match.hasMatch()) {
            chosen.push_back({match.captured(2), value_of(table, match.captured(1).trimmed())});
        } else {
            chosen.push_back({item, value_of(table, item)});
        }
    }
    return chosen;
}

RowValue sort_key(const Table& table, const std::vector<Chosen>& fields, const QString& source) {
    // A key may be a field's number, counted from 1, or its chosen name; otherwise it is a column
    // or expression of the table, even one that is not printed.
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (source == QString::number(index + 1) || source.compare(fields[index].name, Qt::CaseInsensitive) == 0) {
            return fields[index].value;
        }
    }
    return value_of(table, source);
}

// Stable sorts, from the last key to the first.
std::vector<std::size_t> row_order(const Table& table, const std::vector<Chosen>& fields, const QString& sort) {
    // `kod desc` yields `kod` with the second group set; `asc` or nothing leaves that group unset.
    static const QRegularExpression directed(R"((?is)^(.+?)(?:\s+(?:asc|(desc)))?$)");
    std::vector<std::size_t> order(table.size());
    std::iota(order.begin(), order.end(), 0);
    for (QStringList items = list_items(sort); !items.isEmpty();) {
        const auto item = directed.match(items.takeLast());
        const RowValue key_of = sort_key(table, fields, item.captured(1));
        Key keys;
        for (ConstRow row : table) keys.push_back(key_of(row));
        std::ranges::stable_sort(order, [&, descending = item.hasCaptured(2)](std::size_t left, std::size_t right) {
            // Descending swaps the operands instead of reversing the result, so equal rows keep
            // the order that the later keys gave them.
            return descending ? keys[right] < keys[left] : keys[left] < keys[right];
        });
    }
    return order;
}

}  // namespace

SelectedRows select_fields(const Table& table, const QString& fields, const QString& sort) {
    const std::vector<Chosen> chosen = chosen_fields(table, fields);
    SelectedRows result;
    for (const Chosen& field : chosen) result.names << field.name;
    for (const std::size_t index : row_order(table, chosen, sort)) {
        std::vector<Value>& cells = result.rows.emplace_back();
        for (const Chosen& field : chosen) cells.push_back(field.value(table[index]));
    }
    return result;
}

}  // namespace zelmina
