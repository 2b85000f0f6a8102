/*
 * Starts the program through main11 on a demo folder and checks what a start repairs, remembers,
 * cleans up and announces. The tests change files between starts, and what one start hands to the
 * next is what it left on disk. The dialogs are scripted and keep their messages from start to
 * start, and the clock stands still, so file ages are exact. The last tests call the choice of
 * year and program and the takeover of archives directly, on temporary folders of their own.
 */
#include "service/startup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <csignal>

#include "app/folder_paths.h"
#include "delivery/archives.h"
#include "platform/zip_staging.h"
#include "service/installation.h"
#include "service/takeover.h"
#include "storage/dbf.h"
#include "support/context.h"

namespace zelmina {
namespace {

using testing::EndsWith;
using testing::StartsWith;

constexpr int year = ZELMINA_YEAR;
const QString yy = two_digits(year), school = demo::school.inn.toString();

struct StartupTest : testing::Test {
    DemoFolder files;
    ScriptedDialogs dialogs;
    // Read once, so the ages that touch() gives to files and the time that the program sees are
    // measured from the same moment.
    FixedClock clock{QDateTime::currentDateTime()};

    QString path(const QString& name) const { return resolve_path(files.path(), name); }

    // The result is empty when the start is refused. Otherwise it holds the session, so a result
    // that is not kept ends its session with the statement.
    auto start(const QStringList& arguments = {}) {
        return main11({arguments, files.path(), path("zelm" + yy), &dialogs, &clock, {"PC1", "Анна К"}});
    }

    QString in_year(const QString& name) const { return QString("ze%1/%2").arg(year).arg(name); }

    // Makes the file when it is missing.
    void touch(const QString& name, int minutes_ago, const QByteArray& content = {}) const {
        make_folder(QFileInfo(path(name)).path());
        // A file that exists keeps its content and the argument is then ignored; only its time
        // changes.
        if (!file_exists(path(name))) write_file(path(name), content);
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(clock.now().addSecs(-60 * minutes_ago), QFile::FileModificationTime);
    }

    // The stored settings are dereferenced without a test, so the folder has to hold them already.
    void change_zemem(const std::function<void(Zemem&)>& change) const {
        Zemem zemem = *load_zemem(files.path());
        change(zemem);
        save_zemem(files.path(), zemem);
    }

    void change_year(const std::function<void(Transaction&)>& change) const {
        YearFolder(files.year_path(), {.durable = false}).transact(change);
    }

