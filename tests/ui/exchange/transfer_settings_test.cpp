/*
 * Checks the transfer settings window against a real settings file in a temporary folder. Each
 * test writes ftp_settings.xml, builds a client on that folder and queues a handler before
 * view_settings opens the window. The handler edits the fields and leaves by the save or the
 * cancel button; afterwards the client's settings, and in the first test the file too, show what
 * was kept. File choices and messages go through ScriptedDialogs, which answers from a queue and
 * records what it was asked.
 */
#include "ui/exchange/transfer_settings.h"

#include <QLineEdit>
#include <QToolButton>

#include "platform/transfer.h"
#include "storage/paths.h"
#include "support/scripted_dialogs.h"
#include "ui/support/user.h"

namespace zelmina {
namespace {

TEST(TransferSettings, ShowsTheFilesValuesAndSavesWhatWasTyped) {
    // Declared first so that it is destroyed last: the folder has to outlast the client that works
    // in it.
    QTemporaryDir folder;
    write_file(folder.filePath("ftp_settings.xml"),
               "<Settings><Sections><Section name=\"1\"><AdressIP>ftp.example</AdressIP><User>zelm</User>"
               "<Password>secret</Password><LocalDirIn></LocalDirIn></Section></Sections></Settings>");
    ScriptedDialogs dialogs;
    TransferClient client(dialogs, folder.path(), folder.filePath("key"));
    // A value held only in memory, different from the file's "zelm"; the window must show the
    // file's, which proves that opening it reads the file again.
    client.settings.User = "forgotten";
    Modals modals;
    modals.will_drive(" Настройки", [&](QWidget& dialog) {
        const QList<QLineEdit*> boxes = dialog.findChildren<QLineEdit*>();
        EXPECT_EQ(boxes[1]->text(), "zelm");
        EXPECT_EQ(boxes[2]->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog.pos(), QPoint(0, 0));
        // The blanks around the address are there to be trimmed: "ftp.other" is expected both in
        // memory and in the file.
        boxes[0]->setText("  ftp.other  ");
        press(dialog, "Сохранить");
    });
    view_settings(nullptr, client, dialogs);
    EXPECT_EQ(client.settings.AdressIP, "ftp.other");
    EXPECT_EQ(client.settings.User, "zelm");
    EXPECT_TRUE(
        QString::fromUtf8(read_file(folder.filePath("ftp_settings.xml"))).contains("<AdressIP>ftp.other</AdressIP>"));
}

TEST(TransferSettings, TheFileToSendMustBeAnExistingFile) {
    QTemporaryDir folder;
    write_file(folder.filePath("ftp_settings.xml"),
               "<Settings><Sections><Section name=\"1\"><LocalFileOut>old.zip</LocalFileOut></Section></Sections>"
               "</Settings>");
    // Only report.zip is created; gone.zip, offered first below, does not exist in the folder.
    write_file(folder.filePath("report.zip"), "PK");
    ScriptedDialogs dialogs;
    TransferClient client(dialogs, folder.path(), folder.filePath("key"));
    // Each click on the button takes one answer in this order: a missing file, an existing one,
    // then nullopt for a choice given up.
    dialogs.will_choose(folder.filePath("gone.zip"));
    dialogs.will_choose(folder.filePath("report.zip"));
    dialogs.will_choose(std::nullopt);
    Modals modals;
    modals.will_drive(" Настройки", [&](QWidget& dialog) {
        // The boxes and buttons are found by position, so a field added before them in the window
        // shifts these indexes.
        QLineEdit* file_out = dialog.findChildren<QLineEdit*>()[5];
        QToolButton* choose = dialog.findChildren<QToolButton*>()[2];
        choose->click();
        EXPECT_EQ(file_out->text(), "old.zip");
        choose->click();
        EXPECT_EQ(file_out->text(), folder.filePath("report.zip"));
        choose->click();
        // Giving up the choice leaves the path chosen before it, not an empty field.
        EXPECT_EQ(file_out->text(), folder.filePath("report.zip"));
        press(dialog, "Отменить");
    });
    view_settings(nullptr, client, dialogs);
    // Three clicks give exactly one message.
    EXPECT_THAT(dialogs.messages, ElementsAre(" Ошибка: Файл не выбран !!!"));
    ASSERT_EQ(dialogs.path_requests.size(), 3u);
    EXPECT_EQ(dialogs.path_requests[0].title, " Выбор Файла");
    EXPECT_EQ(dialogs.path_requests[0].button, "Выбрать");
    // The second request still starts from "old.zip", because the refused gone.zip never reached
    // the field.
    EXPECT_EQ(dialogs.path_requests[1].start, "old.zip");
    // The field held report.zip when the window was cancelled, yet the client keeps the file's
    // value.
    EXPECT_EQ(client.settings.LocalFileOut, "old.zip");
}

}  // namespace
}  // namespace zelmina
