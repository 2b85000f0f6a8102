/*
 * Builds a working folder and a year folder out of small memory-variable files and checks what
 * memprg makes of them. Values come in layers: defaults, then the working folder's zemem.mem, then
 * the files of the year folder, while the year is taken from the folder's name and the month from
 * the date passed in. Each test writes into its own temporary folder, so nothing carries over
 * between them.
 */
#include "app/old_settings.h"

#include <QTemporaryDir>
#include "storage/paths.h"
#include "support/memory_files.h"
#include "support/tables.h"

namespace zelmina {
namespace {

TEST(OldSettings, LaterFilesReplaceEarlierOnesAndTheFolderNamesTheYear) {
    const QTemporaryDir work;
    const QString folder = make_folder(work.filePath("ze2015"));
    const QDate today(2026, 4, 1);
    // No settings file exists yet: the year comes from the name alone, and 2009 comes out as 2011.
    EXPECT_EQ(memprg(work.path(), "ze2009", today).qmembase.god_bas, 2011);

    const double three = 3;
    write_file(work.filePath("zemem.mem"), memory_text("MEMGOD", u"2014") + memory_text("MEMINN", u"7701") +
                                               memory_text("MEMNAME", u"Общее") + '\x1a');
    write_file(folder + "/BASEMEM.MEM",
               memory_text("MEMBASENAME", u"Школа") +
                   memory_variable("MEMBASETYPE", 'N', {reinterpret_cast<const char*>(&three), 8}));
    write_file(folder + "/m33prik.mem", memory_text("M33TEXT1", u"1027700000001"));

    // 2015 from the folder's name beats MEMGOD 2014, "Школа" replaces "Общее", and type 3 gives
    // chief_administrator.
    Settings expected;
    expected.qmembase.month_bas = 4;
    expected.qmembase.god_bas = 2015;
    expected.qmembase.isklpg_bas = 0;
    expected.qmembase.orgtyp_bas = int(OrganisationType::chief_administrator);
    expected.qmembud.name_bud = "Школа";
    expected.qmembud.inn_bud = "7701";
    expected.qmembux.ogrn_bux = "1027700000001";
    EXPECT_TRUE(memprg(work.path(), folder, today) == expected);

    // Cut three bytes short, the file must raise an error that names it.
    write_file(folder + "/m33prik.mem", memory_text("M33TEXT1", u"1027700000001").chopped(3));
    EXPECT_THAT(error_of([&] { memprg(work.path(), folder, today); }), HasSubstr("m33prik.mem"));
}

// The working folder's file serves every year: what it holds of a year's own values does not reach another year,
// and the requisites common to all years are taken as they stand before the year's own file is read.
TEST(OldSettings, AYearStartsFromTheDefaultsAndTheCommonRequisites) {
    const QTemporaryDir work;
    const QString folder = make_folder(work.filePath("ze2015"));
    const double three = 3;
    write_file(work.filePath("zemem.mem"),
               memory_text("MEMNAME", u"Общее") + memory_text("MEMBASENAME", u"Чужая") +
                   memory_variable("MEMBASETYPE", 'N', {reinterpret_cast<const char*>(&three), 8}) + '\x1a');
    // The year's MEMNAME loses to the common one, while its MEMBASEINN is taken.
    write_file(folder + "/BASEMEM.MEM", memory_text("MEMNAME", u"Годовое") + memory_text("MEMBASEINN", u"7702"));

    const Settings found = memprg(work.path(), folder, QDate(2026, 4, 1));
    EXPECT_EQ(found.qmembase.orgtyp_bas, 1);
    EXPECT_EQ(found.qmembud.name_bud, "Общее");
    EXPECT_EQ(found.qmembud.inn_bud, "7702");
}

}  // namespace
}  // namespace zelmina
