// The control against last year grows with the number of organisations, and no faster: 500 against 250. Each
// table of each year is read once.

#include "control/control.h"
#include "control/formula_control.h"
#include "measure.h"
#include "storage/year_folder.h"
#include "two_years.h"

namespace zelmina::bench {
namespace {

constexpr int most_organisations = 500;

// Last year the organisations stood in the other order.
void fill_years(QuietStation& station, int organisations) {
    Table directory = station.context().folder().structure(u"org");
    std::vector<Holding> holdings;
    for (int id = 1; id <= organisations; ++id) {
        directory.append({{col::id, id}, {col::inn, QString::number(9800000000 + id)}, {col::plat_mark, "БД"}});
        holdings.push_back({.this_year = id, .last_year = organisations + 1 - id, .factor = id});
    }
    Table last_directory = directory;
    for (Row row : last_directory) row[col::id] = organisations + 1 - row[col::id];
    const TwoYears years{.formulas = mdkgod,
                         .kodf = "f_130",
                         .balance = u"k_130",
                         .line = col::str_num,
                         .opening = 3,
                         .closing = 6,
                         .lines = 200,
                         .also_last_year = {u"k1_324", u"k_190"}};
    fill_two_years(station, years, directory, last_directory, holdings);
}

void control_between_years_of_many_organisations(benchmark::State& state) {
    time_against_half(state, mdkprgod, fill_years, most_organisations, 2.3);
}
ZELMINA_BENCHMARK(control_between_years_of_many_organisations);

}  // namespace
}  // namespace zelmina::bench
