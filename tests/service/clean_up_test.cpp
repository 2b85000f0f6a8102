#include "service/clean_up.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QTemporaryDir>

#include "storage/paths.h"

namespace zelmina {
namespace {

using testing::UnorderedElementsAreArray;

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

void put_file(const QString& path, const QDateTime& modified) {
    write_file(path, "x");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// The station's folder lies in `res`, where the accounting program puts its turnover files, named by digits.
TEST(CleanUp, ErasesScratchFilesAndTurnoverFilesOlderThanAMonth) {
    const QTemporaryDir root;
    const QString res = make_folder(root.filePath("res")), tmp = make_folder(res + "/26"),
                  kept_copies = make_folder(res + "/months/03"), work = make_folder(root.filePath("work"));
    const FixedClock clock(QDateTime(QDate(2026, 4, 10), QTime(9, 0)));
    const QDateTime today = clock.now();
    const struct {
        QString file;
        int days_old = 0;
        bool stays;
    } cases[] = {
        {res + "/01000016.dbf", 32, false},  // more than 31 days before today
        {res + "/01000017.dbf", 31, true},
        {res + "/01000018.fpt", 90, true},  // only tables go by age
        {res + "/qlist.dbf", 0, false},
        {res + "/qlist.fpt", 0, false},
        {res + "/qlist.cdx", 0, false},
        {res + "/foxuser.dbf", 0, true},
        {res + "/exp_127.dbf", 0, true},
        {res + "/IMP_KRISTA.dbf", 0, true},
        {kept_copies + "/01000016.dbf", 90, true},  // a month's copy, which the user may calculate from
        {tmp + "/q20.dbf", 0, false},
        {tmp + "/tmp_tab.dbf", 0, false},
        {tmp + "/tmp_tab.fpt", 0, false},
        {tmp + "/0503127.dbf", 0, true},
        {tmp + "/exp_zip.dbf", 0, true},
        {tmp + "/orphan.cdx", 0, false},  // its table is gone
        {tmp + "/orphan.fpt", 0, true},   // not a scratch memo: its name begins neither with "q" nor "t"
        {tmp + "/t5.fpt", 0, false},
        {tmp + "/q5.fpt", 0, false},
        {tmp + "/&0A1.tmp1", 0, false},
        {tmp + "/book.xls", 0, false},
        {tmp + "/list.txt", 0, false},
        {tmp + "/package.xml", 0, false},
        {tmp + "/package.zip", 0, false},
        {tmp + "/old.bak", 0, false},
        {tmp + "/old.idx", 0, false},
        {tmp + "/old.tbk", 0, false},
        {tmp + "/report.pdf", 0, true},
        {tmp + "/IMP/a.dbf", 0, false},
        {tmp + "/EXP/b/c.xml", 0, false},
        {tmp + "/other/d.dbf", 0, true},
        {work + "/template.xlt", 0, true},  // the working folder is not the station's
    };
    for (const auto& each : cases) {
        make_folder(QFileInfo(each.file).absolutePath());
        put_file(each.file, today.addDays(-each.days_old));
    }

    delfil11({.clock = &clock, .WorkDir = work, .TmpDir = tmp, .dfoxusf = kept_copies, .dfoxusf_0 = res});
    for (const auto& each : cases) EXPECT_EQ(file_exists(each.file), each.stays) << each.file.toStdString();
    EXPECT_THAT(entries(tmp),
                UnorderedElementsAreArray({"0503127.dbf", "exp_zip.dbf", "orphan.fpt", "report.pdf", "other"}));
}

}  // namespace
}  // namespace zelmina
