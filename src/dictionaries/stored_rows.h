#pragma once

// What the editor's operations share: they read a table whole, change it in memory and store the difference.

#include "app/row_terms.h"
#include "dictionaries/catalog.h"
#include "storage/year_folder.h"

namespace zelmina {

// Deleted records too, with `record_number` and `record_deleted`.
inline const Selection every_record{.with_deleted = true, .with_record_numbers = true};

// Reads every record, lets `work` change cells and deletion marks and append rows, and writes what differs.
// Returns the appended rows as stored; where the table does not number `id` itself, they continue its ids.
Table rewrite(Transaction& change, const QString& table, const std::function<void(Table&)>& work);

// Gives a column one value in the live rows that pass the test, writing only those that held another.
void set_column(Transaction& change, QStringView table, const ColumnName& column, const Value& value,
                const RowTest& test = {});

// Among every record of a table, the one that `shown` was read from: by its number, or, after a pack, by its id
// and its key. Throws when another station has replaced it.
Row stored_row(Table& stored, ConstRow shown, const Columns& key);
// The one row that carries the id of `shown` and has its key; none when the id is null, 0 or shared.
std::optional<std::size_t> same_record(const Table& rows, ConstRow shown, const Columns& key);

// The settings that the table's rows hold, as a table of one row; of none when it has no live row.
Table stored_settings(const Catalog& catalog, const Table& stored);
// Gives a row that joins the live ones the settings that they hold, those of its section included.
void take_settings(const Catalog& catalog, const Table& stored, Row row);

bool is_live(ConstRow row);

// The key with blanks around its texts removed.
Key trimmed_key(ConstRow row, const Columns& columns);
// The key as one text without blanks.
QString key_text(ConstRow row, const Columns& columns);

bool has_all(const Table& table, const Columns& columns);
// Those of the columns that the table has.
Columns present(Columns columns, const Table& table);

}  // namespace zelmina
