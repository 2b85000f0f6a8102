/*
 * Parses the text description of a table into its fields, indexes and starter rows.
 * parse_table_description feeds trimmed lines to Parser, which remembers the current section and,
 * among rows, the columns that the block has named. Errors thrown on the way say just what is
 * wrong with the line; parse_table_description adds the table and the line number. Fields have to
 * come before the rows that use them, because column names are turned into positions at once.
 */
#include "delivery/table_description.h"

#include <QRegularExpression>

#include "base/error.h"

namespace zelmina {
namespace {

constexpr int max_text_width = 254;
constexpr int max_number_width = 20;

// Width and decimals are 0 when the description gives none. So N(15,2) passes, C(10,2) and N(2,2)
// do not, and a type such as D is refused if it is given a width. An empty result means a
// combination that is not allowed.
std::optional<Field> field_of_type(const ColumnName& name, QChar type, int width, int decimals) {
    if (type == u'C' && width > 0 && width <= max_text_width && decimals == 0) return text_field(name, width);
    if (type == u'N' && width > decimals && width <= max_number_width) return number_field(name, width, decimals);
    if (width != 0) return std::nullopt;
    if (type == u'I') return integer_field(name);
    if (type == u'L') return logical_field(name);
    if (type == u'D') return date_field(name);
    if (type == u'T') return date_time_field(name);
    if (type == u'M') return memo_field(name);
    return std::nullopt;
}

Field parse_field(const QString& line) {
    static const QRegularExpression form(
        uR"(^(\w+)\s+([A-Z])(?:\((\d+)(?:,(\d+))?\))?((?:\s+(?:auto|null))*)\s*(?:#.*)?$)"_s);
    const QRegularExpressionMatch match = form.match(line);
    if (!match.hasMatch()) throw Error(u"не удалось разобрать описание поля"_s);

    // Groups that took no part in the match come back empty, and toInt() makes 0 of them: code
    // C(20) null gives width 20, decimals 0 and the flag null.
    std::optional<Field> field = field_of_type(ColumnName(match.captured(1)), match.captured(2).at(0),
                                               match.captured(3).toInt(), match.captured(4).toInt());
    if (!field) throw Error(u"недопустимый тип поля %1"_s.arg(match.captured(1)));
    field->auto_increment = match.captured(5).contains(u"auto");
    field->nullable = match.captured(5).contains(u"null");
    return *field;
}

IndexTag parse_index(const QString& line) {
    // The expression is matched lazily, so that a comment at the end is left out of it. A # starts
    // a comment only with white space before it and a space after it; otherwise it belongs to the
    // expression.
    static const QRegularExpression form(uR"(^(\w+)\s+(.+?)(?:\s+# .*)?$)"_s);
    const QRegularExpressionMatch match = form.match(line);
    if (!match.hasMatch()) throw Error(u"не удалось разобрать описание индекса"_s);
    return {match.captured(1), match.captured(2)};
}

// Takes a cell in quotes off the front of `rest`.
QString take_quoted(QStringView& rest) {
    QString cell;
    for (qsizetype at = 1; at < rest.size(); ++at) {
        // A doubled quote stands for one quote; a single one closes the cell. Either way ++at
        // steps past the first. So "a ""b""" | 5 gives a "b" and leaves | 5 in rest.
        if (rest[at] == u'"' && !rest.sliced(++at).startsWith(u'"')) {
            rest = rest.sliced(at).trimmed();
            if (!rest.isEmpty() && rest.front() != u'|') throw Error(u"текст после закрывающей кавычки"_s);
            return cell;
        }
        cell += rest[at];
    }
    throw Error(u"не закрыта кавычка"_s);
}

QString take_plain(QStringView& rest) {
    const qsizetype bar = rest.indexOf(u'|');
    const QStringView cell = bar < 0 ? rest : rest.first(bar);
    rest = rest.sliced(cell.size());
    return cell.trimmed().toString();
}

QStringList split_cells(QStringView rest) {
    QStringList cells;
    while (true) {
        rest = rest.trimmed();
        cells << (rest.startsWith(u'"') ? take_quoted(rest) : take_plain(rest));
        // Here rest is empty or starts with a bar, as both helpers leave it. A bar at the end of a
        // line therefore yields one more, empty cell.
        if (rest.isEmpty()) return cells;
        rest = rest.sliced(1);
    }
}

// Null when the text is not a value of that kind.
Value value_of(Value::Kind kind, const QString& text) {
    switch (kind) {
        case Value::Kind::text: return rtrim(text);
        case Value::Kind::number:
            if (const auto number = Decimal::parse(text)) return *number;
            return {};
        case Value::Kind::logical: return one_of(text, u"T", u"F") ? Value(text == u"T") : Value();
        case Value::Kind::date:
            if (const QDate date = QDate::fromString(text, Qt::ISODate); date.isValid()) return date;
            return {};
        default:
            if (const QDateTime time = QDateTime::fromString(text, Qt::ISODate); time.isValid()) return time;
            return {};
    }
}

Value parse_cell(const Field& field, const QString& text) {
    const Value value = value_of(field.kind(), text);
    // A difference from stored() means that the field would not hold the value as written, such as
    // 12.345 in N(10,2).
    if (value.is_null() || field.stored(value) != value) {
        throw Error(u"значение «%1» не подходит полю %2"_s.arg(text, field.name.name()));
    }
    return value;
}

class Parser {
public:
    explicit Parser(const QString& name) { result_.content.set_name(name); }

