/*
 * Runs the query of a template on the program's own tables, by way of an SQLite database in
 * memory. The query is cut into tokens; the tables named after FROM are copied in, then the tokens
 * are rewritten into SQLite's dialect and run as one SELECT. The order is fixed: rewriting needs
 * the column names that loading collects, and run() bars further writing. Values cross over
 * through to_sqlite() and come back through from_sqlite(), and an Error inside a callback travels
 * as an SQLite error.
 */
#include <sqlite3.h>

#include <QRegularExpression>

#include "expr/functions.h"
#include "output/template_selection.h"

namespace zelmina {
namespace {

// SQLite has no dates, so they travel as blobs of ISO text. Its arithmetic is binary, and this many decimals of
// a result are trusted.
constexpr int trusted_decimals = 5;

// Sets the program's functions apart, so that one named like an SQLite function does not replace
// it there.
const QString function_prefix = u"xbase_"_s;

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

QString text_at(const void* bytes, int size) {
    return QString::fromUtf8(static_cast<const char*>(bytes), size);
}

Value from_sqlite(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER: return Decimal(sqlite3_value_int64(value));
        // 0.1 + 0.2 arrives as 0.30000000000000004 and becomes 0.3.
        case SQLITE_FLOAT: return Decimal::from_double(sqlite3_value_double(value)).rounded(trusted_decimals);
        case SQLITE_TEXT: return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)));
        case SQLITE_BLOB: {
            const void* bytes = sqlite3_value_blob(value);
            const QString text = text_at(bytes, sqlite3_value_bytes(value));
            if (text.contains(u'T')) return QDateTime::fromString(text, Qt::ISODate);
            return QDate::fromString(text, Qt::ISODate);
        }
        default: return {};
    }
}

// Hands the value to whichever of the three takes its kind; null to none.
void to_sqlite(const Value& value, const auto& number, const auto& text, const auto& blob) {
    // For a null no branch is taken, so its place stays unbound or the result unset, and SQLite
    // reads either as NULL.
    if (const auto* held = value.get_if<Decimal>()) number(held->to_double());
    if (const auto* held = value.get_if<bool>()) number(*held);
    if (const auto* held = value.get_if<QString>()) text(held->toUtf8());
    if (const auto* held = value.get_if<QDate>()) blob(held->toString(Qt::ISODate).toUtf8());
    if (const auto* held = value.get_if<QDateTime>()) blob(held->toString(Qt::ISODate).toUtf8());
}

