#include "ui/main/report_columns.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <numeric>

#include "app/codes.h"

#include "ui/grid/column_widths.h"
#include "ui/grid/grid.h"
#include "ui/grid/grid_header.h"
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

    // Narrower still, the name keeps its least and the figures, given no narrower than their widest amounts, scroll
    // rather than be cut.
    const Look narrow = look_at(grid, 600);
    EXPECT_EQ(narrow.name, 150);
    EXPECT_GE(narrow.amounts[0] - cell_margins, metrics.horizontalAdvance(u"99 999 999 999 999.99"_s));
    for (const int amount : narrow.amounts) {
        EXPECT_GE(amount - cell_margins, metrics.horizontalAdvance(u"-999 999 999.99"_s));
    }
    EXPECT_EQ(look_at(grid, laptop - organisations_panel).amounts, laptop_look.amounts) << "and take it back";
}

// A balance's list of accounts gives way after its name, down to its first account whole, gives the name what it holds
// beyond that account, and takes its room back.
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
    EXPECT_EQ(laptop_overflow, 0) << "no sideways scroll, and the name takes what is left";
    EXPECT_EQ(laptop_accounts, u"010410000,…"_s);
    // The cut list keeps no room that shows nothing more: its first account and the mark of the cut, or its caption's
    // longest word. The name reads on fewer lines with the rest.
    const int cell_room = grid.column_width(1) - 2 * 4 - 1;
    EXPECT_GE(cell_room, metrics.horizontalAdvance(u"010410000,…"_s));
    EXPECT_LT(cell_room,
              std::max(metrics.horizontalAdvance(u"010410000,…"_s) + 2, metrics.horizontalAdvance(u"счета"_s) + 2 * 4));
    EXPECT_GT(grid.column_width(0), 150);
    const auto [wide_overflow, wide_accounts] = shown_accounts(1920 - organisations_panel);
    EXPECT_EQ(wide_overflow, 0);
    EXPECT_TRUE(wide_accounts.startsWith(u"010410000,010432000"_s)) << "the accounts take their room back";
    EXPECT_EQ(shown_accounts(laptop - organisations_panel).second, laptop_accounts);
}

// 0503737 of an institution: the section, the name, two codes and seven amounts, as wide as the form asks for them.
GridColumns plan_execution_columns() {
    GridColumns columns{{.column = col::rasdel, .caption = "Раздел", .width = 30, .frozen = true},
                        {.column = col::k_name, .caption = "1.Наименование показателя", .width = 200, .frozen = true},
                        {.column = col::str_num, .caption = "2.Код строки", .width = 50, .frozen = true},
                        {.column = col::kod, .caption = "3.Код аналитики", .width = 50, .frozen = true}};
    const QStringList captions{"4.Утверждено плановых назначений",   "5.Исполнено через лицевые счета",
                               "6.Исполнено через банковские счета", "7.Исполнено через кассу учреждения",
                               "8.Исполнено некассовыми операциями", "9.Итого исполнено",
                               "10.Не исполнено плановых назначений"};
    for (int number = 4; number <= 10; ++number) {
        columns.push_back({.column = col::c[number],
                           .caption = captions[number - 4],
                           .width = 100,
                           .mask = sum_input_mask.toString()});
    }
    return columns;
}

// At 1366 pixels the report beside the organisations' panel is given 958: the window's margins and the splitter's
// handle take the rest.
constexpr int laptop_report = laptop - 2 * 6 - organisations_panel - 6;

