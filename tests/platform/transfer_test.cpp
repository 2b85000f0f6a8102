#include "platform/transfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <ctime>

#include <QTemporaryDir>
#include "base/clock.h"
#include "platform/secret.h"
#include "storage/paths.h"
#include "support/scripted_dialogs.h"
#include "support/tables.h"

namespace zelmina {
namespace {

using testing::Contains;

const QByteArray settings_file = R"(<?xml version="1.0" encoding="utf-8"?>
<Settings>
  <!-- the exchange with the treasury -->
  <Sections>
    <Section name="1">
      <AdressIP>127.0.0.1</AdressIP>
      <User>zelm</User>
      <Password>secret</Password>
      <Note>kept</Note>
      <RemoteMaskBodyOut>rep_</RemoteMaskBodyOut>
    </Section>
    <Section name="2">
      <adressip>10.0.0.1</adressip>
      <User>second</User>
      <LocalMaskExtOut>.zip</LocalMaskExtOut>
    </Section>
    <Section name="2">
      <User>third</User>
    </Section>
  </Sections>
</Settings>
)";

class TransferSettingsTest : public testing::Test {
protected:
    TransferSettingsTest() { write_file(file, settings_file); }

    QTemporaryDir folder;
    const QString file = folder.filePath("ftp_settings.xml"), key = folder.filePath("keys/transfer.key");
    ScriptedDialogs dialogs;
    TransferClient client{dialogs, folder.path(), key};
};

TEST_F(TransferSettingsTest, ReadsTheChosenSectionAndWritesOnlyItsElements) {
    ASSERT_TRUE(client.load_settings());
    EXPECT_EQ(client.settings.User, "zelm");
    EXPECT_EQ(client.settings.Password, "secret");  // written in the clear before it was protected

    // A name in other letters is another element; of two sections of one name the last is read, both are written.
    client.set_settings_section("2");
    ASSERT_TRUE(client.load_settings());
    EXPECT_EQ(client.settings.AdressIP, "");
    EXPECT_EQ(client.settings.User, "third");
    EXPECT_EQ(client.settings.LocalMaskExtOut, "");
    client.settings.User = "новый";
    ASSERT_TRUE(client.save_settings());
    const QString saved = QString::fromUtf8(read_file(file));
    EXPECT_EQ(saved.count("<User>новый</User>"), 2);
    EXPECT_TRUE(saved.contains("<!-- the exchange with the treasury -->"));
    EXPECT_FALSE(saved.contains("LocalMaskExtOut>новый"));

    // A section that is not there changes nothing. A blank name for one call is the object's section; set as the
    // object's, an empty or blank name is section "1".
    EXPECT_TRUE(client.load_settings(false, {}, "9"));
    EXPECT_EQ(client.settings.User, "новый");
    client.settings.User = "typed";
    EXPECT_TRUE(client.load_settings(false, {}, " "));
    EXPECT_EQ(client.settings.User, "новый");
    for (const QString& name : {u""_s, u"  "_s}) {
        client.set_settings_section("2");
        client.set_settings_section(name);
        EXPECT_EQ(client.section(), "1");
    }
}

TEST_F(TransferSettingsTest, KeepsThePasswordSealedWithTheUsersOwnKey) {
    ASSERT_TRUE(client.load_settings());
    ASSERT_TRUE(client.save_settings());
    const QString saved = QString::fromUtf8(read_file(file));
    EXPECT_FALSE(saved.contains("secret"));
    EXPECT_TRUE(saved.contains("<Note>kept</Note>"));
    EXPECT_EQ(QFile::permissions(key),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

    TransferClient again(dialogs, folder.path(), key);
    ASSERT_TRUE(again.load_settings());
    EXPECT_EQ(again.settings.Password, "secret");
    // Another key cannot open it: the sealed text is then taken as it stands.
    TransferClient stranger(dialogs, folder.path(), folder.filePath("other.key"));
    protect("x", folder.filePath("other.key"));
    ASSERT_TRUE(stranger.load_settings());
    EXPECT_NE(stranger.settings.Password, "secret");

    QFile::setPermissions(key, QFile::permissions(key) | QFileDevice::ReadOther);
    EXPECT_THAT(error_of([&] { protect("x", key); }), HasSubstr("могут читать и другие пользователи"));
}

// Each year's program has a name of its own ("zelm" and the year); the password saved by last year's must open.
TEST(PasswordKey, IsTheUsersForEveryYearsProgram) {
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("zelm26");
    const QString last_year = default_key_file();
    QCoreApplication::setApplicationName("zelm27");
    const QString this_year = default_key_file();
    QCoreApplication::setApplicationName(name);
    EXPECT_EQ(this_year, last_year);
}

TEST_F(TransferSettingsTest, ToldWhenTheFileIsMissingOrDamaged) {
    client.set_settings_file(folder.filePath("absent.xml"));
    EXPECT_FALSE(client.save_settings());
    EXPECT_FALSE(QFile::exists(folder.filePath("absent.xml")));
    write_file(file, "<Settings><Sections>");
    EXPECT_FALSE(client.load_settings(false, file));
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("нет файла настроек"), HasSubstr("error №: ")));
}