    // Opens the year folder anew, so the answer is what was stored and not what a running program
    // holds in memory.
    Settings stored_settings() const { return load_settings(YearFolder(files.year_path())); }
    // The table current has a row for each open session.
    std::size_t sessions() const { return YearFolder(files.year_path()).read(u"current").size(); }
};

TEST_F(StartupTest, ADeliveredFolderStartsWithoutAWordAndEndsItsSession) {
    install_archives(files.path());
    auto run = start();

    ASSERT_TRUE(run);
    EXPECT_THAT(dialogs.messages, IsEmpty());
    EXPECT_TRUE(run->archives.korrektirovka_struktur && run->archives.obnovlenie_sxem);
    EXPECT_FALSE(run->calculation_requested);
    EXPECT_EQ(run->context.kppp(), "901");
    EXPECT_EQ(run->context.TmpDir(), path("res/" + yy));
    EXPECT_TRUE(file_exists(path("res/01000016.dbf")));

    // The callback that returns false holds back a quit by the user, and the session stays. At a
    // system shutdown the same answer is overruled and the session ends.
    EXPECT_FALSE(realquit(*run, QuitCause::user, [] { return false; }));
    EXPECT_EQ(sessions(), 1u);
    EXPECT_TRUE(realquit(*run, QuitCause::system_shutdown, [] { return false; }));
    EXPECT_EQ(sessions(), 0u);

    // Nobody calls realquit for the next start: destroying its result has to be enough to remove
    // the row from current.
    run.reset();
    start();
    EXPECT_EQ(sessions(), 0u);
}

TEST_F(StartupTest, FurtherCopiesTakeTheSubFoldersUntilThereAreNone) {
    change_zemem([](Zemem& zemem) { zemem.zets = 1; });
    const auto first = start();
    // Yes to the question about a repeated start ends the new copy, while No lets it go on in a
    // sub-folder of the first one's.
    dialogs.will_answer("загрузили программу повторно", Answer::yes);
    EXPECT_FALSE(start());
    dialogs.will_answer("загрузили программу повторно", Answer::no);
    {
        const auto second = start();
        // The space in the user's name is dropped from the folder name, and the second copy takes
        // sub-folder 1. The enclosing block ends this copy, so that the loop below can claim
        // sub-folder 1 itself.
        EXPECT_EQ(second->context.TmpDir(), path("res/АннаК_" + yy + "/1"));
        // Both copies print into the user's one folder of reports.
        EXPECT_EQ(second->context.reports_folder(), path("Reports/АннаК_" + yy));
        EXPECT_EQ(first->context.reports_folder(), second->context.reports_folder());
    }

    std::vector<FileClaim> others;
    for (int n = 1; n <= 9; ++n) others.emplace_back(first->context.TmpDir() + QString("/%1/foxuser.dbf").arg(n));
    // Ten answers for nine claimed sub-folders, since the first copy still holds its own folder.
    // After the last one no place is left and the start is given up.
    for (int n = 0; n <= 9; ++n) dialogs.will_answer("foxuser.dbf", Answer::no);
    EXPECT_FALSE(start());
}

TEST_F(StartupTest, ArgumentsSetTheMonthForEveryStationAndTheInnForThisOne) {
    const QString own_inn = stored_settings().qmembud.inn_bud;
    // The cases run in this order on one folder, and each month carries over. The first sets 3; a
    // missing month and the impossible 13 leave it at 3; "04" is read as 4. A calculation is
    // requested where an INN comes with a valid month, so "5" without an INN sets the month and no
    // more.
    const struct {
        QStringList arguments;
        int month;
        bool calculates;
    } cases[] = {{{school, "3*ignored"}, 3, true},
                 {{school}, 3, false},
                 {{school, "13"}, 3, false},
                 {{school + "*/no/such/folder", "04"}, 4, true},
                 {{"", "5"}, 5, false}};
    for (const auto& [arguments, month, calculates] : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const auto run = start(arguments);
        EXPECT_EQ(run->context.ReportMonth(), month);
        EXPECT_EQ(stored_settings().qmembase.month_bas, month);
        EXPECT_EQ(run->calculation_requested, calculates);
        // The INN is the part before the asterisk, ten characters long; an empty argument gives an
        // empty INN.
        EXPECT_EQ(run->context.inn(), arguments.front().left(10));
    }
    // The INN of the command line holds for this run alone, unlike the month, which is stored for
    // every station.
    EXPECT_EQ(stored_settings().qmembud.inn_bud, own_inn);

    // The empty condition sets the flag for all organisations. The start then succeeds and stores
    // month 6, but tells the user that no calculation is made.
    change_year(
        [](Transaction& change) { change.update(u"org", {}, [](Row row) { row[FlagColumn{u"iskl_ras"}] = true; }); });
    EXPECT_FALSE(start({school, "6"})->calculation_requested);
    // A malformed INN refuses the start before anything is stored, which is why the month is still
    // 6 below and not 7.
    EXPECT_FALSE(start({"77/../../x", "7"}));
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("Не выполнять расчет"), HasSubstr("Недопустимый ИНН")));
    EXPECT_EQ(stored_settings().qmembase.month_bas, 6);
}

