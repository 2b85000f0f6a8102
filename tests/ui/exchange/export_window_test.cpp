#include "ui/exchange/export_window.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "app/organisations.h"
#include "base/code_page.h"
#include "calc/totals/link_totals.h"
#include "exchange/export/discrepancy_pages.h"
#include "exchange/export/tax_file_settings.h"
#include "exchange/keysystems/keysystems_settings.h"
#include "exchange/krista/krista_settings.h"
#include "exchange/skif/skif_settings.h"
#include "platform/xml.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "support/context.h"
#include "support/december.h"
#include "ui/common/tab_row.h"
#include "ui/exchange/export_pages.h"
#include "ui/exchange/keysystems_page.h"
#include "ui/exchange/page_frame.h"
#include "ui/grid/grid.h"
#include "ui/support/station.h"

namespace zelmina {
namespace {

using testing::Contains;

QStringList captions(const PageFrame& pages) {
    QStringList all;
    for (int page = 0; page < pages.count(); ++page) all << pages.tabText(page);
    return all;
}

TEST(ExportWindow, DoesNotOpenWithoutReports) {
    const DemoFolder demo;
    Modals modals;
    WindowStation station(demo);
    // A month of the school's before its first report (December holds the reasons typed in its 0503175).
    station.choose_item("month_comb", 2);
    station.click_organisation(demo::school.inn);
    station.press("Экспорт");
    EXPECT_THAT(modals.messages, Contains("Прерывание: Отчеты не созданы"));
}

TEST(ExportWindow, PreparesControlsSendsAndRemembers) {
    DemoContext t;
    const QTemporaryDir outbox;
    save_december_forms(t.context, demo::school.id, {u"0503127_d", u"0503127_r", u"0503127_i", u"0503128_r"});
    // The expenses of 0503127 and of 0503128 no longer agree.
    t.folder().transact(
        [](Transaction& change) { change.update(u"kras_128", {}, [](Row row) { row[col::c[10]] += 1; }); });
    const ExportStart school{.org_id = demo::school.id, .month = 12};

    exp_form window(t.context, school);
    show_window(window);
    EXPECT_FALSE(button(window, "Отправить").isEnabled());
    press(window, "Подготовить");
    EXPECT_THAT(captions(window.pages()), testing::IsSupersetOf({"0503127_r", "МДК", "МДК ф.0503128", "Статус форм"}));
    {
        // Every line of 0503128 was raised by one rouble of fact, its total too; the plans agree.
        const int at = int(captions(window.pages()).indexOf("МДК ф.0503128"));
        window.pages().setCurrentIndex(at);
        const Grid& grid = *window.pages().grid(at);
        QStringList headers;
        for (const GridColumn& column : grid.model().columns()) headers << column.caption;
        EXPECT_EQ(headers.join(u'|'), "Код главы|План ф.127|План ф.128|Отклонения|Факт ф.127|Факт ф.128|Отклонения");
        const Lines deviations = shown_lines(grid, {ColumnName(u"cplan"), ColumnName(u"cfact")});
        EXPECT_THAT(deviations, testing::Each("0.00|-1.00"));
        EXPECT_THAT(deviations, testing::SizeIs(testing::Gt(1u)));
        // Under the pages the user reads which table the cursor is in, and where.
        const auto* position = window.findChild<QLabel*>("position");
        ASSERT_NE(position, nullptr);
        const QString count = QString::number(grid.model().shown_rows().size());
        window.pages().grid(at)->set_current(1);
        EXPECT_EQ(position->text(), "Отчет: МДК ф.0503128    Запись: 2 / " + count);
        // The amounts are grouped by thousands and keep their kopecks.
        EXPECT_THAT(shown_lines(grid, {col::fact, col::c[10]}),
                    testing::Each(testing::MatchesRegex(
                        "[0-9]{1,3}( [0-9]{3})*\\.[0-9]{2}\\|[0-9]{1,3}( [0-9]{3})*\\.[0-9]{2}")));
        QTest::qWait(50);
        save_shot(window, "-discrepancy.png");
    }

    t.dialogs.will_choose(outbox.path());
    press(window, "Выбор папки экспорта");
    press(window, "Отправить с ош.МДК");
    EXPECT_TRUE(file_exists(outbox.filePath("01000023.zip")));
    EXPECT_THAT(shown_lines(*window.pages().grid(0)).back(), HasSubstr("готов для передачи"));

    const auto folder_shown = [&](const QWidget& shown) {
        return std::ranges::count(shown.findChildren<QLineEdit*>(), outbox.path(), &QLineEdit::text) == 1;
    };
    // The pages prepared for one format go with it; the folder, which the new format has none of its own, stays.
    press(window, "XML ФНС");
    EXPECT_THAT(captions(window.pages()), ElementsAre("Список форм", "Настройки"));
    EXPECT_TRUE(folder_shown(window));
    // The tax service's settings are a dialog over the page, which keeps them in the year folder.
    Modals settings;
    settings.will_drive("в ФНС", [](QWidget& dialog) { press(dialog, "Закрыть"); });
    TabRow* tabs = window.pages().tab_row();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tab_rect(1).center());
    QTRY_VERIFY(file_exists(resolve_path(t.context.BasePath(), "form_fns.mem")));
    EXPECT_TRUE(file_exists(resolve_path(t.context.BasePath(), "form_fns.mem")));
    EXPECT_EQ(window.pages().currentIndex(), 0);
    EXPECT_FALSE(button(window, "Отправить").isEnabled());
    // Chosen while the page of another format's settings is in view, it shows its dialog rather than an empty page.
    press(window, "Вемотракс");
    window.pages().setCurrentIndex(1);
    settings.will_drive("в ФНС", [](QWidget& dialog) { press(dialog, "Закрыть"); });
    press(window, "XML ФНС");
    QTRY_COMPARE(window.pages().currentIndex(), 0);
    press(window, "Вемотракс");
    press(window, "Закрыть форму");