// A server of the test's own on 127.0.0.1, which ends by itself after a minute.
class FtpServer {
public:
    // `setup` is Python that may change the server's handler before it starts.
    explicit FtpServer(const QString& home, const QString& setup = {}) {
        const QString script =
            uR"(
import sys, time
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
authorizer = DummyAuthorizer()
authorizer.add_user("zelm", "secret", sys.argv[1], perm="elradfmw")
FTPHandler.authorizer = authorizer
%1
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.address[1], flush=True)
deadline = time.time() + 60
while time.time() < deadline:
    server.serve_forever(timeout=0.2, blocking=False)
)"_s.arg(setup);
        process_.start("/usr/bin/python3", {"-c", script, home});
        if (process_.waitForReadyRead(15000)) port_ = QString::fromLatin1(process_.readLine()).trimmed();
    }
    ~FtpServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    const QString& port() const { return port_; }

private:
    QProcess process_;
    QString port_;
};

class TransferTest : public testing::Test {
protected:
    TransferTest() {
        QDir(home.path()).mkpath("out");
        QDir(home.path()).mkpath("in");
        for (const char* name : {"rep_20181220_2.zip", "rep_20181221_1.zip", "rep_20181221_0.zip", "other.txt"}) {
            write_file(home.filePath(u"out/"_s + name), name);
        }
        client.settings = {.AdressIP = "127.0.0.1",
                           .User = "zelm",
                           .Password = "secret",
                           .RemoteDirIn = "in",
                           .RemoteDirOut = "out",
                           .RemoteMaskBodyOut = "rep_",
                           .RemoteMaskExtOut = ".zip"};
        client.port = server.port();
    }

    // The server's file was last changed at that hour of 21 December 2018.
    void set_time(const char* name, int hour) {
        QFile file(home.filePath(u"out/"_s + name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime(QDate(2018, 12, 21), QTime(hour, 0)), QFileDevice::FileModificationTime);
    }

    QTemporaryDir home, station;
    FtpServer server{home.path()};
    ScriptedDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2018, 12, 21), QTime(14, 5, 33))};
    TransferClient client{dialogs, station.path(), station.filePath("key"), &clock};
};

