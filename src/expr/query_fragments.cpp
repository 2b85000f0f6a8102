/*
 * Runs selections and updates over a table in memory from pieces of text. items_of() cuts a list
 * at its outer commas by means of the expression scanner, and each item is then read as a field, a
 * sort key or an assignment, with its expression compiled from the item's text. A selection first
 * collects the indexes of the rows that meet the condition, then builds the result from them, then
 * sorts it. The result's rows stay parallel to those indexes until the sort, which relies on it to
 * reach the source rows.
 */
#include "expr/query_fragments.h"

#include "expr/syntax.h"

namespace zelmina {
namespace {

// The items of a list parted by commas outside brackets, each as its text and its tokens.
struct Item {
    QString text;
    std::vector<expr::Token> tokens;
    // Token positions count from 1 in the whole list, so this offset turns them into places in the
    // text. In "kod, c3 as summa" the second item begins at 5 and "as" has position 9, so before()
    // keeps 9 - 1 - 5 = 3 characters, "c3" after trimming.
    qsizetype begin;  // where the text begins in the list

    // The text before a token.
    QString before(const expr::Token& token) const { return text.left(token.position - 1 - begin).trimmed(); }
    QString from(const expr::Token& token) const { return text.mid(token.position - 1 - begin).trimmed(); }
};

std::vector<Item> items_of(const QString& list) {
    std::vector<Item> items;
    // Working on tokens keeps commas inside quoted texts from parting items.
    const std::vector<expr::Token> tokens = expr::tokens_of(list);
    int depth = 0;
    qsizetype start = 0;
    std::vector<expr::Token> current;
    for (const expr::Token& token : tokens) {
        const bool sign = token.kind == expr::Token::Kind::sign;
        if (sign && token.text == u"(") ++depth;
        if (sign && token.text == u")") --depth;
        if (token.kind == expr::Token::Kind::end || (sign && token.text == u"," && depth == 0)) {
            const qsizetype end = token.kind == expr::Token::Kind::end ? list.size() : token.position - 1;
            const QString text = list.mid(start, end - start).trimmed();
            // Also refuses a trailing comma. The loop below depends on this check: it needs a
            // character that is not a blank to stop at. Callers may likewise count on at least one
            // token per item.
            if (text.isEmpty()) throw Error(QString("Пустой элемент в списке «%1».").arg(list));
            qsizetype begin = start;
            while (list[begin].isSpace()) ++begin;
            items.push_back({text, std::move(current), begin});
            current.clear();
            // The position counts from 1, so as an index it already points just after the comma.
            start = token.position;
        } else {
            current.push_back(token);
        }
    }
    return items;
}

// An empty word accepts any name. "as", "asc" and "desc" are ordinary names to the scanner and get
// a meaning from their place alone.
bool is_name(const expr::Token& token, QStringView word = {}) {
    return token.kind == expr::Token::Kind::name &&
           (word.isEmpty() || token.text.compare(word, Qt::CaseInsensitive) == 0);
}

QString condition_of(const QString& fragment) {
    QString text = fragment.trimmed();
    // "and" is dropped where it ends as a word: "and rasdel = 1" becomes "rasdel = 1", while
    // "android = 1" stays whole. The size test guards the access to text[3]. A lone "and" leaves
    // an empty condition.
    if (text.startsWith(u"and", Qt::CaseInsensitive) &&
        (text.size() == 3 || (!text[3].isLetterOrNumber() && text[3] != u'_')))
        text = text.mid(3).trimmed();
    return text;
}

std::optional<Expression> expression_of(const QString& text) {
    return text.trimmed().isEmpty() ? std::nullopt : std::optional(Expression(text));
}

// The field of a column made of values worked out row by row.
Field field_of(const ColumnName& name, const std::vector<Value>& values) {
    Value::Kind kind = Value::Kind::null;
    for (const Value& value : values) {
        // Nulls do not decide the type; the first other value does, and the rest must agree with
        // it.
        if (value.is_null()) continue;
        if (kind != Value::Kind::null && value.kind() != kind)
            throw Error(QString("Поле %1 получает значения разных типов.").arg(name.name()));
        kind = value.kind();
    }
    switch (kind) {
        case Value::Kind::logical: return logical_field(name);
        case Value::Kind::date: return date_field(name);
        case Value::Kind::date_time: return date_time_field(name);
        case Value::Kind::number: {
            // One fraction among the values is enough to make the whole column an amount.
            const bool fractions = std::ranges::any_of(values, [](const Value& value) {
                const Decimal number = value.as<Decimal>();
                return number != number.rounded(0);
            });
            return fractions ? amount_field(name) : number_field(name, 20);
        }
        case Value::Kind::null:
        case Value::Kind::text: break;
    }
    // At least 1, so a column without rows still gets a usable text field.
    int width = 1;
    for (const Value& value : values) width = std::max<int>(width, value.as<QString>().size());
    return text_field(name, std::min(width, 254));
}

Table projected(const Table& rows, const std::vector<std::size_t>& kept, const QString& list, const Names& names) {
    Fields fields;
    // Values are gathered by column first, because the type of a computed field is known only
    // after all its values are. Entry r of each column belongs to row kept[r].
    std::vector<std::vector<Value>> columns;
    for (const Item& item : items_of(list)) {
        QString text = item.text;
        std::optional<ColumnName> alias;
        const auto& tokens = item.tokens;
        const std::size_t n = tokens.size();
        // An alias needs something before it: "c3 as summa" has three tokens. Without "as", the
        // last name is an alias only when no operator precedes it, so in "a + b" the b remains an
        // operand.
        if (n >= 3 && is_name(tokens[n - 2], u"as") && is_name(tokens[n - 1])) {
            alias = ColumnName(tokens[n - 1].text);
            text = item.before(tokens[n - 2]);
        } else if (n >= 2 && is_name(tokens[n - 1]) &&
                   (tokens[n - 2].kind != expr::Token::Kind::sign || tokens[n - 2].text == u")")) {
            // "subs(kod, 1, 3) adm": a name straight after an operand names the field.
            alias = ColumnName(tokens[n - 1].text);
            text = item.before(tokens[n - 1]);
        }
        // With an alias, the field is bare when the remaining text is exactly the first token: "c3
        // as summa" leaves "c3", but "c3 + 1 summa" leaves more.
        const bool bare = n == 1 || (alias && text.size() == tokens[0].text.size() && is_name(tokens[0]));
        // The part after the last point: "t.kod" gives "kod".
        const ColumnName own(tokens[0].text.section(u'.', -1));
        const ColumnName name = alias.value_or(bare ? own : ColumnName());
        if (name.empty()) throw Error(QString("У выражения «%1» в списке полей нет имени.").arg(item.text));
        std::vector<Value> values;
        // A plain column copies its field definition instead of having a type derived from the
        // values. A bare name that is no column, such as a variable, is evaluated as an
        // expression.
        if (bare && rows.has(own)) {
            fields.push_back(rows.field(own).renamed(name));
            for (const std::size_t index : kept) values.push_back(rows[index].value(own));
        } else {
            const Expression expression(text);
            for (const std::size_t index : kept) values.push_back(expression.evaluate(rows[index], names));
            fields.push_back(field_of(name, values));
        }
        columns.push_back(std::move(values));
    }
    Table result(fields);
    for (std::size_t r = 0; r < kept.size(); ++r) {
        Row row = result.append();
        for (std::size_t c = 0; c < fields.size(); ++c) row.set(c, fields[c].stored(columns[c][r]));
    }
    return result;
}

// The order may name the result's fields and the source's columns alike.
Table ordered(const Table& result, const Table& rows, const std::vector<std::size_t>& kept, const QString& list,
              const Names& names) {
    // Holds the result's fields plus the source columns it lacks, so "c3 as summa" can still be
    // ordered by c3. Where a name occurs in both, the result's field wins.
    Table both = result;
    for (const Field& field : rows.fields()) {
        if (both.has(field.name)) continue;
        both.add_column(field);
        for (std::size_t r = 0; r < kept.size(); ++r) both[r].set(field.name, rows[kept[r]].value(field.name));
    }
    struct Key {
        Expression expression;
        bool descending;
    };
    std::vector<Key> keys;
    for (const Item& item : items_of(list)) {
        const expr::Token& last = item.tokens.back();
        // A lone "desc" is a key of that name and not a direction.
        const bool marked = item.tokens.size() > 1 && (is_name(last, u"desc") || is_name(last, u"asc"));
        keys.push_back({Expression(marked ? item.before(last) : item.text), marked && is_name(last, u"desc")});
    }
    // Keys are evaluated once per row before sorting, so the comparisons only look values up.
    std::vector<std::vector<Value>> values(both.size());
    for (ConstRow row : both) {
        for (const Key& key : keys) values[row.index()].push_back(key.expression.evaluate(row, names));
    }
    std::vector<std::size_t> order(both.size());
    std::iota(order.begin(), order.end(), 0);
    // Indexes are sorted, not rows. The first key that differs decides; rows equal in every key
    // keep their order, under a descending key too.
    std::ranges::stable_sort(order, [&](std::size_t left, std::size_t right) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const auto compared = values[left][k] <=> values[right][k];
            if (compared != 0) return keys[k].descending ? compared > 0 : compared < 0;
        }
        return false;
    });
    // Takes the result's own structure, which leaves out the columns borrowed for sorting.
    Table sorted = result.structure();
    for (const std::size_t index : order) sorted.append(result[index]);
    return sorted;
}

}  // namespace

