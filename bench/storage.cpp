/*
 * Checks that replacing a small part of a table costs about the same however large the table is.
 * One folder holds a table a hundred times the size of the other, and the same selection of 100
 * rows is replaced in each.
 */
#include <QTemporaryDir>

#include "measure.h"
#include "storage/year_folder.h"

namespace zelmina::bench {
namespace {

// 100 rows for each organisation in each of 12 months.
Table reports_of(int organisations) {
    Table rows{integer_field(col::org_id),  number_field(col::month_n, 2), text_field(col::kod, 20),
               text_field(col::klient, 60), amount_field(col::plan),       amount_field(col::fact)};
    // The month changes slowest, then the organisation, then the code. With 5 organisations, n =
    // 1234 gives organisation 3, month 3 and code 34.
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
        // The rows are read when the work is made, outside the timing, and put back unchanged, so
        // every round starts from the same data.
        return [&folder, table, month, rows = folder.read(table, month)] {
            folder.transact([&](Transaction& change) { change.replace(table, month, rows); });
        };
    };
    report_ratio(state, replace_in(u"large"), replace_in(u"small"), 1.5, 200);
}
ZELMINA_BENCHMARK(replace_month)->ArgName("durable")->Arg(1)->Arg(0);

}  // namespace
}  // namespace zelmina::bench
