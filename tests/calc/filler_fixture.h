#pragma once

#include "app/form_list.h"
#include "app/organisations.h"
#include "app/turnover_files.h"
#include "calc/zapot.h"
#include "storage/dbf.h"
#include "storage/year_folder.h"
#include "support/context.h"

namespace zelmina {

// The rows of all forms saved as the fillers make them, without totals, so that a test can read them.
inline std::optional<AllFormsRun> save_untotalled(Context& context, const QString& inn = {}, const QString& plat = {}) {
    std::optional<AllFormsRun> run = zapot_all_forms(context, inn, plat);
    if (run) context.folder().transact([&](Transaction& change) { run->reports.write(change); });
    return run;
}

// A starter folder in March, with the starter rules and two organisations, and turnover files written as text.
class FromPostings : public testing::Test, public StarterContext {
protected:
    static constexpr int school = 1, library = 2;
    static inline const QString school_inn = "7700000001", library_inn = "7700000002";

    FromPostings() {
        context.settings.qmembase.month_bas = 3;
        context.settings.qmembud.inn_bud = school_inn;
        put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|БД", "2|7700000002|БД"});
        put(u"ved_cl", {col::ved}, {"000", "901"});
        put(u"statya", {col::cst}, {"0110100590"});
    }

    // The file has these columns, `inn` and `mes`, and no others.
    void write_postings(const Columns& columns, const Lines& lines, const QString& inn = school_inn) const {
        Table rows = rows_of(Table(posting_fields()), columns, lines).select(columns);
        for (const auto& [column, usual] : {std::pair{col::inn, inn}, {post::mes, u"03"_s}}) {
            if (rows.has(column)) continue;
            rows.add_column(text_field(column, 12));
            rows.fill(column, usual);
        }
        const QString folder = files.postings_path();
        write_dbf(inn.size() == 4 ? budget_turnover_file(folder, inn) : turnover_file(folder, inn), rows);
    }

    void set_option(QStringView table, const char16_t* option, bool on) const {
        folder().transact(
            [&](Transaction& change) { change.update(table, {}, [&](Row row) { row.set(ColumnName(option), on); }); });
    }

    Calculation calculate(const QString& table, int org_id = school) {
        return zapot(context, {{.param_str = table}, Organisations(folder()).at(org_id), context.ReportMonth(), {}});
    }
};

}  // namespace zelmina
