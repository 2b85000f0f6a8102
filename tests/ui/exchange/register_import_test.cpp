#include "ui/exchange/register_import_dialog.h"

#include <QComboBox>

#include "exchange/import/register_import.h"
#include "platform/workbook.h"
#include "support/context.h"
#include "ui/support/user.h"

namespace zelmina {
namespace {

TEST(RegisterImportWindow, ReadsTheChosenKindsWorkbook) {
    StarterContext t;
    t.put(u"xl_set", {ColumnName(u"id"), ColumnName(u"tip"), ColumnName(u"vid"), ColumnName(u"begkey")},
          {"7|6|Реестр платежей|№ п/п"});
    t.put(u"xl_comp", {ColumnName(u"set_id"), ColumnName(u"tip"), ColumnName(u"f_num"), ColumnName(u"col_num")},
          {"7|6|1|2"});
    QTemporaryDir files;
    const QString workbook = files.filePath("reestr.xls");
    const Workbook book = Workbook::create();
    book.sheet(1).write(1, 1, {{Value(u"№ п/п"_s), Value(u"Плательщик"_s)}, {Value(u"1"_s), Value(u"Школа"_s)}});
    book.save(workbook);

    RegisterImport reading(t.context, "formimp", 6);
    reading.path = workbook;
    QString archive;
    Modals modals;
    modals.will_drive("Импорт данных из таблиц Excel", [](QWidget& dialog) {
        QComboBox* kinds = dialog.findChild<QComboBox*>();
        ASSERT_EQ(kinds->count(), 2);
        kinds->setCurrentIndex(1);
        kinds->activated(1);
        press(dialog, "Импорт");
    });
    const auto rows = import_register(nullptr, reading, archive);
    ASSERT_TRUE(rows);
    EXPECT_THAT(lines_of(*rows), ElementsAre("Школа"));
    EXPECT_EQ(RegisterImport(t.context, "formimp", 6).chosen, 7);
}

}  // namespace
}  // namespace zelmina
