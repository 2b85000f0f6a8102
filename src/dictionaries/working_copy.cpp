/*
 * Keeps two tables with the same row positions, the rows as read and the rows as shown, and a list
 * of the cells where the two differ by the user's hand. Reading again builds both tables anew and
 * moves the list to the new positions. Saving hands the stored columns among those cells to
 * `rewrite`. An edit's row index is good only for the present pair of tables, so tables and list
 * have to change together.
 */
#include "dictionaries/working_copy.h"

#include "dictionaries/columns.h"
#include "dictionaries/stored_rows.h"
#include "table/lookup.h"

namespace zelmina {

bool is_pick_mark(const ColumnName& column) {
    return one_of(column, voc::rep_mark, voc::rep_kosgu);
}

void WorkingCopy::reload() {
    Table rows = folder_.read(catalog_.table, every_record);
    // Taken before the catalog's columns are added, since `is_stored` tells the table's own
    // columns from the added ones by this list.
    stored_columns_ = rows.columns();
    add_catalog_columns(rows);
    show_linked_codes(rows);
    if (catalog_.arrange) {
        // The arranging step sees live rows alone; the deleted ones follow behind, so a position
        // here need not match a record number.
        const Table deleted = rows.filter(std::not_fn(is_live));
        rows = catalog_.arrange(rows.filter(is_live), folder_);
        rows.append(deleted);
    }
    // Copied before the edits go in. The members keep the old rows until `take_edits_into` is
    // done, because it still reads edited values and old keys from them.
    Table loaded = rows;
    take_edits_into(rows);
    loaded_ = std::move(loaded);
    rows_ = std::move(rows);
}

void WorkingCopy::show_instead(Table rows) {
    add_catalog_columns(rows);
    // With no stored columns `changed` stays false whatever is set, and `save` writes nothing.
    stored_columns_.clear();
    edits_.clear();
    rows_ = loaded_ = std::move(rows);
}

void WorkingCopy::add_catalog_columns(Table& rows) const {
    // Some tables store a tick of their own, which is no choice of this user.
    if (rows.has(record_number)) rows = rows.without({voc::rep_mark, voc::rep_kosgu});
    rows.add_columns({logical_field(voc::rep_mark), logical_field(voc::rep_kosgu)});
    for (const CatalogColumn& column : catalog_.columns) rows.add_column(column.field);
}

void WorkingCopy::show_linked_codes(Table& rows) const {
    for (const CatalogColumn& column : catalog_.columns) {
        if (!column.pick_list || is_stored(column.name()) || !is_stored(column.pick_list->link)) continue;
        const PickList& list = *column.pick_list;
        const Lookup codes(folder_.read(list.table, {.columns = {col::id, list.code}}), {col::id});
        for (Row row : rows) {
            if (const auto linked = codes.find({row[list.link]})) row.set(column.name(), linked->value(list.code));
        }
    }
}

void WorkingCopy::take_edits_into(Table& rows) {
    if (edits_.empty()) return;
    const Columns identity = present({record_number, col::id}, rows);
    const Lookup records(rows.select(identity), identity);
    std::vector<Edit> kept;
    for (const Edit& edit : edits_) {
        const ConstRow edited = rows_[edit.row];
        if (edited[record_number] == 0) continue;
        const auto record = records.find(edited.key(identity));
        // Number and id together find the record; after a pack its id and key do.
        const auto index = record ? std::optional(record->index()) : same_record(rows, loaded_[edit.row], catalog_.key);
        if (!index) continue;
        rows[*index].set(edit.column, edited.value(edit.column));
        kept.push_back({*index, edit.column});
    }
    edits_ = std::move(kept);
}

bool WorkingCopy::is_stored(const ColumnName& column) const {
    return !is_pick_mark(column) && contains(stored_columns_, column);
}

void WorkingCopy::set(std::size_t row, const ColumnName& column, const Value& value) {
    rows_[row].set(column, value);
    // An earlier edit of the cell goes first, so a cell is listed once at most, and not at all
    // when its loaded value returns: 5 changed to 7 and back to 5 leaves no edit.
    std::erase_if(edits_, [&](const Edit& edit) { return edit.row == row && edit.column == column; });
    if (rows_[row].value(column) != loaded_[row].value(column)) edits_.push_back({row, column});
}

bool WorkingCopy::changed() const {
    return std::ranges::any_of(edits_, [&](const Edit& edit) { return is_stored(edit.column); });
}

void WorkingCopy::save(Transaction& change) const {
    if (!changed()) return;
    rewrite(change, catalog_.table, [&](Table& stored) {
        for (const auto& [row, column] : edits_) {
            // Looked up by the loaded row, as the shown one may have an edited key.
            if (is_stored(column)) stored_row(stored, loaded_[row], catalog_.key).set(column, rows_[row].value(column));
        }
    });
}

void WorkingCopy::take_stored(const ColumnName& column) {
    std::erase_if(edits_, [&](const Edit& edit) {
        if (edit.column != column) return false;
        // The test restores the shown cell as well as choosing the edit to drop.
        rows_[edit.row].set(column, loaded_[edit.row].value(column));
        return true;
    });
}

void WorkingCopy::forget_changes(std::optional<int> record) {
    std::erase_if(edits_, [&](const Edit& edit) {
        // Ticks are not stored columns, so they stay.
        return is_stored(edit.column) && (!record || rows_[edit.row][record_number] == *record);
    });
}

}  // namespace zelmina
