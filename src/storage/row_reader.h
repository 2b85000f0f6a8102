#pragma once

#include "storage/record_index.h"

namespace zelmina {

struct RowsRead {
    Table rows;
    Records records;  // one for each row
};

// The rows of a selection, in physical order. Only its columns are decoded, and equal texts share their memory.
// With an index, only the records of the selection's organisations and month are looked at.
RowsRead read_rows(const DbfFile& table, const Selection& selection, const RecordIndex* index = nullptr);

// The same without the rows: nothing is decoded unless the selection has a condition.
Records select_records(const DbfFile& table, const Selection& selection, const RecordIndex* index);

// Whole rows.
Table read_records(const DbfFile& table, const Records& records);

}  // namespace zelmina