    exp_form again(t.context, school);
    EXPECT_TRUE(folder_shown(again));
}

// «Единый сайт» starts the converter of the working folder and does not wait for it; its files come whole a moment
// later, one for each of the site's forms that the school has saved.
// The name of an investment object is read on lines, so that the amounts of its row stay in sight beside it.
TEST(ExportWindow, ADiscrepancyPageBreaksANameIntoLines) {
    const StarterContext t;
    const TextColumn name{u"k_name"};
    Table rows{text_field(col::str_num, 3), text_field(name, 254), text_field(TextColumn(u"inn3"), 12),
               text_field(col::c[6], 20), text_field(col::c[7], 20)};
    for (const AmountColumn& amount : {col::c[17], col::c[20], AmountColumn(u"otkl")})
        rows.add_column(amount_field(amount));
    const QString long_name =
        "Строительство здания детского сада на 240 мест с бассейном по улице Центральной в "
        "селе Заречное, второй пусковой комплекс";
    rows.append(
        {{col::str_num, "010"}, {name, long_name}, {col::c[17], Decimal(100)}, {AmountColumn(u"otkl"), Decimal(-100)}});
    const DiscrepancyPage page = discrepancy_page(t.context, "", {"", {"Расхождение", rows}, "q190_190"});

    PageFrame frame;
    frame.resize(1340, 500);
    add_discrepancy_page(frame, page);
    show_window(frame);
    const Grid& grid = *frame.grid(0);
    const QTableView& view = *grid.view();
    int all = 0;
    for (int column = 0; column < grid.model().columnCount(); ++column) all += grid.column_width(column);
    EXPECT_LE(all, view.viewport()->width());
    EXPECT_LT(grid.column_width(1), view.fontMetrics().horizontalAdvance(long_name));
    EXPECT_GT(view.rowHeight(0), view.verticalHeader()->defaultSectionSize()) << "the name goes on to a second line";
    save_shot(frame, "-investment-name.png");
}

TEST(ExportWindow, TheOfficialSitesFilesComeFromTheConverter) {
    DemoContext t;
    const QTemporaryDir outbox;
    save_december_forms(t.context, demo::school.id, {u"b_0503130", u"0503127_d", u"0503127_r", u"0503127_i"});
    const QString converter = t.context.WorkDir() + u"/parser"_s;
    ASSERT_TRUE(QFile::copy(CONVERTER_PROGRAM, converter));
    KeysystemsSettings{.form_fk_ist = "1234567890", .form_fk_org = "Школа"}.save(t.context);

    exp_form window(t.context, {.org_id = demo::school.id, .month = 12});
    show_window(window);
    press(window, "Единый сайт");
    press(window, "Подготовить");
    t.dialogs.will_choose(outbox.path());
    press(window, "Выбор папки экспорта");
    press(window, "Размещение выходных форм в папку экспорта");
    // Whether the window found a file already is a matter of moments.
    EXPECT_THAT(t.dialogs.messages,
                Contains(testing::AnyOf(HasSubstr("Конвертер запущен"), HasSubstr("готовы отчеты"))));

    const QString balance = outbox.filePath("annualBalanceF0503130_№.xml");
    const QString execution = outbox.filePath("annualBalanceF0503127_№.xml");
    QTRY_VERIFY_WITH_TIMEOUT(file_exists(balance) && file_exists(execution), 60'000);
    for (const QString& file : {balance, execution}) {
        const XmlNode root = XmlDocument::load(file).root();
        EXPECT_EQ(root.attribute("inn"), demo::school.inn.toString());
        EXPECT_EQ(root.attribute("month"), "12");
        EXPECT_EQ(root.attribute("period"), "y");
        EXPECT_FALSE(root.children().empty()) << file.toStdString();
    }
    // The three parts of 0503127 are one file.
    QStringList parts;
    for (const XmlNode& line : XmlDocument::load(execution).elements("annualBalance/line")) {
        if (!parts.contains(line.attribute("part"))) parts << line.attribute("part");
    }
    EXPECT_EQ(parts, QStringList({"0503127_d", "0503127_r", "0503127_i"}));
}

// In the text files the part 3 of 0503128 carries the whole form's line 999 as a check sum for the recipient.
TEST(ExportWindow, TheCheckSumOfTheFollowingYearsIsNotShownAsAnError) {
    DemoContext t;
    save_december_forms(t.context, demo::school.id, {u"0503128_r", u"0503128_3"});
    exp_form window(t.context, {.org_id = demo::school.id, .month = 12});
    show_window(window);
    press(window, "TXT Кейсистемс");
    press(window, "Подготовить");

    const int page = int(captions(window.pages()).indexOf("0503128_3"));
    ASSERT_GE(page, 0) << captions(window.pages()).join(' ').toStdString();
    const Grid& grid = *window.pages().grid(page);
    const auto check_sum = grid.rows().find(is_control_line);
    ASSERT_TRUE(check_sum.has_value());
    EXPECT_NE((*check_sum)[col::c[4]], 0);
    EXPECT_FALSE(window.pages().is_alarming(page));
    for (int column = 0; column < grid.model().columnCount(); ++column) {
        const QModelIndex cell = grid.model().index(int(check_sum->index()), column);
        EXPECT_NE(grid.model().data(cell, Qt::BackgroundRole).value<QColor>(), colour::error) << column;
    }
}

// However many forms are prepared, and whichever page is shown, the list and the settings stay in sight.
TEST(ExportWindow, TheListAndTheSettingsStayInSightBesideThePreparedForms) {
    DemoContext t;
    save_december_forms(t.context, demo::school.id, {u"0503127_d", u"0503127_r", u"0503127_i", u"0503128_r"});
    exp_form window(t.context, {.org_id = demo::school.id, .month = 12});
    show_window(window);
    press(window, "TXT Кейсистемс");
    press(window, "Подготовить");
    // Narrow enough that the prepared pages' captions do not all fit.
    window.resize(window.minimumSizeHint().width(), window.height());
    const TabRow& tabs = *window.pages().tab_row();
    ASSERT_LT(tabs.width(), tabs.sizeHint().width());

    for (const int shown : {window.pages().count() - 1, 2, 0}) {
        window.pages().setCurrentIndex(shown);
        for (const int kept : {0, 1}) {
            const QRect caption = tabs.tab_rect(kept);
            EXPECT_TRUE(caption.isValid() && caption.right() < tabs.width()) << shown << ' ' << kept;
        }
        EXPECT_TRUE(tabs.tab_rect(shown).isValid()) << shown;
    }
    EXPECT_EQ(window.pages().tabText(1), "Настройки");
}

// The notes of the package's requisites take the room that the window leaves, to its edge.
TEST(ExportWindow, TheNotesOfTheRequisitesReachTheEdgeOfThePage) {
    DemoContext t;
    save_december_forms(t.context, demo::school.id, {u"0503127_d"});
    exp_form window(t.context, {.org_id = demo::school.id, .month = 12});
    window.resize(1300, 700);
    show_window(window);
    press(window, "Вемотракс");
    window.pages().setCurrentIndex(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    const Grid& requisites = *window.pages().grid(1);
    int columns = 0;
    for (int column = 0; column < requisites.model().columnCount(); ++column)
        columns += requisites.column_width(column);
    EXPECT_EQ(columns, requisites.view()->viewport()->width());
}

// The line of the mail program asks for it whenever the cursor comes to it without a program that is there.
TEST(ExportWindow, TheMailProgramIsAskedForUntilItNamesAFile) {
    DemoContext t;
    save_december_forms(t.context, demo::school.id, {u"0503127_d"});
    const QTemporaryDir programs;
    const QString client = programs.filePath("client");
    write_file(client, "#!/bin/sh\n");
    exp_form window(t.context, {.org_id = demo::school.id, .month = 12});
    show_window(window);
    press(window, "Вемотракс");
    window.pages().setCurrentIndex(1);
    Grid& requisites = *window.pages().grid(1);
    const auto enter_mail_line = [&] {
        requisites.set_current(0);
        QCoreApplication::processEvents();
        requisites.set_current(10);
        QCoreApplication::processEvents();
    };
    ASSERT_THAT(shown_lines(requisites).at(10), HasSubstr("Почтовая программа"));

    t.dialogs.will_choose(std::nullopt);
    enter_mail_line();
    t.dialogs.will_choose(client);
    enter_mail_line();
    ASSERT_EQ(t.dialogs.path_requests.size(), 2u);
    EXPECT_EQ(t.dialogs.path_requests[1].title, "Выбор почтовой программы");
    EXPECT_EQ(t.dialogs.path_requests[1].button, "Выбрать");
    EXPECT_THAT(shown_lines(requisites).at(10), HasSubstr(client.toStdString()));
    // Once it names a program, the line no longer asks.
    enter_mail_line();
    EXPECT_EQ(t.dialogs.path_requests.size(), 2u);
}

TEST(ExportWindow, KeysystemsSettingsAreOfferedAndSavedForEveryStation) {
    DemoContext t;
    t.context.settings.qmembase.month_bas = 9;
    KeysystemsSettings{.form_fk_prd = "5", .form_fk_vb = "77", .form_fk_org = "Школа"}.save(t.context);
    exp_form window(t.context, {.org_id = demo::school.id, .month = 9});
    show_window(window);
    press(window, "TXT Кейсистемс");
    window.pages().setCurrentIndex(1);
    auto* page = window.pages().currentWidget();
    ASSERT_EQ(page->metaObject()->className(), std::string("zelmina::KeysystemsPage"));
    const auto labels = page->findChildren<QLabel*>();
    // The caption names September's quarter, which the field offers, not the year saved by an earlier export.
    EXPECT_TRUE(std::ranges::count(labels, "Экспорт КВАРТАЛЬНОЙ ОТЧЕТНОСТИ по ИНН " + demo::school.inn.toString(),
                                   &QLabel::text));
    const auto fields = page->findChildren<QLineEdit*>();
    EXPECT_TRUE(std::ranges::count(fields, u"01.10.%1"_s.arg(t.context.year()), &QLineEdit::text));
    EXPECT_TRUE(std::ranges::count(fields, "77", &QLineEdit::text));

    const auto typed_and_left = [&](QLineEdit* field, const QString& typed) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, typed);
        if (typed.isEmpty()) QTest::keyClick(field, Qt::Key_Delete);
        type(window, "\t");
    };
    typed_and_left(fields.at(1), "12345");
    const KeysystemsSettings saved = KeysystemsSettings::load(t.context);
    EXPECT_EQ(saved.form_fk_ist, "12345");
    EXPECT_EQ(saved.form_fk_vb, "77");
    EXPECT_EQ(saved.form_fk_org, "Школа");
    EXPECT_EQ(saved.form_fk_prd, "4");  // September closes a quarter

    // A date emptied, or left before its mask is filled, is what the files carry, and the empty one is marked.
    QLineEdit* date = fields.at(3);
    for (const QString& typed : {u""_s, u"15.10"_s}) {
        typed_and_left(date, typed);
        EXPECT_EQ(KeysystemsSettings::load(t.context).form_fk_rdt, typed);
        EXPECT_EQ(date->palette().color(QPalette::Base), typed.isEmpty() ? QColor(255, 111, 111) : QColor(Qt::white));
    }
}

// Sent by consolidated INN, the files go under that INN, and the settings are for it.
TEST(ExportWindow, KeysystemsSettingsOfAConsolidatedInnAreForThatInn) {
    DemoContext t;
    const Organisations directory(t.folder());
    const QString level = directory.find(demo::school.id)->innsv;
    ASSERT_FALSE(level.isEmpty());
    exp_form window(t.context, {.org_id = demo::school.id, .month = 12, .filter_text = level});
    show_window(window);
    press(window, "TXT Кейсистемс");
    for (QRadioButton* mode : window.findChildren<QRadioButton*>()) {
        if (mode->text() == u"по сводным ИНН") mode->click();
    }
    window.pages().setCurrentIndex(1);
    const auto labels = window.pages().currentWidget()->findChildren<QLabel*>();
    EXPECT_TRUE(std::ranges::count(labels, "Экспорт ГОДОВОЙ ОТЧЕТНОСТИ по ИНН " + level, &QLabel::text));
}

// «Периодичность» takes only 3, 4 and 5: any other code, the empty one too, is refused each time the field is left,
// also when nothing was typed into it since it was last refused, and the field keeps the focus.
TEST(ExportWindow, TheKeysystemsPeriodCannotBeLeftWithAnotherCode) {
    DemoContext t;
    t.context.settings.qmembase.month_bas = 9;
    Modals modals;
    exp_form window(t.context, {.org_id = demo::school.id, .month = 9});
    show_window(window);
    press(window, "TXT Кейсистемс");
    window.pages().setCurrentIndex(1);
    QWidget* page = window.pages().currentWidget();
    const auto fields = page->findChildren<QLineEdit*>();
    QLineEdit* period = fields.at(2);
    ASSERT_EQ(period->text(), "4");
    const QWidget* switches = page->findChild<Grid*>();
    ASSERT_TRUE(switches->isVisible());
    const int switches_edge = switches->mapTo(page, QPoint()).x();
    const std::string refusal =
        "Прерывание.: 3 -месячная отчетность,\n4 -квартальная отчетность,\n5 -годовая отчетность.";

    for (const QString& typed : {u"7"_s, u""_s}) {
        period->setFocus();
        period->selectAll();
        QTest::keyClicks(period, typed);
        if (typed.isEmpty()) QTest::keyClick(period, Qt::Key_Delete);
        const auto before = modals.messages.size();
        for (int leaving = 0; leaving < 2; ++leaving) {
            type(window, "\t");
            QTest::qWait(20);
            EXPECT_EQ(modals.messages.size(), before + leaving + 1) << typed.toStdString();
            // The window is active again once the message is gone, as the desktop makes it.
            show_window(window);
            EXPECT_TRUE(period->hasFocus()) << typed.toStdString();
        }
        EXPECT_THAT(modals.messages, Contains(refusal));
    }

    period->selectAll();
    QTest::keyClicks(period, "5");
    const auto before = modals.messages.size();
    type(window, "\t");
    QTest::qWait(20);
    EXPECT_EQ(modals.messages.size(), before);
    EXPECT_FALSE(period->hasFocus());
    EXPECT_TRUE(std::ranges::count(page->findChildren<QLabel*>(),
                                   "Экспорт ГОДОВОЙ ОТЧЕТНОСТИ в формате ФК по ИНН " + demo::school.inn.toString(),
                                   &QLabel::text));

    // The longest caption pushes the switches beside the fields no further.
    period->setFocus();
    period->selectAll();
    QTest::keyClicks(period, "4");
    type(window, "\t");
    QTest::qWait(20);
    EXPECT_TRUE(std::ranges::count(page->findChildren<QLabel*>(),
                                   "Экспорт КВАРТАЛЬНОЙ ОТЧЕТНОСТИ в формате ФК по ИНН " + demo::school.inn.toString(),
                                   &QLabel::text));
    EXPECT_EQ(switches->mapTo(page, QPoint()).x(), switches_edge);
}

// The folder chosen for the Keysystems files is shown at the next opening, with the format it was chosen for.
TEST(ExportWindow, TheKeysystemsFolderIsShownAtTheNextOpening) {
    DemoContext t;
    const QTemporaryDir outbox;
    t.context.settings.qmembase.month_bas = 9;
    const ExportStart school{.org_id = demo::school.id, .month = 9};
    const auto folder_shown = [&](const QWidget& shown) {
        return std::ranges::count(shown.findChildren<QLineEdit*>(), outbox.path(), &QLineEdit::text) == 1;
    };
    {
        exp_form window(t.context, school);
        show_window(window);
        press(window, "TXT Кейсистемс");
        window.pages().setCurrentIndex(1);
        t.dialogs.will_choose(outbox.path());
        press(window, "Выбор папки экспорта");
        EXPECT_TRUE(folder_shown(window));
        window.pages().setCurrentIndex(0);
        press(window, "Закрыть форму");
    }
    exp_form again(t.context, school);
    show_window(again);
    EXPECT_TRUE(folder_shown(again));
}

// The header values of the Keysystems files are those that the page «Настройки» holds: the regulation date offered
// for this month replaces that of an earlier export also when the page is not looked at, and a date typed on the page
// goes to the files; the period stays that of the export, whatever is typed into «Периодичность». The school is the
// administration's recipient: its source code is its own from the organisations' requisites (0023), its kind and
// budget element the code of the district's budget (15), and 0503127 goes under its annual code 5 of the composition
// table.
TEST(ExportWindow, TheKeysystemsFilesCarryWhatTheSettingsPageHolds) {
    DemoContext t;
    const QTemporaryDir outbox;
    save_december_forms(t.context, demo::school.id, {u"0503127_d", u"0503127_r", u"0503127_i"});
    // Kept by the export of September.
    KeysystemsSettings{.form_fk_prd = "4",
                       .form_fk_rdt = "01.10.2026",
                       .form_fk_vid = "15",
                       .form_fk_ist = "23",
                       .form_fk_vv = "02",
                       .form_fk_vb = "15",
                       .form_fk_org = "Школа"}
        .save(t.context);
    exp_form window(t.context, {.org_id = demo::school.id, .month = 12});
    show_window(window);
    press(window, "TXT Кейсистемс");
    t.dialogs.will_choose(outbox.path());
    press(window, "Выбор папки экспорта");
    press(window, "Подготовить");
    const QString next_january = u"01.01.%1"_s.arg(t.context.year() + 1);
    const auto header_of_0503127 = [&] {
        const QString file = outbox.path() + "/" + demo::school.inn.toString() + "_0023/0503127Y02.txt";
        return decode(read_file(file), CodePage::windows_1251).split("\r\n").mid(0, 5);
    };

    press(window, "Размещение выходных форм в папку экспорта");
    EXPECT_THAT(header_of_0503127(), ElementsAre("РДТ=" + next_january, "ВИД=15", "ИСТ=0023", "ПРД=5", "ВБ=15"));

    window.pages().setCurrentIndex(1);
    const auto fields = window.pages().currentWidget()->findChildren<QLineEdit*>();
    const auto field_showing = [&](const QString& text) {
        const auto found = std::ranges::find(fields, text, &QLineEdit::text);
        return found == fields.end() ? nullptr : *found;
    };
    QLineEdit* date = field_showing(next_january);
    QLineEdit* period = field_showing("5");
    ASSERT_TRUE(date && period);
    for (const auto& [field, typed] : {std::pair{date, u"15.01.%1"_s.arg(t.context.year() + 1)}, {period, u"3"_s}}) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, typed);
        // Enter ends the field and leaves the window open.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(window.isVisible());
    }
    press(window, "Размещение выходных форм в папку экспорта");
    EXPECT_THAT(header_of_0503127(),
                ElementsAre(u"РДТ=15.01.%1"_s.arg(t.context.year() + 1), "ВИД=15", "ИСТ=0023", "ПРД=5", "ВБ=15"));
    EXPECT_FALSE(file_exists(outbox.path() + "/" + demo::school.inn.toString() + "_0023/0503127M02.txt"));
}