TEST_F(TransferTest, DownloadsTheFilesOfTheMaskAndFindsTheNewest) {
    ASSERT_FALSE(server.port().isEmpty());
    ASSERT_TRUE(client.openinternet());
    ASSERT_TRUE(client.getfiles());
    EXPECT_THAT(QDir(station.filePath("in")).entryList(QDir::Files),
                ElementsAre("rep_20181220_2.zip", "rep_20181221_0.zip", "rep_20181221_1.zip"));
    EXPECT_EQ(read_file(station.filePath("in/rep_20181221_0.zip")), "rep_20181221_0.zip");

    // The one file named replaces its local copy, and no other of the mask comes.
    QFile::remove(station.filePath("in/rep_20181220_2.zip"));
    write_file(station.filePath("in/rep_20181221_0.zip"), "earlier");
    client.settings.RemoteFileOut = "rep_20181221_0.zip";
    ASSERT_TRUE(client.getfiles());
    EXPECT_EQ(read_file(station.filePath("in/rep_20181221_0.zip")), "rep_20181221_0.zip");
    EXPECT_FALSE(QFileInfo::exists(station.filePath("in/rep_20181220_2.zip")));
    client.settings.RemoteFileOut.clear();

    // Of the two of the same day the later one's time decides, and the earlier row wins a full tie.
    set_time("rep_20181221_1.zip", 9);
    set_time("rep_20181221_0.zip", 11);
    ASSERT_TRUE(client.check_last_file());
    EXPECT_EQ(client.last_file().name, "rep_20181221_0.zip");
    EXPECT_EQ(client.last_file().date_part, "20181221");
    EXPECT_EQ(client.last_file().rest_part, "_0");
    EXPECT_EQ(client.last_file().size, 18);
    EXPECT_TRUE(client.closeinternet());
}

// The server lists its times in UTC; the newest file's time is the station's own clock's, wherever it stands.
TEST_F(TransferTest, TheNewestFilesTimeIsTheStationsLocalTime) {
    ASSERT_FALSE(server.port().isEmpty());
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "MSK-3");
    tzset();
    set_time("rep_20181221_1.zip", 9);
    set_time("rep_20181221_0.zip", 11);
    const bool found = client.openinternet() && client.check_last_file();
    const QString name = client.last_file().name, time = client.last_file().time.toString(u"dd.MM.yyyy HH:mm");
    zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
    tzset();
    ASSERT_TRUE(found);
    EXPECT_EQ(name, "rep_20181221_0.zip");
    EXPECT_EQ(time, "21.12.2018 11:00");
}

// Without a name beginning no name holds a date, and the server's time alone decides; a name too short to hold a
// date gives none.
TEST_F(TransferTest, WithoutANameBeginningTheNewestFileOnTheServerIsTheLast) {
    ASSERT_FALSE(server.port().isEmpty());
    write_file(home.filePath("out/rep_.zip"), "short");
    set_time("rep_20181220_2.zip", 12);
    set_time("rep_20181221_1.zip", 9);
    set_time("rep_20181221_0.zip", 11);
    set_time("rep_.zip", 10);
    ASSERT_TRUE(client.openinternet());

    client.settings.RemoteMaskBodyOut.clear();
    ASSERT_TRUE(client.check_last_file());
    EXPECT_EQ(client.last_file().name, "rep_20181220_2.zip");
    EXPECT_EQ(client.last_file().date_part, "");
    EXPECT_EQ(client.last_file().rest_part, "");

    client.settings.RemoteMaskBodyOut = "rep_";
    client.settings.RemoteFileOut = "rep_.zip";
    ASSERT_TRUE(client.check_last_file());
    EXPECT_EQ(client.last_file().name, "rep_.zip");
    EXPECT_EQ(client.last_file().size, 5);
    EXPECT_EQ(client.last_file().date_part, "");
    EXPECT_EQ(client.last_file().rest_part, "");
}

TEST_F(TransferTest, UploadsUnderTheTimeStampAndKeepsTheLocalCopyWhenADownloadFails) {
    ASSERT_FALSE(server.port().isEmpty());
    make_folder(station.filePath("out"));
    write_file(station.filePath("out/a.zip"), "a");
    ASSERT_TRUE(client.openinternet());
    EXPECT_EQ(client.get_mask_datetime(), "20181221_14053333_");
    ASSERT_TRUE(client.putfiles(true));
    EXPECT_EQ(read_file(home.filePath("in/20181221_14053333_a.zip")), "a");

    make_folder(station.filePath("in"));
    write_file(station.filePath("in/gone.zip"), "earlier");
    client.settings.RemoteFileOut = "gone.zip";
    EXPECT_FALSE(client.getfiles());
    EXPECT_EQ(read_file(station.filePath("in/gone.zip")), "earlier");
    EXPECT_THAT(client.failed(), ElementsAre("gone.zip"));
    EXPECT_THAT(dialogs.messages, Contains(HasSubstr("gone.zip")));

    client.settings.RemoteDirOut = "absent";
    EXPECT_FALSE(client.get_one_file("rep_20181220_2.zip"));
    client.settings.LocalMaskBodyOut = "none";
    EXPECT_FALSE(client.putfiles(false));
}

