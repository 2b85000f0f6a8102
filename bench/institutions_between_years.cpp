// The control of the institutions' forms against last year grows with the number of institutions, and no faster:
// 500 against 250, each with its state assignment and its income-generating activity.

#include "control/control.h"
#include "control/institution_control.h"
#include "measure.h"
#include "storage/year_folder.h"
#include "two_years.h"

namespace zelmina::bench {
namespace {

constexpr int most_institutions = 500;

// Institution n has the ids 2n - 1 (its state assignment) and 2n; the rows are of its state assignment.
void fill_years(QuietStation& station, int institutions) {
    const SupportKinds kinds(station.context().folder());
    const QString base = kinds.plat_mark(Funding::state_assignment), own = kinds.plat_mark(Funding::own_income);
    Table directory = station.context().folder().structure(u"org");
    std::vector<Holding> holdings;
    for (int n = 1; n <= institutions; ++n) {
        const QString inn = QString::number(9800000000 + n);
        directory.append({{col::id, 2 * n - 1}, {col::inn, inn}, {col::plat_mark, base}});
        directory.append({{col::id, 2 * n}, {col::inn, inn}, {col::plat_mark, own}});
        holdings.push_back({.this_year = 2 * n - 1, .last_year = 2 * n - 1, .factor = n});
    }
    const TwoYears years{.formulas = mdkgod33_table,
                         .kodf = "f_730",
                         .balance = u"k_730",
                         .line = ColumnName(u"str_kod"),
                         .opening = 3,
                         .closing = 7,
                         .lines = 60,
                         .also_last_year = {u"k_830", u"k_790"}};
    fill_two_years(station, years, directory, directory, holdings);
}

void institutions_between_years(benchmark::State& state) {
    time_against_half(state, mdkgod33, fill_years, most_institutions, 2.3);
}
ZELMINA_BENCHMARK(institutions_between_years);

}  // namespace
}  // namespace zelmina::bench
