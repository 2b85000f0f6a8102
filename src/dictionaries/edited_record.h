#pragma once

#include "dictionaries/catalog.h"

namespace zelmina {

// One record of a dictionary while the user creates or edits it.
class EditedRecord {
public:
    // The blank record of a table with these columns, a new record like `source`, and a stored one to be changed,
    // which starts with the cells that the user has changed in the grid.
    static EditedRecord blank(const Catalog& catalog, const Table& structure);
    static EditedRecord copy_of(const Catalog& catalog, ConstRow source);
    static EditedRecord existing(const Catalog& catalog, ConstRow stored, ConstRow shown);

    bool is_new() const { return !original_; }
    // A table of this one row.
    const Table& table() const { return row_; }

    bool is_editable(const CatalogColumn& column) const;

    // A code that has a pick list must be empty or one of it, and brings its link and name along. A code that the
    // user may only vary takes just the administrator and the sub-kind from what was typed.
    void set(const YearFolder& folder, const ColumnName& column, const Value& value);

    // Gives a new record a free line number, checks the key and writes: a new record revives a deleted one with its
    // key or is appended, and an edited one changes only the cells that the user changed. Returns the record's id.
    // Once written, the record holds what was written, so that the next copy starts from its line number; a record
    // that could not be written stays as it was typed.
    int store(Transaction& change);

private:
    EditedRecord(const Catalog& catalog, Table row) : catalog_(&catalog), row_(std::move(row)) {}

    void take_from_list(const YearFolder& folder, const CatalogColumn& column, const QString& code);
    void check_key(ConstRow record, const Table& stored) const;
    int add(Transaction& change, Row record) const;
    int overwrite(Transaction& change, ConstRow record) const;

    const Catalog* catalog_;
    Table row_;
    std::optional<Table> original_;
};

// The rows of a pick list, in the order of their codes.
Table offered_rows(const YearFolder& folder, const PickList& list);

}  // namespace zelmina
