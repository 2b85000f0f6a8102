/*
 * Drives the dictionary editor's window the way a user does, through button captions, typed keys
 * and double clicks, then checks the grids, the messages and the stored tables. A test puts the
 * rows it needs, builds a DictionaryEditor over the context and hands it to an EditorWindow; the
 * picking test lets pick_codes open the window instead. Answers and drivers for modal windows are
 * queued before the action that brings them up, because the question is asked while that action is
 * still running. The list can show records in another order than the table holds them, so row
 * numbers depend on the mode the window is in.
 */
#include "ui/dictionaries/editor_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QTableView>

#include "dictionaries/columns.h"
#include "storage/paths.h"
#include "support/context.h"
#include "ui/dictionaries/open_editor.h"
#include "ui/grid/grid.h"
#include "ui/grid/grid_model.h"
#include "ui/support/user.h"

namespace zelmina {
namespace {

// GoogleTest builds a new fixture for each TEST_F, so the rows, the queued answers and the
// recorded messages of one test do not reach the next.
class EditorWindows : public testing::Test, public StarterContext {
protected:
    // The codes are stored out of order on purpose: 244 comes before 111, which lets a test tell
    // the sorted list from the table's own order.
    EditorWindows() { put(u"vid_ras", {col::id, col::vid, col::v_name}, {"1|244|Закупки", "2|111|Оплата труда"}); }

    // The window holds a second grid, "record", so the search goes by object name. The result is
    // dereferenced at once: the window must have a child of that name.
    static Grid& grid_of(QWidget& window) { return *window.findChild<Grid*>("rows"); }
    // Reads the table again instead of asking the grid, so it proves what was saved. The lines
    // come in stored order, and rows marked as deleted are left out.
    Lines stored() const { return lines_of(folder().read(u"vid_ras"), {col::vid, col::v_name}); }

