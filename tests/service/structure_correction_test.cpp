/*
 * Runs the structure correction zestru11 on real folders on disk and compares what they hold
 * afterwards with expected rows. Most cases build a small year folder and a zip archive side by
 * side in a temporary directory, change one of the two, call correct() and read the result through
 * a newly opened YearFolder. A changed table list reaches the correction only once the archive is
 * written again, so each such case calls write_archive_of first. The last cases instead run on
 * ready-made contexts into which install_archives has put archives.
 */
#include "service/structure_correction.h"

#include "base/error.h"
#include "delivery/archives.h"
#include "service/backup.h"
#include "service/fixture.h"
#include "service/unpacked_archive.h"
#include "storage/dbf.h"
#include "storage/watched_files.h"
#include "table/columns.h"

namespace zelmina {
namespace {

using End = Correction::End;

// Serves as the archive's file name, as the top folder inside it and as the name passed to
// zestru11, so the three must stay equal.
const QString stem = "ze" + this_yy + "00";
const Field counter{.name = col::id, .type = FieldType::integer, .width = 4, .auto_increment = true};

// A year folder of a few tables, and an archive that adds, widens, retypes and drops columns.
struct CorrectionTest : testing::Test {
    // Must stay the first member: the paths and the workplace below are initialised from it, and
    // members are destroyed in reverse order, so the directory goes last.
    QTemporaryDir work;
    QString path = work.filePath("ze2026"), archive = work.filePath(stem + ".zip");
    ScriptedDialogs dialogs;
    SystemClock clock;
    // Holds the addresses of the two members above, so they are declared before it and outlive it.
    Workplace place{.dialogs = &dialogs, .clock = &clock, .WorkDir = work.path(), .TmpDir = work.filePath("res")};
    // Tests reach into this list by position: 0 is org, 1 is k_127, and the first table a test
    // appends is 4. Insert new entries at the end and adjust those indexes.
    std::vector<NewTable> new_tables{
        {"org", Table{counter, text_field(col::inn, 17), text_field(col::plat_mark, 5), text_field(col::ved, 3)}},
        {"k_127", Table{integer_field(col::org_id), integer_field(col::month_n), amount_field(col::plan)}},
        {"klassot", Table{text_field(col::kod, 9), logical_field(col::calc_mark)}},
        {"brand_new", table_of({text_field(col::kod, 9)}, {"delivered"})}};

    CorrectionTest() {
        make_old_folder();
        write_archive_of(archive, new_tables, stem + u'/');
    }

    void make_old_folder() const {
        // Loops reuse this path, so a backup, an archive copy or a spoilt file of the previous
        // pass must not survive into the next.
        QDir(path).removeRecursively();
        // Against the archive's org, inn grows from 10 to 17 characters, ved turns from a number
        // into text, k_name has no counterpart and plat_mark is missing. Two of the rows below
        // share the number 3 on purpose.
        const Fields org{counter, text_field(col::inn, 10), integer_field(col::ved), memo_field(col::k_name)};
        const Fields report{integer_field(col::org_id), integer_field(col::month_n), number_field(col::plan, 9, 2)};
        create_year_folder(path,
                           {{"org", table_of(org, {"7|7700000007|901|a", "3|7700000003|0|b", "3|7700000004|0|c"})},
                            {"k_127", table_of(report, {"7|2|10.01", "7|1|-5", "3|1|999999.99"})},
                            {"klassot", table_of({text_field(col::kod, 9)}, {"own"})},
                            {"akt5", table_of({text_field(col::kod, 9)}, {"own"})},
                            {"withdrawn", Table{counter}}},
                           {.durable = false});
    }

