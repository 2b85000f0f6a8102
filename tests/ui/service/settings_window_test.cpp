#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

#include "app/status_stamps.h"
#include "service/backup.h"
#include "table/columns.h"
#include "ui/grid/grid.h"
#include "ui/support/station.h"

namespace zelmina {
namespace {

struct ServiceWindowsTest : testing::Test {
    DemoFolder files;
    Modals modals;
    WindowStation anna{files};

    static QWidget& page(QWidget& window, int number) {
        auto* pages = window.findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
        pages->setCurrentIndex(number - 1);
        return *pages->currentWidget();
    }

    void in_settings(const std::function<void(QWidget&)>& drive) {
        modals.will_drive("Настройки", drive);
        anna.click_node(u"FSet");
    }

    static void type_inn(QWidget& window, const QString& inn) {
        QLineEdit* box = nullptr;
        for (QLineEdit* each : page(window, 1).findChildren<QLineEdit*>()) {
            if (each->accessibleName() == "ИНН" && each->isVisible()) box = each;
        }
        box->selectAll();
        QTest::keyClicks(box, inn);
    }
};

TEST_F(ServiceWindowsTest, RequisitesAreAppliedCancelledAndBroughtBackFromABackup) {
    const Context& context = anna.window.context();
    in_settings([](QWidget& window) {
        type_inn(window, "7711111111");
        press(window, "Применить");
    });
    in_settings([](QWidget& window) { press(page(window, 4), "Создать архивную копию"); });
    for (const char* ending : {"Отменить", "Применить"}) {
        EXPECT_EQ(context.inn(), "7711111111");
        in_settings([&](QWidget& window) {
            type_inn(window, "7722222222");
            press(window, ending);
        });
    }
    EXPECT_EQ(load_settings(context.folder()).qmembud.inn_bud, "7722222222");

    in_settings([&](QWidget& window) {
        press(page(window, 4), "Восстановление ");
        modals.will_press("Восстановить базу данных из архивной копии?", "Да");
        modals.will_press("Вы выбрали ВОССТАНОВЛЕНИЕ", "Да");
        press(window, "Восстановить базу данных");
    });
    EXPECT_EQ(context.inn(), "7711111111");
    EXPECT_EQ(load_settings(context.folder()).qmembud.inn_bud, "7711111111");
}

TEST_F(ServiceWindowsTest, TheJournalIsReadOnlyAndShowsTheChosenOrganisation) {
    const Context& context = anna.window.context();
    const Table rows = table_of({integer_field(col::org_id)}, {"1", "2", "3"});
    f_data_mdk(context, Stamp::saved, context.forms().at(u"0503127_d"), rows);
    anna.click_organisation(demo::school.inn);

    modals.will_drive("Протокол работы с БД", [&](QWidget& window) {
        for (int number = 1; number <= 3; ++number) {
            for (const GridColumn& column : static_cast<Grid&>(page(window, number)).model().columns()) {
                EXPECT_FALSE(column.editable);
            }
        }
        const auto& status = static_cast<Grid&>(page(window, 3));
        EXPECT_THAT(shown_lines(status, {col::inn}), ElementsAre(demo::school.inn.toString().toStdString()));
        EXPECT_EQ(status.model().columnCount(), 6);

        for (QLineEdit* box : window.findChildren<QLineEdit*>()) box->clear();
        page(window, 3).findChild<QTableView*>()->setCurrentIndex(status.model().index(0, 0));
        press(window, "Сортировка по убыванию");
        const Lines inns = shown_lines(status, {col::inn});
        EXPECT_TRUE(inns.size() == 3 && std::ranges::is_sorted(inns, std::greater()));

        modals.will_drive("Статус отчетных форм", [](QWidget& raw) {
            const GridColumns& columns = raw.findChild<Grid*>()->model().columns();
            EXPECT_GT(columns.size(), 6);
            EXPECT_FALSE(columns.front().editable);
            raw.close();
        });
        Q_EMIT status.view()->horizontalHeader()->customContextMenuRequested({5, 5});
        press(window, "Выход");
    });
    anna.press("Протокол работы с БД");
}

}  // namespace
}  // namespace zelmina
