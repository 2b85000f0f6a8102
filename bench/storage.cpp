#include <QTemporaryDir>

#include "delivery/demo/turnover_file.h"
#include "measure.h"
#include "storage/dbf.h"
#include "storage/year_folder.h"

namespace zelmina::bench {
namespace {

constexpr AmountColumn gsum{u"gsum"};

Columns columns_named(const QString& list) {
    Columns columns;
    for (const QString& name : list.split(u',')) columns.emplace_back(name);
    return columns;
}

// 12 columns of 200,000 postings, summed by six keys, against the sqlite3 shell importing the postings to do the same.
void read_and_sum_postings(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString dbf = folder.filePath("postings.dbf"), csv = folder.filePath("postings.csv");
    {
        const Table postings = demo::turnover_rows(demo::busy_books(2026, 200'000), 12, demo::Detail::documents);
        write_dbf(dbf, postings);
        write_csv(csv, postings);
    }
    const QString keys = "nd,nk,rasdr,cst,cstv,st", others = "inn,mes,adm,dv,inn_k";
    const Columns key_columns = columns_named(keys), columns = key_columns + columns_named(others) + Columns{gsum};
    const QString query = QString("select %1, %2, sum(gsum) from postings group by %1;").arg(keys, others);

    qsizetype our_groups = 0, their_groups = 0;
    const Work ours = [&] { our_groups = read_dbf(dbf, {.columns = columns}).sum_by(key_columns, {gsum}).size(); };
    const Work theirs = [&] { their_groups = run_sqlite(import_csv(csv, "postings") + query).count(u'\n'); };
    report_peak_memory(state, ours, 200);
    report_ratio(state, ours, theirs, 0.25);
    if (our_groups != their_groups) state.SkipWithError("the groups differ");
}
ZELMINA_BENCHMARK(read_and_sum_postings);

// 100 rows for each organisation in each of 12 months.
Table reports_of(int organisations) {
    Table rows{integer_field(col::org_id),  number_field(col::month_n, 2), text_field(col::kod, 20),
               text_field(col::klient, 60), amount_field(col::plan),       amount_field(col::fact)};
    for (int n = 0; n < organisations * 1200; ++n) {
        rows.append({{col::org_id, n / 100 % organisations + 1},
                     {col::month_n, n / 100 / organisations + 1},
                     {col::kod, QString::number(n % 100)},
                     {col::plan, n}});
    }
    return rows;
}

// Replacing 100 rows among 600,000 against the same among 6,000, with and without waiting for the disk.
void replace_month(benchmark::State& state) {
    const QTemporaryDir root;
    create_year_folder(root.path(), {{"large", reports_of(500)}, {"small", reports_of(5)}});
    YearFolder folder(root.path(), {.durable = state.range(0) != 0});
    const auto replace_in = [&](QStringView table) -> Work {
        const Selection month{.organisations = {{3}}, .month = 6};
        return [&folder, table, month, rows = folder.read(table, month)] {
            folder.transact([&](Transaction& change) { change.replace(table, month, rows); });
        };
    };
    report_ratio(state, replace_in(u"large"), replace_in(u"small"), 1.5, 200);
}
ZELMINA_BENCHMARK(replace_month)->ArgName("durable")->Arg(1)->Arg(0);

}  // namespace
}  // namespace zelmina::bench
