/*
 * Drives the import window imp_form through its buttons, lists and pages, and checks what it shows
 * and what reaches the folder's tables. A test writes a package into a temporary mail folder,
 * opens the window for an organisation and month 12, and reads the package. Some tests build the
 * window directly over a DemoContext, whose dialogs take their answers from a queue; others open
 * it from the main window through WindowStation, and Modals drives it while it is open. Either way
 * an answer or a handler has to be laid ready before the press that calls for it.
 */
#include "ui/exchange/import_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include "exchange/package/layout.h"
#include "exchange/package/writer.h"
#include "exchange/requisites_table.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "ui/exchange/import_corrections.h"
#include "ui/exchange/page_frame.h"
#include "ui/support/station.h"

namespace zelmina {
namespace {

using testing::Contains;

// Twenty digits, which is the whole width of the field kod in send_incomes.
const QString rent = "00011105035050000120";

// The school's package, with the lines "month|INN|kind|code|amount".
void send_incomes(const QTemporaryDir& mail, const QString& alias, const ColumnName& amount, const Lines& lines) {
    // The order of the fields is the order of the values between the bars: "12|9801000023|БД|…|7"
    // puts 12 into the month and 7 into the amount column that the caller names. A field moved
    // here has to move in every line passed in.
    const Fields fields{integer_field(col::month_n), text_field(col::inn, 17), text_field(col::plat_mark, 30),
                        text_field(col::kod, 20), amount_field(amount)};
    // The file is named by the last eight digits of the school's INN, 9801000023, while the alias
    // names the table inside it.
    write_package(mail.filePath("01000023.zip"), {{{alias, table_of(fields, lines)}}});
}

// The packages of the mail folder, read as the user reads them.
void receive(DemoContext& t, imp_form& window, const QTemporaryDir& mail) {
    // Queued first, since the next press asks for the folder at once.
    t.dialogs.will_choose(mail.path());
    press(window, "Выбор папки импорта");
    press(window, "Получить");
}

// No form is chosen here, so the window opens as it does without a report; a test that needs one
// sets chosen_form itself. Month 12 is what the packages' months are measured against.
ImportTarget school_of(const DemoContext& t) {
    return {.organisation = Organisations(t.folder()).at(demo::school.id), .month = 12};
}

// Both rows come with month 11 and the INN 9801000099, while the target has month 12 and
// 9801000023, so the page is alarming and saving is barred until the corrections are made.
TEST(ImportWindow, CorrectsTheInnAndTheMonthAndRemembersItsFolder) {
    DemoContext t;
    const QTemporaryDir mail;
    const std::string code = rent.toStdString();
    send_incomes(mail, "f127_d", col::k_fact, {"11|9801000099|БД|" + code + "|7", "11|9801000099|ПДД|" + code + "|0"});
    imp_form window(t.context, school_of(t));
    show_window(window);
    // The target names no form. With an open report this button can be pressed, as the test of the
    // map's editing does.
    EXPECT_FALSE(button(window, "Парус").isEnabled());
    receive(t, window, mail);

    const Grid& page = *window.pages().grid(2);
    EXPECT_TRUE(window.pages().is_alarming(2));
    // The package holds a plain "ПДД"; the question mark is put before it in reading, to mark a
    // kind that is not accepted as it stands. The row with the amount 0 is shown as well.
    EXPECT_THAT(shown_lines(page, {col::inn, col::plat_mark}), ElementsAre("9801000099|БД", "9801000099|? ПДД"));
    EXPECT_FALSE(button(window, "Сохранить").isEnabled());
    // The zero row was visible until now, so this press switches the box off and drops it. The two
    // replacements then turn the row that is left from 11|9801000099 into 12|9801000023.
    press(window, "Включить нулевые строки");
    press(window, "Замена ИНН");
    press(window, "Заменить месяц в отчетах на отчетный месяц");
    EXPECT_THAT(shown_lines(page, {col::month_n, col::inn}), ElementsAre("12|9801000023"));

    t.dialogs.will_answer("по деятельности ПДД", Answer::no);
    press(window, "Сохранить");
    EXPECT_FALSE(window.isVisible());
    // Rows with the calculation mark are left out, so that totals do not count the amount a second
    // time: only the imported 7 remains.
    EXPECT_EQ(t.folder().read(u"kdoh_127").sum(col::k_fact, equals(col::calc_mark, false)), 7);

    // This window is never shown, so the folder has to be in its field as soon as it is
    // constructed. It shares only the context with the first window, which means the path came
    // through the saved settings.
    const imp_form again(t.context, school_of(t));
    EXPECT_TRUE(std::ranges::count(again.findChildren<QLineEdit*>(), mail.path(), &QLineEdit::text));
}

// The list's column "Сохранить" comes with the first reading and stays, also when a later reading stops and leaves
// nothing to save.
TEST(ImportWindow, TheListOffersSavingFromTheFirstReadingOn) {
    DemoContext t;
    const QTemporaryDir mail;
    send_incomes(mail, "f127_d", col::k_fact, {"12|9801000023|БД|" + rent.toStdString() + "|7"});
    imp_form window(t.context, school_of(t));
    show_window(window);
    // Asks the grid of page 0 afresh at each call, because the readings change its columns.
    // Comparing with 1 also catches a column that a second reading would add again.
    const auto offers_saving = [&] {
        return std::ranges::count(window.pages().grid(0)->model().columns(), "Сохранить", &GridColumn::caption) == 1;
    };
    EXPECT_FALSE(offers_saving());
    receive(t, window, mail);
    EXPECT_TRUE(offers_saving());
    EXPECT_TRUE(button(window, "Сохранить").isEnabled());

    // With the package gone the reading has to ask for a file, and the empty answer stands for a
    // cancelled choice. The reading then stops with the message, and the rows of the first reading
    // can no longer be saved.
    QFile::remove(mail.filePath("01000023.zip"));
    t.dialogs.will_choose(std::nullopt);
    press(window, "Получить");
    EXPECT_THAT(t.dialogs.messages, Contains(HasSubstr("Не выбран файл импорта")));
    EXPECT_TRUE(offers_saving());
    EXPECT_FALSE(button(window, "Сохранить").isEnabled());
}

// A local budget's rows name it by its last four characters: so does the INN that a replacement writes, and the list of
// INNs then shows that one, on whose rows the pages stand.
TEST(ImportWindow, ALocalBudgetsReplacedInnIsShownAsItsCode) {
    DemoContext t(demo::Role::budgets);
    t.context.settings.qmembase.month_bas = 12;
    const QTemporaryDir mail;
    // The column c[4] is a text field in this package, not an amount field, so 7.50 is written
    // just as it stands in the line.
    const Fields fields{integer_field(col::month_n), text_field(col::inn, 17), text_field(col::plat_mark, 30),
                        integer_field(col::str_num), text_field(col::c[4], 10)};
    // One row is the budget's own, 9801; the other two belong to different codes, so that the
    // replacement can be seen to change one of them and leave the other.
    write_package(mail.filePath("9801.zip"),
                  {{{"f121", table_of(fields, {"12|9801|БД|21|7.50", "12|0077|БД|21|3", "12|0042|БД|21|2"})}}});
    imp_form window(t.context, {.organisation = Organisations(t.folder()).at(demo::budget_id), .month = 12});
    show_window(window);
    receive(t, window, mail);

    auto& found = *window.findChild<ImportCorrections*>()->findChild<QComboBox*>();
    // The entry is looked up by its data, so the test does not depend on the wording shown in the
    // list. A code that is not there would give -1, which clears the choice.
    found.setCurrentIndex(found.findData("0042"));
    press(window, "Замена ИНН");
    EXPECT_EQ(found.currentData().toString(), "9801");
    const Grid& page = *window.pages().grid(2);
    // Only the rows of the chosen code change: 0042 becomes 9801 in its old place, and 0077 stays
    // between the two.
    EXPECT_THAT(shown_lines(page, {col::inn}), ElementsAre("9801", "0077", "9801"));
    // Has to stop the test when no row is current, because the next line dereferences the
    // optional.
    ASSERT_TRUE(page.current_row().has_value());
    EXPECT_EQ(page.rows()[*page.current_row()][col::inn], "9801");
}

// Before a package is read, the signed-mail client named on the page "Настройки" fetches the mail into the import
// folder, started in its own folder; a name typed without a folder is one of the working folder's.
TEST(ImportWindow, StartsTheMailClientInItsOwnFolderBeforeReadingThePackage) {
    DemoContext t;
    const QTemporaryDir mail;
    send_incomes(mail, "f127_d", col::k_fact, {"12|9801000023|БД|" + rent.toStdString() + "|7"});
    const QDir work(t.context.WorkDir());
    ASSERT_TRUE(work.mkpath("mail"));
    const QString client = work.filePath("mail/client.sh"), called = work.filePath("called.txt");
    // The script records its working folder and its arguments as "folder|arguments". It writes to
    // a second name and renames the file when it is complete, so that the loop waiting for
    // called.txt cannot find it half written.
    write_file(
        client,
        ("#!/bin/sh\necho \"$(pwd)|$*\" > " + called + ".part && mv " + called + ".part " + called + "\n").toUtf8());
    // The script needs the right to be executed, or the system refuses to start it.
    ASSERT_TRUE(QFile::setPermissions(client, QFile::permissions(client) | QFileDevice::ExeOwner));
    RequisitesTable requisites(t.context, RequisitesTable::Owner::importing);
    const auto line = requisites.rows().find(equals(RequisitesTable::perem, "pr_mail"));
    ASSERT_TRUE(line.has_value());
    // Typed with a backslash and without a leading folder: "mail\client.sh" has to be found as
    // mail/client.sh under the working folder.
    requisites.set(line->index(), RequisitesTable::value, "mail\\client.sh");

    imp_form window(t.context, school_of(t));
    show_window(window);
    receive(t, window, mail);
    // The client is a process of its own and may still be running when the press returns. The wait
    // looks every 20 ms and gives up after ten seconds; the assertion below then prints the
    // dialogs' messages.
    QDeadlineTimer deadline(10'000);
    while (!QFile::exists(called) && !deadline.hasExpired()) QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(called)) << testing::PrintToString(t.dialogs.messages);
    // The text before the bar is the folder the client was started in, and the text after it is
    // its arguments: the word "received" and the import folder. Trimming takes off the line end
    // that echo adds.
    EXPECT_EQ(read_file(called).trimmed(), (work.filePath("mail") + "|received " + mail.path()).toUtf8());
    // The package is read as well, and its table f127_d becomes the page of form 0503127_d.
    EXPECT_EQ(window.pages().tabText(2), "0503127_d");
}

// The pin keeps the window's settings: unpinning writes them as they are then, and closing afterwards writes nothing;
// each opening is pinned again.
TEST(ImportWindow, KeepsItsFolderWhilePinnedAndAsItWasWhenUnpinned) {
    DemoContext t;
    const QTemporaryDir first, second, third;
    const auto folder_shown = [](const imp_form& window, const QTemporaryDir& folder) {
        return std::ranges::count(window.findChildren<QLineEdit*>(), folder.path(), &QLineEdit::text) == 1;
    };
    const auto choose = [&](imp_form& window, const QTemporaryDir& folder) {
        t.dialogs.will_choose(folder.path());
        press(window, "Выбор папки импорта");
    };
    {
        // Each window lives in a block of its own and is destroyed at its end, so the next one can
        // know the folder only from the saved settings. This one closes while pinned, which writes
        // the first folder.
        imp_form window(t.context, school_of(t));
        show_window(window);
        choose(window, first);
        window.close();
    }
    {
        // Starts with the first folder, takes the second, and writes it when the pin is released.
        // The third is chosen after that, so closing loses it and the next window shows the
        // second.
        imp_form window(t.context, school_of(t));
        show_window(window);
        EXPECT_TRUE(folder_shown(window, first));
        choose(window, second);
        press(window, "Сохранять установки экрана");
        choose(window, third);
        window.close();
    }
    imp_form window(t.context, school_of(t));
    show_window(window);
    EXPECT_TRUE(folder_shown(window, second));
    // The list is kept in a variable because the iterator found below points into it.
    const QList<QAction*> actions = window.findChildren<QAction*>();
    const auto pin = std::ranges::find_if(
        actions, [](const QAction* action) { return action->text() == "Сохранять установки экрана"; });
    ASSERT_NE(pin, actions.end());
    EXPECT_TRUE((*pin)->isChecked());
}

// The remark says how the sender's control ended, and is read whole: the column is not narrower than the remarks
// that the export writes.
TEST(ImportWindow, ShowsTheSendersRemarkOnTheControlWhole) {
    DemoContext t;
    const QTemporaryDir mail;
    const Fields fields{integer_field(col::month_n), text_field(col::inn, 17),  text_field(col::plat_mark, 30),
                        text_field(col::kod, 20),    amount_field(col::k_fact), text_field(package_col::mdk, 30)};
    write_package(mail.filePath("01000023.zip"),
                  {{{"f127_d", table_of(fields, {"12|9801000023|БД|" + rent.toStdString() + "|7|См. ошибки МДК",
                                                 "12|9801000023|БД|" + rent.toStdString() + "|8|МДК не пройден."})}}});
    imp_form window(t.context, school_of(t));
    show_window(window);
    receive(t, window, mail);

    const Grid& page = *window.pages().grid(2);
    const auto& columns = page.model().columns();
    // The column's position is the distance from the beginning. A missing column would give the
    // number of columns, which the assertion refuses before the width is asked for.
    const auto remark = std::ranges::find(columns, package_col::mdk, &GridColumn::column) - columns.begin();
    ASSERT_LT(remark, std::ssize(columns));
    // Four pixels go on either side: a column 100 wide leaves 92 for the text.
    const int room = page.column_width(int(remark)) - 2 * 4;  // the cell's margins
    // Measured in the page's own font, so the check holds whatever font the machine supplies.
    for (const char* text : {"См. ошибки МДК", "МДК не пройден."}) {
        EXPECT_GE(room, page.fontMetrics().horizontalAdvance(text)) << text;
    }
}

// The rows of obligations read are shown as the form takes them, and those that lack a code or whose kind does not go
// with their KOSGU are painted.
TEST(ImportWindow, PaintsTheObligationsThatLackWhatTheTotalsWouldMark) {
    DemoContext t;
    const QTemporaryDir mail;
    const TextColumn kodbk{u"kodbk"}, origin{u"c5"};
    const Fields fields{integer_field(col::month_n), text_field(col::inn, 17),    text_field(col::plat_mark, 30),
                        integer_field(col::rasdel),  text_field(col::chet, 9),    text_field(kodbk, 20),
                        amount_field(col::c[2]),     amount_field(col::c[3]),     amount_field(col::c[4]),
                        text_field(origin, 6),       integer_field(col::str_num), logical_field(col::calc_mark)};
    // All three rows arrive with line number 1. The first is in order, the second joins an account
    // ending in 211 with a code ending in 244, and the third has nothing between the bars of its
    // code.
    write_package(mail.filePath("01000023.zip"),
                  {{{"f1753", table_of(fields, {"12|9801000023|БД|2|150211226|90107020110100590244|30|0|30|122026|1|F",
                                                "12|9801000023|БД|2|150211211|90107020110100590244|20|0|20|122026|1|F",
                                                "12|9801000023|БД|2|150211226||10|0|10|122026|1|F"})}}});
    imp_form window(t.context, school_of(t));
    show_window(window);
    receive(t, window, mail);
    const Grid& page = *window.pages().grid(2);
    // The form gives the line numbers anew: the sound row keeps 1, the row with the unsuitable
    // kind gets 8 and the row without a code gets 831.
    EXPECT_THAT(lines_of(page.model().rows(), {col::chet, col::str_num}),
                ElementsAre("150211226|1", "150211211|8", "150211226|831"));
    // The account shows the mark of its line, as the code and the INN do.
    const auto& columns = page.model().columns();
    const auto account = std::ranges::find(columns, ColumnName(col::chet), &GridColumn::column);
    ASSERT_NE(account, columns.end());
    // A cell without a background of its own yields an invalid colour, which differs from the
    // error colour and so counts as not painted.
    const auto is_pink = [&](int line) {
        const QModelIndex cell = page.model().index(line, int(account - columns.begin()));
        return page.model().data(cell, Qt::BackgroundRole).value<QColor>() == colour::error;
    };
    // The outer brackets keep the macro from taking the commas between the braces for its own.
    EXPECT_THAT((std::vector{is_pink(0), is_pink(1), is_pink(2)}), ElementsAre(false, true, true));
    EXPECT_TRUE(window.pages().is_alarming(2));
    window.pages().setCurrentIndex(2);
    QCoreApplication::processEvents();
    save_shot(window);
}

// Of the institutions' obligations too: a saving without its code, a source without its code only in section 4.
TEST(ImportWindow, PaintsTheSavingsThatLackTheirCodes) {
    DemoContext t(demo::Role::culture_house);
    const QTemporaryDir mail;
    const TextColumn kodbk{u"kodbk"};
    const Fields fields{integer_field(col::month_n), text_field(col::inn, 17),     text_field(col::plat_mark, 30),
                        integer_field(col::rasdel),  text_field(col::chet, 9),     text_field(kodbk, 20),
                        amount_field(col::c[2]),     amount_field(col::c[3]),      amount_field(col::c[4]),
                        integer_field(col::str_num), logical_field(col::calc_mark)};
    // The second and third rows both lack a code, but stand in sections 2 and 3, and the form
    // treats them differently.
    write_package(mail.filePath("01000079.zip"),
                  {{{"f7754", table_of(fields, {"12|9801000079|ГМЗ|2|450217226|90107020110100590244|30|25|5|1|F",
                                                "12|9801000079|ГМЗ|2|450217226||10|10|0|1|F",
                                                "12|9801000079|ГМЗ|3|450217610||5|5|0|1|F"})}}});
    imp_form window(t.context, {.organisation = Organisations(t.folder()).at(demo::culture_house.id), .month = 12});
    show_window(window);
    receive(t, window, mail);
    // The page is found by its title, and pages without a grid are passed over. The value -1
    // survives when no page matches, and the assertion then ends the test before it is used as an
    // index.
    int shown = -1;
    for (int page = 0; page < window.pages().count(); ++page) {
        if (window.pages().grid(page) && window.pages().tabText(page).contains(u"0503775")) shown = page;
    }
    ASSERT_GE(shown, 0);
    EXPECT_THAT(lines_of(window.pages().grid(shown)->model().rows(), {col::chet, col::str_num}),
                ElementsAre("450217226|1", "450217226|83", "450217610|13"));
    EXPECT_TRUE(window.pages().is_alarming(shown));
    window.pages().setCurrentIndex(shown);
    QCoreApplication::processEvents();
    save_shot(window);
}

TEST(ImportWindow, FillsTheOpenReportAndOffersTheOtherFormats) {
    const DemoFolder demo;
    const QTemporaryDir mail;
    send_incomes(mail, "f127_d", col::k_fact, {"12|9801000023|БД|" + rent.toStdString() + "|100.01"});
    Modals modals;
    WindowStation station(demo);
    const Context& context = station.run.context;
    // Only the rows with type 2 and the form 0503127_d concern the lists. The row of 0503121 and
    // the row of type 12 are there to be left out.
    const Table maps = table_of(
        {integer_field(ColumnName(u"tip")), text_field(ColumnName(u"repkey"), 20), text_field(ColumnName(u"nvers"), 10),
         text_field(ColumnName(u"sposob"), 20)},
        {"2|0503127_d|8|Сводная", "2|0503127_d|7|Простая", "2|0503127_d||", "2|0503121|9|", "12|0503127_d|1|"});
    context.folder().transact([&](Transaction& change) { change.create(u"xl_set", maps); });
    // The window is to open with this source remembered. The first entry gives the mail folder to
    // the own format, which reads it later without asking, and the second gives the version "8".
    ImportMemory memory{.source = ImportSource::parus, .sources = {{{mail.path(), {}}, {{}, "8"}}}};
    memory.save(context, {});
    station.click_organisation(demo::school.inn);
    station.click_node(u"0503127_d");

    // Laid ready here but run only inside the press on "Импорт" below, which does not return until
    // the window has closed.
    modals.will_drive("Импорт отчетов", [](QWidget& window) {
        Lines offered;
        for (const QComboBox* list : window.findChildren<QComboBox*>()) {
            // Hidden lists are found too, so each is asked whether it is visible.
            for (int n = 0; list->isVisible() && n < list->count(); ++n)
                offered.push_back(list->itemText(n).toStdString());
        }
        // Versions come in order, 7 before 8, though the table has them the other way round. The
        // ways belong to the remembered version 8, so "Простая", which is of version 7, is not
        // offered.
        EXPECT_THAT(offered, ElementsAre("7", "8", "Сводная"));  // the map without a version is no choice
        // No way is chosen yet, so this reading ends with the one message expected below. After
        // the change of source the same button reads the package.
        press(window, "Получить");
        press(window, "Вемотракс");
        press(window, "Получить");
        EXPECT_EQ(static_cast<imp_form&>(window).pages().currentIndex(), 2);
        press(window, "Сохранить");
    });
    station.press("Импорт");

    EXPECT_THAT(modals.messages, ElementsAre(HasSubstr("Для отчета 0503127_d не выбран способ выгрузки")));
    EXPECT_THAT(shown_lines(station.grid(), {col::fact}), Contains("100.01"));
    // Saving in the import window only fills the open report, which still has to be saved itself.
    EXPECT_TRUE(station.window.state().must_offer_saving());
}

TEST(ImportWindow, TheSecondVariantOffersNeitherTheTaxServiceNorTheBoxesOfSomeForms) {
    DemoContext t;
    ImportTarget target = school_of(t);
    target.chosen_form = t.context.forms().at(u"0503127_d");
    // The remembered source is the very one that the second variant does not offer, so that window
    // has to open without it.
    ImportMemory memory{.source = ImportSource::tax_service};
    memory.save(t.context, {});
    for (const ImportVariant variant : {ImportVariant::first, ImportVariant::second}) {
        const bool first = variant == ImportVariant::first;
        SCOPED_TRACE(first ? "first" : "second");
        imp_form window(t.context, target, nullptr, variant);
        show_window(window);
        EXPECT_EQ(std::ranges::count_if(window.findChildren<QAction*>(),
                                        [](const QAction* action) { return action->text() == "УФНС"; }),
                  first ? 1 : 0);
        const auto boxes = window.findChildren<QCheckBox*>();
        const auto own_ppp = std::ranges::find_if(
            boxes, [](const QCheckBox* box) { return box->text() == "Импорт доxодов только по коду ППП из Сервиса"; });
        // The box exists in both variants; only its visibility tells them apart.
        ASSERT_NE(own_ppp, boxes.end());
        // The package of 0503127's incomes, which a window without a report always starts with.
        EXPECT_EQ((*own_ppp)->isVisible(), first);
    }
}

TEST(ImportWindow, EditsTheChosenFormsMapOnItsSettingsPage) {
    const DemoFolder demo;
    Modals modals;
    WindowStation station(demo);
    station.click_organisation(demo::school.inn);
    station.click_node(u"0503127_d");
    modals.will_drive("Импорт отчетов", [&](QWidget& window) {
        press(window, "Парус");
        // With this source the page "Настройки" is a dialog: it opens and is finished within this
        // call, and the window is back on page 0 when the call returns.
        static_cast<imp_form&>(window).pages().setCurrentIndex(1);
        EXPECT_EQ(static_cast<imp_form&>(window).pages().currentIndex(), 0);
        window.close();
    });
    modals.will_drive("Настройки отчета. Парус", [](QWidget& dialog) {
        QLineEdit* name = dialog.findChildren<QLineEdit*>().front();
        // The test has written no map beforehand, so this is the name that the dialog proposes.
        EXPECT_EQ(name->text(), "0503127 Доходы бюджета (Парус)");
        name->setText("Доходы из Паруса");
        save_shot(dialog, "-map.png");
        press(dialog, "Применить");
    });
    station.press("Импорт");
    // Read after the window has closed: a single map of type 2, under the name typed in.
    const Table maps = station.run.context.folder().read(u"xl_set", {.where = equals(IntColumn(u"tip"), 2)});
    EXPECT_THAT(lines_of(maps, {ColumnName(u"vid")}), ElementsAre("Доходы из Паруса"));
}

// Once the own format has started reading the workbook of 0503175's first section, its page "Настройки" is that
// workbook's map, with the box "Excel" ticked or not, until the window closes.
TEST(ImportWindow, TheOwnFormatKeepsTheMapOfTheWorkbookThatItHasRead) {
    const DemoFolder demo;
    Modals modals;
    WindowStation station(demo);
    // The map has to be in the tables before the window opens: one line of type 1 for the form,
    // and one column, chet, tied to it by the form's key.
    station.run.context.folder().transact([](Transaction& change) {
        change.create(u"xl_set", table_of({integer_field(ColumnName(u"tip")), text_field(ColumnName(u"repkey"), 20),
                                           text_field(ColumnName(u"vid"), 254)},
                                          {"1|0503175_1|Раздел 1 из УРМ"}));
        change.create(u"xl_comp", table_of({text_field(ColumnName(u"set_id"), 20), integer_field(ColumnName(u"tip")),
                                            integer_field(ColumnName(u"f_num")), text_field(ColumnName(u"col_im"), 10)},
                                           {"0503175_1|1|1|chet"}));
    });
    station.click_organisation(demo::school.inn);
    station.click_node(u"0503175_1");
    // Events are processed after the change of page, so that a dialog opened with a delay still
    // appears before the next step.
    const auto settings = [](QWidget& window) {
        static_cast<imp_form&>(window).pages().setCurrentIndex(1);
        QCoreApplication::processEvents();
    };
    modals.will_drive("Импорт отчетов", [&](QWidget& window) {
        auto& excel = static_cast<QCheckBox&>(button(window, "Excel"));
        settings(window);  // the package's requisites, no map
        // The box is ticked only for the reading and cleared straight after it. Closing the file
        // choice breaks the reading off, but it has started, and that alone makes the page open
        // the map.
        excel.click();
        press(window, "Получить");
        excel.click();
        settings(window);
        window.close();
    });
    modals.will_drive("Файл импорта", [](QWidget& dialog) { dialog.close(); });
    // The checks inside the handler do not run if the dialog never opens, so the flag is tested at
    // the end.
    bool opened = false;
    modals.will_drive("Настройки отчета. Вемотракс", [&](QWidget& dialog) {
        opened = true;
        EXPECT_EQ(dialog.findChildren<QLineEdit*>().front()->text(), "Раздел 1 из УРМ");
        dialog.close();
    });
    station.press("Импорт");
    EXPECT_TRUE(opened);
    EXPECT_THAT(modals.messages, Contains("Прерывание: Не выбран файл импорта"));
}

// The second window's own format keeps the requisites on its page "Настройки", even after it has started reading the
// workbook of 0503175's first section, whose map the first window shows there from then on.
TEST(ImportWindow, TheSecondVariantsOwnFormatNeverOpensAMap) {
    for (const ImportVariant variant : {ImportVariant::first, ImportVariant::second}) {
        const bool first = variant == ImportVariant::first;
        SCOPED_TRACE(first ? "first" : "second");
        // A fresh context for each variant, so that nothing remembered by the first window reaches
        // the second.
        DemoContext t;
        t.context.folder().transact([](Transaction& change) {
            change.create(u"xl_set", table_of({integer_field(ColumnName(u"tip")), text_field(ColumnName(u"repkey"), 20),
                                               text_field(ColumnName(u"vid"), 254)},
                                              {"1|0503175_1|Раздел 1 из УРМ"}));
            change.create(u"xl_comp",
                          table_of({text_field(ColumnName(u"set_id"), 20), integer_field(ColumnName(u"tip")),
                                    integer_field(ColumnName(u"f_num")), text_field(ColumnName(u"col_im"), 10)},
                                   {"0503175_1|1|1|chet"}));
        });
        ImportTarget target = school_of(t);
        target.chosen_form = t.context.forms().at(u"0503175_1");
        Modals modals;
        bool opened = false;
        // Only the first variant gets a handler, as the second must open no such dialog.
        if (first) {
            modals.will_drive("Настройки отчета", [&](QWidget& dialog) {
                opened = true;
                dialog.close();
            });
        }
        imp_form window(t.context, target, nullptr, variant);
        show_window(window);
        static_cast<QCheckBox&>(button(window, "Excel")).click();
        // The file choice is cancelled, so the reading starts and stops without a workbook.
        t.dialogs.will_choose(std::nullopt);
        press(window, "Получить");
        window.pages().setCurrentIndex(1);
        QCoreApplication::processEvents();
        EXPECT_EQ(opened, first);
        // The first window returns to page 0 after its dialog, while the second stays on page 1
        // with the requisites.
        EXPECT_EQ(window.pages().currentIndex(), first ? 0 : 1);
        save_shot(window, first ? "-first.png" : "-second.png");
    }
}

}  // namespace
}  // namespace zelmina