TEST_F(StartupTest, AFolderOnTheCommandLineIsRememberedAndMayMoveTheYear) {
    // A folder that is not there moves nothing: the folder in use keeps the year of its tables.
    EXPECT_EQ(start({school + u'*' + path(QString("ze%1").arg(year + 1)) + u'\\', "2"})->context.year(), year);
    EXPECT_EQ(stored_settings().qmembase.god_bas, year);
    EXPECT_EQ(stored_settings().qmembase.month_bas, 2);
    EXPECT_EQ(load_zemem(files.path())->zept, files.year_path() + u'/');

    // The 60 letters make a long path, which has to come back from the stored settings uncut. The
    // folder is called MO and not ze, and its tables are still those of the old year, so year + 1
    // can only come from the name.
    const QString next = path(QString(60, u'x') + QString("/MO%1").arg(year + 1));
    // QDir::rename does not create the parent of its target, so that has to be made first.
    make_folder(QFileInfo(next).path());
    ASSERT_TRUE(QDir().rename(files.year_path(), next));

    const auto run = start({school + u'*' + next + u'\\', "1"});
    EXPECT_EQ(run->context.year(), year + 1);
    EXPECT_EQ(load_zemem(files.path())->zept, next + u'/');
    EXPECT_FALSE(run->calculation_requested) << "a folder of municipalities' reports";
}

TEST_F(StartupTest, ALostYearFolderIsLookedForBesideTheProgramAndThenAskedFor) {
    // A path in Windows notation that does not exist here. The start falls back on the folder of
    // the same name beside the program and stores that path in its place.
    change_zemem([](Zemem& zemem) { zemem.zept = QString("D:\\zelm\\ze%1\\").arg(year); });
    EXPECT_EQ(start()->context.BasePath(), files.year_path());
    EXPECT_EQ(load_zemem(files.path())->zept, files.year_path() + u'/');

    // Nothing stands beside the program either: the message names the folder that the program looked for.
    const QString lost = path(QString("archive/ze%1").arg(year + 5));
    // Five years ahead there is no folder of that name beside the program, so the search fails in
    // both places. The user then cancels the choice of a file.
    change_zemem([&](Zemem& zemem) { zemem.zept = folder_text(lost); });
    dialogs.will_choose(std::nullopt);
    EXPECT_FALSE(start());
    EXPECT_THAT(dialogs.messages,
                ElementsAre("База данных " + resolve_path(lost, "zebase.dbc").toStdString() + " на найдена"));
    dialogs.messages.clear();
    dialogs.path_requests.clear();
    change_zemem([](Zemem& zemem) { zemem.zept = QString("D:\\zelm\\ze%1\\").arg(year); });

    // The folder beside the program stays but loses its container, and that is enough for it not
    // to be accepted.
    QFile::remove(path(in_year("zebase.dbc")));
    // A chosen file that is not called zebase.dbc is refused, and the user is asked once and not
    // again.
    dialogs.will_choose(files.last_year_path() + "/other.dbc");
    EXPECT_FALSE(start());
    EXPECT_THAT(dialogs.messages, ElementsAre(EndsWith("zebase.dbc на найдена")));
    ASSERT_EQ(dialogs.path_requests.size(), 1u);
    EXPECT_EQ(dialogs.path_requests[0].title, "Выбор базы данных");
    EXPECT_EQ(dialogs.path_requests[0].button, "Zebase.dbc");

    dialogs.will_choose(files.last_year_path() + "/zebase.dbc");
    EXPECT_EQ(start()->context.year(), year - 1);
    // No choice is scripted for this second start, so it has to find the folder that the first one
    // stored.
    EXPECT_EQ(start()->context.year(), year - 1);
}

