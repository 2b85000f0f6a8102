#pragma once

// Who sends a package to whom, and by which mail program: a small table of the station's temporary folder that
// outlasts the windows of the exchange.

#include "table/table.h"

namespace zelmina {

class Context;

class RequisitesTable {
public:
    static constexpr TextColumn naim{u"naim"};    // наименование: the line's name
    static constexpr TextColumn value{u"const"};  // what the user has entered
    static constexpr TextColumn note{u"mdk"};
    static constexpr TextColumn perem{u"perem"};  // переменная: the value's key, "to_inn", "pr_mail" ...

    // The export keeps "exp_1" and the import "imp_1". A missing table starts with empty values.
    enum class Owner { exporting, importing };
    RequisitesTable(const Context& context, Owner owner);

    const Table& rows() const { return rows_; }
    // Where the table is kept, shown to the user beside the record's place.
    const QString& path() const { return path_; }
    static bool is_heading(ConstRow row) { return row[naim].startsWith(u"Реквизиты"); }
    QString value_of(const QString& key) const;

    // Written to the file at once.
    void set(std::size_t row, const ColumnName& column, const Value& entered);

private:
    QString path_;
    Table rows_;
};

}  // namespace zelmina
