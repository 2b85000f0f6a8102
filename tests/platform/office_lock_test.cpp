/*
 * Checks how an office lock is read and obeyed. The first test parses lock texts alone, without
 * files; the second puts a lock beside a file and asks whether the file counts as open.
 */
#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include "platform/workbook.h"

namespace zelmina {
namespace {

TEST(OfficeLocks, NameTheUserAndTheMachineThatHoldTheFile) {
    struct Case {
        const char* lock;
        const char* user;
        const char* host;
    };
    // Commas part the fields, and the second and third are user and host. A backslash keeps the
    // next comma or semicolon inside its field, so «Петрова\, Анна» is one field and the user is
    // still "anna". A text with too few fields gives empty names.
    for (const Case& lock : std::initializer_list<Case>{
             {"Анна Петрова,anna,PC-7,30.12.2026 10:15,file:///home/anna/.config/libreoffice/4;", "anna", "PC-7"},
             {"Петрова\\, Анна,anna,PC-7,30.12.2026 10:15,file:///home/anna/.config/libreoffice/4;", "anna", "PC-7"},
             {",buh,BUH\\;2,30.12.2026 10:15,;", "buh", "BUH;2"},
             {"", "", ""},
             {"Анна Петрова", "", ""},
         }) {
        SCOPED_TRACE(lock.lock);
        const OfficeLock owner = read_office_lock(QString::fromUtf8(lock.lock));
        EXPECT_EQ(owner.user, QString::fromUtf8(lock.user));
        EXPECT_EQ(owner.host, QString::fromUtf8(lock.host));
    }
}

// Another station's office holds the printout: its lock is trusted and left alone.
TEST(OfficeLocks, AnotherMachinesLockKeepsTheFileOpen) {
    const QTemporaryDir folder;
    const QString file = folder.filePath("301226_f_730.xls");
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    const QString lock = folder.filePath(".~lock.301226_f_730.xls#");
    QFile written(lock);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    // The suffix makes the host differ from this machine's name wherever the test runs.
    written.write(("Анна Петрова,anna," + QSysInfo::machineHostName() + "-другой,30.12.2026 10:15,;").toUtf8());
    // Closing flushes the buffered text, so the check below reads a full lock.
    written.close();
    EXPECT_TRUE(is_open_in_office(file));
    EXPECT_TRUE(QFile::exists(lock));
}

}  // namespace
}  // namespace zelmina