// The regulation date offered is that of the month exported: an export of March made while the report month is
// December is dated the first of April, as its files' last day of the month is the 31st of March.
TEST(ExportWindow, TheRegulationDateOfferedFollowsTheMonthExported) {
    DemoContext t;
    t.context.settings.qmembase.month_bas = 12;
    const int year = t.context.year();
    for (const auto& [month, date] : {std::pair{3, u"01.04.%1"_s.arg(year)}, {12, u"01.01.%1"_s.arg(year + 1)}}) {
        exp_form window(t.context, {.org_id = demo::school.id, .month = month});
        show_window(window);
        press(window, "TXT Кейсистемс");
        window.pages().setCurrentIndex(1);
        const auto fields = window.pages().currentWidget()->findChildren<QLineEdit*>();
        EXPECT_EQ(std::ranges::count(fields, date, &QLineEdit::text), 1) << month;
        EXPECT_EQ(KeysystemsSettings::load(t.context).form_fk_rdt, date) << month;
    }
}

// The converter writes the tax service's files with the date, number, period and correction that the dialog saved:
// one saved empty is asked for again before the converter starts, and not taken as a year 0 or no period.
TEST(ExportWindow, TheTaxServiceAsksAgainForWhatItsDialogSavedEmpty) {
    DemoContext t;
    const QTemporaryDir outbox;
    save_december_forms(t.context, demo::school.id, {u"b_0503130"});
    exp_form window(t.context, {.org_id = demo::school.id, .month = 12});
    show_window(window);
    press(window, "XML ФНС");
    press(window, "Подготовить");
    t.dialogs.will_choose(outbox.path());
    press(window, "Выбор папки экспорта");

    for (const auto& [year, period] : {std::pair{0, u"34"_s}, {2026, u""_s}}) {
        TaxFileSettings saved{.recipient = "2Z", .final_recipient = "2Z1", .year = year, .month = 12, .day = 31};
        saved.period = period;
        saved.save(t.context);
        bool asked = false;
        Modals settings;
        settings.will_drive("в ФНС", [&](QWidget& dialog) {
            asked = true;
            press(dialog, "Закрыть");
        });
        t.dialogs.messages.clear();
        press(window, "Размещение выходных форм в папку экспорта");
        QTRY_VERIFY(asked);
        EXPECT_THAT(t.dialogs.messages, testing::IsEmpty()) << year;
        // Closed, the dialog has saved what it showed: today and "34", and the converter is looked for.
        EXPECT_TRUE(TaxFileSettings::load_as_saved(t.context).is_complete());
        press(window, "Размещение выходных форм в папку экспорта");
        EXPECT_THAT(t.dialogs.messages, Contains(HasSubstr("parser"))) << year;
    }
}

