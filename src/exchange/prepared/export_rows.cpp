/*
 * Turns a month's base rows into export tables by a chain of steps, each taking a table and
 * returning a new one. The directory step adds columns that shaping carries along unasked, because
 * the account step and the grouping need them later. The kind of support changes on the way from a
 * text to a number under one column name, so a step that reads the text has to run before that
 * change.
 */
#include "exchange/prepared/export_rows.h"

#include "table/columns.h"
#include "table/lookup.h"

namespace zelmina::prepared {
namespace {

constexpr TextColumn kind_digit{u"vbd"};  // the kind's digit in `org_vbd`

// The directory's columns that travel with a row through the steps.
const std::array<Field, 4>& directory_fields() {
    static const std::array<Field, 4> fields{text_field(facial_account, 30), logical_field(exported),
                                             integer_field(level), text_field(kind_name, 30)};
    return fields;
}

bool has_account(ConstRow row) {
    return !row[facial_account].trimmed().isEmpty();
}

Columns joined(std::initializer_list<const Columns*> parts) {
    Columns all;
    for (const Columns* part : parts) all.insert(all.end(), part->begin(), part->end());
    return all;
}

// The text and the number share the name `plat_mark`, so the text column goes before the number is
// added. The number is therefore worked out from `rows`, which still has the text, and the two
// tables are paired by index.
Table with_number_of_kind(const Table& rows, const std::function<Value(ConstRow)>& number) {
    Table result = rows.without({kind_name});
    result.add_column(number_field(kind_number, 1));
    for (std::size_t index = 0; index < rows.size(); ++index) result[index].set(kind_number, number(rows[index]));
    return result;
}

QString trimmed_kind(ConstRow row) {
    return row.has(kind_name) ? row[kind_name].trimmed() : QString();
}

}  // namespace

std::optional<Grouping> grouping_of(int number) {
    if (number < 1 || number > 3) return std::nullopt;
    return Grouping(number);
}

Decimal number_of(QStringView text) {
    return Decimal::leading(text.trimmed());
}

Table month_rows(const Table& base, int month, const Columns& amounts, const RowTest& keep) {
    // Named amounts that the table lacks are left out here. When it lacks all of them, no row
    // passes, whereas an empty `amounts` lets every row through.
    Columns present;
    for (const ColumnName& amount : amounts)
        if (base.has(amount)) present.push_back(amount);
    return base.filter([&](ConstRow row) {
        if (row[col::month_n] != month) return false;
        if (keep && !keep(row)) return false;
        if (amounts.empty()) return true;
        return std::ranges::any_of(present, [&](const ColumnName& amount) { return !row.value(amount).is_empty(); });
    });
}

Table with_directory(const Table& rows, const Table& directory) {
    const Lookup organisations(directory, {col::id});
    // The old columns are removed first, so that no value of an earlier directory stays in a row
    // whose organisation is not found.
    Table result = rows.without({facial_account, exported, level, kind_name});
    for (const Field& field : directory_fields()) result.add_column(field);
    for (Row row : result) {
        const auto organisation = organisations.find({row.value(col::org_id)});
        if (!organisation) {
            row.set(level, Value());  // no budget level, rather than level 0
            continue;
        }
        row[facial_account] = (*organisation)[facial_account].trimmed();
        row[exported] = (*organisation)[exported];
        row.set(level, organisation->value(level));
        row[kind_name] = (*organisation)[kind_name];
    }
    return result;
}

Shaped keep(const ColumnName& column, const Field& fallback) {
    return {fallback.renamed(column), column};
}

Shaped keep(const AmountColumn& column) {
    return keep(column, amount_field(column));
}

Shaped keep_as(const ColumnName& name, const ColumnName& source, const Field& fallback) {
    return {fallback.renamed(name), source};
}

Shaped computed(const Field& field, std::function<Value(ConstRow)> value) {
    return {field, {}, std::move(value)};
}

Table shape(const Table& rows, const std::vector<Shaped>& columns) {
    Fields fields;
    for (const Shaped& column : columns) {
        // A column found in the rows keeps its own type there and only changes its name; the
        // fallback's type counts only when the source is missing.
        const bool copied = !column.source.empty() && rows.has(column.source);
        fields.push_back(copied ? rows.field(column.source).renamed(column.field.name) : column.field);
    }
    // Keeps a column that the format has shaped itself from being added a second time under the
    // same name.
    const auto taken = [&](const ColumnName& name) {
        return std::ranges::any_of(fields, [&](const Field& field) { return field.name == name; });
    };
    if (rows.has(col::org_id) && !taken(col::org_id)) fields.push_back(rows.field(col::org_id));
    for (const Field& field : directory_fields())
        if (rows.has(field.name) && !taken(field.name)) fields.push_back(rows.field(field.name));

    Table result(fields, rows.name());
    for (ConstRow row : rows) {
        Row shaped = result.append();
        // Cells are set by position: the fields were built in the order of `columns`, so index k
        // means the same column in both. The fields brought along come after them.
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const Shaped& column = columns[k];
            if (column.value)
                shaped.set(k, column.value(row));
            else if (rows.has(column.source))
                shaped.set(k, row.value(column.source));
        }
        for (std::size_t k = columns.size(); k < fields.size(); ++k) shaped.set(k, row.value(fields[k].name));
    }
    return result;
}

