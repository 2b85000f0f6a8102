#include "ui/exchange/page_frame.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "app/stamp_order.h"
#include "ui/common/tab_row.h"
#include "ui/support/user.h"

namespace zelmina {
namespace {

// A window of a list and three more pages, one of them a grid.
class FourPages : public testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(pages);
        pages->addTab(new QLabel("список"), "Список форм");
        pages->addTab(new QLabel("настройки"), "Настройки");
        grid = pages->add_page("0503127_r", table_of({text_field(col::kod, 4)}, {"1245", "3450"}),
                               {{.column = col::kod, .caption = "Код"}});
        pages->add_page("Статус форм", table_of({text_field(col::kod, 4)}, {"1"}), {{.column = col::kod}}, true);
        QObject::connect(pages, &PageFrame::currentChanged,
                         [this](int page) { log << "shown " + pages->tabText(page); });
        QObject::connect(pages, &PageFrame::tabBarClicked,
                         [this](int page) { log << "clicked " + pages->tabText(page); });
        show_window(window);
    }

    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    PageFrame* pages = new PageFrame(&window);
    Grid* grid = nullptr;
    QStringList log;
};

TEST_F(FourPages, TheKeyboardGoesRoundThePagesAlsoFromAGrid) {
    pages->setCurrentIndex(2);
    grid->view()->setFocus();
    press_key(window, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 3);
    press_key(window, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 0);
    press_key(window, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 3);

    // In a grid Tab walks the cells and Ctrl+Tab leaves it; on the captions Ctrl+Tab goes round the pages.
    pages->setCurrentIndex(2);
    grid->view()->setFocus();
    press_key(window, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 2);
    pages->tab_row()->setFocus();
    press_key(window, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 3);
    press_key(window, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pages->currentIndex(), 2);
    press_key(window, Qt::Key_Left);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(qobject_cast<QLabel*>(pages->currentWidget())->text(), "настройки");

    press_key(window, Qt::Key_PageDown, Qt::ControlModifier);
    field->setFocus();
    press_key(window, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 2) << "outside the pages the keys are the window's";
}

TEST_F(FourPages, AClickIsToldBeforeThePageIsShown) {
    log.clear();
    QTest::mouseClick(pages->tab_row(), Qt::LeftButton, {}, pages->tab_row()->tab_rect(1).center());
    EXPECT_EQ(log, QStringList({"clicked Настройки", "shown Настройки"}));
    EXPECT_TRUE(pages->is_alarming(3));
    EXPECT_FALSE(pages->is_alarming(2));
}

// The page shown stays in view when others leave, and its caption with it.
TEST_F(FourPages, PagesThatLeaveTakeTheirCaptions) {
    pages->setCurrentIndex(2);
    QWidget* shown = pages->currentWidget();
    log.clear();
    delete pages->widget(1);
    EXPECT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->currentWidget(), shown);
    EXPECT_EQ(pages->tabText(1), "0503127_r");
    EXPECT_EQ(log, QStringList({"shown 0503127_r"}));

    delete shown;
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Статус форм") << "the next page comes into view";
    EXPECT_TRUE(pages->is_alarming(pages->currentIndex()));
    EXPECT_TRUE(pages->currentWidget()->isVisible());

    auto* other = new QLabel("другие");
    pages->replace_page(0, other);
    EXPECT_EQ(pages->widget(0), other);
    EXPECT_EQ(pages->tabText(0), "Список форм");
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Статус форм");
    pages->remove_pages_from(1);
    EXPECT_EQ(pages->count(), 1);
    EXPECT_EQ(pages->currentWidget(), other);
}

// A page of status stamps shows a stamp that no row has where a row is marked for it: its red says why.
TEST(StatusPage, ShowsTheStampsThatMakeItRed) {
    PageFrame pages;
    Table stamps =
        table_of({text_field(col::inn, 12), date_time_field(stamp_column(Stamp::saved)),
                  date_time_field(stamp_column(Stamp::controlled)), date_time_field(stamp_column(Stamp::packed)),
                  date_time_field(stamp_column(Stamp::keysystems)), text_field(dback, 100)},
                 {"7701|||||,", "7702|||||,"});
    const QDateTime morning(QDate(2026, 4, 1), QTime(9, 0)), noon(QDate(2026, 4, 1), QTime(12, 0));
    for (Row row : stamps) {
        row[stamp_column(Stamp::saved)] = morning;
        row[stamp_column(Stamp::controlled)] = noon;
        row[stamp_column(Stamp::packed)] = noon;
    }
    const auto captions = [&] {
        QStringList found;
        for (const GridColumn& column : pages.add_status_page(stamps, true, true)->model().columns())
            found << column.caption;
        return found;
    };
    EXPECT_FALSE(captions().contains("Дата экспорта (Кейсистемс)")) << "no row has it, none is marked for it";

    // Controlled at noon and never sent to Keysystems: the empty stamp counts as earlier than the control.
    mark_stamp_order(stamps, StampOrderRules::of_export());
    ASSERT_EQ(stamps[1][dback], ",dt_keys,");
    EXPECT_TRUE(captions().contains("Дата экспорта (Кейсистемс)"));
    EXPECT_FALSE(captions().contains("Дата импорта"));
}

// A received package's status page shows the stamps that its rows have: a form controlled and sent in order is marked
// for the exports it never had, which makes the caption red but brings no empty column of them.
TEST(StatusPage, OfAPackageShowsOnlyTheStampsItsRowsHave) {
    PageFrame pages;
    Table stamps = empty_stamps();
    stamps.add_column(text_field(dback, 100));
    stamps.append({{col::inn, "7701"}});
    const QDate day(2026, 4, 1);
    stamps[0][stamp_column(Stamp::saved)] = QDateTime(day, QTime(9, 0));
    stamps[0][stamp_column(Stamp::controlled)] = QDateTime(day, QTime(10, 0));
    stamps[0][stamp_column(Stamp::packed)] = QDateTime(day, QTime(11, 0));
    EXPECT_GT(mark_stamp_order(stamps, StampOrderRules::of_import()), 0);
    ASSERT_EQ(stamps[0][dback], ",dt_krist,dt_keys,") << "an export never made counts as earlier than the control";

    Grid* page = pages.add_status_page(stamps, true, false);
    QStringList captions;
    for (const GridColumn& column : page->model().columns()) captions << column.caption;
    EXPECT_EQ(captions, QStringList({"ИНН", "ВФО", "Код отчета", "Дата последней корректировки", "Дата МДК",
                                     "Дата сводного МДК", "Дата экспорта (Вемо)", "Организация", "Отчетная форма"}));
    EXPECT_TRUE(pages.is_alarming(pages.count() - 1));
}

}  // namespace
}  // namespace zelmina