// "Единый сайт" offers the values of the Keysystems files without their switches, and sends the user back to them
// while the source's code and the organisation's name are missing.
TEST(ExportWindow, TheOfficialSiteAsksForTheKeysystemsSettings) {
    DemoContext t;
    const QTemporaryDir outbox;
    save_december_forms(t.context, demo::school.id, {u"0503127_d", u"0503127_r", u"0503127_i"});
    exp_form window(t.context, {.org_id = demo::school.id, .month = 12});
    show_window(window);
    press(window, "Единый сайт");
    window.pages().setCurrentIndex(1);
    const QWidget* page = window.pages().currentWidget();
    ASSERT_EQ(page->metaObject()->className(), std::string("zelmina::KeysystemsPage"));
    EXPECT_TRUE(std::ranges::count(page->findChildren<QLineEdit*>(), "01", &QLineEdit::text));  // the version
    ASSERT_NE(page->findChild<Grid*>(), nullptr);
    EXPECT_FALSE(page->findChild<Grid*>()->isVisible());

    window.pages().setCurrentIndex(0);
    press(window, "Подготовить");
    t.dialogs.will_choose(outbox.path());
    press(window, "Выбор папки экспорта");
    press(window, "Размещение выходных форм в папку экспорта");
    EXPECT_THAT(t.dialogs.messages, Contains(HasSubstr("не заполнены код источника")));
    EXPECT_EQ(window.pages().currentIndex(), 1);
}

