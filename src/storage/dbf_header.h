#pragma once

#include "base/code_page.h"
#include "storage/staged_file.h"
#include "table/field.h"

namespace zelmina {

// Counted from 0 inside storage; the column `record_number` counts from 1.
using Record = quint32;
using Records = std::vector<Record>;

// A field and its place in a record.
struct DbfField : Field {
    int offset = 0;
    int descriptor = 0;  // where the header describes it
    int null_byte = 0;   // for a nullable field: the byte and the bit that say it is null
    char null_mask = 0;
    qint32 next_number = 1;  // for an auto-increment field
    int step = 1;
};

// What the beginning of a .dbf file says.
struct DbfHeader {
    static constexpr char live_mark = ' ';
    static constexpr char deleted_mark = '*';
    static constexpr char end_mark = 0x1A;
    static constexpr int max_name_length = 10;

    // Checks the header against itself and the size of the file.
    static DbfHeader read(const StagedFile& file, CodePage when_unmarked = CodePage::windows_1251);
    // Writes what changes with the records: their number and the counters. The file no longer claims an index.
    void write_counters(StagedFile& file) const;

    qint64 offset_of(Record record) const { return size + qint64(record) * record_size; }
    const DbfField* find(const ColumnName& column) const;
    Fields plain_fields() const { return {fields.begin(), fields.end()}; }
    bool has_memos() const;

    std::vector<DbfField> fields;
    int size = 0;
    int record_size = 0;
    Record count = 0;
    CodePage page = CodePage::windows_1251;
    char flags = 0;
};

enum class Membership { free_table, in_container, container };

// Makes `file` a table without records. Its bytes do not depend on the day. Names are cut to ten letters and kept
// distinct by digits.
void write_empty_table(StagedFile& file, const Fields& fields, CodePage page, Membership membership);

}  // namespace zelmina