    void read(const QString& line) {
        // A row whose first cell starts with # has to put that cell in quotes, or it is skipped as
        // a comment.
        if (line.isEmpty() || line.startsWith(u'#')) return;
        if (one_of(line, u"[fields]", u"[indexes]", u"[rows]")) {
            section_ = line;
            given_.clear();  // each block of rows names its own columns
        } else if (section_ == u"[fields]") {
            add_field(parse_field(line));
        } else if (section_ == u"[indexes]") {
            result_.indexes.push_back(parse_index(line));
        } else if (section_ != u"[rows]") {
            throw Error(u"строка вне раздела"_s);
        } else if (given_.empty()) {
            name_columns(split_cells(line));
        } else {
            add_row(split_cells(line));
        }
    }

    TableDescription result() && { return std::move(result_); }

private:
    void add_field(const Field& field) {
        if (result_.content.has(field.name)) throw Error(u"поле %1 описано дважды"_s.arg(field.name.name()));
        result_.content.add_column(field);
    }

    void name_columns(const QStringList& names) {
        for (const QString& name : names) given_.push_back(result_.content.position_of(ColumnName(name)));
    }

    void add_row(const QStringList& cells) {
        if (cells.size() > std::ssize(given_)) throw Error(u"ячеек больше, чем колонок"_s);
        const Row row = result_.content.append();
        const Fields& fields = result_.content.fields();
        // Defaults go in first, so that the cells below can replace them. Auto numbers follow the
        // row's index, 1 for index 0, so a number given in a cell does not shift later ones. An
        // empty cell, even one written as "", keeps the default.
        for (std::size_t position = 0; position < fields.size(); ++position) {
            if (fields[position].nullable) row.set(position, Value());
            if (fields[position].auto_increment) row.set(position, int(row.index()) + 1);
        }
        for (qsizetype n = 0; n < cells.size(); ++n) {
            if (!cells[n].isEmpty()) row.set(given_[n], parse_cell(fields[given_[n]], cells[n]));
        }
    }

    TableDescription result_;
    QString section_;
    std::vector<std::size_t> given_;
};

}  // namespace

TableDescription parse_table_description(const QString& name, const QString& text) {
    Parser parser(name);
    int number = 0;
    for (const QString& line : text.split(u'\n')) {
        ++number;
        try {
            parser.read(line.trimmed());
        } catch (const Error& error) {
            throw Error(u"Описание таблицы %1, строка %2: %3"_s.arg(name, QString::number(number), error.message()));
        }
    }
    TableDescription description = std::move(parser).result();
    if (description.content.fields().empty()) throw Error(u"Описание таблицы %1: нет полей"_s.arg(name));
    return description;
}

}  // namespace zelmina
