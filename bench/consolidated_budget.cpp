/*
 * Fills a year folder with one district and 500 settlements and times the 0503317_d report over
 * it, from its making to its calculation. Both sides sum the same rows: the CSV for the sqlite3
 * shell is written from the folder that the report reads. Filling and export come first and stay
 * outside the timed work.
 */
#include "measure.h"
#include "quiet_station.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"

namespace zelmina::bench {
namespace {

constexpr int month = 12, budget = 1;
const QString budget_code = "9801";

// A district's budget and its settlements, every other one rural, each with 100 lines of 0503117 incomes.
void add_settlements(Context& context, int settlements) {
    context.settings.qmembase.set_type(OrganisationType::financial_body, BudgetLevel::municipal_district);
    context.settings.qmembase.month_bas = month;
    context.settings.qmembud.kodb_bud = budget_code;
    context.rebuild_forms();

    // At least one code must pass, since their count is the divisor in n % codes.size() below.
    const Table codes = context.folder().read(
        u"dohod", {.where = [](ConstRow row) { return !row[col::calc_mark] && row[col::kod].startsWith(u"000"); }});
    Table directory = context.folder().structure(u"org");
    directory.append({{col::id, budget}, {col::inn, budget_code}, {col::plat_mark, "БД"}, {TextColumn(u"krn"), "0"}});
    Table rows = context.folder().structure(u"mdoh_117");
    // The district itself has id 1, so 500 settlements take the ids 2 to 501. Id 2 is rural and
    // gets the inn 98011002, id 3 is urban.
    for (int id = budget + 1; id <= settlements + budget; ++id) {
        const int level = int(id % 2 == 0 ? BudgetLevel::rural_settlement : BudgetLevel::urban_settlement);
        directory.append({{col::id, id},
                          {col::inn, budget_code + QString::number(1000 + id)},
                          {col::plat_mark, "БД"},
                          {IntColumn(u"sv_id"), level}});
        for (int n = 0; n < 100; ++n) {
            // As n stays below 100, no two rows share an amount: id 2 and n 5 give 2005 before
            // scaling.
            const Decimal amount = Decimal::scaled(id * 1000 + n, 2);
            const Row row =
                rows.append({{col::org_id, id}, {col::month_n, month}, {col::plan, amount}, {col::fact, amount}});
            // The first three characters of the code give way to 921. With fewer than 100 codes
            // the list starts again, and a settlement then has several rows of one code.
            row[col::kod] = u"921"_s + codes[n % codes.size()][col::kod].mid(3);
        }
    }
    context.folder().transact([&](Transaction& change) {
        change.replace(u"org", {}, directory);
        change.append(u"mdoh_117", rows);
    });
}

// The consolidated incomes of 500 settlements, against the sqlite3 shell importing their rows and grouping them by
// code and level.
void consolidated_budget_of_500_settlements(benchmark::State& state) {
    QuietStation station;
    Context& context = station.context();
    add_settlements(context, 500);
    const QString csv = station.path() + "/mdoh_117.csv";
    write_csv(csv, context.folder().read(u"mdoh_117", {.month = month}));

    std::size_t lines = 0;
    const Work ours = [&] {
        const auto report = make_report(context, context.forms().at(u"0503317_d"), {budget, month, Caller::window});
        report->load();
        report->calculate();
        lines = report->rows().size();
    };
    // substr counts from 1, so 4 skips the three characters that were replaced. The remainder of
    // org_id stands for the level: 0 is rural, 1 is urban.
    const QString query = "select substr(kod, 4), org_id % 2, sum(plan), sum(fact) from m group by 1, 2;";
    report_ratio(
        state, ours, [&] { run_sqlite(import_csv(csv, "m") + query); }, 1);
    if (lines == 0) state.SkipWithError("nothing was consolidated");
}
ZELMINA_BENCHMARK(consolidated_budget_of_500_settlements);

}  // namespace
}  // namespace zelmina::bench
