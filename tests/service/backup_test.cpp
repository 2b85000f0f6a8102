#include "service/backup.h"

#include "base/error.h"
#include "platform/zip.h"
#include "platform/zip_folder.h"
#include "storage/paths.h"

#include "service/fixture.h"
#include "service/maintenance.h"
#include "service/restore.h"
#include "service/unpacked_archive.h"
#include "table/columns.h"

namespace zelmina {
namespace {

struct BackupTest : testing::Test, DemoContext {
    Restored restore(const QString& archive) {
        dialogs.will_answer("Восстановить базу данных", Answer::yes);
        dialogs.will_answer("Вы выбрали ВОССТАНОВЛЕНИЕ", Answer::yes);
        return restore_backup(context, archive);
    }
};

TEST_F(BackupTest, DamageAndRestoreGiveTheSameTablesWithTheirMemosAndSettings) {
    const auto put_note = [&](const char* text) {
        folder().transact(
            [&](Transaction& change) { change.create(u"notes", table_of({memo_field(col::k_name)}, {text})); });
    };
    put_note("пояснительная записка");
    const auto before = tables_of(folder());
    const QString archive = backup_path(folder(), {});
    // Only the year folder's own tables go in, with their memos: not its sub-folders nor other files.
    write_file(make_folder(files.year_path() + "/copy/03") + "/9011.zip", "Keysystems texts");
    write_file(files.year_path() + "/readme.txt", "a note");
    zipcop11(folder(), context.workplace, archive.chopped(4));
    std::vector<std::string> names;
    for (const ZipEntry& entry : zip_list(archive)) names.push_back(entry.name.toLower().toStdString());
    EXPECT_THAT(names, testing::Contains("notes.fpt"));
    EXPECT_THAT(names, Not(testing::Contains(testing::AnyOf(HasSubstr("/"), HasSubstr(".txt")))));

    put_note("другая");
    for (const char* file : {"org.dbf", "membud.dbf", "zebase.dbc"})
        write_file(files.year_path() + u'/' + file, "damaged");
    QFile::remove(files.year_path() + "/dohod.dbf");
    context.settings = {};

    EXPECT_EQ(restore(archive), Restored::yes);
    EXPECT_TRUE(tables_of(folder()) == before);
    EXPECT_EQ(context.kppp(), "901");
    EXPECT_THAT(lines_of(folder().read(u"current"), {col::klient}), ElementsAre("anna"));
}

// A restore is no start of the day: the log of earlier months that the backup holds comes back with it.
TEST_F(BackupTest, ARestoreGivesBackTheLogAsItWasCopied) {
    constexpr DateColumn dat{u"dat"};
    const QDate today = context.clock().today();
    const Lines log{today.addYears(-1).toString(Qt::ISODate).toStdString(), today.toString(Qt::ISODate).toStdString()};
    put(u"protocol", {dat}, log);
    const QString archive = backup_path(folder(), {});
    zipcop11(folder(), context.workplace, archive);
    put(u"protocol", {dat}, {});

    EXPECT_EQ(restore(archive), Restored::yes);
    EXPECT_THAT(lines_of(folder().read(u"protocol"), {dat}), testing::ElementsAreArray(log));
}

TEST_F(BackupTest, ABadArchiveOrABusyFolderChangesNothing) {
    const QString archive = backup_path(folder(), {}), cut = backup_path(folder(), "S_");
    zipcop11(folder(), context.workplace, archive);
    const QByteArray sound = read_file(archive);
    // Wide enough that it cannot fall only on what an archive does not check, such as a file's time.
    write_file(cut, QByteArray(sound).replace(sound.size() / 2, 64, QByteArray(64, '?')));
    put(u"org", {col::inn}, {"7700000009"});

    EXPECT_EQ(restore(cut), Restored::failed);
    EXPECT_EQ(restore(backup_path(folder(), "R_")), Restored::failed);
    dialogs.will_answer("Восстановить базу данных", Answer::yes);
    EXPECT_EQ(restore_backup(context, files.path() + "/other.zip"), Restored::refused);

    const Context boris = station("PC2", "boris");
    EXPECT_EQ(restore(archive), Restored::failed);
    EXPECT_THAT(error_of([&] { zipcop11(folder(), context.workplace, archive); }), HasSubstr("НЕВОЗМОЖНО"));
    EXPECT_TRUE(read_file(archive) == sound);
    EXPECT_THAT(lines_of(folder().read(u"org"), {col::inn}), ElementsAre("7700000009"));
}

// The files of the archive's sub-folders are replaced together with the tables: a sub-folder that cannot be written
// leaves every file where it was, and files that the archive does not hold stay in any case.
TEST_F(BackupTest, TheSubFoldersOfAnArchiveComeBackWithItsTablesOrNotAtAll) {
    const QString year = files.year_path(), archive = backup_path(folder(), {});
    put(u"org", {col::inn}, {"7700000001"});
    zipcop11(folder(), context.workplace, archive);
    ziparc zip(archive, ziparc::append);
    zip.add({"Akt/01.txt"}, "акт из архива");
    zip.add({"Nakl/2026/04.txt"}, "накладная из архива");
    zip.add({"Sverka/02.txt"}, "сверка из архива");
    zip.zipclose();
    write_file(make_folder(year + "/Akt") + "/01.txt", "акт нынешний");
    write_file(year + "/Akt/03.txt", "акт, которого нет в архиве");
    put(u"org", {col::inn}, {"7700000009"});
    const auto now_in = [&](const char* file) { return QString::fromUtf8(read_file(year + u'/' + file)); };

    // A file stands where the archive has a folder.
    write_file(year + "/Sverka", "не папка");
    EXPECT_EQ(restore(archive), Restored::failed);
    EXPECT_EQ(now_in("Akt/01.txt"), "акт нынешний");
    EXPECT_THAT(lines_of(folder().read(u"org"), {col::inn}), ElementsAre("7700000009"));
    EXPECT_THAT(files_in(year + "/Akt"), ElementsAre("01.txt", "03.txt"));
    EXPECT_FALSE(folder_exists(year + "/Nakl"));

    QFile::remove(year + "/Sverka");
    EXPECT_EQ(restore(archive), Restored::yes);
    EXPECT_THAT(lines_of(folder().read(u"org"), {col::inn}), ElementsAre("7700000001"));
    EXPECT_EQ(now_in("Akt/01.txt"), "акт из архива");
    EXPECT_EQ(now_in("Sverka/02.txt"), "сверка из архива");
    EXPECT_EQ(now_in("Nakl/2026/04.txt"), "накладная из архива");
    EXPECT_EQ(now_in("Akt/03.txt"), "акт, которого нет в архиве");
    EXPECT_THAT(files_in(year + "/Akt"), ElementsAre("01.txt", "03.txt"));
}

// A path typed without its folder is taken from the year folder, as the list's own paths lead there.
TEST_F(BackupTest, ARelativePathNamesAnArchiveOfTheYearFolder) {
    put(u"org", {col::inn}, {"7700000001"});
    zipcop11(folder(), context.workplace, backup_path(folder(), "S_"));
    put(u"org", {col::inn}, {"7700000009"});

    EXPECT_EQ(restore("copy\\S_" + folder_name(folder()) + ".zip"), Restored::yes);
    EXPECT_THAT(lines_of(folder().read(u"org"), {col::inn}), ElementsAre("7700000001"));
    EXPECT_THAT(dialogs.messages, Contains(HasSubstr("База данных восстановлена из файла copy\\S_")));
}

TEST_F(BackupTest, ABackupOfAnEarlyVersionBringsItsOwnSettingsAndAsksForACorrection) {
    const QString archive = files.year_path() + "/zelmet.zip";
    ziparc zip(archive, ziparc::replace);
    for (const QString name : {"zebase.dbc", "zebase.dct"}) zip.add_file({name}, files.year_path() + u'/' + name);
    zip.add({"BaseMem.mem"}, "\x1a");
    zip.zipclose();

    EXPECT_EQ(restore(archive), Restored::needs_correction);
    EXPECT_EQ(context.year(), ZELMINA_YEAR);
    EXPECT_EQ(load_settings(folder()).qmembud, Membud());
}

// The copies of the working folder: five in turn, one a day, besides those named by the caller.
// A folder without tables gives no archive, and the user hears of it rather than of a backup that holds nothing.
TEST_F(BackupTest, ABackupOfAFolderWithoutTablesIsNoneAndSaysSo) {
    const QString archive = backup_path(folder(), {});
    for (const QString& name : files_in(files.year_path())) {
        if (backup_extensions.contains(QFileInfo(name).suffix(), Qt::CaseInsensitive))
            QFile::remove(files.year_path() + u'/' + name);
    }
    write_file(files.year_path() + "/readme.txt", "a note");
    EXPECT_THROW(zipcop11(folder(), context.workplace, archive), Error);
    EXPECT_FALSE(file_exists(archive));
}

TEST_F(BackupTest, WorkingFolderCopiesAreOneADayInTurnAndNamedOnesWhenAsked) {
    const QString copies = files.path() + "/Copy/", year = folder_name(folder());
    write_file(files.year_path() + "/old.bak", "kept out");
    write_file(files.year_path() + "/print.tmp", "kept out");
    write_file(make_folder(files.year_path() + "/Copy") + "/inside.txt", "a sub-folder: kept out");
    write_file(files.year_path() + "/readme.txt", "a note");
    write_file(files.year_path() + "/" + year + ".zip", "an archive of an earlier copy");

    const std::optional<Message> made = copy5(folder(), context.workplace);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->text, "Создана копия базы " + copies + year + "1.zip");
    EXPECT_FALSE(file_exists(files.year_path() + "/" + year + ".zip"));
    EXPECT_TRUE(read_file(files.path() + "/" + year + ".zip") == read_file(copies + year + "1.zip"));
    std::vector<std::string> names;
    for (const ZipEntry& entry : zip_list(copies + year + "1.zip")) names.push_back(entry.name.toLower().toStdString());
    EXPECT_THAT(names, testing::IsSupersetOf({"org.dbf", "zebase.dbc", "readme.txt"}));
    EXPECT_THAT(names, Not(testing::Contains(testing::AnyOf(HasSubstr("/"), HasSubstr(".bak"), HasSubstr(".tmp"),
                                                            HasSubstr(".zip"), HasSubstr("copy")))));
    // The stations' lock file and the journal belong to the folder at work, not to its data.
    EXPECT_TRUE(file_exists(files.year_path() + "/zelmina.lck"));
    EXPECT_THAT(names, Not(testing::Contains(HasSubstr("zelmina."))));

