// The control of the institutions' forms against last year grows with the number of institutions, and no faster:
// 500 against 250, each with its state assignment and its income-generating activity.

#include "control/control.h"
#include "control/formula_control.h"
#include "control/institution_control.h"
#include "measure.h"
#include "quiet_station.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina::bench {
namespace {

constexpr int lines_in_balance = 60, most_institutions = 500;

// Last year's December closing is this year's opening, but for line 1.
void fill_years(QuietStation& station, int institutions) {
    using namespace control_col;
    Context& context = station.context();
    const QString last_path = station.path() + "/last";
    YearFolder last_year(make_folder(last_path), {.durable = false});
    context.settings.qmembase.puthpg_bas = last_path;
    const SupportKinds kinds(context.folder());
    const QString base = kinds.plat_mark(Funding::state_assignment), own = kinds.plat_mark(Funding::own_income);

    // Institution n has the ids 2n - 1 (its state assignment) and 2n.
    Table directory = context.folder().structure(u"org");
    for (int n = 1; n <= institutions; ++n) {
        const QString inn = QString::number(9800000000 + n);
        directory.append({{col::id, 2 * n - 1}, {col::inn, inn}, {col::plat_mark, base}});
        directory.append({{col::id, 2 * n}, {col::inn, inn}, {col::plat_mark, own}});
    }
    const auto balance = [&](int month, const AmountColumn& column, bool last) {
        Table rows = context.folder().structure(u"k_730");
        for (int n = 1; n <= institutions; ++n) {
            for (int line = 1; line <= lines_in_balance; ++line) {
                rows.append({{col::org_id, 2 * n - 1},
                             {col::month_n, month},
                             {TextColumn(u"str_kod"), QString::number(line)},
                             {column, n * line + (last && line == 1)}});
            }
        }
        return rows;
    };
    last_year.transact([&](Transaction& change) {
        for (const QStringView table : {u"org", u"k_730", u"k_830", u"k_790"}) {
            change.create(table, context.folder().structure(table));
        }
        change.replace(u"org", {}, directory);
        change.replace(u"k_730", {}, balance(12, col::c[7], true));
    });

    Table formulas = context.folder().structure(mdkgod33_table);
    for (int line = 1; line <= lines_in_balance; ++line) {
        for (const auto& [period, column, relation] : {std::tuple{"1", "3", "+"}, std::tuple{"0", "7", "="}}) {
            formulas.append({{nin, int(formulas.size()) + 1},
                             {nn, line},
                             {bn, "1"},
                             {kv, "г"},
                             {vidbud, "1"},
                             {kodf, "f_730"},
                             {ngod, period},
                             {nstr, QString::number(line)},
                             {ngr, column},
                             {control_col::signal, relation}});
        }
    }
    context.folder().transact([&](Transaction& change) {
        change.replace(u"org", {}, directory);
        change.replace(u"k_730", {}, balance(context.ReportMonth(), col::c[3], false));
        change.replace(mdkgod33_table, {}, formulas);
    });
}

void institutions_between_years(benchmark::State& state) {
    QuietStation large, small;
    fill_years(large, most_institutions);
    fill_years(small, most_institutions / 2);

    const auto control = [&](QuietStation& station, int institutions) {
        const Context& context = station.context();
        AskingSink sink(context.dialogs());
        const ControlResult result =
            mdkgod33(context, {ControlPeriod::annual, Organisations(context.folder()).all()}, sink);
        // Line 1 of every institution, and of their total.
        if (result.rows.count(is_deviation_row) != std::size_t(institutions) + 1) {
            state.SkipWithError("the control did not find the deviations");
        }
    };
    report_ratio(
        state, [&] { control(large, most_institutions); }, [&] { control(small, most_institutions / 2); }, 2.3);
}
ZELMINA_BENCHMARK(institutions_between_years);

}  // namespace
}  // namespace zelmina::bench
