#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

#include "app/folder_paths.h"
#include "app/status_stamps.h"
#include "delivery/archives.h"
#include "service/backup.h"
#include "service/installation.h"
#include "storage/paths.h"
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

    static QLineEdit& code_box(QWidget& window, const QString& caption) {
        QLineEdit* box = nullptr;
        for (QLineEdit* each : page(window, 1).findChildren<QLineEdit*>()) {
            if (each->accessibleName() == caption && each->isVisible()) box = each;
        }
        return *box;
    }

    static void type_inn(QWidget& window, const QString& inn) {
        QLineEdit& box = code_box(window, "ИНН");
        box.selectAll();
        QTest::keyClicks(&box, inn);
    }

    // The job-title boxes of the signature block, each found by its usual title, which is its tool tip.
    static std::vector<QLineEdit*> title_boxes(QWidget& window) {
        std::vector<QLineEdit*> boxes;
        for (const char* usual : usual_titles) {
            for (QLineEdit* each : page(window, 1).findChildren<QLineEdit*>()) {
                if (each->toolTip() == usual) boxes.push_back(each);
            }
        }
        return boxes;
    }

    static std::vector<std::string> texts_of(const std::vector<QLineEdit*>& boxes) {
        std::vector<std::string> texts;
        for (const QLineEdit* box : boxes) texts.push_back(box->text().toStdString());
        return texts;
    }

    static std::vector<bool> enabled_of(const std::vector<QLineEdit*>& boxes) {
        std::vector<bool> enabled;
        for (const QLineEdit* box : boxes) enabled.push_back(box->isEnabled());
        return enabled;
    }

    static std::vector<std::string> stored_titles(const YearFolder& folder) {
        const Membud own = load_settings(folder).qmembud;
        return {own.ruk_.toStdString(), own.buh_.toStdString(), own.fin_.toStdString(), own.rukcb_.toStdString(),
                own.buhcb_.toStdString()};
    }

    static constexpr const char* usual_titles[]{
        "Руководитель", "Главный бухгалтер", "Руководитель планово - финансовой службы",
        "Руководитель Централизованной бухгалтерии", "Главный бухгалтер централизованной бухгалтерии"};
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

// Applied settings bring the main window back to the report month from another month that it shows; a cancel leaves
// the month shown.
TEST_F(ServiceWindowsTest, ApplyBringsTheMainWindowBackToTheReportMonth) {
    const int report_month = anna.window.context().ReportMonth();
    const int other = report_month % 12 + 1;
    const auto shown = [&] {
        return std::pair(anna.window.month(), anna.window.findChild<QComboBox*>("month_comb")->currentIndex() + 1);
    };
    anna.choose_item("month_comb", other - 1);
    in_settings([](QWidget& window) { press(window, "Отменить"); });
    EXPECT_EQ(shown(), std::pair(other, other));

    in_settings([](QWidget& window) { press(window, "Применить"); });
    EXPECT_EQ(shown(), std::pair(report_month, report_month));
    EXPECT_EQ(anna.window.context().ReportMonth(), report_month);
}

// An archive of another folder is refused and the frame is ready for a copy again, the form still open; a restore that
// the user declines ends as a copy does, by applying what was typed.
TEST_F(ServiceWindowsTest, ARefusedRestoreKeepsTheFormAndADeclinedOneAppliesTheSettings) {
    const Context& context = anna.window.context();
    in_settings([](QWidget& window) {
        EXPECT_EQ(button(page(window, 4), "Создать архивную копию").toolTip(), "Создание копии");
        press(page(window, 4), "Создать архивную копию");
    });
    const QString copies = folder_text(backup_folder(context.folder()));
    in_settings([&](QWidget& window) {
        type_inn(window, "7733333333");
        QWidget& service = page(window, 4);
        press(service, "Восстановление ");
        QLineEdit* path = nullptr;
        for (QLineEdit* each : service.findChildren<QLineEdit*>()) {
            if (each->text().endsWith(".zip")) path = each;
        }
        ASSERT_NE(path, nullptr);
        path->setText(files.path() + "/other.zip");
        modals.will_press("Восстановить базу данных из архивной копии?", "Да");
        press(window, "Восстановить базу данных");
        EXPECT_TRUE(button(service, "Копирование ").isChecked());
        EXPECT_EQ(path->text(), copies);
        EXPECT_NE(load_settings(context.folder()).qmembud.inn_bud, "7733333333");

        press(service, "Восстановление ");
        modals.will_press("Восстановить базу данных из архивной копии?", "Нет");
        press(window, "Восстановить базу данных");
    });
    EXPECT_THAT(modals.messages, testing::Contains("Прерывание!: Архив не принадлежит базе данных."));
    EXPECT_EQ(load_settings(context.folder()).qmembud.inn_bud, "7733333333");
}

