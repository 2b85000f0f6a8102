#include "ui/main/report_columns.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include "app/codes.h"

#include "ui/grid/column_widths.h"
#include "ui/grid/grid.h"
#include "ui/support/user.h"

namespace zelmina {
namespace {

constexpr int laptop = 1366;
constexpr int organisations_panel = laptop * 2 / 7;  // as the main window opens on such a screen

// A form of a long name, its line's code and six amounts, as a balance asks for them.
GridColumns balance_columns() {
    GridColumns columns{{.column = col::k_name, .caption = "1.Наименование показателя", .width = 254, .frozen = true},
                        {.column = col::kod, .caption = "2.Код строки", .width = 30, .frozen = true}};
    for (int number = 3; number <= 8; ++number) {
        columns.push_back({.column = col::c[number],
                           .caption = u"%1.Итого на конец отчетного периода"_s.arg(number),
                           .width = 100,
                           .mask = sum_input_mask.toString()});
    }
    return columns;
}

struct Look {
    int total, view, name;
    std::vector<int> amounts;
};

Look look_at(Grid& grid, int width) {
    grid.resize(width, 400);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    Look look{0, grid.view()->viewport()->width(), grid.column_width(0), {}};
    for (int column = 0; column < grid.model().columnCount(); ++column) {
        look.total += grid.column_width(column);
        if (column >= 2) look.amounts.push_back(grid.column_width(column));
    }
    return look;
}

// On a laptop's screen, beside the organisations' panel, every amount of a wide form is in sight and whole: the name
// gives way to them, cut with "…" and read whole in its tooltip, and where there is room it takes it all.
TEST(ReportColumnsTest, OnALaptopsScreenTheNameGivesWayToTheAmounts) {
    Grid grid;
    const QString name = u"Расчеты по принятым обязательствам (стр. 410 + стр. 420 + стр. 430 + стр. 440)"_s;
    Fields fields{text_field(col::k_name, 254), text_field(col::kod, 3)};
    for (int number = 3; number <= 8; ++number) fields.push_back(amount_field(col::c[number]));
    grid.set_content(table_of(fields, {name.toStdString() + "|400|99999999999999.99|-999999999.99|0|0|0|0"}),
                     balance_columns());
    let_name_give_way(grid);
    show_window(grid);
    const QFontMetrics metrics = grid.view()->fontMetrics();
    const int cell_margins = 2 * 4;

    const Look laptop_look = look_at(grid, laptop - organisations_panel);
    EXPECT_LE(laptop_look.total, laptop_look.view) << "no sideways scroll";
    EXPECT_LT(laptop_look.name, 254);
    EXPECT_GE(laptop_look.name, 150) << "a name stays readable";
    EXPECT_GE(laptop_look.amounts[0] - cell_margins, metrics.horizontalAdvance(u"99 999 999 999 999.99"_s));
    for (const int amount : laptop_look.amounts) {
        EXPECT_GE(amount - cell_margins, metrics.horizontalAdvance(u"-999 999 999.99"_s));
    }
    EXPECT_TRUE(fitted_text(name, metrics, laptop_look.name - cell_margins).endsWith(u'…'));

    const Look wide = look_at(grid, 1920 - organisations_panel);
    EXPECT_EQ(wide.total, wide.view);
    EXPECT_GT(wide.name, 254) << "the name takes the room that the figures leave";
    EXPECT_EQ(wide.amounts, laptop_look.amounts) << "the figures keep their widths";

    // Narrower still, the name keeps its least and the figures scroll rather than be cut.
    const Look narrow = look_at(grid, 600);
    EXPECT_EQ(narrow.name, 150);
    EXPECT_EQ(narrow.amounts, laptop_look.amounts);
}

// A balance's list of accounts gives way after its name, down to its first account whole, and takes its room back.
TEST(ReportColumnsTest, ABalancesAccountsGiveWayAfterItsName) {
    Grid grid;
    GridColumns columns = balance_columns();
    columns.insert(columns.begin() + 1, {.column = col::chet, .caption = "Код счета", .width = 70, .frozen = true});
    Fields fields{text_field(col::k_name, 254), text_field(col::chet, 60), text_field(col::kod, 3)};
    for (int number = 3; number <= 8; ++number) fields.push_back(amount_field(col::c[number]));
    const QString accounts = u"010410000,010432000,010434000"_s;
    grid.set_content(table_of(fields, {"Уменьшение стоимости основных средств, всего|" + accounts.toStdString() +
                                       "|20|-999999999.99|-999999999.99|-999999999.99|-999999999.99|"
                                       "-999999999.99|-999999999.99"}),
                     columns);
    let_name_give_way(grid);
    show_window(grid);
    const QFontMetrics metrics = grid.view()->fontMetrics();
    const auto shown_accounts = [&](int width) {
        grid.resize(width, 400);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        int total = 0;
        for (int column = 0; column < grid.model().columnCount(); ++column) total += grid.column_width(column);
        return std::pair(total - grid.view()->viewport()->width(),
                         fitted_text(accounts, metrics, grid.column_width(1) - 8));
    };

    const auto [laptop_overflow, laptop_accounts] = shown_accounts(laptop - organisations_panel);
    EXPECT_LE(laptop_overflow, 0) << "no sideways scroll";
    EXPECT_EQ(grid.column_width(0), 150);
    EXPECT_EQ(laptop_accounts, u"010410000,…"_s);
    const auto [wide_overflow, wide_accounts] = shown_accounts(1920 - organisations_panel);
    EXPECT_EQ(wide_overflow, 0);
    EXPECT_TRUE(wide_accounts.startsWith(u"010410000,010432000"_s)) << "the accounts take their room back";
    EXPECT_EQ(shown_accounts(laptop - organisations_panel).second, laptop_accounts);
}

}  // namespace
}  // namespace zelmina