// A server may list any name at all: one that leads out of the server folder would lead out of the local one too.
TEST(HostileServer, ANameThatLeadsOutOfTheFolderIsNotDownloaded) {
    QTemporaryDir home, station;
    QDir(home.path()).mkpath("out");
    write_file(home.filePath("out/a.zip"), "a");
    write_file(home.filePath("escaped.zip"), "escaped");
    FtpServer server(home.path(),
                     uR"(
from pyftpdlib.filesystems import AbstractedFS
class Listing(AbstractedFS):
    def format_mlsx(self, *args):
        yield from super().format_mlsx(*args)
        yield b"type=file;size=7;modify=20181221100000; ../escaped.zip\r\n"
FTPHandler.abstracted_fs = Listing
)"_s);
    ASSERT_FALSE(server.port().isEmpty());
    ScriptedDialogs dialogs;
    TransferClient client(dialogs, station.path(), station.filePath("key"));
    client.settings = {.AdressIP = "127.0.0.1", .User = "zelm", .Password = "secret", .RemoteDirOut = "out"};
    client.port = server.port();
    ASSERT_TRUE(client.openinternet());

    EXPECT_TRUE(client.getfiles());
    EXPECT_EQ(read_file(station.filePath("in/a.zip")), "a");
    EXPECT_FALSE(QFileInfo::exists(station.filePath("escaped.zip")));

    // Nor is such a name taken when it is asked for by itself.
    client.settings.RemoteFileOut = "../escaped.zip";
    EXPECT_FALSE(client.getfiles());
    EXPECT_THAT(client.failed(), ElementsAre("../escaped.zip"));
    EXPECT_FALSE(client.get_one_file("../escaped.zip"));
    EXPECT_FALSE(QFileInfo::exists(station.filePath("escaped.zip")));
}

TEST_F(TransferTest, RefusesAWrongPassword) {
    ASSERT_FALSE(server.port().isEmpty());
    client.settings.Password = "wrong";
    EXPECT_FALSE(client.openinternet());
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("14:05:33 - неудачная попытка соединения!")));
    EXPECT_FALSE(client.getfiles());
}

TEST(WebDownload, NeedsAnAddressAndAName) {
    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    TransferClient client(dialogs, folder.path(), folder.filePath("key"));
    EXPECT_FALSE(client.get_file_on_http(""));
    EXPECT_FALSE(client.get_file_on_http("http://127.0.0.1:1/files/"));
    make_folder(folder.filePath("in"));
    write_file(folder.filePath("in/a.zip"), "earlier");
    EXPECT_FALSE(client.get_file_on_http("http://127.0.0.1:1/a.zip"));
    EXPECT_EQ(read_file(folder.filePath("in/a.zip")), "earlier");
    EXPECT_THAT(dialogs.messages,
                ElementsAre(HasSubstr("Что собственно качаем ?"), HasSubstr("Не удалось распознать имя файла !"),
                            HasSubstr("Файл принять не удалось !\nПроверте соединение с Интернет !")));
}

// A name that no resolver knows stands for a station without the Internet: the user is told so, not that the file
// failed, and the copy of an earlier download stays.
TEST(WebDownload, WithoutTheInternetSaysSoAndKeepsTheEarlierCopy) {
    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    TransferClient client(dialogs, folder.path(), folder.filePath("key"));
    make_folder(folder.filePath("got"));
    write_file(folder.filePath("got/update_ver.xml"), "earlier");
    EXPECT_FALSE(client.get_file_on_http("http://updates.invalid/get_file.php?name=1", folder.filePath("got"),
                                         "update_ver.xml"));
    EXPECT_EQ(read_file(folder.filePath("got/update_ver.xml")), "earlier");
    EXPECT_THAT(dialogs.messages, ElementsAre(" Информация: Нет доступа к сети Интернет!"));
}

}  // namespace
}  // namespace zelmina