// An empty path makes no copy and keeps the form open.
TEST_F(ServiceWindowsTest, AnEmptyPathMakesNoCopy) {
    const YearFolder& folder = anna.window.context().folder();
    in_settings([&](QWidget& window) {
        QWidget& service = page(window, 4);
        for (QLineEdit* each : service.findChildren<QLineEdit*>()) {
            if (each->text() == folder_text(backup_folder(folder))) each->setText("  ");
        }
        press(service, "Создать архивную копию");
        EXPECT_TRUE(window.isVisible());
        press(window, "Отменить");
    });
    EXPECT_THAT(modals.messages, testing::IsEmpty());
    EXPECT_FALSE(file_exists(backup_path(folder, {})));
}

// A year spun up and then dropped with "Отменить" makes no base for it: the click does not take the focus from the
// year, so its edit is never finished. Leaving the year for another control makes the base, as the user asked.
TEST_F(ServiceWindowsTest, CancelAfterSpinningTheYearMakesNoBaseOfTheNextYear) {
    install_archives(files.path());
    const QString next_year = year_folder_in(files.path(), ZELMINA_YEAR + 1);
    const auto spin_up_and_click = [&](const QString& caption, const QString& ending) {
        in_settings([&](QWidget& window) {
            QApplication::setActiveWindow(&window);
            auto* year = page(window, 2).findChild<QSpinBox*>();
            year->setFocus();
            year->stepUp();
            QTest::mouseClick(&button(window, caption), Qt::LeftButton);
            if (window.isVisible()) press(window, ending);
        });
    };
    spin_up_and_click("Отменить", "Отменить");
    EXPECT_FALSE(folder_exists(next_year));
    EXPECT_THAT(modals.messages, testing::IsEmpty());

    spin_up_and_click("Контроль с данными УФ и НП", "Применить");
    EXPECT_THAT(modals.messages, testing::ElementsAre(testing::HasSubstr("Создана база данных")));
    EXPECT_EQ(anna.window.context().year(), ZELMINA_YEAR + 1);
}

// The duplicate removal behind a right click on the table check: a wrong access key changes nothing, the right one
// leaves one row of those that differ only in their number and station.
TEST_F(ServiceWindowsTest, DuplicateRowsGoOnlyWithTheAccessKey) {
    YearFolder& folder = anna.window.context().folder();
    const Columns columns{col::org_id, col::month_n, col::plan, col::klient};
    const Table rows = rows_of(folder.structure(u"kdoh_127"), columns, {"2|3|5|anna", "2|3|5|boris", "1|3|5|anna"});
    folder.transact([&](Transaction& change) { change.replace(u"kdoh_127", {}, rows.select(columns)); });
    const auto remove_duplicates = [&](Qt::Key key) {
        in_settings([&](QWidget& window) {
            QWidget& check = button(page(window, 4), "Проверка таблиц БД ");
            modals.will_drive("Доступ", [key](QWidget& prompt) { press_key(prompt, key, Qt::ControlModifier); });
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), check.mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(&check, &click);
            press(window, "Отменить");
        });
    };

    remove_duplicates(Qt::Key_E);
    EXPECT_THAT(modals.messages, ElementsAre(testing::HasSubstr("Нарушение права доступа")));
    EXPECT_EQ(folder.read(u"kdoh_127").size(), 3u);
    EXPECT_FALSE(file_exists(backup_path(folder, "R_")));

    remove_duplicates(Qt::Key_D);
    EXPECT_THAT(modals.messages.back(), testing::HasSubstr("Проверка выполнена"));
    EXPECT_THAT(lines_of(folder.read(u"kdoh_127"), {col::org_id, col::month_n, col::plan}),
                ElementsAre("1|3|5", "2|3|5"));
}

