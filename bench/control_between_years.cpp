// The control against last year grows with the number of organisations, and no faster: 500 against 250. Each
// table of each year is read once.

#include "control/control.h"
#include "control/formula_control.h"
#include "measure.h"
#include "quiet_station.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina::bench {
namespace {

constexpr int lines_in_balance = 200, most_organisations = 500;

// Last year's December closing is this year's opening, but for line 1.
void fill_years(QuietStation& station, int organisations) {
    using namespace control_col;
    Context& context = station.context();
    const QString last_path = station.path() + "/last";
    YearFolder last_year(make_folder(last_path), {.durable = false});
    context.settings.qmembase.puthpg_bas = last_path;

    Table directory = context.folder().structure(u"org");
    for (int id = 1; id <= organisations; ++id) {
        directory.append({{col::id, id}, {col::inn, QString::number(9800000000 + id)}, {col::plat_mark, "БД"}});
    }
    const auto balance = [&](int month, const AmountColumn& column, int moved) {
        Table rows = context.folder().structure(u"k_130");
        for (int id = 1; id <= organisations; ++id) {
            // Last year the organisations stood in the other order.
            const int own = moved ? organisations + 1 - id : id;
            for (int line = 1; line <= lines_in_balance; ++line) {
                rows.append({{col::org_id, own},
                             {col::month_n, month},
                             {col::str_num, line},
                             {column, id * line + (moved && line == 1)}});
            }
        }
        return rows;
    };
    Table last_directory = directory;
    for (Row row : last_directory) row[col::id] = organisations + 1 - row[col::id];
    last_year.transact([&](Transaction& change) {
        for (const QStringView table : {u"org", u"k_130", u"k1_324", u"k_190"}) {
            change.create(table, context.folder().structure(table));
        }
        change.replace(u"org", {}, last_directory);
        change.replace(u"k_130", {}, balance(12, col::c[6], true));
    });

    Table formulas = context.folder().structure(mdkgod);
    for (int line = 1; line <= lines_in_balance; ++line) {
        for (const auto& [period, column, relation] : {std::tuple{"1", "3", "+"}, std::tuple{"0", "6", "="}}) {
            formulas.append({{nin, int(formulas.size()) + 1},
                             {nn, line},
                             {bn, "1"},
                             {kv, "г"},
                             {vidbud, "1"},
                             {kodf, "f_130"},
                             {ngod, period},
                             {nstr, QString::number(line)},
                             {ngr, column},
                             {control_col::signal, relation}});
        }
    }
    context.folder().transact([&](Transaction& change) {
        change.replace(u"org", {}, directory);
        change.replace(u"k_130", {}, balance(context.ReportMonth(), col::c[3], false));
        change.replace(mdkgod, {}, formulas);
    });
}

void control_between_years_of_many_organisations(benchmark::State& state) {
    QuietStation large, small;
    fill_years(large, most_organisations);
    fill_years(small, most_organisations / 2);

    const auto control = [&](QuietStation& station) {
        const Context& context = station.context();
        AskingSink sink(context.dialogs());
        const ControlResult result =
            mdkprgod(context, {ControlPeriod::annual, Organisations(context.folder()).all()}, sink);
        if (result.rows.count(is_deviation_row) != Organisations(context.folder()).all().size() + 1) {
            state.SkipWithError("the control did not find the deviations");
        }
    };
    report_ratio(
        state, [&] { control(large); }, [&] { control(small); }, 2.3);
}
ZELMINA_BENCHMARK(control_between_years_of_many_organisations);

}  // namespace
}  // namespace zelmina::bench
