#pragma once

// Fixed corrections go through tables of any edition: one that lacks the table or a column needs no correction.

#include "storage/year_folder.h"

namespace zelmina {

class TableEdits {
public:
    TableEdits(const YearFolder& folder, Transaction& change) : folder_(folder), change_(change) {}

    bool has(QStringView table, const Columns& columns = {}) const;
    // Nothing at all unless the table has the columns.
    Table read(QStringView table, const Columns& columns) const;
    void update(QStringView table, const Columns& columns, const RowChange& change) const;
    void erase(QStringView table, const Columns& columns, const RowTest& test) const;
    void set(QStringView table, const ColumnName& column, const Value& value) const;

    Transaction& transaction() const { return change_; }

private:
    const YearFolder& folder_;
    Transaction& change_;
};

}  // namespace zelmina
