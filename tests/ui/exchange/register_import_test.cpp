/*
 * Drives the register import dialog through import_register and checks what it returns, what it
 * stores and which path it asks for. Each test queues its steps in Modals before calling
 * import_register, because that call returns only once the dialog has closed. The kinds offered
 * come from xl_set rows and their columns from xl_comp rows, joined by id and tip. What outlives a
 * dialog is checked through the stored tables, a newly built RegisterImport or the archive string
 * passed by reference.
 */
#include "ui/exchange/register_import_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

#include "dictionaries/stored_rows.h"
#include "exchange/import/register_import.h"
#include "platform/workbook.h"
#include "support/context.h"
#include "ui/support/user.h"

namespace zelmina {
namespace {

TEST(RegisterImportWindow, ReadsTheChosenKindsWorkbook) {
    StarterContext t;
    t.put(u"xl_set", {ColumnName(u"id"), ColumnName(u"tip"), ColumnName(u"vid"), ColumnName(u"begkey")},
          {"7|6|Реестр платежей|№ п/п"});
    // Field 1 of kind 7 is taken from column 2 of the sheet, so the row "1", "Школа" below must
    // come back as "Школа" alone.
    t.put(u"xl_comp", {ColumnName(u"set_id"), ColumnName(u"tip"), ColumnName(u"f_num"), ColumnName(u"col_num")},
          {"7|6|1|2"});
    QTemporaryDir files;
    const QString workbook = files.filePath("reestr.xls");
    const Workbook book = Workbook::create();
    // The first cell repeats the kind's begkey; the data row follows directly under that heading
    // row.
    book.sheet(1).write(1, 1, {{Value(u"№ п/п"_s), Value(u"Плательщик"_s)}, {Value(u"1"_s), Value(u"Школа"_s)}});
    book.save(workbook);

    RegisterImport reading(t.context, "formimp", 6);
    reading.path = workbook;
    QString archive;
    Modals modals;
    modals.will_drive("Импорт данных из таблиц Excel", [](QWidget& dialog) {
        QComboBox* kinds = dialog.findChild<QComboBox*>();
        ASSERT_EQ(kinds->count(), 2);
        kinds->setCurrentIndex(1);
        // Setting the index from code does not make QComboBox emit activated, which it keeps for a
        // user's choice, so the signal is emitted by hand.
        kinds->activated(1);
        press(dialog, "Импорт");
    });
    const auto rows = import_register(nullptr, reading, archive);
    ASSERT_TRUE(rows);
    EXPECT_THAT(lines_of(*rows), ElementsAre("Школа"));
    // A second object built with the same arguments finds kind 7, so the choice was kept outside
    // the first one.
    EXPECT_EQ(RegisterImport(t.context, "formimp", 6).chosen, 7);
}

// A kind is added by describing its map: one whose map is cancelled leaves no kind behind, and the choice stays.
TEST(RegisterImportWindow, AKindWhoseMapIsCancelledIsNotKept) {
    StarterContext t;
    t.put(u"xl_set", {ColumnName(u"id"), ColumnName(u"tip"), ColumnName(u"vid"), ColumnName(u"begkey")},
          {"7|6|Реестр платежей|№ п/п"});
    RegisterImport reading(t.context, "formimp", 6);
    reading.chosen = 7;
    QString archive;
    Modals modals;
    modals.will_drive("Импорт данных из таблиц Excel", [&](QWidget& dialog) {
        // The answer to the inner dialog has to be queued first, since the press on the next line
        // opens it.
        modals.will_press("Настройки отчета. Новый вид реестра", "Отменить");
        press(dialog, "Добавить вид отчета");
        QComboBox* kinds = dialog.findChild<QComboBox*>();
        EXPECT_EQ(kinds->count(), 2);
        EXPECT_EQ(kinds->currentText(), "Реестр платежей");
        press(dialog, "Выход");
    });
    EXPECT_FALSE(import_register(nullptr, reading, archive));
    EXPECT_THAT(lines_of(t.context.folder().read(u"xl_set").filter(is_live), {ColumnName(u"id"), ColumnName(u"vid")}),
                ElementsAre("7|Реестр платежей"));
    EXPECT_EQ(RegisterImport(t.context, "formimp", 6).chosen, 7);
}

// The folder of the treasury's files is the caller's as soon as it is chosen, though nothing is imported.
TEST(RegisterImportWindow, KeepsTheArchiveFolderAsSoonAsItIsChosen) {
    StarterContext t;
    RegisterImport reading(t.context, "formimp", 6);
    QString archive = u"/старый"_s;
    Modals modals;
    modals.will_drive("Импорт данных из таблиц Excel", [&](QWidget& dialog) {
        t.dialogs.will_choose(u"/архив/казначейство"_s);
        press(dialog, "Архив эксп. файлов");
        // An empty answer stands for a choice given up; the folder chosen just before must survive
        // it.
        t.dialogs.will_choose(std::nullopt);
        press(dialog, "Архив эксп. файлов");
        press(dialog, "Выход");
    });
    EXPECT_FALSE(import_register(nullptr, reading, archive));
    EXPECT_EQ(archive, u"/архив/казначейство"_s) << "and a choice given up changes nothing";
}

// A path that names no workbook (or no folder) opens the choice instead of the import, in the path's folder while
// there is one, else in the working folder.
TEST(RegisterImportWindow, AnUnusablePathOpensTheChoiceWhereThePathLies) {
    StarterContext t;
    QTemporaryDir files;
    const QString text_file = files.filePath("reestr.txt"), missing = files.filePath("нет/reestr.xls");
    // Opening for writing creates an empty file, so this path exists without being a workbook. The
    // folder "нет" is never created, which leaves the other path without a folder to start in.
    QFile(text_file).open(QIODevice::WriteOnly);
    const struct {
        QString path;
        RegisterImport::PathKind kind;
        QString start;
    } cases[] = {
        {text_file, RegisterImport::PathKind::file, files.path()},
        {missing, RegisterImport::PathKind::file, QDir::currentPath()},
        {files.path(), RegisterImport::PathKind::file, files.path()},
        {files.filePath("нет"), RegisterImport::PathKind::folder, QDir::currentPath()},
        {QString(), RegisterImport::PathKind::folder, QDir::currentPath()},
    };
    for (const auto& [path, kind, start] : cases) {
        RegisterImport reading(t.context, "formimp", 6, kind);
        reading.path = path;
        QString archive;
        Modals modals;
        modals.will_drive("Импорт данных из таблиц Excel", [&](QWidget& dialog) {
            // With the choice given up the path stays unusable, so nothing is imported and the
            // dialog must still be closed by "Выход".
            t.dialogs.will_choose(std::nullopt);
            press(dialog, "Импорт");
            press(dialog, "Выход");
        });
        EXPECT_FALSE(import_register(nullptr, reading, archive)) << path.toStdString();
        ASSERT_FALSE(t.dialogs.path_requests.empty()) << path.toStdString();
        EXPECT_EQ(t.dialogs.path_requests.back().title, "Путь импорта") << path.toStdString();
        EXPECT_EQ(t.dialogs.path_requests.back().start, start) << path.toStdString();
    }
    // The context is shared by all the cases, so their requests add up to five. Without this
    // count, a case that asked nothing could pass on the request of the one before it, as the last
    // two expect the same start.
    EXPECT_EQ(t.dialogs.path_requests.size(), std::size(cases));
}

}  // namespace
}  // namespace zelmina
