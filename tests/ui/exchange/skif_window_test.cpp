#include "ui/exchange/skif_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "delivery/demo/municipality.h"
#include "storage/paths.h"
#include "support/context.h"
#include "ui/support/user.h"

namespace zelmina {
namespace {

bool shown(QWidget& window, const QString& caption) {
    return button(window, caption).isVisible() && button(window, caption).isEnabled();
}

TEST(SkifWindow, ALocalBudgetSendsToTheSkifTerminalWithoutAReportCode) {
    DemoContext demo(demo::Role::budgets);
    skif::SkifSettings kept;
    kept.report_code = u"ДМС"_s;
    kept.budget_code = u"9800"_s;
    kept.save(demo.context);

    SkifWindow window(demo.context);
    show_window(window);
    save_shot(window, u"-budgets.png"_s);
    EXPECT_EQ(window.windowTitle(),
              "Экспорт отчетов в ПП \"СКИФ\" ЗА  12  МЕСЯЦ " + QString::number(ZELMINA_YEAR) + " г.");
    EXPECT_TRUE(shown(window, "Передача годового отчета в Скиф-терминал"));
    EXPECT_FALSE(button(window, "Передача годового отчета в Скиф3").isVisible());
    EXPECT_FALSE(button(window, "Передача годового отчета\nв Скиф3").isVisible());
    EXPECT_TRUE(shown(window, "Передача бухгалтерского отчета в Скиф-терминал"));
    EXPECT_FALSE(window.findChild<QComboBox*>()->isVisible());
    EXPECT_EQ(window.settings().report_code, "");
    EXPECT_EQ(window.settings().budget_code, "9800");
    const QStringList dates = [&] {
        QStringList texts;
        for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) texts << edit->text();
        return texts;
    }();
    EXPECT_TRUE(dates.contains("01.01." + QString::number(ZELMINA_YEAR + 1)));

    // "Обзор" takes the chosen folder with its separator and keeps the settings at once.
    const QTemporaryDir out;
    demo.dialogs.will_choose(out.path());
    press(window, "Обзор");
    EXPECT_EQ(window.settings().folder, out.path() + "/");
    EXPECT_EQ(skif::SkifSettings::load(demo.context).folder, out.path() + "/");
    EXPECT_EQ(skif::SkifSettings::load(demo.context).report_code, "");

    // The budget's INN has no institutions' reports: their file of signatories alone is not made.
    demo.dialogs.will_answer("Для формирования файла будут взяты отчеты по ИНН 9800", Answer::yes);
    press(window, "Передача бухгалтерского отчета в Скиф-терминал");
    EXPECT_EQ(demo.dialogs.messages.back(), "Экспорт не состоялся");
    EXPECT_FALSE(file_exists(out.filePath("742_" + QString::number(ZELMINA_YEAR) + "_МНЦП_9800.xml")));

    // Closing keeps what was typed.
    window.findChildren<QLineEdit*>()[2]->setText(u"Консолидированный бюджет района"_s);
    window.close();
    EXPECT_EQ(skif::SkifSettings::load(demo.context).budget_name, "Консолидированный бюджет района");
}

TEST(SkifWindow, ABudgetBodyChoosesItsReportCodeAndSendsToSkif3) {
    DemoContext demo;
    demo.context.settings.qmembase.set_type(OrganisationType::chief_administrator);
    SkifWindow window(demo.context);
    show_window(window);
    save_shot(window, u"-chief.png"_s);
    EXPECT_TRUE(shown(window, "Передача годового отчета в Скиф3"));
    EXPECT_FALSE(button(window, "Передача годового отчета в Скиф-терминал").isVisible());
    auto* codes = window.findChild<QComboBox*>();
    ASSERT_TRUE(codes->isVisible());
    EXPECT_EQ(codes->currentIndex(), -1);

    // Choosing a code in the list keeps it. A double click clears the choice: its first press opens the list, and
    // its second lands on the item under the pointer without choosing it.
    const auto click_item = [&](int row) {
        QAbstractItemView* items = codes->view();
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {},
                          items->visualRect(items->model()->index(row, 0)).center());
    };
    QTest::mouseClick(codes, Qt::LeftButton);
    ASSERT_TRUE(codes->view()->isVisible());
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    click_item(1);
    EXPECT_EQ(window.settings().report_code, "МНЦП");
    QTest::mouseClick(codes, Qt::LeftButton);
    click_item(0);
    EXPECT_FALSE(codes->view()->isVisible());
    EXPECT_EQ(codes->currentIndex(), -1);
    EXPECT_EQ(window.settings().report_code, "");

    // The budget's code and name, kept as blanks until they are given, show empty: a click at the end of the field
    // and the digits typed there make the whole code.
    QLineEdit* code = window.findChildren<QLineEdit*>()[1];
    EXPECT_EQ(code->text(), "");
    EXPECT_EQ(window.findChildren<QLineEdit*>()[2]->text(), "");
    QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(code->width() - 5, code->height() / 2));
    QTest::keyClicks(code, u"98601"_s);
    window.close();
    EXPECT_EQ(skif::SkifSettings::load(demo.context).budget_code, "98601");
}

}  // namespace
}  // namespace zelmina
