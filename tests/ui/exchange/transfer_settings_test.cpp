#include "ui/exchange/transfer_settings.h"

#include <QLineEdit>

#include "platform/transfer.h"
#include "storage/paths.h"
#include "support/scripted_dialogs.h"
#include "ui/support/user.h"

namespace zelmina {
namespace {

TEST(TransferSettings, ShowsTheFilesValuesAndSavesWhatWasTyped) {
    QTemporaryDir folder;
    write_file(folder.filePath("ftp_settings.xml"),
               "<Settings><Sections><Section name=\"1\"><AdressIP>ftp.example</AdressIP><User>zelm</User>"
               "<Password>secret</Password><LocalDirIn></LocalDirIn></Section></Sections></Settings>");
    ScriptedDialogs dialogs;
    TransferClient client(dialogs, folder.path(), folder.filePath("key"));
    client.settings.User = "forgotten";
    Modals modals;
    modals.will_drive(" Настройки", [&](QWidget& dialog) {
        const QList<QLineEdit*> boxes = dialog.findChildren<QLineEdit*>();
        EXPECT_EQ(boxes[1]->text(), "zelm");
        EXPECT_EQ(boxes[2]->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog.pos(), QPoint(0, 0));
        boxes[0]->setText("  ftp.other  ");
        press(dialog, "Сохранить");
    });
    view_settings(nullptr, client, dialogs);
    EXPECT_EQ(client.settings.AdressIP, "ftp.other");
    EXPECT_EQ(client.settings.User, "zelm");
    EXPECT_TRUE(
        QString::fromUtf8(read_file(folder.filePath("ftp_settings.xml"))).contains("<AdressIP>ftp.other</AdressIP>"));
}

}  // namespace
}  // namespace zelmina
