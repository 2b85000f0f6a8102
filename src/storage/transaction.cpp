// Each operation first reads and encodes, which may fail, and only then changes records, which cannot.

#include "storage/folder_state.h"
#include "storage/row_reader.h"

namespace zelmina {
namespace {

// Records are written through here so that an index already known for the table learns of the same
// bytes. Without such an index there is nothing to keep in step.
void write_records(FolderState& state, DbfFile& table, const Records& records, const QByteArray& bytes) {
    RecordIndex* const index = state.known_index(table);
    table.write(records, bytes);
    if (index) index->note_written(table, records, bytes);
}

void delete_records(FolderState& state, DbfFile& table, const Records& records) {
    RecordIndex* const index = state.known_index(table);
    table.mark_deleted(records);
    if (index) index->note_deleted(records);
}

// Adds deleted records, and then new ones, until there are `needed`.
Records with_room_for(std::size_t needed, Records places, FolderState& state, const DbfFile& table) {
    // May return more places than needed; replace() deletes the surplus.
    if (places.size() >= needed) return places;
    Records deleted = state.index(table).reusable(needed);
    // A record that is already among the places must not come twice, or two rows would be written
    // over each other. The search relies on `places` being sorted.
    std::erase_if(deleted, [&](Record record) { return std::ranges::binary_search(places, record); });
    // Writing over a live record would lose it, so the index is not taken at its word.
    table.visit(deleted, [&](Record record, const char* bytes) {
        if (*bytes == DbfHeader::deleted_mark && places.size() < needed) places.push_back(record);
    });
    // What is still lacking goes behind the last record. For 5 needed, places 2 and 4, a deleted
    // record 7 and a count of 10, the result is 2, 4, 7, 10, 11.
    for (Record next = table.header().count; places.size() < needed; ++next) places.push_back(next);
    // keep_cells() finds the reused records by binary search and pairs them with rows by position,
    // so the order matters.
    std::ranges::sort(places);
    return places;
}

// Copies the kept cells of the records that are written over into their new bytes.
void keep_cells(const DbfFile& table, const Columns& kept, const Table& rows, const Records& places,
                QByteArray& bytes) {
    std::vector<const DbfField*> fields;
    for (const ColumnName& column : kept) {
        const DbfField* const field = table.header().find(column);
        if (!field) continue;
        // Only the bytes of the cell itself are copied, so memo and nullable columns are refused,
        // as is a column for which the new rows bring their own value.
        if (rows.find_column(column) || field->type == FieldType::memo || field->nullable) {
            throw Error(QString("Колонка %1 таблицы %2 не может сохранить свое значение.")
                            .arg(column.name(), table.file().path()));
        }
        fields.push_back(field);
    }
    // Places from the header's count on have no old bytes yet. With a count of 10 and places 2, 7,
    // 10, 11, only the first two rows receive kept cells. This must run before the table is
    // written, while the old cells and the old count are still there.
    const Records reused(places.begin(), std::ranges::lower_bound(places, table.header().count));
    if (fields.empty() || reused.empty()) return;
    const int size = table.header().record_size;
    std::size_t row = 0;
    table.visit(reused, [&](Record, const char* stored) {
        for (const DbfField* field : fields) {
            std::copy_n(stored + field->offset, field->width, bytes.data() + row * size + field->offset);
        }
        ++row;
    });
}

// Only the cells that differ are encoded, so the others keep their bytes and their memos.
void encode_changes(DbfFile& table, ConstRow before, ConstRow after, char* bytes) {
    for (std::size_t position = 0; const Field& field : before.table().fields()) {
        const Value& value = after.value(position);
        // The comparison must stay first in the condition: its increment moves on to the next
        // column even when the cell is skipped. A changed record number is ignored, as it is no
        // stored cell.
        if (value == before.value(position++) || field.name == record_number) continue;
        // The deletion mark is the first byte of the record, not a field of the table.
        if (field.name == record_deleted) {
            *bytes = value.as<bool>() ? DbfHeader::deleted_mark : DbfHeader::live_mark;
        } else {
            table.set_cell(table.field(field.name), value, bytes);
        }
    }
}

// The two columns that reading can add are no fields of the file, so they are kept out of the
// catalogue entry.
QStringList field_names(const Table& content) {
    QStringList names;
    for (const ColumnName& column : content.without({record_number, record_deleted}).columns())
        names.append(column.name());
    return names;
}

void create_table(FolderState& state, QStringView table, const Table& content, const std::optional<IndexTags>& tags) {
    state.entry(table);  // a damaged container stops the change before any file is touched
    StagedFile& file = state.file_of(table, ".dbf");
    StagedFile& memos = state.file_of(table, ".fpt");
    bool has_memos = false;
    // Called only when the table needs a memo file, which is how has_memos learns of it.
    const auto use_memos = [&]() -> StagedFile& {
        has_memos = true;
        return memos;
    };
    DbfFile::create(file, use_memos, content, CodePage::windows_1251,
                    tags ? Membership::in_container : Membership::free_table);
    // Otherwise the memo file of an earlier table of this name would stay beside the new one.
    if (!has_memos) memos.remove();
    state.forget_index(file);
    if (tags) state.set_entry(table, CatalogueEntry{field_names(content), *tags});
}

// Whether every live record is asked for, whole.
bool asks_whole_table(const Selection& selection) {
    return selection.columns.empty() && !names_owners(selection) && !selection.where && !selection.with_deleted &&
           !selection.with_record_numbers;
}

// A whole table of a file up to this size is remembered unasked: the schemes and classifiers that the forms of a
// calculation and their checks look up again and again. The file holds no memos, whose changes its stamp may not show.
constexpr qint64 remembered_unasked = 1 << 20;

// The size is that of the staged file, changes in memory included.
bool is_small_directory(const DbfFile& file) {
    return file.file().size() <= remembered_unasked &&
           std::ranges::none_of(file.header().fields,
                                [](const DbfField& field) { return field.type == FieldType::memo; });
}

}  // namespace

Table Transaction::read(QStringView table, const Selection& selection) const {
    const DbfFile file = state_.open(table);
    if (selection.remembered) {
        // A narrowed selection is refused rather than answered with the whole table.
        if (!asks_whole_table(selection)) throw Error(QString("Таблица %1 запоминается только целиком.").arg(table));
        return state_.whole_table(file);
    }
    if (asks_whole_table(selection) && is_small_directory(file)) return state_.whole_table(file);
    return read_rows(file, selection, state_.index_for(file, selection)).rows;
}

// Selected records are written over first, and only then is more room sought. With 3 rows for
// records 1, 4, 6, 8 and 9, the rows go to 1, 4 and 6, while 8 and 9 are marked deleted. With no
// rows this only deletes.
void Transaction::replace(QStringView table, const Selection& selection, const Table& rows, const Columns& kept) {
    DbfFile file = state_.open(table);
    const Records replaced = select_records(file, selection, state_.index_for(file, selection));
    Records places = with_room_for(rows.size(), replaced, state_, file);
    const Records spare(places.begin() + rows.size(), places.end());
    places.resize(rows.size());

    // Encoding fills whole records, so the kept cells can be put back only afterwards, and both
    // must be done before the old bytes are overwritten.
    QByteArray bytes = file.encode(rows);
    keep_cells(file, kept, rows, places, bytes);
    write_records(state_, file, places, bytes);
    delete_records(state_, file, spare);
}

// Unlike replace(), this never reuses deleted records: new rows follow the last record in their
// given order. They are read back from the table, so the caller gets the values as stored.
Table Transaction::append(QStringView table, const Table& rows) {
    DbfFile file = state_.open(table);
    const Records places = consecutive(file.header().count, rows.size());
    write_records(state_, file, places, file.encode(rows));
    return read_records(file, places);
}

std::size_t Transaction::update(QStringView table, const Selection& selection, const RowChange& change) {
    const DbfFile source = state_.open(table);
    const auto [before, records] = read_rows(source, selection, state_.index_for(source, selection));
    // The untouched copy in `before` is what later shows which cells `change` has altered.
    Table after = before;
    for (Row row : after) change(row);

    DbfFile file = state_.open(table);  // anew, since `change` may have written to the table too
    Records changed;
    QByteArray changed_bytes;
    std::size_t row = 0;
    // `row` counts along with the visited records, so each record must meet its own row in
    // `before` and `after`. The bytes are fetched again here, so a cell that `change` left alone
    // in its row keeps what the table holds now.
    file.visit(records, [&, &before = before](Record record, const char* stored) {
        const QByteArrayView old_bytes(stored, file.header().record_size);
        QByteArray bytes = old_bytes.toByteArray();
        encode_changes(file, before[row], after[row], bytes.data());
        ++row;
        // A record whose bytes come out the same is not written, though it still counts in the
        // result: 100 selected with 3 altered writes 3 and returns 100.
        if (bytes == old_bytes) return;
        changed.push_back(record);
        changed_bytes += bytes;
    });
    write_records(state_, file, changed, changed_bytes);
    return records.size();
}

std::size_t Transaction::erase(QStringView table, const Selection& selection) {
    DbfFile file = state_.open(table);
    const Records records = select_records(file, selection, state_.index_for(file, selection));
    delete_records(state_, file, records);
    return records.size();
}

void Transaction::create(QStringView table, const Table& content) {
    const auto is_long = [](const Field& field) { return field.name.view().size() > DbfHeader::max_name_length; };
    std::optional<IndexTags> tags;
    // A table that is already listed keeps its tags when it is created anew.
    if (const auto listed = state_.entry(table)) {
        tags = listed->tags;
    } else if (std::ranges::any_of(content.fields(), is_long)) {
        // Names too long for the header of a table need the container, so the table is listed
        // there with an empty set of tags.
        tags.emplace();
    }
    create_table(state_, table, content, tags);
}

void Transaction::create(QStringView table, const Table& content, const IndexTags& tags) {
    create_table(state_, table, content, tags);
}

void Transaction::pack(QStringView table) {
    DbfFile file = state_.open(table);
    file.pack();
    // Packing moves records to new numbers, so an index by the old ones can no longer be used.
    state_.forget_index(file.file());
}

void Transaction::drop(QStringView table) {
    const std::array files{&state_.file_of(table, ".dbf"), &state_.file_of(table, ".fpt"),
                           &state_.file_of(table, ".cdx")};
    state_.set_entry(table, std::nullopt);
    state_.forget_index(*files[0]);
    // Files that never existed may be removed too; no patch is left for them.
    for (StagedFile* file : files) file->remove();
}

void Transaction::put_file(const QString& name, const QByteArray& content) {
    // Working files are passed over silently, here and in the two methods below, so the caller is
    // not told that nothing was done.
    if (!is_working_file(name)) state_.whole_file(name).assign(content);
}

void Transaction::copy_file(const QString& name, const QString& source) {
    if (!is_working_file(name)) state_.copy_in(name, source);
}

void Transaction::remove_file(const QString& name) {
    if (!is_working_file(name)) state_.whole_file(name).remove();
}

}  // namespace zelmina
