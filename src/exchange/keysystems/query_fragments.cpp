/*
 * Parses short query texts into expressions and sorts rows by a parsed order. The lists are first
 * cut at their outer commas by one shared splitter; each parser then takes its own part off an
 * item (a name, a direction or an assigned field) and hands the rest to `Expression`. A text that
 * does not have the expected form throws an error that quotes it, so a mistake in a template stops
 * the work instead of changing the result.
 */
#include "exchange/keysystems/query_fragments.h"

#include <QRegularExpression>

#include "base/error.h"

namespace zelmina {
namespace {

// The parts of a list between its commas, leaving alone those inside quotes, brackets and parentheses.
QStringList split_list(const QString& text) {
    QStringList parts;
    QString part;
    int depth = 0;
    // Holds the character that closes the open quote, null outside quotes; "[" waits for "]".
    // Until it comes, commas and parentheses are ordinary text, so "iif(a=1,2,3) as x, 'b,c' as z"
    // splits into two parts.
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote) quote = {};
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'[') {
            quote = u']';
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            parts << part.trimmed();
            part.clear();
            continue;
        }
        part += c;
    }
    if (!quote.isNull() || depth != 0) throw Error("Не закрыты кавычки или скобки в тексте шаблона: " + text);
    // A blank text gives an empty list, but after a comma the rest is added even when blank, so
    // that "a," fails the check below instead of losing an item.
    if (!part.trimmed().isEmpty() || !parts.isEmpty()) parts << part.trimmed();
    for (const QString& each : parts) {
        if (each.isEmpty()) throw Error("Пустой элемент списка в тексте шаблона: " + text);
    }
    return parts;
}

// The place of a word that stands alone outside quotes, the last one; -1 when there is none.
qsizetype last_word(const QString& text, QStringView word) {
    // A match at 0 has no space before it and cannot count. Stopping there also keeps `at - 1`
    // from reaching -1, which `lastIndexOf` takes as the end of the text, so the search would
    // start over.
    for (qsizetype at = text.lastIndexOf(word, -1, Qt::CaseInsensitive); at > 0;
         at = text.lastIndexOf(word, at - 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + word.size();
        if (text[at - 1].isSpace() && end < text.size() && text[end].isSpace()) return at;
    }
    return -1;
}

// Latin letters, digits and underscores, not starting with a digit; this tells a name from an
// expression.
bool is_plain_name(const QString& text) {
    static const QRegularExpression name(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    return name.match(text).hasMatch();
}

}  // namespace

std::vector<NamedExpression> select_list(const QString& text) {
    std::vector<NamedExpression> items;
    for (const QString& part : split_list(text)) {
        const qsizetype as = last_word(part, u"as");
        QString source = part, name = part;
        // "c4 as summa" gives the source "c4" and the name "summa". When what follows "as" is no
        // plain name, the whole part must be one and serves as both; "c4+1" alone throws.
        if (as > 0 && is_plain_name(part.mid(as + 2).trimmed())) {
            source = part.left(as).trimmed();
            name = part.mid(as + 2).trimmed();
        } else if (!is_plain_name(part)) {
            throw Error("У значения шаблона нет имени: " + part);
        }
        items.push_back({name.toLower(), Expression(source)});
    }
    return items;
}

std::optional<Expression> further_condition(const QString& text) {
    QString condition = text.trimmed();
    if (condition.isEmpty()) return {};
    // "and" counts only with the space after it, so a column whose name begins with these letters
    // is not cut. "and rasdel=1" leaves "rasdel=1".
    for (const QStringView conjunction : {u".and.", u"and "}) {
        if (condition.startsWith(conjunction, Qt::CaseInsensitive)) {
            condition = condition.mid(conjunction.size()).trimmed();
            return Expression(condition);
        }
    }
    throw Error("Условие шаблона должно начинаться с \"and\": " + text);
}

std::vector<OrderItem> order_list(const QString& text) {
    std::vector<OrderItem> items;
    for (QString part : split_list(text)) {
        bool descending = false;
        // The leading space keeps a column name that merely ends in "desc" whole. Without a
        // direction the item sorts ascending.
        for (const QStringView direction : {u" desc", u" asc"}) {
            if (part.endsWith(direction, Qt::CaseInsensitive)) {
                descending = direction == u" desc";
                part.chop(direction.size());
            }
        }
        items.push_back({Expression(part.trimmed()), descending});
    }
    return items;
}

std::vector<NamedExpression> assignment_list(const QString& text) {
    std::vector<NamedExpression> items;
    for (const QString& part : split_list(text)) {
        const qsizetype sign = part.indexOf(u'=');
        const QString name = part.left(sign).trimmed();
        // Only the first "=" divides, so later ones stay in the expression. `sign <= 0` rejects
        // both a missing sign (-1) and a missing name (0).
        if (sign <= 0 || part.mid(sign + 1).startsWith(u'=') || !is_plain_name(name)) {
            throw Error("Присваивание шаблона не в виде \"поле = выражение\": " + part);
        }
        items.push_back({name.toLower(), Expression(part.mid(sign + 1).trimmed())});
    }
    return items;
}

std::vector<std::size_t> ordered(const Table& rows, const std::vector<OrderItem>& order, const Names& names) {
    // Keys are evaluated once for each row before sorting, and the table itself is not moved. For
    // "rasdel, str_num desc" the rows (1,5), (1,7), (0,9) give the positions 2, 1, 0.
    std::vector<Key> keys;
    for (ConstRow row : rows) {
        Key key;
        for (const OrderItem& item : order) key.push_back(item.expression.evaluate(row, names));
        keys.push_back(std::move(key));
    }
    std::vector<std::size_t> positions(rows.size());
    std::iota(positions.begin(), positions.end(), std::size_t(0));
    std::ranges::stable_sort(positions, [&](std::size_t a, std::size_t b) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            const auto sign = keys[a][i] <=> keys[b][i];
            if (sign != 0) return order[i].descending ? sign > 0 : sign < 0;
        }
        return false;
    });
    return positions;
}

}  // namespace zelmina
