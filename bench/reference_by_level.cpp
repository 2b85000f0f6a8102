/*
 * Stores coded rows for 500 member budgets and one consolidating budget, then times the making,
 * loading and calculating of its report. The same rows go to a CSV file with the level of each
 * member beside them, since the query has no directory to look it up in. The query is put together
 * from one conditional sum for each pair of level and column.
 */
#include "calc/derived/reference_columns.h"
#include "measure.h"
#include "quiet_station.h"
#include "reports/engine/registry.h"

namespace zelmina::bench {
namespace {

using namespace col387;

constexpr int month = 12, members = 500;
constexpr IntColumn sv_id{u"sv_id"};  // the level of a member's budget

// Consolidating the reference table of 500 budgets by the levels of their budgets, each with every coded line of the
// scheme, against the sqlite3 shell importing the same rows with each member's level and grouping them by line and
// level.
void consolidate_reference_table_of_500_budgets_by_level(benchmark::State& state) {
    QuietStation station;
    Context& context = station.context();
    // Lines without a code are left out, as the report and the query are to be compared by coded
    // line.
    const Table lines =
        context.folder().read(u"templ487", {.where = [](ConstRow line) { return !line[ctr].trimmed().isEmpty(); }});
    Table directory = context.folder().structure(u"org");
    Table rows = context.folder().structure(u"k_387m");
    rows.add_column(integer_field(sv_id));
    for (int id = 1; id <= members; ++id) {
        // Levels run from 2 to 5: members 1, 2, 3 and 4 get 3, 4, 5 and 2, which makes 125 members
        // of each.
        const int level = 2 + id % 4;
        directory.append(
            {{col::id, id}, {col::inn, QString::number(9'801'000'000 + id)}, {col::plat_mark, "БД"}, {sv_id, level}});
        for (ConstRow line : lines) {
            const Decimal amount = Decimal::scaled(id * 1000 + line[col::str_num], 2);
            rows.append({{col::org_id, id},
                         {col::month_n, month},
                         {col::str_num, line[col::str_num]},
                         {ctr, line[ctr]},
                         {c4, amount},
                         {f4, amount / 10},
                         {c5, amount / 2},
                         {f5, amount / 20},
                         {c7, amount / 100},
                         {c27, amount / 200},
                         {sv_id, level}});
        }
    }
    // Number 501 is the budget that the report is made for; it gets no rows of its own.
    directory.append({{col::id, members + 1}, {col::inn, "9801"}, {col::plat_mark, "БД"}, {ColumnName(u"krn"), "0"}});
    context.settings.qmembase.month_bas = month;
    context.settings.qmembase.set_type(OrganisationType::budgets, BudgetLevel::none);
    context.settings.qmembud.kodb_bud = "9801";
    // The level was added to the rows only for the CSV file and is no column of the stored table,
    // so it is dropped here. Both tables go in as one transaction.
    context.folder().transact([&](Transaction& change) {
        change.append(u"org", directory);
        change.append(u"k_387m", rows.without({sv_id}));
    });
    context.rebuild_forms();
    const QString csv = station.path() + "/members.csv";
    write_csv(csv, rows);

    const Work ours = [&] {
        const auto report = make_report(context, context.forms().at(u"0503487"), {members + 1, month, Caller::batch});
        report->load();
        report->calculate();
        // A report that consolidated nothing would be quick and would seem to meet the target, so
        // some line must have amounts in both columns.
        if (!report->rows().any([](ConstRow line) { return line[c19] != 0 && line[c23] != 0; }))
            state.SkipWithError("nothing was consolidated");
    };
    QString sums;
    // Four levels by four columns give 16 sums; the loop below adds three by four, 12 more, with
    // the sign turned. Level 2 has no part in those.
    for (const int level : {2, 3, 4, 5}) {
        for (const char* column : {"c4", "f4", "c5", "f5"})
            sums += u", sum(case when sv_id = %1 then %2 end)"_s.arg(level).arg(column);
    }
    for (const int level : {3, 4, 5}) {
        for (const char* column : {"c7", "c8", "c27", "c28"})
            sums += u", -sum(case when sv_id = %1 then %2 end)"_s.arg(level).arg(column);
    }
    const QString query = "select ctr" + sums + " from m group by ctr;";
    // The shell imports the file anew in each round, just as the report is made and loaded anew.
    // The target of 1 asks for no more time than the shell takes.
    report_ratio(
        state, ours, [&] { run_sqlite(import_csv(csv, "m") + query); }, 1);
}
ZELMINA_BENCHMARK(consolidate_reference_table_of_500_budgets_by_level);

}  // namespace
}  // namespace zelmina::bench