TEST_F(StartupTest, DamagedSettingsAreToldAndADamagedContainerEndsTheStart) {
    // Losing the settings is not fatal: the table is reported and the start goes on, here with the
    // value 901 for kppp.
    write_file(path(in_year("membux.dbf")), "damaged");
    EXPECT_EQ(start()->context.kppp(), "901");
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("membux")));

    // Another damaged table is named, and the correction of the structure is not offered for it.
    write_file(path(in_year("registr.dbf")), "damaged");
    EXPECT_FALSE(start());
    EXPECT_THAT(dialogs.messages.back(), testing::AllOf(StartsWith("Прерывание"), HasSubstr("registr.dbf")));

    // A structure archive that is not applied yet is reminded of before the container is tried.
    touch("ze" + yy + "00.zip", 0);
    write_file(path(in_year("zebase.dbc")), "damaged");
    dialogs.will_answer("Выполнить корректировку структуры?", Answer::no);
    EXPECT_FALSE(start());
    // Without two messages the iterator end() - 2 below would point before the beginning, so the
    // test has to stop here.
    ASSERT_GE(dialogs.messages.size(), 2u);
    EXPECT_THAT(std::vector(dialogs.messages.end() - 2, dialogs.messages.end()),
                ElementsAre("Внимание!: Выполните в меню <СЕРВИС> корректировку структуры базы данных.",
                            HasSubstr("Копии в папке")));
}

TEST_F(StartupTest, AnOlderFolderIsCompletedAndTheClientGetsItsRights) {
    constexpr TextColumn vbdi{u"vbdi"};
    // Builds the older state: a membud with one column, and a vbdi that is empty except for БД.
    // The row added to registr has to carry the user name that start() passes, or the right would
    // not reach this client.
    change_year([&](Transaction& change) {
        change.create(u"membud", table_of({text_field(TextColumn{u"ved_bud"}, 3)}, {"777"}));
        change.update(u"org_vbd", {}, [&](Row kind) { kind[vbdi] = kind[col::plat_mark] == u"БД" ? "1,3" : ""; });
        change.append(u"registr",
                      table_of({text_field(col::klient, 9), logical_field(FlagColumn{u"vkl_read"})}, {"Анна К|T"}));
    });
    const auto run = start();
    const YearFolder& folder = run->context.folder();

    // The value 777 survives and the two columns that were missing are added empty.
    EXPECT_THAT(lines_of(folder.read(u"membud")), ElementsAre("777||"));
    // БД keeps its own "1,3", while the six empty kinds are filled with 2 to 7.
    EXPECT_THAT(lines_of(folder.read(u"org_vbd"), {vbdi}), ElementsAre("1,3", "2", "3", "4", "5", "6", "7"));
    EXPECT_TRUE(run->context.rights.vkl_read);
}