// Places count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes, since the byte arrays are
// gone when this returns.
void bind_value(sqlite3_stmt* to, int place, const Value& value) {
    to_sqlite(
        value, [&](double number) { sqlite3_bind_double(to, place, number); },
        [&](const QByteArray& text) { sqlite3_bind_text(to, place, text.constData(), -1, SQLITE_TRANSIENT); },
        [&](const QByteArray& blob) {
            sqlite3_bind_blob(to, place, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
        });
}

// No exception may pass through SQLite.
void answer(sqlite3_context* call, const std::function<Value()>& work) {
    try {
        to_sqlite(
            work(), [&](double number) { sqlite3_result_double(call, number); },
            [&](const QByteArray& text) { sqlite3_result_text(call, text.constData(), -1, SQLITE_TRANSIENT); },
            [&](const QByteArray& blob) {
                sqlite3_result_blob(call, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
            });
    } catch (const Error& error) {
        // Surfaces as a failed sqlite3_step(), which check() turns into an exception with the text
        // of the query.
        sqlite3_result_error(call, error.what(), -1);
    }
}

void call_function(sqlite3_context* call, int count, sqlite3_value** given) {
    answer(call, [&] {
        std::vector<Value> arguments;
        std::transform(given, given + count, std::back_inserter(arguments), from_sqlite);
        return static_cast<const Function*>(sqlite3_user_data(call))->call(arguments);
    });
}

// The memory that SQLite keeps for a group starts as zeros, and is not aligned for a Decimal.
Decimal add_to_sum(sqlite3_context* call, const Decimal& amount) {
    void* kept = sqlite3_aggregate_context(call, sizeof(Decimal));
    if (!kept) throw Error("Недостаточно памяти.");
    Decimal sum;
    // Relies on zero bytes standing for a Decimal of 0, and on a copy of its bytes being a copy of
    // its value.
    std::memcpy(static_cast<void*>(&sum), kept, sizeof sum);
    sum += amount;
    std::memcpy(kept, &sum, sizeof sum);
    return sum;
}

void sum_step(sqlite3_context* call, int, sqlite3_value** given) {
    // The comma drops the running total: a step gives no result, but its errors must still reach
    // SQLite.
    answer(call, [&] { return add_to_sum(call, from_sqlite(*given).as<Decimal>()), Value(); });
}

void sum_result(sqlite3_context* call) {
    // Adding 0 reads the total. With no rows the memory is new and zeroed, so the sum is 0, where
    // SQLite's own sum() gives NULL.
    answer(call, [&] { return add_to_sum(call, 0); });
}

int compare_texts(void*, int left_size, const void* left, int right_size, const void* right) {
    const auto order = compare_text(text_at(left, left_size), text_at(right, right_size));
    return (order > 0) - (order < 0);
}

QString quoted(QString text, QChar quote) {
    return quote + text.replace(quote, QString(2, quote)) + quote;
}

const char* column_type(const Field& field) {
    // The collation makes SQLite compare these texts by compare_text() and not by their bytes.
    // "LOGICAL" below is declared for run(), which tells flags from numbers by it.
    if (field.is_text()) return "TEXT COLLATE BINARY_1251";
    if (field.kind() == Value::Kind::logical) return "LOGICAL";
    return field.is_numeric() ? "REAL" : "BLOB";
}

// In the pattern longer forms come before shorter ones, or `.and.` would fall into three tokens. A
// leading SELECT is dropped because run() writes its own, so a query may omit it.
QStringList tokens_of(const QString& query) {
    static const QRegularExpression token(
        R"((?i)'[^']*'|"[^"]*"|\.(?:t|f|and|or|not|null)\.|\d+(?:\.\d+)?|\w+|[<>!=]=|<>|\|\||\S)",
        QRegularExpression::UseUnicodePropertiesOption);
    QStringList tokens;
    for (const auto& match : token.globalMatch(query)) tokens << match.captured();
    if (!tokens.isEmpty() && tokens.front().toLower() == u"select") tokens.removeFirst();
    return tokens;
}

class Query {
public:
    explicit Query(QString source) : source_(std::move(source)), tokens_(tokens_of(source_)) {
        sqlite3* opened = nullptr;
        const int result = sqlite3_open(":memory:", &opened);
        // Kept before the check, as SQLite usually returns a handle on failure too, which holds
        // the message and has to be closed.
        database_.reset(opened);
        check(result);
        check(sqlite3_create_collation(opened, "BINARY_1251", SQLITE_UTF8, nullptr, compare_texts));
        // Takes the place of the built-in sum(), so that amounts are added as Decimal.
        check(sqlite3_create_function(opened, "sum", 1, SQLITE_UTF8, nullptr, nullptr, sum_step, sum_result));
    }

    void load_tables(const TableSource& tables) {
        QSet<QString> asked;
        bool among_tables = false;
        for (qsizetype at = 1; at < tokens_.size(); ++at) {
            const QString before = tokens_[at - 1].toLower(), name = tokens_[at].toLower();
            // Commas divide tables just between FROM and the next WHERE, SELECT or BY, the last
            // standing for GROUP BY and ORDER BY. `from a, b where f(c, d)` thus asks for a and b,
            // but not for d.
            if (one_of(before, u"from", u"select", u"where", u"by")) among_tables = before == u"from";
            if (!among_tables || !one_of(before, u"from", u"join", u",") || asked.contains(name)) continue;
            asked << name;
            // A table named twice is loaded once, as creating it again would fail. A name without
            // a table is passed over here, and SQLite complains of it when the query is prepared.
            if (const auto table = tables(name)) load(name, *table);
        }
    }

    SelectedRows run() {
        QString sql = "SELECT";
        // Translating also registers the functions used, which SQLite must know before it prepares
        // the query.
        for (qsizetype at = 0; at < tokens_.size(); ++at) sql += u' ' + translated(at);
        // From here on the query cannot change the tables, so this has to follow load_tables().
        check(sqlite3_exec(database_.get(), "PRAGMA query_only = ON", nullptr, nullptr, nullptr));
        const Statement query = prepare(sql);

        SelectedRows result;
        const int count = sqlite3_column_count(query.get());
        for (int column = 0; column < count; ++column) result.names << sqlite3_column_name(query.get(), column);
        while (check(sqlite3_step(query.get())) == SQLITE_ROW) {
            std::vector<Value>& cells = result.rows.emplace_back();
            for (int column = 0; column < count; ++column) {
                const Value value = from_sqlite(sqlite3_column_value(query.get(), column));
                // Known just for a column selected as it is; a flag that comes out of an
                // expression stays a number.
                const bool is_flag = qstrcmp(sqlite3_column_decltype(query.get(), column), "LOGICAL") == 0;
                cells.push_back(is_flag && !value.is_null() ? Value(!value.is_empty()) : value);
            }
        }
        return result;
    }

private:
    Error failure(const QString& reason) const {
        return Error(u"Ошибка в запросе шаблона «%1»: %2"_s.arg(source_, reason));
    }

    int check(int result) const {
        if (!one_of(result, SQLITE_OK, SQLITE_ROW, SQLITE_DONE)) throw failure(sqlite3_errmsg(database_.get()));
        return result;
    }

    Statement prepare(const QString& sql) const {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* prepared = nullptr;
        const char* rest = nullptr;
        check(sqlite3_prepare_v2(database_.get(), text.constData(), -1, &prepared, &rest));
        Statement statement(prepared, sqlite3_finalize);
        // `rest` points behind the first command, so a second one after a semicolon is refused.
        if (*rest) throw failure("допускается только одна команда");
        return statement;
    }

    void load(const QString& name, const Table& table) {
        QStringList definitions;
        for (const Field& field : table.fields()) {
            columns_ << field.name.name();
            definitions << quoted(field.name.name(), u'"') + u' ' + column_type(field);
        }
        const QString stored = quoted(name, u'"');
        check(sqlite3_step(prepare(u"CREATE TABLE %1 (%2)"_s.arg(stored, definitions.join(u','))).get()));
        const Statement insert =
            prepare(u"INSERT INTO %1 VALUES (%2)"_s.arg(stored, QStringList(definitions.size(), "?").join(u',')));
        for (ConstRow row : table) {
            // A statement must be reset before it takes new values, and a reset leaves the old
            // ones bound. Since bind_value() binds nothing for a null, without the clearing a null
            // would repeat the value of the row before.
            sqlite3_reset(insert.get());
            sqlite3_clear_bindings(insert.get());
            for (int column = 0; column < definitions.size(); ++column)
                bind_value(insert.get(), column + 1, row.value(column));
            check(sqlite3_step(insert.get()));
        }
    }

    QString translated(qsizetype at) {
        static const QHash<QString, QString> words{{".t.", "1"},   {".f.", "0"},     {".and.", "AND"},
                                                   {".or.", "OR"}, {".not.", "NOT"}, {".null.", "NULL"},
                                                   {"!", "NOT"},   {"#", "<>"}};
        const QString token = tokens_[at], word = token.toLower(), next = tokens_.value(at + 1, " ");
        if (words.contains(word)) return words[word];
        // SQLite reads double quotes as a name first, so texts get single ones: "d'Or" becomes
        // 'd''Or'.
        if (token.size() > 1 && token.startsWith(u'"')) return quoted(token.sliced(1).chopped(1), u'\'');
        // A column may be called `limit`.
        if (columns_.contains(word) && next != u"(" && !next.front().isDigit()) return quoted(word, u'"');

        // These words stay SQLite's own even when a bracket follows them.
        const bool is_sql = one_of(word, u"iif", u"min", u"max", u"like", u"between");
        const Function* function = next == u"(" && !is_sql ? find_function(word) : nullptr;
        if (!function) return token;
        const QString name = function_prefix + function->name;
        check(sqlite3_create_function(database_.get(), name.toUtf8().constData(), -1, SQLITE_UTF8,
                                      const_cast<Function*>(function), call_function, nullptr, nullptr));
        return name;
    }

    QString source_;
    QStringList tokens_;
    QSet<QString> columns_;
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database_{nullptr, sqlite3_close};
};

}  // namespace

SelectedRows select_query(const QString& query, const TableSource& tables) {
    Query prepared(query);
    prepared.load_tables(tables);
    return prepared.run();
}

}  // namespace zelmina
