#pragma once

#include "storage/dbf_header.h"
#include "storage/memo_file.h"
#include "storage/selection.h"

namespace zelmina {

// A table in its staged .dbf and memo files, record by record. Errors name the file, the record and the column.
// An object serves one operation: it does not see what another one writes.
class DbfFile {
public:
    // Asked only when the table has memo fields.
    using MemoSource = std::function<StagedFile&()>;
    using Visitor = std::function<void(Record, const char* bytes)>;
    // Consecutive records from `first`, `count` of them, each of the header's record size.
    using BlockVisitor = std::function<void(Record first, const char* bytes, Record count)>;

    DbfFile(StagedFile& file, const MemoSource& memos, CodePage when_unmarked = CodePage::windows_1251);
    // Makes the files anew.
    static void create(StagedFile& file, const MemoSource& memos, const Table& content, CodePage page,
                       Membership membership);

    const DbfHeader& header() const { return header_; }
    const StagedFile& file() const { return *file_; }
    // Throws when the table lacks the column.
    const DbfField& field(const ColumnName& column) const;
    // Gives the fields their full names, in order; names that do not fit the file are passed over.
    void take_long_names(const QStringList& names);

    // Deleted records too, in physical order. The listed records are in ascending order.
    void visit(const Visitor& visitor) const;
    void visit(const Records& records, const Visitor& visitor) const;
    // All records, as many at a time as are read at once.
    void visit_blocks(const BlockVisitor& visitor) const;
    // The listed records, in ascending order, as many neighbours at a time as are read at once.
    void visit_blocks(const Records& records, const BlockVisitor& visitor) const;
    Value cell(const DbfField& field, Record record, const char* bytes) const;

    // Encoding changes no record, so a value that cannot be stored leaves the table as it was.
    // Whole records, one after another; counts off the auto-increment numbers that the rows do not give.
    QByteArray encode(const Table& rows);
    void set_cell(const DbfField& field, const Value& value, char* bytes);

    // The records are in ascending order; those beyond the last follow it without a gap.
    void write(const Records& records, QByteArrayView bytes);
    void mark_deleted(const Records& records);
    // Drops deleted records, and the memos that no record has.
    void pack();

private:
    void visit_run(Record first, Record count, const BlockVisitor& visitor) const;
    BlockVisitor each_of(const Visitor& visitor) const;
    QByteArray memo(const DbfField& field, Record record, const char* bytes) const;
    DamagedFile bad_cell(const DbfField& field, Record record) const;
    Value next_number(const DbfField& field) const;
    void note_number(const DbfField& field, const Value& given);

    StagedFile* file_;
    DbfHeader header_;
    StagedFile* memo_file_ = nullptr;
    std::optional<MemoFile> memos_;
};

// first, first + 1 ...
Records consecutive(Record first, std::size_t count);

}  // namespace zelmina