    EXPECT_EQ(copy5(folder(), context.workplace), std::nullopt);
    EXPECT_FALSE(file_exists(copies + year + "2.zip"));
    EXPECT_EQ(copy5(folder(), context.workplace, "before_closing"), copies + "before_closing.zip");
    EXPECT_TRUE(file_exists(files.path() + "/PRBASE.zip"));

    clock.advance(24 * 3600);
    ASSERT_TRUE(copy5(folder(), context.workplace));
    EXPECT_TRUE(file_exists(copies + year + "2.zip"));
}

TEST(DailyWork, OneBackupADayReusesTheOldestOfFiveAndTheCheckFollowsIt) {
    StarterContext t;
    const auto checks = [&] { return t.folder().read(u"protocol").size(); };
    Client client;
    client.vkl_reor = true;
    ed_pr(t.context, client);
    EXPECT_THAT(stored_backups(t.folder()), IsEmpty());
    EXPECT_EQ(checks(), 0u);

    client.vkl_copy = true;
    for (int day = 1; day <= 7; ++day) {
        t.context.settings.qmembase.prover_bas = day <= 2;
        ed_pr(t.context, client);
        ed_pr(t.context, client);
        t.clock.advance(24 * 3600);
    }
    QString numbers;
    for (const QString& archive : stored_backups(t.folder())) numbers += archive.chopped(4).back();
    EXPECT_EQ(numbers, "34512");
    EXPECT_EQ(checks(), 2u);
    EXPECT_THAT(t.dialogs.messages, IsEmpty());
}

// The days of the five slots, "-" for a free one; today is the 20th.
TEST(DailyWork, TodaysBackupTakesTheFirstFreeSlotElseTheOldestUnlessOneIsOfToday) {
    const auto slot_for = [](std::vector<int> days) {
        std::vector<std::optional<QDate>> slots;
        for (const int day : days) slots.push_back(day ? std::optional(QDate(2026, 3, day)) : std::nullopt);
        return daily_backup_slot(slots, QDate(2026, 3, 20)).value_or(0);
    };
    struct Case {
        std::vector<int> days;  // 0: free
        int slot;               // 0: no backup
    };
    for (const Case& test : std::vector<Case>{{{0, 0, 0, 0, 0}, 1},
                                              {{10, 12, 0, 0, 0}, 3},
                                              {{20, 0, 0, 0, 0}, 0},
                                              {{0, 20, 0, 0, 0}, 1},  // the scan ends at the first free slot
                                              {{10, 12, 9, 9, 11}, 3},
                                              {{10, 12, 9, 20, 11}, 0}}) {
        EXPECT_EQ(slot_for(test.days), test.slot) << test.days[0] << " " << test.days[1] << " " << test.days[3];
    }
}

// The days of April of the five daily backups, 0 for a missing one; today is the 10th. A backup of today in any slot
// means that the day's first start is over, even when a free slot comes before it: no second backup, and no check.
TEST(DailyWork, ABackupOfTodayInAnySlotLeavesTheDayAsItIs) {
    struct Case {
        std::vector<int> days;
        int written;  // the slot that takes today's backup, 0 for none
    };
    for (const Case& test : std::vector<Case>{{{1, 0, 3, 10, 2}, 0}, {{1, 0, 3, 9, 2}, 2}, {{1, 7, 3, 9, 2}, 1}}) {
        StarterContext t;
        t.context.settings.qmembase.prover_bas = 1;
        const auto archive = [&](int slot) { return backup_path(t.folder(), {}, QString::number(slot)); };
        for (int slot = 1; slot <= 5; ++slot) {
            if (test.days[slot - 1] == 0) continue;
            write_file(make_folder(backup_folder(t.folder())) + u'/' + QFileInfo(archive(slot)).fileName(), "old");
            QFile file(archive(slot));
            ASSERT_TRUE(file.open(QIODevice::Append));
            ASSERT_TRUE(file.setFileTime(QDateTime(QDate(ZELMINA_YEAR, 4, test.days[slot - 1]), QTime(8, 0)),
                                         QFile::FileModificationTime));
        }
        Client client;
        client.vkl_copy = client.vkl_reor = true;
        ed_pr(t.context, client);

        int written = 0;
        for (int slot = 1; slot <= 5; ++slot) {
            if (file_exists(archive(slot)) && read_file(archive(slot)) != "old") written = slot;
        }
        EXPECT_EQ(written, test.written) << test.days[1] << " " << test.days[3];
        EXPECT_EQ(t.folder().read(u"protocol").size(), test.written ? 1u : 0u) << test.days[1] << " " << test.days[3];
    }
}

// A table of the folder still open elsewhere: the backup says why it cannot be made, leaves no archive behind, and the
// check, which could not have the folder to itself either, is reported as not done.
TEST(DailyWork, AFolderInUseElsewhereGetsNeitherBackupNorCheck) {
    StarterContext t;
    t.context.settings.qmembase.prover_bas = 1;
    const Context other = t.station("PC2", "boris");
    Client client;
    client.vkl_copy = client.vkl_reor = true;
    ed_pr(t.context, client);

    EXPECT_THAT(stored_backups(t.folder()), IsEmpty());
    EXPECT_THAT(files_in(backup_folder(t.folder())), IsEmpty());
    EXPECT_THAT(t.dialogs.messages, ElementsAre(HasSubstr("создание резервной копии НЕВОЗМОЖНО")));
    EXPECT_THAT(t.dialogs.notices, ElementsAre("Проверка не выполнена "));
    EXPECT_EQ(t.folder().read(u"protocol").size(), 0u);
}

}  // namespace
}  // namespace zelmina
