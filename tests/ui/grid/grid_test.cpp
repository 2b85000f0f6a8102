#include "ui/grid/grid.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextLayout>
#include <QVBoxLayout>

#include <QTableView>
#include <QTest>
#include "ui/common/tool_bar.h"
#include "ui/grid/column_widths.h"
#include "ui/grid/filter_dialog.h"
#include "ui/grid/grid_header.h"
#include "ui/grid/grid_model.h"
#include "ui/grid/list_tools.h"
#include "ui/grid/to_excel.h"
#include "ui/support/user.h"

namespace zelmina {
namespace {

constexpr FlagColumn chosen{u"chosen"};

bool is_detail(ConstRow row) {
    return !row[col::calc_mark];
}

class GridTest : public testing::Test {
protected:
    GridTest() {
        const auto last_code = [](ConstRow row) { return row[col::kod] == u"3450"; };
        grid.set_content(
            table_of({text_field(col::kod, 4), amount_field(col::plan), amount_field(col::fact),
                      logical_field(col::calc_mark), logical_field(chosen)},
                     {"Итог|1515.5|5|T|NULL", "1245|1500.5|0|F|F", "2R01|15|5|F|T", "3450|0|7|F|F"}),
            {{.column = col::kod, .caption = "Код", .mask = "9 999", .frozen = true},
             {.column = col::plan, .caption = "План", .in_units = true, .editable = is_detail},
             {.column = col::saldo, .caption = "Нет в таблице"},
             {.column = col::fact, .caption = "Факт", .in_units = true, .editable = is_detail, .blocked = last_code}});
        grid.on_edit = [this](const GridEdit& edit) {
            if (edit.value == Value(13)) throw Error("Нельзя");
            edits.push_back(u"%1 %2 %3"_s.arg(edit.row).arg(edit.column.name(), edit.value.to_string()).toStdString());
        };
        show_window(grid);
    }

    Lines codes() const { return shown_lines(grid, {col::kod}); }

    // A name that breaks into lines, 300 pixels asked, beside two columns to type into of 200 each.
    void show_name_beside_two_entries(const std::string& name) {
        grid.set_content(table_of({text_field(col::k_name, 254), text_field(col::kod, 254), text_field(col::chet, 254)},
                                  {name + "||"}),
                         {{.column = col::k_name, .caption = "Наименование", .width = 300, .wraps = true},
                          {.column = col::kod, .caption = "Мероприятие", .width = 200, .editable = always},
                          {.column = col::chet, .caption = "Продолжение", .width = 200, .editable = always}});
    }

    // Resizes the grid so that its view, where the columns go, is `width` wide, and returns that width.
    int view_of(int width) {
        grid.resize(900, 300);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        grid.resize(900 + width - grid.view()->viewport()->width(), 300);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return grid.view()->viewport()->width();
    }

    Modals modals;
    Grid grid;
    Lines edits;
};

TEST_F(GridTest, TypingAndEnterWalkTheEditableCellsAndReportSourceRows) {
    grid.set_current(0, col::plan);
    grid.tools().sort->trigger();
    ASSERT_THAT(codes(), ElementsAre("3 450", "2 R01", "1 245", "Итог"));

    grid.set_current(3, col::plan);
    type(grid, "1 234,567\n");  // the third decimal is not taken; the blocked cell is passed
    type(grid, "-.5\n\n");
    type(grid, "13\n");  // refused by the owner
    type(grid, "9");
    grid.finish_editing();
    grid.set_current(0, col::plan);
    type(grid, "1\n");  // a total line

    EXPECT_THAT(edits, ElementsAre("3 plan 1234.56", "2 plan -0.5", "1 fact 9"));
    EXPECT_THAT(modals.messages, ElementsAre("Прерывание: Нельзя"));
    EXPECT_THAT(shown_lines(grid),
                ElementsAre("3 450|1 234.56|-", "2 R01|-0.50|5.00", "1 245|1 500.50|9.00", "Итог|1 515.50|5.00"));
}

// Alt+Down does what a double click on the current cell does, so that a code is picked from the keyboard.
TEST_F(GridTest, AltDownActsAsADoubleClickOnTheCurrentCell) {
    grid.set_content(table_of({text_field(col::kod, 20), amount_field(col::plan)}, {"245|1.00", "246|2.00"}),
                     {{.column = col::kod, .caption = "Код"}, {.column = col::plan, .caption = "План"}});
    std::vector<std::string> clicks;
    grid.on_double_click = [&](std::size_t row, const GridColumn& column) {
        clicks.push_back(std::to_string(row) + " " + column.column.name().toStdString());
        return true;
    };
    show_window(grid);
    grid.set_current(1, col::kod);
    press_key(*grid.view(), Qt::Key_Down, Qt::AltModifier);
    grid.set_current(0, col::plan);
    press_key(*grid.view(), Qt::Key_Down, Qt::AltModifier);
    press_key(*grid.view(), Qt::Key_Down);
    EXPECT_THAT(clicks, ElementsAre("1 kod", "0 plan"));
    EXPECT_EQ(*grid.current_row(), 1u) << "a plain Down still moves the cursor";
}

// A point typed into a number that has one goes to its kopecks: over a part of the roubles, "600.5" is not 6 005.50.
TEST_F(GridTest, APointTypedWhereTheNumberHasOneGoesToItsKopecks) {
    const auto typed_over = [&](int from, int length, const QString& keys) {
        grid.set_current(1, col::plan);
        press_key(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor) return QString("no editor");
        editor->setSelection(from, length);
        QTest::keyClicks(editor, keys);
        const QString text = editor->text();
        press_key(*editor, Qt::Key_Escape);
        return text;
    };
    EXPECT_EQ(typed_over(0, 4, "600.5"), "600.5");  // 1500.50 with its roubles chosen
    EXPECT_EQ(typed_over(4, 0, ",25"), "1500.25");  // the cursor before the point
    EXPECT_EQ(typed_over(5, 2, ".7"), "1500.7");    // the kopecks chosen, a point among them
    EXPECT_EQ(typed_over(0, 7, "-.5"), "-.5");      // the whole number typed anew keeps its own point
    EXPECT_THAT(edits, IsEmpty());
}

// Tab walks the cells, so the keyboard leaves the grid by Ctrl+Tab, for the next field or the one before.
TEST(GridKeys, CtrlTabLeavesTheGridThatTabWalks) {
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* grid = new Grid(&window);
    auto* after = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* each : std::initializer_list<QWidget*>{before, grid, after}) layout->addWidget(each);
    grid->set_content(table_of({text_field(col::kod, 4), amount_field(col::plan)}, {"1245|1", "3450|2"}),
                      {{.column = col::kod, .caption = "Код"}, {.column = col::plan, .caption = "План"}});
    show_window(window);
    grid->set_current(0, col::kod);
    grid->setFocus();

