/*
 * Checks that the update date in an ini file is read and replaced without disturbing any other
 * byte.
 */
#include "platform/mail_client.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

#include "storage/paths.h"
#include "support/tables.h"

namespace zelmina {
namespace {

TEST(MailClient, TheUpdateDateIsOverwrittenInPlace) {
    const QTemporaryDir folder;
    const QString file = make_folder(folder.filePath("FClnt")) + "/fclnt.ini";
    // With the file absent, writing creates none and reading gives an invalid date.
    versdate(folder.path(), {2026, 1, 2});
    EXPECT_FALSE(file_exists(file));
    EXPECT_FALSE(GetVDate(folder.path()).isValid());

    // Of two keys differing only in case the first counts; bytes that are not UTF-8 and the CRLF
    // ends must survive.
    write_file(file, "name=\xc8\xec\xff\r\nLastUpdate=20180321\r\nlastupdate=20000101\r\n");
    EXPECT_EQ(GetVDate(folder.path()), QDate(2018, 3, 21));
    versdate(folder.path(), {2026, 1, 2});
    EXPECT_EQ(read_file(file), "name=\xc8\xec\xff\r\nLastUpdate=20260102\r\nlastupdate=20000101\r\n");
}

}  // namespace
}  // namespace zelmina
