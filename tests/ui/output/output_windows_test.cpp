/*
 * Drives the help, message and layout windows and the printing of a report through the widgets a
 * user presses, then compares what was shown, saved or opened. The tests on the fixture share one
 * demo folder and one station's main window, and they read printed and exported results from the
 * last workbook handed to the desktop. Modal windows are answered by handlers that must be
 * registered before the press or call that opens them. The message window is tested apart, without
 * a station.
 */
#include <QRadioButton>
#include <QTextEdit>

#include "output/layout_catalogue.h"
#include "storage/paths.h"
#include "support/workbooks.h"
#include "templates/print_templates.h"
#include "ui/output/generator_window.h"
#include "ui/output/help_panel.h"
#include "ui/output/message_window.h"
#include "ui/support/desktop.h"
#include "ui/support/station.h"

namespace zelmina {
namespace {

using testing::Contains;

// Members are built in this order and destroyed in reverse: the station is opened on the demo
// folder, so the folder must come first and outlive it.
struct OutputWindows : testing::Test {
    const DemoFolder demo;
    Desktop desktop;
    Modals modals;
    WindowStation anna{demo};
};

TEST_F(OutputWindows, AReportIsPrintedAndSentToExcelInTheUnitsShown) {
    anna.click_organisation(demo::school.inn);
    anna.click_node(u"0503127_d");
    anna.window.command([&] {
        anna.window.frame().run([](creport& report) {
            return report.take_imported(rows_of(report.rows(), {col::kod, col::plan}, {"90111301995050000130|1234.56"}),
                                        {});
        });
    });
    install_templates_of(*anna.window.report());
    // Kept to show that the units change only the output: 1234.56 prints as a figure starting with
    // 1.2 in thousands, while the report's own rows stay equal to this copy.
    const Table before = anna.window.report()->rows();
    anna.press("тыс.");

    anna.press("Печатать отчет");
    const Lines printed = xls_lines(desktop.opened());
    EXPECT_THAT(printed, Contains(HasSubstr("90111301995050000130|#1.2")));
    EXPECT_THAT(printed, Contains("Единица измерения: тыс.руб.|||||||по ОКЕИ |384"));
    EXPECT_EQ(anna.window.report()->rows(), before);

    anna.grid().tools().to_excel->trigger();
    EXPECT_THAT(xls_lines(desktop.opened()), Contains(HasSubstr("130|#1.2")));
}

TEST_F(OutputWindows, HelpFollowsTheTreeAndKeepsWhatTheUserWrites) {
    // Both lambdas look the panel up anew at each call, so no pointer is held across the calls
    // that open help on another topic.
    const auto panel = [&] { return anna.window.findChild<toolcont*>(); };
    const auto text = [&] { return panel()->findChild<QTextEdit*>()->toPlainText().toStdString(); };
    anna.press("Справочная информация");
    EXPECT_THAT(text(), HasSubstr("Главное окно"));
    anna.click_node(u"0503127_d");
    EXPECT_EQ(panel()->key(), "KDOH_127");

    panel()->findChild<QTextEdit*>()->setPlainText("Сдать до 10 числа");
    anna.press("Сохранить справку");
    anna.press("   Кнопки панели управления экраном");
    EXPECT_THAT(text(), HasSubstr("Кнопки главного окна"));
    panel()->setFocus();
    press_key(anna.window, Qt::Key_Escape);
    EXPECT_FALSE(panel()->isVisible());

    // The text was saved under KDOH_127 and is found by the key in small letters, so case does not
    // matter.
    ihelp(anna.run.context, "kdoh_127", anna.window);
    EXPECT_EQ(text(), "Сдать до 10 числа");
    // A topic can be saved only after help has been opened on it: the first save is refused,
    // opening shows an empty page, and then the save succeeds.
    EXPECT_FALSE(save_help(anna.run.context.folder(), {"новая", "текст"}));
    ihelp(anna.run.context, "новая", anna.window);
    EXPECT_EQ(text(), "");
    EXPECT_TRUE(save_help(anna.run.context.folder(), {"НОВАЯ", "текст"}));
}

// Help on the control under the pointer opens where the pointer is, and stays where the user has dragged it until
// they close it.
TEST_F(OutputWindows, HelpUnderThePointerKeepsThePlaceTheUserGaveIt) {
    show_window(anna.window);
    const QPoint pointer = anna.window.mapToGlobal(QPoint(300, 200));
    QCursor::setPos(pointer);
    QCoreApplication::processEvents();
    if (QCursor::pos() != pointer) GTEST_SKIP() << "this screen does not move the pointer";
    const QPoint at_pointer = anna.window.mapFromGlobal(pointer);

    toolcont* first = ihelp(anna.run.context);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pos(), at_pointer);
    EXPECT_TRUE(first->key().startsWith(u'#'));
    first->move(40, 60);  // dragged aside
    // The pointer moves too, so a panel that followed it would land at (300, 230) and not at (40,
    // 60).
    QCursor::setPos(pointer + QPoint(0, 30));
    toolcont* second = ihelp(anna.run.context);
    EXPECT_EQ(second->pos(), QPoint(40, 60));