    press_key(window, Qt::Key_Tab);
    ASSERT_TRUE(grid->current_column());
    EXPECT_EQ(grid->current_column()->column, ColumnName(col::plan));
    press_key(window, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.focusWidget(), after);
    grid->setFocus();
    press_key(window, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.focusWidget(), before);
}

TEST_F(GridTest, CodesBoxesAndChoicesAreEditedAsTheyAreStored) {
    grid.set_content(grid.rows(), {{.column = col::kod, .mask = "9 999", .editable = always},
                                   {.column = chosen, .editable = always},
                                   {.column = col::fact, .editable = always, .choices = {{5, "пять"}, {8, "восемь"}}}});
    grid.set_current(1, col::kod);
    type(grid, "7x89\n \n8\n");
    press_key(grid, Qt::Key_F2);  // a code with a letter survives its editor
    type(grid, "\n");
    grid.set_current(0, chosen);
    type(grid, " ");  // null cannot be ticked

    EXPECT_THAT(edits, ElementsAre("1 kod 789", "1 chosen .T.", "1 fact 8"));
}

TEST_F(GridTest, AValueTooWideForItsCellIsRefusedWithTheReason) {
    grid.set_content(grid.rows(), {{.column = col::kod, .editable = always},
                                   {.column = col::plan, .mask = "999 999 999 999 999.99", .editable = always},
                                   {.column = col::fact, .editable = always}});
    grid.set_current(1, col::kod);
    type(grid, "12345\n");
    grid.set_current(1, col::plan);
    type(grid, "1234567890123456\n");
    grid.set_current(2, col::plan);
    type(grid, "-123456789012345,99\n");
    grid.set_current(1, col::fact);  // the field's own width: 16 digits before the point
    type(grid, "12345678901234567\n");
    grid.set_current(2, col::fact);
    type(grid, "1234567890123456\n");

    EXPECT_THAT(edits, ElementsAre("2 plan -123456789012345.99", "2 fact 1234567890123456"));
    EXPECT_THAT(
        modals.messages,
        ElementsAre("Прерывание: Текст не помещается в ячейку: в ней не более 4 знаков.",
                    "Прерывание: Число 1234567890123456 не помещается в ячейку: в ней не более 15 цифр до запятой.",
                    "Прерывание: Число 12345678901234567 не помещается в ячейку: в ней не более 16 цифр до запятой."));
}

TEST_F(GridTest, UnitsAndFiltersChangeTheViewAndNeverTheRows) {
    const Table before = grid.rows();
    grid.set_units({.thousands = true, .decimals = 2});
    grid.set_base_filter([](ConstRow row) { return row[col::plan] != 0; });
    grid.set_current(1, col::plan);
    type(grid, "5");
    modals.will_drive("План", [](QWidget& window) {
        EXPECT_EQ(window.findChild<QLineEdit*>()->text(), "1.52");  // 1.50 + 0.02, without the total line
        window.close();
    });
    grid.tools().sum->trigger();

    EXPECT_THAT(lines_of(sheet_of(grid.model(), {}).cells),
                ElementsAre("Итог|1.52|0.01", "1 245|1.5|0", "2 R01|0.02|0.01"));
    EXPECT_EQ(grid.rows(), before);
}

// The hints of where a caption may break stay in the header: the sum's window and the quick report name the column
// in plain words.
TEST_F(GridTest, TheSumAndTheQuickReportNameAColumnWithoutItsBreakHints) {
    grid.set_content(table_of({amount_field(col::plan)}, {"1.5", "0.25"}),
                     {{.column = col::plan, .caption = "Кон\u00ADстан\u00ADта \u200Bсчета"}});
    grid.set_current(0, col::plan);
    modals.will_drive("Константа счета", [](QWidget& window) {
        EXPECT_EQ(window.windowTitle(), "Константа счета");
        EXPECT_EQ(window.findChild<QLineEdit*>()->text(), "1.75");
        window.close();
    });
    grid.tools().sum->trigger();

    EXPECT_THAT(sheet_of(grid.model(), {}).captions, ElementsAre("Константа счета"));
}

// The quick report gets a date as a date, which the workbook can order and count by, and a logical box as «да» or
// nothing; texts and figures stay as the grid shows them.
TEST_F(GridTest, TheQuickReportTakesDatesAsDatesAndBoxesAsWords) {
    const ColumnName paid{u"paid"};
    grid.set_content(
        table_of({text_field(col::kod, 4), date_field(paid), logical_field(chosen), amount_field(col::fact)},
                 {"1245|2026-03-31|T|1.5", "2R01||F|0"}),
        {{.column = col::kod, .caption = "Код", .mask = "9 999"},
         {.column = paid, .caption = "Дата"},
         {.column = chosen, .caption = "Выбран"},
         {.column = col::fact, .caption = "Факт"}});
    const GridSheet sheet = sheet_of(grid.model(), "Платежи");
    EXPECT_EQ(sheet.cells.field(ColumnName(u"c2")).kind(), Value::Kind::date);
    EXPECT_EQ(sheet.cells[0].value(1), Value(QDate(2026, 3, 31)));
    EXPECT_TRUE(sheet.cells[1].value(1).is_empty());
    EXPECT_THAT(lines_of(sheet.cells, {ColumnName(u"c1"), ColumnName(u"c3"), ColumnName(u"c4")}),
                ElementsAre("1 245|да|1.5", "2 R01||0"));
}

// In thousands an amount is shown divided and rounded to the decimals chosen; a column out of units keeps its mask.
TEST_F(GridTest, ThousandsTakeTheChosenDecimalsInTheMaskAndTheFigure) {
    const struct {
        int decimals;
        QString mask, shown;
    } cases[] = {
        {0, "9 999 999 999 999", "2"},
        {2, "9 999 999 999 999.99", "1.52"},
        {5, "9 999 999 999 999.99999", "1.51550"},
    };
    const ConstRow total = grid.rows()[0];  // 1515.50 roubles
    for (const auto& [decimals, mask, shown] : cases) {
        grid.set_units({.thousands = true, .decimals = decimals});
        EXPECT_EQ(grid.model().mask(total, 1), mask) << decimals;
        EXPECT_EQ(grid.model().text(total, 1), shown) << decimals;
        EXPECT_EQ(grid.model().mask(total, 0), "9 999") << decimals;
    }
}

// A row that counts people keeps its figure in thousands, under the mask of its column, and takes entry as it is.
TEST_F(GridTest, ARowOutOfUnitsKeepsItsFigureInThousands) {
    grid.set_content(table_of({text_field(col::kod, 4), amount_field(col::plan), logical_field(col::calc_mark)},
                              {"1245|1500.5|F", "2R01|12|F"}),
                     {{.column = col::kod, .caption = "Код"},
                      {.column = col::plan,
                       .caption = "План",
                       .mask = "999 999.99",
                       .in_units = true,
                       .out_of_units = [](ConstRow row) { return row[col::kod] == u"2R01"; },
                       .editable = is_detail}});
    grid.set_units({.thousands = true, .decimals = 1});
    const ConstRow money = grid.rows()[0], people = grid.rows()[1];
    EXPECT_EQ(grid.model().text(money, 1), "1.5");
    EXPECT_EQ(grid.model().text(people, 1), "12.00");
    EXPECT_EQ(grid.model().mask(people, 1), "999 999.99");
    EXPECT_FALSE(grid.model().is_editable(grid.model().index(0, 1)));
    EXPECT_TRUE(grid.model().is_editable(grid.model().index(1, 1)));
}

// The place of the cursor counts the lines in view, not the rows behind a filter.
TEST_F(GridTest, ThePositionCountsTheLinesInView) {
    grid.set_current(3, col::plan);
    EXPECT_EQ(grid.position_text(), "Запись: 4 / 4");
    grid.set_base_filter([](ConstRow row) { return row[col::plan] != 0; });
    grid.set_current(2, col::plan);
    EXPECT_EQ(grid.position_text(), "Запись: 3 / 3");
}

TEST_F(GridTest, FilterDialog) {
    struct Case {
        ColumnName column;
        QString sign, text;
        int position;
        QString button;
        Lines left;
    };
    // Each case starts from the filters that the one before it left.
    for (const Case& each : std::vector<Case>{
             {col::kod, "Найти", "45", 3, "Отменить", {"Итог", "1 245", "2 R01", "3 450"}},
             {col::kod, "Найти", "45", 3, "!", {"1 245"}},
             {col::kod, "Найти", "", 0, "!", {"Итог", "1 245", "2 R01", "3 450"}},
             {col::kod, "Исключить", "2 R", 0, "!", {"Итог", "1 245", "3 450"}},
             {col::plan, "#", "", 0, "!", {"Итог", "1 245"}},
             {col::plan, ">", "1500,5", 0, "!", {"Итог"}},
             {col::kod, "Пусто", "", 0, "!", {}},
             {col::kod, "Отменить", "", 0, "!", {"Итог", "1 245", "2 R01", "3 450"}},
         }) {
        modals.will_drive("Всего записей", [&](QWidget& window) {
            window.findChild<QComboBox*>()->setCurrentText(each.sign);
            window.findChild<QSpinBox*>()->setValue(each.position);
            type(window, each.text);
            save_shot(window, "-filter.png");
            press(window, each.button);
        });
        grid.set_current(1, each.column);
        grid.tools().filter->trigger();
        EXPECT_EQ(codes(), each.left) << each.sign.toStdString() << each.text.toStdString();
    }
}

// While a condition is typed the grid stands on its first line; "!" takes it back to the line of the opening when
// that line is still in view, else leaves it on the first.
TEST_F(GridTest, TheFilterDialogShowsTheFirstLineAndKeepsTheCursorsLineWhenItStaysInView) {
    const auto filter = [&](std::size_t row, const QString& sign, const QString& text) {
        int typing_line = -1;
        modals.will_drive("Всего записей", [&](QWidget& window) {
            window.findChild<QComboBox*>()->setCurrentText(sign);
            type(window, text);
            typing_line = grid.view()->currentIndex().row();
            press(window, "!");
        });
        grid.set_current(row, col::plan);
        grid.tools().filter->trigger();
        return std::pair(typing_line, grid.view()->currentIndex().row());
    };
    // Under "< 1000" the lines are 2 R01 (15.00) and 3 450 (0.00).
    EXPECT_EQ(filter(3, "<", "1000"), std::pair(0, 1));  // 3 450 stays in view
    grid.set_filters({});
    EXPECT_EQ(filter(1, "<", "1000"), std::pair(0, 0));  // 1 245 (1 500.50) is filtered out
    grid.set_filters({});
    EXPECT_EQ(filter(0, ">", "1000"), std::pair(0, 0));  // the total line stays the first
}

// The buttons of a list's tool bar act on the column of the cursor. While an order is in force, either order's button
// only brings back the rows as they were listed.
TEST_F(GridTest, AnOrderButtonUndoesAnyOrderInForceAndEveryButtonWantsAColumn) {
    ToolBar bar;
    add_list_tools(bar, grid);
    add_column_tool(bar, grid, grid.tools().sum);
    const auto button = [&](const QString& tip) {
        const QList<QAction*> all = bar.actions();
        const auto found =
            std::ranges::find_if(all, [&](QAction* action) { return action->toolTip().startsWith(tip); });
        return found == all.end() ? nullptr : *found;
    };
    QAction *ascending = button("Сортировка по возрастанию"), *descending = button("Сортировка по убыванию");
    ASSERT_TRUE(ascending && descending && button("Поиск по фильтру") && button("Суммировать"));

    const Lines listed{"Итог", "1 245", "2 R01", "3 450"};
    grid.view()->setCurrentIndex({});
    for (QAction* tool : {ascending, button("Поиск по фильтру"), button("Суммировать")}) {
        tool->trigger();
        EXPECT_EQ(notice_of(grid), "Не выбрана колонка") << tool->toolTip().toStdString();
    }
    EXPECT_EQ(codes(), listed);

    grid.set_current(0, col::kod);
    descending->trigger();
    EXPECT_THAT(codes(), ElementsAre("Итог", "3 450", "2 R01", "1 245"));
    ascending->trigger();
    EXPECT_EQ(codes(), listed);
    ascending->trigger();
    EXPECT_THAT(codes(), ElementsAre("1 245", "2 R01", "3 450", "Итог"));
    descending->trigger();
    EXPECT_EQ(codes(), listed);

    button("Суммировать")->trigger();
    EXPECT_THAT(modals.messages, ElementsAre(HasSubstr("Выберите колонку, содержащую суммы")));
}

// A long name is ordered by its first hundred characters: names that differ only further on keep their order.
TEST(GridSort, ALongTextIsOrderedByItsFirstHundredCharacters) {
    const QString common(100, u'а');
    Grid grid;
    grid.set_content(table_of({text_field(col::k_name, 254), text_field(col::kod, 4)},
                              {(common + "я|1").toStdString(), (common + "б|2").toStdString(), "б|3"}),
                     {{.column = col::k_name, .caption = "Наименование"}, {.column = col::kod, .caption = "Код"}});
    grid.set_current(0, col::k_name);
    grid.tools().sort->trigger();
    EXPECT_THAT(shown_lines(grid, {col::kod}), ElementsAre("1", "2", "3"));
    grid.tools().sort->trigger();
    EXPECT_THAT(shown_lines(grid, {col::kod}), ElementsAre("3", "1", "2"));
}

// In thousands the amounts are ordered as they are held, not as they are rounded on the screen.
TEST(GridSort, AmountsInThousandsAreOrderedByTheirRoubles) {
    Grid grid;
    grid.set_content(
        table_of({text_field(col::kod, 4), amount_field(col::plan)}, {"A|1100", "B|1234.56", "C|1166"}),
        {{.column = col::kod, .caption = "Код"}, {.column = col::plan, .caption = "План", .in_units = true}});
    grid.set_units({.thousands = true, .decimals = 0});
    grid.set_current(0, col::plan);
    grid.tools().sort->trigger();
    EXPECT_THAT(shown_lines(grid), ElementsAre("A|1", "C|1", "B|1"));
    grid.tools().sort->trigger();
    EXPECT_THAT(shown_lines(grid), ElementsAre("B|1", "C|1", "A|1"));
}

TEST_F(GridTest, TheOlderFilterFormComparesForEqualityAndADoubleClickRemovesAllFilters) {
    const auto filter = [&](int column, const QString& text, bool double_clicks) {
        modals.will_drive("Поиск по фильтру", [&](QWidget& window) {
            type(window, text);
            if (double_clicks) QTest::mouseDClick(window.focusWidget(), Qt::LeftButton);
            press(window, "Установить фильтр");
        });
        FilterDialog(grid, column, FilterDialog::Form::filttext).exec();
        return codes();
    };
    EXPECT_THAT(filter(2, "5", false), ElementsAre("Итог", "2 R01"));
    EXPECT_THAT(filter(0, "R", false), ElementsAre("2 R01"));
    EXPECT_EQ(filter(0, "R", true).size(), 4);
}

TEST_F(GridTest, FindWalksTheMatchingLines) {
    const auto rows_found = [&](const Search& search) {
        std::vector<std::size_t> rows;
        for (bool found = grid.find_first(search); found; found = grid.find_next()) rows.push_back(*grid.current_row());
        return rows;
    };
    EXPECT_THAT(rows_found({"15", false}), ElementsAre(0, 1, 2));
    EXPECT_THAT(rows_found({"15", true}), ElementsAre(2));
    EXPECT_THAT(rows_found({"4 5", false, 0}), ElementsAre(1, 3));
    EXPECT_THAT(rows_found({"7", false}), IsEmpty());  // blocked
    EXPECT_THAT(rows_found({"", false}), IsEmpty());
    // An empty value is a number, so a whole cell of zero matches it, as an empty text would.
    EXPECT_THAT(rows_found({"", true}), ElementsAre(1, 3));
    // A decimal comma makes a text, which no amount holds: 1500.50 is not found by "1500,5".
    EXPECT_THAT(rows_found({"1500,5", false}), IsEmpty());
    EXPECT_THAT(rows_found({"1500.5", false}), ElementsAre(1));
}

// The title of the find window tells how the last search went until the user comes back to the value: "Поиск
// закончен." holds ">>" back till then, after which ">>" looks on from the last line found.
TEST_F(GridTest, TheFindWindowsTitleLastsUntilTheValueIsEnteredAgain) {
    grid.tools().find->trigger();
    auto* find = grid.findChild<QDialog*>();
    ASSERT_TRUE(find && find->isVisible());
    auto* value = find->findChild<QLineEdit*>();
    const auto enter_value = [&] {
        QFocusEvent entering(QEvent::FocusIn);
        QApplication::sendEvent(value, &entering);
        return find->windowTitle().toStdString();
    };
    const auto next = [&] {
        press(*find, ">>");
        return u"%1 %2"_s.arg(find->windowTitle()).arg(*grid.current_row()).toStdString();
    };

    value->setText("Z");
    press(*find, "!");
    EXPECT_EQ(find->windowTitle(), "Запись не найдена");
    EXPECT_EQ(next(), "Поиск закончен. 0");
    EXPECT_EQ(enter_value(), "Введите значение для поиска");

    value->setText("R0");  // only 2R01, the third line
    press(*find, "!");
    EXPECT_EQ(*grid.current_row(), 2);
    EXPECT_EQ(next(), "Поиск закончен. 2");
    grid.set_current(0, col::kod);
    EXPECT_EQ(next(), "Поиск закончен. 0");  // held back
    EXPECT_EQ(enter_value(), "Введите значение для поиска");
    EXPECT_EQ(next(), "Поиск закончен. 0");
    press(*find, "!");
    EXPECT_EQ(*grid.current_row(), 2);
}

TEST_F(GridTest, AnAmountColumnHasRoomForTheWidestAmountItsCellsHoldBeforeAnyIsTyped) {
    const ColumnName count{u"count"}, small{u"small"};
    grid.set_content(table_of({text_field(col::kod, 4), amount_field(col::plan), amount_field(col::fact),
                               number_field(small, 8, 2), number_field(count, 4)},
                              {"1245|0|0|0|0"}),
                     {{.column = col::kod, .caption = "Код"},
                      {.column = col::plan, .caption = "План", .width = 40},
                      {.column = col::fact, .caption = "Факт", .mask = "999 999.99"},
                      {.column = small, .caption = "Доля"},
                      {.column = count, .caption = "Число"}});
    const auto room = [&](int column) { return grid.column_width(column) - 2 * 4; };  // the cell's margins
    const auto advance = [&](const char* text) { return grid.fontMetrics().horizontalAdvance(text); };

    EXPECT_GE(room(1), advance("-999 999 999.99"));    // an amount field of any size: hundreds of millions
    EXPECT_LT(room(1), advance("-9 999 999 999.99"));  // but not billions, which would crowd the other figures out
    EXPECT_GE(room(2), advance("-999 999.99"));        // the mask holds less
    EXPECT_LT(room(2), advance("-9 999 999.99"));
    EXPECT_GE(room(3), advance("-99 999.99"));  // N(8,2)
    EXPECT_LT(room(3), advance("-999 999.99"));
    EXPECT_LT(room(4), advance("-99 999"));  // a count fits its figures

    grid.set_rows(table_of({text_field(col::kod, 4), amount_field(col::plan), amount_field(col::fact),
                            number_field(small, 8, 2), number_field(count, 4)},
                           {"1245|-123456789012.34|0|0|0"}));
    EXPECT_GE(room(1), advance("-123 456 789 012.34")) << "a figure larger than the room kept widens its column";
}

// A result's figures are never typed into: its amount columns are as wide as the widest of them, and no narrower.
TEST_F(GridTest, AResultsAmountColumnFitsTheFiguresItHolds) {
    grid.set_content(table_of({amount_field(col::plan), amount_field(col::fact)}, {"-93018000.00|0", "117048000.00|5"}),
                     {{.column = col::plan, .caption = "План", .fits_figures = true},
                      {.column = col::fact, .caption = "Факт", .fits_figures = true}});
    const auto room = [&](int column) { return grid.column_width(column) - 2 * 4; };
    const auto advance = [&](const char* text) { return grid.fontMetrics().horizontalAdvance(text); };
    EXPECT_GE(room(0), advance("117 048 000.00"));
    EXPECT_GE(room(0), advance("-93 018 000.00"));
    EXPECT_LT(room(0), advance("-999 999 999.99"));
    EXPECT_EQ(room(1), room(0)) << "a column of small figures is as wide as the others";

    // Nor where the other columns give way to them.
    const int fitted = room(0);
    grid.set_content(table_of({amount_field(col::plan), amount_field(col::fact), text_field(col::k_name, 254)},
                              {"-93018000.00|0|Расхождение с ф.0503127", "117048000.00|5|"}),
                     {{.column = col::plan, .caption = "План", .fits_figures = true},
                      {.column = col::fact, .caption = "Факт", .fits_figures = true},
                      {.column = col::k_name, .caption = "Комментарий"}});
    grid.set_filling_column(col::k_name, 120);
    show_window(grid);
    grid.resize(200, 300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(room(0), fitted);
    EXPECT_EQ(room(1), fitted);
}

// A view a few pixels narrower than the columns at their least would scroll the name out of sight for them: a name
// that wraps gives them up instead, and every column stays in sight.
TEST_F(GridTest, AWrappingNameGivesUpAFewPixelsRatherThanScrollOutOfSight) {
    show_name_beside_two_entries("Мероприятия по развитию общего образования");
    grid.set_filling_column(col::k_name, 150);
    show_window(grid);
    ASSERT_EQ(view_of(538), 538);
    EXPECT_EQ(grid.column_width(0), 138);
    EXPECT_FALSE(grid.view()->isColumnHidden(0));
    EXPECT_EQ(grid.column_width(1) + grid.column_width(2), 400) << "the columns to type into keep their room";

    ASSERT_EQ(view_of(450), 450);
    EXPECT_EQ(grid.column_width(0), 150) << "short by more than a few pixels, the name keeps its least and scrolls";
}

// A name that breaks into lines breaks between its words: neither the few pixels that it gives up nor a least asked
// below its longest word cut a word in two («Верхнеозерска|я»).
TEST_F(GridTest, AWrappingNameNeverNarrowsBelowItsLongestWord) {
    show_name_beside_two_entries("Верхнеозерская школа");
    // The word's room: its letters and the cell's margins and line.
    const int word = grid.view()->fontMetrics().horizontalAdvance(u"Верхнеозерская"_s) + 2 * 4 + 1;
    show_window(grid);
    grid.set_filling_column(col::k_name, word + 10);
    ASSERT_EQ(view_of(word + 10 + 400 - 30), word + 380);
    EXPECT_EQ(grid.column_width(0), word) << "30 pixels short, the name gives up the 10 above its word, not 30";

    grid.set_wrapping_filling_column(col::k_name, word - 25);
    ASSERT_EQ(view_of(word + 300), word + 300);
    EXPECT_EQ(grid.column_width(0), word) << "a least below the word keeps the word whole";
}

TEST_F(GridTest, CodesInAWideTextFieldAreShownWholeAloneOrInAListWhileANameMayBeCut) {
    const char* name = "Основные средства (балансовая стоимость)";
    const auto room = [&](int column) { return grid.column_width(column) - 2 * 4; };
    const auto advance = [&](const char* text) { return grid.fontMetrics().horizontalAdvance(text); };
    const auto show = [&](const Lines& lines) {
        grid.set_content(table_of({text_field(col::chet, 254), text_field(col::k_name, 254)}, lines),
                         {{.column = col::chet, .caption = "Код", .width = 30},
                          {.column = col::k_name, .caption = "Имя", .width = 60}});
    };

    show({"010100000|Основные средства (балансовая стоимость)", "010410000,010432000|Итого"});
    EXPECT_GE(room(0), advance("010410000,010432000"));
    EXPECT_LT(room(1), advance(name));
    EXPECT_GE(room(1), advance("(балансовая"));

    // A text of words among codes is a name: only its widest word is kept whole.
    show({"010100000 Основные средства|Итого"});
    EXPECT_GE(room(0), advance("010100000"));
    EXPECT_LT(room(0), advance("010100000 Основные"));

    // A long list leaves the figures room: it is cut, after a whole code.
    show({"10100000д,10851000д,10852000д,10853000д,10891000д,10892000д|Итого"});
    EXPECT_GE(room(0), advance("10100000,10851000,10852000"));
    EXPECT_LT(room(0), advance("10100000д,10851000д,10852000д,10853000д"));

    // A column that a wide form keeps to the room of two accounts cuts the third.
    grid.set_content(grid.rows(), {{.column = col::chet, .caption = "Код", .width = 30, .codes_in_view = 2},
                                   {.column = col::k_name, .caption = "Имя", .width = 60}});
    EXPECT_GE(room(0), advance("10100000,10851000"));
    EXPECT_LT(room(0), advance("10100000д,10851000д,10852000д"));
    EXPECT_EQ(fitted_text("10100000,10851000,10852000,10853000", grid.fontMetrics(), room(0)), "10100000,10851000,…");
}

TEST(GridCells, ATextIsCutToItsWidthAndAListOfCodesAfterAWholeCode) {
    const QFontMetrics metrics(QApplication::font());
    const auto cut_at = [&](const QString& text, const QString& fitting) {
        return fitted_text(text, metrics, metrics.horizontalAdvance(fitting));
    };
    EXPECT_EQ(cut_at("40110111,40110110", "40110111,40110110"), "40110111,40110110");
    EXPECT_EQ(cut_at("40110111,40110110", "4011011199…"), "40110111,…");
    EXPECT_EQ(cut_at("40110129,40110120,4011012K", "40110129,40110120,4011…"), "40110129,40110120,…");
    // So is a list whose codes follow their commas with a blank.
    EXPECT_EQ(cut_at("020500000к, 020900000к", "020500000к, 020…"), "020500000к,…");
    EXPECT_EQ(cut_at("10100000д, 10851000д, 10852000д", "10100000д, 10851000д, 1085…"), "10100000д, 10851000д,…");
    // Narrower than a code and its mark: cut as any text.
    EXPECT_EQ(cut_at("40110111,40110110", "4011…"),
              metrics.elidedText("40110111,40110110", Qt::ElideRight, metrics.horizontalAdvance("4011…")));
    // A name with commas is cut where it runs out of room.
    const QString name = "Доходы от оказания платных услуг (работ), компенсаций затрат";
    EXPECT_EQ(cut_at(name, "Доходы от оказания платных услуг (работ), комп"),
              metrics.elidedText(name, Qt::ElideRight,
                                 metrics.horizontalAdvance("Доходы от оказания платных услуг (работ), комп")));
}

// A name takes the room that the figures leave; where there is none it keeps the width it asks for, and so do they.
TEST_F(GridTest, ANameFillsTheRoomThatTheFiguresLeaveAndIsNeverNarrowerThanItAsks) {
    grid.set_content(table_of({text_field(col::k_name, 254), amount_field(col::plan), amount_field(col::fact)},
                              {"Налог на доходы физических лиц с доходов, источником которых является налоговый "
                               "агент|50926000.00|48966935.46"}),
                     {{.column = col::k_name, .caption = "Наименование", .width = 250},
                      {.column = col::plan, .caption = "План"},
                      {.column = col::fact, .caption = "Факт"}});
    const std::array asked{grid.column_width(0), grid.column_width(1), grid.column_width(2)};
    ASSERT_EQ(asked[0], 250);
    grid.set_filling_column(col::k_name);
    const auto widths = [&](int width) {
        grid.resize(width, 200);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        std::vector<int> shown;
        for (int column = 0; column < grid.view()->model()->columnCount(); ++column)
            shown.push_back(grid.column_width(column));
        return shown;
    };

    const auto filled = [&] { return grid.view()->viewport()->width() - asked[1] - asked[2]; };
    const auto wide = widths(1200);
    EXPECT_THAT(wide, ElementsAre(filled(), asked[1], asked[2]));
    EXPECT_GT(filled(), 500);
    EXPECT_THAT(widths(300), ElementsAre(250, asked[1], asked[2])) << "the columns scroll rather than shrink";
    const auto narrower = widths(900);
    EXPECT_THAT(narrower, ElementsAre(filled(), asked[1], asked[2]));

    // Other columns: the name asks again.
    grid.set_content(grid.rows(), {{.column = col::k_name, .caption = "Наименование", .width = 400},
                                   {.column = col::plan, .caption = "План"}});
    EXPECT_EQ(widths(300)[0], 400);

    // A dictionary's name is cut instead at the edge of the view, though to no less than its least width.
    grid.set_filling_column(col::k_name, 150, true);
    const auto name_and_room = [&](int width) {
        const int name = widths(width)[0];
        return std::pair(name, grid.view()->viewport()->width());
    };
    const auto [narrow, narrow_view] = name_and_room(300);
    EXPECT_EQ(narrow, narrow_view);
    EXPECT_EQ(widths(120)[0], 150);
    const auto [wide_name, wide_view] = name_and_room(1200);
    EXPECT_EQ(wide_name, wide_view - grid.column_width(1));
    EXPECT_EQ(name_and_room(300).first, narrow) << "and narrows again";
}

// A long comment is read whole: it breaks into lines at its column's width, and only its own row grows to hold them,
// while the columns still take no more than the grid's width.
TEST_F(GridTest, ALongTextOfAWrappingColumnBreaksIntoLinesAndItsRowGrows) {
    const QString long_comment =
        "Ф.0503169, кредиторская задолженность по выплатам (302): увеличение задолженности (гр.5) равно сумме "
        "денежных и неденежных расчетов (гр.5 ден., гр.6)";
    grid.set_content(table_of({text_field(col::kod, 6), amount_field(col::fact), text_field(col::k_name, 254)},
                              {"169.12|0.01|" + long_comment.toStdString(), "127.1|0.01|Результат равен доходам"}),
                     {{.column = col::kod, .caption = "Формула"},
                      {.column = col::fact, .caption = "Сумма"},
                      {.column = col::k_name, .caption = "Комментарий", .width = 280, .wraps = true}});
    grid.set_filling_column(col::k_name, 120);
    QTableView& view = *grid.view();
    const int line = view.verticalHeader()->defaultSectionSize();
    // The lines that the text takes at a width, laid out as a reader would break them.
    const auto lines_at = [&](int width) {
        QTextLayout layout(long_comment, view.font());
        layout.setTextOption(QTextOption(Qt::AlignLeft));
        layout.beginLayout();
        int count = 0;
        for (QTextLine next = layout.createLine(); next.isValid(); next = layout.createLine(), ++count) {
            next.setLineWidth(width);
        }
        layout.endLayout();
        return count;
    };
    const auto look = [&](int width) {
        grid.resize(width, 300);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(grid.column_width(0) + grid.column_width(1) + grid.column_width(2), view.viewport()->width());
        EXPECT_EQ(view.rowHeight(1), line) << "a comment of one line keeps its row as it was";
        return std::pair(lines_at(grid.column_width(2) - 8), view.rowHeight(0));
    };

    const auto [narrow_lines, narrow_height] = look(500);
    ASSERT_GE(narrow_lines, 3);
    EXPECT_EQ(narrow_height, line + (narrow_lines - 1) * view.fontMetrics().lineSpacing());
    const auto [wider_lines, wider_height] = look(900);
    ASSERT_LT(wider_lines, narrow_lines);
    EXPECT_EQ(wider_height, line + (wider_lines - 1) * view.fontMetrics().lineSpacing());
    // Wide enough for one line, the row is as any other.
    EXPECT_EQ(look(view.fontMetrics().horizontalAdvance(long_comment) + 400).second, line);
}

// A cell paints its text within the grid line on its right and its margins, so a name exactly as wide as the column
// less the margins breaks into two lines there, and its row holds both. The rows keep their heights while the grid
// scrolls sideways, lose them while the name is scrolled away, and grow when a name grows.
TEST_F(GridTest, AWrappedRowHoldsEveryLineThatItsCellPaints) {
    const QString name = u"Доходы от оказания платных услуг"_s;
    const auto rows = [](const QString& first) {
        return table_of({text_field(col::k_name, 254), amount_field(col::plan), amount_field(col::fact)},
                        {first.toStdString() + "|1.00|2.00", "Налоги|3.00|4.00"});
    };
    const int width = grid.fontMetrics().horizontalAdvance(name) + 8;
    grid.set_content(rows(name), {{.column = col::k_name, .caption = "Наименование", .width = width, .frozen = true},
                                  {.column = col::plan, .caption = "План", .width = 300},
                                  {.column = col::fact, .caption = "Факт", .width = 300}});
    grid.set_wraps(col::k_name, true);
    grid.resize(width + 400, 300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QTableView& view = *grid.view();
    ASSERT_EQ(grid.column_width(0), width);
    const int line = view.verticalHeader()->defaultSectionSize();
    const int two_lines = line + view.fontMetrics().lineSpacing();
    EXPECT_EQ(view.rowHeight(0), two_lines);
    EXPECT_EQ(view.rowHeight(1), line);

    grid.set_frozen(true);
    press_key(grid, Qt::Key_End);
    ASSERT_EQ(view.columnAt(width + 10), 2) << "the amount of plans is scrolled away beside the frozen name";
    EXPECT_EQ(view.rowHeight(0), two_lines);
    grid.set_frozen(false);
    press_key(grid, Qt::Key_End);
    ASSERT_TRUE(view.isColumnHidden(0));
    EXPECT_EQ(view.rowHeight(0), line) << "no name in sight, no line of it to hold";
    press_key(grid, Qt::Key_Home);
    EXPECT_EQ(view.rowHeight(0), two_lines);

    grid.update_rows(rows(name + " " + name));
    EXPECT_EQ(view.rowHeight(0), line + 2 * view.fontMetrics().lineSpacing());
}

// A name that the cell paints on one line, as wide as the room within the margins, keeps its row one line tall,
// however the layout rounds the widths of its letters.
TEST_F(GridTest, ANameThatFillsItsRoomExactlyKeepsItsRowOneLineTall) {
    QTableView& view = *grid.view();
    const int line = view.verticalHeader()->defaultSectionSize();
    for (const QString& name : {u"Итого по коду счета: 130211000"_s, u"Итого по коду счета: 120626000"_s,
                                u"Доходы от оказания платных услуг"_s, u"Всего по счету 040160000"_s}) {
        const int width = grid.fontMetrics().horizontalAdvance(name) + 9;  // the grid line and both margins
        grid.set_content(
            table_of({text_field(col::k_name, 254), amount_field(col::plan)}, {name.toStdString() + "|1.00"}),
            {{.column = col::k_name, .caption = "Наименование", .width = width, .wraps = true},
             {.column = col::plan, .caption = "План", .width = 100}});
        grid.resize(width + 300, 300);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ASSERT_EQ(grid.column_width(0), width);
        EXPECT_EQ(view.rowHeight(0), line) << name.toStdString();
    }
}

// A row holds no more lines of a name than its column allows: the rest is left to the tooltip, so that a screen
// still shows lines enough to compare.
TEST_F(GridTest, AWrappedRowHoldsNoMoreThanItsMostLines) {
    grid.set_content(
        table_of({text_field(col::k_name, 254), amount_field(col::plan)},
                 {"Взносы по обязательному социальному страхованию на выплаты по оплате труда|1.00", "Налоги|3.00"}),
        {{.column = col::k_name, .caption = "Наименование", .width = 90},
         {.column = col::plan, .caption = "План", .width = 100}});
    grid.resize(400, 300);
    grid.set_wraps(col::k_name, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QTableView& view = *grid.view();
    const int line = view.verticalHeader()->defaultSectionSize();
    const int spacing = view.fontMetrics().lineSpacing();
    ASSERT_GE(view.rowHeight(0), line + 3 * spacing) << "the whole name takes four lines or more";

    grid.set_wraps(col::k_name, true, 2);
    EXPECT_EQ(view.rowHeight(0), line + spacing);
    EXPECT_EQ(view.rowHeight(1), line);
    grid.set_wraps(col::k_name, true);
    EXPECT_GE(view.rowHeight(0), line + 3 * spacing) << "without the limit the row holds the whole name again";
}

// Rows grown to hold their names make a page of fewer lines: a page down goes to the last line wholly in sight and
// leaves none out unseen.
TEST_F(GridTest, APageOfTallRowsIsTheLinesInSight) {
    std::vector<std::string> lines;
    for (int line = 0; line < 40; ++line)
        lines.push_back("Доходы от оказания платных услуг (работ), компенсации затрат|1.00");
    grid.set_content(table_of({text_field(col::k_name, 254), amount_field(col::plan)}, lines),
                     {{.column = col::k_name, .caption = "Наименование", .width = 120, .wraps = true},
                      {.column = col::plan, .caption = "План", .editable = always}});
    grid.resize(400, 400);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QTableView& view = *grid.view();
    const int row = view.rowHeight(0);
    ASSERT_GE(row, 3 * view.fontMetrics().lineSpacing()) << "each name takes three lines or more";
    const int in_sight = view.viewport()->height() / row;
    ASSERT_GE(in_sight, 2);
    press_key(grid, Qt::Key_PageDown);
    EXPECT_EQ(*grid.current_row(), std::size_t(in_sight - 1));
    press_key(grid, Qt::Key_PageDown);
    EXPECT_EQ(*grid.current_row(), std::size_t(2 * (in_sight - 1)));
    press_key(grid, Qt::Key_PageUp);
    EXPECT_EQ(*grid.current_row(), std::size_t(in_sight - 1));
}

// A comment that gives way to the figures first takes what the other columns hold beyond their values and the words of
// their captions: a column asked wide for its caption gives that room up before the comment breaks into more lines.
TEST_F(GridTest, AWrappingTextTakesTheRoomThatTheOthersHoldBeyondTheirValuesBeforeItNarrows) {
    const QString caption = u"Допустимо. Требуются пояснения"_s;
    grid.set_content(table_of({text_field(col::kod, 6), text_field(col::inn, 1), amount_field(col::fact),
                               text_field(col::k_name, 254)},
                              {"127.12||0.01|Строка 810 равна сумме строк 811 и 812: изменение остатков средств на "
                               "счетах бюджета складывается из их увеличения и уменьшения за отчетный период"}),
                     {{.column = col::kod, .caption = "Формула"},
                      {.column = col::inn, .caption = caption, .width = 160},
                      {.column = col::fact, .caption = "Сумма"},
                      {.column = col::k_name, .caption = "Комментарий", .width = 280, .wraps = true}});
    grid.set_wrapping_filling_column(col::k_name, 120);
    const auto look = [&](int width) {
        grid.resize(width, 300);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(grid.column_width(0) + grid.column_width(1) + grid.column_width(2) + grid.column_width(3),
                  grid.view()->viewport()->width());
    };
    look(1200);
    const int formula = grid.column_width(0), amount = grid.column_width(2);
    ASSERT_EQ(grid.column_width(1), 160);
    // Room for 150 pixels of comment beside the others as they ask.
    look(grid.width() - grid.view()->viewport()->width() + formula + 160 + amount + 150);
    EXPECT_LT(grid.column_width(1), 160);
    EXPECT_GE(grid.column_width(1), grid.view()->fontMetrics().horizontalAdvance(u"пояснения"_s));
    EXPECT_GT(grid.column_width(3), 150);
    EXPECT_LE(grid.column_width(3), 280);
    const QFontMetrics metrics = grid.view()->fontMetrics();
    EXPECT_GT(grid.column_width(0), metrics.horizontalAdvance(u"127.12"_s)) << "the figures and codes stay whole";
    EXPECT_GT(grid.column_width(2), metrics.horizontalAdvance(u"0.01"_s));
    // With room for the comment as it asks, the caption keeps its width.
    look(1200);
    EXPECT_EQ(grid.column_width(1), 160);
}

// Where the figures overflow the view, a column of accounts whose totals' labels break into lines gives way down to
// two lines of its longest label, not to its longest word: a label a word a line would make every total's row tall.
TEST_F(GridTest, AWrappingColumnThatGivesWayToTheFiguresKeepsItsLabelsOnTwoLines) {
    const QString label = u"Итого по синтетическому коду счета: 120500000"_s;
    grid.set_content(
        table_of({text_field(col::kod, 45), amount_field(col::plan), amount_field(col::fact), amount_field(col::saldo)},
                 {"120531000|1.00|2.00|3.00", label.toStdString() + "|1.00|2.00|3.00"}),
        {{.column = col::kod, .caption = "1.Код счета", .width = 400, .wraps = true},
         {.column = col::plan, .caption = "План", .width = 300},
         {.column = col::fact, .caption = "Факт", .width = 300},
         {.column = col::saldo, .caption = "Остаток", .width = 300}});
    grid.set_filling_column(ColumnName(), 150);
    grid.resize(500, 300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QFontMetrics metrics = grid.view()->fontMetrics();
    EXPECT_LT(grid.column_width(0), 400) << "it still gives way";
    EXPECT_GE(grid.column_width(0),
              (metrics.horizontalAdvance(label) + metrics.horizontalAdvance(u"синтетическому"_s)) / 2);
}

// A new report holds an empty line and its total «Итого»: the column of codes to type keeps its room for the codes to
// come and does not narrow to the caption of the total line, which takes no entry; it gives way once a code is typed.
TEST_F(GridTest, ACodeColumnHoldingOnlyATotalsCaptionKeepsItsRoomForTheCodesToCome) {
    const auto rows = [](const char* code) {
        return table_of({text_field(col::kod, 30), amount_field(col::plan), text_field(col::k_name, 254),
                         logical_field(col::calc_mark)},
                        {std::string(code) + "|0||F", "Итого|0||T"});
    };
    grid.set_content(rows(""), {{.column = col::kod, .caption = "Код", .width = 100, .editable = is_detail},
                                {.column = col::plan, .caption = "План"},
                                {.column = col::k_name, .caption = "Наименование", .width = 400}});
    grid.set_filling_column(col::k_name, 300);
    const auto code_width = [&](int width) {
        grid.resize(width, 300);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return grid.column_width(0);
    };
    EXPECT_EQ(code_width(400), 100);
    grid.set_rows(rows("0101"));
    EXPECT_LT(code_width(400), 100) << "a short code typed lets the column give way to the name";
    EXPECT_GE(grid.column_width(0), grid.fontMetrics().horizontalAdvance(u"Итого"_s));

    // The codes that a scheme gives lines which take no entry are all there is to show: the column gives way to them.
    grid.set_rows(table_of({text_field(col::kod, 30), amount_field(col::plan), text_field(col::k_name, 254),
                            logical_field(col::calc_mark)},
                           {"0101|0||T", "Итого|0||T"}));
    EXPECT_LT(code_width(400), 100);
    EXPECT_GE(grid.column_width(0), grid.fontMetrics().horizontalAdvance(u"0101"_s));
}

// A column's note stands under its caption, in room of its own, and the caption's tip tells it too.
TEST(GridHeaderNotes, ANoteUnderACaptionMakesTheHeaderHigher) {
    const Table rows = table_of({text_field(col::k_name, 40)}, {"Питание"});
    const GridColumn activity{.column = col::k_name, .caption = "Наименование мероприятия", .width = 150};
    GridColumn continued = activity;
    continued.note = "продолжение графы 3";
    Grid plain, noted;
    plain.set_content(rows, {activity});
    noted.set_content(rows, {continued});
    show_window(plain);
    show_window(noted);
    // The frozen columns have a header of their own.
    const auto height = [](const Grid& grid) {
        int highest = 0;
        for (const GridHeader* header : grid.findChildren<GridHeader*>()) {
            highest = std::max(highest, header->sizeHint().height());
        }
        return highest;
    };
    EXPECT_GE(height(noted) - height(plain), QFontMetrics(noted.font()).height() / 2);
    EXPECT_EQ(noted.model().headerData(0, Qt::Horizontal, header_note_role).toString(), "продолжение графы 3");
    EXPECT_EQ(plain.model().headerData(0, Qt::Horizontal, header_note_role).toString(), "");
}

// A caption too long for its column is broken between its words, never after the dot of "гр." or of a form's number.
TEST(GridHeaderCaptions, ACaptionIsNotBrokenAfterTheDotBeforeANumber) {
    const QString caption = "ф.0503775.1 гр.2";
    const QFontMetrics metrics{QFont()};
    const auto lines = [&](const QString& text) {
        QTextLayout layout(text, QFont());
        layout.setTextOption(QTextOption(Qt::AlignLeft));
        layout.beginLayout();
        QStringList found;
        // Room for all but the last digit: the caption must go onto a second line somewhere.
        const int width = metrics.horizontalAdvance(caption) - metrics.horizontalAdvance(u'2') / 2;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            found << text.mid(line.textStart(), line.textLength()).remove(QChar(0x2060)).trimmed();
        }
        layout.endLayout();
        return found;
    };
    ASSERT_THAT(lines(caption), ElementsAre("ф.0503775.1 гр.", "2")) << "the break that the caption alone allows";
    EXPECT_THAT(lines(header_caption(caption)), ElementsAre("ф.0503775.1", "гр.2"));
    EXPECT_EQ(metrics.horizontalAdvance(header_caption(caption)), metrics.horizontalAdvance(caption))
        << "the joiners take no room";
}

// A caption that has no blank after its colon, as "12.Начало:бюджеты муниципальных районов" of the consolidated
// balance, is broken after the colon rather than inside the word that follows it.
TEST(GridHeaderCaptions, ACaptionIsBrokenAfterAColonRatherThanInsideAWord) {
    const QString caption = "12.Начало:бюджеты муниципальных районов";
    const QFontMetrics metrics{QFont()};
    // Room for all of the longest word but its last letter, as a narrow column of amounts has.
    const int width = metrics.horizontalAdvance(u"12.Начало:бюджеты"_s) - metrics.horizontalAdvance(u'ы') / 2;
    const auto lines = [&](const QString& text) {
        const int flags = metrics.boundingRect(0, 0, width, 0, Qt::TextWordWrap, text).width() <= width
                              ? Qt::TextWordWrap
                              : Qt::TextWrapAnywhere;
        QTextLayout layout(text, QFont());
        QTextOption option;
        option.setWrapMode(flags == Qt::TextWordWrap ? QTextOption::WordWrap : QTextOption::WrapAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList found;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            found
                << text.mid(line.textStart(), line.textLength()).remove(QChar(0x2060)).remove(QChar(0x200B)).trimmed();
        }
        layout.endLayout();
        return found;
    };
    ASSERT_EQ(lines(caption).value(0), "12.Начало:бюджет") << "the break that the caption alone allows";
    EXPECT_EQ(lines(header_caption(caption)).value(0), "12.Начало:");
    EXPECT_EQ(lines(header_caption(caption)).value(1).section(u' ', 0, 0), "бюджеты");
    EXPECT_EQ(metrics.horizontalAdvance(header_caption(caption)), metrics.horizontalAdvance(caption))
        << "the space takes no room";
}

// The word joiner comes from another font, whose line is a little higher: a caption of the most lines that a header
// shows, one of them with a number after a dot, is shown whole all the same.
TEST(GridHeaderCaptions, ACaptionOfTheMostLinesIsShownWholeWithANumberAfterADot) {
    const QString caption = "10.Заключительные записи по сч.040130000: деятельность с целевыми средствами по дебету ";
    Grid grid;
    grid.set_content(table_of({text_field(col::k_name, 40)}, {"Итого"}),
                     {{.column = col::k_name, .caption = caption, .width = 150}});
    show_window(grid);
    const GridHeader* header = grid.findChildren<GridHeader*>().value(0);
    ASSERT_TRUE(header);
    constexpr int margin = 3;  // above and below the caption
    QTextLayout layout(header_caption(caption), header->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal needed = 0;
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines) {
        line.setLineWidth(header->sectionSize(0) - 2 * margin);
        needed += line.height();
    }
    layout.endLayout();
    ASSERT_EQ(lines, 6) << "the most lines that a header shows";
    EXPECT_GE(header->sizeHint().height() - 2 * margin, needed);
}

// A grid wider than its columns shows no strip of the captions' colour beside them: the header goes on in the
// grid's own background.
TEST(GridHeaderEnd, BeyondTheLastColumnTheHeaderIsOfTheGridsBackground) {
    Grid grid;
    grid.set_content(table_of({text_field(col::kod, 4)}, {"0101"}), {{col::kod, "Код", 100}});
    grid.resize(600, 200);
    show_window(grid);
    GridHeader* header = grid.findChildren<GridHeader*>().value(0);
    ASSERT_TRUE(header);
    ASSERT_EQ(header->sectionSize(0), 100);
    const QImage picture = header->grab().toImage();
    const QPoint beside(header->width() - 10, header->height() / 2), under_caption(5, 3);
    EXPECT_EQ(picture.pixelColor(beside), grid.palette().base().color());
    EXPECT_NE(picture.pixelColor(under_caption), grid.palette().base().color()) << "the caption keeps its colour";
}

TEST_F(GridTest, FrozenColumnsStayWhileTheCursorScrollsTheOthers) {
    grid.set_content(grid.rows(), {{.column = col::kod, .width = 100, .frozen = true},
                                   {.column = col::plan, .width = 300},
                                   {.column = col::fact, .width = 300}});
    grid.resize(500, 200);
    grid.set_frozen(true);
    const auto column_at = [&](int x) { return grid.view()->columnAt(x); };
    press_key(grid, Qt::Key_End);
    EXPECT_THAT((std::array{column_at(50), column_at(150)}), ElementsAre(0, 2));
    press_key(grid, Qt::Key_Left);
    EXPECT_THAT((std::array{column_at(50), column_at(150)}), ElementsAre(0, 1));
    // Home goes to the frozen code and brings back the first column scrolled away.
    press_key(grid, Qt::Key_End);
    press_key(grid, Qt::Key_Home);
    EXPECT_EQ(grid.view()->currentIndex().column(), 0);
    EXPECT_THAT((std::array{column_at(50), column_at(150)}), ElementsAre(0, 1));
}

// Freezing the leading columns takes room from those scrolled to: the cell that the cursor is on stays whole in sight.
TEST_F(GridTest, FreezingKeepsTheCurrentCellInSight) {
    grid.set_content(grid.rows(), {{.column = col::kod, .width = 300, .frozen = true},
                                   {.column = col::plan, .width = 150},
                                   {.column = col::fact, .width = 150},
                                   {.column = col::calc_mark, .width = 150},
                                   {.column = chosen, .width = 150}});
    grid.resize(500, 200);
    QTableView& view = *grid.view();
    press_key(grid, Qt::Key_End);
    ASSERT_EQ(view.currentIndex().column(), 4);
    ASSERT_TRUE(view.isColumnHidden(0));
    grid.set_frozen(true);
    EXPECT_FALSE(view.isColumnHidden(0));
    EXPECT_LE(view.columnViewportPosition(4) + view.columnWidth(4), view.viewport()->width())
        << "the last column is cut off at the right";
}

}  // namespace
}  // namespace zelmina
