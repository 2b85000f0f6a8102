#include "app/old_settings.h"

#include <QTemporaryDir>
#include "base/code_page.h"
#include "storage/paths.h"
#include "support/tables.h"

namespace zelmina {
namespace {

QByteArray variable(const QByteArray& name, char type, const QByteArray& value) {
    const bool long_name = name.size() > 10;
    QByteArray header = (long_name ? QByteArray() : name).leftJustified(32, '\0');
    header[11] = long_name ? char(std::tolower(type)) : type;
    header[16] = char(value.size());
    return header + (long_name ? QByteArray(1, char(name.size())) + '\0' + name : QByteArray()) + value;
}

QByteArray text(const QByteArray& name, QStringView value) {
    return variable(name, 'C', encode(value, CodePage::windows_1251) + '\0');
}

TEST(OldSettings, LaterFilesReplaceEarlierOnesAndTheFolderNamesTheYear) {
    const QTemporaryDir work;
    const QString folder = make_folder(work.filePath("ze2015"));
    const QDate today(2026, 4, 1);
    EXPECT_EQ(memprg(work.path(), "ze2009", today).qmembase.god_bas, 2011);

    const double three = 3;
    write_file(work.filePath("zemem.mem"),
               text("MEMGOD", u"2014") + text("MEMINN", u"7701") + text("MEMNAME", u"Общее") + '\x1a');
    write_file(folder + "/BASEMEM.MEM", text("MEMBASENAME", u"Школа") +
                                            variable("MEMBASETYPE", 'N', {reinterpret_cast<const char*>(&three), 8}));
    write_file(folder + "/m33prik.mem", text("M33TEXT1", u"1027700000001"));

    Settings expected;
    expected.qmembase.month_bas = 4;
    expected.qmembase.god_bas = 2015;
    expected.qmembase.isklpg_bas = 0;
    expected.qmembase.orgtyp_bas = int(OrganisationType::chief_administrator);
    expected.qmembud.name_bud = "Школа";
    expected.qmembud.inn_bud = "7701";
    expected.qmembux.ogrn_bux = "1027700000001";
    EXPECT_TRUE(memprg(work.path(), folder, today) == expected);

    write_file(folder + "/m33prik.mem", text("M33TEXT1", u"1027700000001").chopped(3));
    EXPECT_THAT(error_of([&] { memprg(work.path(), folder, today); }), HasSubstr("m33prik.mem"));
}

}  // namespace
}  // namespace zelmina
