/*
 * Checks both directions of the ledger exchange: peredach packs the vedom1 rows of a chosen
 * organisation into an archive as vedomv.dbf, and priem unpacks such an archive into vedom1 and
 * sets the organisation ids from the directory. The fixture fills the directory tables org and
 * org_sv, and sent builds an archive by hand, so that receiving is tested without peredach. Both
 * functions report through dialogs.messages, which the tests compare with the expected texts.
 */
#include "exchange/package/ledger_transfer.h"

#include "app/organisations.h"
#include "platform/zip.h"
#include "storage/dbf.h"
#include "support/context.h"

namespace zelmina {
namespace {

const TextColumn korg{u"korg"}, org_name{u"org_name"}, full_name{u"full_name"};
const AmountColumn sumst{u"sumst"}, sumst1{u"sumst1"};
// In org this holds the id of the org_sv row the organisation belongs to; 0 means it belongs to
// none.
const ColumnName sv_id{u"sv_id"};

// Each line gives the fields in the order declared here, split by bars:
// "7700000002|БД|2|Вторая|0|30.5" has 0 in sumst and 30.5 in sumst1.
Table documents(const Lines& lines) {
    return table_of({text_field(col::inn, 12), text_field(col::plat_mark, 30), integer_field(col::org_id),
                     text_field(korg, 40), amount_field(sumst), amount_field(sumst1)},
                    lines);
}

struct LedgerTransfer : testing::Test, StarterContext {
    LedgerTransfer() {
        // peredach is given no month, so the extension .05 of the file it writes comes from this
        // setting.
        context.settings.qmembase.month_bas = 5;
        // Three schools of one budget level, and a school of its own.
        put(u"org_sv", {col::id, col::inn, org_name}, {"7|9801777777|Культура"});
        put(u"org", {col::id, col::inn, col::plat_mark, org_name, sv_id},
            {"1|7700000001|БД|Первая|7", "2|7700000002|БД|Вторая|7", "3|7700000003|БД|Третья|7",
             "4|7700000004|БД|Своя|0"});
    }

    // The id must be in the directory, since the result of find is dereferenced unchecked. The
    // organisation is returned by value because the directory ends with the call.
    Organisation chosen(int id) const {
        const Organisations directory(folder());
        return *directory.find(id);
    }
    QString export_folder() const { return make_folder(files.path() + "/out"); }

    // The documents as a transfer file of the INN's level would bring them.
    QString sent(const QString& inn, const Table& rows) const {
        const QString table = resolve_path(context.TmpDir(), "vedomv.dbf");
        write_dbf(table, rows);
        // Drops the first two digits of the INN and takes the next eight: 9801777777 gives
        // 01777777.05. priem has to arrive at the same name from its INN and month.
        const QString file = resolve_path(export_folder(), inn.mid(2, 8) + ".05");
        ziparc archive(file, ziparc::replace);
        archive.zipfile(table);
        // The archive is closed before the path is returned, as priem opens the file next.
        archive.zipclose();
        return file;
    }