// The reference tables go to Keysystems in their layout by budget levels, and their pages show that layout: the
// approved consolidated budget of 0503387 under its own caption, not under the form's executed amounts; the regional
// table's subject budget and districts, which the form itself does not have.
TEST(ExportWindow, TheReferenceTablesAreShownInTheirLayoutByLevels) {
    const TextColumn ctr(u"ctr");
    DemoContext t(demo::Role::budgets);
    t.context.settings.qmembase.month_bas = 12;
    const int budget = demo::budget_id;
    // The budget, a municipal district, approved 1000 and executed 600 on the first line of each scheme that is not
    // a total, which the export makes anew from its parts.
    for (const auto& [table, scheme] : {std::pair{u"k_387m", u"templ487"}, {u"k_587m", u"templ587"}}) {
        const Table lines = t.folder().read(scheme);
        const ConstRow line = *lines.find([&](ConstRow candidate) {
            return !candidate[ctr].trimmed().isEmpty() && !lines.any([&](ConstRow other) {
                return std::ranges::any_of(col::itog, [&](const IntColumn& itog) {
                    return lines.has(itog) && std::abs(other[itog]) == candidate[col::str_num];
                });
            });
        });
        Table rows = t.folder().read(table).structure();
        rows.append({{col::org_id, budget},
                     {col::month_n, 12},
                     {col::str_num, line[col::str_num]},
                     {ctr, line[ctr]},
                     {AmountColumn(u"c4"), Decimal(1000)},
                     {AmountColumn(u"c5"), Decimal(600)}});
        t.folder().transact([&](Transaction& change) { change.replace(table, {}, rows); });
    }
    exp_form window(t.context, {.org_id = budget, .month = 12});
    show_window(window);
    press(window, "TXT Кейсистемс");
    press(window, "Подготовить");
    // The district's 1000 and 600 stand in its own columns and in the consolidated ones: 19, 39 and 5, 25 of
    // 0503387; 12, 24 and 4, 16 of 0503387m.
    const std::tuple<const char*, std::vector<QString>, Columns> cases[] = {
        {"0503387",
         {"5.Утверждено. Конс. бюджет", "9.Утверждено. Бюджет субъекта", "19. Утверждено. Бюджеты МР",
          "25. Исполнено. Конс. БС ", "44. Исполнено.  Бюджеты СП ФБ"},
         {AmountColumn(u"c19"), AmountColumn(u"c39"), AmountColumn(u"c5"), AmountColumn(u"c25")}},
        {"0503387m",
         {"4.Утверждено. Конс. бюджет", "6. Утверждено. Бюджет субъекта", "10. Утверждено. Бюджеты ГО",
          "12. Утверждено. Бюджеты МР", "27. Исполнено.  в т.ч. средства ФБ"},
         {AmountColumn(u"c8"), AmountColumn(u"c14"), AmountColumn(u"c4"), AmountColumn(u"c10")}}};
    for (const auto& [form, expected, district] : cases) {
        const int page = int(captions(window.pages()).indexOf(QString::fromUtf8(form)));
        ASSERT_GE(page, 0) << captions(window.pages()).join(' ').toStdString();
        const Grid& grid = *window.pages().grid(page);
        QStringList headers;
        for (int column = 0; column < grid.model().columnCount(); ++column)
            headers << grid.model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
        for (const QString& caption : expected)
            EXPECT_TRUE(headers.contains(caption.trimmed())) << headers.join('/').toStdString();
        EXPECT_FALSE(headers.contains("25.Исполнено")) << form;
        EXPECT_THAT(lines_of(grid.rows(), district), ElementsAre("1000|600|1000|600")) << form;
    }
}