    second->setFocus();
    press_key(anna.window, Qt::Key_Escape);
    ASSERT_TRUE(second->isHidden());
    // Closing forgets the dragged place, so the panel opens at the moved pointer.
    EXPECT_EQ(ihelp(anna.run.context)->pos(), at_pointer + QPoint(0, 30));
}

TEST_F(OutputWindows, TheGeneratorAsksForALayoutsNameWritesItAndReportsByIt) {
    // The amount is six wide with two decimals, so 12.5 comes out as " 12.50" and the zero as a
    // blank.
    Table rows = table_of({text_field(col::kod, 3), number_field(col::plan, 6, 2)}, {"А|12.5", "Б|0"});
    rows.set_name("smeta");
    // A second layout, listed again at the end to show that writing the new one leaves it alone.
    const LayoutCatalogue others(demo.path(), "other", "Чужой");
    FORMEXL window(anna.run.context, {rows, "Смета"});
    show_window(window);

    modals.will_drive("Список отчетов для файла.", [](QWidget& list) {
        show_window(list);
        type(list, "abc.xls\n");
        press(list, "Закрыть");
    });
    press(window, "Организация шаблона");
    EXPECT_THAT(modals.messages, ElementsAre(HasSubstr("Не задано имя шаблона")));
    press(window, "Организация шаблона");
    EXPECT_EQ(desktop.opened(), demo.path() + "/ze_exl/abc.xls");

    press(window, "Символьный тип");
    press(window, "Вывод отчета в EXL");
    EXPECT_THAT(xls_lines(desktop.opened()), ElementsAre("*Смета", "*KOD|*PLAN", "А| 12.50", "Б"));
    EXPECT_THAT(lines_of(others.entries()), ElementsAre("OTHER|1|Чужой|"));
}

TEST(MessageWindow, IsSizedByItsOptionsAndReplacesItsNamesake) {
    // Left open on purpose: the count of visible windows below is 1 only if the next message
    // replaces it.
    vx_wait({"Идет расчет"}, "nowait");
    // Height is 30 for the buttons plus 20 a line, and "mini" leaves blank lines out: three lines
    // with one blank give 30 + 2 * 20 = 70. Without "len" the width stays 480. Options are read in
    // either case.
    const std::tuple<QStringList, QString, QSize> cases[] = {
        {{"Готово"}, "", {480, 50}},
        {{"Готово", "", "Да"}, "len mini", {248, 70}},
        {{QString(40, u'я'), ""}, "LEN", {352, 70}},
        {{"", "", ""}, "MINI", {480, 30}},  // only the button row
        {{"Готово", "   "}, "mini", {480, 50}},
    };
    Modals modals;
    for (const auto& [lines, options, size] : cases) {
        modals.will_drive("Внимание!", [size = size](QWidget& window) {
            EXPECT_EQ(window.size(), size);
            save_shot(window, QString("-message-%1x%2.png").arg(size.width()).arg(size.height()));
            EXPECT_EQ(std::ranges::count_if(QApplication::topLevelWidgets(), &QWidget::isVisible), 1);
            press(window, "Ok");
        });
        vx_wait(lines, options);
    }
}

}  // namespace
}  // namespace zelmina