// While another station has a session open, the frame shows the sessions over the settings and, when one remains,
// stays a copy's.
TEST_F(ServiceWindowsTest, RestoreModeIsRefusedWhileAnotherStationWorks) {
    const WindowStation boris(files, {"PC2", "boris"});
    in_settings([&](QWidget& window) {
        QWidget& service = page(window, 4);
        modals.will_drive("Протокол работы с БД", [&window](QWidget& journal) {
            EXPECT_EQ(journal.geometry(), window.geometry());  // it covers the settings while it is open
            journal.close();
        });
        press(service, "Восстановление ");
        EXPECT_TRUE(button(service, "Копирование ").isChecked());
        EXPECT_TRUE(button(service, "Создать архивную копию").isVisibleTo(&service));
        EXPECT_FALSE(service.findChild<Grid*>()->isVisibleTo(&service));
        press(window, "Отменить");
    });
    EXPECT_THAT(modals.messages, ElementsAre(testing::AllOf(testing::StartsWith("Прерывание: Закройте ЗЕЛМИНА"),
                                                            testing::HasSubstr("PC2"))));
}

// An older table of the organisation has no job titles: the usual ones show and none is stored. Apply adds only the
// accounting office's columns; their empty titles then become the usual ones, which the next Apply stores with what
// the user typed, while the organisation's own titles wait for the structure of a new version.
TEST_F(ServiceWindowsTest, JobTitlesAreStoredOnlyWhereTheTableHasTheirColumns) {
    Context& context = anna.window.context();
    context.folder().transact([](Transaction& change) {
        change.create(u"membud",
                      table_of({text_field(ColumnName(u"name_bud"), 254), text_field(ColumnName(u"inn_bud"), 12)},
                               {"Школа N 1|7701234567"}));
    });
    context.settings = load_settings(context.folder());
    const std::vector<std::string> usual(std::begin(usual_titles), std::end(usual_titles));
    const std::vector<std::string> none(5, "");

    in_settings([&](QWidget& window) {
        const std::vector<QLineEdit*> boxes = title_boxes(window);
        EXPECT_EQ(texts_of(boxes), usual);
        EXPECT_TRUE(std::ranges::none_of(boxes, &QWidget::isEnabled));
        press(window, "Применить");
    });
    EXPECT_EQ(stored_titles(context.folder()), none);
    EXPECT_EQ(load_settings(context.folder()).qmembud.inn_bud, "7701234567");

    in_settings([&](QWidget& window) {
        const std::vector<QLineEdit*> boxes = title_boxes(window);
        EXPECT_EQ(texts_of(boxes), usual);
        EXPECT_THAT(enabled_of(boxes), ElementsAre(false, false, false, true, true));
        boxes[3]->selectAll();
        boxes[3]->insert("  Руководитель ЦБ ");
        save_shot(window, "-requisites.png");
        press(window, "Применить");
    });
    std::vector<std::string> typed = none;
    typed[3] = "Руководитель ЦБ";
    typed[4] = usual[4];
    EXPECT_EQ(stored_titles(context.folder()), typed);
}

