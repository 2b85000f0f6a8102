/*
 * Checks write_tax_service_files from the tables it reads to the files and messages it leaves. The
 * fixture writes the organisation's row, an XML description per form and an empty template into
 * the context's folders; a test then fills fil_fns, writes dbf tables into the data folder and
 * starts a run, so describe and data_table have to come before run. The returned Sent carries
 * done, files and messages, and the XML itself is read back from the outbox. Settings and both
 * folders last for one test, so several runs within a test meet each other's files.
 */
#include <QDir>
#include <QFile>

#include "exchange/export/converter_call.h"
#include "exchange/export/tax_service_files.h"
#include "platform/xml.h"
#include "storage/dbf.h"
#include "support/context.h"

namespace zelmina {
namespace {

// The first line holds columns of fil_fns, the two below it columns of org_rek.
const ColumnName imf1{u"imf1"}, imf2{u"imf2"}, shablon{u"shablon"}, shablonuf{u"shablonuf"};
const ColumnName kpp{u"kpp"}, priznak{u"priznak"}, famil1{u"famil1"}, name1{u"name1"}, zelmec1{u"zelmec1"};
const ColumnName okpo{u"okpo"}, full_name{u"full_name"}, mail1{u"mail1"};

class TaxServiceFiles : public testing::Test, public StarterContext {
protected:
    TaxServiceFiles() {
        // The month decides the date in the file names and in ДатаОтч: the first day of the month
        // after it. Month 12 gives 0101 of context.year() + 1, which is why the expected names
        // below carry the next year, while month 3 gives 0401 of the same year.
        context.settings.qmembase.month_bas = 12;
        settings.recipient = "2Z";
        settings.final_recipient = "2Z1";
        // This typed date ends up in ДатаДок as 05.02.2027. It is independent of the report's
        // date, which comes from the month in the context.
        settings.year = 2027;
        settings.month = 2;
        settings.day = 5;
        // The cells follow the column list, and the empty one at the end is mail1, hence the empty
        // E-mail expected later. The sign mark is 2 here although the files are expected to say 1
        // or 3, which shows that ПрПодп is not copied from this row.
        put(u"org_rek", {col::inn, kpp, priznak, famil1, name1, zelmec1, okpo, full_name, mail1},
            {"9801000023|980101001|2|Иванова|Анна|Петровна|123|Школа № 1|"});
        make_folder(data.path());
        make_folder(outbox.path());
        // One page of one column, under the report's element "Отч".
        for (const char* form : {"779", "769", "710", "730", "130", "721"}) {
            // The name has to equal the fourth column of fil_fns: t779 there leads to t779.xml
            // here. The table d.dbf is a stem that gets the run's suffix before its dot, so
            // f779_14 reads d4.dbf and f769_122 reads d22.dbf.
            write_file(resolve_path(context.BasePath(), u"t"_s + form + ".xml"),
                       "<r><pages tagname=\"Отч\"><p number=\"1\" tagname=\"Стр\"><table tablename=\"d.dbf\"/>"
                       "<fields tagnamefield=\"\"><f num=\"1\" fieldname=\"А\" type=\"C\" tablefieldname=\"a\"/>"
                       "</fields></p></pages></r>");
        }
        write_file(resolve_path(context.BasePath(), "XMLTMPLT_FNS.xml"),
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Файл/>\n");
    }

    // Rows of fil_fns: aliases, table, kinds of support, description, schema.
    void describe(const Lines& rows) { put(u"fil_fns", {imf1, imf2, col::plat_mark, shablon, shablonuf}, rows); }
    // The name is given with its suffix and without the extension. Empty rows still make a table,
    // which differs from a table that is not there at all.
    void data_table(const QString& name, const Lines& rows) const {
        write_dbf(data.filePath(name + ".dbf"), table_of({text_field(ColumnName(u"a"), 5)}, rows));
    }
    // Leaves clash at its default, under which a second file of the same name in one run is
    // refused; the test of the next file number calls the exporter itself for that reason.
    Sent run(const QStringList& forms) {
        return write_tax_service_files(
            context, settings,
            {.folder = outbox.path(), .inn = "9801000023", .forms = forms, .data_folder = data.path()});
    }
    XmlNode root_of(const QString& file) const { return XmlDocument::load(outbox.filePath(file)).root(); }

    TaxFileSettings settings;
    QTemporaryDir data, outbox;
};

TEST_F(TaxServiceFiles, AFileForEachTableOfTheChosenFormsNamedByItsRecipientsAndPeriod) {
    // f721 is described as well but not among the forms of the run, so the folder listing below
    // must not show a file for it.
    describe({"f779|f779_14|ГМЗ|t779|NO_BOUCHR_1_779", "f769|f769_122|ПДД|t769|NO_BOUCHR_1_769",
              "f710|f710_||t710|NO_BOUCHR_1_710", "f721|f721_4|ГМЗ|t721|NO_BOUCHR_1_721"});
    data_table("d4", {"1"});   // 0503779 of its kind 4
    data_table("d22", {"2"});  // 0503769: credit, of the kind of support 2
    data_table("d", {"3"});    // 0503710, not split by kind
    const Sent sent = run({"b_779", "b_7691", "b_710"});
    // The parts are recipient, final recipient, INN joined with KPP, the report's date and the
    // file number. What stands before them is the schema's name up to its _1, then the kind of
    // support and, for 0503769, the kind of debt: .2.2 here.
    const QString inn_kpp = "_2Z_2Z1_9801000023980101001_" + QString::number(context.year() + 1) + "0101_1";
    // The message lists the files in the order of their table names, f710_, f769_122, f779_14, and
    // not in the order the forms were chosen, where 779 comes first.
    const QStringList files{"NO_BOUCHR" + inn_kpp + ".xml", "NO_BOUCHR.2.2" + inn_kpp + ".xml",
                            "NO_BOUCHR.4" + inn_kpp + ".xml"};
    ASSERT_TRUE(sent.done);
    EXPECT_EQ(sent.messages.back().text, "В папке " + outbox.path() + " готовы отчеты: \n" + files.join(u'\n') + u'\n');
    // The folder is listed by name, where a dot sorts before an underscore, so the list has to be
    // sorted before the comparison. Equality also proves that nothing else was left in the outbox.
    QStringList sorted = files;
    sorted.sort();
    EXPECT_EQ(QDir(outbox.path()).entryList(QDir::Files, QDir::Name), sorted);

    // The report of December is dated by the first day of the next year; the document by the day typed.
    const XmlNode cash = root_of(files[2]);
    EXPECT_EQ(cash.attribute("ВерсФорм"), "5.04");
    EXPECT_EQ(cash.attribute("ИдФайл"), "1");
    EXPECT_EQ(cash.attribute("xsi:noNamespaceSchemaLocation"), "NO_BOUCHR_1_779.xsd");
    const XmlNode document = cash.child("Документ");
    EXPECT_EQ(document.attribute("КНД"), "0503779");
    EXPECT_EQ(document.attribute("ДатаДок"), "05.02.2027");
    EXPECT_EQ(document.attribute("ОтчетГод"), QString::number(context.year()));
    EXPECT_EQ(document.child("СвНП").attribute("ОКПО"), "123");
    EXPECT_EQ(document.child("СвНП").child("НПЮЛ").attribute("НаимОрг"), "Школа № 1");
    // Whoever signs, the head is named, as the head.
    EXPECT_EQ(document.child("Подписант").attribute("ПрПодп"), "1");
    EXPECT_EQ(document.child("Подписант").attribute("E-mail"), "");
    EXPECT_EQ(document.child("Подписант").child("ФИО").attribute("Отчество"), "Петровна");
    const XmlNode report = document.child("Отч");
    EXPECT_EQ(report.attribute("ДатаОтч"), u"01.01.%1"_s.arg(context.year() + 1));
    EXPECT_EQ(report.attribute("ВидДеят"), "4");
    EXPECT_EQ(report.child("Стр").child("НомСчет").attribute("А"), "1");

    const XmlNode debts = root_of(files[1]).child("Документ").child("Отч");
    EXPECT_EQ(debts.attribute("ВидЗдлж"), "2");
    EXPECT_EQ(debts.attribute("ВидДеят"), "2");  // by org_vbd

    // The second run goes into the same outbox; its file has another date in its name, so it does
    // not meet the December file. The report's element is СпрЗаклСч although the description says
    // Отч, because the 0503710 writer uses a tag of its own.
    context.settings.qmembase.month_bas = 3;
    run({"b_710"});
    const QString march = "NO_BOUCHR_2Z_2Z1_9801000023980101001_" + QString::number(context.year()) + "0401_1.xml";
    EXPECT_EQ(root_of(march).child("Документ").child("СпрЗаклСч").attribute("ДатаОтч"),
              u"01.04.%1"_s.arg(context.year()));
}

TEST_F(TaxServiceFiles, TheCashBalancesNumberTheirKindOfSupportByItsLettersTheOtherFormsByTheDictionary) {
    // The dictionary's numbers differ on purpose from those the letters give. 0503779 must still
    // write 3 for ВР and 4 for ГМЗ, not 9 and 8, whereas 0503769 must take the 5 that stands here
    // for ПДД.
    put(u"org_vbd", {col::plat_mark, ColumnName(u"vbd")}, {"ВР|9", "ГМЗ|8", "ПДД|5"});
    describe({"f779|f779_13|ВР|t779|NO_BOUCHR_1_779", "f779|f779_14|ГМЗ|t779|NO_BOUCHR_1_779",
              "f769|f769_122|ПДД|t769|NO_BOUCHR_1_769"});
    for (const char* table : {"d3", "d4", "d22"}) data_table(table, {"1"});
    ASSERT_TRUE(run({"b_779", "b_7691"}).done);
    const QString owner_and_period =
        "_2Z_2Z1_9801000023980101001_" + QString::number(context.year() + 1) + "0101_1.xml";
    // Opening the file by its part already checks the number in the name, and the returned ВидДеят
    // checks that the same number went inside. For .5.2 the first digit is the kind of support and
    // the second the kind of debt.
    const auto funding = [&](const QString& part) {
        return root_of("NO_BOUCHR" + part + owner_and_period).child("Документ").child("Отч").attribute("ВидДеят");
    };
    EXPECT_EQ(funding(".3"), "3");
    EXPECT_EQ(funding(".4"), "4");
    EXPECT_EQ(funding(".5.2"), "5");
}

TEST_F(TaxServiceFiles, TheFormsVersionAndTheSignerFollowTheForm) {
    // The schemas start differently, so the four files cannot share a name. Rows with ГМЗ get .4
    // in their file name, while those with an empty mark get no such part.
    describe({"f730|f730_|ГМЗ|t730|NO_A730_1", "f130|f130_||t130|NO_A130_1", "f721|f721_|ГМЗ|t721|NO_A721_1",
              "f710|f710_||t710|NO_A710_1"});
    data_table("d", {"1"});
    data_table("d_", {"1"});
    ASSERT_TRUE(run({"b_730", "f_130", "b_721", "b_710"}).done);
    // Joins version and sign into one text, so "5.03 3" for 0503130 reads as version 5.03 signed
    // with 3. The same organisation row serves all four forms, so the differences come from the
    // form.
    const auto written = [&](const QString& prefix) {
        const QString file =
            prefix + "_2Z_2Z1_9801000023980101001_" + QString::number(context.year() + 1) + "0101_1.xml";
        const XmlNode root = root_of(file);
        return root.attribute("ВерсФорм") + u' ' + root.child("Документ").child("Подписант").attribute("ПрПодп");
    };
    EXPECT_EQ(written("NO_A730.4"), "5.05 1");
    EXPECT_EQ(written("NO_A721.4"), "5.05 1");
    EXPECT_EQ(written("NO_A130"), "5.03 3");
    EXPECT_EQ(written("NO_A710"), "5.04 1");
}

TEST_F(TaxServiceFiles, TheBalanceNamesItsBudgetAndTheFileTheProgramsDate) {
    describe({"f130|f130_||t130|NO_A130_1"});
    data_table("d", {"1"});
    // The program's version is taken from the modification time of the file zelm plus the two last
    // digits of the year in the work folder. 15 March 2019 becomes 19.3, with no leading zero in
    // the month.
    QFile program(context.WorkDir() + u"/zelm%1"_s.arg(context.year() % 100));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // Qt sets a file's time only while the file is open, so this has to stand before close.
    // Nothing is written to it, so closing does not bring a newer time.
    ASSERT_TRUE(program.setFileTime(QDateTime(QDate(2019, 3, 15), QTime(12, 0)), QFileDevice::FileModificationTime));
    program.close();
    struct Case {
        int type, kind;
        QString budget;
    };
    // The budget's name depends on both numbers: type 4 has a name with kind 2 and none with kind
    // 5. Where no name is found the attribute holds a single space, not an empty text.
    const Case cases[] = {{1, 6, "федеральный бюджет"},
                          {3, 1, "бюджет субъекта"},
                          {4, 2, "бюджет муниципального района"},
                          {4, 5, " "},
                          {5, 1, " "},
                          {0, 1, " "}};
    for (const Case& c : cases) {
        context.settings.qmembase.orgtyp_bas = c.type;
        context.settings.qmembase.vidbud_bas = c.kind;
        // Each pass writes the same file name. That works because a name counts as taken only
        // within one run, and a file left by an earlier run is replaced.
        ASSERT_TRUE(run({"f_130"}).done);
        const XmlNode root =
            root_of("NO_A130_2Z_2Z1_9801000023980101001_" + QString::number(context.year() + 1) + "0101_1.xml");
        EXPECT_EQ(root.child("Документ").attribute("НаимБюдж"), c.budget) << c.type << " " << c.kind;
        EXPECT_EQ(root.attribute("ВерсПрог"), "19.3");
    }
}

TEST_F(TaxServiceFiles, OnlyTheFilesWrittenAreReplacedAndListed) {
    describe({"f710|f710_||t710|NO_BOUCHR_1_710", "f721|f721_4|ГМЗ|t721|NO_BOUCHR_1_721"});
    const QString name = "NO_BOUCHR_2Z_2Z1_9801000023980101001_" + QString::number(context.year() + 1) + "0101_1.xml";
    const QString other_period = "NO_BOUCHR_2Z_2Z1_9801000023980101001_20250101_1.xml";
    // Three older files: one with the very name this run would write, one of another period and
    // one of another schema. The run may touch the first alone, and only when it has something to
    // put there.
    for (const QString& file : {name, other_period, u"NO_BOBUDG_1.xml"_s}) write_file(outbox.filePath(file), "older");
    data_table("d", {});

    // A table without rows writes nothing: the older file of that name is not announced as ready.
    const Sent sent = run({"b_710", "b_721"});
    EXPECT_FALSE(sent.done);
    EXPECT_EQ(sent.messages.back().text, "Для передачи в ФНС нет данных.");
    EXPECT_EQ(sent.messages.back().title, "Прерывание.");
    // Still three files means that the failed run neither added nor deleted anything; the next
    // check shows that it did not rewrite one either.
    EXPECT_EQ(QDir(outbox.path()).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(read_file(outbox.filePath(name)), "older");

    data_table("d", {"1"});
    EXPECT_TRUE(run({"b_710"}).done);
    EXPECT_NE(read_file(outbox.filePath(name)), "older");
    EXPECT_EQ(read_file(outbox.filePath(other_period)), "older");

    // A form with no row in fil_fns ends with the same message as a form whose table is empty.
    EXPECT_EQ(run({"b_738"}).messages.back().text, "Для передачи в ФНС нет данных.");
}

TEST_F(TaxServiceFiles, TwoFormsWhoseFilesWouldShareANameAreNotWrittenOverEachOther) {
    // Both schemas begin with NO_BOUCHR and neither row has a kind of support, so the two names
    // come out equal. f710_ sorts before f730_, so 0503710 gets the name and 0503730 is refused.
    describe({"f710|f710_||t710|NO_BOUCHR_1_710", "f730|f730_||t730|NO_BOUCHR_1_730"});
    data_table("d", {"1"});
    const QString name = "NO_BOUCHR_2Z_2Z1_9801000023980101001_" + QString::number(context.year() + 1) + "0101_1";
    const Sent sent = run({"b_710", "b_730"});
    // A refused form does not make the run fail: done stays true for the file that was written,
    // and the error comes before the closing list.
    ASSERT_TRUE(sent.done);
    EXPECT_EQ(sent.files.size(), 1);
    EXPECT_EQ(sent.messages.front().text, "Файл " + name + " уже записан для ф.0503710. Ф.0503730 выгрузите отдельно.");
    EXPECT_EQ(sent.messages.front().title, "Ошибка");
    EXPECT_EQ(root_of(name + ".xml").child("Документ").attribute("КНД"), "0503710");

    // Alone, the other form is written.
    EXPECT_TRUE(run({"b_730"}).done);
    EXPECT_EQ(root_of(name + ".xml").child("Документ").attribute("КНД"), "0503730");
}

// The converter is not told which forms the user chose, so it writes them all: a form's file whose name another
// form's has taken goes under the next file number, and the period's three forms of one kind all arrive.
TEST_F(TaxServiceFiles, WhereTheFormsCannotBeChosenASharedNameTakesTheNextFileNumber) {
    // The rows stand with 730 first, so the numbers expected below prove that the order comes from
    // the table names and not from fil_fns.
    describe(
        {"f730|f730_||t730|NO_BOUCHR_1_730", "f710|f710_||t710|NO_BOUCHR_1_710", "f721|f721_||t721|NO_BOUCHR_1_721"});
    data_table("d", {"1"});
    const QString name = "NO_BOUCHR_2Z_2Z1_9801000023980101001_" + QString::number(context.year() + 1) + "0101_";
    // The number typed, and those after it as wide, in the order of the tables' names: f710_, f721_, f730_.
    const std::pair<const char*, std::array<const char*, 3>> cases[]{{"7", {"7", "8", "9"}},
                                                                     {"0009", {"0009", "0010", "0011"}}};
    const std::array<const char*, 3> forms{"0503710", "0503721", "0503730"};
    for (const auto& [typed, numbers] : cases) {
        SCOPED_TRACE(typed);
        // A new folder for each typed number keeps the count of three files at the end exact.
        const QTemporaryDir folder;
        // The typed text also sets the width: after 0009 comes 0010 and not 10, while 7 is
        // followed by a plain 8.
        settings.file_number = typed;
        const Sent sent = write_tax_service_files(context, settings,
                                                  {.folder = folder.path(),
                                                   .inn = "9801000023",
                                                   .forms = {"b_710", "b_721", "b_730"},
                                                   .data_folder = data.path(),
                                                   .clash = TaxServiceExport::Clash::next_number});
        ASSERT_TRUE(sent.done);
        // One message means that the shared names raised no error; the text streamed out shows the
        // first message if there are more.
        ASSERT_EQ(sent.messages.size(), 1) << sent.messages.front().text.toStdString();
        QString list = "В папке " + folder.path() + " готовы отчеты: \n";
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            const QString file = name + numbers[k] + ".xml";
            list += file + u'\n';
            EXPECT_EQ(XmlDocument::load(QDir(folder.path()).filePath(file)).root().child("Документ").attribute("КНД"),
                      forms[k])
                << file.toStdString();
        }
        EXPECT_EQ(sent.messages.front().text, list);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
    }
}

TEST_F(TaxServiceFiles, AFileThatFailsIsReportedAndTheOthersStillGo) {
    // No description none.xml exists, so the 0503779 file fails before its data matter.
    describe({"f710|f710_||t710|NO_BOUCHR_1_710", "f779|f779_14|ГМЗ|none|NO_BOUCHR_1_779"});
    data_table("d", {"1"});
    const Sent sent = run({"b_710", "b_779"});
    ASSERT_TRUE(sent.done);
    ASSERT_EQ(sent.messages.size(), 2);
    // The error stands first although the file that failed sorts after the one written: the list
    // of ready files closes the messages.
    EXPECT_THAT(sent.messages[0].text.toStdString(), HasSubstr("Отсутствует xml-файл описания структуры отчета"));
    EXPECT_EQ(sent.messages[0].title, "Ошибка");
    EXPECT_EQ(sent.files.size(), 1);
}

// The prepared tables are put into a folder of the run under the names that fil_fns gives them; a name that leads out
// of it writes nothing, and the files of the other tables still go.
TEST_F(TaxServiceFiles, APreparedTableNamedOutOfTheRunsFolderIsNotWritten) {
    describe({"f710|f710_||t710|NO_BOUCHR_1_710"});
    const Fields fields{text_field(ColumnName(u"a"), 5)};
    Shipment shipment{.month = 12, .inn = "9801000023"};
    shipment.format_tables["d"] = table_of(fields, {"3"});
    shipment.format_tables["../escaped"] = table_of(fields, {"4"});
    const Sent sent = write_tax_service_files(context, settings, shipment, {"b_710"}, outbox.path());
    ASSERT_TRUE(sent.done);
    EXPECT_EQ(sent.files.size(), 1);
    // The name climbs one level out of the run's folder, so TmpDir is where the table would have
    // landed.
    EXPECT_FALSE(file_exists(resolve_path(context.TmpDir(), "escaped.dbf")));
    ASSERT_EQ(sent.messages.size(), 2);
    EXPECT_EQ(sent.messages.front().text, "Таблица «../escaped» из fil_fns не записана: это не имя файла");
    EXPECT_EQ(sent.messages.front().title, "Ошибка");
}

TEST_F(TaxServiceFiles, TheRequisitesOfTheOrganisationAndItsHeadMustBeFilled) {
    describe({"f710|f710_||t710|NO_BOUCHR_1_710"});
    data_table("d", {"1"});
    struct Case {
        std::string row, message;
    };
    // Each row below leaves one cell empty, so each yields one message. The sign mark has to be
    // filled even though 0503710 writes 1 whatever it says.
    const std::string inn = "В классификаторе реквизитов организаций для ИНН 9801000023 ";
    const Case cases[] = {
        {"9801000023||1|Иванова|Анна|Петровна", inn + "не заполнен КПП "},
        {"9801000023|980101001||Иванова|Анна|Петровна", inn + "не заполнен признак подписи "},
        {"9801000023|980101001|1||Анна|Петровна",
         "В классификаторе \"Реквизиты организаций\" не заполнена Фамилия руководителя"},
        {"9801000023|980101001|1|Иванова||Петровна",
         "В классификаторе \"Реквизиты организаций\" не заполнено Имя руководителя"},
        {"9801000023|980101001|1|Иванова|Анна|",
         "В классификаторе \"Реквизиты организаций\" не заполнено Отчество руководителя"},
    };
    for (const Case& c : cases) {
        put(u"org_rek", {col::inn, kpp, priznak, famil1, name1, zelmec1}, {c.row});
        const Sent sent = run({"b_710"});
        EXPECT_FALSE(sent.done);
        ASSERT_EQ(sent.messages.size(), 1);
        EXPECT_EQ(sent.messages[0].text.toStdString(), c.message);
        EXPECT_EQ(sent.messages[0].title, "Возврат");
    }
    // Checked once after the loop: none of the runs may have written a file.
    EXPECT_TRUE(QDir(outbox.path()).isEmpty());
}

TEST_F(TaxServiceFiles, TheRecipientsAreKeptInTheYearFolderAndTheRestStartsAnew) {
    const TaxFileSettings fresh = TaxFileSettings::load(context);
    // Before anything is saved the recipient is a single space, and is_complete treats that as not
    // filled in.
    EXPECT_EQ(fresh.recipient, " ");
    EXPECT_FALSE(fresh.is_complete());
    EXPECT_EQ(QDate(fresh.year, fresh.month, fresh.day), context.clock().today());
    // Three fields in one text: file number 1, period 34 and correction 0.
    EXPECT_EQ(fresh.file_number + fresh.period + fresh.correction, "1340");
    // At «1 октября» the files are of nine months, so that the converter writes the saved forms of September, not
    // those of December.
    context.settings.qmembase.month_bas = 9;
    EXPECT_EQ(TaxFileSettings::load(context).period, "33");
    EXPECT_EQ(month_of_tax_period(TaxFileSettings::load(context).period), 9);
    // The month goes back to December so that the period loaded after saving can be told from the
    // 33 saved below.
    context.settings.qmembase.month_bas = 12;

    // This period must not survive: after save and load it is 34 again, from month 12, while the
    // two recipients come back as typed.
    settings.period = "33";
    settings.save(context);
    EXPECT_TRUE(file_exists(resolve_path(context.BasePath(), "form_fns.mem")));
    const TaxFileSettings kept = TaxFileSettings::load(context);
    EXPECT_EQ(kept.recipient + kept.final_recipient, "2Z2Z1");
    EXPECT_EQ(kept.period, "34");
    EXPECT_TRUE(kept.is_complete());
    EXPECT_EQ(kept.recipients().fns_intp1, "2Z1");
}

}  // namespace
}  // namespace zelmina
