/*
 * Stores the difference between two copies of a table held in memory: changed records are updated
 * by number, and rows added at the end are appended. Around that stand the means of finding a
 * shown row again among the stored ones and of handing a new row the settings that the live rows
 * hold. Record numbers count from 1 and table positions from 0, so the step from one to the other
 * holds only for a table read with `every_record`, in its order of reading.
 */
#include "dictionaries/stored_rows.h"

#include <numeric>

#include <set>
#include "base/error.h"

namespace zelmina {
namespace {

// Ids go on from the highest stored one, that of a deleted record included: after 3, 9 and 5 two
// added rows get 10 and 11. A table that counts ids itself must not be handed any, so the column
// goes.
void number_rows(Table& added, const Table& stored) {
    if (!stored.has(col::id)) return;
    if (stored.field(col::id).auto_increment) {
        added = added.without({col::id});
        return;
    }
    int last = 0;
    for (ConstRow row : stored) last = std::max(last, row[col::id]);
    for (Row row : added) row[col::id] = ++last;
}

// The numbers of the records whose cells differ.
std::set<int> changed_records(const Table& before, const Table& after) {
    std::set<int> changed;
    for (std::size_t position = 0; position < before.fields().size(); ++position) {
        const ColumnCells& was = before.cells(position);
        const ColumnCells& now = after.cells(position);
        // One address means that both copies still share the column's cells, so nothing in it was
        // written.
        if (&was == &now) continue;
        for (std::size_t i = 0; i < was.size(); ++i) {
            if (was[i] != now[i]) changed.insert(before[i][record_number]);
        }
    }
    return changed;
}

}  // namespace

// `work` must leave the rows it was given at their places and add others behind them. Rows are
// matched by position, and the number of appended ones is an unsigned difference that would wrap
// round if the table shrank.
Table rewrite(Transaction& change, const QString& table, const std::function<void(Table&)>& work) {
    const Table before = change.read(table, every_record);
    Table after = before;
    work(after);

    if (const std::set<int> changed = changed_records(before, after); !changed.empty()) {
        Selection selection = every_record;
        selection.where = [&](ConstRow row) { return changed.contains(row[record_number]); };
        change.update(table, selection, [&](Row row) { row.assign(after[row[record_number] - 1]); });
    }

    // With 5 records read and 7 rows afterwards, positions 5 and 6 are the appended ones.
    std::vector<std::size_t> appended(after.size() - before.size());
    std::iota(appended.begin(), appended.end(), before.size());
    // A row both added and marked deleted by `work` is not stored. The filter reads the mark, so
    // it has to come before the mark's column is dropped.
    Table added = after.take(appended).filter(is_live).without({record_number, record_deleted});
    if (added.empty()) return added;
    number_rows(added, before);
    return change.append(table, added);
}

void set_column(Transaction& change, QStringView table, const ColumnName& column, const Value& value,
                const RowTest& test) {
    const auto differs = [&](ConstRow row) { return row.value(column) != value && (!test || test(row)); };
    change.update(table, {.where = differs}, [&](Row row) { row.set(column, value); });
}

Row stored_row(Table& stored, ConstRow shown, const Columns& key) {
    const std::size_t index = shown[record_number] - 1;
    // The number alone is not enough, since a pack may have put another record there. A row with
    // number 0 wraps to a huge index and goes on to the search by id.
    if (index < stored.size() && stored[index].get(col::id) == shown.get(col::id)) return stored[index];
    // A pack gives the records behind a deleted one other numbers; their ids and keys still name them.
    if (const auto moved = same_record(stored, shown, key)) return stored[*moved];
    throw Error(u"Запись %1 таблицы %2 заменена на другой станции."_s.arg(index + 1).arg(stored.name()));
}

std::optional<std::size_t> same_record(const Table& rows, ConstRow shown, const Columns& key) {
    const std::optional<int> id = shown.get(col::id);
    if (!rows.has(col::id) || id.value_or(0) == 0) return std::nullopt;
    const auto has_id = [&](ConstRow row) { return row.get(col::id) == id; };
    // An id that two records carry names neither of them.
    if (rows.count(has_id) != 1) return std::nullopt;
    const ConstRow found = *rows.find(has_id);
    if (trimmed_key(found, key) != trimmed_key(shown, key)) return std::nullopt;
    return found.index();
}

Table stored_settings(const Catalog& catalog, const Table& stored) {
    Table settings = stored.structure().select(present(catalog.settings(), stored));
    if (const auto first = stored.find(is_live)) settings.append(*first);
    return settings;
}

void take_settings(const Catalog& catalog, const Table& stored, Row row) {
    // The general settings come first, so that those of the row's section, set below, replace
    // them.
    if (const Table settings = stored_settings(catalog, stored); !settings.empty()) row.assign(settings.front());
    if (!row.has(col::rasdel) || !stored.has(col::rasdel)) return;
    for (const CatalogOption& option : catalog.options) {
        if (!option.section || *option.section != row[col::rasdel] || !row.has(option.column)) continue;
        const auto first =
            stored.find([&](ConstRow other) { return is_live(other) && other[col::rasdel] == *option.section; });
        if (first && first->has(option.column)) row.set(option.column, first->value(option.column));
    }
}

bool is_live(ConstRow row) {
    // A null mark counts as live.
    return row.get(record_deleted) != true;
}

Key trimmed_key(ConstRow row, const Columns& columns) {
    Key key = row.key(columns);
    for (Value& part : key) {
        if (const QString* text = part.get_if<QString>()) part = text->trimmed();
    }
    return key;
}

QString key_text(ConstRow row, const Columns& columns) {
    QString text;
    // Parts follow each other without a separator: "01 02" and "3" give "01023".
    for (const ColumnName& column : columns) text += row.value(column).to_string();
    return text.remove(u' ');
}

bool has_all(const Table& table, const Columns& columns) {
    return std::ranges::all_of(columns, [&](const ColumnName& column) { return table.has(column); });
}

Columns present(Columns columns, const Table& table) {
    std::erase_if(columns, [&](const ColumnName& column) { return !table.has(column); });
    return columns;
}

}  // namespace zelmina