Table select_rows(const Table& rows, const QueryFragments& query, const Names& names) {
    std::vector<std::size_t> kept;
    const std::optional<Expression> condition = expression_of(condition_of(query.condition));
    for (ConstRow row : rows)
        if (!condition || condition->holds(row, names)) kept.push_back(row.index());

    // With no field list the result has the source's structure, and the kept rows are copied
    // whole.
    Table result = query.fields.trimmed().isEmpty() ? rows.structure() : projected(rows, kept, query.fields, names);
    if (query.fields.trimmed().isEmpty()) {
        for (const std::size_t index : kept) result.append(rows[index]);
    }
    return query.order.trimmed().isEmpty() ? result : ordered(result, rows, kept, query.order, names);
}

void update_rows(Table& rows, const QString& assignments, const QString& condition, const Names& names) {
    struct Assignment {
        ColumnName column;
        Expression value;
    };
    std::vector<Assignment> set;
    // The whole list is checked before the first row changes, so a malformed assignment or an
    // unknown column leaves the table as it was.
    for (const Item& item : items_of(assignments)) {
        const auto& tokens = item.tokens;
        if (tokens.size() < 3 || !is_name(tokens[0]) || tokens[1].kind != expr::Token::Kind::sign ||
            tokens[1].text != u"=") {
            throw Error(QString("«%1» не присваивание полю.").arg(item.text));
        }
        const ColumnName column(tokens[0].text);
        if (!rows.has(column)) throw Error(QString("В таблице нет поля %1 из «%2».").arg(tokens[0].text, item.text));
        // Cut from the original text at the third token: "c5 = c5 + c4" gives "c5 + c4".
        set.push_back({column, Expression(item.from(tokens[2]))});
    }
    const std::optional<Expression> test = expression_of(condition_of(condition));
    for (Row row : rows) {
        if (test && !test->holds(row, names)) continue;
        // Each right side must be evaluated before anything is set. With c4 = 7 and c5 = 3, "c4 =
        // 0, c5 = c5 + c4" gives c5 = 10; setting c4 at once would give 3.
        std::vector<Value> values;
        for (const Assignment& assignment : set) values.push_back(assignment.value.evaluate(row, names));
        for (std::size_t k = 0; k < set.size(); ++k)
            row.set(set[k].column, rows.field(set[k].column).stored(std::move(values[k])));
    }
}

}  // namespace zelmina
