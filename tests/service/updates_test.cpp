/*
 * Exercises the yearly maintenance of a data folder: installing report schemes and templates from
 * archives, creating the base of the next year, and carrying the user's option columns over a
 * change of schemes. Tests put small tables into a demo year folder, write an archive beside it,
 * run the operation and read the tables back from the folder. Many of them then damage an archive,
 * or block a path with a file or folder of the wrong kind, and require that tables, files and the
 * reminder stay as they were. The option column tests call mflag11 to save, replace the tables as
 * a delivery would, and call it again to write back, with copies in the temporary folder linking
 * the two calls.
 */
#include "service/updates.h"

#include <sys/resource.h>

#include <csignal>

#include "delivery/archives.h"
#include "delivery/starter_tables.h"
#include "service/archive_dates.h"
#include "service/fixture.h"
#include "service/next_year.h"
#include "service/option_columns.h"
#include "service/scheme_corrections.h"
#include "service/structure_correction.h"
#include "service/unpacked_archive.h"
#include "table/columns.h"

namespace zelmina {
namespace {

using testing::StartsWith;

constexpr FlagColumn voc_prn{u"voc_prn"};

// No file may grow beyond `room` bytes while it lasts, as on a disk that is nearly full.
class DiskRoom {
public:
    // By default SIGXFSZ ends the process. Ignored, it lets the oversized write fail with an error
    // that the code under test can handle.
    explicit DiskRoom(rlim_t room) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        // Only the soft limit is lowered. An ordinary process can raise it again up to the hard
        // limit, which the destructor depends on.
        const rlimit limited{room, before_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // A copy would put the old limit back when it is destroyed, while the first object still
    // counts on the small one.
    DiskRoom(const DiskRoom&) = delete;
    ~DiskRoom() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    rlimit before_{};
    void (*signal_)(int);
};

struct UpdatesTest : testing::Test, DemoContext {
    // `schemes` is the path of an archive, but `templates` is that of a folder: its archive is the
    // same path with ".zip" added, and the applied copy lies inside the folder. Both use `files`,
    // which the base class has already set up.
    QString schemes = files.path() + "/sxem" + this_yy + ".zip", templates = files.path() + "/templ_" + this_yy;

