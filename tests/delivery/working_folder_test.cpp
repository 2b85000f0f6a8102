/*
 * Builds starter, demo and working folders on disk and inspects the tables, archives and file
 * times found in them. The first tests read the starter and demo data directly. Those on the
 * fixture call make_working_folder inside a temporary directory, with a stand-alone file playing
 * the program, and then look at what was laid out. Between them they cover content, the agreement
 * of archive times between folders, repeatable output and cleaning up after a failure.
 */
#include <QDirIterator>

#include "delivery/starter_tables.h"
#include "platform/zip.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "storage/year_folder.h"
#include "support/folders.h"
#include "support/tables.h"

namespace zelmina {
namespace {

// Goes into the names of the program and of several archives: for 2026 it is 26, which gives
// zelm26, ze2600.zip and sxem26.zip.
const QString yy = QString::number(ZELMINA_YEAR % 100);

// Takes a snapshot of a folder tree, keyed by path relative to its top, so that two snapshots can
// be compared whole. Hidden files are included, which the check on .notes at the end relies on;
// empty directories leave no trace in it.
std::map<QString, QByteArray> files_of(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (QDirIterator file(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); file.hasNext();) {
        const QString path = file.next();
        files[QDir(folder).relativeFilePath(path)] = read_file(path);
    }
    return files;
}

class WorkingFolder : public testing::Test {
protected:
    // Members are initialised in the order of declaration, so root exists before the two paths
    // built from it, and program is set before this body writes to it. The folder itself is not
    // created here: making it is left to each test.
    WorkingFolder() { write_file(program, "program"); }

    QString in_folder(const QString& relative) const { return folder + u'/' + relative; }

