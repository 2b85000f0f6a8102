/*
 * Times recalculating and consolidating one report form over many organisations. Two of the
 * benchmarks set 1000 organisations against 250 on stations of their own, to show how the time
 * grows with their number; the third sets 500 against the sqlite3 shell. add_reports gives the
 * organisations the ids from 1 up without gaps, and the scopes rely on that when they list their
 * members.
 */
#include <numeric>

#include "calc/totals/list_totals.h"
#include "measure.h"
#include "quiet_station.h"
#include "reports/engine/batch.h"
#include "reports/engine/consolidation.h"
#include "reports/engine/registry.h"

namespace zelmina::bench {
namespace {

constexpr int month = 12;

// Gives each organisation 100 rows of 0503127 incomes in each of 12 months.
void add_reports(Context& context, int organisations) {
    // The list must hold at least one detail code, since its size is a divisor below.
    const Table codes = context.folder().read(u"dohod", {.where = is_detail});
    Table directory = context.folder().structure(u"org");
    Table rows = context.folder().structure(u"kdoh_127");
    for (int id = 1; id <= organisations; ++id) {
        directory.append({{col::id, id}, {col::inn, QString::number(7'700'000'000 + id)}, {col::plat_mark, "БД"}});
        // Each hundred is a month: n = 250 falls in month 3 and takes the code at index 50.
        for (int n = 0; n < 1200; ++n) {
            // Organisation 2 has 2005 hundredths, or 20.05, at n = 5.
            const Decimal amount = Decimal::scaled(id * 1000 + n, 2);
            const Row row = rows.append(
                {{col::org_id, id}, {col::month_n, n / 100 + 1}, {col::plan, amount}, {col::k_fact, amount}});
            // The second remainder keeps the index within the list when it has fewer than 100
            // codes; the first codes then come round again.
            row.assign(codes[n % 100 % codes.size()], {col::kod, col::k_name, col::str_num});
        }
    }
    context.settings.qmembase.month_bas = month;
    context.folder().transact([&](Transaction& change) {
        change.append(u"org", directory);
        change.append(u"kdoh_127", rows);
    });
}

void recalculate_1000_against_250_organisations(benchmark::State& state) {
    QuietStation large, small;
    add_reports(large.context(), 1000);
    add_reports(small.context(), 250);
    const auto recalculation = [&](Context& context) {
        return [&] {
            const BatchResult result =
                glob_itog(context, {.month = month, .open_form = context.forms().at(u"0503127_d")});
            // A failed save is told only in the text of the result here, so the text is searched
            // for it; a run that skipped saving would look too fast.
            if (result.text.contains(u"Не сохранены")) state.SkipWithError("a report was not saved");
        };
    };
    // Four times the organisations should take about four times as long; 4.2 leaves 5 percent over
    // that.
    report_ratio(state, recalculation(large.context()), recalculation(small.context()), 4.2);
}
ZELMINA_BENCHMARK(recalculate_1000_against_250_organisations);

// Against the sqlite3 shell importing the month's rows and grouping them.
void consolidate_500_organisations(benchmark::State& state) {
    QuietStation station;
    Context& context = station.context();
    add_reports(context, 500);
    const QString csv = station.path() + "/month.csv";
    // Only the one month, 50,000 of the 600,000 rows, so that the shell does not import what the
    // report leaves alone.
    write_csv(csv, context.folder().read(u"kdoh_127", {.month = month}));

    Scope everybody{.month = month, .members = std::vector<int>(500)};
    std::iota(everybody.members.begin(), everybody.members.end(), 1);
    const Work ours = [&] {
        const auto report = make_report(context, context.forms().at(u"0503127_d"), everybody);
        report->load();
        if (consolidate(*report, {}).rows.empty()) state.SkipWithError("nothing was consolidated");
    };
    // k_name is not in the grouping; sqlite allows that and takes it from a row of the group.
    const QString query =
        "select kod, k_name, sum(plan), sum(k_fact), sum(b_fact), sum(n_fact), sum(fact), sum(saldo) from m group by kod;";
    report_ratio(
        state, ours, [&] { run_sqlite(import_csv(csv, "m") + query); }, 1);
}
ZELMINA_BENCHMARK(consolidate_500_organisations);

// The scope is captured by value, as it is gone when the function returns; the context is captured
// by reference and must outlive the work.
Work consolidation_of(Context& context, int organisations) {
    Scope everybody{.month = month, .members = std::vector<int>(organisations)};
    std::iota(everybody.members.begin(), everybody.members.end(), 1);
    return [&context, everybody] {
        const auto report = make_report(context, context.forms().at(u"0503127_d"), everybody);
        report->load();
        consolidate(*report, {});
    };
}

void consolidate_1000_against_250_organisations(benchmark::State& state) {
    // Two stations, so that the smaller work does not read from tables that hold the larger one's
    // rows.
    QuietStation large, small;
    add_reports(large.context(), 1000);
    add_reports(small.context(), 250);
    report_ratio(state, consolidation_of(large.context(), 1000), consolidation_of(small.context(), 250), 4.2);
}
ZELMINA_BENCHMARK(consolidate_1000_against_250_organisations);

}  // namespace
}  // namespace zelmina::bench