    // An archive that is not yet installed, or could not be, shows up as a reminder, so an empty
    // list means that schemes and templates are both in place.
    bool is_up_to_date() const {
        return check_archives(files.path(), files.year_path(), ZELMINA_YEAR, ZELMINA_YEAR).reminders.isEmpty();
    }
    // Reads the table from the folder at each call, so it shows what the last transaction
    // committed.
    Lines stored(QStringView table, const Columns& columns) const { return lines_of(folder().read(table), columns); }
};

TEST_F(UpdatesTest, ASchemeUpdateKeepsTheUsersOptionsAndCorrectsTheData) {
    constexpr TextColumn f_chet{u"f_chet"}, niveau{u"niveau"}, tipuch{u"tipuch"};
    constexpr IntColumn rasdeln{u"rasdeln"}, limit{u"limit"};
    put(u"templ17", {col::str_num, col::k_name, voc_prn}, {"1|прежняя|T"});
    // The user has one line of section 1 with the limit 500. The delivery has two lines of section
    // 1 and one of section 2, none with a limit: both lines of section 1 end with 500, and section
    // 2, unknown to the user, gets 100000.
    put(u"templ75", {rasdeln, limit}, {"1|500"});
    put(u"templ25", {col::str_num, col::chet, col::rasdel}, {"30|140110190|3", "40|130405000|21"});
    // The first row's f_chet moves from 140110180 to 140110190 and takes section 3, which templ25
    // gives for that account. The two rows of 130405000 differ in kod alone: the long one gets
    // section 1, the short one stays at 0.
    put(u"m_125", {col::chet, f_chet, col::kod},
        {"140110180|140110180|", "1|130405000|90110102010011000110", "1|130405000|1"});
    // INN 77 stands here twice but gets one row in the empty org_rek.
    put(u"org", {col::inn, col::plat_mark}, {"901|БД", "77|БД", "77|ВР"});
    put(u"org_rek", {col::inn}, {});
    Table scheme = rows_of(starter_table(u"templ17"), {col::str_num, col::k_name}, {"1|новая", "2|добавленная"});
    // A column that the user's table lacks: the delivered structure may be wider than the one it
    // replaces.
    scheme.add_column(logical_field(ColumnName(u"voc_new")));
    // The archive needs prim2 even though nothing here looks at its content, because an archive
    // without it is refused.
    write_archive_of(schemes, {{"templ17", scheme},
                               {"templ75", rows_of(starter_table(u"templ75"), {rasdeln}, {"1", "1", "2"})},
                               {"prim2", starter_table(u"prim2")}});

    ASSERT_TRUE(update_schemes(context, 3));
    EXPECT_THAT(stored(u"templ17", {col::k_name, voc_prn}), ElementsAre("новая|T", "добавленная|T"));
    EXPECT_THAT(stored(u"templ75", {limit, niveau}), ElementsAre("500|02", "500|02", "100000|02"));
    EXPECT_THAT(stored(u"m_125", {f_chet, col::rasdel}), ElementsAre("140110190|3", "130405000|1", "130405000|0"));
    EXPECT_THAT(stored(u"org_rek", {col::inn, tipuch}), ElementsAre("77|ПБС", "901|ГРБС"));
    EXPECT_THAT(stored(u"protocol", {ColumnName(u"zelm")}), ElementsAre(HasSubstr("Схемы отчётов установлены")));
    validate_database(folder());
    EXPECT_TRUE(is_up_to_date());
}

// What the corrections after the schemes leave as the user had it.
TEST_F(UpdatesTest, CorrectionsAfterTheSchemesChangeOnlyWhatIsLeftEmpty) {
    constexpr TextColumn f_chet{u"f_chet"}, niveau{u"niveau"}, tipuch{u"tipuch"};
    constexpr IntColumn rasdeln{u"rasdeln"}, limit{u"limit"};
    const ColumnName voc_kons(u"voc_kons"), voc_lim(u"voc_lim");
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    // The same code as the first INN of org_rek below. For a financial body that row keeps its
    // empty tipuch, while 7701 gets ПБС.
    context.settings.qmembud.kodb_bud = "9801";
    // January starts the year without the consolidation and with the limits.
    for (const auto& [month, flags] : {std::pair(1, "F|T"), std::pair(2, "T|F")}) {
        SCOPED_TRACE(month);
        // The choice is made for a section, not for a row. Section 1 keeps its 500 and also its
        // empty second line, whereas in section 2 the line with 7 and 05 is overwritten together
        // with the empty one.
        put(u"templ75", {rasdeln, limit, niveau}, {"1|500|01", "1|0|", "2|0|", "2|7|05"});
        // Both flags start opposite to what January wants, T here and F in templ27. Month 1 turns
        // them to F and T, and month 2 leaves them alone.
        put(u"templ25", {col::str_num, col::chet, col::rasdel, voc_kons}, {"40|130405000|1|T"});
        put(u"templ27", {voc_lim}, {"F"});
        // Neither row may change its section: the first already has 2, and the second, with
        // calc_mark set and no kod, stays at 0.
        put(u"m_125", {col::chet, f_chet, col::rasdel, col::kod, col::calc_mark},
            {"130405000|130405000|2|90110102010011000110|F", "130405000|130405000|0||T"});
        put(u"org_rek", {col::inn, tipuch}, {"9801|", "7701|"});

        folder().transact([&](Transaction& change) { new_sxem1(TableEdits(folder(), change), context, month); });

        EXPECT_THAT(stored(u"templ75", {limit, niveau}), ElementsAre("500|01", "0|", "100000|02", "100000|02"));
        EXPECT_EQ(stored(u"templ25", {voc_kons}).front() + "|" + stored(u"templ27", {voc_lim}).front(), flags);
        EXPECT_THAT(stored(u"m_125", {col::rasdel}), ElementsAre("2", "0"));
        EXPECT_THAT(stored(u"org_rek", {col::inn, tipuch}), ElementsAre("9801|", "7701|ПБС"));
    }
}

// Before the schemes change, empty requisites get a row for each INN of the organisations, with the largest of each
// detail among that INN's rows, which need not all come from one row.
TEST_F(UpdatesTest, EmptyRequisitesTakeTheLargestDetailsOfEachInn) {
    const Columns details{col::inn, ColumnName(u"full_name"), ColumnName(u"okato"), ColumnName(u"kod_ppp")};
    // For INN 77 the name and kod_ppp come from the second row and the okato from the first, as
    // 46701000 is larger than 46700000. "Школа № 1" is the larger name because it continues
    // "Школа".
    put(u"org", details, {"77|Школа|46701000|", "77|Школа № 1|46700000|901", "12|Библиотека||902"});
    put(u"org_rek", {col::inn}, {});

    folder().transact([&](Transaction& change) { new_sxem(TableEdits(folder(), change)); });
    EXPECT_THAT(stored(u"org_rek", details),
                testing::UnorderedElementsAre("77|Школа № 1|46701000|901", "12|Библиотека||902"));

    // Requisites that the user has filled stay as they are.
    put(u"org_rek", details, {"77|Школа||"});
    folder().transact([&](Transaction& change) { new_sxem(TableEdits(folder(), change)); });
    EXPECT_THAT(stored(u"org_rek", details), ElementsAre("77|Школа||"));
}

// The control formulas come whole with the schemes: a folder made before a formula was delivered gets it, and a
// formula of the user's own goes with the table that it was added to.
TEST_F(UpdatesTest, TheSchemeUpdateBringsTheDeliveredControlFormulas) {
    constexpr IntColumn nin{u"nin"};
    // Brings the archives that update_schemes installs from. The year's tables are changed only
    // afterwards, to look older than the delivery.
    install_archives(files.path());
    for (const QStringView table : {u"mdk", u"mdkgod"}) {
        const Table delivered = starter_table(table);
        // The last formula is about to be removed, and back() needs a row that remains.
        ASSERT_GT(delivered.size(), 1u);
        const int last = delivered.back()[nin];
        folder().transact([&](Transaction& change) {
            Table older = delivered;
            // Matching by number takes out each row that carries it, not just the last one.
            older.erase_if([&](ConstRow row) { return row[nin] == last; });
            // The user's own formula is a copy of a delivered row, valid in its other fields,
            // under a number of its own.
            Row own = older.append(older.back());
            own[nin] = 9999;
            change.create(table, older);
        });
    }

    ASSERT_TRUE(update_schemes(context, 3));
    for (const QStringView table : {u"mdk", u"mdkgod"}) {
        const Table delivered = starter_table(table);
        // With no columns named, whole rows are compared in order, so the missing formula must be
        // back and number 9999 gone.
        EXPECT_EQ(lines_of(folder().read(table)), lines_of(delivered)) << table.toString().toStdString();
    }
}

TEST_F(UpdatesTest, ADamagedArchiveIsAFailureAndIsNotApplied) {
    const auto before = tables_of(folder());
    // A readable templ17 without rows. Were it applied before the lack of prim2 is noticed, the
    // user's scheme would be emptied, which the comparison with `before` would show.
    write_archive_of(schemes, {{"templ17", starter_table(u"templ17").structure()}});
    EXPECT_THAT(error_of([&] { update_schemes(context, 3); }), HasSubstr("prim2"));
    // Now prim2 is present but is not a table. The error must still name it, so that the two kinds
    // of damage are both traced to the right member.
    ziparc zip(schemes, ziparc::append);
    zip.add({"prim2.dbf"}, "damaged");
    zip.zipclose();
    EXPECT_THAT(error_of([&] { update_schemes(context, 3); }), HasSubstr("prim2"));
    EXPECT_TRUE(tables_of(folder()) == before);
    EXPECT_FALSE(is_up_to_date());

    // With the scheme archive gone, the reminder checked below can come only from the damaged
    // templates.
    QFile::remove(schemes);
    write_file(templates + ".zip", "damaged");
    // error_of returns "no error" when nothing was thrown, so this asks for a failure with
    // whatever text.
    EXPECT_NE(error_of([&] { update_templates(context); }), "no error");
    EXPECT_FALSE(is_up_to_date());
    EXPECT_TRUE(folder().read(u"protocol").empty());
}

// The files of the archive's sub-folders and its applied copy go in with its tables: one that cannot be written
// leaves the tables, the maps and the reminder as they were, and once it can, the same archive installs the whole of
// it.
TEST_F(UpdatesTest, ASchemeUpdateThatCannotWriteAFileChangesNothing) {
    const QString year = files.year_path();
    put(u"templ17", {col::str_num, col::k_name}, {"1|прежняя"});
    write_archive_of(schemes,
                     {{"templ17", rows_of(starter_table(u"templ17"), {col::str_num, col::k_name}, {"1|новая"})},
                      {"prim2", starter_table(u"prim2")}});
    // Appends to the archive just written, which then holds tables and sub-folder files together.
    ziparc zip(schemes, ziparc::append);
    zip.add({"Maps/a.xml"}, "новая карта");
    zip.add({"Xsd/b.xsd"}, "новая схема");
    zip.zipclose();
    write_file(make_folder(year + "/Maps") + "/a.xml", "прежняя карта");
    // A plain file by this name keeps the folder Xsd from being made. The map in Maps could be
    // written, so it has to be held back or restored.
    write_file(year + "/Xsd", "не папка");
    const auto now_in = [&](const char* file) { return QString::fromUtf8(read_file(year + u'/' + file)); };

    // A file stands where the archive has a folder, and then a folder where the applied copy must lie.
    for (const QString& in_the_way : {year + "/Xsd", year + "/sxem" + this_yy + ".zip"}) {
        SCOPED_TRACE(in_the_way.toStdString());
        // The applied copy is kept in the year folder under this name, and a folder there cannot
        // be overwritten by a file.
        if (in_the_way.endsWith(".zip")) make_folder(in_the_way);
        EXPECT_NE(error_of([&] { update_schemes(context, 3); }), "no error");
        EXPECT_THAT(stored(u"templ17", {col::k_name}), ElementsAre("прежняя"));
        EXPECT_EQ(now_in("Maps/a.xml"), "прежняя карта");
        // Nothing else may stay in the folder, such as a new map under a temporary name or a saved
        // old one.
        EXPECT_THAT(files_in(year + "/Maps"), ElementsAre("a.xml"));
        // In the first round Xsd is still the plain file. In the second nothing blocks it, so a
        // folder made during the attempt has to be gone again.
        EXPECT_FALSE(folder_exists(year + "/Xsd"));
        EXPECT_TRUE(folder().read(u"protocol").empty());
        EXPECT_FALSE(is_up_to_date());
        // QFile::remove deals with the plain file and fails on the folder, which then goes
        // recursively. The way must be clear before the next round, or both obstacles would act at
        // once.
        ASSERT_TRUE(QFile::remove(in_the_way) || QDir(in_the_way).removeRecursively());
    }

    ASSERT_TRUE(update_schemes(context, 3));
    EXPECT_THAT(stored(u"templ17", {col::k_name}), ElementsAre("новая"));
    EXPECT_EQ(now_in("Maps/a.xml"), "новая карта");
    EXPECT_EQ(now_in("Xsd/b.xsd"), "новая схема");
    EXPECT_TRUE(is_up_to_date());
}

// A template that cannot be written stops the update before any other is replaced, and the archive is not taken for
// installed.
TEST_F(UpdatesTest, TemplatesAreReplacedAllTogetherOrNotAtAll) {
    write_file(make_folder(templates) + "/f_127.xlt", "user's");
    // A folder by the template's name makes f_200.xlt unwritable. It follows f_127.xlt in the
    // archive, so a plain copy in archive order would already have replaced the user's template.
    make_folder(templates + "/f_200.xlt");
    ziparc zip(templates + ".zip", ziparc::replace);
    zip.add({"f_127.xlt"}, "delivered");
    zip.add({"f_200.xlt"}, "delivered");
    zip.zipclose();

    EXPECT_THAT(error_of([&] { update_templates(context); }), HasSubstr("f_200.xlt"));
    EXPECT_EQ(read_file(templates + "/f_127.xlt"), "user's");
    // The copy inside the template folder is what marks the archive as installed.
    EXPECT_FALSE(file_exists(templates + "/templ_" + this_yy + ".zip"));
    EXPECT_TRUE(folder().read(u"protocol").empty());
    EXPECT_FALSE(is_up_to_date());

    ASSERT_TRUE(QDir(templates + "/f_200.xlt").removeRecursively());
    update_templates(context);
    EXPECT_EQ(read_file(templates + "/f_127.xlt"), "delivered");
    EXPECT_EQ(read_file(templates + "/f_200.xlt"), "delivered");
    EXPECT_TRUE(is_up_to_date());
}

TEST_F(UpdatesTest, TemplatesReplaceTheirNamesakesOnly) {
    const QDateTime edition(QDate(2026, 1, 2), QTime(3, 4));
    // The existing template is found regardless of case and keeps its own spelling on disk.
    // own.xlt has no namesake in the archive and must survive.
    for (const char* name : {"/F_127.XLT", "/own.xlt"}) write_file(make_folder(templates) + name, "user's");
    ziparc zip(templates + ".zip", ziparc::replace);
    zip.add({"f_127.xlt", edition}, "delivered");
    zip.zipclose();

    update_templates(context);
    EXPECT_EQ(read_file(templates + "/F_127.XLT"), "delivered");
    // The installed file bears the time stored in the archive, not that of the installation. Zip
    // times count in steps of two seconds, and a full minute passes through unchanged.
    EXPECT_EQ(QFileInfo(templates + "/F_127.XLT").lastModified(), edition);
    EXPECT_EQ(read_file(templates + "/own.xlt"), "user's");
    EXPECT_TRUE(is_up_to_date());
}

// Last year's templates serve until this year's come, as long as their folder can keep the copy.
TEST_F(UpdatesTest, LastYearsTemplatesServeThisYearAndEveryRunInstallsThemAgain) {
    const QString last = files.path() + "/templ_" + two_digits(ZELMINA_YEAR - 1);
    // The path for last year's applied copy. It can be written only if the folder `last` exists,
    // which is not the case in the first run.
    const QString copy = last + "/templ_" + two_digits(ZELMINA_YEAR - 1) + ".zip";
    ziparc zip(last + ".zip", ziparc::replace);
    zip.add({"f_127.xlt", QDateTime(QDate(2025, 1, 2), QTime(3, 4))}, "last year's");
    zip.zipclose();

    update_templates(context);
    // The archive itself is there, but its copy has no folder to go to, so the message names the
    // copy and no template is installed.
    EXPECT_EQ(dialogs.messages.back(), ("Прерывание: Нет файла с шаблонами отчетных форм  \n" + copy).toStdString());
    EXPECT_FALSE(file_exists(templates + "/f_127.xlt"));

    make_folder(last);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // Set back before each run: the second run must overwrite it too, although the copy from
        // the first run already exists.
        write_file(templates + "/f_127.xlt", "user's");
        update_templates(context);
        EXPECT_EQ(read_file(templates + "/f_127.xlt"), "last year's");
        EXPECT_THAT(dialogs.messages.back(),
                    StartsWith(("Шаблоны отчетных форм установлены из файла \n" + copy + " от ").toStdString()));
    }
    EXPECT_TRUE(file_exists(copy));
    // Last year's templates do not count as this year's installation, so no copy is made under
    // this year's name.
    EXPECT_FALSE(file_exists(templates + "/templ_" + this_yy + ".zip"));
}

TEST_F(UpdatesTest, NextYearTakesSettingsOrganisationsAndChaptersAndIsReplacedOnlyFromASoundArchive) {
    constexpr IntColumn sv_id{u"sv_id"};
    constexpr TextColumn org_name{u"org_name"};
    const int year = ZELMINA_YEAR + 1;
    const QString path = year_folder_in(files.path(), year), archive = files.path() + QString("/ZE_%1.zip").arg(year);
    const auto create = [&] { return create_next_year(folder(), context.workplace, {}, year, path); };
    // The organisation below refers to this row by its id 77, while 99 refers to no row at all.
    put(u"org_sv", {col::id, col::inn}, {"77|own"});
    put(u"org", {col::inn, org_name, sv_id}, {"1| Школа\n   № 1|77", "2|Сад|99"});
    const Columns chapter{col::ved, ColumnName(u"vidb"), ColumnName(u"ved_name")};
    put(u"ved_cl", chapter, {"771|02|Министерство области"});
    // No archive of an empty base is there yet, so creation fails and must not leave a folder
    // behind.
    EXPECT_FALSE(create());
    EXPECT_FALSE(folder_exists(path));

    // The region's chapters come with the new year's classifier, the archive, and not from the year before.
    install_archives(files.path());
    // 772 comes across with its vidb 05 although it has no name. 773, with no vidb, and 774, with
    // 02 and no name, do not.
    put(u"ved_cl", chapter, {"771|02|Министерство области", "772|05|", "773||", "774|02|"});
    ASSERT_TRUE(create());
    EXPECT_THAT(check_archives(files.path(), path, ZELMINA_YEAR, year).reminders, IsEmpty());
    {
        // The block ends the life of `next` before the base at the same path is to be replaced.
        const YearFolder next(path);
        const Settings settings = load_settings(next);
        EXPECT_EQ(settings.qmembud, context.settings.qmembud);
        // The new base starts in January and points back to the folder of the year it was made
        // from, with the closing slash.
        EXPECT_EQ(std::tuple(settings.qmembase.god_bas, settings.qmembase.month_bas, settings.qmembase.puthpg_bas),
                  std::tuple(year, 1, files.year_path() + u'/'));
        // The row may get another id in the new base, so it is looked up by its INN. The
        // organisation that pointed to 77 must point to this id, and the one that pointed to the
        // absent 99 gets 0.
        const std::string level = std::to_string(*next.read(u"org_sv").first(col::id, equals(col::inn, "own")));
        EXPECT_THAT(lines_of(next.read(u"org"), {org_name, sv_id}), ElementsAre("Школа № 1|" + level, "Сад|0"));
        const auto is_own = [](ConstRow row) { return row[col::ved].startsWith("77"); };
        EXPECT_THAT(lines_of(next.read(u"ved_cl").filter(is_own), chapter),
                    ElementsAre("771|02|Министерство области", "772|05|"));
    }

    write_file(archive, "damaged");
    dialogs.will_answer("ЗАМЕНИТЬ ЕЁ ПУСТОЙ", Answer::yes);
    EXPECT_FALSE(create());
    // Consent to the replacement was given, but the old base with its two organisations outlives
    // the unreadable archive.
    EXPECT_EQ(YearFolder(path).read(u"org").size(), 2u);
    EXPECT_THAT(dialogs.messages.back(), StartsWith("Прерывание: База данных не создана\nВозможно испорчен архив"));
}

// A base that exists is replaced only whole: when a file of the new one cannot be put in, the old base keeps its
// tables and the files of its sub-folders.
TEST_F(UpdatesTest, ANextYearsBaseThatCannotBePutInWholeLeavesTheOldOne) {
    const int year = ZELMINA_YEAR + 1;
    const QString path = year_folder_in(files.path(), year), archive = files.path() + QString("/ZE_%1.zip").arg(year);
    install_archives(files.path());
    ziparc zip(archive, ziparc::append);
    // Two folders, of which the second will be blocked: the file in Akt could be replaced and must
    // nevertheless stay the accountant's.
    zip.add({"Akt/01.txt"}, "пустой акт");
    zip.add({"Sverka/02.txt"}, "пустая сверка");
    zip.zipclose();
    ASSERT_TRUE(create_next_year(folder(), context.workplace, {}, year, path));
    // From here on the base differs from the archive in a file and in a table, so a partial
    // replacement would be seen in either.
    write_file(path + "/Akt/01.txt", "акт бухгалтера");
    YearFolder(path).transact([&](Transaction& change) {
        change.create(u"org", rows_of(starter_table(u"org"), {col::inn}, {"7700000001"}));
    });
    ASSERT_TRUE(QDir(path + "/Sverka").removeRecursively());
    // The plain file stands where the archive needs the folder Sverka.
    write_file(path + "/Sverka", "не папка");

    dialogs.will_answer("ЗАМЕНИТЬ ЕЁ ПУСТОЙ", Answer::yes);
    EXPECT_FALSE(create_next_year(folder(), context.workplace, {}, year, path));
    EXPECT_THAT(dialogs.messages.back(), StartsWith("Прерывание: База данных не создана\nВозможно испорчен архив"));
    EXPECT_EQ(read_file(path + "/Akt/01.txt"), "акт бухгалтера");
    // No new or set-aside file may remain next to the old one.
    EXPECT_THAT(files_in(path + "/Akt"), ElementsAre("01.txt"));
    EXPECT_THAT(lines_of(YearFolder(path).read(u"org"), {col::inn}), ElementsAre("7700000001"));
}

// A disk that fills while the new base is written: no half-made base is left to be taken for one.
TEST_F(UpdatesTest, ANextYearsBaseLeftUnfinishedIsRemoved) {
    const int year = ZELMINA_YEAR + 1;
    const QString path = year_folder_in(files.path(), year);
    install_archives(files.path());
    // Larger than the disk can still take, which every file of the empty base is not.
    constexpr rlim_t room = 4 << 20;
    // One byte above the limit of 4194304. It is written before the limit takes effect, because
    // the limit would stop the test's own write as well.
    write_file(files.path() + u'/' + structure_archive_stem(year - 1) + ".zip", QByteArray(room + 1, 'x'));
    // Starts as true, so that only a real false from the call satisfies the check below.
    bool created = true;
    {
        // Limited to the call: leaving the block restores the limit before the results are
        // examined.
        const DiskRoom full(room);
        created = create_next_year(folder(), context.workplace, {}, year, path);
    }
    EXPECT_FALSE(created);
    EXPECT_THAT(dialogs.messages.back(), StartsWith("Прерывание: База данных не создана"));
    EXPECT_FALSE(folder_exists(path));
}

// The administrator keeps the archive of the empty base for every station; a station keeps the copy it took.
TEST_F(UpdatesTest, NextYearTakesTheArchiveFromTheAdministratorAndCleansEachNameFromItsOwnText) {
    constexpr TextColumn org_name{u"org_name"}, full_name{u"full_name"};
    const int year = ZELMINA_YEAR + 1;
    const QString path = year_folder_in(files.path(), year), name = QString("/ZE_%1.zip").arg(year);
    const QTemporaryDir administrator;
    install_archives(files.path());
    // Moves the archive away, so the administrator's folder is its only source. Afterwards it must
    // lie in both places, as it is copied and not moved.
    ASSERT_TRUE(QFile::rename(files.path() + name, administrator.path() + name));
    // Control characters vanish without leaving a space, so the tab joins "Школа" to "№ 1". Runs
    // of spaces shrink to one and the space at the end goes.
    put(u"org", {col::inn, org_name, full_name}, {"1|Школа\t№ 1|\r\nМуниципальная  школа\x01  № 1 "});

    ASSERT_TRUE(create_next_year(folder(), context.workplace, administrator.path(), year, path));
    EXPECT_TRUE(file_exists(files.path() + name));
    EXPECT_TRUE(file_exists(administrator.path() + name));
    EXPECT_THAT(lines_of(YearFolder(path).read(u"org"), {org_name, full_name}),
                ElementsAre("Школа№ 1|Муниципальная школа № 1"));
}

TEST_F(UpdatesTest, ListedOptionColumnsOutliveTheirTables) {
    const Fields list{text_field(ColumnName(u"fiel"), 20), text_field(ColumnName(u"flag"), 60)};
    // In `flag` the first name is the key and the others are the options to keep: here VOC_PRN is
    // kept for each RASDEL.
    folder().transact(
        [&](Transaction& change) { change.create(u"saveflag", table_of(list, {"templ17.dbf|RASDEL,VOC_PRN"})); });
    put(u"templ17", {col::rasdel, voc_prn}, {"1|F", "2|T"});
    mflag11(context, OptionColumns::save);
    // Stands for the newly delivered scheme. Both lines of section 2 get the saved T, and section
    // 3, which has no saved value, keeps its own.
    put(u"templ17", {col::rasdel, voc_prn}, {"1|T", "2|F", "2|F", "3|T"});
    // templ364 is not in the list, so its 9s are replaced by the standard options: 0 for section 1
    // and, for May in the second quarter, 45 for section 2.
    put(u"templ364", {col::rasdel, ColumnName(u"proc_ot")}, {"1|9", "2|9"});
    context.settings.qmembase.month_bas = 5;

    mflag11(context, OptionColumns::write_back);
    EXPECT_THAT(stored(u"templ17", {voc_prn}), ElementsAre("F", "T", "T", "T"));
    EXPECT_THAT(stored(u"templ364", {ColumnName(u"proc_ot")}), ElementsAre("0", "45"));
}

// Each kind of key: the section with the account, the line number alone, and none at all.
TEST_F(UpdatesTest, OptionColumnsComeBackByTheirKeys) {
    constexpr FlagColumn it_plan{u"it_plan"};
    const Fields list{text_field(ColumnName(u"fiel"), 20), text_field(ColumnName(u"flag"), 60)};
    folder().transact([&](Transaction& change) {
        // The comma inside STR(...) belongs to the key and must not split the list. This key joins
        // section and account, so section 2 with account 20111 is kept apart from section 1 with
        // the same account.
        change.create(u"saveflag",
                      table_of(list, {"templ10.dbf|STR(RASDEL,1,0)+CHET,VOC_PRN", "templ17.dbf|str_num,it_plan",
                                      "templ20.dbf|VOC_PRN", "templ30.dbf|", "templ40.dbf|CHET"}));
    });
    put(u"templ10", {col::rasdel, col::chet, col::str_num, voc_prn}, {"1|20111|1|T", "2|20111|2|F", "2|20112|3|T"});
    put(u"templ17", {col::str_num, it_plan}, {"100|T", "200|F"});
    put(u"templ20", {voc_prn}, {"T", "F"});
    mflag11(context, OptionColumns::save);
    // A copy is named after its table with the first letter replaced, by f where the key is the
    // line number and by q otherwise. templ30 lists no column and templ40 only CHET, so neither
    // leaves a copy.
    EXPECT_THAT(files_in(context.TmpDir(), {"?empl*.dbf"}), ElementsAre("fempl17.dbf", "qempl10.dbf", "qempl20.dbf"));

    // The delivered schemes number their lines anew; the options follow the key, not the line.
    put(u"templ10", {col::rasdel, col::chet, col::str_num, voc_prn},
        {"1|20111|7|F", "2|20111|1|T", "2|20112|2|F", "3|20111|3|F"});
    put(u"templ17", {col::str_num, it_plan}, {"200|T", "100|F", "300|T"});
    // Without a key, rows cannot be matched: all three get T, and the second saved value F is not
    // handed out by position.
    put(u"templ20", {voc_prn}, {"F", "F", "F"});
    mflag11(context, OptionColumns::write_back);
    EXPECT_THAT(stored(u"templ10", {voc_prn}), ElementsAre("T", "F", "T", "F"));
    EXPECT_THAT(stored(u"templ17", {it_plan}), ElementsAre("F", "T", "T"));
    EXPECT_THAT(stored(u"templ20", {voc_prn}), ElementsAre("T", "T", "T"));
}

// The district's lines come into the scheme of 0503487 once: a scheme that has section 9 has them already.
TEST_F(UpdatesTest, TheDistrictsLinesComeIntoTheSchemeOnce) {
    const Fields list{text_field(ColumnName(u"fiel"), 20), text_field(ColumnName(u"flag"), 60)};
    // Only the digits count: "46 701.000" leads to the table s46701000.
    context.settings.qmembud.kodra_bud = "46 701.000";
    folder().transact([&](Transaction& change) {
        change.create(u"saveflag", Table(list));
        change.create(u"s46701000",
                      rows_of(folder().structure(u"templ487"), {col::rasdel, col::str_num}, {"9|901", "9|902"}));
    });
    put(u"templ487", {col::rasdel, col::str_num}, {"1|100"});

    // In the second run the scheme already has section 9, so 901 and 902 must not appear twice.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        mflag11(context, OptionColumns::write_back);
        EXPECT_THAT(stored(u"templ487", {col::rasdel, col::str_num}), ElementsAre("1|100", "9|901", "9|902"));
    }
}

// Subtotals stay only in the expenses of the execution schemes; a body that sums budgets shows no target articles.
TEST_F(UpdatesTest, WritingBackSetsTheStandardOptionsOfTheSchemes) {
    constexpr FlagColumn voc_itog{u"voc_itog"}, voc_cst{u"voc_cst"};
    struct Case {
        int type, kind;
        Lines articles;
    };
    // Each case gives type, kind and the expected voc_cst. Type 5 loses the target articles, type
    // 4 loses them with kind 1 and keeps them with kind 3, and type 3 keeps them.
    const std::vector<Case> cases{{5, 0, {"F", "F"}}, {4, 1, {"F", "F"}}, {4, 3, {"T", "T"}}, {3, 0, {"T", "T"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << '/' << c.kind);
        // Writing back changes the tables, so each case starts from a context of its own, not from
        // the fixture's.
        DemoContext t;
        t.context.settings.qmembase.orgtyp_bas = c.type;
        t.context.settings.qmembase.vidbud_bas = c.kind;
        t.folder().transact([&](Transaction& change) {
            change.create(u"saveflag", Table{text_field(ColumnName(u"fiel"), 20), text_field(ColumnName(u"flag"), 60)});
        });
        // Expenses are section 1 in templ28... the flags cleared below show which rows lose their
        // subtotals: section 1 here and section 3 in templ27.
        t.put(u"templ28", {col::rasdel, voc_itog, voc_cst}, {"1|T|T", "2|T|T"});
        t.put(u"templ27", {col::rasdel, voc_itog}, {"2|T", "3|T"});

        mflag11(t.context, OptionColumns::write_back);
        EXPECT_THAT(lines_of(t.folder().read(u"templ28"), {voc_itog}), ElementsAre("F", "T"));
        EXPECT_EQ(lines_of(t.folder().read(u"templ28"), {voc_cst}), c.articles);
        EXPECT_THAT(lines_of(t.folder().read(u"templ27"), {voc_itog}), ElementsAre("T", "F"));
    }
}

// A table that cannot be read is passed over; the others are kept all the same.
TEST_F(UpdatesTest, AnUnreadableListedTableLeavesTheOthersSaved) {
    const Fields list{text_field(ColumnName(u"fiel"), 20), text_field(ColumnName(u"flag"), 60)};
    folder().transact([&](Transaction& change) {
        // The unreadable table comes first in the list, so a copy of templ17 proves that the work
        // went on after the failure.
        change.create(u"saveflag", table_of(list, {"edizm.dbf|KOD,K_NAME", "templ17.dbf|RASDEL,VOC_PRN"}));
    });
    put(u"templ17", {col::rasdel, voc_prn}, {"1|T"});
    write_file(files.year_path() + "/edizm.dbf", "damaged");

    mflag11(context, OptionColumns::save);
    EXPECT_THAT(files_in(context.TmpDir(), {"q*.dbf"}), testing::Contains("qempl17.dbf"));
    // edizm would have been saved under this name, and no half-written copy may be left for a
    // later write-back.
    EXPECT_THAT(files_in(context.TmpDir(), {"q*.dbf"}), testing::Not(testing::Contains("qdizm.dbf")));
    EXPECT_THAT(dialogs.notices, ElementsAre(StartsWith("Колонки таблицы EDIZM не сохранены: ")));
}

// A table that cannot be read when its columns come back keeps what it has; the others and the options are written.
TEST_F(UpdatesTest, AnUnreadableListedTableLeavesTheOthersWrittenBack) {
    const Fields list{text_field(ColumnName(u"fiel"), 20), text_field(ColumnName(u"flag"), 60)};
    folder().transact([&](Transaction& change) {
        change.create(u"saveflag", table_of(list, {"edizm.dbf|KOD,K_NAME", "templ17.dbf|RASDEL,VOC_PRN"}));
    });
    put(u"templ17", {col::rasdel, voc_prn}, {"1|T"});
    mflag11(context, OptionColumns::save);
    // Without this copy the write-back would have no reason to open edizm, and the failure would
    // not be reached.
    ASSERT_TRUE(file_exists(context.TmpDir() + "/qdizm.dbf"));
    put(u"templ17", {col::rasdel, voc_prn}, {"1|F"});
    put(u"templ364", {col::rasdel, ColumnName(u"proc_ot")}, {"2|0"});
    context.settings.qmembase.month_bas = 12;
    // Damaged only between saving and writing back, so the fault meets the second step alone.
    write_file(files.year_path() + "/edizm.dbf", "damaged");

    mflag11(context, OptionColumns::write_back);
    EXPECT_THAT(stored(u"templ17", {voc_prn}), ElementsAre("T"));
    // The standard options are set even after a failed table: December, in the fourth quarter,
    // gives 95.
    EXPECT_THAT(stored(u"templ364", {ColumnName(u"proc_ot")}), ElementsAre("95"));
    EXPECT_THAT(dialogs.notices, ElementsAre(StartsWith("Колонки таблицы EDIZM не восстановлены: ")));
}

// A station that kept no copies writes nothing back, but the account rules and the schemes get their options all
// the same: the conditions that the first rule's `voc_sput` implies, and the share of the plan that the quarter asks.
TEST_F(UpdatesTest, WritingBackWithoutCopiesStillSetsTheOptions) {
    constexpr TextColumn dk{u"dk"}, bch{u"bch"}, u1243{u"u1243"}, u123{u"u123"};
    constexpr FlagColumn voc_sput{u"voc_sput"}, voc_calc{u"voc_calc"};
    constexpr IntColumn proc_ot{u"proc_ot"};
    // The conditions are stored as text and compared exactly, so the mixed spelling of at and AT
    // matters.
    const std::string in_transit =
        "((at('510',ndnk)=0 or at('610',nd)=0) and (at('610',ndnk)=0 or at('510',nd)=0) and AT('900',ndnk)=0)";
    const std::string not_closing = "AT(\"40201900\",ndnk)=0";
    const Fields list{text_field(ColumnName(u"fiel"), 20), text_field(ColumnName(u"flag"), 60)};
    folder().transact(
        [&](Transaction& change) { change.create(u"saveflag", table_of(list, {"templ17.dbf|RASDEL,VOC_PRN"})); });
    put(u"templ17", {col::rasdel, voc_prn}, {"1|T"});
    struct Case {
        int month;
        bool spread;
        Lines sources, cash_flow;
        std::string percentage, calculated;
    };
    // The rules: a receipt, a receipt on the other side, a payment in transit on each side, a payment, another account.
    const Lines rules{"д|120211510|", "к|120221510|", "к|120212610|", "д|120222610|", "к|120211610|", "д|120101000|"};
    // With F, only the rules for 120211510 and 120212610 get a condition, the same in both
    // columns. With T, the first five get one in u1243, while in u123 the two payments in transit
    // keep the longer condition. The last account never gets one. The share is 20 in the first
    // quarter, 45 in the second and 95 in the fourth.
    const std::vector<Case> cases{
        {1, false, {in_transit, "", in_transit, "", "", ""}, {in_transit, "", in_transit, "", "", ""}, "20", "F"},
        {3, false, {in_transit, "", in_transit, "", "", ""}, {in_transit, "", in_transit, "", "", ""}, "20", "F"},
        {4,
         true,
         {not_closing, not_closing, not_closing, not_closing, not_closing, ""},
         {not_closing, not_closing, in_transit, in_transit, not_closing, ""},
         "45",
         "F"},
        {12,
         true,
         {not_closing, not_closing, not_closing, not_closing, not_closing, ""},
         {not_closing, not_closing, in_transit, in_transit, not_closing, ""},
         "95",
         "T"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        Lines stored_rules = rules;
        stored_rules.front() += c.spread ? "T" : "F";
        put(u"ndnk", {dk, bch, voc_sput}, stored_rules);
        // The 7s and the F flags are put back each month, so the values found afterwards come from
        // that month's run.
        put(u"templ364", {col::rasdel, proc_ot, voc_calc}, {"1|7|F", "2|7|F"});
        folder().transact([&](Transaction& change) {
            // Writing back removes this table. It is made anew in each round, so the removal is
            // checked for every month.
            change.create(u"m_chet725", table_of({text_field(col::chet, 20)}, {"120111000"}));
        });
        context.settings.qmembase.month_bas = c.month;

        mflag11(context, OptionColumns::write_back);
        EXPECT_EQ(stored(u"ndnk", {u1243}), c.sources);
        EXPECT_EQ(stored(u"ndnk", {u123}), c.cash_flow);
        EXPECT_THAT(stored(u"templ364", {proc_ot}), ElementsAre("0", c.percentage));
        EXPECT_THAT(stored(u"templ364", {voc_calc}), ElementsAre(c.calculated, c.calculated));
        EXPECT_THAT(stored(u"templ17", {voc_prn}), ElementsAre("T"));
        EXPECT_FALSE(folder().has(u"m_chet725"));
    }
}

}  // namespace
}  // namespace zelmina
