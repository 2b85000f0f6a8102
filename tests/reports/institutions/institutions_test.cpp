/*
 * Fills the directory that the fixture's tests start from and writes the school's postings; rows 1
 * and 5 share one INN, and so one turnover file, under two kinds of support.
 */
#include "reports/institutions/institutions_test.h"

#include "app/turnover_files.h"
#include "calc/postings/posting_fields.h"
#include "storage/dbf.h"

namespace zelmina {

InstitutionsTest::InstitutionsTest() {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name"), ColumnName(u"krn")},
        {"1|7700000001|ГМЗ|Школа", "2|7700000002|ГМЗ|Библиотека", "3|7700000003|ГМЗ|Архив|0", "4|901|ГМЗ|Свод|0",
         "5|7700000001|ПДД|Школа"});
    context.rebuild_forms();
}

void InstitutionsTest::post_entries(const Columns& columns, const Lines& lines) {
    Table rows = rows_of(Table(posting_fields()), columns, lines);
    // Runs after the lines are read, so it overrides a month given in them.
    rows.fill(post::mes, "03");
    write_dbf(turnover_file(files.postings_path(), "7700000001"), rows);
}

}  // namespace zelmina
