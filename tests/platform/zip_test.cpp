/*
 * Packing and unpacking run here on real files below a temporary folder that belongs to each test.
 * The fixture writes files from a map of relative path to content and reads a folder back into
 * such a map, so whole folders can be compared at once. Two tests of failure take a map of the
 * entire temporary folder before the calls and compare it afterwards, which reveals leftover files
 * as well as changed ones. Answers to prompts and cancelling are queued in dialogs before the call
 * that uses them.
 */
#include <sys/resource.h>

#include <QDirIterator>
#include <QProcess>
#include <csignal>
#include <random>

#include <QTemporaryDir>
#include "platform/zip_folder.h"
#include "storage/paths.h"
#include "support/scripted_dialogs.h"
#include "support/tables.h"

namespace zelmina {
namespace {

using Files = std::map<QString, QByteArray>;

// ZIP stores times in steps of two seconds, so the even 30 seconds come back exactly.
const QDateTime march{{2018, 3, 5}, {2, 15, 30}};
constexpr auto damaged = "не является ZIP-файлом, или поврежден.";

// The fixed seed gives the same bytes on each run. Random bytes hardly compress, so an archive of
// them stays about as large as the data, which the file size limits further down depend on.
QByteArray noise(int size) {
    std::mt19937 random(1);
    QByteArray bytes;
    while (bytes.size() < size) bytes += char(random());
    return bytes;
}

class Zip : public testing::Test {
protected:
    QString at(const QString& name) const { return temporary.filePath(name); }

    void put(const QString& folder, const Files& files) const {
        for (const auto& [name, content] : files) {
            make_folder(QFileInfo(at(folder + "/" + name)).path());
            write_file(at(folder + "/" + name), content);
        }
    }

    // Hidden files are included, but folders appear only through the files in them, so an empty
    // folder needs a check of its own. A folder that does not exist gives an empty map.
    Files found(const QString& folder) const {
        Files files;
        for (QDirIterator file(at(folder), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); file.hasNext();) {
            const QString path = file.next();
            files[QDir(at(folder)).relativeFilePath(path)] = read_file(path);
        }
        return files;
    }

    // Names go to the archiver exactly as given, which lets tests store backslashes, drive letters
    // and "..". The map sorts them, so "a.dbf" is stored before "locked" whatever order a test
    // lists them in.
    void pack(const Files& files) const {
        ziparc zip(archive, ziparc::replace);
        for (const auto& [name, content] : files) zip.add({name, march}, content);
        zip.zipclose();
    }

    static QString names_in(const QString& path) {
        QStringList names;
        for (const ZipEntry& entry : zip_list(path)) names << entry.name;
        return names.join(u' ');
    }

    // The script finds the archive in sys.argv[1]. Error output is appended to the result, so a
    // Python traceback makes the comparison fail, and an empty string means that the script
    // succeeded silently.
    QString python(const QString& script) const {
        QProcess process;
        process.start("python3", {"-c", "import sys, zipfile\n" + script, archive});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
    }

