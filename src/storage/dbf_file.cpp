/*
 * Reads, encodes, writes and packs the records of one staged table and its memo file. Every visit
 * ends in visit_run(), which loads neighbouring records in blocks, checks their marks and passes
 * on raw bytes, from which cell() makes values. A change takes two steps: encode() or set_cell()
 * builds the bytes, adds memos and advances the auto-increment counters in memory, then write()
 * puts the bytes in place and saves the counters. create() and pack() build the new content in
 * full before they replace the old.
 */
#include "storage/dbf_file.h"

#include <numeric>

#include "storage/dbf_cell.h"

namespace zelmina {
namespace {

constexpr int bytes_read_at_once = 1 << 17;  // stays in the processor's cache
constexpr qint32 last_number = std::numeric_limits<qint32>::max();

// Calls `work(position, count)` for each stretch of neighbouring records.
void for_each_run(const Records& records, const auto& work) {
    // Records 3, 4, 5, 9 give work(0, 3) and work(3, 1): positions in the list, not record
    // numbers. When to equals from the test is 0 == 0, so each turn takes at least one record.
    for (std::size_t from = 0, to = 0; from < records.size(); from = to) {
        while (to < records.size() && records[to] - records[from] == to - from) ++to;
        work(from, to - from);
    }
}

// A cut name keeps its first letters, and may end in digits that tell it from its like.
bool abbreviates(const ColumnName& stored, const QString& name) {
    if (name.size() <= DbfHeader::max_name_length) return stored == ColumnName(name);
    // The last three letters that the file has room for are not compared, since short_names() may
    // have put digits there: ACCOUNT_N2 and ACCOUNT_NUMERIC share just the first seven.
    return name.size() <= qsizetype(ColumnName::max_length) &&
           stored.view().startsWith(QStringView(name).first(DbfHeader::max_name_length - 3), Qt::CaseInsensitive);
}

}  // namespace

Records consecutive(Record first, std::size_t count) {
    Records records(count);
    std::iota(records.begin(), records.end(), first);
    return records;
}

DbfFile::DbfFile(StagedFile& file, const MemoSource& memos, CodePage when_unmarked)
    : file_(&file), header_(DbfHeader::read(file, when_unmarked)) {
    if (!header_.has_memos()) return;
    memo_file_ = &memos();
    memos_.emplace(*memo_file_);
}

// Everything goes into two fresh staged files first. The caller's files get the patches only after
// all rows are encoded, so a value that cannot be stored leaves them untouched.
void DbfFile::create(StagedFile& file, const MemoSource& memos, const Table& content, CodePage page,
                     Membership membership) {
    const Table rows = content.without({record_number, record_deleted});
    StagedFile new_file(file.path()), new_memos(file.path());
    write_empty_table(new_file, rows.fields(), page, membership);
    MemoFile::write_empty(new_memos);

    DbfFile table(new_file, [&]() -> StagedFile& { return new_memos; });
    // The header just read back has cut names. encode() looks the columns up by field name, so
    // without the full names a long-named column would not be found and would stay blank.
    for (std::size_t i = 0; i < rows.fields().size(); ++i) table.header_.fields[i].name = rows.fields()[i].name;
    table.write(consecutive(0, rows.size()), table.encode(rows));

    if (table.memos_) memos().set_patch(new_memos.patch());
    file.set_patch(new_file.patch());
}

const DbfField& DbfFile::field(const ColumnName& column) const {
    if (const DbfField* found = header_.find(column)) return *found;
    throw Error(QString("В таблице %1 нет колонки %2.").arg(file_->path(), column.name()));
}

void DbfFile::take_long_names(const QStringList& names) {
    if (!std::ranges::equal(header_.fields, names, abbreviates, &Field::name)) return;
    for (qsizetype i = 0; i < names.size(); ++i) header_.fields[i].name = ColumnName(names[i]);
}

void DbfFile::visit(const Visitor& visitor) const {
    visit_run(0, header_.count, each_of(visitor));
}

void DbfFile::visit(const Records& records, const Visitor& visitor) const {
    const BlockVisitor each = each_of(visitor);
    for_each_run(records, [&](std::size_t at, std::size_t count) { visit_run(records[at], count, each); });
}

void DbfFile::visit_blocks(const BlockVisitor& visitor) const {
    visit_run(0, header_.count, visitor);
}

void DbfFile::visit_blocks(const Records& records, const BlockVisitor& visitor) const {
    for_each_run(records, [&](std::size_t at, std::size_t count) { visit_run(records[at], count, visitor); });
}

DbfFile::BlockVisitor DbfFile::each_of(const Visitor& visitor) const {
    // The result keeps a reference to `visitor`, so it must not outlive the call that made it.
    return [&visitor, size = header_.record_size](Record first, const char* bytes, Record count) {
        for (Record record = first; record < first + count; ++record, bytes += size) visitor(record, bytes);
    };
}

void DbfFile::visit_run(Record first, Record count, const BlockVisitor& visitor) const {
    // A record size of 100 gives 1310 records a block. The size comes from 16 bits, so even 65,535
    // leaves two a block and the loop always advances.
    const Record at_once = bytes_read_at_once / header_.record_size;
    QByteArray buffer;
    for (Record record = first, end = first + count; record < end;) {
        const Record block = std::min(at_once, end - record);
        buffer.resize(qsizetype(block) * header_.record_size);
        file_->read(header_.offset_of(record), buffer);
        for (Record at = 0; at < block; ++at) {
            const char mark = buffer[qsizetype(at) * header_.record_size];
            if (mark != DbfHeader::live_mark && mark != DbfHeader::deleted_mark) {
                throw file_->damaged(QString("не читается запись %1").arg(record + at + 1));
            }
        }
        visitor(record, buffer.cbegin(), block);
        record += block;
    }
}

DamagedFile DbfFile::bad_cell(const DbfField& field, Record record) const {
    return file_->damaged(QString("в записи %1 не читается колонка %2").arg(record + 1).arg(field.name.name()));
}

QByteArray DbfFile::memo(const DbfField& field, Record record, const char* bytes) const {
    const auto block = memo_block(field, bytes);
    if (!block) throw bad_cell(field, record);
    return memos_->read(*block);
}

Value DbfFile::cell(const DbfField& field, Record record, const char* bytes) const {
    if (field.type == FieldType::memo) {
        return is_null(field, bytes) ? Value() : field.stored(decode(memo(field, record, bytes), header_.page));
    }
    std::optional<Value> value = decode_cell(field, bytes, header_.page);
    if (!value) throw bad_cell(field, record);
    return std::move(*value);
}

void DbfFile::set_cell(const DbfField& field, const Value& value, char* bytes) {
    try {
        const Value stored = field.stored(value);
        encode_cell(field, stored, bytes, header_.page);
        if (field.auto_increment) note_number(field, stored);
        if (field.type != FieldType::memo) return;
        // Each call stores a new memo and points the record at it. Nothing here frees the block it
        // pointed at before; pack() leaves such memos behind.
        set_memo_block(field, memos_->add(zelmina::encode(stored.as<QString>(), header_.page)), bytes);
    } catch (const Error& error) {
        throw Error(QString("Таблица %1. %2").arg(file_->path(), error.message()));
    }
}

// The counter stays ahead of the numbers that rows bring with them.
void DbfFile::note_number(const DbfField& field, const Value& given) {
    // The index is worked out from the address, so `field` must be an element of header_.fields,
    // not a copy.
    qint32& next = header_.fields[&field - header_.fields.data()].next_number;
    // Decimal keeps the sum from overflowing near the limit. With next_number 8 and step 1, a
    // given 12 moves the counter to 13, and a given 5 leaves it at 8.
    const Decimal after = given.as<Decimal>() + field.step;
    if (given.as<Decimal>() >= next) next = min(after, Decimal(last_number)).to_int();
}

Value DbfFile::next_number(const DbfField& field) const {
    // The last number stands for a used-up counter and is not handed out. The counter itself moves
    // when set_cell() stores the number.
    if (field.next_number == last_number) throw file_->damaged("исчерпаны номера колонки " + field.name.name());
    return field.next_number;
}

QByteArray DbfFile::encode(const Table& rows) {
    QByteArray blank(header_.record_size, '\0');
    blank[0] = DbfHeader::live_mark;
    for (const DbfField& field : header_.fields) set_cell(field, field.empty_value(), blank.data());
    QByteArray records = blank.repeated(rows.size());
    const auto record = [&, first = records.data()](std::size_t row) { return first + row * header_.record_size; };

    for (const DbfField& field : header_.fields) {
        const auto position = rows.find_column(field.name);
        for (std::size_t row = 0; position && row < rows.size(); ++row) {
            set_cell(field, rows.cells(*position)[row], record(row));
        }
        // Runs after the given numbers are stored, so the counter is already past them. With next
        // number 3, step 1 and two rows, 7 and empty, the 7 moves the counter to 8 and the empty
        // row gets 8.
        for (std::size_t row = 0; field.auto_increment && row < rows.size(); ++row) {
            if (!position || rows.cells(*position)[row].is_empty()) set_cell(field, next_number(field), record(row));
        }
    }
    return records;
}

void DbfFile::write(const Records& records, QByteArrayView bytes) {
    if (records.empty()) return;
    for_each_run(records, [&](std::size_t at, std::size_t count) {
        QByteArrayView run = bytes.sliced(at * header_.record_size, count * header_.record_size);
        file_->write(header_.offset_of(records[at]), run);
    });
    // Ascending order makes the last record the highest. Adding records 10 to 12 to a table of 10
    // makes the count 13 and puts the end mark right after them.
    if (records.back() >= header_.count) {
        header_.count = records.back() + 1;
        file_->write(header_.offset_of(header_.count), {&DbfHeader::end_mark, 1});
    }
    header_.write_counters(*file_);
}

void DbfFile::mark_deleted(const Records& records) {
    if (records.empty()) return;
    for (const Record record : records) file_->write(header_.offset_of(record), {&DbfHeader::deleted_mark, 1});
    header_.write_counters(*file_);
}

void DbfFile::pack() {
    StagedFile kept_memo_file(file_->path());
    MemoFile::write_empty(kept_memo_file);
    MemoFile kept_memos(kept_memo_file);

    QByteArray packed = file_->read(0, header_.size);
    Record kept = 0;
    visit([&](Record record, const char* bytes) {
        if (*bytes == DbfHeader::deleted_mark) return;
        // append() may move the buffer, so the address is taken anew for each record. `packed`
        // begins with the header, so file offsets hold in it too.
        char* const copy = packed.append(bytes, header_.record_size).data() + header_.offset_of(kept++);
        for (const DbfField& field : header_.fields) {
            if (field.type == FieldType::memo) set_memo_block(field, kept_memos.add(memo(field, record, bytes)), copy);
        }
    });
    // No record was dropped and the rebuilt memo file has the same size, so both files stay as
    // they are.
    if (kept == header_.count && (!memos_ || kept_memo_file.size() == memo_file_->size())) return;

    header_.count = kept;
    file_->assign(packed.append(DbfHeader::end_mark));
    // The copied header still has the old count, so the counters must be written after assign().
    header_.write_counters(*file_);
    if (!memos_) return;
    memo_file_->set_patch(kept_memo_file.patch());
    memos_.emplace(*memo_file_);
}

}  // namespace zelmina