Table with_kind_numbers(const Table& rows, const Table& kinds) {
    const Lookup numbers(kinds, [](ConstRow kind) { return kind[col::plat_mark].trimmed(); });
    return with_number_of_kind(rows, [&](ConstRow row) -> Value {
        const auto kind = numbers.find({trimmed_kind(row)});
        if (!kind) return {};
        return number_of((*kind)[kind_digit]);
    });
}

Table with_kind_of_two(const Table& rows, const QString& second) {
    // A row of no kind (its organisation is not in the directory or names none) is never the second kind, also
    // where the year sets no second kind either.
    return with_number_of_kind(rows, [&](ConstRow row) {
        const QString kind = trimmed_kind(row);
        return !kind.isEmpty() && kind == second.trimmed() ? 2 : 1;
    });
}

Table with_facial_accounts(const Table& rows, const RowsRun& run) {
    Table result = rows;
    // The grouping selects both columns by name, so they have to exist even where the rows came
    // without a directory.
    if (!result.has(facial_account)) result.add_column(text_field(facial_account, 30));
    if (!result.has(level)) result.add_column(integer_field(level));
    if (run.accounts_from_directory) {
        // An empty flag counts as not taking part.
        result.erase_if([](ConstRow row) { return !row.get(exported).value_or(false) || !has_account(row); });
        for (Row row : result) row[facial_account] = row[facial_account].trimmed();
    } else {
        result.fill(facial_account, run.facial_account);
    }
    return result;
}

std::optional<Table> grouped(const Table& rows, const OutputTable& table, const RowsRun& run) {
    if (!run.grouping) return std::nullopt;
    const Columns account{facial_account};
    const Columns account_level{facial_account, level};
    // A carried column that is a key already is not taken twice.
    // Only numbers are summed: a column that the form keeps as text is carried.
    Columns summed, carried;
    for (const ColumnName& column : table.summed)
        (rows.field(column).is_numeric() ? summed : carried).push_back(column);
    for (const ColumnName& column : table.carried) {
        // Grouping by account has the level in its key whether or not the table names it, so
        // carrying it too would select it twice.
        const bool keyed = column == level && run.grouping == Grouping::by_account;
        if (column != facial_account && !keyed && !contains(table.keys, column)) carried.push_back(column);
    }
    // The budget level, named among the keys, takes that place in the grouping by account, and only there.
    const bool level_placed = contains(table.keys, level);
    // With the table's keys `str_num`, `sv_id`, grouping by account gives `lic_ch`, `str_num`,
    // `sv_id`; the other two give `lic_ch`, `str_num`. With `str_num` alone, grouping by account
    // gives `lic_ch`, `sv_id`, `str_num`.
    Columns keys;
    for (const ColumnName& key : table.keys)
        if (key != level) keys.push_back(key);
    Table result;
    switch (*run.grouping) {
        case Grouping::rows: {
            const Table kept = rows.filter(has_account);
            const Columns& order = table.order.empty() ? keys : table.order;
            // Sorted before the selection, since the table may be ordered by a column that it does
            // not hold.
            result = kept.sorted_by(joined({&account, &order})).select(joined({&account, &keys, &summed, &carried}));
            break;
        }
        case Grouping::by_account: {
            const Columns key = level_placed ? joined({&account, &table.keys}) : joined({&account_level, &keys});
            result = rows.filter(has_account).select(joined({&key, &summed, &carried}));
            result = result.sum_by(key, summed);
            break;
        }
        case Grouping::whole: {
            Table all = rows.select(joined({&account, &keys, &summed, &carried}));
            // One account is written over all rows before the summing, so that rows of different
            // organisations with equal keys fall into one group. Rows without an account count
            // here too.
            all.fill(facial_account, run.facial_account);
            result = all.sum_by(joined({&account, &keys}), summed);
            break;
        }
    }
    result.set_name(table.name);
    return result;
}

Table in_sections(const Table& rows, const IntColumn& section, const std::vector<int>& sections) {
    // A row with an empty section is looked up as -1, so it stays out unless the caller lists -1.
    return rows.filter(
        [&](ConstRow row) { return std::ranges::find(sections, row.get(section).value_or(-1)) != sections.end(); });
}

// Only neighbours are compared, so equal keys have to stand together. With `before` A, the keys A,
// A, B, B are numbered 1, 2, 0, 1.
void number_repeats(Table& rows, const IntColumn& number, const ColumnName& key, const Value& before) {
    Value previous = before;
    int count = 0;
    for (Row row : rows) {
        count = row.value(key) == previous ? count + 1 : 0;
        row[number] = count;
        previous = row.value(key);
    }
}

Table with_subtotals(const Table& rows, const Columns& keys, const Columns& summed, const ColumnName& marked,
                     const Value& marker) {
    Table result = rows;
    // Summed from `rows` and not from `result`, so that no subtotal is counted in another. Two
    // rows of one key with 5 and 7 add a third with 12.
    const Table sums = rows.sum_by(keys, summed);
    for (ConstRow sum : sums) {
        Row total = result.append();
        total.assign(sum, joined({&keys, &summed}));
        total.set(marked, marker);
    }
    return result.sorted_by(keys + Columns{marked});
}

}  // namespace zelmina::prepared
