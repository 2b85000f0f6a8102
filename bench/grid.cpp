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

// A form whose names break into lines beside the frozen name, as on a laptop's screen.
void fill_named(Grid& grid, int size) {
    const std::array amounts{col::c[4], col::c[5], col::c[6], col::c[7], col::c[8], col::c[9]};
    Table rows{text_field(col::k_name, 254)};
    for (const ColumnName& amount : amounts) rows.add_column(amount_field(amount));
    for (int row = 0; row < size; ++row) {
        const Row line = rows.append(
            {{col::k_name, u"Доходы от оказания платных услуг (работ), компенсации затрат, строка %1"_s.arg(row)}});
        for (const ColumnName& amount : amounts) line.set(amount, Decimal::scaled(row * 7919LL, 2));
    }
    GridColumns columns{
        {.column = col::k_name, .caption = "Наименование", .width = 150, .frozen = true, .wraps = true}};
    for (const ColumnName& amount : amounts)
        columns.push_back({.column = amount, .caption = amount.name(), .width = 160});
    grid.set_content(rows, columns);
    grid.set_frozen(true);
    grid.resize(700, 640);
    grid.show();
}

// Sideways through the figures and down through the lines.
void walk_named(Grid& grid) {
    for (int step = 0; step < 20; ++step) {
        grid.findChild<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly)->setValue(step % 5);
        QScrollBar* bar = grid.view()->verticalScrollBar();
        bar->setValue(bar->maximum() * step / 20);
        grid.grab();
    }
}

// Among names of several lines, a screen of 5,000 rows costs no more than one of 500, sideways or down.
void scroll_wrapped_names(benchmark::State& state) {
    Grid large, small;
    fill_named(large, 5'000);
    fill_named(small, 500);
    report_ratio(
        state, [&] { walk_named(large); }, [&] { walk_named(small); }, 1.2);
}
ZELMINA_BENCHMARK(scroll_wrapped_names);

}  // namespace
}  // namespace zelmina::bench