    Modals modals;
};

// Goes through one session: a refused duplicate, the corrected record, then an edit in the list
// that is saved only on closing.
TEST_F(EditorWindows, CreateARecordAndEditCellsFromTheKeyboard) {
    DictionaryEditor editor(context, EditorRequest{"vid_ras"});
    EditorWindow window(editor, nullptr);
    show_window(window);
    Grid& grid = grid_of(window);
    EXPECT_EQ(window.findChild<QLabel*>("status")->text(), "Выход -Esc  Файл: Виды расходов бюджета  Запись: 1 / 2");

    press(window, "Создать запись");
    EXPECT_FALSE(button(window, "Удалить(восстановить)").isEnabled());
    // The line break moves from the code to the name. Code 244 is already taken by the first
    // stored row, so applying the record is refused with a message and the record stays open for
    // correction.
    type(window, "244\nИные");
    press(window, "Применить");
    EXPECT_THAT(modals.messages, ElementsAre("Прерывание: В классификаторе есть запись с данным кодом."));
    // Typing ended in the name, so the cursor has to go back to the code before 200 can replace
    // 244.
    window.findChild<Grid*>("record")->set_current(0, col::vid);
    type(window, "200");
    press(window, "Применить");
    // With the record open, Escape must not close the whole window.
    press_key(window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    press(window, "Завершить");
    EXPECT_THAT(shown_lines(grid, {col::vid, col::v_name}), ElementsAre("111|Оплата труда", "200|Иные", "244|Закупки"));
    EXPECT_EQ(grid.rows()[*grid.current_row()][col::vid], "200");

    press(window, "Режим редактирования");
    grid.set_current(0, col::v_name);
    type(window, "Товары");  // still being typed when the window is closed
    dialogs.will_answer("Сохранить изменения?", Answer::yes);
    press(window, "Закрыть");

    EXPECT_FALSE(window.isVisible());
    // The new record 200 stands last here, in stored order, although the list showed it between
    // 111 and 244.
    EXPECT_THAT(stored(), ElementsAre("244|Товары", "111|Оплата труда", "200|Иные"));
}

// The button that fills the organisations' requisites from last year has room round its words, as the others have.
TEST(EditorWindow, TheTransferFromLastYearHasRoomRoundItsWords) {
    DemoContext demo;
    Modals modals;
    DictionaryEditor editor(demo.context, EditorRequest{"org_rek"});
    EditorWindow window(editor, nullptr);
    show_window(window);
    QAbstractButton& transfer = button(window, "Перенос данных из прошлого года");
    // The width is measured in the button's own font, so the check holds whatever font is in use.
    // A caption 200 pixels wide needs a button of at least 224, 12 on either side.
    const int words = transfer.fontMetrics().horizontalAdvance(transfer.text());
    EXPECT_GE(transfer.width(), words + 2 * 12);
}

TEST_F(EditorWindows, PickByTicksOrByADoubleClick) {
    // Runs one modal choice from opening to result. "nothing" stands for a choice that returned no
    // table at all, which keeps it apart from a table without rows.
    const auto pick = [&](const PickRequest& request, const std::function<void(QWidget&)>& user) {
        modals.will_drive("Классификатор видов расходов", user);
        const auto rows = pick_codes(context, request, nullptr);
        return rows ? lines_of(*rows, {col::vid}) : Lines{"nothing"};
    };
    const auto tick_first = [](QWidget& window) {
        grid_of(window).set_current(1, voc::rep_mark);
        press_key(window, Qt::Key_Space);
        press_key(window, Qt::Key_Escape);
    };
    const auto click_both = [](QWidget& window) {
        // A double click on 111, the code being replaced, picks nothing and leaves the window
        // open; the one on 244 makes the choice.
        double_click(grid_of(window), 0, 1);
        EXPECT_TRUE(window.isVisible());
        double_click(grid_of(window), 1, 1);
    };

    EXPECT_THAT(pick({"FVoc_Vid"}, tick_first), ElementsAre("111"));
    EXPECT_THAT(pick({.form_voc = "FVoc_Vid", .replaced_code = "111"}, click_both), ElementsAre("244"));
    EXPECT_THAT(pick({.form_voc = "FVoc_Vid", .replaced_code = ""}, &QWidget::close), ElementsAre("nothing"));
}

// The cursor stays where the deleted row was, on the row that took its place (the one above when it was the last),
// so that an accountant can delete the rows of a long list one after another; a restored row keeps it.
TEST_F(EditorWindows, DeletingARowLeavesTheCursorOnTheLineThatTookItsPlace) {
    // These rows take the place of the fixture's two, giving a first, a middle and a last line to
    // delete from.
    put(u"vid_ras", {col::id, col::vid, col::v_name}, {"1|111|Оплата труда", "2|244|Закупки", "3|851|Налоги"});
    DictionaryEditor editor(context, EditorRequest{"vid_ras"});
    EditorWindow window(editor, nullptr);
    show_window(window);
    Grid& grid = grid_of(window);
    const auto current = [&] { return QString(grid.rows()[*grid.current_row()][col::vid]); };

    grid.set_current(1, col::v_name);
    dialogs.will_answer("Выполнить удаление текущей строки?", Answer::yes);
    press(window, "Удалить(восстановить)");
    EXPECT_THAT(shown_lines(grid, {col::vid}), ElementsAre("111", "851"));
    EXPECT_EQ(current(), "851");

    dialogs.will_answer("Выполнить удаление текущей строки?", Answer::yes);
    press(window, "Удалить(восстановить)");
    EXPECT_THAT(shown_lines(grid, {col::vid}), ElementsAre("111"));
    EXPECT_EQ(current(), "111");

    press(window, "Включить удаленные записи");
    grid.set_current(2, col::v_name);
    press(window, "Удалить(восстановить)");
    EXPECT_EQ(current(), "851");
    EXPECT_THAT(stored(), ElementsAre("111|Оплата труда", "851|Налоги"));
}

// The record is typed under the headings of the list, so the two grids must show the same columns from the start.
TEST_F(EditorWindows, ARecordOpensWithBothGridsAtTheFirstColumn) {
    const TextColumn okato{u"okato"};
    put(u"org", {col::id, col::inn, col::plat_mark, col::org_name, okato}, {"1|1|БД|Сад|10"});
    DictionaryEditor editor(context, EditorRequest{"org"});
    EditorWindow window(editor, nullptr);
    show_window(window);
    Grid& grid = grid_of(window);
    Grid& record = *window.findChild<Grid*>("record");
    // Gives the index of the leftmost column that is not hidden, or the column count if all are
    // hidden.
    const auto first_shown = [](const Grid& of) {
        int column = 0;
        while (column < of.view()->model()->columnCount() && of.view()->isColumnHidden(column)) ++column;
        return column;
    };
    grid.set_current(0, okato);
    // Makes sure the list really starts further right; otherwise the checks for column 0 below
    // would pass without the tools doing anything.
    ASSERT_GT(first_shown(grid), 0);

    for (const char* tool : {"Создать запись", "Редактировать запись"}) {
        press(window, tool);
        EXPECT_EQ(first_shown(grid), 0) << tool;
        EXPECT_EQ(first_shown(record), 0) << tool;
        EXPECT_EQ(grid.rows()[*grid.current_row()][col::inn], "1") << tool;
        // The tool is a plain character pointer, so one side is made a std::string to compare the
        // text and not the addresses.
        press(window, tool == std::string("Создать запись") ? "Завершить" : "Отменить");
        grid.set_current(0, okato);
    }
}

// A merged update file is shown from the first line of the list, wherever the cursor stood before.
TEST_F(EditorWindows, AnUpdateShowsTheListFromItsFirstLine) {
    // The update file needs the dictionary's own structure, so it is made as a table of the year
    // folder, filled, and only then copied to the place and name the update reads.
    folder().transact([&](Transaction& change) {
        change.create(u"delivered", folder().structure(u"vid_ras").select({col::id, col::vid, col::v_name}));
    });
    put(u"delivered", {col::id, col::vid, col::v_name}, {"1|111|Оплата труда работников", "2|853|Штрафы"});
    copy_file(folder().path() + "/delivered.dbf", make_folder(folder().path() + "/newvoc") + "/vid_rasv.dbf");
    put(u"vid_ras", {col::id, col::vid, col::v_name}, {"1|244|Закупки", "2|111|Оплата труда", "3|851|Налоги"});
    DictionaryEditor editor(context, EditorRequest{"vid_ras"});
    EditorWindow window(editor, nullptr);
    show_window(window);
    Grid& grid = grid_of(window);

    // Starts from the last line, so that ending on the first shows the update moved the cursor.
    grid.set_current(2, col::v_name);
    press(window, "Обновить записи");

    // Records are matched by code, not by id: the delivered id 1 renames 111, stored under id 2,
    // and leaves 244, stored under id 1, alone. 853 is added, and 851, absent from the update,
    // stays.
    EXPECT_THAT(shown_lines(grid, {col::vid, col::v_name}),
                ElementsAre("111|Оплата труда работников", "244|Закупки", "851|Налоги", "853|Штрафы"));
    EXPECT_EQ(grid.rows()[*grid.current_row()][col::vid], "111");
}

// The removal of all of an organisation's data leaves the cursor where its row was, as a deleted row does; declined,
// it leaves the cursor on the organisation.
TEST_F(EditorWindows, RemovingAllOfAnOrganisationsDataLeavesTheCursorOnTheLineThatTookItsPlace) {
    put(u"org", {col::id, col::inn, col::plat_mark, col::org_name},
        {"1|9801000001|БД|Сад", "2|9801000002|БД|Школа", "3|9801000003|БД|Библиотека"});
    DictionaryEditor editor(context, EditorRequest{"org"});
    EditorWindow window(editor, nullptr);
    show_window(window);
    Grid& grid = grid_of(window);
    const auto current = [&] { return QString(grid.rows()[*grid.current_row()][col::org_name]).trimmed(); };

    grid.set_current(1, col::org_name);
    dialogs.will_answer("всех отчётов для организации Школа/БД", Answer::no);
    press(window, "Удалить из базы все данные");
    EXPECT_EQ(current(), "Школа");

    // Agreeing leads to a second question, about the organisation's own row, so two answers are
    // queued; the refusal above needed one.
    dialogs.will_answer("всех отчётов для организации Школа/БД", Answer::yes);
    dialogs.will_answer("удаление текущей строки", Answer::yes);
    press(window, "Удалить из базы все данные");
    EXPECT_THAT(shown_lines(grid, {col::org_name}), ElementsAre("Сад", "Библиотека"));
    EXPECT_EQ(current(), "Библиотека");
}

// The rules of the current column's form that pick the filled rows stand out: green headings and bold figures.
TEST_F(EditorWindows, TheFilterOfFilledRulesSetsItsFormsColumnsInBold) {
    const TextColumn bch{u"bch"}, dk{u"dk"};
    const IntColumn f121{u"f121"}, f1271b{u"f1271b"}, f1272b{u"f1272b"};
    put(u"ndnk", {col::id, bch, dk, f121, f1271b}, {"1|0101|д|1|0", "2|021002|д|0|5"});
    DictionaryEditor editor(context, EditorRequest{"ndnk"});
    EditorWindow window(editor, nullptr);
    show_window(window);
    Grid& grid = grid_of(window);
    const auto is_bold = [&](const ColumnName& name) {
        const auto& columns = grid.model().columns();
        const auto column = std::ranges::find(columns, name, &GridColumn::column) - columns.begin();
        return grid.model().index(0, int(column)).data(Qt::FontRole).value<QFont>().bold();
    };

    // The cursor is in f1272b, which no row fills here, yet 021002 is kept for its 5 in f1271b:
    // the columns of one form count together. 0101 has only f121, another form's column, and drops
    // out.
    grid.set_current(0, f1272b);
    press(window, "Показать только заполненные строки");
    EXPECT_THAT(shown_lines(grid, {bch}), ElementsAre("021002"));
    EXPECT_TRUE(is_bold(f1271b));
    EXPECT_TRUE(is_bold(f1272b));
    EXPECT_FALSE(is_bold(f121));
    EXPECT_FALSE(is_bold(bch));

    press(window, "Показать только заполненные строки");
    EXPECT_THAT(shown_lines(grid, {bch}), ElementsAre("0101", "021002"));
    EXPECT_FALSE(is_bold(f1271b));
}

// The settlement scheme's place in the tree cannot be switched while a report is open, and its column says so.
TEST_F(EditorWindows, TheMenuColumnOfTheSettlementSchemeIsGreyWhileAReportIsOpen) {
    const ColumnName show_flag{u"show_flag"};
    // Each call opens a new editor and window, because whether a report is open is fixed in the
    // request.
    const auto colour_of_first_row = [&](bool report_open, const ColumnName& name) {
        DictionaryEditor editor(context, EditorRequest{.table = "templ25", .report_open = report_open});
        EditorWindow window(editor, nullptr);
        show_window(window);
        const Grid& grid = grid_of(window);
        const auto& columns = grid.model().columns();
        const auto column = std::ranges::find(columns, name, &GridColumn::column) - columns.begin();
        return grid.model().index(0, int(column)).data(Qt::BackgroundRole).value<QColor>();
    };

    EXPECT_EQ(colour_of_first_row(true, show_flag), colour::computed);
    // The two checks that follow are the contrast: the same column with no report open, and
    // another column with one open.
    EXPECT_NE(colour_of_first_row(false, show_flag), colour::computed);
    EXPECT_NE(colour_of_first_row(true, ColumnName(u"voc_den1")), colour::computed);
}

// Of a scheme's subtotal boxes, the one of the sources of financing stands out while it is ticked.
TEST_F(EditorWindows, TheSubtotalBoxOfTheSourcesIsBoldWhileTicked) {
    // Only the third record is ticked, so "ИФДБ" opens ticked and "Расходы" does not.
    put(u"templ27", {ColumnName(u"rasdel"), ColumnName(u"voc_itog")}, {"1|F", "2|F", "3|T"});
    DictionaryEditor editor(context, EditorRequest{"templ27"});
    EditorWindow window(editor, nullptr);
    show_window(window);
    const auto box = [&](const QString& caption) {
        const auto boxes = window.findChildren<QCheckBox*>();
        const auto found = std::ranges::find(boxes, caption, &QCheckBox::text);
        return found == boxes.end() ? nullptr : *found;
    };
    QCheckBox* const sources = box("ИФДБ");
    QCheckBox* const expenses = box("Расходы");
    // A caption that is not found gives a null pointer, so the test must stop here before the
    // boxes are used.
    ASSERT_TRUE(sources && expenses);

    EXPECT_TRUE(sources->isChecked());
    EXPECT_TRUE(sources->font().bold());
    sources->click();
    EXPECT_FALSE(sources->isChecked());
    EXPECT_FALSE(sources->font().bold());
    // A tick alone does not make a box bold: this one stays plain when ticked.
    expenses->click();
    EXPECT_TRUE(expenses->isChecked());
    EXPECT_FALSE(expenses->font().bold());
    sources->click();
    EXPECT_TRUE(sources->font().bold());
}

}  // namespace
}  // namespace zelmina
