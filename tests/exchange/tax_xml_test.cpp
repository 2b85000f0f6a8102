/*
 * Checks how a tax file is made from an XML description and dbf tables: first the reader of
 * descriptions, then the generic writer, then the writers that some forms have of their own. A
 * test describes pages, writes tables into the data folder and calls write or report, which take a
 * writer from createExporter and run its FormReport with the shared conditions. The result is
 * loaded again and turned by outline into one line of text, so names, nesting and the order of
 * attributes are compared at once. Description and tables must be written before the call, and
 * stay in the folder for later calls until they are overwritten.
 */
#include <QTemporaryDir>
#include <typeinfo>

#include "exchange/xml/tax_exporter.h"
#include "platform/xml.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "support/tables.h"

namespace zelmina {
namespace {

// An element with its attributes in their order and its children: Стр{a=1}(Стр1 Стр2).
QString outline(const XmlNode& node) {
    QString text = node.name();
    QStringList attributes;
    // Attributes are kept in file order, not sorted, so a writer that swaps two of them fails the
    // comparison. Text between the tags is not shown.
    for (const auto& [name, value] : node.attributes()) attributes << name + u'=' + value;
    if (!attributes.isEmpty()) text += u'{' + attributes.join(u',') + u'}';
    QStringList children;
    for (const XmlNode& child : node.children()) children << outline(child);
    if (!children.isEmpty()) text += u'(' + children.join(u' ') + u')';
    return text;
}

// The options go into the element as they are, for example showempty="1". The type is C
// throughout; the spelling of a value comes from the table's column, not from here.
QString field(const QString& name, const QString& column, const QString& options = {}) {
    return u"<field num=\"1\" fieldname=\"%1\" type=\"C\" tablefieldname=\"%2\" %3/>"_s.arg(name, column, options);
}

QString page(const QString& tag, const QString& table, const QString& options, const QString& fields,
             const QString& number = u"1"_s) {
    // The reader refuses a fields element without tagnamefield, and XML forbids the same attribute
    // twice, so an empty one is added just when the options have none. Options with
    // tagnamegrpfield alone do not contain that word and still get the empty one.
    const QString tag_field = options.contains(u"tagnamefield") ? QString() : u"tagnamefield=\"\" "_s;
    // One arg call fills the six places together, so a percent sign inside a value is not taken
    // for a place.
    return u"<page number=\"%1\" tagname=\"%2\"><table tablename=\"%3\"/><fields %4%5>%6</fields></page>"_s.arg(
        number, tag, table, tag_field, options, fields);
}

// Nearly every value is different, so a value written into the wrong attribute shows in the
// outline. The KND stays 0503779 whichever writer runs, unless a test changes it, and the empty
// branch name exercises the blank case.
FnsHeader sample_header() {
    FnsHeader header;
    header.form_version = "5.04";
    header.program_version = "26.4";
    header.schema = "NO_BOUCHR_1.xsd";
    header.correction = "0";
    header.period = "34";
    header.year = "2026";
    header.knd = "0503779";
    header.document_date = "10.04.2026";
    header.founder_okpo = "11";
    header.okpo = "12";
    header.oktmo = "13";
    header.chapter = "14";
    header.founder_inn = "1500000000";
    header.inn = "1700000000";
    header.branch_name = "";
    header.founder_kpp = "19";
    header.founder_full_name = "Учредитель полностью";
    header.kpp = "21";
    header.founder_name = "Учредитель";
    header.full_name = "Школа № 1";
    header.report_date = "01.05.2026";
    header.file_name = "NO_BOUCHR_1";
    header.funding = "4";
    header.debt_kind = "2";
    header.budget_name = "бюджет субъекта";
    return header;
}

class TaxXml : public testing::Test {
protected:
    TaxXml() {
        // The template has a child of its own, to show that the writer adds its Документ after it
        // and does not replace the content.
        write_file(path("XMLTMPLT_FNS.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Файл><Свое/></Файл>\n");
        make_folder(path("data"));
        make_folder(path("out"));
        // No table suffix is set, so tables are read under the names the description gives; the
        // 0503779 test sets one.
        conditions = {.description = path("d.xml"),
                      .report_folder = path("out"),
                      .data_folder = path("data"),
                      .header = sample_header(),
                      .signers = {{.surname = "Иванова",
                                   .patronymic = "Петровна",
                                   .first_name = "Анна",
                                   .email = "a@school",
                                   .sign = "1",
                                   .phone = "123"}}};
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // The report's tag matters to writers that take it from the description. 0503710 uses
    // СпрЗаклСч whatever is given here.
    void describe(const QString& pages, const QString& report_options = {}, const QString& report_tag = u"Отч"_s) {
        write_file(path("d.xml"),
                   u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<report %1><pages tagname=\"%2\">%3</pages></report>"_s
                       .arg(report_options, report_tag, pages)
                       .toUtf8());
    }
    // The name includes the extension, and writing it again replaces the rows for the next call.
    void table(const QString& name, Fields fields, const Lines& rows) const {
        write_dbf(path("data/" + name), table_of(std::move(fields), rows));
    }

    Written write(int form) { return createExporter(form)->FormReport(path("XMLTMPLT_FNS.xml"), conditions); }
    // The report's element of the file that the form's writer makes, or "no file".
    QString report(int form, const QString& tag = u"Отч"_s) {
        // A run without data ends in wrote() being false and is told as "no file"; a failure is
        // thrown and passes through to error_of.
        const Written written = write(form);
        if (!written.wrote()) return "no file";
        return outline(XmlDocument::load(*written.path).root().child("Документ").child(tag));
    }

    QTemporaryDir dir;
    ConditFNS conditions;
};

const ColumnName g1{u"g1"}, g2{u"g2"}, g3{u"g3"}, name{u"name"}, a{u"a"}, s{u"s"}, flag{u"flag"};

TEST(TaxDescription, ReadsPagesWithTheirOptionsAndTheSuffixInTheirTables) {
    QTemporaryDir dir;
    const QString described = dir.filePath("d.xml");
    // The page elements are called p and page and the field elements x and y: the reader goes by
    // position, not by these names. Attribute names of pages, page, fields and field are matched
    // in any case, as TagName, TAGNAME and NUM show.
    write_file(described,
               "<r xml_with_no_data=\"1\"><pages TagName=\"Отч\">"
               "<p number=\"1\" TAGNAME=\"Стр\"><table tablename=\"a.b.dbf\"/>"
               "<fields tagnamefield=\"nm\" TagNameGrpField=\"g1\" tag1namegrpfield=\"g2\" tag2namegrpfield=\"g3\" "
               "attrnamegrpfield=\"acc\" attr1namegrpfield=\"ln\" attr1nameflagfield=\"lf\" flaggrpfieldname=\"fl\" "
               "flaggrpfieldval=\"1\" nopage=\"1\" fieldlistfield=\"lst\">"
               "<x num=\"1\" fieldname=\"А\" type=\"N\" tablefieldname=\"c3\" showempty=\"1\"/>"
               "<y NUM=\"2\" fieldname=\"Б\" type=\"C\" tablefieldname=\"kod\" grpfield=\"1\" showempty=\"0\"/>"
               "</fields></p>"
               "<page number=\"2\" tagname=\"Стр2\"><table tablename=\"tab.dbf\"/><fields tagnamefield=\"\"/></page>"
               "</pages></r>");
    const FnsDescription read = read_fns_description(described, "7");
    EXPECT_TRUE(read.with_no_data);
    EXPECT_EQ(read.report_tag, "Отч");
    ASSERT_EQ(read.pages.size(), 2);
    const FnsPage& first = read.pages[0];
    // The suffix goes before every dot of the name, so a.b.dbf with 7 becomes a7.b7.dbf, and
    // tab.dbf becomes tab7.dbf. An empty suffix leaves the name as it is.
    EXPECT_EQ(first.table, "a7.b7.dbf");
    EXPECT_EQ(first.tag, "Стр");
    EXPECT_EQ(first.tag_field, "nm");
    EXPECT_EQ(first.group_tags, (std::array<QString, 3>{"g1", "g2", "g3"}));
    // Several short values are joined to be checked at once: acc, ln and lf here, and fl, 1, 1 and
    // lst in the line after.
    EXPECT_EQ(first.account_field + first.line_name_field + first.line_name_flag, "acclnlf");
    EXPECT_EQ(first.flag_field + first.flag_value + first.nopage + first.field_list_field, "fl11lst");
    ASSERT_EQ(first.fields.size(), 2);
    EXPECT_EQ(first.fields[0].name + first.fields[0].column, "Аc3");
    EXPECT_TRUE(first.fields[0].show_empty);
    EXPECT_FALSE(first.fields[0].group_field);
    EXPECT_TRUE(first.fields[1].group_field);
    EXPECT_FALSE(first.fields[1].show_empty);

    const FnsPage& second = read.pages[1];
    EXPECT_EQ(second.table, "tab7.dbf");
    // What a page leaves out gets a default: nopage is 0 and the other options are empty.
    EXPECT_EQ(second.nopage, "0");
    EXPECT_TRUE(second.flag_field.isEmpty() && second.group_tags[0].isEmpty() && second.field_list_field.isEmpty());
    EXPECT_EQ(read_fns_description(described, "").pages[0].table, "a.b.dbf");

    // Only the value 1 asks for a file without data; yes counts as no. The attribute's own name
    // may be in capitals.
    for (const auto& [options, with_no_data] :
         std::vector<std::pair<QString, bool>>{{"", false},
                                               {"xml_with_no_data=\"0\"", false},
                                               {"xml_with_no_data=\"yes\"", false},
                                               {"XML_WITH_NO_DATA=\"1\"", true}}) {
        write_file(described, u"<r %1><pages tagname=\"О\"/></r>"_s.arg(options).toUtf8());
        EXPECT_EQ(read_fns_description(described, "").with_no_data, with_no_data) << options.toStdString();
    }
}

TEST(TaxDescription, ABrokenDescriptionSaysWhatIsMissingAndWhere) {
    struct Case {
        QString pages;
        std::string message;
    };
    // The third field has no tablefieldname. The message calls it field 2, as fields are counted
    // from 0; a fault in the first field is told as 0.
    const QString fields_of_three = "<fields tagnamefield=\"\">" + field("А", "a") + field("Б", "b") +
                                    "<field num=\"3\" fieldname=\"В\" type=\"C\"/></fields>";
    // Element names are matched exactly, so Pages and FIELDS count as missing, and so is the
    // attribute of table, where TableName is not found. In the second case the broken field lies
    // in a page without a number, and the missing number is what gets told.
    const Case cases[] = {
        {"<pages tagname=\"О\"><page number=\"4\" tagname=\"С\"><table tablename=\"t.dbf\"/>" + fields_of_three +
             "</page></pages>",
         "Отсутствует узел No attribute tablefieldname in node field в xml-файле описания структуры отчета; номер поля "
         "- 2; Page - 4"},
        {"<pages tagname=\"О\"><page tagname=\"С\"><table tablename=\"t.dbf\"/>" + fields_of_three + "</page></pages>",
         "No attribute number in node page"},
        {"<pages tagname=\"О\"><page tagname=\"С\"><table TableName=\"t.dbf\"/><fields tagnamefield=\"\"/></page></pages>",
         "No attribute tablename in node table"},
        {"<pages tagname=\"О\"><page tagname=\"С\"><fields tagnamefield=\"\"/></page></pages>",
         "Отсутствует узел table в xml-файле описания структуры отчета"},
        {"<pages tagname=\"О\"><page tagname=\"С\"><table tablename=\"t.dbf\"/><FIELDS tagnamefield=\"\"/></page></pages>",
         "Отсутствует узел fields в xml-файле описания структуры отчета"},
        {"<pages tagname=\"О\"><page tagname=\"С\"><table tablename=\"t.dbf\"/><fields/></page></pages>",
         "No attribute tagnamefield in node fields"},
        {"<pages tagname=\"О\"><page><table tablename=\"t.dbf\"/><fields tagnamefield=\"\"/></page></pages>",
         "No attribute tagname in node page"},
        {"<Pages tagname=\"О\"/>", "Отсутствует узел pages в xml-файле описания структуры отчета"},
        {"<pages tagname=\"О\"><page tagname=\"С\"><table tablename=\"../t.dbf\"/><fields tagnamefield=\"\"/></page></pages>",
         "не имя файла в папке данных"},
        // With several faults the first in reading order is told: the table before the page's tag, the fields
        // before the options of the rows.
        {"<pages tagname=\"О\"><page><fields tagnamefield=\"\"/></page></pages>",
         "Отсутствует узел table в xml-файле описания структуры отчета"},
        {"<pages tagname=\"О\"><page number=\"5\" tagname=\"С\"><table tablename=\"t.dbf\"/><fields>"
         "<field num=\"1\" fieldname=\"А\" type=\"C\"/></fields></page></pages>",
         "Отсутствует узел No attribute tablefieldname in node field в xml-файле описания структуры отчета; номер поля "
         "- 0; Page - 5"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        write_file(dir.filePath("d.xml"), ("<r>" + c.pages + "</r>").toUtf8());
        EXPECT_THAT(error_of([&] { read_fns_description(dir.filePath("d.xml"), ""); }), HasSubstr(c.message));
    }
    EXPECT_THAT(error_of([&] { read_fns_description(dir.filePath("none.xml"), ""); }),
                HasSubstr("Отсутствует xml-файл описания структуры отчета ("));
}

TEST_F(TaxXml, TheGenericHeaderCarriesTheRunsValuesInTheirPlaces) {
    describe(page("Стр", "t.dbf", {}, field("А", "a")));
    table("t.dbf", {text_field(a, 5)}, {"x"});
    const Written written = write(721);
    ASSERT_TRUE(written.wrote());
    // The file's name is the header's file_name with .xml, placed in the report folder.
    EXPECT_EQ(*written.path, path("out/NO_BOUCHR_1.xml"));
    const XmlDocument file = XmlDocument::load(*written.path);
    // The page has no column for row names, so the row's value lands on Стр itself. The two signer
    // texts and the requisites come straight from the conditions.
    EXPECT_EQ(outline(file.root()),
              "Файл{ВерсФорм=5.04,ВерсПрог=26.4,ИдФайл=1,xsi:noNamespaceSchemaLocation=NO_BOUCHR_1.xsd,"
              "xmlns:xsi=http://www.w3.org/2001/XMLSchema-instance}(Свое "
              "Документ{НомКорр=0,Период=34,ОтчетГод=2026,КНД=0503779,ДатаДок=10.04.2026}("
              "СвНП{ОКПО_Учр=11,ОКПО=12,ОКТМО=13}(НПЮЛ{ИННЮЛ=1700000000,УчредПолн=Учредитель полностью,КПП=21,"
              "Учредит=Учредитель,НаимОрг=Школа № 1}) "
              "Подписант{E-mail=a@school,ПрПодп=1,Тлф=123}(ФИО{Фамилия=Иванова,Отчество=Петровна,Имя=Анна}) "
              "Отч{ОКЕИ=383,ДатаОтч=01.05.2026}(Стр{А=x})))");

    // Form 721 is still the one written: the generic writer adds ГлаваБК and ВидФО because of the
    // KND in the header, not because of the form's number.
    conditions.header.knd = "0503737";
    EXPECT_EQ(report(721), "Отч{ОКЕИ=383,ДатаОтч=01.05.2026,ГлаваБК=14,ВидФО=4}(Стр{А=x})");
}

TEST_F(TaxXml, RowsFallIntoGroupsOfThreeLevels) {
    describe(page("Стр", "t.dbf",
                  "tagnamefield=\"name\" tagnamegrpfield=\"g1\" tag1namegrpfield=\"g2\" tag2namegrpfield=\"g3\"",
                  field("А", "a")));
    const Fields fields{text_field(g1, 5), text_field(g2, 5), text_field(g3, 5), text_field(name, 5), text_field(a, 5)};
    // The second row joins the A and X of the first, so both R lie side by side. B opens a new
    // group and needs an X of its own. The empty third column simply makes no level.
    table("t.dbf", fields, {"A|X||R|1", "A|X||R|2", "B|X||R|3"});
    EXPECT_EQ(report(721), "Отч{ОКЕИ=383,ДатаОтч=01.05.2026}(Стр(A(X(R{А=1} R{А=2})) B(X(R{А=3}))))");

    // A row without groups lies in the page; the groups stay for the rows after it. A new group above makes new
    // ones below it.
    table("t.dbf", fields, {"A|X|P|R|1", "|||R|2", "A|X|P|R|3", "A|Y|P|R|4", "A|Y||R|5"});
    // Row 3 goes back into the P made by row 1 although row 2 lay outside. Row 5 names no third
    // group, so it lies directly in Y beside the P of row 4, not inside it.
    EXPECT_EQ(report(721), "Отч{ОКЕИ=383,ДатаОтч=01.05.2026}(Стр(A(X(P(R{А=1} R{А=3})) Y(P(R{А=4}) R{А=5})) R{А=2}))");

    // A group made anew holds the groups below it that its rows name, even when a group of that name was made
    // under the one before it.
    table("t.dbf", fields, {"A|X||R|1", "B|||R|2", "B|X||R|3", "B|Y|P|R|4", "B|Z||R|5", "B|Z|P|R|6"});
    EXPECT_EQ(
        report(721),
        "Отч{ОКЕИ=383,ДатаОтч=01.05.2026}(Стр(A(X(R{А=1})) B(R{А=2} X(R{А=3}) Y(P(R{А=4})) Z(R{А=5} P(R{А=6})))))");
}

TEST_F(TaxXml, AGroupsOwnRowPutsAllItsValuesOntoTheGroup) {
    // Two switches work together here: the flag column says that a row belongs to its group, and
    // grpfield marks a column that is written on such rows only.
    describe(page("Стр", "t.dbf",
                  "tagnamefield=\"name\" tagnamegrpfield=\"g1\" flaggrpfieldname=\"flag\" flaggrpfieldval=\"1\"",
                  field("А", "a") + field("Итог", "s", "grpfield=\"1\"")));
    const Fields fields{text_field(g1, 5), text_field(name, 5), text_field(flag, 1), text_field(a, 5),
                        text_field(s, 5)};
    // The first row has the flag, so a0 and s0 go onto A. The second is an ordinary R and loses
    // s1, as Итог is a group's column. The third has the flag but no group, so it writes onto the
    // page; the flag 0 of the last one does not equal 1.
    table("t.dbf", fields, {"A|R|1|a0|s0", "A|R||a1|s1", "|R|1|a2|s2", "|R|0|a3|s3"});
    EXPECT_EQ(report(721), "Отч{ОКЕИ=383,ДатаОтч=01.05.2026}(Стр{А=a2,Итог=s2}(A{А=a0,Итог=s0}(R{А=a1}) R{А=a3}))");

    // Without a flag and a name column every row writes onto the page itself: the last value stays.
    describe(page("Стр", "t.dbf", {}, field("А", "a") + field("Итог", "s", "grpfield=\"1\"")));
    // Four rows write to the same two attributes in turn, so a3 and s3 of the last row remain, and
    // Итог is written here too because the target is not a row element.
    EXPECT_EQ(report(721), "Отч{ОКЕИ=383,ДатаОтч=01.05.2026}(Стр{А=a3,Итог=s3})");

    // The flag is a text column; a numeric one is refused.
    table("t.dbf", {text_field(g1, 5), text_field(name, 5), number_field(flag, 1), text_field(a, 5), text_field(s, 5)},
          {"A|R|1|a0|s0"});
    describe(
        page("Стр", "t.dbf", "tagnamefield=\"name\" flaggrpfieldname=\"flag\" flaggrpfieldval=\"1\"", field("А", "a")));
    // The message names the column, so the fault can be traced to the table.
    EXPECT_THAT(error_of([&] { write(721); }), HasSubstr("flag"));
}

TEST_F(TaxXml, ValuesAreSpelledByTheirColumnsType) {
    const ColumnName amount{u"amount"}, whole{u"whole"}, day{u"day"}, yes{u"yes"}, text{u"text"}, money{u"money"};
    // Amount and text appear twice, with and without showempty, to show the difference on zero and
    // blank values. The columns 2.5 and 0 do not exist in the table: a number in their place is
    // used as the value itself.
    describe(page("Стр", "t.dbf", {},
                  field("Сум", "amount") + field("Сум0", "amount", "showempty=\"1\"") + field("Цел", "whole") +
                      field("Дата", "day", "showempty=\"1\"") + field("Лог", "yes") + field("Текст", "text") +
                      field("Пусто", "text", "showempty=\"1\"") + field("Ден", "money") + field("Число", "2.5") +
                      field("Ноль", "0")) +
             page("Стр2", "u.dbf", "tagnamefield=\"name\"", {}));
    const Fields fields{number_field(amount, 15, 2), number_field(whole, 6), date_field(day),
                        logical_field(yes),          text_field(text, 9),    number_field(money, 15, 4)};
    // Spelling follows the column: two decimals give -1234.50 and whole numbers none. Money has
    // four decimals but 0.125 is written as 0.13, and the constant 2.5 as 3. An empty date becomes
    // 0000-00-00, a logical value has no spelling of its own, and text loses its outer spaces.
    table("t.dbf", fields, {"-1234.5|-3|NULL|T| в |0.125"});
    // This table has no column called name although its page takes the element names from it; the
    // row is then written as an element UnknownFieldType and does not stop the file.
    table("u.dbf", {text_field(a, 5)}, {"x"});
    EXPECT_EQ(report(721),
              "Отч{ОКЕИ=383,ДатаОтч=01.05.2026}(Стр{Сум=-1234.50,Сум0=-1234.50,Цел=-3,Дата=0000-00-00,"
              "Лог=UnknownFieldType,Текст=в,Пусто=в,Ден=0.13,Число=3} Стр2(UnknownFieldType))");
    // Now the values are empty: zero, blank and false vanish without showempty, while with it they
    // appear as Сум0=0.00 and Пусто=. The constant 0 is left out both times.
    table("t.dbf", fields, {"0|0|2019-01-31|F|   |0"});
    EXPECT_EQ(report(721),
              "Отч{ОКЕИ=383,ДатаОтч=01.05.2026}(Стр{Сум0=0.00,Дата=2019-01-31,Пусто=,Число=3} Стр2(UnknownFieldType))");

    // A column that an attribute is written from must be there: the file is not written.
    QFile::remove(path("out/NO_BOUCHR_1.xml"));
    describe(page("Стр", "t.dbf", {}, field("Нет", "none", "showempty=\"1\"")));
    EXPECT_THAT(error_of([&] { write(721); }), HasSubstr("none"));
    EXPECT_FALSE(file_exists(path("out/NO_BOUCHR_1.xml")));
}

TEST_F(TaxXml, ARowsOwnListOfAttributesTakesTheSwitchesOfTheDescribedColumn) {
    const ColumnName list{u"list"}, c3{u"c3"}, kod{u"kod"};
    // C3 is in capitals here and small in the rows' lists, yet the two are taken as the same
    // column.
    describe(page("Стр", "t.dbf", "tagnamefield=\"name\" fieldlistfield=\"list\"",
                  field("Сумма", "C3", "showempty=\"1\"") + field("Код", "kod")));
    // The list holds pairs of attribute and column split by semicolons; spaces and a semicolon at
    // the end do no harm. Column c3 was described with showempty, so its zero is written as
    // A=0.00, while the blank kod of the first row is dropped. The names Сумма and Код give way to
    // those in the list.
    table("t.dbf", {text_field(name, 5), text_field(list, 60), number_field(c3, 10, 2), text_field(kod, 5)},
          {"R|A=c3; B = kod|0|", "R|A=c3; B = kod|1|k", "R| Б = kod ;|0|k2"});
    EXPECT_EQ(report(721), "Отч{ОКЕИ=383,ДатаОтч=01.05.2026}(Стр(R{A=0.00} R{A=1.00,B=k} R{Б=k2}))");
}

TEST_F(TaxXml, PagesWithoutRowsAreLeftOutUnlessTheDescriptionAsksForThem) {
    // Three different kinds of nothing: Стр1 has a table without rows, Стр2 has no table at all,
    // and Стр3 has an empty table and wants no element of its own.
    const QString pages = page("Стр1", "t.dbf", {}, field("А", "a")) + page("Стр2", "none.dbf", {}, field("А", "a")) +
                          page("Стр3", "u.dbf", "nopage=\"1\" tagnamefield=\"name\"", field("А", "a"));
    table("t.dbf", {text_field(a, 5)}, {});
    table("u.dbf", {text_field(name, 5), text_field(a, 5)}, {});
    describe(pages);
    EXPECT_EQ(report(721), "no file");
    describe(pages, "xml_with_no_data=\"1\"");
    // Asking for a file without data brings back Стр1 alone: neither a missing table nor a page
    // with nopage makes an element.
    EXPECT_EQ(report(721), "Отч{ОКЕИ=383,ДатаОтч=01.05.2026}(Стр1)");

    // A page without an element of its own puts its rows into the report's element in the generic writer and in
    // 0503738's, which has no page elements at all. The other forms' own writers write nothing of it, and still
    // write the file when it alone had rows.
    table("u.dbf", {text_field(name, 5), text_field(a, 5)}, {"R|1"});
    describe(pages);
    // One row in the third page is enough for a file. The other pages stay out although the first
    // has a table.
    EXPECT_EQ(report(721), "Отч{ОКЕИ=383,ДатаОтч=01.05.2026}(R{А=1})");
    EXPECT_EQ(report(738), "Отч{ОКЕИ=383,ДатаОтч=01.05.2026}(R{А=1})");
    EXPECT_EQ(report(730), "Отч{ОКЕИ=383,ДатаОтч=01.05.2026}");
    EXPECT_EQ(report(710, "СпрЗаклСч"), "СпрЗаклСч{ОКЕИ=383,ДатаОтч=01.05.2026}");
    EXPECT_EQ(report(130), "Отч{ДатаОтч=01.05.2026}");
    // The totals of 0503779 come from a separate table; as there is none here, they are written as
    // zeros and not left out.
    EXPECT_EQ(report(779),
              "Отч{ДатаОтч=01.05.2026,СредПутК_Вс=0,ОстатокК_Вс=0,СредПутН_Вс=0,ОстатокН_Вс=0,ВидДеят=4,ОКЕИ=383}");
    EXPECT_EQ(report(769), "Отч{ВидЗдлж=2,ОКЕИ=383,ДатаОтч=01.05.2026,ВидДеят=4}");
}

TEST_F(TaxXml, NothingIsWrittenWithoutTemplateDescriptionOrAnyDataTable) {
    describe(page("Стр", "t.dbf", {}, field("А", "a")));
    // A missing table is tolerated while another page has one, as the test above shows, but here
    // no page has a table and that is an error.
    EXPECT_THAT(error_of([&] { write(721); }),
                HasSubstr("Не найден файл с исходными данными отчета " + path("data/t.dbf").toStdString()));
    // Each step adds a fault without mending the one before, so the messages also show the order
    // of the checks: template first, then description, then data.
    conditions.description = path("none.xml");
    EXPECT_THAT(error_of([&] { write(721); }),
                HasSubstr("Отсутствует xml-файл описания структуры отчета (" + path("none.xml").toStdString() + ")"));
    QFile::remove(path("XMLTMPLT_FNS.xml"));
    EXPECT_THAT(error_of([&] { write(721); }), HasSubstr("Отсутствует xml-файл шаблона для формирования отчета"));
}

TEST_F(TaxXml, OnlyTheFileWrittenIsReplaced) {
    describe(page("Стр", "t.dbf", {}, field("А", "a")));
    table("t.dbf", {text_field(a, 5)}, {"1"});
    write_file(path("out/NO_BOUCHR_1.xml"), "older");
    // Another organisation's file may lie in the same folder, so the writer must not empty it
    // first.
    write_file(path("out/NO_BOUCHR_2.xml"), "another organisation's");
    ASSERT_TRUE(write(721).wrote());
    EXPECT_NE(read_file(path("out/NO_BOUCHR_1.xml")), "older");
    EXPECT_EQ(read_file(path("out/NO_BOUCHR_2.xml")), "another organisation's");
}

TEST_F(TaxXml, AmountsAreCutOfTheirZerosIn0503730And0503710Only) {
    const ColumnName c1{u"c1"}, c2{u"c2"}, c3{u"c3"}, c4{u"c4"}, c5{u"c5"};
    describe(page("Стр", "t.dbf", {},
                  field("А", "c1", "showempty=\"1\"") + field("Б", "c2", "showempty=\"1\"") +
                      field("В", "c3", "showempty=\"1\"") + field("Г", "c4", "showempty=\"1\"") +
                      field("Д", "c5", "showempty=\"1\"")),
             {}, "СпрЗаклСч");
    // The five amounts cover the ways a zero can be cut: 12.34 has none, 12.30 loses one, 12.00
    // loses its point as well, 0.00 becomes 0, and the negative -7.10 becomes -7.1.
    table("t.dbf",
          {number_field(c1, 15, 2), number_field(c2, 15, 2), number_field(c3, 15, 2), number_field(c4, 15, 2),
           number_field(c5, 15, 2)},
          {"12.34|12.3|12|0|-7.1"});
    // Rows of the forms' own writers are elements named as their page, where the generic writer has none.
    const QString cut = "(Стр(Стр{А=12.34,Б=12.3,В=12,Г=0,Д=-7.1}))",
                  kept = "Стр{А=12.34,Б=12.30,В=12.00,Г=0.00,Д=-7.10}";
    EXPECT_EQ(report(730, "СпрЗаклСч"), "СпрЗаклСч{ОКЕИ=383,ДатаОтч=01.05.2026}" + cut);
    EXPECT_EQ(report(710, "СпрЗаклСч"), "СпрЗаклСч{ОКЕИ=383,ДатаОтч=01.05.2026}" + cut);
    // 0503130 gives its rows elements like the two above but keeps two decimals, and its report
    // element has no ОКЕИ: that form carries it on Документ. The next line shows 0503738 without a
    // page element around the row.
    EXPECT_EQ(report(130, "СпрЗаклСч"), "СпрЗаклСч{ДатаОтч=01.05.2026}(Стр(" + kept + "))");
    EXPECT_EQ(report(738, "СпрЗаклСч"), "СпрЗаклСч{ОКЕИ=383,ДатаОтч=01.05.2026}(" + kept + ")");
    EXPECT_EQ(report(721, "СпрЗаклСч"), "СпрЗаклСч{ОКЕИ=383,ДатаОтч=01.05.2026}(" + kept + ")");
}

TEST_F(TaxXml, TheBalancesAndTheCertificateNameTheirChiefAdministratorInTheirHeader) {
    describe(page("Стр", "t.dbf", {}, field("А", "a")));
    table("t.dbf", {text_field(a, 5)}, {"1"});
    // Shows СвНП in full but only the names of the attributes of Документ, since their values are
    // the same sample texts for each form.
    const auto header_of = [&](int form) {
        const Written written = write(form);
        const XmlNode document = XmlDocument::load(*written.path).root().child("Документ");
        QStringList shown{outline(document.child("СвНП"))};
        for (const auto& [name, value] : document.attributes()) shown << name;
        return shown.join(u' ');
    };
    EXPECT_EQ(header_of(730),
              "СвНП{ОКПО_Учр=11,ОКПО=12,ОКТМО=13,ГлаваБК=14}(НПЮЛ{ИННЮЛ=1700000000,УчредПолн=Учредитель полностью,"
              "КПП=21,Учредит=Учредитель,НаимОрг=Школа № 1}) НомКорр Период ОтчетГод КНД ДатаДок");
    // 0503710 puts the same 13 into ОКАТО where the others have ОКТМО. It also adds the founder's
    // INN and KPP and the branch, whose KPP is a single space and whose name is empty.
    EXPECT_EQ(header_of(710),
              "СвНП{ОКПО_Учр=11,ОКПО=12,ОКАТО=13,ГлаваБК=14}(НПЮЛ{ИННЮЛ_Учр=1500000000,КПП_ОП= ,ИННЮЛ=1700000000,"
              "НаимОП=,КПП_Учр=19,УчредПолн=Учредитель полностью,КПП=21,Учредит=Учредитель,НаимОрг=Школа № 1}) "
              "НомКорр Период ОтчетГод КНД ДатаДок");
    EXPECT_EQ(header_of(130),
              "СвНП{ОКПО=12,ОКТМО=13,ГлаваБК=14}(НПЮЛ{ИННЮЛ=1700000000,КПП=21,НаимОрг=Школа № 1}) "
              "НомКорр Период ОтчетГод КНД ДатаДок НаимБюдж ОКЕИ");
    // Comparing forms with each other means that a change to one header alone is noticed, without
    // spelling out a text for each.
    EXPECT_EQ(header_of(738), header_of(721));
    EXPECT_EQ(header_of(779), header_of(769));
}

TEST_F(TaxXml, The0503738sRowsLieInTheReportsElementPageAfterPage) {
    describe(page("Стр1", "t.dbf", {}, field("А", "a")) + page("Стр2", "u.dbf", {}, field("А", "a")));
    table("t.dbf", {text_field(a, 5)}, {"1", "2"});
    table("u.dbf", {text_field(a, 5)}, {"3"});
    // Each row is named after its page, which is the only trace the page leaves in this form.
    EXPECT_EQ(report(738), "Отч{ОКЕИ=383,ДатаОтч=01.05.2026}(Стр1{А=1} Стр1{А=2} Стр2{А=3})");
}

TEST_F(TaxXml, The0503730LeavesOutWhatALineOfTheServiceHasNoColumnFor) {
    const ColumnName account{u"acc"}, line{u"ln"}, named{u"lf"}, target{u"b"};
    // Besides the three group levels the page names a column for the account, one for a line's
    // name and one for the flag that says whether that name is written.
    describe(page("Стр", "t.dbf",
                  "tagnamefield=\"name\" tagnamegrpfield=\"g1\" tag1namegrpfield=\"g2\" tag2namegrpfield=\"g3\" "
                  "attrnamegrpfield=\"acc\" attr1namegrpfield=\"ln\" attr1nameflagfield=\"lf\"",
                  field("ДеятЦелСр", "a") + field("ДеятГосЗадан", "b")));
    // The first row lies under СпрИмущОбЗС and is written straight into the page, without groups
    // or account, keeping both amounts. Under РасчУчред the row keeps ДеятГосЗадан=4 only; under
    // РасчВремСр, and where СпрИмущОбЗС is the third group, it keeps neither.
    table("t.dbf",
          {text_field(g1, 20), text_field(g2, 20), text_field(g3, 20), text_field(name, 5), text_field(account, 5),
           text_field(line, 10), text_field(named, 1), text_field(a, 5), text_field(target, 5)},
          {"СпрИмущОбЗС|X|Y|R|acc1|Имя|1|1|2", "Акт|ПрочРасчДеб|РасчУчред|R|101|Прочие|1|3|4",
           "Акт|ПрРасчКредит|РасчВремСр|R|102|Кред|0|5|6", "Акт|X2|СпрИмущОбЗС|R|103||1|7|8", "|||R||||9|10"});
    // The last row lies in no group, so nothing of the groups made before it is left out of it.
    EXPECT_EQ(report(730),
              "Отч{ОКЕИ=383,ДатаОтч=01.05.2026}(Стр(R{ДеятЦелСр=1,ДеятГосЗадан=2} Акт{НомСчетЗаб=101}("
              "ПрочРасчДеб{НаимПок=Прочие}(РасчУчред(R{ДеятГосЗадан=4})) ПрРасчКредит(РасчВремСр(R)) "
              "X2{НаимПок=}(СпрИмущОбЗС(R))) R{ДеятЦелСр=9,ДеятГосЗадан=10}))");
}

TEST_F(TaxXml, Each0503710AccountHasGroupsOfItsOwn) {
    const ColumnName account{u"acc"};
    describe(page("Стр", "t.dbf",
                  "tagnamefield=\"name\" tagnamegrpfield=\"g1\" tag1namegrpfield=\"g2\" tag2namegrpfield=\"g3\" "
                  "attrnamegrpfield=\"acc\"",
                  {}),
             {}, "Другой");
    // A change of account starts a new L1 with everything below it, though the group names are the
    // same. The two rows of 101 share one L3; the row without an account gets an L1 without the
    // attribute.
    table("t.dbf",
          {text_field(g1, 5), text_field(g2, 5), text_field(g3, 5), text_field(name, 5), text_field(account, 5)},
          {"L1|L2|L3|R|", "L1|L2|L3|R|101", "L1|L2|L3|R|101", "L1|L2|L3|R|102"});
    EXPECT_EQ(report(710, "СпрЗаклСч"),
              "СпрЗаклСч{ОКЕИ=383,ДатаОтч=01.05.2026}(Стр(L1(L2(L3(R))) L1{НомСчет=101}(L2(L3(R R))) "
              "L1{НомСчет=102}(L2(L3(R)))))");
}

TEST_F(TaxXml, The0503130NamesItsLinesAndOffBalanceAccounts) {
    const ColumnName account{u"acc"}, line{u"ln"}, named{u"lf"};
    describe(page("Стр", "t.dbf",
                  "tagnamefield=\"name\" tagnamegrpfield=\"g1\" attrnamegrpfield=\"acc\" attr1namegrpfield=\"ln\" "
                  "attr1nameflagfield=\"lf\"",
                  field("А", "a")));
    // The first row has no group, so its name and account go onto R itself, ahead of its own
    // value. In G the account ends as 03 from the last row, replacing 02, unlike 0503730, where
    // the first one stays. Имя is not written because its flag is blank.
    table("t.dbf",
          {text_field(g1, 5), text_field(name, 5), text_field(account, 5), text_field(line, 10), text_field(named, 1),
           text_field(a, 5)},
          {"|R|01||1|x", "G|R|02|Имя||y", "G|R||||z", "G|R|03||0|w"});
    EXPECT_EQ(report(130),
              "Отч{ДатаОтч=01.05.2026}(Стр(R{НаимПок=,НомСчетЗаб=01,А=x} G{НомСчетЗаб=03}(R{А=y} R{А=z} R{А=w})))");
}

TEST_F(TaxXml, The0503779WritesAnElementPerAccountAndTheTotalsOfItsSections) {
    const ColumnName chet{u"chet"}, bchet{u"bchet"}, priz{u"priz"}, c3{u"c3"}, c4{u"c4"}, c5{u"c5"}, c6{u"c6"},
        kind{u"g"};
    describe(page("ОстЛицСч", "f_1.dbf", "tagnamefield=\"name\" flaggrpfieldname=\"priz\" flaggrpfieldval=\"1\"",
                  field("КодСчет", "chet", "showempty=\"1\"") + field("НомСчет", "bchet") + field("Остаток", "c3") +
                      field("Вид", "g", "grpfield=\"1\"")));
    // With suffix 2 the page's f_1.dbf is read as f_12.dbf, and the table of totals further down
    // is f_02.dbf.
    conditions.header.table_suffix = "2";
    // The row with the mark 1 is the account's total: its values go onto ОстЛицСч, where Остаток
    // and Вид get the ending _Ит and КодСчет does not. The other two become НомСчет elements
    // instead of the X in their name column, and the last one loses its zero balance.
    table("f_12.dbf",
          {text_field(name, 5), text_field(chet, 9), text_field(bchet, 20), text_field(priz, 1),
           number_field(c3, 15, 2), text_field(kind, 3)},
          {"X|020111000|40701810000000000001||1500.5|ПДД", "X|020111000||1|1500.5|ПДД", "X|020111000|40701||0|ПДД"});
    const QString rows =
        "(ОстЛицСч{КодСчет=020111000,Остаток_Ит=1500.50,Вид_Ит=ПДД}("
        "НомСчет{КодСчет=020111000,НомСчет=40701810000000000001,Остаток=1500.50} "
        "НомСчет{КодСчет=020111000,НомСчет=40701}))";
    // No f_02.dbf exists yet, so the four totals are zeros.
    EXPECT_EQ(report(779),
              "Отч{ДатаОтч=01.05.2026,СредПутК_Вс=0,ОстатокК_Вс=0,СредПутН_Вс=0,ОстатокН_Вс=0,"
              "ВидДеят=4,ОКЕИ=383}" +
                  rows);

    // The totals come from the first row alone; the nines are ignored. c3 and c4 go to ОстатокН_Вс
    // and СредПутН_Вс, c5 and c6 to ОстатокК_Вс and СредПутК_Вс, with needless zeros cut: 1500.5
    // and not 1500.50.
    table("f_02.dbf",
          {number_field(c3, 15, 2), number_field(c4, 15, 2), number_field(c5, 15, 2), number_field(c6, 15, 2)},
          {"1500.5|0.05|2000|-3.1", "9|9|9|9"});
    EXPECT_EQ(report(779),
              "Отч{ДатаОтч=01.05.2026,СредПутК_Вс=-3.1,ОстатокК_Вс=2000,СредПутН_Вс=0.05,"
              "ОстатокН_Вс=1500.5,ВидДеят=4,ОКЕИ=383}" +
                  rows);
}

// The thirteen amounts of 0503769's totals, all zero but the first.
QString debt_amounts(const QString& ending, const QString& first) {
    QStringList written;
    for (const char* name :
         {"ЗадНачВсего", "ЗадНачДлг", "ЗадНачПрсч", "ЗадУвлВсего", "ЗадУвлНеДен", "ЗадУменВсего", "ЗадУменНеДен",
          "ЗадКонВсего", "ЗадКонДлг", "ЗадКонПрсч", "ЗадКонАнВсего", "ЗадКонАнДлг", "ЗадКонАнПрсч"}) {
        // The list is still empty only for the first name, so that one gets the given amount and
        // the rest get 0.
        written << QString(name) + ending + u'=' + (written.isEmpty() ? first : u"0"_s);
    }
    return written.join(u',');
}

// Prepares the two parts of 0503769: the table of debts as page 1 and the table of overdue debts
// as page 2. A test writes whichever table it needs, and the page whose table is missing is left
// out.
class Debts : public TaxXml {
protected:
    Debts() {
        describe(page("СвЗадолж", "d_1.dbf", {},
                      field("КодСчет", "kod") + field("НомСчет", "chet") + field("Сумма", "c2"), "1") +
                     page("ИнфПрсчЗад", "d_2.dbf", {}, {}, "2"),
                 {}, "СвДебКредЗад");
        Fields amounts;
        for (const char* column : {"c2", "c3", "c4", "c55", "c6", "c77", "c8", "c9", "c10", "c11", "c12", "c13", "c14"})
            amounts.push_back(number_field(ColumnName(QString(column)), 15, 2));
        // The order matters, since rows are given as cells: section, account, code and budget
        // code, then thirteen amounts. A test that drops the section relies on it being first.
        debts = {number_field(ColumnName(u"rasdel"), 1), text_field(ColumnName(u"chet"), 9),
                 text_field(ColumnName(u"kod"), 5), text_field(ColumnName(u"kodbk"), 20)};
        debts.insert(debts.end(), amounts.begin(), amounts.end());
        // The cells of a row follow this order and not the numbers in the names: c5 and c6 stand
        // after priz, and c50 and c60 last. priz is at index 7, which a test below uses to remove
        // it.
        overdue = {text_field(ColumnName(u"kodbk"), 20),   text_field(ColumnName(u"kod"), 9),
                   number_field(ColumnName(u"c2"), 15, 2), text_field(ColumnName(u"c3"), 7),
                   text_field(ColumnName(u"c4"), 7),       text_field(ColumnName(u"c7"), 3),
                   text_field(ColumnName(u"c8"), 20),      text_field(ColumnName(u"priz"), 1),
                   text_field(ColumnName(u"c5"), 12),      text_field(ColumnName(u"c6"), 20),
                   text_field(ColumnName(u"c50"), 12),     text_field(ColumnName(u"c60"), 20)};
    }
    // A row of the first part: section, account, code, budget code and the first amount.
    static std::string debt(const std::string& cells) { return cells + "|0|0|0|0|0|0|0|0|0|0|0|0"; }

    // Kept as members so that a test can copy them and take a column out.
    Fields debts, overdue;
};

TEST_F(Debts, TheSectionOfEachRowSaysWhereItGoes) {
    // In НомСчетБУч this code loses its first three digits, then come the funding 4 from the
    // header and the account without its first digit: 12345678901234567, 4 and 20511000 make
    // 12345678901234567420511000.
    const std::string code = "00012345678901234567";
    // Section 7 gives the page's own totals, and 8 and 9 share one Всего that keeps the code K1 of
    // the first. Section 4 is an account's total, 3 a synthetic account's and 5 a large deal's,
    // where 99999 writes nothing. Section 0 is a plain debt: it lies in the page at first, but in
    // КрупСделИт once that is open. Sections 1 and 2 write nothing.
    table("d_1.dbf", debts,
          {debt("0|020511000|K0|" + code + "|10"), debt("7|99999|K7||100"), debt("8|99999|K1||81"),
           debt("9|99999|K2||91"), debt("5|99999|K5||55"), debt("4|020511000|||41"), debt("4|020512000|||42"),
           debt("3|020510000|||30"), debt("4|020521000|||43"), debt("5|020521000|||50"),
           debt("0|020521000||" + code + "|11"), debt("1|99999|||1"), debt("2|020521000|||2")});
    EXPECT_EQ(report(769, "СвДебКредЗад"),
              "СвДебКредЗад{ВидЗдлж=2,ОКЕИ=383,ДатаОтч=01.05.2026,ВидДеят=4}(СвЗадолж{" + debt_amounts("Вс", "100") +
                  "}(ЗадолжСч{НомСчетБУч=12345678901234567420511000,Сумма=10.00} "
                  "Всего{КодСчет=K1}(КрупСделВс{Сумма=81.00} СделИнтересВс{Сумма=91.00}) "
                  "ИтогоСчетБУ(ИтогоСчет{НомСчетБУчИт=020511000," +
                  debt_amounts("Ит", "41") + "} ИтогоСчет{НомСчетБУчИт=020512000," + debt_amounts("Ит", "42") +
                  "} ИтогоСинСчет{НомСчетБУчИт=020510000," + debt_amounts("Ит", "30") +
                  "}) ИтогоСчетБУ(ИтогоСчет{НомСчетБУчИт=020521000," + debt_amounts("Ит", "43") +
                  "}) КрупСделИт{Сумма=50.00}(ЗадолжСч{НомСчетБУч=12345678901234567420521000,Сумма=11.00})))");
}

TEST_F(Debts, RowsThatWriteNothingStillMakeAFile) {
    // The rows are read but none makes an element, so the page stays empty. A file is made all the
    // same, because it depends on the table having rows and not on what they wrote.
    table("d_1.dbf", debts, {debt("1|020500000|||1"), debt("2|020500000|||2"), debt("5|99999|||3")});
    EXPECT_EQ(report(769, "СвДебКредЗад"), "СвДебКредЗад{ВидЗдлж=2,ОКЕИ=383,ДатаОтч=01.05.2026,ВидДеят=4}(СвЗадолж)");
}

TEST_F(Debts, AnAccountsTotalGoesIntoTheContainerOpenAtItsRow) {
    const QString report_element = "СвДебКредЗад{ВидЗдлж=2,ОКЕИ=383,ДатаОтч=01.05.2026,ВидДеят=4}";
    const auto total = [](const QString& tag, const QString& account, const QString& amount) {
        return tag + "{НомСчетБУчИт=" + account + u',' + debt_amounts("Ит", amount) + u'}';
    };
    // While an account group is open, its totals go wherever the last container is, even a large deal's; the
    // synthetic account's total closes the group, and the next account opens a new one.
    table("d_1.dbf", debts,
          {debt("4|020511000|||41"), debt("5|020511000|||50"), debt("4|020512000|||42"), debt("3|020510000|||30"),
           debt("4|020521000|||43")});
    EXPECT_EQ(report(769, "СвДебКредЗад"), report_element + "(СвЗадолж(ИтогоСчетБУ(" +
                                               total("ИтогоСчет", "020511000", "41") + ") КрупСделИт{Сумма=50.00}(" +
                                               total("ИтогоСчет", "020512000", "42") + u' ' +
                                               total("ИтогоСинСчет", "020510000", "30") + ") ИтогоСчетБУ(" +
                                               total("ИтогоСчет", "020521000", "43") + ")))");

    // With nothing open, a synthetic account's total lies in the page.
    table("d_1.dbf", debts, {debt("3|020510000|||30")});
    EXPECT_EQ(report(769, "СвДебКредЗад"),
              report_element + "(СвЗадолж(" + total("ИтогоСинСчет", "020510000", "30") + "))");
}

TEST_F(Debts, APageOfAnotherTagWritesNothingButStillMakesAFile) {
    describe(page("Прочее", "d_3.dbf", {}, field("Сумма", "c2")), {}, "СвДебКредЗад");
    // The section and the amounts are right, but this writer picks what to do with the rows by the
    // page's tag, so an unknown tag leaves an empty element.
    table("d_3.dbf", debts, {debt("0|020511000|K0||10")});
    EXPECT_EQ(report(769, "СвДебКредЗад"), "СвДебКредЗад{ВидЗдлж=2,ОКЕИ=383,ДатаОтч=01.05.2026,ВидДеят=4}(Прочее)");
}

TEST_F(Debts, ATableWithoutTheSectionColumnIsNotSentEmpty) {
    Fields without_section = debts;
    without_section.erase(without_section.begin());  // rasdel
    // The rows have one cell fewer, to match the table without its first column. A missing section
    // must stop the file: otherwise no row could be placed.
    table("d_1.dbf", without_section, {debt("99999|K7||100"), debt("020511000|K0||10")});
    EXPECT_THAT(error_of([&] { write(769); }), HasSubstr("rasdel"));
    EXPECT_FALSE(file_exists(path("out/NO_BOUCHR_1.xml")));
}

TEST_F(Debts, AnOverdueDebtNamesItsCreditorByItsKind) {
    // priz 0 means a person, whose INN and name are taken from c50 and c60; 1 means an
    // organisation, taken from c5 and c6; a blank one gives no creditor element. Blank dates and
    // reasons are written as empty attributes, and amounts lose needless zeros, 10 here against
    // 10.00 in the first part.
    table("d_2.dbf", overdue,
          {"00012345678901234567|020511000|1250.75|01.2025|03.2025|01|Задержка|0|||123456789012|Петров П. П.",
           "00012345678901234567|020512000|10|02.2025||02|Спор|1|7701000001|ООО Альфа||",
           "00012345678901234567|020512000|0.5|||||||||"});
    EXPECT_EQ(
        report(769, "СвДебКредЗад"),
        "СвДебКредЗад{ВидЗдлж=2,ОКЕИ=383,ДатаОтч=01.05.2026,ВидДеят=4}(ИнфПрсчЗад("
        "ИнфПрсчЗадСч{НомСчетБУч=12345678901234567420511000,Сумма=1250.75,ДатаВозник=01.2025,"
        "ДатаИспОсн=03.2025,ПричОбразКод=01,ПричОбразНаим=Задержка}(СвКредФЛ{ИННФЛ=123456789012,ФИО=Петров П. П.}) "
        "ИнфПрсчЗадСч{НомСчетБУч=12345678901234567420512000,Сумма=10,ДатаВозник=02.2025,ДатаИспОсн=,"
        "ПричОбразКод=02,ПричОбразНаим=Спор}(СвКредЮЛ{ИННЮЛ=7701000001,НаимОрг=ООО Альфа}) "
        "ИнфПрсчЗадСч{НомСчетБУч=12345678901234567420512000,Сумма=0.5,ДатаВозник=,ДатаИспОсн=,ПричОбразКод=,"
        "ПричОбразНаим=}))");
}

TEST_F(Debts, APageThatFailsFailsTheWholeFile) {
    // The first page is in order and would be written by itself, so the missing file proves that a
    // fault in the second page stops both.
    table("d_1.dbf", debts, {debt("7|99999|K7||100")});
    Fields without_creditor = overdue;
    without_creditor.erase(without_creditor.begin() + 7);  // priz
    table("d_2.dbf", without_creditor, {"00012345678901234567|020511000|1|01.2025|03.2025|01|Задержка||||"});
    EXPECT_THAT(error_of([&] { write(769); }), HasSubstr("priz"));
    EXPECT_FALSE(file_exists(path("out/NO_BOUCHR_1.xml")));
}

TEST(TaxExporters, SixFormsHaveWritersOfTheirOwn) {
    // Form numbers without a writer of their own, even 0, fall back to the generic one. typeid of
    // the dereferenced pointer gives the type of the object made, not that of the pointer.
    for (const int form : {721, 737, 830, 0})
        EXPECT_EQ(typeid(*createExporter(form)), typeid(xml_exporter_fns)) << form;
    // Checks merely that these writers differ from the generic one; which of them belongs to which
    // form is shown by the tests of their output.
    for (const int form : {130, 710, 730, 738, 769, 779})
        EXPECT_NE(typeid(*createExporter(form)), typeid(xml_exporter_fns)) << form;
}

}  // namespace
}  // namespace zelmina
