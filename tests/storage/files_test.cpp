/*
 * Exercises file access in a real temporary folder. The path helpers must reach one file under
 * names that differ in case and slashes, and a staged file must show its pending writes over a
 * file opened only for reading. Each test makes its own folder, so they share nothing.
 */
#include <random>

#include "fixture.h"
#include "storage/staged_file.h"

namespace zelmina {
namespace {

TEST(Paths, IgnoreCaseAndTakeBackslashes) {
    const QTemporaryDir root;
    EXPECT_EQ(make_folder(root.path() + "\\Отчёты\\Copy\\"), root.filePath("Отчёты/Copy"));
    write_file(root.filePath("отчёты/COPY/Org.DBF"), "old");
    // The spelling on disk wins: the first write creates Org.DBF, and this one overwrites it
    // instead of adding org.dbf beside it.
    write_file(root.filePath("ОТЧЁТЫ\\copy\\org.dbf"), "new");
    EXPECT_EQ(QDir(root.filePath("Отчёты/Copy")).entryList(QDir::Files), QStringList{"Org.DBF"});
    // Only the part that exists takes its spelling from the disk; New and A.txt do not exist yet
    // and stay as given.
    EXPECT_EQ(resolve_path(root.path(), "отчёты\\New\\A.txt"), root.filePath("Отчёты/New/A.txt"));
    EXPECT_FALSE(file_exists(root.filePath("отчёты")));
    EXPECT_THAT(error_of([&] { read_file(root.filePath("absent.txt")); }), HasSubstr("absent.txt"));

    const QDateTime long_ago({2020, 5, 6}, {7, 8});
    QFile source(root.filePath("Отчёты/Copy/Org.DBF"));
    ASSERT_TRUE(source.open(QIODevice::Append) && source.setFileTime(long_ago, QFile::FileModificationTime));
    copy_file(root.filePath("отчёты/copy/org.dbf"), root.filePath("copy.dbf"));
    EXPECT_EQ(read_file(root.filePath("COPY.DBF")), "new");
    EXPECT_EQ(QFileInfo(root.filePath("copy.dbf")).lastModified(), long_ago);
}

TEST(StagedFile, ReadsAsIfItsOverlappingWritesWereMade) {
    const QTemporaryDir root;
    const QString path = root.filePath("file");
    write_file(path, QByteArray(200, '.'));
    std::mt19937 random(1);
    for (int round = 0; round < 100; ++round) {
        StagedFile file(path, real_files().open(path, FileSystem::Access::read));
        QByteArray expected(200, '.');
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            // A write may begin at the end but not beyond it, so it can lengthen the file without
            // a gap: 30 bytes at 190 of 200 make 220. A read begins before the end and is never
            // empty.
            const qsizetype at = random() % (expected.size() + 1), from = random() % expected.size();
            const QByteArray bytes(1 + random() % 30, letter);
            file.write(at, bytes);
            expected = expected.left(at) + bytes + expected.mid(at + bytes.size());
            ASSERT_EQ(file.read(from, file.size() - from), expected.mid(from));
        }
    }
}

}  // namespace
}  // namespace zelmina
