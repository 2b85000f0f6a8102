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

// A column as its different values, each decoded once, and for each row the place of its value among them. Values
// whose bytes differ, as "1.5" and "1.50" do, may be equal.
struct DistinctColumn {
    std::vector<Value> values;
    QList<quint32> of_row;
};
using ValueTest = std::function<bool(const Value&)>;

// The live records' cells of these columns, which the table must have, in physical order. With `first_passes`, only
// the records whose value in the first column passes; it is asked once for each different value. Nothing is allocated
// for a cell whose bytes have come before, and the other columns of a record that fails are not looked at.
std::vector<DistinctColumn> read_distinct(const DbfFile& table, const Columns& columns,
                                          const ValueTest& first_passes = {});

// The same without the rows: nothing is decoded unless the selection has a condition.
Records select_records(const DbfFile& table, const Selection& selection, const RecordIndex* index);

// Whole rows, or with `columns` only those.
Table read_records(const DbfFile& table, const Records& records, const Columns& columns = {});

}  // namespace zelmina