// Started from the node of the accounting reports, the period's tip offers the half-year too.
TEST(ExportWindow, ThePeriodsTipOffersTheHalfYearToTheAccountingReports) {
    DemoContext t;
    for (const auto& [node, tip] : {std::pair{"0503a", "3-мес, 4-кварт, 5-год,6-полугод."},
                                    {"0503127_r", "3-мес, 4-кварт, 5-год"},
                                    {"", "3-мес, 4-кварт, 5-год"}}) {
        const KeysystemsPage page(t.context, QString::fromUtf8(node));
        const auto fields = page.findChildren<QLineEdit*>();
        EXPECT_EQ(
            std::ranges::count_if(fields, [](const QLineEdit* field) { return field->toolTip().startsWith("3-мес"); }),
            1)
            << node;
        EXPECT_TRUE(std::ranges::count(fields, QString::fromUtf8(tip), &QLineEdit::toolTip)) << node;
    }
}

// A switch of the export stands out where it differs from the scheme's own; one that the composition table leaves
// unset, and so takes the scheme's, has no box and does not stand out.
TEST(ExportWindow, TheKeysystemsSwitchesStandOutWhereTheExportDiffers) {
    DemoContext t;
    const FlagColumn voc_adm(u"voc_adm"), voc_adm1(u"voc_adm1"), voc_kodp(u"voc_kodp"), voc_itog(u"voc_itog");
    t.put(u"klassot", {ColumnName(u"form_num"), voc_adm, voc_adm1, voc_kodp, voc_itog, col::rasdel},
          {"0503162|T|NULL|F|T|0"});
    t.put(u"templ62", {col::str_num, voc_adm}, {"1|T"});
    t.context.rebuild_forms();
    OfferedForm offered{.form = t.context.forms().at(u"0503162"), .form_kod = "0503162", .form_name = "0503162"};
    offered.exp_inc = true;
    KeysystemsPage page(t.context, {});
    page.show_for(demo::school.inn.toString(), 12, ControlPeriod::annual, {offered});
    const Grid& grid = *page.findChild<Grid*>();
    ASSERT_EQ(grid.model().rowCount(), 1);
    const auto colour = [&](int column) {
        return grid.model().data(grid.model().index(0, column), Qt::BackgroundRole).value<QColor>();
    };
    const QColor differing(186, 237, 197), white(Qt::white);
    // Administrator: both on; from the settings: unset; sub-kinds: both off; totals: off in the scheme, on here.
    for (const auto& [column, expected] : {std::pair{1, white},
                                           {2, white},
                                           {3, white},
                                           {4, white},
                                           {5, white},
                                           {6, white},
                                           {7, differing},
                                           {8, differing}}) {
        EXPECT_EQ(colour(column), expected) << column;
    }
}

