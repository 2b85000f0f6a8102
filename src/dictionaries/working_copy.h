#pragma once

#include "dictionaries/catalog.h"

namespace zelmina {

// The rows that the editor shows: every record of the table, deleted ones too, with the catalog's columns besides
// the stored ones, and with the cells that the user changed and has not saved yet.
class WorkingCopy {
public:
    // Empty until reload().
    WorkingCopy(const YearFolder& folder, const Catalog& catalog) : folder_(folder), catalog_(catalog) {}

    // Reads the table again. Unsaved cells and a picker's ticks stay, unless their record is gone.
    void reload();
    // Shows these rows in place of the table's own. They are never saved.
    void show_instead(Table rows);

    const Table& rows() const { return rows_; }
    // A row as it was read.
    ConstRow loaded(std::size_t row) const { return loaded_[row]; }
    bool is_stored(const ColumnName& column) const;

    void set(std::size_t row, const ColumnName& column, const Value& value);
    bool changed() const;
    // Writes the changed cells and no others, so what other stations did meanwhile stays.
    void save(Transaction& change) const;
    // Forgets the changed cells of the column, which show the stored values again.
    void take_stored(const ColumnName& column);
    // Forgets the changed cells, of one record or of all. The next reload() shows the stored ones.
    void forget_changes(std::optional<int> record = {});

private:
    struct Edit {
        std::size_t row;
        ColumnName column;
    };

    void add_catalog_columns(Table& rows) const;
    void show_linked_codes(Table& rows) const;
    void take_edits_into(Table& rows);

    const YearFolder& folder_;
    const Catalog& catalog_;
    Columns stored_columns_;
    Table loaded_;
    Table rows_;
    std::vector<Edit> edits_;
};

// Whether the column is a picker's tick.
bool is_pick_mark(const ColumnName& column);

}  // namespace zelmina
