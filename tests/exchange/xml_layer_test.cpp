#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "exchange/xml/bars.h"
#include "exchange/xml/fintech.h"
#include "exchange/xml/krista.h"
#include "exchange/xml/path_reader.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "support/tables.h"

namespace zelmina {
namespace {

// Each element below `from` as a line of its path from there and its attributes: "Form Code=1".
Lines outline(const XmlNode& from, const QString& above = {}) {
    Lines lines;
    for (const XmlNode& node : from.children()) {
        QString line = above.isEmpty() ? node.name() : above + "/" + node.name();
        const QString path = line;
        for (const auto& [name, value] : node.attributes()) line += " " + name + "=" + value;
        lines.push_back(line.toStdString());
        std::ranges::copy(outline(node, path), std::back_inserter(lines));
    }
    return lines;
}

TEST(XmlValues, AmountsAreRoundedAndCutAsEachSystemReadsThem) {
    struct Case {
        Decimal amount;
        NumberStyle style;
        QString text;
    };
    const Case cases[] = {
        {Decimal::scaled(125, 1), krista_numbers, "12,5"},
        {Decimal(12), krista_numbers, "12"},
        {Decimal(0), krista_numbers, "0"},
        {Decimal::scaled(1205, 2), krista_numbers, "12,05"},
        {Decimal::scaled(-31, 1), krista_numbers, "-3,1"},
        {Decimal(100), krista_numbers, "100"},
        {Decimal::scaled(2999, 3), krista_numbers, "3"},
        {Decimal::scaled(5, 3), krista_numbers, "0,01"},
        {Decimal::scaled(-5, 3), krista_numbers, "-0,01"},
        {Decimal::scaled(-4, 3), krista_numbers, "0"},
        {Decimal::scaled(123450, 2), fintech_numbers, "1234.5"},
        {Decimal::scaled(123400, 2), fintech_numbers, "1234"},
        {Decimal::scaled(5, 2), fintech_numbers, "0.05"},
        {Decimal(0), fintech_numbers, "0"},
        {Decimal(12), two_decimals, "12.00"},
        {Decimal::scaled(-3, 0), two_decimals, "-3.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(xml_amount(c.amount, c.style), c.text) << c.text.toStdString();

    EXPECT_EQ(cell_text(number_field(ColumnName(u"kol"), 5), Decimal::scaled(25, 1), krista_numbers), "3");
    EXPECT_EQ(cell_text(text_field(ColumnName(u"name"), 9), QString("  Налог "), krista_numbers), "Налог");
    EXPECT_EQ(cell_text(date_field(ColumnName(u"d")), QDate(2006, 3, 5), krista_numbers), "2006-03-05");
    EXPECT_EQ(cell_text(date_field(ColumnName(u"d")), QDate(), krista_numbers), "0000-00-00");
    // The files have no spelling for a memo, a logical or a date with time.
    EXPECT_EQ(cell_text(memo_field(ColumnName(u"note")), QString("текст "), krista_numbers), "UnknownFieldType");
    EXPECT_EQ(cell_text(logical_field(ColumnName(u"vkl")), true, krista_numbers), "UnknownFieldType");
    EXPECT_EQ(cell_text(date_time_field(ColumnName(u"t")), QDateTime(QDate(2006, 3, 5), QTime(9, 0)), fintech_numbers),
              "UnknownFieldType");
    EXPECT_EQ(period_title(QDate(2006, 3, 1), 3), "Март 2006 года");
    EXPECT_EQ(period_title(QDate(2006, 3, 1), 5), "2006 год");
    EXPECT_EQ(period_title(QDate(2006, 3, 1), 1), "");
}

const QByteArray description_117 =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
    "<report CODE=\"117\" name=\"Report\" budgetcode=\"51\" REAL_CODE=\"999\">\n"
    " <pages>\n"
    "  <page number=\"1\"><table tablename=\"qf117.dbf\"/><fields>\n"
    "   <field num=\"1\" fieldname=\"KBK\" type=\"STRING20\" tablefieldname=\"kod\"/>\n"
    "   <field num=\"2\" fieldname=\"Sum\" type=\"DOUBLE\" tablefieldname=\"summa\"/>\n"
    "   <field num=\"3\" fieldname=\"Count\" type=\"INTEGER\" tablefieldname=\"kol\" showempty=\"0\"/>\n"
    "   <field num=\"3\" fieldname=\"Name\" type=\"String50\" tablefieldname=\"name\"/>\n"
    "   <field num=\"5\" fieldname=\"None\" type=\"INTEGER\" tablefieldname=\"0\"/>\n"
    "  </fields></page>\n"
    "  <page number=\"2\"><table tablename=\"qf117_2.dbf\"/><fields>\n"
    "   <field num=\"1\" fieldname=\"KBK\" type=\"STRING20\" TableFieldName=\"kod\"/>\n"
    "  </fields></page>\n"
    " </pages>\n"
    "</report>\n";

const QByteArray krista_template = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<RootXml/>\n";

struct Folder {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    KristaConditions conditions() const {
        return {.description = path("cnd_117.xml"), .report_folder = dir.path(), .data_folder = path("data")};
    }
};

Folder with_page_table(const Lines& rows) {
    Folder folder;
    write_file(folder.path("cnd_117.xml"), description_117);
    write_file(folder.path("XmlTmplt.xml"), krista_template);
    make_folder(folder.path("data"));
    write_dbf(folder.path("data/qf117.dbf"),
              table_of({text_field(ColumnName(u"kod"), 20), number_field(ColumnName(u"summa"), 15, 2),
                        number_field(ColumnName(u"kol"), 5), text_field(ColumnName(u"name"), 50)},
                       rows));
    return folder;
}

TEST(KristaDescription, ReadsPagesFieldsAndTheReportsCodes) {
    Folder folder;
    write_file(folder.path("cnd_117.xml"), description_117);
    const Description read = read_description(folder.path("cnd_117.xml"), DescriptionFormat::krista);
    EXPECT_EQ(read.code, "117");  // CODE is code, but REAL_CODE is not real_code
    EXPECT_EQ(read.report_code(), "117");
    EXPECT_EQ(read.budget_code, "51");
    ASSERT_EQ(read.pages.size(), 2);
    EXPECT_EQ(read.pages[1].table, "qf117_2.dbf");
    ASSERT_EQ(read.pages[0].fields.size(), 5);
    EXPECT_EQ(read.pages[0].fields[3].num, "3");  // a repeated num is kept: positions tell the values apart
    EXPECT_TRUE(read.pages[0].fields[2].show_empty);
    EXPECT_FALSE(read.pages[0].fields[1].show_empty);
    EXPECT_EQ(read.pages[1].fields[0].column, "kod");
    EXPECT_EQ(read_description(folder.path("cnd_117.xml"), DescriptionFormat::krista, "77").budget_code, "77");
    EXPECT_EQ(read_description(folder.path("cnd_117.xml"), DescriptionFormat::krista, "   ").budget_code, "51");
}

TEST(KristaDescription, ABrokenDescriptionIsRefusedWholeAndSaysWhere) {
    struct Case {
        QByteArray text;
        std::string message;
    };
    const QByteArray head = "<report code=\"1\" name=\"n\" budgetcode=\"b\"><pages>";
    const Case cases[] = {
        {head +
             "<page number=\"1\"><table tablename=\"q.dbf\"/><fields><field num=\"1\" fieldname=\"a\" type=\"INTEGER\" "
             "tablefieldname=\"a\"/><field num=\"2\" fieldname=\"b\" type=\"INTEGER\" tablefieldname=\"b\"/>"
             "<field num=\"3\" fieldname=\"c\" tablefieldname=\"c\"/></fields></page></pages></report>",
         "Отсутствует узел No attribute type in node field в xml-файле описания структуры отчета; номер поля - 2; "
         "Page - 1"},
        {head + "<page><table tablename=\"q.dbf\"/><fields><field/></fields></page></pages></report>",
         "No attribute number in node page"},
        {head + "<page NUMBER=\"4\"><table tablename=\"q.dbf\"/><fields><field num=\"1\" type=\"INTEGER\" "
                "tablefieldname=\"a\"/></fields></page></pages></report>",
         "Отсутствует узел No attribute fieldname in node field в xml-файле описания структуры отчета; номер поля - 0; "
         "Page - 4"},
        {head + "<page number=\"1\"><fields/></page></pages></report>",
         "Отсутствует узел table в xml-файле описания структуры отчета"},
        {head + "<page number=\"1\"><table tablename=\"q.dbf\"/></page></pages></report>",
         "Отсутствует узел fields в xml-файле описания структуры отчета"},
        {head + "<page number=\"1\"><table tablename=\"../year/org.dbf\"/><fields/></page></pages></report>",
         "../year/org.dbf"},
        {head + "<page number=\"1\"><table TABLENAME=\"q.dbf\"/><fields/></page></pages></report>",
         "No attribute tablename in node table"},
        {"<report code=\"1\" name=\"n\"><pages/></report>", "No attribute budgetcode in node report"},
    };
    Folder folder;
    for (const Case& c : cases) {
        write_file(folder.path("cnd.xml"), c.text);
        EXPECT_THAT(error_of([&] { read_description(folder.path("cnd.xml"), DescriptionFormat::krista); }),
                    HasSubstr(c.message));
    }
    EXPECT_THAT(error_of([&] { read_description(folder.path("cnd_none.xml"), DescriptionFormat::krista); }),
                HasSubstr("Отсутствует xml-файл описания структуры отчета ("));
}

TEST(KristaWriter, WritesTheStructureAndTheRowsOfThePagesThatHaveTables) {
    Folder folder = with_page_table({"00010100000000000110|12.50|0|  Налог ", "|100|-7|"});
    KristaConditions conditions = folder.conditions();
    conditions.activities = {{.number = 1}, {.condition = "kol < 0", .number = 2}};
    conditions.facial_account = " 01 ";
    const Written written = write_krista_xml(folder.path("XmlTmplt.xml"), conditions);
    ASSERT_EQ(written.path, folder.dir.path() + "/03 01 _117.xml");

    const XmlDocument file = XmlDocument::load(*written.path);
    EXPECT_EQ(file.encoding(), "windows-1251");
    const XmlNode report = file.root().child("Report");
    EXPECT_EQ(report.attributes(),
              (std::vector<std::pair<QString, QString>>{
                  {"ReportCode", "117"}, {"BudgetCode", "51"}, {"ReportName", "Report"}, {"OrgLevel", "0"}}));
    ASSERT_EQ(file.elements("RootXml/Report/Template/Page").size(), 2);
    EXPECT_EQ(file.elements("RootXml/Report/Template/Page/Fields/Field")[3].attributes(),
              (std::vector<std::pair<QString, QString>>{{"Num", "3"}, {"FieldName", "Name"}, {"Type", "String50"}}));

    const std::vector<XmlNode> data = file.elements("RootXml/Report/ReportData/Data");
    ASSERT_EQ(data.size(), 2);
    EXPECT_EQ(data[0].child("Caption").attributes(), (std::vector<std::pair<QString, QString>>{{"FACIALACC_CLS", "01"},
                                                                                               {"FINT1", "1"},
                                                                                               {"REGIONCLS", ""},
                                                                                               {"REPORTDATE", ""},
                                                                                               {"REPORTMONTH", "3"},
                                                                                               {"REPORTYEAR", "2006"},
                                                                                               {"PERIOD", "10"}}));
    // The second page has no table: it is described, but has no rows.
    const std::vector<XmlNode> pages = data[0].children();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[1].attribute("Num"), "0");
    const std::vector<XmlNode> rows = pages[1].children();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].attributes(), (std::vector<std::pair<QString, QString>>{
                                        {"v0", "00010100000000000110"}, {"v1", "12,5"}, {"v2", "0"}, {"v3", "Налог"}}));
    EXPECT_EQ(rows[1].attributes(), (std::vector<std::pair<QString, QString>>{{"v1", "100"}, {"v2", "-7"}}));
    // The second activity's condition keeps the second row only.
    ASSERT_EQ(data[1].children().size(), 2);
    EXPECT_EQ(data[1].children()[1].children().size(), 1);
    EXPECT_EQ(data[1].child("Caption").attribute("FINT1"), "2");
}

TEST(KristaWriter, WritesNothingWithoutRowsAndKeepsAnOlderFileOnFailure) {
    Folder empty = with_page_table({});
    EXPECT_FALSE(write_krista_xml(empty.path("XmlTmplt.xml"), empty.conditions()).wrote());
    EXPECT_FALSE(file_exists(empty.path("03_117.xml")));

    // With xml_with_no_data the empty page is written, without rows.
    QByteArray always = description_117;
    write_file(empty.path("cnd_117.xml"),
               always.replace("REAL_CODE=\"999\"", "real_code=\"999\" xml_with_no_data=\"1\""));
    const Written written = write_krista_xml(empty.path("XmlTmplt.xml"), empty.conditions());
    ASSERT_TRUE(written.wrote());
    const XmlDocument file = XmlDocument::load(*written.path);
    EXPECT_EQ(file.root().child("Report").attribute("ReportCode"), "999");
    ASSERT_EQ(file.elements("RootXml/Report/ReportData/Data/Page").size(), 1);
    EXPECT_TRUE(file.elements("RootXml/Report/ReportData/Data/Page")[0].children().empty());

    // No table at all: nothing, and no message.
    Folder none;
    write_file(none.path("cnd_117.xml"), description_117);
    write_file(none.path("XmlTmplt.xml"), krista_template);
    EXPECT_FALSE(write_krista_xml(none.path("XmlTmplt.xml"), none.conditions()).wrote());

    // A column that the table lacks, a missing template: errors, the older file stays.
    const QByteArray before = read_file(*written.path);
    write_dbf(empty.path("data/qf117.dbf"), table_of({text_field(ColumnName(u"kod"), 20)}, {"1"}));
    EXPECT_THAT(error_of([&] { write_krista_xml(empty.path("XmlTmplt.xml"), empty.conditions()); }),
                HasSubstr("нет столбца summa"));
    EXPECT_THAT(error_of([&] { write_krista_xml(empty.path("none.xml"), empty.conditions()); }),
                HasSubstr("Отсутствует xml-файл шаблона для формирования отчета"));
    EXPECT_EQ(read_file(*written.path), before);

    // The template is looked for first, before the description and the tables; whether it reads matters only
    // when there is something to write.
    KristaConditions undescribed = none.conditions();
    undescribed.description = none.path("cnd_absent.xml");
    for (const KristaConditions& conditions : {none.conditions(), undescribed}) {
        EXPECT_THAT(
            error_of([&] { write_krista_xml(none.path("none.xml"), conditions); }),
            HasSubstr("Отсутствует xml-файл шаблона для формирования отчета " + none.path("none.xml").toStdString()));
    }
    write_file(none.path("broken.xml"), "<RootXml>");
    EXPECT_FALSE(write_krista_xml(none.path("broken.xml"), none.conditions()).wrote());
}

TEST(KristaWriter, AfterAnActivityWithRowsEachLaterOneIsWrittenWithItsCaption) {
    Folder folder;
    write_file(folder.path("cnd_117.xml"),
               "<report code=\"117\" name=\"R\" budgetcode=\"51\"><pages><page number=\"1\">"
               "<table tablename=\"qf117.dbf\"/><fields>"
               "<field num=\"1\" fieldname=\"Name\" type=\"STRING20\" tablefieldname=\"name\" showempty=\"\"/>"
               "<field num=\"2\" fieldname=\"Sum\" type=\"DOUBLE\" tablefieldname=\"summa\"/>"
               "<field num=\"3\" fieldname=\"On\" type=\"STRING1\" tablefieldname=\"vkl\"/>"
               "</fields></page></pages></report>");
    write_file(folder.path("XmlTmplt.xml"), krista_template);
    make_folder(folder.path("data"));
    write_dbf(folder.path("data/qf117.dbf"),
              table_of({text_field(ColumnName(u"name"), 20), number_field(ColumnName(u"summa"), 15, 2),
                        logical_field(ColumnName(u"vkl"))},
                       {"|12.30|T", "Б|0|F"}));
    KristaConditions conditions = folder.conditions();
    conditions.activities = {{.condition = "summa > 100"}, {.condition = "summa >= 0"}, {.condition = "summa < 0"}};
    const Written written = write_krista_xml(folder.path("XmlTmplt.xml"), conditions);
    ASSERT_TRUE(written.wrote());
    // The first activity has no rows and is left out; the third has none either, but comes after one that had.
    // No activity has a number: no FINT1. An empty text is written when its field shows empty ones, a zero and a
    // false are not, a true has no spelling in the file.
    const QString caption =
        "Data/Caption FACIALACC_CLS= REGIONCLS= REPORTDATE= REPORTMONTH=3 REPORTYEAR=2006 PERIOD=10";
    EXPECT_THAT(
        outline(XmlDocument::load(*written.path).root().child("Report").child("ReportData")),
        ElementsAre("Data", caption.toStdString(), "Data/Page Num=0", "Data/Page/Data v0= v1=12,3 v2=UnknownFieldType",
                    "Data/Page/Data v0=Б", "Data", caption.toStdString()));
}

// The facial account goes into the file's name: one with a separator would put the file beside the chosen folder.
TEST(KristaWriter, AFacialAccountThatNoFileNameCanHoldWritesNothing) {
    Folder folder = with_page_table({"1|5|0|"});
    KristaConditions conditions = folder.conditions();
    conditions.report_folder = folder.path("out");
    make_folder(folder.path("out/03"));
    for (const QString& account : {u"/../../x"_s, u"01\\02"_s, u"C:01"_s}) {
        conditions.facial_account = account;
        EXPECT_EQ(error_of([&] { write_krista_xml(folder.path("XmlTmplt.xml"), conditions); }),
                  "Лицевой счет «" + account.toStdString() + "» не годится в имена файлов");
    }
    EXPECT_FALSE(file_exists(folder.path("x_117.xml")));
    EXPECT_TRUE(QDir(folder.path("out/03")).isEmpty());
    // Blanks and other marks stay as typed.
    conditions.facial_account = "01 №2";
    EXPECT_EQ(write_krista_xml(folder.path("XmlTmplt.xml"), conditions).path, folder.path("out/0301 №2_117.xml"));
}

TEST(KristaReader, ReadsBackTheRowsThatTheWriterWrote) {
    Folder folder = with_page_table({"00010100000000000110|12.50|0|  Налог ", "|100.05|-7|"});
    const Written written = write_krista_xml(folder.path("XmlTmplt.xml"), folder.conditions());
    ASSERT_TRUE(written.wrote());

    KristaConditions back = folder.conditions();
    back.data_folder = folder.path("back");
    make_folder(back.data_folder);
    EXPECT_THAT(read_krista_xml("03_117.xml", back), ElementsAre("qf117.dbf"));  // a bare name is in the report folder
    // So is a name with a folder but without a drive or root, in either separator.
    make_folder(folder.path("sub"));
    copy_file(*written.path, folder.path("sub/03_117.xml"));
    for (const QString& named : {u"sub/03_117.xml"_s, u"sub\\03_117.xml"_s})
        EXPECT_THAT(read_krista_xml(named, back), ElementsAre("qf117.dbf")) << named.toStdString();
    const Table read = read_dbf(folder.path("back/qf117.dbf"));
    EXPECT_THAT(lines_of(read), ElementsAre("00010100000000000110|12.5|0|Налог", "|100.05|-7|"));
    EXPECT_EQ(read.field(ColumnName(u"summa")), number_field(ColumnName(u"summa"), 20, 2));
    EXPECT_EQ(read.field(ColumnName(u"kol")), number_field(ColumnName(u"kol"), 20));
    EXPECT_EQ(read.field(ColumnName(u"name")), text_field(ColumnName(u"name"), 50));
}

TEST(KristaReader, ReadsAttributesByPositionAndIsAllOrNothing) {
    Folder folder = with_page_table({});
    const QString source = folder.path("in.xml");
    const auto file = [&](const QByteArray& first_page, const QByteArray& second_page) {
        write_file(source,
                   "<r><Report><ReportData><Data><Caption ACTIVITYKIND=\"2\"/>"
                   "<Page Num=\"0\">" +
                       first_page +
                       "</Page></Data>"
                       "<Data><Page Num=\"1\">" +
                       second_page + "</Page></Data></ReportData></Report></r>");
    };
    // A comma or a point, a line break, an attribute beyond the fields, one too far to count, and one that names
    // no position.
    file(
        "<Data v1=\"12,5\" v3=\"два&#13;&#10;слова\" v5=\"x\"/>"
        "<Data w1=\"1\" v2=\"3.25\" x=\"ignored\" v0=\"A\" v18446744073709551616=\"Z\"/>",
        "<Data v0=\"K\"/>");
    const KristaConditions conditions = folder.conditions();
    EXPECT_THAT(read_krista_xml(source, conditions), ElementsAre("qf117.dbf", "qf117_2.dbf"));
    const Table first = read_dbf(folder.path("data/qf117.dbf"));
    EXPECT_EQ(first.columns(), (Columns{ColumnName(u"plat_mark2"), ColumnName(u"kod"), ColumnName(u"summa"),
                                        ColumnName(u"kol"), ColumnName(u"name")}));
    EXPECT_THAT(lines_of(first), ElementsAre("2||12.5|0|два слова", "2|A|1|3|"));
    // The caption stays in force across blocks.
    EXPECT_THAT(lines_of(read_dbf(folder.path("data/qf117_2.dbf"))), ElementsAre("2|K"));

    // A number that is not one, on the second page: nothing is written, the first reading's tables stay.
    file("<Data v1=\"1\"/>", "<Data v0=\"K\"/>");
    write_file(source, QString::fromUtf8(read_file(source))
                           .replace("Num=\"1\"", "Num=\"0\"")
                           .replace("v0=\"K\"", "v1=\"1,2,3\"")
                           .toUtf8());
    EXPECT_THAT(error_of([&] { read_krista_xml(source, conditions); }), HasSubstr("1,2,3"));
    EXPECT_THAT(lines_of(read_dbf(folder.path("data/qf117.dbf"))), ElementsAre("2||12.5|0|два слова", "2|A|1|3|"));

    file("", "");
    write_file(source, "<r><Report><ReportData><Data><Page Num=\"0\"/></Data></ReportData></Report></r>");
    EXPECT_THAT(error_of([&] { read_krista_xml(source, conditions); }), HasSubstr("Caption"));
    write_file(source, "<r><Report><ReportData><Data><Caption/><Page Num=\"2\"/></Data></ReportData></Report></r>");
    EXPECT_THAT(error_of([&] { read_krista_xml(source, conditions); }), HasSubstr("«2»"));
    write_file(source, "<r><Report/></r>");
    EXPECT_THAT(error_of([&] { read_krista_xml(source, conditions); }), HasSubstr("ReportData"));
    EXPECT_THAT(error_of([&] { read_krista_xml(folder.path("absent.xml"), conditions); }),
                HasSubstr("Отсутствует xml-файл с данными для формирования отчета"));
    EXPECT_TRUE(file_exists(folder.path("data/qf117_2.dbf")));
}

TEST(KristaReader, APageWithoutAColumnToFillGetsNoTable) {
    Folder folder;
    make_folder(folder.path("data"));
    write_file(folder.path("cnd_117.xml"),
               "<report code=\"1\" name=\"n\" budgetcode=\"b\"><pages>"
               "<page number=\"1\"><table tablename=\"q1.dbf\"/><fields>"
               "<field num=\"1\" fieldname=\"f\" type=\"INTEGER\" tablefieldname=\"0\"/></fields></page>"
               "<page number=\"2\"><table tablename=\"q2.dbf\"/><fields>"
               "<field num=\"1\" fieldname=\"f\" type=\"STRING5\" tablefieldname=\"c\"/></fields></page>"
               "</pages></report>");
    write_dbf(folder.path("data/q1.dbf"), table_of({text_field(ColumnName(u"old"), 5)}, {"прежн"}));
    const auto file = [&](const QByteArray& caption) {
        write_file(folder.path("in.xml"),
                   "<r><Report><ReportData><Data>" + caption +
                       "<Page Num=\"0\"><Data v0=\"7\"/></Page>"
                       "<Page Num=\"1\"><Data v0=\"x\"/></Page></Data></ReportData></Report></r>");
    };
    // Without an activity the first page has nothing to hold; the table of an earlier reading goes.
    file("<Caption/>");
    EXPECT_THAT(read_krista_xml(folder.path("in.xml"), folder.conditions()), ElementsAre("q2.dbf"));
    EXPECT_FALSE(file_exists(folder.path("data/q1.dbf")));
    EXPECT_THAT(lines_of(read_dbf(folder.path("data/q2.dbf"))), ElementsAre("x"));
    // With one, the page's table holds the activity of each row.
    file("<Caption ACTIVITYKIND=\"3\"/>");
    EXPECT_THAT(read_krista_xml(folder.path("in.xml"), folder.conditions()), ElementsAre("q1.dbf", "q2.dbf"));
    EXPECT_THAT(lines_of(read_dbf(folder.path("data/q1.dbf"))), ElementsAre("3"));
    // An activity too long for its column is refused, and the tables read before stay.
    file("<Caption ACTIVITYKIND=\"12345678901\"/>");
    EXPECT_THAT(error_of([&] { read_krista_xml(folder.path("in.xml"), folder.conditions()); }),
                HasSubstr("Таблица q1.dbf файла " + folder.path("in.xml").toStdString() +
                          ": Текст «12345678901» не помещается в колонку plat_mark2"));
    EXPECT_THAT(lines_of(read_dbf(folder.path("data/q1.dbf"))), ElementsAre("3"));
    // An activity that only a later block names is kept for its rows, the earlier ones without it.
    write_file(folder.path("in.xml"),
               "<r><Report><ReportData><Data><Caption/><Page Num=\"1\"><Data v0=\"x\"/></Page></Data>"
               "<Data><Caption ACTIVITYKIND=\"2\"/><Page Num=\"1\"><Data v0=\"y\"/></Page></Data>"
               "</ReportData></Report></r>");
    EXPECT_THAT(read_krista_xml(folder.path("in.xml"), folder.conditions()), ElementsAre("q2.dbf"));
    const Table both = read_dbf(folder.path("data/q2.dbf"));
    EXPECT_EQ(both.columns(), (Columns{ColumnName(u"plat_mark2"), ColumnName(u"c")}));
    EXPECT_THAT(lines_of(both), ElementsAre("|x", "2|y"));
}

TEST(KristaReader, PagesThatNameOneTableFillItTogether) {
    Folder folder;
    make_folder(folder.path("data"));
    const auto describe = [&](const QByteArray& second_column) {
        write_file(folder.path("cnd_117.xml"),
                   "<report code=\"1\" name=\"n\" budgetcode=\"b\"><pages>"
                   "<page number=\"1\"><table tablename=\"q.dbf\"/><fields>"
                   "<field num=\"1\" fieldname=\"f\" type=\"STRING5\" tablefieldname=\"c\"/>"
                   "<field num=\"2\" fieldname=\"g\" type=\"INTEGER\" tablefieldname=\"d\"/></fields></page>"
                   "<page number=\"2\"><table tablename=\"Q.DBF\"/><fields>"
                   "<field num=\"1\" fieldname=\"g\" type=\"INTEGER\" tablefieldname=\"" +
                       second_column +
                       "\"/><field num=\"2\" fieldname=\"f\" type=\"STRING5\" tablefieldname=\"c\"/>"
                       "</fields></page></pages></report>");
    };
    write_file(folder.path("in.xml"),
               "<r><Report><ReportData><Data><Caption/><Page Num=\"0\"><Data v0=\"a\" v1=\"1\"/></Page>"
               "<Page Num=\"1\"><Data v0=\"2\" v1=\"b\"/></Page></Data></ReportData></Report></r>");
    // The second page's rows join the first's, each value in its column by name; the table is written once.
    describe("d");
    EXPECT_THAT(read_krista_xml(folder.path("in.xml"), folder.conditions()), ElementsAre("q.dbf"));
    EXPECT_THAT(lines_of(read_dbf(folder.path("data/q.dbf"))), ElementsAre("a|1", "b|2"));
    // A column that the shared table lacks is refused, and the earlier reading stays.
    describe("e");
    EXPECT_THAT(error_of([&] { read_krista_xml(folder.path("in.xml"), folder.conditions()); }), HasSubstr("столбец e"));
    EXPECT_THAT(lines_of(read_dbf(folder.path("data/q.dbf"))), ElementsAre("a|1", "b|2"));
}

TEST(KristaReader, MakesEachColumnOfTheTypeThatItsFieldDescribes) {
    struct Case {
        QByteArray type;
        std::optional<Field> column;
        std::string stored_or_error;
    };
    const ColumnName c{u"c"};
    const Case cases[] = {
        {"INTEGER", number_field(c, 20), "13"},  // 12,5 rounded half away from zero
        {"double", number_field(c, 20, 2), "12.5"},
        {"String7", text_field(c, 7), "12,5"},
        {"STRING300", text_field(c, 254), "12,5"},
        {"STRING", std::nullopt, "Тип поля «STRING»"},
        {"DATE", std::nullopt, "Тип поля «DATE»"},
        // A text too long for its column is refused, not cut to a value that the file does not hold.
        {"STRING3", std::nullopt, "in.xml: Текст «12,5» не помещается в колонку c"},
    };
    Folder folder;
    make_folder(folder.path("data"));
    write_file(folder.path("in.xml"),
               "<r><Report><ReportData><Data><Caption/><Page Num=\"0\"><Data v0=\"12,5\"/>"
               "</Page></Data></ReportData></Report></r>");
    for (const Case& t : cases) {
        write_file(folder.path("cnd_117.xml"),
                   "<report code=\"1\" name=\"n\" budgetcode=\"b\"><pages><page number=\"1\">"
                   "<table tablename=\"q.dbf\"/><fields><field num=\"1\" fieldname=\"f\" type=\"" +
                       t.type + "\" tablefieldname=\"c\"/></fields></page></pages></report>");
        if (!t.column) {
            EXPECT_THAT(error_of([&] { read_krista_xml(folder.path("in.xml"), folder.conditions()); }),
                        HasSubstr(t.stored_or_error));
            continue;
        }
        read_krista_xml(folder.path("in.xml"), folder.conditions());
        const Table read = read_dbf(folder.path("data/q.dbf"));
        EXPECT_EQ(read.field(c), *t.column) << t.type.toStdString();
        EXPECT_THAT(lines_of(read), ElementsAre(t.stored_or_error)) << t.type.toStdString();
    }
}

TEST(BarsWriter, PutsEachPageIntoATableOfRowsNamedByTheirFields) {
    Folder folder;
    write_file(folder.path("cnd_b_387.xml"),
               "<report xml_with_no_data=\"0\"><pages>"
               "<page ID=\"T1\" number=\"1\"><table tablename=\"qf387.dbf\"/><fields>"
               "<field num=\"1\" fieldname=\"Строка\" type=\"STRING3\" tablefieldname=\"ctr\"/>"
               "<field num=\"2\" fieldname=\"Сумма\" type=\"DOUBLE\" tablefieldname=\"c4\"/>"
               "</fields></page></pages></report>");
    write_file(
        folder.path("XMLTMPLT_b.xml"),
        encode(u"<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Форма ID=\"old\" Версия=\"1\"><c/></Форма>\n",
               CodePage::windows_1251));
    const BarsConditions conditions{.description = folder.path("cnd_b_387.xml"),
                                    .report_folder = folder.dir.path(),
                                    .data_folder = folder.dir.path(),
                                    .form_id = "0503387t",
                                    .caption_id = "Учреждение",
                                    .caption_value = "Школа № 1",
                                    .report_name = "03_387"};
    const Fields fields{text_field(ColumnName(u"ctr"), 3), number_field(ColumnName(u"c4"), 15, 2)};

    EXPECT_EQ(error_of([&] { write_bars(folder.path("XMLTMPLT_b.xml"), conditions); }),
              "Отсутствуют *.dbf файлы с данными для формирования отчета");
    // A missing template is told before the missing tables and before a missing description.
    BarsConditions undescribed = conditions;
    undescribed.description = folder.path("cnd_b_absent.xml");
    for (const BarsConditions& tried : {conditions, undescribed}) {
        EXPECT_EQ(error_of([&] { write_bars(folder.path("absent.xml"), tried); }),
                  "Отсутствует xml-файл шаблона для формирования отчета " + folder.path("absent.xml").toStdString());
    }
    write_dbf(folder.path("qf387.dbf"), table_of(fields, {}));
    EXPECT_FALSE(write_bars(folder.path("XMLTMPLT_b.xml"), conditions).wrote());

    write_dbf(folder.path("qf387.dbf"), table_of(fields, {"010|1500.40", "|0"}));
    const Written written = write_bars(folder.path("XMLTMPLT_b.xml"), conditions);
    ASSERT_EQ(written.path, folder.path("03_387.bxml"));
    EXPECT_EQ(decode(read_file(*written.path), CodePage::windows_1251),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Форма ID=\"0503387t\" Версия=\"1\">"
              "<c ID=\"Учреждение\">Школа № 1</c><Таблица ID=\"T1\"><a Строка=\"010\" Сумма=\"1500,4\"/><a/>"
              "</Таблица></Форма>\n");

    write_file(folder.path("cnd_b_387.xml"),
               QString::fromUtf8(read_file(folder.path("cnd_b_387.xml"))).replace("ID=\"T1\" ", "").toUtf8());
    EXPECT_THAT(error_of([&] { write_bars(folder.path("XMLTMPLT_b.xml"), conditions); }),
                HasSubstr("Отсутствует атрибут ID у страницы в xml-файле описания структуры отчета"));
}

// A field's name becomes the name of an attribute in the file: one that XML cannot hold, with a blank or beginning with
// a digit, would make a file that nothing reads. It is refused, and the file of an earlier export stays.
TEST(BarsWriter, AFieldNameThatNoAttributeCanHaveWritesNothing) {
    Folder folder;
    write_file(folder.path("XMLTMPLT_b.xml"), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<f><c/></f>\n");
    write_dbf(folder.path("qf387.dbf"), table_of({text_field(ColumnName(u"ctr"), 3)}, {"010"}));
    const BarsConditions conditions{.description = folder.path("cnd_b_387.xml"),
                                    .report_folder = folder.dir.path(),
                                    .data_folder = folder.dir.path(),
                                    .report_name = "03_387"};
    const auto describe = [&](const QString& name) {
        write_file(folder.path("cnd_b_387.xml"),
                   ("<report><pages><page ID=\"T1\" number=\"1\"><table tablename=\"qf387.dbf\"/><fields>"
                    "<field num=\"1\" fieldname=\"" +
                    name + "\" type=\"STRING3\" tablefieldname=\"ctr\"/></fields></page></pages></report>")
                       .toUtf8());
    };
    describe("Код_строки");
    const Written written = write_bars(folder.path("XMLTMPLT_b.xml"), conditions);
    ASSERT_TRUE(written.wrote());
    const QByteArray before = read_file(*written.path);
    for (const QString& name : {u"Код строки"_s, u"1Код"_s, u"Код&amp;Строка"_s}) {
        describe(name);
        EXPECT_THAT(error_of([&] { write_bars(folder.path("XMLTMPLT_b.xml"), conditions); }),
                    HasSubstr("не может быть именем атрибута XML"))
            << name.toStdString();
        EXPECT_EQ(read_file(*written.path), before) << name.toStdString();
    }
}

TEST(PathReader, TakesTheChildrenOfTheElementThatThePathReaches) {
    Folder folder;
    write_file(folder.path("in.xml"),
               "<root><Report><Form Code=\"2\"><R kod=\"X\"/></Form><form Code=\"1\"/><Form><R kod=\"Y\"/></Form>"
               "<Form Name=\"n\" Code=\"1\"><R kod=\"A\" sum=\"12,5\"/><Other sum=\"12.5\" kod=\"B\"/><R/></Form>"
               "</Report></root>");
    const ColumnName kod{u"kod"}, sum{u"sum"};
    const auto [width, decimals] = PathField::width_of("20.2");
    PathReading reading{.file = folder.path("in.xml"),
                        .path = {{"Report"}, {"Form", {{"Code", "1"}}}},
                        .fields = {{"kod", kod, 'C', 5}, {"sum", sum, 'N', width, decimals}}};
    const Table rows = read_by_path(reading);
    EXPECT_EQ(rows.field(sum), number_field(sum, 20, 2));
    // The third row lacks both attributes: "0" for the text too.
    EXPECT_THAT(lines_of(rows), ElementsAre("A|12.5", "B|12.5", "0|0"));
    EXPECT_EQ(PathField::width_of("8"), (std::pair{8, 0}));
    EXPECT_EQ(field_list(reading.fields), "kod C(5), sum N(20,2)");
    EXPECT_EQ(field_list(reading.fields, true), "kod, sum");

    reading.path[1].element = "FORM";
    EXPECT_THAT(error_of([&] { read_by_path(reading); }), HasSubstr("root/Report/FORM[Code=\"1\"]"));
    reading.path = {{"Report"}, {"Form", {{"Code", "2"}}}};
    reading.fields[1].attribute = "kod";
    EXPECT_THAT(error_of([&] { read_by_path(reading); }), HasSubstr("«X»"));
    reading.fields[1].type = 'D';
    EXPECT_THAT(error_of([&] { read_by_path(reading); }), HasSubstr("sum"));

    // The element reached holds rows alone: the blanks between them are nothing, a text or a comment is no row.
    reading = {.file = folder.path("in.xml"), .path = {{"Rows"}}, .fields = {{"kod", kod, 'C', 5}}};
    struct Body {
        QByteArray text;
        Lines rows;
        std::string error = {};
    };
    const Body bodies[] = {
        {"\n  <R kod=\"A\"/>\n  <R kod=\"B\"/>\n", {"A", "B"}},
        {"<R kod=\"A\"/><!-- B --><R kod=\"C\"/>", {}, "текст или комментарий"},
        {"<R kod=\"A\"/>B<R kod=\"C\"/>", {}, "текст или комментарий"},
        // A code that its field is too narrow for is refused, not cut to a code that the file does not hold.
        {"<R kod=\"12345\"/><R kod=\"123456\"/>", {}, "«123456»"},
    };
    for (const Body& body : bodies) {
        write_file(folder.path("in.xml"), "<root><Rows>" + body.text + "</Rows></root>");
        if (body.error.empty()) {
            EXPECT_EQ(lines_of(read_by_path(reading)), body.rows) << body.text.toStdString();
        } else {
            EXPECT_THAT(error_of([&] { read_by_path(reading); }), HasSubstr(body.error)) << body.text.toStdString();
        }
    }
}

const QByteArray fintech_description =
    "<report Code=\"0503125\" Name=\"Справка\"><Forms>"
    "<form Code=\"125\" Name=\"По счетам\"><table tablename=\"f125.dbf\"/>"
    " <DOCUMENT Chet=\"f_chet\"><data Kod=\"kod\" Str=\"str_num\" Nom=\"nom_doc\"/></DOCUMENT>"
    " <Columns><column Num=\"3\" Name=\"Дебет\" tablefieldname=\"c3\"/>"
    "  <column Num=\"4\" Name=\"Кредит\" tablefieldname=\"c4\"/></Columns>"
    " <Signature tablename=\"podpis.dbf\"><signatureitem Post=\"c1\" Person=\"c2\"/></Signature></form>"
    "<form Code=\"000\" Name=\"Без данных\"><table tablename=\"no_table\"/>"
    " <document><data A=\"c1\"/></document><columns><column Num=\"1\" Name=\"x\" tablefieldname=\"c1\"/></columns></form>"
    "<form Code=\"777\" Name=\"Нет таблицы\"><table tablename=\"absent.dbf\"/>"
    " <document><data A=\"c1\"/></document><columns><column Num=\"1\" Name=\"x\" tablefieldname=\"c1\"/></columns></form>"
    "<form Code=\"900\" Name=\"Подписи\"><table tablename=\"podpis.dbf\"/>"
    " <signature><SignatureItem Post=\"upper(c1)\"/></signature></form>"
    "</Forms></report>";

TEST(FintechWriter, WritesFormsAsDocumentsOfNumberedValuesAndSignatures) {
    Folder folder;
    write_file(folder.path("fcnd_125.xml"), fintech_description);
    write_file(folder.path("XmlTmpFt.xml"), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<RootXml/>\n");
    const ColumnName f_chet{u"f_chet"}, kod{u"kod"}, str_num{u"str_num"}, c1{u"c1"}, c2{u"c2"}, c3{u"c3"}, c4{u"c4"};
    write_dbf(folder.path("f125.dbf"),
              table_of({text_field(f_chet, 9), text_field(kod, 3), number_field(str_num, 3), number_field(c3, 15, 2),
                        number_field(c4, 15, 2)},
                       {"020100000|001|10|100.50|0", "020100000|002|20|0|0", "020200000|003|30|0|7"}));
    write_dbf(folder.path("podpis.dbf"),
              table_of({text_field(c1, 40), text_field(c2, 40)}, {"Главный бухгалтер|Иванова"}));
    const FintechConditions conditions{.description = folder.path("fcnd_125.xml"),
                                       .report_date = QDate(2026, 3, 31),
                                       .period = 3,
                                       .report_folder = folder.dir.path(),
                                       .data_folder = folder.dir.path(),
                                       .file_name = "03_125",
                                       .class_code = "2",
                                       .class_name = "Бюджет",
                                       .source_code = "9800",
                                       .source_name = "Финансовый орган"};
    const Written written = write_fintech_xml(folder.path("XmlTmpFt.xml"), conditions);
    ASSERT_EQ(written.path, folder.path("03_125.xml"));
    const XmlDocument file = XmlDocument::load(*written.path);
    EXPECT_EQ(file.encoding(), "windows-1251");
    // Column 1 is c3, column 2 is c4: the second row has neither and gives no Data. The table has no nom_doc:
    // an attribute that the row cannot give is written with the marker of an unknown value.
    EXPECT_THAT(
        outline(file.root()),
        ElementsAre("Report Code=0503125 Name=Справка Status=0",
                    "Report/Period Code=03 Date=2026-03-31 Name=Март 2026 года Status=0",
                    "Report/Period/Source ClassCode=2 ClassName=Бюджет Code=9800 Name=Финансовый орган Status=0",
                    "Report/Period/Source/Form Code=125 Name=По счетам Status=0",
                    "Report/Period/Source/Form/Column Num=3 Name=Дебет",
                    "Report/Period/Source/Form/Column Num=4 Name=Кредит",
                    "Report/Period/Source/Form/Document Chet=020100000",
                    "Report/Period/Source/Form/Document/DocStatus Status=3",
                    "Report/Period/Source/Form/Document/Data Kod=001 Str=10 Nom=UnknownFieldType",
                    "Report/Period/Source/Form/Document/Data/Px Num=1 Value=100.5",
                    "Report/Period/Source/Form/Document Chet=020200000",
                    "Report/Period/Source/Form/Document/DocStatus Status=3",
                    "Report/Period/Source/Form/Document/Data Kod=003 Str=30 Nom=UnknownFieldType",
                    "Report/Period/Source/Form/Document/Data/Px Num=2 Value=7", "Report/Period/Source/Form/Signature",
                    "Report/Period/Source/Form/Signature/SignatureItem Post=Главный бухгалтер Person=Иванова",
                    "Report/Period/Source/Form Code=000 Name=Без данных Status=0",
                    "Report/Period/Source/Form Code=900 Name=Подписи Status=0", "Report/Period/Source/Form/Signature",
                    "Report/Period/Source/Form/Signature/SignatureItem Post=ГЛАВНЫЙ БУХГАЛТЕР"));

    // Without rows anywhere nothing is written, and the older file stays.
    const QByteArray before = read_file(*written.path);
    write_dbf(folder.path("f125.dbf"), table_of({text_field(f_chet, 9)}, {}));
    write_dbf(folder.path("podpis.dbf"), table_of({text_field(c1, 40), text_field(c2, 40)}, {}));
    EXPECT_FALSE(write_fintech_xml(folder.path("XmlTmpFt.xml"), conditions).wrote());
    EXPECT_EQ(read_file(*written.path), before);
}

struct FintechFolder : Folder {
    explicit FintechFolder(const QByteArray& description) {
        write_file(path("fcnd.xml"), description);
        write_file(path("XmlTmpFt.xml"), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<RootXml/>\n");
    }
    // What a caller gives that sets no period, class or file name of its own.
    FintechConditions conditions() const {
        return {.description = path("fcnd.xml"),
                .report_date = QDate(2024, 3, 1),
                .report_folder = dir.path(),
                .data_folder = dir.path()};
    }
    Written write(const FintechConditions& conditions) const {
        return write_fintech_xml(path("XmlTmpFt.xml"), conditions);
    }
};

TEST(FintechWriter, GroupsRunsOfRowsIntoDocumentsAndWritesTheValuesThatAreThere) {
    const FintechFolder folder(
        "<report Code=\"0503125\" Name=\"Справка\"><Forms>"
        "<form Code=\"0503125\" Name=\"По счетам\"><table tablename=\"f.dbf\"/>"
        " <document Chet=\"chet\"><data Str=\"str\"/></document>"
        " <columns><column Num=\"3\" Name=\"Сумма\" tablefieldname=\"summa\"/>"
        "  <column Num=\"4\" Name=\"Флаг\" tablefieldname=\"vkl\"/></columns></form>"
        "<form Code=\"2\" Name=\"Одним документом\"><table tablename=\"g.dbf\"/>"
        "<document><data Str=\"str\" Kol=\"kol +\"/></document>"
        " <columns><column Num=\"1\" Name=\"Сумма\" tablefieldname=\"summa\" showempty=\"\"/>"
        "  <column Num=\"2\" Name=\"Число\" tablefieldname=\"kol\" showempty=\"0\"/>"
        "  <column Num=\"3\" Name=\"Флаг\" tablefieldname=\"vkl\" showempty=\"\"/></columns></form>"
        "</Forms></report>");
    const ColumnName chet{u"chet"}, str{u"str"}, summa{u"summa"}, vkl{u"vkl"}, kol{u"kol"};
    write_dbf(folder.path("f.dbf"),
              table_of({text_field(chet, 9), number_field(str, 3), number_field(summa, 15, 2), logical_field(vkl)},
                       {"A|1|1234.50|F", "A|2|1234.00|T", "B|3|0|F", "A|4|0.05|F"}));
    write_dbf(folder.path("g.dbf"),
              table_of({number_field(str, 3), number_field(summa, 15, 2), number_field(kol, 5), logical_field(vkl)},
                       {"1|0|0|F", "2|12.30|-7|T"}));
    const Written written = folder.write(folder.conditions());
    // No file name: "f_" and the first three letters of the first form's code.
    ASSERT_EQ(written.path, folder.path("f_050.xml"));
    // A, A, B, A are three documents; B's only row has nothing to write, and its document stays. A document
    // without attributes holds all the rows; a column that shows empty values writes a zero as 0, and a false,
    // like a true, as a value that the file has no spelling for.
    EXPECT_THAT(
        outline(XmlDocument::load(*written.path).root()),
        ElementsAre(
            "Report Code=0503125 Name=Справка Status=0", "Report/Period Code=05 Date=2024-03-01 Name=2024 год Status=0",
            "Report/Period/Source ClassCode= ClassName= Code= Name= Status=0",
            "Report/Period/Source/Form Code=0503125 Name=По счетам Status=0",
            "Report/Period/Source/Form/Column Num=3 Name=Сумма", "Report/Period/Source/Form/Column Num=4 Name=Флаг",
            "Report/Period/Source/Form/Document Chet=A", "Report/Period/Source/Form/Document/DocStatus Status=3",
            "Report/Period/Source/Form/Document/Data Str=1",
            "Report/Period/Source/Form/Document/Data/Px Num=1 Value=1234.5",
            "Report/Period/Source/Form/Document/Data Str=2",
            "Report/Period/Source/Form/Document/Data/Px Num=1 Value=1234",
            "Report/Period/Source/Form/Document/Data/Px Num=2 Value=UnknownFieldType",
            "Report/Period/Source/Form/Document Chet=B", "Report/Period/Source/Form/Document/DocStatus Status=3",
            "Report/Period/Source/Form/Document Chet=A", "Report/Period/Source/Form/Document/DocStatus Status=3",
            "Report/Period/Source/Form/Document/Data Str=4",
            "Report/Period/Source/Form/Document/Data/Px Num=1 Value=0.05",
            "Report/Period/Source/Form Code=2 Name=Одним документом Status=0",
            "Report/Period/Source/Form/Column Num=1 Name=Сумма", "Report/Period/Source/Form/Column Num=2 Name=Число",
            "Report/Period/Source/Form/Column Num=3 Name=Флаг", "Report/Period/Source/Form/Document",
            "Report/Period/Source/Form/Document/DocStatus Status=3",
            "Report/Period/Source/Form/Document/Data Str=1 Kol=UnknownFieldType",
            "Report/Period/Source/Form/Document/Data/Px Num=1 Value=0",
            "Report/Period/Source/Form/Document/Data/Px Num=2 Value=0",
            "Report/Period/Source/Form/Document/Data/Px Num=3 Value=UnknownFieldType",
            "Report/Period/Source/Form/Document/Data Str=2 Kol=UnknownFieldType",
            "Report/Period/Source/Form/Document/Data/Px Num=1 Value=12.3",
            "Report/Period/Source/Form/Document/Data/Px Num=2 Value=-7",
            "Report/Period/Source/Form/Document/Data/Px Num=3 Value=UnknownFieldType"));

    FintechConditions monthly = folder.conditions();
    monthly.period = 3;
    monthly.file_name = "03_125";
    const XmlNode period = XmlDocument::load(*folder.write(monthly).path).root().child("Report").child("Period");
    EXPECT_EQ(period.attributes(),
              (std::vector<std::pair<QString, QString>>{
                  {"Code", "03"}, {"Date", "2024-03-01"}, {"Name", "Март 2024 года"}, {"Status", "0"}}));
}

TEST(FintechWriter, AFormIsWrittenForItsOwnRowsOrItsSignaturesRows) {
    const FintechFolder folder(
        "<report Code=\"R\" Name=\"N\"><Forms>"
        "<form Code=\"1\" Name=\"Подписи\"><table tablename=\"s.dbf\"/>"
        " <Signature tablename=\"ignored.dbf\"><SignatureItem Post=\"c1\"/></Signature></form>"
        "<form Code=\"2\" Name=\"Документы\"><table tablename=\"d.dbf\"/><document><data Str=\"c1\"/></document>"
        " <columns><column Num=\"1\" Name=\"x\" tablefieldname=\"summa\"/></columns>"
        " <Signature tablename=\"podpis.dbf\"><SignatureItem Post=\"c1\"/></Signature></form>"
        "<form Code=\"3\" Name=\"Таблица не названа\"><table tablename=\"no_table.dbf\"/><document><data A=\"c1\"/>"
        " </document><columns><column Num=\"1\" Name=\"x\" tablefieldname=\"c1\"/></columns></form>"
        "<form Code=\"4\" Name=\"Без данных\"><table tablename=\"no_table\"/><document><data A=\"c1\"/></document>"
        " <columns><column Num=\"1\" Name=\"x\" tablefieldname=\"c1\"/></columns></form>"
        "</Forms></report>");
    const ColumnName c1{u"c1"}, summa{u"summa"};
    const Fields signature{text_field(c1, 40)}, documents{text_field(c1, 40), number_field(summa, 15, 2)};
    write_dbf(folder.path("s.dbf"), table_of(signature, {}));
    write_dbf(folder.path("d.dbf"), table_of(documents, {}));
    write_dbf(folder.path("podpis.dbf"), table_of(signature, {"Главный бухгалтер"}));
    FintechConditions conditions = folder.conditions();
    conditions.file_name = "out";
    const Written written = folder.write(conditions);
    ASSERT_EQ(written.path, folder.path("out.xml"));
    // The signature form has no rows and is left out; the documents' form has its columns and signature alone;
    // "no_table.dbf" is a file that is not there, "no_table" a form without data.
    EXPECT_THAT(
        outline(XmlDocument::load(*written.path).root().child("Report").child("Period").child("Source")),
        ElementsAre("Form Code=2 Name=Документы Status=0", "Form/Column Num=1 Name=x", "Form/Signature",
                    "Form/Signature/SignatureItem Post=Главный бухгалтер", "Form Code=4 Name=Без данных Status=0"));

    // Without the signature's table nothing is written, though the first form now has rows.
    const QByteArray before = read_file(*written.path);
    write_dbf(folder.path("s.dbf"), table_of(signature, {"Руководитель"}));
    QFile::remove(folder.path("podpis.dbf"));
    EXPECT_EQ(error_of([&] { folder.write(conditions); }),
              "No table " + folder.path("podpis.dbf").toStdString() + " for signature node was found.");
    EXPECT_EQ(read_file(*written.path), before);

    // A failure while a form is written is told with the form's code.
    write_dbf(folder.path("podpis.dbf"), table_of(signature, {}));
    write_dbf(folder.path("d.dbf"), table_of({text_field(c1, 40)}, {"A"}));
    EXPECT_THAT(error_of([&] { folder.write(conditions); }),
                testing::AllOf(testing::StartsWith("2; "), HasSubstr("summa")));
    EXPECT_EQ(read_file(*written.path), before);
}

TEST(FintechWriter, ANameThatNoFileCanHaveWritesNothing) {
    const FintechFolder folder(
        "<report Code=\"R\" Name=\"N\"><Forms><form Code=\"1\" Name=\"Подписи\"><table tablename=\"s.dbf\"/>"
        "<signature><SignatureItem Post=\"c1\"/></signature></form></Forms></report>");
    write_dbf(folder.path("s.dbf"), table_of({text_field(ColumnName(u"c1"), 40)}, {"Руководитель"}));
    make_folder(folder.path("out"));
    FintechConditions conditions = folder.conditions();
    conditions.report_folder = folder.path("out");
    conditions.file_name = "../042_2026_МНЦП_01";
    EXPECT_EQ(error_of([&] { folder.write(conditions); }), "«../042_2026_МНЦП_01.xml» не годится в имена файлов");
    EXPECT_FALSE(file_exists(folder.path("042_2026_МНЦП_01.xml")));
    conditions.file_name = "042_2026_МНЦП_01";
    EXPECT_EQ(folder.write(conditions).path, folder.path("out/042_2026_МНЦП_01.xml"));
}

TEST(FintechDescription, ABrokenFormIsRefusedWithItsCode) {
    const QByteArray head = "<report Code=\"1\" Name=\"n\"><Forms>";
    const std::pair<QByteArray, std::string> cases[] = {
        {head + "<form Code=\"5\" Name=\"f\"><table tablename=\"t.dbf\"/></form></Forms></report>",
         "5;5; Неизвестный тип формы"},
        // Of a form without a name, too: its kind is looked at first.
        {head + "<form Code=\"13\"><table tablename=\"t.dbf\"/></form></Forms></report>",
         "13;13; Неизвестный тип формы"},
        {head + "<form Code=\"6\" Name=\"f\"><document><data a=\"b\"/></document></form></Forms></report>",
         "6;Отсутствует узел table в xml-файле описания структуры отчета"},
        {head + "<form Code=\"7\" Name=\"f\"><table tablename=\"t.dbf\"/><document><data a=\"b\"/></document>"
                "</form></Forms></report>",
         "7;Отсутствует узел columns в xml-файле описания структуры отчета"},
        {head + "<form Code=\"8\" Name=\"f\"><table tablename=\"t.dbf\"/><document><data a=\"b\"/></document>"
                "<columns><column num=\"1\" Name=\"x\" tablefieldname=\"c\"/></columns></form></Forms></report>",
         "8;Ошибка при обработке поля Num в xml-файле описания структуры отчета"},
        {head + "<form code=\"9\" Name=\"f\"/></Forms></report>", "у формы нет атрибута Code"},
        {head + "<form Code=\"12\" Name=\"f\"><table tablename=\"t.dbf\"/><document/>"
                "<columns><column Num=\"1\" Name=\"x\" tablefieldname=\"c\"/></columns></form></Forms></report>",
         "12;Отсутствует узел data в xml-файле описания структуры отчета"},
        {head + "<form Code=\"11\" Name=\"f\"><table tablename=\"t.dbf\"/><document><data a=\"b\"/></document>"
                "<columns><column Num=\"1\" Name=\"x\" tablefieldname=\"c\"/></columns>"
                "<Signature><SignatureItem a=\"b\"/></Signature></form></Forms></report>",
         "11;у элемента Signature нет атрибута tablename"},
        {head + "<form Code=\"10\" Name=\"f\"><table tablename=\"..\\org.dbf\"/><signature><SignatureItem a=\"b\"/>"
                "</signature></form></Forms></report>",
         "не имя файла"},
    };
    Folder folder;
    for (const auto& [text, message] : cases) {
        write_file(folder.path("fcnd.xml"), text);
        EXPECT_THAT(error_of([&] { read_fintech_description(folder.path("fcnd.xml")); }), HasSubstr(message));
    }
}

}  // namespace
}  // namespace zelmina
