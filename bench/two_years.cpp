#include "two_years.h"

#include "control/formulas.h"
#include "measure.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina::bench {
namespace {

Table balance(const Table& structure, const TwoYears& years, const std::vector<Holding>& holdings, bool last_year,
              int month) {
    Table rows = structure;
    // Forms keep the line number as text or as a number, so the value is built to suit the column.
    const bool is_text = rows.field(years.line).is_text();
    const AmountColumn column = col::c[last_year ? years.closing : years.opening];
    for (const Holding& holding : holdings) {
        for (int line = 1; line <= years.lines; ++line) {
            rows.append({{col::org_id, last_year ? holding.last_year : holding.this_year},
                         {col::month_n, month},
                         {years.line, is_text ? Value(QString::number(line)) : Value(line)},
                         {column, holding.factor * line + (last_year && line == 1)}});
        }
    }
    return rows;
}

}  // namespace

void fill_two_years(QuietStation& station, const TwoYears& years, const Table& directory, const Table& last_directory,
                    const std::vector<Holding>& holdings) {
    using namespace control_col;
    Context& context = station.context();
    const QString last_path = station.path() + "/last";
    YearFolder last_year(make_folder(last_path), {.durable = false});
    context.settings.qmembase.puthpg_bas = last_path;

    // Both years use this year's structure of the balance, so the rows of balance() fit either
    // folder.
    const Table structure = context.folder().structure(years.balance);
    last_year.transact([&](Transaction& change) {
        std::vector<QStringView> tables{u"org", years.balance};
        tables.insert(tables.end(), years.also_last_year.begin(), years.also_last_year.end());
        // The tables are created before the replacements below fill two of them. Those from
        // also_last_year stay empty.
        for (const QStringView table : tables) change.create(table, context.folder().structure(table));
        change.replace(u"org", {}, last_directory);
        change.replace(years.balance, {}, balance(structure, years, holdings, true, 12));
    });

    Table formulas = context.folder().structure(years.formulas);
    const QString opening = QString::number(years.opening), closing = QString::number(years.closing);
    for (int line = 1; line <= years.lines; ++line) {
        for (const auto& [period, column, relation] : {std::tuple{"1", opening, "+"}, std::tuple{"0", closing, "="}}) {
            formulas.append({{nin, int(formulas.size()) + 1},
                             {nn, line},
                             {bn, "1"},
                             {kv, "г"},
                             {vidbud, "1"},
                             {kodf, years.kodf},
                             {ngod, period},
                             {nstr, QString::number(line)},
                             {ngr, column},
                             {control_col::signal, relation}});
        }
    }
    context.folder().transact([&](Transaction& change) {
        change.replace(u"org", {}, directory);
        change.replace(years.balance, {}, balance(structure, years, holdings, false, context.ReportMonth()));
        change.replace(years.formulas, {}, formulas);
    });
}

void time_against_half(benchmark::State& state, ControlOfYears control, void (*fill)(QuietStation&, int organisations),
                       int most, double target) {
    QuietStation large, small;
    // Filling happens here, outside the two functions handed to report_ratio(). The half is an
    // integer division, so 5 organisations are compared with 2.
    fill(large, most);
    fill(small, most / 2);
    const auto run = [&](QuietStation& station, int organisations) {
        const Context& context = station.context();
        AskingSink sink(context.dialogs());
        const ControlResult result =
            control(context, {ControlPeriod::annual, Organisations(context.folder()).all()}, sink);
        // One deviation for each organisation and one for the total: 100 organisations must give
        // 101.
        if (result.rows.count(is_deviation_row) != std::size_t(organisations) + 1) {
            state.SkipWithError("the control did not find the deviations");
        }
    };
    report_ratio(
        state, [&] { run(large, most); }, [&] { run(small, most / 2); }, target);
}

}  // namespace zelmina::bench