TEST(ExportWindow, OpensTheSkifWindowWhichWritesItsAnnualFile) {
    DemoContext t(demo::Role::budgets);
    save_december_forms(t.context, demo::territory.id, {u"0503321_1"});  // a file of empty totals is not made
    const QTemporaryDir outbox;
    exp_form window(t.context, {.org_id = demo::territory.id, .month = 12});
    show_window(window);

    Modals skif;
    skif.will_drive("Экспорт отчетов в ПП \"СКИФ\"", [&](QWidget& dialog) {
        t.dialogs.will_choose(outbox.path());
        press(dialog, "Обзор");
        dialog.findChildren<QLineEdit*>()[1]->setText(demo::territory.inn.toString());  // "Код бюджета"
        press(dialog, "Передача годового отчета в Скиф-терминал");
        dialog.close();
    });
    press(window, "Экспорт отчетов в ПП «СКИФ»");
    EXPECT_TRUE(file_exists(outbox.filePath("042_" + QString::number(ZELMINA_YEAR) + "_МНЦП_9800.xml")));
    // The window remembers its folder for the next year's file, and the export stays open behind it.
    EXPECT_EQ(skif::SkifSettings::load(t.context).folder, outbox.path() + "/");
    EXPECT_TRUE(window.isVisible());
}