    // This member must stay above archive, whose initializer calls at() and so needs the folder to
    // exist already.
    QTemporaryDir temporary;
    const QString archive = at("a.zip");
    ScriptedDialogs dialogs;
};

TEST_F(Zip, AFolderComesBackWhole) {
    const Files files{{".hidden", "h"},
                      {"Отчёт.dbf", noise(200'000)},
                      {"SUB/deep/a.dbf", ""},
                      {"«Ромашка».txt", "r"},
                      {QString(120, u'x'), "long"}};
    put("in", files);
    make_folder(at("in/empty"));
    // This puts an empty file named SUB where the archive needs a folder; unpacking has to replace
    // it.
    put("out", {{"SUB", ""}});

    EXPECT_EQ(add_zip(dialogs, at("in"), at("txt1")), at("txt1.ZIP"));
    // The sizes add up as 1 + 200,000 + 0 + 1 + 4 = 200,006; the folders add nothing.
    EXPECT_EQ(all_size(zip_list(at("txt1.zip"))), 200'006);
    EXPECT_EQ(ext_zip(dialogs, at("txt1.zip"), at("out")).size(), 5);
    EXPECT_EQ(found("out"), files);
    EXPECT_TRUE(folder_exists(at("out/empty")));
}

TEST_F(Zip, AnotherArchiverReadsOursAndWeReadIts) {
    pack({{"Отчёт.dbf", "data"}});
    // Python reads a name without the UTF-8 flag as cp437. Encoding it back recovers the stored
    // bytes, which must then read correctly as cp866.
    EXPECT_EQ(python("z = zipfile.ZipFile(sys.argv[1]); i = z.infolist()[0]\n"
                     "print(i.filename.encode('cp437').decode('cp866'), i.date_time, z.read(i))"),
              "Отчёт.dbf (2018, 3, 5, 2, 15, 30) b'data'");

    EXPECT_EQ(python("with zipfile.ZipFile(sys.argv[1], 'w') as z: z.writestr('п/', ''); z.writestr('п/ф', 'x')"), "");
    unzip(archive, at("out"));
    EXPECT_EQ(found("out"), (Files{{"п/ф", "x"}}));

    // An archive without entries is valid and unpacks to an empty list instead of raising an
    // error.
    EXPECT_EQ(python("zipfile.ZipFile(sys.argv[1], 'w').close()"), "");
    EXPECT_THAT(unzip(archive, at("none")), IsEmpty());
}

TEST_F(Zip, FiltersChooseTheEntries) {
    put("in", {{"f_120.dbf", "1"}, {"f_120.FPT", "2"}, {"n.txt", "3"}, {"Sub/deep/a.dbf", "4"}, {"copy/b.dbf", "5"}});
    // An extension list alone drops nothing here: the first case still packs n.txt. Together with
    // a folder list it does restrict files, and both ignore case: SUB and DBF select
    // Sub/deep/a.dbf and f_120.dbf, but leave out copy, n.txt and f_120.FPT.
    const std::pair<AddZipOptions, QString> cases[] = {
        {{.yes_ext = {"DBF"}}, "copy copy/b.dbf f_120.dbf f_120.FPT n.txt Sub Sub/deep Sub/deep/a.dbf"},
        {{{"absent"}, backup_extensions}, "f_120.dbf f_120.FPT"},
        {{{"SUB"}, {"DBF"}}, "f_120.dbf Sub Sub/deep Sub/deep/a.dbf"},
        {{.file_yes = good_file4}, "f_120.dbf f_120.FPT"},
    };
    const QString inside = at("in/all.zip");
    write_file(inside, "an older archive, which must not be packed into the new one");
    for (const auto& [options, names] : cases) {
        add_zip(dialogs, at("in"), inside, options);
        EXPECT_EQ(names_in(inside), names);
    }
    // When the filter accepts no file, there is no archive to return, and the older one is removed
    // too.
    EXPECT_EQ(add_zip(dialogs, at("in"), inside, {.file_yes = good_file2}), std::nullopt);
    EXPECT_FALSE(file_exists(inside));
}

TEST_F(Zip, SingleFilesAreAddedWithoutADate) {
    put(".", {{"f_160.xls", "1"}, {"b.txt", "2"}});
    ziponefile(at("f_160.xls"));
    // The answers are used in order: first the file to pack, then the archive. That archive
    // already holds f_160.xls, so zip_one has to append to it.
    dialogs.will_choose(at("b.txt"));
    dialogs.will_choose(at("f_160.zip"));
    zip_one(dialogs, {}, {});

    EXPECT_EQ(names_in(at("f_160.zip")), "f_160.xls b.txt");
    // In a ZIP local header the time and date take the four bytes from offset 10; zeros there mean
    // that no date was stored.
    EXPECT_EQ(read_file(at("f_160.zip")).sliced(10, 4), QByteArray(4, '\0'));
}

TEST_F(Zip, AFailedWriteLeavesTheOlderArchive) {
    put("in", {{"a.dbf", noise(200'000)}});
    pack({{"old", "old"}});
    const Files before = found(".");

    ziparc zip(archive, ziparc::append);
    EXPECT_THAT(error_of([&] { zip.zipfile(at("absent.dbf")); }), HasSubstr("absent.dbf"));
    // The failed zipfile call has already closed the archive, so zipclose finds nothing open.
    EXPECT_THAT(error_of([&] { zip.zipclose(); }), HasSubstr("Не открыт Zip-файл!"));
    EXPECT_THAT(error_of([&] { add_zip(dialogs, at("absent"), archive); }), HasSubstr("absent"));
    EXPECT_THAT(error_of([&] { add_zip(dialogs, at("in"), at("absent/a.zip")); }), HasSubstr("Ошибка создания"));

    // A full disk, in the middle of the data and in the last bytes.
    rlimit usual;
    getrlimit(RLIMIT_FSIZE, &usual);
    // By default this signal ends the process when a file exceeds the limit; ignored, it lets the
    // write fail with an ordinary error.
    std::signal(SIGXFSZ, SIG_IGN);
    for (const rlim_t room : {100'000, 200'150}) {
        const rlimit full{room, usual.rlim_max};
        // Only the soft limit is lowered. Keeping the hard limit lets the usual one be restored,
        // which happens before the check so that nothing else is written under the small limit.
        setrlimit(RLIMIT_FSIZE, &full);
        const std::string error = error_of([&] { add_zip(dialogs, at("in"), archive); });
        setrlimit(RLIMIT_FSIZE, &usual);
        EXPECT_THAT(error, HasSubstr("Ошибка создания ZIP-файла!")) << room;
    }

    dialogs.will_cancel_progress_after(2);
    EXPECT_THROW(add_zip(dialogs, at("in"), archive), Cancelled);
    EXPECT_EQ(found("."), before);
}

TEST_F(Zip, EntriesLandBelowTheDestination) {
    // The drive is dropped, a backslash separates folders, and the empty entry "sub" becomes a
    // folder because another entry lies below it. C.DBF overwrites c.dbf, which keeps its spelling
    // on disk.
    pack({{"D:/data/a.dbf", "a"}, {"sub", ""}, {"sub\\b.dbf", "b"}, {"C.DBF", "new"}});
    put("out", {{"c.dbf", "old"}});
    unzip(archive, at("out"));
    EXPECT_EQ(found("out"), (Files{{"data/a.dbf", "a"}, {"sub/b.dbf", "b"}, {"c.dbf", "new"}}));

    // Without paths nothing lies below "sub" any more, so the same entry becomes an empty file.
    unzip(archive, at("flat"), {.includepath = false});
    EXPECT_EQ(found("flat"), (Files{{"a.dbf", "a"}, {"sub", ""}, {"b.dbf", "b"}, {"C.DBF", "new"}}));
}

TEST_F(Zip, ARefusedArchiveChangesNothing) {
    const struct {
        Files entries;
        std::string error;
    } cases[] = {
        {{{"../evil", "x"}}, "недопустимое имя «../evil»"},
        {{{"sub\\..\\..\\evil", "x"}}, "недопустимое имя"},
        {{{"c:/../evil", "x"}}, "недопустимое имя"},
        {{{at("evil"), "x"}}, "недопустимое имя"},
        {{{QString(256, u'x'), "x"}}, "недопустимое имя"},
        {{{"big", QByteArray(101, 'x')}}, "слишком большой файл «big»"},
        {{{"b", QByteArray(100, 'x')}, {"c", QByteArray(100, 'x')}}, "слишком велик"},
        {{{"b", ""}, {"c", ""}, {"d", ""}}, "слишком много файлов"},
        {{{"b", "x"}, {"B/c", "x"}}, "и файл, и папку"},
        {{{"locked", "x"}}, "Не удалось записать"},
        {{{"taken/b", "x"}}, "Не удалось записать"},
    };
    put("out", {{"a.dbf", "old"}, {"locked", "old"}, {"taken", "old"}});
    QFile::setPermissions(at("out/locked"), QFile::ReadOwner);
    // The limits passed below are 100 bytes a file, 150 bytes in total and 3 files. Two files of
    // 100 bytes pass the first but break the second; b, c and d break the third once a.dbf joins
    // them. The entries are copied so that a.dbf can be added.
    for (auto [entries, error] : cases) {
        entries["a.dbf"] = "new";
        pack(entries);
        // The snapshot must follow pack, which rewrites a.zip inside the same folder. As a.dbf
        // precedes "locked" and "taken/b" in the archive, its old content shows that a late
        // failure undoes or withholds earlier entries.
        const Files before = found(".");
        EXPECT_THAT(error_of([&] { ext_zip(dialogs, archive, at("out"), {100, 150, 3}); }), HasSubstr(error));
        EXPECT_EQ(found("."), before) << error;
    }
    EXPECT_THAT(error_of([&] { unzip(at("absent.zip")); }), HasSubstr("absent.zip\nне существует!"));
    EXPECT_THAT(error_of([&] { zip_list(at("out/a.dbf")); }), HasSubstr(damaged));
}

TEST_F(Zip, StoredTimesRestampFilesAndNameTheVersion) {
    pack({{"readme.txt", "r"}, {"sub/gone", "g"}, {"Zelm181.exe", "z"}});
    unzip(archive);
    // An entry whose file is missing on disk must not stop the others from being restamped.
    QFile::remove(at("sub/gone"));
    zip_list_m(archive);
    EXPECT_EQ(QFileInfo(at("readme.txt")).lastModified(), march);
    // The text holds a time six hours before the stored one, so 02:15 on 5 March becomes 20:15 on
    // 4 March, followed by the entry's name.
    EXPECT_EQ(zip_program_version(archive), "2018030420:15Zelm181.exe");

    pack({{"zelm.txt", "r"}});
    EXPECT_EQ(zip_program_version(archive), "");
}

TEST_F(Zip, MutatedArchivesGiveAnErrorOrTheTrueData) {
    const Files files{{"a.dbf", QByteArray("0123456789").repeated(50)}, {"sub/b.dbf", noise(100)}};
    pack(files);
    const QByteArray sound = read_file(archive);
    std::mt19937 random(2026);
    int refused = 0;
    for (int round = 0; round < 1500; ++round) {
        QByteArray bytes = sound;
        for (int changes = 1 + random() % 3; changes > 0; --changes) {
            const qsizetype place = random() % bytes.size();
            switch (random() % 8) {
                // At least one byte remains, so the remainder by bytes.size() in a later change
                // never divides by zero.
                case 0: bytes.truncate(place + 1); break;
                case 1: bytes.insert(place, char(random())); break;
                case 2: bytes.replace(place, 4, "\xFF\xFF\xFF\xFF"); break;
                case 3: bytes[place] = 0; break;
                // The shift binds tighter than the exclusive or, so this flips exactly one bit. It
                // is the choice in four of eight draws.
                default: bytes[place] = char(bytes[place] ^ 1 << random() % 8);
            }
        }
        QFile file(archive);
        // Writing is unbuffered because the file is still open when unzip reads it; buffered bytes
        // might not have reached the disk yet.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size());
        try {
            // A name has no checksum, but the data has.
            for (const QString& path : unzip(archive, at("out"), {.limits = ZipLimits::from_outside()})) {
                // The key is ignored because a change may have altered the name unnoticed, but the
                // content must equal that of one packed file.
                EXPECT_THAT(files, testing::Contains(testing::Pair(testing::_, read_file(path)))) << round;
            }
        } catch (const ZipError&) {
            ++refused;
            EXPECT_THAT(found("out"), IsEmpty()) << round;
        }
        QDir(at("out")).removeRecursively();
    }
    // More than half of the 1500 rounds must be refused, which shows that the changes really do
    // damage archives.
    EXPECT_GT(refused, 750);
    EXPECT_THAT(QDir(at(".")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), ElementsAre("a.zip"));
}

}  // namespace
}  // namespace zelmina
