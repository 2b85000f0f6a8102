#include <QTemporaryDir>

#include "exchange/xml/described_writer.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "support/tables.h"

namespace zelmina {
namespace {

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
        {Decimal::scaled(123450, 2), fintech_numbers, "1234.5"},
        {Decimal::scaled(5, 2), fintech_numbers, "0.05"},
        {Decimal(12), two_decimals, "12.00"},
        {Decimal::scaled(-3, 0), two_decimals, "-3.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(xml_amount(c.amount, c.style), c.text) << c.text.toStdString();

    EXPECT_EQ(cell_text(number_field(ColumnName(u"kol"), 5), Decimal::scaled(25, 1), krista_numbers), "3");
    EXPECT_EQ(cell_text(text_field(ColumnName(u"name"), 9), QString("  Налог "), krista_numbers), "Налог");
    EXPECT_EQ(cell_text(date_field(ColumnName(u"d")), QDate(2006, 3, 5), krista_numbers), "2006-03-05");
    EXPECT_EQ(cell_text(date_field(ColumnName(u"d")), QDate(), krista_numbers), "0000-00-00");
    EXPECT_EQ(cell_text(memo_field(ColumnName(u"note")), QString("текст "), krista_numbers), "текст");
    EXPECT_THAT(error_of([] { cell_text(logical_field(ColumnName(u"vkl")), true, krista_numbers); }), HasSubstr("vkl"));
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

struct Folder {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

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

}  // namespace
}  // namespace zelmina
