/*
 * Drives RegisterImport against a temporary year folder and a small workbook written to disk. The
 * fixture stores the kinds in xl_set and their field rows in xl_comp; a test then picks a kind by
 * number, gives a path and reads, and the kind's key words and field rows decide which cells come
 * back. Other tests cover a missing key word, deleting and adding kinds, and a folder that has no
 * xl_set.
 */
#include "exchange/import/register_import.h"

#include "platform/workbook.h"
#include "support/context.h"

namespace zelmina {
namespace {

class RegisterImportTest : public testing::Test, public StarterContext {
protected:
    RegisterImportTest() {
        // Row 8 has tip 4, so an import opened for 6 lists row 7 alone.
        put(u"xl_set",
            {ColumnName(u"id"), ColumnName(u"tip"), ColumnName(u"vid"), ColumnName(u"begcol"), ColumnName(u"begkey"),
             ColumnName(u"endkey")},
            {"7|6|Реестр платежей|1|№ п/п|Итого", "8|4|Другой источник|1|x|"});
        // Field 2 is stored before field 1, yet reading gives column 1 first and then column 3.
        // Column 2, the payer, has no field row, so "Школа" never appears in the result.
        put(u"xl_comp",
            {ColumnName(u"set_id"), ColumnName(u"tip"), ColumnName(u"f_num"), ColumnName(u"col_num"),
             ColumnName(u"f_typ")},
            {"7|6|2|3|N", "7|6|1|1|C"});
        const Workbook book = Workbook::create();
        book.sheet(1).write(1, 1,
                            {{Value(u"Реестр"_s), {}, {}},
                             {Value(u"№ п/п"_s), Value(u"Плательщик"_s), Value(u"Сумма"_s)},
                             {Value(u"1"_s), Value(u"Школа"_s), Value(1234.5_dec)},
                             {Value(u"Итого"_s), {}, Value(1234.5_dec)}});
        book.save(workbook);
    }

    // Must stay declared before the path below, whose initializer calls it; members are
    // initialized in declaration order.
    QTemporaryDir files;
    const QString workbook = files.filePath("reestr.xls");
};

TEST_F(RegisterImportTest, ReadsTheKindsColumnsAndRemembersTheChoice) {
    RegisterImport reading(context, "formimp", 6);
    ASSERT_EQ(reading.kinds().size(), 1);
    EXPECT_EQ(reading.kinds().front().name, "Реестр платежей");
    reading.chosen = 7;
    reading.path = files.filePath("reestr.txt");
    EXPECT_FALSE(reading.has_usable_path());
    reading.path = workbook;
    const Table rows = reading.read();
    // Reading starts below the "№ п/п" row, which drops the title and the headings, and includes
    // the row of the end key word.
    EXPECT_THAT(lines_of(rows), ElementsAre("1|             1234.50", "Итого|             1234.50"));
    reading.remember();

    const RegisterImport again(context, "formimp", 6);
    EXPECT_EQ(again.chosen, 7);
    EXPECT_EQ(again.path, workbook);
}

// A key word that is not in the sheet stops the reading; this window names a missing end in its own words.
TEST_F(RegisterImportTest, SaysWhichKeyWordIsMissing) {
    // Each kind lacks just one key word: the sheet has "№ п/п" but no "Всего" for kind 7, and
    // "Итого" but no "Номер" for kind 9.
    put(u"xl_set",
        {ColumnName(u"id"), ColumnName(u"tip"), ColumnName(u"vid"), ColumnName(u"begcol"), ColumnName(u"begkey"),
         ColumnName(u"endkey")},
        {"7|6|Без конца|1|№ п/п|Всего", "9|6|Без начала|1|Номер|Итого"});
    RegisterImport reading(context, "formimp", 6);
    reading.path = workbook;
    reading.chosen = 7;
    EXPECT_THAT(error_of([&] { reading.read(); }), testing::StartsWith("ключевое слово конца не найдено\n«Всего»"));
    reading.chosen = 9;
    EXPECT_THAT(error_of([&] { reading.read(); }), testing::StartsWith("Ключевое слово начала не найдено\n«Номер»"));
}

TEST_F(RegisterImportTest, DeletesAKindOnlyWhenTheUserAgrees) {
    RegisterImport reading(context, "formimp", 6);
    reading.chosen = 7;
    dialogs.will_answer("Удалить настройки отчета 'Реестр платежей'?", Answer::no);
    reading.delete_chosen();
    EXPECT_EQ(reading.kinds().size(), 1);
    dialogs.will_answer("Удалить настройки отчета 'Реестр платежей'?", Answer::yes);
    reading.delete_chosen();
    EXPECT_EQ(reading.chosen, 0);
    EXPECT_TRUE(reading.kinds().empty());
    EXPECT_EQ(folder().read(u"xl_comp").size(), 2);  // its field rows stay

    // A new kind takes a number no row of the table has had: the delivered maps' numbers count too.
    const int added = reading.add_kind("Новый реестр");
    // Field rows with set_id 7 are still stored, so a new kind numbered 7 would match the deleted
    // kind's fields.
    EXPECT_GT(added, 8);
    EXPECT_EQ(reading.chosen, added);
    EXPECT_EQ(reading.chosen_kind()->name, "Новый реестр");
}

// A year folder without the kinds' table gets one with the first kind that is added.
TEST(RegisterImportKinds, AKindAddedWithoutTheTableMakesIt) {
    // Uses its own context because the fixture's constructor would write xl_set.
    StarterContext t;
    t.context.folder().transact([](Transaction& change) { change.remove_file(u"xl_set.dbf"_s); });
    ASSERT_FALSE(t.context.folder().has(u"xl_set"));
    RegisterImport reading(t.context, "formimp", 6);
    EXPECT_TRUE(reading.kinds().empty());
    const int id = reading.add_kind("Реестр платежей");
    EXPECT_GT(id, 0);
    EXPECT_EQ(reading.chosen, id);
    // With the columns that the import's map reads.
    const Table kinds = t.context.folder().read(u"xl_set");
    for (const char16_t* column : {u"repkey", u"n_sheet", u"begkey", u"endkey", u"nvers", u"sposob", u"kodb"}) {
        EXPECT_TRUE(kinds.has(ColumnName(column))) << QString::fromUtf16(column).toStdString();
    }
    ASSERT_EQ(reading.kinds().size(), 1);
    EXPECT_EQ(reading.kinds().front().name, "Реестр платежей");
}

}  // namespace
}  // namespace zelmina