// A wide form at 1366 pixels: the name gives way down to its least, then every other column down to its widest value
// and the longest word of its caption, which breaks into more lines only between words; each amount keeps room for
// hundreds of millions, and a larger one widens its column. So 0503737 shows its columns 4 to 9 whole beside the
// organisations' panel, and takes the room back where the window has it.
TEST(ReportColumnsTest, AWideFormsColumnsGiveWayDownToTheirValuesAndTheirCaptionsWords) {
    Grid grid;
    Fields fields{integer_field(col::rasdel), text_field(col::k_name, 254), integer_field(col::str_num),
                  text_field(col::kod, 10)};
    for (int number = 4; number <= 10; ++number) fields.push_back(amount_field(col::c[number]));
    const std::string line = "2|Прочая закупка товаров, работ и услуг|200|244|209000|138172.3|0|0|0|138172.3|70827.7";
    grid.set_content(table_of(fields, Lines(33, line)), plan_execution_columns());
    let_name_give_way(grid);
    show_window(grid);
    const QFontMetrics metrics = grid.view()->fontMetrics();
    const int header_margins = 2 * 3, cell_margins = 2 * 4 + 1;  // and the grid's line
    const auto widths = [&](int width) {
        grid.resize(width, 600);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        std::vector<int> found;
        for (int column = 0; column < grid.model().columnCount(); ++column) found.push_back(grid.column_width(column));
        return found;
    };
    const auto words_fit = [&](const std::vector<int>& found) {
        QStringList broken;
        for (int column = 0; column < int(found.size()); ++column) {
            const QString caption = header_caption(grid.model().columns()[column].caption);
            const int room = found[column] - header_margins;
            const QRect laid = metrics.boundingRect(0, 0, room, 0, Qt::TextWordWrap, caption);
            if (laid.width() > room || laid.height() > 6 * metrics.lineSpacing()) broken << caption;
        }
        return broken;
    };
    const QString reserve = u"-999 999 999.99"_s;

    const std::vector<int> laptop_widths = widths(laptop_report);
    EXPECT_EQ(laptop_widths[1], 150) << "the name at its least";
    EXPECT_EQ(laptop_widths[0], metrics.horizontalAdvance(u"Раздел"_s) + header_margins);
    EXPECT_EQ(laptop_widths[2],
              std::max(metrics.horizontalAdvance(u"2.Код"_s), metrics.horizontalAdvance(u"строки"_s)) + header_margins);
    EXPECT_EQ(laptop_widths[3], metrics.horizontalAdvance(u"аналитики"_s) + header_margins);
    for (int column = 4; column < 11; ++column) {
        EXPECT_EQ(laptop_widths[column], metrics.horizontalAdvance(reserve) + cell_margins) << "column " << column;
        EXPECT_EQ(fitted_text(reserve, metrics, laptop_widths[column] - cell_margins), reserve);
    }
    EXPECT_THAT(words_fit(laptop_widths), IsEmpty());
    const int to_column_9 = std::accumulate(laptop_widths.begin(), laptop_widths.begin() + 10, 0);
    EXPECT_LE(to_column_9, grid.view()->viewport()->width()) << "columns 4 to 9 whole in sight";

    // A figure beyond the hundreds of millions widens its column, whole.
    Lines larger(33, line);
    larger[0] = "1|Доходы, всего|10||99999999999999.99|0|0|0|0|0|99999999999999.99";
    grid.update_rows(table_of(fields, larger));
    const std::vector<int> grown = widths(laptop_report);
    EXPECT_EQ(grown[4], metrics.horizontalAdvance(u"99 999 999 999 999.99"_s) + cell_margins);
    EXPECT_EQ(grown[5], laptop_widths[5]);

    // Where the window has room, every column is as wide as the form asks, and the name takes the rest.
    const std::vector<int> wide = widths(1920 - 2 * 6 - 520 - 6);
    EXPECT_GT(wide[1], 200);
    EXPECT_GT(wide[0], laptop_widths[0]);
    EXPECT_GT(wide[5], laptop_widths[5]);
    EXPECT_EQ(std::accumulate(wide.begin(), wide.end(), 0), grid.view()->viewport()->width());
    EXPECT_THAT(words_fit(wide), IsEmpty());

    // An empty form has no values to go by: its codes keep their room for the first ones typed.
    grid.set_content(table_of(fields, {}), plan_execution_columns());
    EXPECT_EQ(widths(laptop_report)[3], wide[3]);

    // So does a column to type into that is blank in every line; one that nobody types into gives way to its caption.
    GridColumns typed = plan_execution_columns();
    typed[3].editable = always;
    const Lines uncoded(33, "2|Прочая закупка товаров, работ и услуг|200||209000|138172.3|0|0|0|138172.3|70827.7");
    grid.set_content(table_of(fields, uncoded), typed);
    EXPECT_EQ(widths(laptop_report)[3], wide[3]);
    grid.set_content(table_of(fields, uncoded), plan_execution_columns());
    EXPECT_EQ(widths(laptop_report)[3], metrics.horizontalAdvance(u"аналитики"_s) + header_margins);
}

}  // namespace
}  // namespace zelmina