    QTemporaryDir root;
    QString program = root.filePath(u"zelm"_s + yy);
    QString folder = root.filePath(u"Отчеты"_s);
};

TEST(StarterYear, HoldsEveryTableAsDescribed) {
    const StarterFolder starter;
    const YearFolder folder(starter.year_path());
    for (const StarterTable& table : starter_tables()) {
        // These two tables are not held to their descriptions; for membase, the year stored in it
        // is checked after the loop instead.
        if (one_of(table.content.name(), u"membase", u"forminfo")) continue;
        const Table stored = folder.read(table.content.name());
        EXPECT_TRUE(stored == table.content) << table.content.name().toStdString();
    }
    EXPECT_EQ(folder.read(u"membase").first(IntColumn(u"god_bas")), ZELMINA_YEAR);
}

TEST(DemoYear, EachCopyIsPrivateAndNamesItsOwnLastYear) {
    const DemoFolder first;
    // Erasing from org in the first copy comes before the second copy is made. Were any files
    // shared between them, the rows expected below would be missing from the second.
    YearFolder(first.year_path()).transact([](Transaction& change) { change.erase(u"org", {}); });

    const DemoFolder second;
    const YearFolder folder(second.year_path());
    EXPECT_THAT(lines_of(folder.read(u"org"), {col::id, col::inn, col::plat_mark, TextColumn(u"krn")}),
                ElementsAre("1|9801000016|БД|", "2|9801000023|БД|", "3|9801000030|БД|", "4|9801000048|БД|",
                            "5|901|БД|0", "6|9801000016|ВР|", "9|9801000079|ГМЗ|", "10|9801000079|ПДД|",
                            "11|9801000086|ГМЗ|", "12|9801000086|ПДД|", "19|901|ГМЗ|0", "20|901|ПДД|0"));
    const QString last_year = folder.read(u"membase").first(TextColumn(u"puthpg_bas")).value();
    // Comparing as QDir lets two spellings of one folder count as equal, which a comparison of
    // strings would not.
    EXPECT_EQ(QDir(resolve_path(last_year)), QDir(second.last_year_path()));
    EXPECT_EQ(YearFolder(last_year).read(u"membase").first(IntColumn(u"god_bas")), ZELMINA_YEAR - 1);
}

// The accounting program exports one month at a time, from the year's opening through the month's end: res/ holds
// December's export, which the program reads, and res/months/MM each month's, the school's March without April's
// postings.
TEST(DemoYear, EachMonthsExportHoldsThatMonthAlone) {
    const DemoFolder demo;
    static constexpr TextColumn mes{u"mes"};
    static constexpr DateColumn dv{u"dv"};
    // Reduces an export to its different values of mes, so a file holding a single month yields
    // exactly one line however many postings it has.
    const auto months_in = [&](const QString& folder) {
        return lines_of(read_dbf(folder + u"/01000023.dbf"_s, {.columns = {mes}}).distinct({mes}), {mes});
    };
    EXPECT_THAT(months_in(demo.postings_path()), ElementsAre("12"));
    for (int month = 1; month <= 12; ++month) {
        // The number is padded to two digits to match the stored text: month 3 is expected as 03.
        EXPECT_THAT(months_in(month_postings_folder_in(demo.path(), month)),
                    ElementsAre(QString(u"%1"_s).arg(month, 2, 10, QChar(u'0')).toStdString()));
    }
    const Table march = read_dbf(month_postings_folder_in(demo.path(), 3) + u"/01000023.dbf"_s, {.columns = {dv}});
    const Table december = read_dbf(demo.postings_path() + u"/01000023.dbf"_s, {.columns = {dv}});
    // The same condition is put to both exports. That December has such rows shows that the demo
    // does contain later postings, so their absence from March means something.
    const RowTest after_march = [](ConstRow row) { return row[dv] >= QDate(ZELMINA_YEAR, 4, 1); };
    EXPECT_LT(march.size(), december.size());
    EXPECT_FALSE(march.any(after_march));
    EXPECT_TRUE(december.any(after_march));
}

TEST_F(WorkingFolder, HasItsArchivesApplied) {
    make_working_folder(folder, Edition::starter, {program});

    EXPECT_TRUE(QFileInfo(in_folder(u"zelm"_s + yy)).isExecutable());
    // The first two archives are looked for again in the year folder, the third in a templ_ folder
    // of its own inside the working folder.
    for (const auto& [archive, applied_in] : {std::pair{u"ze"_s + yy + u"00.zip"_s, year_folder_in(folder)},
                                              {u"sxem%1.zip"_s.arg(yy), year_folder_in(folder)},
                                              {u"templ_%1.zip"_s.arg(yy), in_folder(u"templ_"_s + yy)}}) {
        // This has to stop the test before the times are compared: two missing files both give an
        // invalid time, and Qt treats those as equal.
        ASSERT_TRUE(file_exists(in_folder(archive))) << archive.toStdString();
        EXPECT_EQ(QFileInfo(QDir(applied_in), archive).lastModified(), QFileInfo(in_folder(archive)).lastModified());
    }
}

// The export starts the converter from the working folder, so it comes beside the program, ready to run.
TEST_F(WorkingFolder, HoldsTheConverterBesideTheProgram) {
    const QString converter = root.filePath(u"parser"_s);
    write_file(converter, "converter");
    make_working_folder(folder, Edition::starter, {program, converter});
    for (const auto& [name, content] : {std::pair{u"zelm"_s + yy, "program"}, {u"parser"_s, "converter"}}) {
        EXPECT_TRUE(QFileInfo(in_folder(name)).isExecutable()) << name.toStdString();
        // The two sources hold different text, so a mix-up of the files under their new names
        // would show here.
        EXPECT_EQ(read_file(in_folder(name)), content) << name.toStdString();
    }
}

// A station that joins a shared year folder is made later than the folder's own station. Had its archives the time
// they were written, the program there would take them for a newer edition and ask for them to be applied again.
TEST_F(WorkingFolder, OfASecondStationHoldsTheArchivesOfTheSharedYearFolder) {
    make_working_folder(folder, Edition::starter, {program});
    const QString second = root.filePath(u"Второе место"_s);
    make_working_folder(second, Edition::starter, {program});

    // With 2026 as the year, these are ze2600.zip, sxem26.zip and ZE_2027.zip; the last carries
    // the full number of the next year.
    for (const QString& archive :
         {u"ze"_s + yy + u"00.zip"_s, u"sxem%1.zip"_s.arg(yy), u"ZE_%1.zip"_s.arg(ZELMINA_YEAR + 1)}) {
        const QDateTime own = QFileInfo(QDir(second), archive).lastModified();
        EXPECT_EQ(own, QFileInfo(QDir(folder), archive).lastModified()) << archive.toStdString();
        EXPECT_LT(own, QDateTime::currentDateTime()) << archive.toStdString();
    }
    // Read after both stations are made, so making the second must also leave the copy in the year
    // folder with the time that its own archive has.
    const QString year_copy = year_folder_in(folder) + u"/sxem%1.zip"_s.arg(yy);
    EXPECT_EQ(QFileInfo(year_copy).lastModified(), QFileInfo(QDir(second), u"sxem%1.zip"_s.arg(yy)).lastModified());
}

TEST_F(WorkingFolder, ArchivesNeitherDoubleNorWipeTheUsersRows) {
    make_working_folder(folder, Edition::demo, {program});
    // A demo holds its working folders one level down. Pointing the fixture's folder at the first
    // of them makes in_folder resolve the archive names below.
    folder = working_folders_in(folder, Edition::demo).front();

    const QString stem = u"ze"_s + yy + u"00"_s;
    unzip(in_folder(stem + u".zip"_s), root.path());
    // The archive unpacks into a directory named like itself, for example ze2600, and that
    // directory opens as a year folder.
    const YearFolder reference(root.filePath(stem));
    EXPECT_EQ(reference.catalogue().size(), starter_tables().size());
    for (const QString& table : reference.tables()) {
        // Both sides are booleans: forminfo must have rows and each other table must have none,
        // although the demo itself is filled. Applying the archive therefore has no rows of those
        // tables to add a second time.
        EXPECT_EQ(reference.read(table).empty(), table != u"forminfo") << table.toStdString();
    }

    QStringList schemes;
    for (const ZipEntry& entry : zip_list(in_folder(u"sxem%1.zip"_s.arg(yy)))) schemes << entry.name;
    EXPECT_THAT(schemes, testing::IsSupersetOf({u"prim2.dbf"_s, u"templ30.dbf"_s, u"ndnk.dbf"_s}));
    // Tables with the user's own data, and the database container, must stay out of the scheme
    // archive, since unpacking it would put its copies in place of theirs.
    for (const QString& own : {u"org.dbf"_s, u"dohod.dbf"_s, u"membase.dbf"_s, u"zebase.dbc"_s}) {
        EXPECT_FALSE(schemes.contains(own)) << own.toStdString();
    }
}

// The exports to the upper-level systems read their descriptions from the year folder: the next year made from its
// archive must find them there as this year does, and so must this year after a scheme update, which erases some of
// them (those of 0503710 and 0503738 among them) before it unpacks its archive.
TEST_F(WorkingFolder, NextYearsAndTheSchemeArchiveBringTheDescriptionsOfTheExports) {
    make_working_folder(folder, Edition::starter, {program});
    QStringList described = QDir(year_folder_in(folder)).entryList({u"*.xml"_s}, QDir::Files);
    // Pins down a few known names first, since two empty lists would also pass the comparison in
    // the loop.
    ASSERT_THAT(described, testing::IsSupersetOf({u"skf_121.xml"_s, u"cnd_117.xml"_s, u"XmlTmplt.xml"_s,
                                                  u"cnd_fns_710.xml"_s, u"cnd_fns_738.xml"_s}));
    described.sort();

    for (const QString& archive : {u"ZE_%1.zip"_s.arg(ZELMINA_YEAR + 1), u"sxem%1.zip"_s.arg(yy)}) {
        QStringList brought;
        for (const ZipEntry& entry : zip_list(in_folder(archive))) {
            if (entry.name.endsWith(u".xml"_s, Qt::CaseInsensitive)) brought << entry.name;
        }
        // Entries come in the archive's order, so both lists are sorted and only the sets of names
        // matter.
        brought.sort();
        EXPECT_EQ(brought, described) << archive.toStdString();
    }
}

TEST_F(WorkingFolder, IsTheSameEveryTime) {
    make_working_folder(folder, Edition::demo, {program});
    const auto first = files_of(folder);
    // The folder must be gone before the second run, because one that has files in it is refused.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    make_working_folder(folder, Edition::demo, {program});
    // Compares paths and bytes, not file times. Testing the equality as a boolean keeps a failure
    // from printing the content of the files.
    EXPECT_TRUE(files_of(folder) == first);
}

TEST_F(WorkingFolder, IsNeverMadeOverDataOrLeftHalfMade) {
    EXPECT_THAT(error_of([&] { make_working_folder(folder, Edition::starter, {program + u"-missing"_s}); }),
                HasSubstr("-missing"));
    EXPECT_FALSE(QFileInfo::exists(folder));

    // A last step that fails after the demo is all written, as saving last year's reports might.
    const auto fail_at_last = [](const QString& made) {
        write_file(made + u"/chief/half-saved"_s, "");
        throw Error(u"Не удалось сохранить отчеты"_s);
    };
    EXPECT_THAT(error_of([&] { make_working_folder(folder, Edition::demo, {program}, {}, fail_at_last); }),
                HasSubstr("Не удалось сохранить"));
    EXPECT_FALSE(QFileInfo::exists(folder)) << "a failure leaves no folder";
    // Now the folder exists beforehand but is empty, which is accepted as a target; after the
    // failure its files must be gone again.
    make_folder(folder);
    EXPECT_THAT(error_of([&] { make_working_folder(folder, Edition::demo, {program}, {}, fail_at_last); }),
                HasSubstr("Не удалось сохранить"));
    EXPECT_THAT(files_of(folder), IsEmpty()) << "nor anything in the empty folder that was there";

    // One hidden file is enough for the folder to count as not empty. The final count shows that
    // the refusal neither removed it nor added anything.
    write_file(make_folder(folder) + u"/.notes"_s, "mine");
    EXPECT_THAT(error_of([&] { make_working_folder(folder, Edition::starter, {program}); }), HasSubstr("не пуста"));
    EXPECT_EQ(files_of(folder).size(), 1u);
}

}  // namespace
}  // namespace zelmina