TEST(ExportWindow, ASchoolSendsItsAnnualReportToSkif3) {
    DemoContext t(demo::Role::school);
    t.context.settings.qmembud.ved_bud = QString();  // sent under its own INN
    save_december_forms(t.context, demo::school.id, {u"0503121"});
    const QTemporaryDir outbox;
    exp_form window(t.context, {.org_id = demo::school.id, .month = 12});
    show_window(window);

    Modals skif;
    skif.will_drive("Экспорт отчетов в ПП \"СКИФ\"", [&](QWidget& dialog) {
        t.dialogs.will_choose(outbox.path());
        press(dialog, "Обзор");
        dialog.findChildren<QLineEdit*>()[1]->setText(u"9801"_s);  // "Код бюджета"
        auto* codes = dialog.findChild<QComboBox*>();
        codes->setCurrentIndex(codes->findText(u"ДМС"_s));
        Q_EMIT codes->activated(codes->currentIndex());
        save_shot(dialog, u"-skif3.png"_s);
        t.dialogs.will_answer("Для формирования файла будут взяты отчеты по ИНН " + demo::school.inn.toString(),
                              Answer::yes);
        press(dialog, "Передача годового отчета в Скиф3");
        dialog.close();
    });
    press(window, "Экспорт отчетов в ПП «СКИФ»");
    EXPECT_TRUE(file_exists(outbox.filePath("042_" + QString::number(ZELMINA_YEAR) + "_МНЦП_9801.xml")))
        << testing::PrintToString(t.dialogs.messages);
    EXPECT_THAT(t.dialogs.messages, Contains(testing::HasSubstr("Передача выполнена: В папке ")));
}

// The ticked forms of the demo's December go to Криста under our account; 0503121 goes only with the quarterly group
// of the tree.
TEST(ExportWindow, TheKristaFilesOfTheTickedFormsFollowTheNodeOfTheTree) {
    DemoContext t(demo::Role::financial_body);
    const QTemporaryDir outbox;
    const auto run = [&](const QString& node) {
        for (const QString& name : QDir(outbox.path()).entryList(QDir::Files)) QFile::remove(outbox.filePath(name));
        exp_form window(t.context, {.month = 12, .chosen_node = node});
        show_window(window);
        Modals krista;
        krista.will_drive("Экспорт в Криста", [&](QWidget& dialog) {
            const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
            if (fields[0]->text().isEmpty()) {
                t.dialogs.will_choose(outbox.path());
                press(dialog, "Обзор");
                fields[1]->setText(u"77"_s);
                press(dialog, "наш лицевой счет");
            } else {
                // What the first run kept.
                EXPECT_EQ(fields[0]->text(), outbox.path());
                EXPECT_EQ(fields[1]->text(), "77");
                EXPECT_TRUE(button(dialog, "наш лицевой счет").isChecked());
            }
            save_shot(dialog, u"-krista.png"_s);
            press(dialog, "Выгрузить");
            dialog.close();
        });
        press(window, "Криста");
        EXPECT_TRUE(window.isVisible());
        return QDir(outbox.path()).entryList(QDir::Files, QDir::Name);
    };
    // Every ticked form with rows in December that a description takes, in the order of the descriptions; 0503127
    // has none, and 0503123 goes only for one organisation. The tax office's closing of the year (0503110) goes too,
    // and so does the balance (0503130) of the settlements' administrations.
    // The ticked forms that no preparation takes are named after the files, and so are those with nothing to send.
    const QStringList quarterly = run(u"0503kv"_s);
    const std::string not_taken =
        "\n\nНе выгружаются в Кристу: 0503127_d, 0503127_r, 0503127_i, 0503387, 0503387m, "
        "0503175_1, 0503175_2, 0503174";
    const std::string without_rows =
        "\nНет строк для выгрузки за отчетный месяц: 0503123_1, 0503123_4 (0503114, "
        "0503120 и 0503123 выгружаются только за организацию экспорта)";
    EXPECT_EQ(t.dialogs.messages.back(),
              "Передача выполнена: В папке " + outbox.path().toStdString() +
                  " сформированы файлы для передачи: 1277_128.xml, 1277_130.xml, 1277_121.xml, 1277_161.xml, "
                  "1277_168B.xml, 1277_169B.xml, 1277_172.xml, 1277_173B.xml, 1277_171.xml, 1277_110_120.xml, "
                  "1277_163.xml" +
                  not_taken + without_rows);
    EXPECT_EQ(quarterly.size(), 11);

    // From a single form 0503121 stays behind, and the user is told why.
    EXPECT_FALSE(KristaSettings::load(t.context).accounts_from_directory);
    QStringList one_form = run(u"0503161"_s);
    EXPECT_FALSE(one_form.contains("1277_121.xml"));
    EXPECT_THAT(t.dialogs.messages.back(),
                testing::EndsWith(not_taken +
                                  "\nТолько из группы «КВАРТАЛЬНЫЙ ОТЧЁТ» дерева форм выгружается в Кристу: 0503121" +
                                  without_rows));
    one_form << "1277_121.xml";
    one_form.sort();
    EXPECT_EQ(one_form, quarterly);
}

}  // namespace
}  // namespace zelmina