// The district code names the files of the district's other programs, which a blank typed around it would miss.
// The blanks typed in front of a code do not take the room of its digits; a digit beyond the column's ten is refused.
TEST_F(ServiceWindowsTest, TheDistrictCodeIsStoredWithoutTheBlanksTypedAroundIt) {
    for (const auto& [typed, stored] :
         {std::pair{"  0512 ", "0512"}, {"  0512345678", "0512345678"}, {" 05123456789", "0512345678"}}) {
        in_settings([&](QWidget& window) {
            QLineEdit& box = code_box(window, "Код района");
            box.selectAll();
            QTest::keyClicks(&box, typed);
            QTest::keyClick(&box, Qt::Key_Return);  // leaves the box as Tab would
            EXPECT_EQ(box.text(), stored) << typed;
            press(window, "Применить");
        });
        EXPECT_EQ(load_settings(anna.window.context().folder()).qmembud.kodra_bud, stored) << typed;
    }
}

TEST_F(ServiceWindowsTest, TheDailyCheckOfTheTablesIsSwitchedOnTheServicePage) {
    const YearFolder& folder = anna.window.context().folder();
    const auto daily_check = [](QWidget& window) {
        return &dynamic_cast<QCheckBox&>(button(page(window, 4), "Ежедневная проверка таблиц БД"));
    };
    for (const auto& [ending, stored] : {std::pair{"Отменить", 1}, {"Применить", 0}}) {
        in_settings([&](QWidget& window) {
            EXPECT_TRUE(daily_check(window)->isChecked());
            daily_check(window)->click();
            save_shot(window, "-service.png");
            press(window, ending);
        });
        EXPECT_EQ(load_settings(folder).qmembase.prover_bas, stored) << ending;
    }
    in_settings([&](QWidget& window) {
        EXPECT_FALSE(daily_check(window)->isChecked());
        press(window, "Отменить");
    });
}

// The notice goes, and the main window's status bar goes on saying that the scratch files are gone
TEST_F(ServiceWindowsTest, TheCleanUpErasesScratchFilesAndSaysSoInTheStatusBar) {
    const QString scratch = anna.window.context().TmpDir() + "/q20.dbf";
    write_file(scratch, "x");
    in_settings([&](QWidget& window) {
        press(page(window, 4), "Чистка временных файлов");
        EXPECT_EQ(notice_of(window), "Временные файлы удалены.");
        press(window, "Отменить");
    });
    EXPECT_FALSE(file_exists(scratch));
    EXPECT_EQ(anna.window.statusBar()->currentMessage(), "   Временные файлы удалены.");
    // Until there is something new to say.
    anna.click_organisation(demo::school.inn);
    EXPECT_EQ(anna.window.statusBar()->currentMessage(), "");
}

// The administrator's view of the register has a column more than the others' views, for the new passwords; the
// form opens wide enough to show every column up to "Применить".
TEST_F(ServiceWindowsTest, TheAdministratorSeesTheRegisterUpToItsLastColumn) {
    static constexpr FlagColumn vkl_adm{u"vkl_adm"};
    anna.window.context().folder().transact([](Transaction& change) {
        Table clients = change.read(u"registr");
        clients.append(clients.front())[col::klient] = "boris";
        for (Row client : clients) client[vkl_adm] = client[col::klient].trimmed() == u"anna";
        change.create(u"registr", clients);
    });
    in_settings([](QWidget& window) {
        const QTableView& view = *page(window, 3).findChild<Grid*>()->view();
        const QHeaderView& header = *view.horizontalHeader();
        const int last = header.logicalIndex(header.count() - 1);
        EXPECT_EQ(header.model()->headerData(last, Qt::Horizontal).toString(), "Применить");
        EXPECT_EQ(header.model()->headerData(last - 1, Qt::Horizontal).toString(), "Пароль");
        EXPECT_LE(header.sectionViewportPosition(last) + header.sectionSize(last), header.viewport()->width());
        press(window, "Отменить");
    });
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
        // December's reports are those on 1 January of the next year, and so is the quick report of its log headed.
        const auto& log = static_cast<Grid&>(page(window, 2));
        ASSERT_TRUE(log.excel_title);
        EXPECT_EQ(log.excel_title(), "Протокол работы с базой данных. Отчет на 1 января 2027 г.");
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
