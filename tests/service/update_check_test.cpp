/*
 * Checks when a newer release is announced and what happens to the description fetched for it. One
 * group of tests builds a release description in memory and passes it to update_notice with a
 * program file whose modification time is set by hand, so the one-minute margin can be probed to
 * the second. The other group runs check_for_update on a starter context that takes its address
 * from zelmina.ini, with a small local web server supplying the description. There the results are
 * read from the recorded dialog messages and from the copy left in the administrator's folder.
 */
#include "service/update_check.h"

#include <QFile>
#include <QProcess>

#include "base/code_page.h"
#include "storage/paths.h"
#include "support/context.h"

namespace zelmina {
namespace {

// The section "Other" names the same file with a date in 2099, so a reader that took the first
// matching file from any section would announce 01.01.2099. The bytes are encoded to agree with
// the encoding that the XML declaration states.
QByteArray description(const QString& file, const QString& date, const QString& time) {
    const QString text = R"(<?xml version="1.0" encoding="windows-1251"?><Settings><Sections>
        <Section name="Other"><Files><File name="%1"><Date>01.01.2099</Date><Time>00:00:00</Time></File></Files></Section>
        <Section name="VemotraxZelmet"><Description>Новые формы</Description>
        <Files><File name="%1"><Date>%2</Date><Time>%3</Time></File></Files></Section></Sections></Settings>)";
    return encode(text.arg(file, date, time), CodePage::windows_1251);
}

TEST(UpdateCheck, TellsOnlyOfAReleaseMoreThanAMinuteNewer) {
    const QTemporaryDir folder;
    QFile program(folder.filePath("zelm181.exe"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // Qt sets a file time only on an open file, so the program is still open here.
    program.setFileTime(QDateTime(QDate(2018, 3, 1), QTime(10, 0)), QFile::FileModificationTime);
    // The name in the description and the name on disk vary separately. No notice becomes an empty
    // string, so a comparison with "" means that nothing is announced.
    const auto notice = [&](const QString& described, const QString& held, const QString& date, const QString& time) {
        return update_notice(description(described, date, time), folder.filePath(held)).value_or("").toStdString();
    };

    EXPECT_EQ(notice("zelm181.exe", "zelm181.exe", "01.03.18", "10:05:00"),
              "Доступно обновление от 01.03.18  10:05:00.\nДля установки новой версии выйти из программы.");
    // Only 30 seconds newer than 10:00:00, hence within the minute. The year may have two digits,
    // as above, or four.
    EXPECT_EQ(notice("zelm181.exe", "zelm181.exe", "01.03.2018", "10:00:30"), "");
    // The release is a year newer, but the description speaks of zelm191.exe while the program is
    // zelm181.exe, so it does not count.
    EXPECT_EQ(notice("zelm191.exe", "zelm181.exe", "01.03.2019", "10:00:00"), "");
    // A program that is missing counts as made at the start of the release's day.
    EXPECT_NE(notice("zelm191.exe", "zelm191.exe", "01.03.2019", "12:00:00"), "");
    // Measured from 00:00:00 of the release's day, 30 seconds are too few and the 61 seconds of
    // the next line are enough.
    EXPECT_EQ(notice("zelm191.exe", "zelm191.exe", "01.03.2019", "00:00:30"), "");
    EXPECT_NE(notice("zelm191.exe", "zelm191.exe", "01.03.2019", "00:01:01"), "");
    EXPECT_THAT(error_of([&] { notice("zelm181.exe", "zelm181.exe", "март", "10:00:00"); }), HasSubstr("«март"));
}

// The program's time counts in whole seconds, as its time of day reads: a fraction of a second does not take a
// second off the minute's grace.
TEST(UpdateCheck, CountsTheProgramsTimeInWholeSeconds) {
    const QTemporaryDir folder;
    QFile program(folder.filePath("zelm181.exe"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // From 10:00:00.900 to 10:01:01 there are 60.1 seconds, which cut to 60 would not exceed the
    // minute. With the fraction dropped first the difference is 61, and 10:01:00 gives exactly 60,
    // which is not more than a minute.
    program.setFileTime(QDateTime(QDate(2018, 3, 1), QTime(10, 0, 0, 900)), QFile::FileModificationTime);
    program.close();
    const auto notice = [&](const QString& time) {
        return update_notice(description("zelm181.exe", "01.03.2018", time), program.fileName());
    };

    EXPECT_TRUE(notice("10:01:01").has_value());
    EXPECT_FALSE(notice("10:01:00").has_value());
}

TEST(UpdateCheck, IsOffWithoutAnAddressAndReadsNoLocalFile) {
    StarterContext t;
    check_for_update(t.context, {});
    write_file(t.files.path() + "/get_file.php", "<Settings/>");
    write_file(t.files.path() + "/zelmina.ini", ("update_address=file://" + t.files.path()).toUtf8());
    // An address is set by now, yet with zeuv at 10 the check still says nothing.
    check_for_update(t.context, {.zeuv = 10});
    EXPECT_THAT(t.dialogs.messages, IsEmpty());

    check_for_update(t.context, {});
    EXPECT_THAT(t.dialogs.messages, ElementsAre(HasSubstr("Файл принять не удалось !")));
}

// A web site of the test's own on 127.0.0.1, serving the files of a folder; it ends by itself after a minute.
class WebSite {
public:
    WebSite() {
        // Port 0 lets the system choose a free port, which the script prints first. The short
        // server timeout makes handle_request return without a request, so the loop gets to look
        // at its deadline.
        const QString script =
            uR"(
import functools, http.server, sys, time
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
handler.func.log_message = lambda *args: None
server = http.server.HTTPServer(("127.0.0.1", 0), handler)
server.timeout = 0.2
print(server.server_address[1], flush=True)
deadline = time.time() + 60
while time.time() < deadline:
    server.handle_request()
)"_s;
        process_.start("/usr/bin/python3", {"-c", script, folder.path()});
        // Waiting for the printed line means that the server is already bound when address() is
        // used. The line ends in a newline, which must not get into the address. Without an answer
        // in 15 seconds the port stays empty.
        if (process_.waitForReadyRead(15000)) port_ = QString::fromLatin1(process_.readLine()).trimmed();
    }
    ~WebSite() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    QString address() const { return "http://127.0.0.1:" + port_; }

    const QTemporaryDir folder;

private:
    QProcess process_;
    QString port_;
};

TEST(UpdateCheck, FetchesTheDescriptionIntoTheAdministratorsFolderAndForgetsAnEarlierOne) {
    StarterContext t;
    const WebSite site;
    const QTemporaryDir administrator;
    write_file(t.files.path() + "/zelmina.ini", ("update_address=" + site.address()).toUtf8());
    const QString fetched = administrator.filePath("update_ver.xml");
    const Zemem zemem{.zead = administrator.path()};
    // For the year 2026 this gives zelm261.exe.
    const QString program = "zelm" + QString::number(t.context.year() % 100) + "1.exe";
    write_file(site.folder.filePath("get_file.php"), description(program, "01.03.2099", "10:00:00"));

    check_for_update(t.context, zemem);
    EXPECT_THAT(t.dialogs.messages, ElementsAre("Внимание!: Доступно обновление от 01.03.2099  10:00:00.\n"
                                                "Для установки новой версии выйти из программы."));
    EXPECT_EQ(read_file(fetched), description(program, "01.03.2099", "10:00:00"));

    // The site is gone: the copy of the last check is not read as if it were today's.
    QFile::remove(site.folder.filePath("get_file.php"));
    // The messages accumulate, and the next check must be judged by its own alone.
    t.dialogs.messages.clear();
    check_for_update(t.context, zemem);
    EXPECT_THAT(t.dialogs.messages, ElementsAre(HasSubstr("Файл принять не удалось !")));
    EXPECT_FALSE(file_exists(fetched));
}

}  // namespace
}  // namespace zelmina
