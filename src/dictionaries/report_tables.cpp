/*
 * Picks the tables whose structure has both the organisation's id and the month; rows are not
 * looked at, so empty tables count.
 */
#include "dictionaries/report_tables.h"

#include "dictionaries/stored_rows.h"
#include "storage/year_folder.h"
#include "table/columns.h"

namespace zelmina {

QStringList report_tables(const YearFolder& folder) {
    QStringList tables = folder.tables();
    tables.removeIf([&](const QString& table) {
        return !has_all(folder.structure(table), {col::org_id, col::month_n});
    });
    return tables;
}

}  // namespace zelmina