TEST_F(StartupTest, ArchivesThatAreNotAppliedAreRemindedOf) {
    const QString structure = "ze" + yy + "00.zip", schemes = "sxem" + yy + ".zip";
    const std::string correct = "Внимание!: Выполните в меню <СЕРВИС> корректировку структуры базы данных.";
    // The same age in the working folder and in the year folder means that the archive has been
    // applied.
    for (const QString& archive : {structure, schemes}) {
        touch(archive, 10);
        touch(in_year(archive), 10);
    }
    EXPECT_TRUE(start()->archives.korrektirovka_struktur);

    // Nine minutes against ten makes the administrator's structure archive newer, so it is taken
    // over and now awaits its correction. The schemes are of the same minute and stay, which the
    // empty content read below confirms.
    touch("updates/" + structure, 9);
    touch("updates/" + schemes, 10, "the same minute");
    change_zemem([&](Zemem& zemem) { zemem.zead = path("updates") + u'\\'; });
    const ArchiveState taken_over = start()->archives;
    EXPECT_TRUE(!taken_over.korrektirovka_struktur && taken_over.obnovlenie_sxem);
    // Takes the messages out and leaves an empty list, so the next check sees those of the next
    // start only.
    EXPECT_THAT(std::exchange(dialogs.messages, {}), ElementsAre(correct + ' '));
    EXPECT_EQ(read_file(path(schemes)), "");

    touch(in_year(structure), 8);
    // The copy in the year folder is now 11 minutes old and the working one 10, so the schemes
    // count as not applied.
    touch(in_year(schemes), 11);
    touch("updates/templ_" + yy + ".zip", 0);
    EXPECT_FALSE(start()->archives.obnovlenie_sxem);
    EXPECT_THAT(dialogs.messages, ElementsAre(correct, EndsWith("обновление\nшаблонов печати  и схем отчетов")));
    // The start removes the structure archive from the year folder, although the touch above made
    // sure that it was there.
    EXPECT_FALSE(file_exists(path(in_year(structure))));

    // A folder whose expense classification has ten columns or fewer is not reminded; the flags still tell.
    change_year([](Transaction& change) {
        Fields ten;
        // Exactly ten columns, the largest number that still keeps the reminder away.
        for (int n = 1; n <= 10; ++n) ten.push_back(text_field(TextColumn(QString("c%1").arg(n)), 3));
        change.create(u"ras_cl", Table(ten));
    });
    dialogs.messages.clear();
    const ArchiveState untold = start()->archives;
    EXPECT_TRUE(!untold.korrektirovka_struktur && !untold.obnovlenie_sxem);
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(StartupTest, NewerProgramsAreInstalledAndNewerDictionariesAnnounced) {
    const QString next = "zelm" + two_digits(year + 1);
    touch("zelm" + yy, 0);
    // The program of next year arrives under a name ending in 1. The start has to install it under
    // the plain name, and the file has to be executable there.
    touch(next + "1", 0);
    QFile::setPermissions(path(next + "1"), QFile::ReadOwner | QFile::ExeOwner);
    // Three generations: the newest, ending in 1, becomes the current file, the current one
    // becomes the reserve ending in 0, and the oldest is dropped. Read in the order of the check
    // below, that gives "old" and then "new".
    touch("vemotrax0", 30, "oldest");
    touch("vemo_trax", 20, "old");
    touch("vemotrax1", 10, "new");

    constexpr DateColumn ddata{u"ddata"};
    const QString updates = make_folder(path(in_year("NewVoc")));
    change_year(
        [&](Transaction& change) { change.update(u"dohod", {}, [&](Row row) { row[ddata] = QDate(2020, 1, 1); }); });
    // DOHODV has the very date of its table and is not newer, so it is not announced. The date of
    // orgv is later than that of org. The date of edizmv is empty, but its table is emptied below,
    // which is enough for an announcement. For lostv there is no table, so even 2030 is passed
    // over.
    for (const auto& [name, date] :
         {std::pair{"DOHODV", "2020-01-01"}, {"orgv", "2015-01-02"}, {"edizmv", ""}, {"lostv", "2030-01-01"}}) {
        write_dbf(updates + u'/' + name + ".dbf", table_of({date_field(ddata)}, {date}));
    }
    change_year([](Transaction& change) {
        change.erase(u"edizm", {});
        change.pack(u"edizm");
    });

    EXPECT_EQ(start()->soobnov, "Классификатор единиц измерения\n\nОрганизации\n\n");
    EXPECT_TRUE(QFileInfo(path(next)).isExecutable());
    EXPECT_EQ(read_file(path("vemotrax0")) + read_file(path("vemo_trax")), "oldnew");
}

TEST_F(StartupTest, OnlyScratchFilesAreCleanedUp) {
    constexpr int day = 24 * 60;
    // At noon an age in whole days leads to the same calendar dates whatever the hour of the test,
    // even across a change to summer time.
    clock = FixedClock(QDateTime(QDate::currentDate(), {12, 0}));
    const QString own = "res/" + yy + u'/';
    // In res a numbered table goes at 32 days and stays at 31; the q01 files go at any age and in
    // either case of letters, and exp_1 stays. In the user's own folder imp_1.cdx stays because
    // its table is beside it, while lone.cdx has none and goes. Exp is cleared with its
    // sub-folders and Reports is kept. In the year folder a .tmp file goes after a day, and a new
    // one may be in use.
    const std::tuple<QString, int, bool> cases[] = {{"res/11111111.dbf", 32 * day, false},
                                                    {"res/22222222.dbf", 31 * day, true},
                                                    {"res/q01.FPT", 0, false},
                                                    {"res/Q01.DBF", 0, false},
                                                    {"res/exp_1.dbf", 99 * day, true},
                                                    {own + "33333333.dbf", 99 * day, true},
                                                    {own + "imp_1.dbf", 0, true},
                                                    {own + "imp_1.cdx", 0, true},
                                                    {own + "lone.cdx", 0, false},
                                                    {own + "book.XLS", 0, false},
                                                    {own + "workMem.mem", 0, true},
                                                    {own + "Exp/a/b.dbf", 0, false},
                                                    {own + "Reports/f.xls", 0, true},
                                                    {"my.xlt", 0, true},
                                                    {in_year("left.tmp"), day, false},
                                                    {in_year("in_use.tmp"), 0, true}};
    for (const auto& [name, age, stays] : cases) touch(name, age);
    start();
    for (const auto& [name, age, stays] : cases) EXPECT_EQ(file_exists(path(name)), stays) << name.toStdString();
}

// The year folder is shared, so a staging folder goes only when the lock of its writer has gone with its process.
TEST_F(StartupTest, AZipThatADeadWriterLeftBehindIsRemovedAndOneBeingWrittenStays) {
    const QString copies = make_folder(path(in_year("Copy")));
    const pid_t writer = fork();
    if (writer == 0) {
        const ZipStaging staging(copies);
        write_file(staging.path(0), "half an archive");
        // The signal ends the child without running the destructor of staging, so the folder is
        // left behind while the system releases the lock.
        std::raise(SIGKILL);
    }
    // The writer has to be dead before the start, or its lock could still be held and its folder
    // would rightly stay.
    ASSERT_EQ(waitpid(writer, nullptr, 0), writer);
    const ZipStaging being_written(copies);
    // Made by a writer that died before its lock: it goes once an hour has passed without a change.
    for (const auto& [name, minutes_ago] : {std::pair{".zip-fresh1", 10}, {".zip-stale1", 61}}) {
        make_folder(copies + u'/' + name);
        // The first entry is the time of access, the second that of modification, which is the one
        // that matters here. It has to be set after the folder is made, since making it sets the
        // current time.
        const timespec times[2] = {{}, {clock.now().addSecs(-60 * minutes_ago).toSecsSinceEpoch(), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(copies + u'/' + name).constData(), times, 0), 0);
    }
    // Lists hidden folders too, because the staging names begin with a dot, and leaves out the one
    // that this test is writing.
    const auto staging_folders = [&] {
        QStringList found = QDir(copies).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        found.removeOne(QFileInfo(QFileInfo(being_written.path(0)).path()).fileName());
        return found;
    };
    // The folder of the dead writer, the fresh one and the stale one. After the start only the
    // fresh one is left: 10 minutes are within the hour and 61 are not.
    ASSERT_EQ(staging_folders().size(), 3);
    start();
    EXPECT_THAT(staging_folders(), ElementsAre(".zip-fresh1"));
    EXPECT_TRUE(QFileInfo(QFileInfo(being_written.path(0)).path()).isDir());
}

TEST(Installation, TheFirstStartChoosesTheYearAndTheNewestProgramThereIs) {
    // In January the year before is still being reported, so 15 January 2025 gives 2024 and 1
    // February gives 2025. No year below 2013 is chosen. The program is the newest one present,
    // and zelm13.exe when there is none.
    const struct {
        QDate today;
        const char *present, *folder, *program;
    } cases[] = {{{2025, 1, 15}, "zelm24", "/ze2024/", "zelm24.exe"},
                 {{2025, 2, 1}, "zelm23", "/ze2025/", "zelm23.exe"},
                 {{2010, 6, 1}, "other", "/ze2013/", "zelm13.exe"}};
    for (const auto& [today, present, folder, program] : cases) {
        const QTemporaryDir work;
        write_file(work.filePath(present), {});
        const Zemem zemem = prepare_zemem(work.path(), today);
        EXPECT_EQ(zemem.zept, work.path() + folder);
        EXPECT_EQ(zemem.zeprog, program);
        EXPECT_TRUE(load_zemem(work.path()) == zemem);
    }
}

TEST(Installation, AStoredProgramOfAnEarlierYearGivesWayToTheNewestThereIs) {
    // The year folder is of 2026; the names are tried from its year down to 2013.
    const struct {
        // An older stored program yields to zelm26, and an empty entry is filled with the newest
        // one present. A stored name whose file is missing ends at zelm13.exe. The stored zelm27
        // is present and newer than the year folder, so it is kept.
        const char *stored, *present, *program;
    } cases[] = {{"zelm24.exe", "zelm26", "zelm26.exe"},
                 {"", "zelm24", "zelm24.exe"},
                 {"zelm24.exe", "other", "zelm13.exe"},
                 {"zelm27.exe", "zelm27", "zelm27.exe"}};
    for (const auto& [stored, present, program] : cases) {
        SCOPED_TRACE(stored);
        const QTemporaryDir work;
        save_zemem(work.path(), {.zept = work.path() + "/ze2026/", .zeprog = stored});
        write_file(work.filePath(present), {});
        EXPECT_EQ(prepare_zemem(work.path(), {2026, 3, 1}).zeprog, program);
        // The choice is also written back, so the next start reads the same program from the disk.
        EXPECT_EQ(load_zemem(work.path())->zeprog, program);
    }
}

TEST(Takeover, TheAdministratorsNewerArchivesOfTheYearAreTakenOver) {
    const QDateTime delivered(QDate(2025, 3, 1), QTime(12, 0, 30));
    // Writes a file and dates it the given number of seconds before the delivery at 12:00:30.
    const auto stamp = [&](const QString& file, const QByteArray& content, int seconds_earlier) {
        write_file(file, content);
        QFile opened(file);
        ASSERT_TRUE(opened.open(QIODevice::ReadWrite));
        opened.setFileTime(delivered.addSecs(-seconds_earlier), QFile::FileModificationTime);
    };
    // The report year 2024: next year's schemes are taken over only while that year is the current one. Seconds do
    // not count, so a copy of the same minute as the administrator's stays.
    const struct {
        QDate today;
        int kept_seconds_earlier;  // the working folder's structure archive
        // With 60 seconds the kept archive is of 11:59 and is replaced; with 20 it is of 12:00,
        // the same minute, and stays. On the last day of 2024 sxem25 is not taken yet. Neither
        // sxem26 nor ze2300 is taken in any case.
        const char* taken;
    } cases[] = {{{2025, 3, 1}, 60, "sxem24 sxem25 templ_12 ze2400"},
                 {{2024, 12, 31}, 60, "sxem24 templ_12 ze2400"},
                 {{2025, 3, 1}, 20, "sxem24 sxem25 templ_12"}};
    for (const auto& [today, kept_seconds_earlier, taken] : cases) {
        SCOPED_TRACE(today.toString().toStdString() + " " + std::to_string(kept_seconds_earlier));
        const QTemporaryDir work, updates;
        for (const char* name : {"sxem24", "sxem25", "sxem26", "templ_12", "ze2300", "ze2400"})
            stamp(updates.filePath(name + QString(".zip")), "new", 0);
        stamp(work.filePath("ze2400.zip"), "old", kept_seconds_earlier);
        const FixedClock clock{QDateTime(today, QTime(12, 0))};
        admobnov({.clock = &clock, .WorkDir = work.path()}, {.zead = updates.path() + u'\\'}, 24, 2024);

        QStringList copies;
        for (const QFileInfo& file : QDir(work.path()).entryInfoList({"*.zip"}, QDir::Files, QDir::Name)) {
            // Goes by content, because the kept ze2400.zip is there in every case and its name
            // would not tell whether it was replaced. The listing is sorted by name, which is the
            // order of the expected text.
            if (read_file(file.filePath()) == "new") copies << file.completeBaseName();
        }
        EXPECT_EQ(copies.join(u' ').toStdString(), taken);
    }
}

}  // namespace
}  // namespace zelmina
