/*
 * Holds one record as a one-row table, takes typed values into it and writes it through rewrite().
 * Whether original_ is set decides the path: without it store() adds the record, with it store()
 * changes the stored row that it was read from. Both paths test the key against the table as it
 * stands in the transaction, and refuse by throwing, which leaves the record as typed.
 */
#include "dictionaries/edited_record.h"

#include <set>
#include "base/error.h"
#include "dictionaries/stored_rows.h"
#include "dictionaries/working_copy.h"

namespace zelmina {
namespace {

Table table_of(ConstRow row) {
    return row.table().take(std::array{row.index()});
}

QString varied_code(const QString& held, QString typed) {
    typed.remove(u' ');
    // Any other length is ignored without an error. If 00010102010010000110 is held and
    // 18220202010011000110 is typed, the result is 18210102010011000110: places 1 to 3 and 14 to
    // 17 come from the typed code, the rest stays.
    if (typed.size() != 20) return held;
    return overlay(overlay(held, 1, slice(typed, 1, 3)), 14, slice(typed, 14, 4));
}

// The nearest unused line number that lies between the same two totals, first looking upwards.
int free_line_number(const Table& live_rows, int from) {
    std::set<int> used, bounds;
    for (ConstRow row : live_rows) {
        used.insert(row[col::str_num]);
        if (!row.has(col::calc_mark) || is_total(row)) bounds.insert(row[col::str_num]);
    }
    if (const auto above = bounds.upper_bound(from); above != bounds.end()) {
        for (int number = from + 1; number < *above; ++number) {
            if (!used.contains(number)) return number;
        }
    }
    if (const auto below = bounds.lower_bound(from); below != bounds.begin()) {
        for (int number = from - 1; number > *std::prev(below); --number) {
            if (!used.contains(number)) return number;
        }
    }
    throw Error("Нет свободного номера строки.");
}

}  // namespace

EditedRecord EditedRecord::blank(const Catalog& catalog, const Table& structure) {
    Table row = structure.structure();
    row.append();
    return EditedRecord(catalog, std::move(row));
}

EditedRecord EditedRecord::copy_of(const Catalog& catalog, ConstRow source) {
    EditedRecord record = blank(catalog, source.table());
    // Only the described columns and their links are copied; a field that the catalog does not
    // describe starts blank.
    for (const CatalogColumn& column : catalog.columns) {
        record.row_[0].assign(source, {column.name()});
        if (column.pick_list) record.row_[0].assign(source, {column.pick_list->link});
    }
    return record;
}

// `stored` tells which cells changed and finds the row again; `shown` already holds the unsaved
// grid cells, which are therefore written with the record.
EditedRecord EditedRecord::existing(const Catalog& catalog, ConstRow stored, ConstRow shown) {
    EditedRecord record(catalog, table_of(shown));
    record.original_ = table_of(stored);
    return record;
}

bool EditedRecord::is_editable(const CatalogColumn& column) const {
    if (column.name() == col::kod_ot || column.name().view().contains(col::str_num.view())) return false;
    return is_new() || !column.pick_list || !column.pick_list->only_when_creating;
}

void EditedRecord::set(const YearFolder& folder, const ColumnName& column, const Value& value) {
    const Row record = row_[0];
    const CatalogColumn* described = catalog_->find_column(column);
    if (described && described->pick_list) {
        take_from_list(folder, *described, value.as<QString>().trimmed());
    } else if (catalog_->administrator_variants && column == col::kod) {
        record[col::kod] = varied_code(record[col::kod], value.as<QString>());
    } else {
        record.set(column, value);
    }
}

void EditedRecord::take_from_list(const YearFolder& folder, const CatalogColumn& column, const QString& code) {
    const PickList& list = *column.pick_list;
    const Table offered = offered_rows(folder, list);
    const auto chosen = offered.find([&](ConstRow row) { return row[list.code].trimmed() == code; });
    // Thrown before the record is touched, so a refused code leaves the old one with its link.
    if (!chosen && !code.isEmpty()) throw Error(u"Кода %1 нет в классификаторе %2."_s.arg(code, list.table));

    const Row record = row_[0];
    record.set(column.name(), code);
    if (record.has(list.link)) record[list.link] = code.isEmpty() ? 0 : (*chosen)[col::id];
    if (chosen && record.has(list.name_to)) record[list.name_to] = (*chosen)[list.name];
}

int EditedRecord::store(Transaction& change) {
    // add() may change the line number and complete_record other cells, so both work on a copy
    // until the write has succeeded.
    Table completed = row_;
    if (catalog_->complete_record) catalog_->complete_record(completed[0]);
    const int id = is_new() ? add(change, completed[0]) : overwrite(change, completed[0]);
    row_ = std::move(completed);
    return id;
}

void EditedRecord::check_key(ConstRow record, const Table& stored) const {
    for (const ColumnName& part : catalog_->key) {
        if (record.value(part).is_empty() && !contains(catalog_->optional_key_parts, part)) {
            throw Error("Реквизиты записи не определены.");
        }
    }
    const Key key = trimmed_key(record, catalog_->key);
    // Twins that were stored earlier do not bar a change of the other cells.
    if (original_ && key == trimmed_key(original_->front(), catalog_->key)) return;
    // Deleted twins do not count, since add() revives them.
    if (stored.any([&](ConstRow row) { return is_live(row) && trimmed_key(row, catalog_->key) == key; })) {
        throw Error("В классификаторе есть запись с данным кодом.");
    }
}

int EditedRecord::add(Transaction& change, Row record) const {
    std::optional<int> revived;
    const Table added = rewrite(change, catalog_->table, [&](Table& stored) {
        if (catalog_->find_column(col::str_num) && stored.field(col::str_num).is_numeric()) {
            // Comes before the key check, because the line number could be part of the key.
            // `record` is a row of the table that store() keeps, so the number reaches the next
            // copy.
            record[col::str_num] = free_line_number(stored.filter(is_live), record[col::str_num]);
        }
        check_key(record, stored);
        take_settings(*catalog_, stored, record);

        const Key key = trimmed_key(record, catalog_->key);
        // check_key() has ruled out a live twin, so one that is found here is deleted.
        const auto twin = stored.find([&](ConstRow row) { return trimmed_key(row, catalog_->key) == key; });
        if (twin) revived = (*twin)[col::id];
        // A revived row keeps the fields that the editor does not know.
        Columns written = catalog_->settings() + Columns{col::calc_mark, record_deleted};
        for (const CatalogOption& option : catalog_->options) {
            if (option.section) written.push_back(option.column);
        }
        for (const CatalogColumn& column : catalog_->columns) {
            written.push_back(column.name());
            if (column.pick_list) written.push_back(column.pick_list->link);
        }
        std::erase_if(written, is_pick_mark);
        (twin ? *twin : stored.append()).assign(record, written);
    });
    return revived ? *revived : added.front()[col::id];
}

int EditedRecord::overwrite(Transaction& change, ConstRow record) const {
    // Cells equal to the loaded ones are left out, so values stored in them meanwhile are not
    // overwritten.
    Columns changed = record.table().columns();
    std::erase_if(changed,
                  [&](const ColumnName& column) { return record.value(column) == original_->front().value(column); });
    rewrite(change, catalog_->table, [&](Table& stored) {
        // Found by the loaded record, as the user may have changed the key.
        const Row row = stored_row(stored, original_->front(), catalog_->key);
        if (!is_live(row)) throw Error("Удаленную запись корректировать нельзя.");
        check_key(record, stored);
        row.assign(record, changed);
    });
    return record[col::id];
}

Table offered_rows(const YearFolder& folder, const PickList& list) {
    const auto is_offered = [&](ConstRow row) { return list.offers_totals || !is_total(row); };
    // calc_mark is read along with the codes because is_total() needs it.
    return folder.read(list.table, {.columns = {col::id, list.code, list.name, col::calc_mark}, .where = is_offered})
        .sorted_by({list.code});
}

}  // namespace zelmina