    // The folder is opened for this call alone and closed on return, so later checks see what
    // reached the disk. With a null files nothing watches or breaks the file operations.
    End correct(FileSystem* files = nullptr) {
        YearFolder folder(path, {.files = files, .durable = false});
        return zestru11(folder, place, {stem, false}).end;
    }
    std::map<QString, Table> tables() const { return tables_of(YearFolder(path, {.durable = false})); }
    // The copy of the archive inside the year folder is the sign of a finished correction; the
    // archive itself lies one level higher, so the two can't be confused.
    bool counts_as_applied() const { return file_exists(path + u'/' + stem + ".zip"); }
};

TEST_F(CorrectionTest, EveryRowIsKeptWithItsNumberEvenUnderADamagedContainer) {
    for (const bool damaged : {false, true}) {
        make_old_folder();
        if (damaged) write_file(path + "/zebase.dbc", "damaged");
        // The streamed message is evaluated only when the assertion fails, so an empty message
        // list does no harm on success.
        ASSERT_EQ(correct(), End::made) << dialogs.messages.back();

        YearFolder folder(path, {.durable = false});
        validate_database(folder);
        // Neither akt5 nor withdrawn is in the archive: akt5 has a row and stays, withdrawn has
        // none and is gone.
        EXPECT_EQ(folder.tables(), (QStringList{"akt5", "brand_new", "k_127", "klassot", "org", "tab_pole"}));
        EXPECT_EQ(folder.structure(u"org").fields(), new_tables[0].content.fields());
        // The second row numbered 3 gets 8, one more than the highest number, 7. As text, ved 901
        // becomes "901" while 0 becomes blank.
        EXPECT_THAT(lines_of(folder.read(u"org")),
                    ElementsAre("7|7700000007||901", "3|7700000003||", "8|7700000004||"));
        // The rows come out by month, then organisation: 3 and 7 of month 1, then 7 of month 2,
        // although the folder held them as 7|2, 7|1, 3|1.
        EXPECT_THAT(lines_of(folder.read(u"k_127")), ElementsAre("3|1|999999.99", "7|1|-5", "7|2|10.01"));
        EXPECT_THAT(lines_of(folder.read(u"klassot")), ElementsAre("own"));
        EXPECT_THAT(lines_of(folder.read(u"brand_new")), ElementsAre("delivered"));
        EXPECT_EQ(folder.read(u"tab_pole").size(), 9u);
        EXPECT_TRUE(counts_as_applied() && file_exists(backup_path(folder, "S_")));
    }
}

// The user's export settings are carried over like the user's own tables; other files are the archive's.
TEST_F(CorrectionTest, TheUsersOwnSettingsFileOutlivesItsNamesakeInTheArchive) {
    for (const bool has_own : {true, false}) {
        SCOPED_TRACE(has_own);
        make_old_folder();
        // Written afresh on each pass, because the entries appended below would otherwise be in
        // the archive twice on the second one.
        write_archive_of(archive, new_tables, stem + u'/');
        ziparc zip(archive, ziparc::append);
        for (const char* file : {"form_fk.mem", "CND_FNS_710.xml", "zebase.bak"}) zip.add({stem + u'/' + file}, "new");
        // Closed before the correction opens the same archive.
        zip.zipclose();
        // The upper-case name differs from the archive's form_fk.mem, so the user's file has to be
        // recognised regardless of case; resolve_path below finds whichever spelling is there.
        if (has_own) write_file(path + "/FORM_FK.MEM", "own");
        write_file(path + "/cnd_fns_710.xml", "own");

        ASSERT_EQ(correct(), End::made) << dialogs.messages.back();
        EXPECT_EQ(read_file(resolve_path(path, "form_fk.mem")), has_own ? "own" : "new");
        EXPECT_EQ(read_file(resolve_path(path, "cnd_fns_710.xml")), "new");
        EXPECT_TRUE(files_in(path, {"*.bak"}).isEmpty());
    }
}

// The archive may deliver rows of its own; the folder's follow them in the same order as into an empty table.
TEST_F(CorrectionTest, AReportTableTakesTheRowsByMonthAndOrganisationAfterTheDeliveredOnes) {
    const Fields report{integer_field(col::org_id), integer_field(col::month_n), amount_field(col::plan)};
    new_tables[1].content = table_of(report, {"5|3|1"});
    write_archive_of(archive, new_tables, stem + u'/');

    ASSERT_EQ(correct(), End::made) << dialogs.messages.back();
    // The delivered row of month 3 stands first although it would be last by month: only the
    // folder's rows are sorted, not the whole table.
    EXPECT_THAT(lines_of(tables()["k_127"]), ElementsAre("5|3|1", "3|1|999999.99", "7|1|-5", "7|2|10.01"));
}

// The postings that a calculation copied for an organisation are named by its INN, and outlive the replacement.
TEST_F(CorrectionTest, TheOrganisationsPostingsStayAndOtherFreeTablesGo) {
    constexpr TextColumn inn_bud{u"inn_bud"}, kodb_bud{u"kodb_bud"};
    const Fields own{text_field(inn_bud, 12), text_field(kodb_bud, 10)};
    new_tables.push_back({"membud", Table(own)});
    write_archive_of(archive, new_tables, stem + u'/');
    // The temporary folder object lives until the end of this statement, so it is closed before
    // the correction opens the same path.
    YearFolder(path, {.durable = false}).transact([&](Transaction& change) {
        change.create(u"membud", table_of(own, {"7700000001|"}));
    });
    const Table postings{text_field(col::kod, 9)};
    // "7700000003" of `org`, by its characters 3 to 10; no organisation has the INN 7700000000.
    for (const char* file : {"/00000003.dbf", "/77000000.dbf"}) write_dbf(path + file, postings);

    ASSERT_EQ(correct(), End::made) << dialogs.messages.back();
    EXPECT_TRUE(file_exists(path + "/00000003.dbf"));
    // 77000000 is how the INNs in org begin, so this also shows that the leading eight characters
    // don't keep a file.
    EXPECT_FALSE(file_exists(path + "/77000000.dbf"));
}

// A table of the archive's "sxem" keeps its delivered rows and takes the folder's after them as they stand; one
// that the folder lacks is not installed.
TEST_F(CorrectionTest, AKeptTableTakesTheFoldersRowsAfterItsOwn) {
    const Fields report{integer_field(col::org_id), integer_field(col::month_n), amount_field(col::plan)};
    ziparc zip(archive, ziparc::append);
    for (const auto& [table, row] : {std::pair("k_127", "5|3|1"), std::pair("withheld", "6|3|2")}) {
        // Written next to the year folder, not into it, so the check for withheld.dbf below sees
        // only what the correction installs.
        const QString file = work.filePath(u"%1.dbf"_s.arg(table));
        write_dbf(file, table_of(report, {row}));
        zip.add({stem + "/sxem/" + table + ".dbf"}, read_file(file));
    }
    zip.zipclose();

    ASSERT_EQ(correct(), End::made) << dialogs.messages.back();
    // After the delivered row the folder's rows keep their stored order, 7|2, 7|1, 3|1, and are
    // not sorted by month as those of an ordinary report table are.
    EXPECT_THAT(lines_of(tables()["k_127"]), ElementsAre("5|3|1", "7|2|10.01", "7|1|-5", "3|1|999999.99"));
    EXPECT_FALSE(tables().contains("withheld"));
    EXPECT_FALSE(file_exists(path + "/withheld.dbf"));
}

TEST_F(CorrectionTest, RepeatedNumbersOfAKeyedTableAreDroppedOnlyAfterAsking) {
    // The tag on id is what makes the difference: without it the second 3 is renumbered to 8, with
    // it the row is a duplicate that has to go.
    new_tables[0].tags = {{"id", "id"}};
    write_archive_of(archive, new_tables, stem + u'/');
    const auto before = tables();
    dialogs.will_answer("Возможна потеря строк", Answer::no);
    EXPECT_EQ(correct(), End::not_made);
    EXPECT_TRUE(tables() == before);

    // The refused run left the folder unchanged, so the second run starts from the same rows
    // without rebuilding it.
    dialogs.will_answer("Возможна потеря строк", Answer::yes);
    EXPECT_EQ(correct(), End::made);
    // Of the two rows numbered 3 one remains, and none gets a new number.
    EXPECT_THAT(lines_of(tables()["org"], {col::id}), ElementsAre("7", "3"));
    EXPECT_THAT(dialogs.messages.back(), HasSubstr("для файлов:  ORG"));
}

TEST_F(CorrectionTest, WhatCannotBeDoneWholeIsNotDone) {
    // A width of 6 with 2 decimals holds at most 999.99, so the row with 999999.99 can't be
    // carried over.
    const auto narrow = [&] {
        new_tables[1].content.alter_column(col::plan, number_field(col::plan, 6, 2));
        write_archive_of(archive, new_tables, stem + u'/');
    };
    // The order matters, since only the folder is rebuilt between cases while the archive and
    // new_tables stay as the previous case left them. The first two need the intact archive from
    // the constructor; each later one overwrites or removes it. The fourth packs the tables
    // without the top folder.
    const std::pair<std::function<void()>, const char*> cases[]{
        {[&] { write_file(path + "/Copy", "a file in the way of the backup"); }, "Не удалось создать папку"},
        {[&] { QFile::remove(path + "/org.fpt"); }, "Ошибка корректировки ORG"},
        {narrow, "Ошибка корректировки K_127"},
        {[&] { write_archive_of(archive, new_tables); }, "Возможно испорчен файл"},
        {[&] { write_file(archive, "damaged"); }, "Возможно испорчен файл"},
        {[&] { QFile::remove(archive); }, "Нет изменений."}};
    for (const auto& [spoil, message] : cases) {
        make_old_folder();
        spoil();
        // Read after the spoiling, so that the comparison covers only what the correction does.
        const QByteArray organisations = read_file(path + "/org.dbf"), report = read_file(path + "/k_127.dbf");
        EXPECT_EQ(correct(), End::not_made);
        EXPECT_THAT(dialogs.messages.back(), HasSubstr(message));
        EXPECT_TRUE(read_file(path + "/org.dbf") == organisations && read_file(path + "/k_127.dbf") == report);
        EXPECT_FALSE(counts_as_applied());
    }
}

// A disk that goes on failing leaves what a killed program would.
TEST_F(CorrectionTest, AFailureAtAnyStepLeavesTheOldFolderOrTheNewOne) {
    const auto old_tables = tables();
    ASSERT_EQ(correct(), End::made);
    const auto corrected = tables();

    // With a single failure the operations after it work again, so cleaning up can succeed; with
    // lasting failure every later step throws too, cleaning up included.
    for (const bool goes_on_failing : {false, true}) {
        int failing = 0;
        // Fails step 0, then 1, and so on until a run never reaches the chosen step. With 30
        // steps, runs 0 to 29 fail; run 30 counts steps 0 to 29 undisturbed, then failing becomes
        // 31 and 30 > 30 ends the loop. The initial 1 only lets the first run begin.
        for (int steps = 1; steps > failing - 1; ++failing) {
            make_old_folder();
            steps = 0;
            WatchedFiles files;
            files.before_change = [&](const QString& step) {
                const int number = steps++;
                if (number == failing || (goes_on_failing && number > failing)) throw Error("сбой: " + step);
            };
            // Stays not_made when correct() throws, because the assignment is then never reached.
            End end = End::not_made;
            error_of([&] { end = correct(&files); });

            const auto found = tables();
            // The new tables are accepted with any end, the old ones only if success was not
            // reported. The next check ties the archive's copy to the reported end, so new tables
            // without that copy count as not made.
            ASSERT_TRUE(found == corrected || (found == old_tables && end != End::made)) << "step " << failing;
            ASSERT_EQ(counts_as_applied(), end == End::made) << "step " << failing;
        }
        // Keeps the loop from passing emptily: a correction of fewer than 20 watched steps would
        // end it too early.
        EXPECT_GT(failing, 20);
    }
}

// The folder is corrected all the same, but the user learns that the log does not tell of it.
TEST_F(CorrectionTest, ALogThatCannotBeWrittenIsToldOfWithTheCorrection) {
    const TextColumn stanc{u"stanc"}, tim{u"tim"}, zelm{u"zelm"}, timbeg{u"timbeg"}, timend{u"timend"};
    const Table log{text_field(stanc, 10), text_field(col::klient, 10), date_field(DateColumn{u"dat"}),
                    text_field(tim, 8),    text_field(zelm, 100),       text_field(timbeg, 8),
                    text_field(timend, 8)};
    new_tables.push_back({"current", Table{text_field(stanc, 10), text_field(col::klient, 10)}});
    new_tables.push_back({"protocol", log});
    write_archive_of(archive, new_tables, stem + u'/');
    const auto prepare = [&] {
        make_old_folder();
        YearFolder(path, {.durable = false}).transact([&](Transaction& change) {
            // Index 4 is the "current" appended above, so prepare may run only after that
            // push_back.
            change.create(u"current", new_tables[4].content);
            change.create(u"protocol", log);
        });
    };
    // The last step that touches the log is the writing of its entry.
    int last = -1;
    // The undisturbed pass has to come first: it records in last the number of the final step on
    // the log, which the second pass then breaks. Only steps that name the log are counted, so
    // other file operations don't shift the number.
    for (const bool fails : {false, true}) {
        prepare();
        int step = 0;
        WatchedFiles files;
        files.before_change = [&](const QString& what) {
            if (!what.contains("protocol", Qt::CaseInsensitive)) return;
            if (fails && step == last) throw Error("сбой записи");
            if (!fails) last = step;
            ++step;
        };
        // Cleared so that back() below can't be a message of the previous pass.
        dialogs.messages.clear();
        ASSERT_EQ(correct(&files), End::made) << dialogs.messages.back();
        // A failed entry leaves the log empty, yet the correction has ended as made.
        EXPECT_EQ(lines_of(YearFolder(path, {.durable = false}).read(u"protocol"), {zelm}).size(), fails ? 0u : 1u);
        EXPECT_THAT(dialogs.messages.back(), HasSubstr("Изменена база данных"));
        EXPECT_EQ(dialogs.messages.back().find("Запись в протокол работы не выполнена") != std::string::npos, fails);
    }
}

TEST(DeliveredStructure, GivesExpenseCodesToTheLinksOfAnEarlyClassifier) {
    StarterContext t;
    install_archives(t.files.path());
    t.put(u"ved_cl", {col::id, col::ved}, {"501|901"});
    t.put(u"rasdel", {col::id, col::rasd}, {"502|0702"});
    t.put(u"statya", {col::id, col::cst}, {"503|0110100001"});
    t.put(u"vid_ras", {col::id, col::vid, ColumnName(u"v_name")}, {"504|244|Закупка"});
    const Columns links{ColumnName(u"ved_id"), ColumnName(u"rasd_id"), ColumnName(u"cst_id"), ColumnName(u"vid_id")};
    // Each number points to an id in the four tables above: 501 gives 901, 502 gives 0702, and so
    // on. The two equal links end as one row, and the third goes because vid_ras has no id 9.
    t.put(u"ras_cl", links, {"501|502|503|504", "501|502|503|504", "501|502|503|9"});

    ASSERT_EQ(zestru11(t.folder(), t.context.workplace, {stem, false}).end, End::made);
    EXPECT_THAT(lines_of(t.folder().read(u"ras_cl"), {col::ved, col::rasd, col::cst, col::vid, col::eco_name}),
                ElementsAre("901|0702|0110100001|244|Закупка"));
}

// At start no session has a row yet; the log still tells who corrected the structure, and when.
TEST(DeliveredStructure, ACorrectionAtStartIsLoggedByTheStation) {
    StarterContext t;
    install_archives(t.files.path());
    const TextColumn stanc{u"stanc"}, zelm{u"zelm"}, timbeg{u"timbeg"}, timend{u"timend"};
    const DateColumn dat{u"dat"};
    // Left without rows, so the station and user in the new entry can't come from a session.
    t.put(u"current", {col::klient}, {});
    t.put(u"protocol", {zelm}, {"прежняя запись"});
    // The damaged container makes opening ask for a correction, which the prepared answer accepts.
    write_file(t.files.year_path() + "/zebase.dbc", "damaged");
    t.dialogs.will_answer("Выполнить корректировку структуры?", Answer::yes);

    ASSERT_EQ(open_or_correct(t.folder(), t.context.workplace, stem), Opening::corrected) << t.dialogs.messages.back();
    const Lines logged = lines_of(t.folder().read(u"protocol"), {stanc, col::klient, dat, timbeg, timend, zelm});
    const QString archive = t.files.year_path() + u'/' + stem + ".zip";
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], "|||||прежняя запись");
    // Only the beginning is compared; what follows the last word is left open. Start and end times
    // are equal because the test doesn't move the clock.
    EXPECT_THAT(logged[1],
                testing::StartsWith(u"PC1|anna|%1|09:30:00|09:30:00|Корректировка структуры из файла %2 от "_s
                                        .arg(QDate(ZELMINA_YEAR, 4, 10).toString(Qt::ISODate), archive)
                                        .toStdString()));
}

TEST(DeliveredStructure, ChangesNoRowOfAFolderThatHasIt) {
    DemoContext t;
    install_archives(t.files.path());
    const auto before = tables_of(t.folder());
    ASSERT_EQ(zestru11(t.folder(), t.context.workplace, {stem, false}).end, End::made) << t.dialogs.messages.back();
    // Goes through the tables that existed before, so tables added by the correction don't fail
    // it.
    for (const auto& [name, rows] : before) EXPECT_TRUE(t.folder().read(name) == rows) << name.toStdString();
}

}  // namespace
}  // namespace zelmina