    // Reads the table from disk at each call, so it shows what priem has just written.
    Table ledger() const { return read_dbf(resolve_path(folder().path(), "vedom1.dbf")); }
};

TEST_F(LedgerTransfer, ABudgetLevelSendsTheDocumentsOfAllItsMembersUnderItsOwnInn) {
    write_dbf(
        resolve_path(folder().path(), "vedom1.dbf"),
        documents({"7700000001|БД|1|Первая|100|0", "7700000002|БД|2|Вторая|0|30.5", "7700000003|БД|3|Третья|0.01|0",
                   "7700000004|БД|4|Своя|999|0", "7799999999|БД|0|Чужая|5|0", "7700000002|БД|2|Вторая|1000|0"}));
    // A document deleted in the ledger is not sent.
    folder().transact([](Transaction& change) {
        // The sum 1000 occurs in one row. Were that row still sent, the control sum would be
        // 1069.51 and its INN would be listed twice.
        change.erase(u"vedom1", {.where = [](ConstRow row) { return row[sumst] == Decimal(1000); }});
    });
    // School 2 belongs to level 7, so schools 1, 2 and 3 go together, in a file named from the
    // level's INN 9801777777. School 4 has no level and goes alone under its own INN. The document
    // of 7799999999 is in neither file.
    const struct {
        int chosen;
        QString file;
        std::vector<std::string> inns;
        std::string message;
    } cases[] = {
        // 100.00 - 30.50 + 0.01
        {2, "01777777.05", {"7700000001", "7700000002", "7700000003"}, "Контрольная сумма 69.51"},
        {4, "00000004.05", {"7700000004"}, "Контрольная сумма 999.00"},
    };
    for (const auto& each : cases) {
        const QString file = peredach(context, {chosen(each.chosen)}, export_folder());
        EXPECT_EQ(file, resolve_path(export_folder(), each.file));
        // The message shows the whole path in capitals, while the returned path keeps its case.
        EXPECT_EQ(dialogs.messages.back(),
                  each.message + ": Файл " + file.toUpper().toStdString() + " готов для передачи");
        ASSERT_THAT(zip_list(file), testing::SizeIs(1));
        EXPECT_EQ(zip_list(file).front().name, "vedomv.dbf");
        // Each case unpacks into a folder of its own, in2 or in4, so the second cannot read the
        // table left by the first.
        const QString received = make_folder(files.path() + "/in" + QString::number(each.chosen));
        unzip(file, received);
        EXPECT_THAT(lines_of(read_dbf(received + "/vedomv.dbf"), {col::inn}), testing::ElementsAreArray(each.inns));
    }
}

TEST_F(LedgerTransfer, NothingIsSentWithoutOneKnownOrganisationAFolderAndALedger) {
    // Has an INN that is not in the directory and otherwise default fields; it is refused with the
    // same message as an empty choice.
    Organisation stranger;
    stranger.inn = "7799999999";
    EXPECT_EQ(peredach(context, {}, export_folder()), "");
    // Two organisations are refused even though both belong to the same level.
    EXPECT_EQ(peredach(context, {chosen(1), chosen(2)}, export_folder()), "");
    EXPECT_EQ(peredach(context, {stranger}, export_folder()), "");
    // A folder of blanks counts as no folder.
    EXPECT_EQ(peredach(context, {chosen(1)}, " "), "");
    // The choice and the folder are good here; what is lacking is vedom1.dbf, which this test
    // never writes.
    EXPECT_EQ(peredach(context, {chosen(1)}, export_folder()), "");
    EXPECT_THAT(dialogs.messages,
                ElementsAre("Возврат: Не выбрана организация!", "Возврат: Не выбрана организация!",
                            "Возврат: Не выбрана организация!", "Установите путь для экспорта данных!",
                            "Выход: Нет файла с оперативными документами"));
    // A refusal must leave no archive behind, not even an empty one.
    EXPECT_THAT(QDir(export_folder()).entryList(QDir::Files), IsEmpty());
}

TEST_F(LedgerTransfer, ReceivedDocumentsTakeTheIdsOfTheirOrganisations) {
    // The first names its school under a stale id; the stranger is not in the directory and keeps what it came with.
    const Table rows = documents({"7700000001|БД|41|Первая|100|0", "7799999999|БД|42|Чужая|5|0"});
    sent("9801777777", rows);
    // The INN and month 5 lead to the 01777777.05 that sent has just written.
    ASSERT_TRUE(priem(context, export_folder(), "9801777777", 5));
    EXPECT_EQ(dialogs.messages.back(), "ОК: Выполнен импорт данных из базы УФ.");
    EXPECT_THAT(lines_of(ledger(), {col::inn, col::org_id, sumst}), ElementsAre("7700000001|1|100", "7799999999|42|5"));
    // The directory still has its four rows: when it is not empty, an unknown INN adds no
    // organisation.
    EXPECT_EQ(folder().read(u"org").size(), 4u);
}

TEST_F(LedgerTransfer, AnEmptyDirectoryGetsAnOrganisationForEachInnAndKindOfSupport) {
    put(u"org", {col::id}, {});
    // They come as the sender's ledger had them; the directory takes them by INN and kind, each named as its last
    // document names it.
    sent("7700000001", documents({"7700000002|БД|9|Сад|4|0", "7700000001|ПДД|9|Школа|2|0", "7700000001|БД|9|Школа|1|0",
                                  "7700000001|БД|9|Школа №1|3|0"}));
    ASSERT_TRUE(priem(context, export_folder(), "7700000001", 5));

    const Table directory = folder().read(u"org");
    // Four documents make three organisations, because the same INN with БД and with ПДД counts as
    // two. They stand by INN and kind, not in the order of arrival, and Школа №1 replaces the
    // earlier Школа.
    EXPECT_THAT(lines_of(directory, {col::inn, col::plat_mark, org_name, full_name}),
                ElementsAre("7700000001|БД|Школа №1|Школа №1", "7700000001|ПДД|Школа|Школа", "7700000002|БД|Сад|Сад"));
    for (ConstRow document : ledger()) {
        // The INN alone would match two rows for 7700000001, so the kind is compared as well.
        const auto owner = directory.find([&](ConstRow row) {
            return row[col::inn] == document[col::inn] && row[col::plat_mark] == document[col::plat_mark];
        });
        ASSERT_TRUE(owner);
        EXPECT_EQ(int(document[col::org_id]), int((*owner)[col::id])) << document[sumst].to_string().toStdString();
        // 9 is the id every document arrived with, so finding it here would mean that the sender's
        // id was kept.
        EXPECT_NE(int(document[col::org_id]), 9);
    }
}

TEST_F(LedgerTransfer, NothingIsReceivedWithoutAFolderAFileOrItsTable) {
    // A ledger that already exists shows at the end whether a failed import touched it.
    write_dbf(resolve_path(folder().path(), "vedom1.dbf"), documents({"7700000001|БД|1|Первая|100|0"}));
    EXPECT_FALSE(priem(context, "", "9801777777", 5));
    EXPECT_FALSE(priem(context, export_folder(), "9801777777", 5));
    // The name is the one priem looks for, so the archive is found, and the import fails because
    // it holds no vedomv.dbf.
    ziparc archive(resolve_path(export_folder(), "01777777.05"), ziparc::replace);
    archive.add({"readme.txt"}, "no ledger here");
    archive.zipclose();
    EXPECT_FALSE(priem(context, export_folder(), "9801777777", 5));
    EXPECT_THAT(dialogs.messages, ElementsAre("Прервать: Не указан путь для поиска", "Возврат: Нет файла архива",
                                              "Возврат: Импорт данных не состоялся."));
    // After three refusals the ledger still has its one row with the sum 100.
    EXPECT_THAT(lines_of(ledger(), {col::inn, sumst}), ElementsAre("7700000001|100"));
}

}  // namespace
}  // namespace zelmina
