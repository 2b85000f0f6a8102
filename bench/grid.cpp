#include "ui/grid/grid.h"

#include <QScrollBar>
#include <QTableView>

#include "measure.h"

namespace zelmina::bench {
namespace {

void fill(Grid& grid, int size) {
    Table rows{text_field(col::k_name, 60), text_field(col::kod, 20), amount_field(col::plan), amount_field(col::fact)};
    for (int row = 0; row < size; ++row) {
        rows.append({{col::k_name, u"Показатель %1"_s.arg(row)},
                     {col::kod, QString::number(row).rightJustified(20, u'0')},
                     {col::plan, Decimal::scaled(row * 7919LL, 2)},
                     {col::fact, row}});
    }
    grid.set_content(rows, plain_columns(rows));
    grid.resize(1000, 640);
    grid.show();
}

void scroll_through(Grid& grid) {
    constexpr int screens = 200;
    QScrollBar* bar = grid.view()->verticalScrollBar();
    for (int screen = 1; screen <= screens; ++screen) {
        bar->setValue(bar->maximum() * screen / screens);
        grid.grab();
    }
}

// A screen of 50,000 rows costs no more than one of 500.
void scroll_grid(benchmark::State& state) {
    Grid large, small;
    fill(large, 50'000);
    fill(small, 500);
    report_ratio(
        state, [&] { scroll_through(large); }, [&] { scroll_through(small); }, 1.2);
}
ZELMINA_BENCHMARK(scroll_grid);

}  // namespace
}  // namespace zelmina::bench
