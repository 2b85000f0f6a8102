#include <QAbstractButton>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableView>

#include "app/turnover_files.h"
#include "calc/postings/posting_fields.h"
#include "delivery/working_folder.h"
#include "storage/dbf.h"
#include "storage/year_folder.h"
#include "ui/grid/grid_model.h"
#include "ui/operational_data/panel.h"
#include "ui/output/help_panel.h"
#include "ui/support/station.h"

namespace zelmina {
namespace {

using testing::Contains;
using testing::Each;

class OperationalData : public testing::Test {
protected:
    OperationalData() {
        anna.click_organisation(demo::library.inn);
        anna.click_node(u"FData");
    }

    QWidget* panel() { return anna.window.findChild<QWidget*>("operational_data"); }
    Grid& grid() { return *panel()->findChild<Grid*>(); }
    void choose(const QString& command) { press(*panel(), command); }

    const DemoFolder folder;
    Modals modals;
    WindowStation anna{folder};
};

// A file may hold several months: the library's holds January's export and December's, each of which sums the
// library's payments for communication services so far in one row.
TEST_F(OperationalData, ShowsTheTurnoverFileFilteredByPartsOfAccounts) {
    const QString file = turnover_file(folder.postings_path(), demo::library.inn.toString());
    Table both = read_dbf(turnover_file(month_postings_folder_in(folder.path(), 1), demo::library.inn.toString()));
    both.append(read_dbf(file));
    write_dbf(file, both);
    // Until a command has shown something, the panel says what to do instead of lying empty.
    const QWidget& hint = *panel()->findChild<QWidget*>("hint");
    EXPECT_TRUE(hint.isVisibleTo(panel()));
    choose("Оперативные данные");
    EXPECT_FALSE(hint.isVisibleTo(panel()));
    EXPECT_THAT(shown_lines(grid(), {post::mes}), testing::IsSupersetOf({"01", "12"}));
    panel()->findChild<QComboBox*>("Дебет")->setEditText("0221");
    panel()->findChild<QComboBox*>("Кредит")->setEditText("405");
    EXPECT_THAT(shown_lines(grid(), post::accounts), testing::AllOf(testing::SizeIs(2), Each("130221830|130405221")));
    QCoreApplication::processEvents();
    save_shot(anna.window, "-statement.png");

    // Its quick report is headed by the node that opened the panel, since the panel has no title of its own.
    ASSERT_TRUE(grid().excel_title);
    EXPECT_EQ(grid().excel_title(), "ОПЕРАТИВНЫЕ ДАННЫЕ");

    choose("Закрыть");
    QCoreApplication::processEvents();
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(OperationalData, CalculatesAndSavesAllReportsAndThenListsThem) {
    // Of the library's December only the reasons typed into its 0503175 are saved yet.
    choose("Свод отчетных форм");
    EXPECT_THAT(shown_lines(grid()), testing::Not(Contains(testing::ContainsRegex("0503127.*\\|\\+$"))));
    choose("Расчет всех отчетов");
    ASSERT_THAT(modals.messages,
                ElementsAre(testing::StartsWith("Пересчет итогов: Расчитаны отчеты для ИНН:\n9801000030.БД")));
    const Table expenses = anna.run.context.folder().read(u"kras_127");
    EXPECT_GT(expenses.sum(col::fact, equals(col::str_num, 2000000)), 0);

    choose("Оперативные данные");
    EXPECT_EQ(grid().rows().distinct({post::mes}).size(), 1u);
    choose("Свод отчетных форм");
    EXPECT_THAT(shown_lines(grid()), Contains(testing::ContainsRegex("0503127.*\\|\\+$")));
    QCoreApplication::processEvents();
    save_shot(anna.window, "-overview.png");
    const auto is_error_list = [&] {
        return std::ranges::count(grid().model().columns(), "Сообщение об ошибке", &GridColumn::caption) == 1;
    };
    choose("Оперативные данные");
    EXPECT_TRUE(is_error_list());

    // A calculation that is refused leaves the postings of the last one.
    anna.press("Отмена выбора");
    choose("Расчет всех отчетов");
    EXPECT_THAT(modals.messages, Contains(HasSubstr("Для расчета отчета не выбрана организация")));
    anna.click_organisation(demo::library.inn);
    choose("Оперативные данные");
    EXPECT_TRUE(is_error_list());

    choose("Пересчет итогов за месяц");
    EXPECT_THAT(panel()->findChild<QPlainTextEdit*>()->toPlainText().toStdString(), HasSubstr("9801000030.БД: 0503"));
}

// The recalculation hides the list only once the user has agreed to work beside another station's open report.
TEST_F(OperationalData, ARecalculationThatIsDeclinedLeavesTheListShown) {
    WindowStation boris(folder, {"PC2", "boris"});
    boris.click_organisation(demo::library.inn);
    boris.click_node(u"0503127_d");
    choose("Оперативные данные");
    const auto shown = shown_lines(grid());
    ASSERT_FALSE(shown.empty());

    modals.will_press("ЗЕЛМИНА открыта на локальных станциях", "Нет");
    choose("Пересчет итогов за месяц");
    EXPECT_TRUE(grid().isVisibleTo(panel()));
    EXPECT_EQ(shown_lines(grid()), shown);

    modals.will_press("ЗЕЛМИНА открыта на локальных станциях", "Да");
    choose("Пересчет итогов за месяц");
    EXPECT_FALSE(grid().isVisibleTo(panel()));
    EXPECT_THAT(panel()->findChild<QPlainTextEdit*>()->toPlainText().toStdString(),
                testing::StartsWith("Выполнен пересчет итогов: \n"));
}

// The panel lies in the main window, yet it is left as a window is: Esc leaves the list shown, then the panel.
TEST_F(OperationalData, EscLeavesTheListShownAndThenThePanel) {
    choose("Свод отчетных форм");
    ASSERT_TRUE(grid().isVisibleTo(panel()));
    ASSERT_TRUE(grid().view()->hasFocus());
    const QWidget& hint = *panel()->findChild<QWidget*>("hint");

    press_key(anna.window, Qt::Key_Escape);
    ASSERT_NE(panel(), nullptr);
    EXPECT_FALSE(grid().isVisibleTo(panel()));
    EXPECT_TRUE(hint.isVisibleTo(panel()));

    press_key(anna.window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel(), nullptr);
}

// The names of the forms take the room that the organisations' columns leave, so that they are read whole.
TEST_F(OperationalData, TheOverviewsFormsTakeTheRoomThatTheOrganisationsLeave) {
    anna.window.resize(1366, 740);
    choose("Свод отчетных форм");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    int sum = 0;
    for (int column = 0; column < int(grid().model().columns().size()); ++column) sum += grid().column_width(column);
    EXPECT_EQ(sum, grid().view()->viewport()->width());
    EXPECT_GT(grid().column_width(0), 600);
}

// The help tells of the panel's commands: it is laid under them and leaves them to be pressed.
TEST_F(OperationalData, HelpLeavesTheCommandsInView) {
    anna.window.resize(1366, 740);
    show_window(anna.window);
    anna.press("Справочная информация");
    const auto* help = anna.window.findChild<toolcont*>();
    ASSERT_TRUE(help && help->isVisible());
    EXPECT_EQ(help->key(), "FDATA");
    for (const char* command : {"Оперативные данные", "Расчет всех отчетов", "Свод отчетных форм"}) {
        const QWidget& shown = button(*panel(), command);
        const QRect on_window(shown.mapTo(&anna.window, QPoint()), shown.size());
        EXPECT_FALSE(help->geometry().intersects(on_window)) << command;
    }
    EXPECT_GT(help->height(), anna.window.height() / 2);
}

}  // namespace
}  // namespace zelmina
