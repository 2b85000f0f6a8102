/*
 * Runs the writers of the budget execution reports over small tables in a temporary folder and
 * compares the XML they write with what is expected. A test describes its fields, stores rows as
 * .dbf files, passes the template, the table paths and the conditions to a regional, monthly or
 * municipal writer, and reads the result through a Python parser. The regional writer takes its
 * list by place, the other two go by the names of the tables. The last test fills its tables from
 * saved reports and compares sums instead of elements.
 */
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "base/code_page.h"
#include "exchange/xml/budget_execution.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "support/context.h"

namespace zelmina {
namespace {

using testing::Contains;

// The written file as an independent parser reads it, one line per element below the Report: its name and its
// attributes in their order, indented by depth. The Column lists are left out unless asked for. The parser takes
// the encoding that the file declares, and the bytes must be valid in it.
const char* const outline_script = R"py(
import re, sys, xml.etree.ElementTree as ET
path, columns = sys.argv[1], sys.argv[2] == 'columns'
raw = open(path, 'rb').read()
declared = re.search(rb'encoding="([^"]+)"', raw[:raw.index(b'?>')]).group(1).decode()
raw.decode(declared)
print('encoding', declared)
def show(element, depth):
    if element.tag == 'Column' and not columns: return
    print(' ' * depth + ' '.join([element.tag] + [k + '=' + v for k, v in element.attrib.items()]))
    for child in element: show(child, depth + 1)
for child in ET.parse(path).getroot(): show(child, 0)
)py";

// Flattens the file to lines such as " Period Code=05", where the number of leading blanks is the
// depth below the Report's parent. The first line is the declared encoding. Because the attributes
// are printed in their order, a comparison of lines also fixes the order in which the writer sets
// them.
Lines outline(const QString& file, bool with_columns = false) {
    QProcess python;
    // The utf8 switch makes the script print UTF-8 whatever the locale is, and the output is
    // decoded as such below. The last argument only has to differ from "columns" to leave the
    // Column lists out.
    python.start("python3", {"-X", "utf8", "-c", outline_script, file, with_columns ? "columns" : "-"});
    python.waitForFinished();
    Lines lines;
    for (const QString& line : QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        lines.push_back(line.toStdString());
    // A file that is malformed or has bytes outside its declared encoding makes the script fail.
    // Its error text then becomes the last line, so the failed comparison shows the reason.
    if (python.exitCode() != 0) lines.push_back(python.readAllStandardError().toStdString());
    return lines;
}

// The lines below the first line that starts with `from`, as deep as it or deeper, with its depth taken off.
Lines below(const Lines& lines, const std::string& from) {
    Lines found;
    // The largest value stands for "not found yet". If no line starts with the wanted text, it
    // stays so and the result is empty.
    std::size_t depth = std::string::npos;
    for (const std::string& line : lines) {
        const std::size_t own = line.find_first_not_of(' ');
        // The order of these three conditions matters. The end is tested first, so a line at the
        // depth of the found one or above it closes the branch. The match is tested last, so the
        // found line itself is not collected. Cutting depth + 1 blanks puts its direct children at
        // the start of the line: below a Form, "Document" has no indent and "DocStatus" has one
        // blank.
        if (depth != std::string::npos && own <= depth) break;
        if (depth != std::string::npos) found.push_back(line.substr(depth + 1));
        if (depth == std::string::npos && line.substr(own).starts_with(from)) depth = own;
    }
    return found;
}

// The smallest template that the writers accept here: a declaration and an empty root. Its
// encoding matters, since the writers save the report in the encoding that the template declares.
const QByteArray windows_template = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<RootXml/>\n";

// The default width just holds a full code of 20 characters. Codes written with blanks inside or
// with a tail need a wider field, and such tests pass the width themselves.
Field text(const char16_t* name, int width = 20) {
    return text_field(ColumnName(name), width);
}

// Two decimal places, as the reports print them: 250.4 is written as 250.40, and 0.005 comes out
// as 0.01.
Field amount(const char16_t* name) {
    return number_field(ColumnName(name), 15, 2);
}

// Both ends are included, so the letter C with 4 and 21 gives the eighteen fields C4 to C21. The
// writers number the values by their place in the form and not by these digits, so C4 can be value
// 1.
Fields amounts(const char16_t* letter, int first, int last) {
    Fields fields;
    for (int k = first; k <= last; ++k) {
        fields.push_back(number_field(ColumnName(QString::fromUtf16(letter) + QString::number(k)), 15, 2));
    }
    return fields;
}

// The first list is taken by value, so a common beginning such as the municipal fields can be
// extended several times without changing.
Fields with(Fields fields, const Fields& more) {
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

// A temporary folder with the template already in it; the result does not exist until a writer
// runs or a test puts an older file there. The directory must be declared first, because both
// paths are made from it while the members are initialised. It is deleted with this object, so the
// paths must not be used afterwards.
struct Folder {
    QTemporaryDir dir;
    QString tmpl = path(u"XmlTmpFt.xml"_s);
    QString result = path(u"report.xml"_s);

    Folder() { write_file(tmpl, windows_template); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // The path of the table, without its extension, as the writers are given it.
    QString table(const QString& stem, const Fields& fields, const Lines& rows) const {
        // A line may stop short of the last field: "10010102010010000110|1" fills the code and the
        // first amount and leaves the other amounts without a value, and these give no Px.
        write_dbf(path(stem + u".dbf"_s), table_of(fields, rows));
        return path(stem);
    }
};

// The blanks around the code and the name are there to be trimmed: the report has "98" and
// "Северная  область", with the double blank inside the name kept.
const ExecutionConditions year_of_region{
    .period = 5, .code = u" 98 "_s, .name = u"  Северная  область "_s, .date = QDate(2026, 12, 31)};

TEST(BudgetExecutionFrame, ReportPeriodAndSourceTellTheReportAndItsReporter) {
    struct Case {
        int period, code_length;
        std::string period_line, source_line;
    };
    // The period decides the name of the Period: 5 gives the year, 3 the month with its year, and
    // 4 an empty name. The code length decides the class of the Source: 2 makes it a region, 5 a
    // municipality, and 3 leaves both class attributes out. The code is "98" in all three cases,
    // so the class follows from code_length and not from the code's own length.
    const Case cases[] = {
        {5, 2, "Period Code=05 Date=2026-12-31 Name=2026 год Status=0",
         "Source ClassCode=Рег ClassName=Регионы Code=98 Name=Северная  область Status=0"},
        {3, 5, "Period Code=03 Date=2026-12-31 Name=Декабрь 2026 года Status=0",
         "Source ClassCode=МНЦП ClassName=Муниципальные образования Code=98 Name=Северная  область Status=0"},
        {4, 3, "Period Code=04 Date=2026-12-31 Name= Status=0", "Source Code=98 Name=Северная  область Status=0"},
    };
    for (const Case& c : cases) {
        Folder folder;
        ExecutionConditions conditions = year_of_region;
        conditions.period = c.period;
        conditions.code_length = c.code_length;
        // An empty path and a blank one both mean a place without a table: no file is looked for
        // and no Form is written, so the outline ends with the Source.
        EXPECT_EQ(write_regional_execution(folder.tmpl, {u""_s, u"  "_s}, folder.result, conditions).path,
                  folder.result);
        EXPECT_THAT(
            outline(folder.result),
            ElementsAre("encoding windows-1251", "Report Name=Отчетность субъектов РФ об исполнении бюджета Status=0",
                        " " + c.period_line, "  " + c.source_line));
    }

    // The month's report always names a region and has the code of the report; the template's own elements stay
    // before it.
    Folder folder;
    // This template declares UTF-8 and has an element of its own. The result keeps both: the
    // encoding follows the template, and Head stays ahead of the appended Report.
    write_file(folder.tmpl, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RootXml><Head Kind=\"свой\"/></RootXml>\n");
    ExecutionConditions march = year_of_region;
    march.period = 3;
    // In the regional report this length gave the class of a municipality. The monthly report has
    // to write the region's class all the same.
    march.code_length = 5;
    march.date = QDate(2010, 3, 1);
    write_monthly_execution(folder.tmpl, {}, folder.result, march);
    EXPECT_THAT(outline(folder.result),
                ElementsAre("encoding utf-8", "Head Kind=свой",
                            "Report Code=042 Name=Отчетность субъектов РФ об исполнении бюджета Status=0",
                            " Period Code=03 Date=2010-03-01 Name=Март 2010 года Status=0",
                            "  Source ClassCode=Рег ClassName=Регионы Code=98 Name=Северная  область Status=0"));
}

// Nothing is read or written before the template and every table are known to be there, and a failure midway
// leaves the older file as it was.
TEST(BudgetExecutionFrame, AFailureLeavesTheOlderFileAsItWas) {
    Folder folder;
    write_file(folder.result, "older");
    // This table is complete and has a row, so the cases that use it cannot fail because of it.
    // They fail at a later table, at the date or while saving.
    const QString f_428d =
        folder.table(u"f_428d"_s, with({text(u"kod")}, amounts(u"C", 4, 21)), {"10010102010010000110|1"});
    // The fields end at C20, one short of the C21 that the form reads. The writer has to refuse
    // the table by name instead of taking the missing column as empty.
    const QString no_c21 = folder.table(u"f_428r"_s, with({text(u"kod")}, amounts(u"C", 4, 20)), {"1|2"});
    // A logical field stands where an amount is expected. With T in it there is no number to
    // write, and the message names the column and the table. A field that holds F is accepted
    // further down.
    const QString flagged = folder.table(u"f_4871"_s, {text(u"kod"), logical_field(ColumnName(u"C1"))}, {"1|T"});
    struct Case {
        std::function<void()> run;
        std::string message;
    };
    ExecutionConditions undated = year_of_region;
    // A default QDate is not a valid date, and the report cannot do without one.
    undated.date = {};
    // The template's encoding cannot carry the name: the file fails as it is being saved.
    ExecutionConditions unspellable = year_of_region;
    // The snowman U+2603 has no place in windows-1251, the encoding of the template used here, and
    // the message names the character that could not be written.
    unspellable.name = u"Область \u2603"_s;
    // The cases fail at different stages: a missing template, a missing second table, no date, a
    // missing column in a later table, a value of the wrong kind, and a character that cannot be
    // encoded. The last ones matter most, because by then part of the report has been built, and
    // the older file must still be whole.
    const Case cases[] = {
        {[&] { write_regional_execution(folder.path(u"none.xml"_s), {}, folder.result, year_of_region); },
         "Не найдены шаблоны отчетов " + folder.path(u"none.xml"_s).toStdString()},
        {[&] {
             write_monthly_execution(folder.tmpl, {f_428d, folder.path(u"f_428i"_s)}, folder.result, year_of_region);
         },
         "Не найден файл данных по отчету " + folder.path(u"f_428i.dbf"_s).toStdString()},
        {[&] { write_municipal_execution(folder.tmpl, {f_428d}, folder.result, undated); }, "дата отчета"},
        {[&] {
             // The regional list goes by place, so the vector is sized first and the two tables
             // are set at their indices. The sound table stands before the one that lacks C21, so
             // the failure comes after a Form that could be written.
             std::vector<QString> tables(22);
             tables[2] = f_428d;
             tables[4] = no_c21;
             write_regional_execution(folder.tmpl, tables, folder.result, year_of_region);
         },
         "В таблице f_428r.dbf нет столбца C21."},
        {[&] {
             write_monthly_execution(folder.tmpl, {f_428d, flagged}, folder.result, year_of_region);
         },
         "Столбец C1 таблицы f_4871.dbf"},
        {[&] { write_monthly_execution(folder.tmpl, {f_428d}, folder.result, unspellable); }, "U+2603"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(error_of(c.run), HasSubstr(c.message));
        // The check is made after every case, not once at the end, so a failure points to the case
        // that touched the file.
        EXPECT_EQ(read_file(folder.result), "older");
    }
    // Nothing is left beside it; a good run replaces it. A flag that is not set is empty, as a zero is.
    EXPECT_THAT(QDir(folder.dir.path()).entryList({u"*.xml*"_s}, QDir::Files),
                ElementsAre(u"report.xml"_s, u"XmlTmpFt.xml"_s));
    // The same kind of field as in the refused table, but with F: C1 gives no Px, and the 5 in C2
    // is written as value 2, so the empty place does not shift the numbers.
    const QString unset = folder.table(
        u"f_4872"_s, with({text(u"kod"), logical_field(ColumnName(u"C1"))}, amounts(u"C", 2, 12)), {"0100|F|5"});
    write_monthly_execution(folder.tmpl, {f_428d, unset}, folder.result, year_of_region);
    const Lines lines = outline(folder.result);
    EXPECT_THAT(lines, Contains(HasSubstr("Form Code=42801 ")));
    EXPECT_THAT(below(lines, "Form Code=48702"),
                ElementsAre("Document", " DocStatus Status=1", " Data РзПрПСРЭКРСтрока=0100", "  Px Num=2 Value=5.00"));
}

// The expenses of the region's year are split into Documents by administrator, subsection, target article and
// expense kind, consecutive rows only: A, A, B, A gives three. The other tables keep one Document.
TEST(RegionalExecution, ExpensesOpenADocumentForEachRunOfTheirKey) {
    Folder folder;
    const Fields fields = with({text(u"kod")}, amounts(u"C", 4, 21));
    // The code is cut into 3, 4, 7, 3 and 3 characters: 901, 0104, 9100000, 121 and 211. The first
    // four make the Document and the last one the Data. The first two rows share a Document, kind
    // 244 opens a second one, and the return to 121 opens a third instead of going back to the
    // first. The last row has the amount 0: its Data is written, but without a Px.
    const QString expenses = folder.table(u"f_428r"_s, fields,
                                          {"90101049100000121211|1.5", "90101049100000121212|0.005",
                                           "90101049100000244226|-12", "90101049100000121213|0"});
    // The same fields and the same code as the first expenses row, but at place 5 the code is not
    // cut: it stands whole in the Data, below a Document without attributes.
    const QString whole = folder.table(u"f_428rv"_s, fields, {"90101049100000121211|7"});
    // The name is in capitals, and the table gives no Form even at place 2: the expected outline
    // starts with the Form of place 3.
    const QString capitals = folder.table(u"F_428D"_s, fields, {"10010102010010000110|1"});
    std::vector<QString> tables(22);
    tables[2] = capitals;
    tables[3] = expenses;
    tables[5] = whole;
    write_regional_execution(folder.tmpl, tables, folder.result, year_of_region);
    EXPECT_THAT(
        below(outline(folder.result), "Source"),
        ElementsAre("Form Code=42812g Name=Расходы доходов Status=0", " Document Адм=901 РзПр=0104 ЦСР=9100000 ВР=121",
                    "  DocStatus Status=1", "  Data ЭКР=211", "   Px Num=1 Value=1.50", "  Data ЭКР=212",
                    "   Px Num=1 Value=0.01", " Document Адм=901 РзПр=0104 ЦСР=9100000 ВР=244", "  DocStatus Status=1",
                    "  Data ЭКР=226", "   Px Num=1 Value=-12.00", " Document Адм=901 РзПр=0104 ЦСР=9100000 ВР=121",
                    "  DocStatus Status=1", "  Data ЭКР=213", "Form Code=42812Vg Name=Расходы доходов Status=0",
                    " Document", "  DocStatus Status=1", "  Data ПППРзПрЦСРВРЭКР=90101049100000121211",
                    "   Px Num=1 Value=7.00"));
}

// Each place of the list is read as its form; a table's sections come out in the form's order, whatever the order
// of its rows, and a row of no section gives nothing.
TEST(RegionalExecution, PlacesDecideTheFormsAndSectionsTheirOrder) {
    Folder folder;
    std::vector<QString> tables(23);
    // The name of this table says nothing of a form; place 0 alone makes it 421g. The last of its
    // twenty amounts, C23, is the only one that is not nought, and it is written as value 20.
    tables[0] = folder.table(u"results"_s, with({text(u"kod")}, amounts(u"C", 4, 23)),
                             {"211|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|3"});
    // The values of this form are of mixed kinds and are still numbered in one row from 1 to 5: an
    // amount with two decimals, texts as they are, and a date as 2026-11-30.
    tables[16] = folder.table(
        u"f_169v"_s,
        {text(u"kod"), amount(u"C2"), text(u"C3", 30), text(u"C4"), date_field(ColumnName(u"C5")), text(u"C6", 40)},
        {"030211000|250.4|ООО «Ромашка»|17|2026-11-30|Не поставлено в срок"});
    const Fields by_section = with({number_field(ColumnName(u"rasdel"), 1), text(u"kod1")}, amounts(u"C", 2, 5));
    // Sections 1, 3 and 4 become the Forms 46401, 46402 and 46403, so the end of a Form's code is
    // not the section's number. Section 5 does not exist in this form, and its row is dropped. In
    // the table after it section 5 does exist and becomes 47903, so the mapping belongs to the
    // form.
    tables[19] = folder.table(u"f_164"_s, by_section, {"4|01050000|1", "5|0|2", "1|10100000|3", "3|0104|4"});
    tables[21] =
        folder.table(u"f_479"_s, with({number_field(ColumnName(u"rasdel"), 1), text(u"kod1")}, amounts(u"C", 2, 11)),
                     {"5|0105|5", "1|101|6"});
    // A table at place 22, which the file for it makes present on disk, adds no Form: the expected
    // list ends with that of place 21.
    tables[22] = folder.path(u"checked_only"_s);
    write_dbf(folder.path(u"checked_only.dbf"_s), table_of({text(u"kod")}, {"1"}));
    write_regional_execution(folder.tmpl, tables, folder.result, year_of_region);
    const Lines forms = below(outline(folder.result), "Source");
    // Only the lines of Forms, Data and values are compared in full, to keep the order readable.
    // Documents and their status are looked for separately in the whole outline below.
    Lines heads;
    for (const std::string& line : forms)
        if (line.starts_with("Form") || line.starts_with("  Data") || line.starts_with("   Px")) heads.push_back(line);
    EXPECT_THAT(
        heads, ElementsAre(
                   "Form Code=421g Name=Отчет о финансовых результатах деятельности субъекта РФ и территориального "
                   "государственного внебюджетного фонда  Status=0",
                   "  Data КОСГУ=211", "   Px Num=20 Value=3.00",
                   "Form Code=469V Name=Сведения по кредиторской задолженности (по внебюджетной деятельности) Status=0",
                   "  Data ПлСч=030211000", "   Px Num=1 Value=250.40", "   Px Num=2 Value=ООО «Ромашка»",
                   "   Px Num=3 Value=17", "   Px Num=4 Value=2026-11-30", "   Px Num=5 Value=Не поставлено в срок",
                   "Form Code=46401 Name=Доходы Status=0", "  Data Дохгр=10100000", "   Px Num=1 Value=3.00",
                   "Form Code=46402 Name=Расходы Status=0", "  Data РзПр=0104", "   Px Num=1 Value=4.00",
                   "Form Code=46403 Name=Источники финансирования  Status=0", "  Data ИФгрСтрока=01050000",
                   "   Px Num=1 Value=1.00", "Form Code=47901 Name=Доходы Status=0", "  Data Дохгр=101",
                   "   Px Num=1 Value=6.00", "Form Code=47903 Name=Источники финансирования  Status=0",
                   "  Data ИФгрСтрока=0105", "   Px Num=1 Value=5.00"));
    EXPECT_THAT(forms, Contains(" Document"));
    EXPECT_THAT(forms, Contains("  DocStatus Status=0"));
}

// The forms of the cash execution stand outside the year's list: no Status and no DocStatus, their lines' codes as
// attributes of their own (in 414 only for a numbered line), and the entities of a name as plain text.
TEST(RegionalExecution, CashExecutionFormsAreAppendedOnTheirOwn) {
    Folder folder;
    // The field f5051 says which form a row belongs to, so the row of 649 is left out of 650. The
    // other two rows are stored with section 3 before section 1 and come out in the order 1, 3.
    // The blanks inside "1 01 00000" are removed, and the amount 0 between 12 and 0.1 leaves a
    // gap: the values are numbered 1 and 3.
    const QString cash = folder.table(
        u"f_650"_s, {text(u"f5051", 3), text(u"vo", 1), text(u"kod"), amount(u"fk"), amount(u"fc"), amount(u"fm")},
        {"650|3|0100|-5|0|0", "649|1|1|1|1|1", "650|1|1 01 00000|12|0|0.1"});
    // Both rows of section 4 go into one Document. The first has the line number 400 and names its
    // codes; the second has no number, so its Data has no attributes even though its codes are
    // filled. Section 3 has no Form in 414.
    const QString debt = folder.table(
        u"f_414"_s,
        {text(u"vo", 1), text(u"kod2"), text(u"kod3"), text(u"Ctr", 3), amount(u"fk"), amount(u"fc"), amount(u"fm")},
        {"4|01020000|110|400|1|0|0", "4|01020000|120||2|0|0", "3|x|x|1|1|1|1"});
    // These forms are appended to whatever node is given, so the test makes the Source by hand and
    // saves the document itself. Neither a Report nor a Period is needed for that.
    XmlDocument document = XmlDocument::load(folder.tmpl);
    const XmlNode source = document.root().append_child(u"Source"_s);
    append_regional_forms(source, u"650"_s, cash);
    append_regional_forms(source, u"414"_s, debt);
    // A blank path is accepted and adds nothing, as an empty place of the regional list does.
    append_regional_forms(source, u"651"_s, u" "_s);
    document.save(folder.result);
    EXPECT_THAT(
        below(outline(folder.result), "Source"),
        ElementsAre("Form Code=65001 Name=Раздел 1. ДОХОДЫ", " Document", "  Data ВД=10100000",
                    "   Px Num=1 Value=12.00", "   Px Num=3 Value=0.10",
                    "Form Code=65003 Name=Раздел 3. ПРОФИЦИТ БЮДЖЕТА (со знаком &amp;quot;плюс&amp;quot;) ДЕФИЦИТ "
                    "БЮДЖЕТА (со знаком &amp;quot;минус&amp;quot;)",
                    " Document", "  Data РзПр=0100", "   Px Num=1 Value=-5.00",
                    "Form Code=41404 Name=Государственный внутренний долг субъекта российской федерации и "
                    "муниципальный внутренний долг",
                    " Document", "  Data АдмКИВФ=01020000 ГВнутД=110 Строка=400", "   Px Num=1 Value=1.00", "  Data",
                    "   Px Num=1 Value=2.00"));
    // An unknown form number is an error, unlike a blank path, even though the table given with it
    // exists. The document has been saved before this call, so the call has no effect on the
    // outline compared above.
    EXPECT_THAT(error_of([&] { append_regional_forms(source, u"999"_s, cash); }), HasSubstr("нет формы 999"));
}

// 649 and 651 by all their sections, whatever the order of the rows: the codes of a line by its section, the rows
// of another form or of no section left out. 651 names its line also when it has no number.
TEST(RegionalExecution, CashExecutionSectionsNameTheirLinesBySection) {
    Folder folder;
    // The six amounts are numbered in the order gk, gc, gm, tk, tc, tm, so the 2.5 in tm is value
    // 6. The row of section 4 has nothing but noughts and still gives a Form, a Document and a
    // Data without values. Left out are the row of form 650 and the row of section 6, which 649
    // does not have.
    const QString planned = folder.table(
        u"f_649"_s,
        {text(u"f5051", 3), text(u"vo", 1), text(u"kod"), amount(u"gk"), amount(u"gc"), amount(u"gm"), amount(u"tk"),
         amount(u"tc"), amount(u"tm")},
        {"649|5|01 02 00|1|0|0|0|0|2.5", "649|1|1 01|0|3|0|0|0|0", "650|1|999|9|9|9|9|9|9", "649|3|0100|-7|0|0|0|0|0",
         "649|4|0105|0|0|0|0|0|0", "649|2|0102|0|0|4|0|0|0", "649|6|0200|1|1|1|1|1|1"});
    // Here section 6 exists and section 3 does not, the reverse of 649. The names of the code
    // attributes change with the section: the second code is ППП for the incomes, ПСР for the
    // expenses and the debts owed, ГВнутД for internal debt and ГВнешД for external debt. Section
    // 4 has no line number, and its Строка is written empty, whereas 414 would drop the codes.
    const QString executed =
        folder.table(u"f_651"_s,
                     {text(u"f5051", 3), text(u"vo", 1), text(u"kod2"), text(u"kod3"), text(u"Ctr", 3), amount(u"fk"),
                      amount(u"fc"), amount(u"fm")},
                     {"651|6|0113|99 0|12|1|0|0", "651|1|1 01|182|010|0|2|0", "651|4|0102|110||0|0|3",
                      "651|5|0201|120|5|4|0|0", "651|3|0300|1|1|1|1|1", "651|2|0104|011|20|0|0|0"});
    XmlDocument document = XmlDocument::load(folder.tmpl);
    const XmlNode source = document.root().append_child(u"Source"_s);
    append_regional_forms(source, u"649"_s, planned);
    append_regional_forms(source, u"651"_s, executed);
    document.save(folder.result);
    EXPECT_THAT(
        below(outline(folder.result), "Source"),
        ElementsAre(
            "Form Code=64901 Name=Раздел 1. ДОХОДЫ", " Document", "  Data ВД=101", "   Px Num=2 Value=3.00",
            "Form Code=64902 Name=Раздел 2. РАСХОДЫ", " Document", "  Data РзПр=0102", "   Px Num=3 Value=4.00",
            "Form Code=64903 Name=Раздел 3. ПРОФИЦИТ БЮДЖЕТА (со знаком &quot;плюс&quot;) ДЕФИЦИТ БЮДЖЕТА (со знаком "
            "&quot;минус&quot;)",
            " Document", "  Data РзПр=0100", "   Px Num=1 Value=-7.00",
            "Form Code=64904 Name=Раздел 4. ИСТОЧНИКИ ВНУТРЕННЕГО ФИНАНСИРОВАНИЯ ДЕФИЦИТОВ БЮДЖЕТОВ СУБЪЕКТОВ "
            "РОССИЙСКОЙ ФЕДЕРАЦИИ И МЕСТНЫХ БЮДЖЕТОВ",
            " Document", "  Data КИВФ=0105",
            "Form Code=64905 Name=Раздел 5. ИСТОЧНИКИ ВНЕШНЕГО ФИНАНСИРОВАНИЯ ДЕФИЦИТОВ БЮДЖЕТОВ СУБЪЕКТОВ "
            "РОССИЙСКОЙ ФЕДЕРАЦИИ И МЕСТНЫХ БЮДЖЕТОВ",
            " Document", "  Data КИВнФ=010200", "   Px Num=1 Value=1.00", "   Px Num=6 Value=2.50",
            "Form Code=65101 Name=Доходы", " Document", "  Data ВД=101 ППП=182 Строка=010", "   Px Num=2 Value=2.00",
            "Form Code=65102 Name=Расходы", " Document", "  Data РзПр=0104 ПСР=011 Строка=20",
            "Form Code=65104 Name=Государственный внутренний долг субъекта российской федерации и муниципальный "
            "внутренний долг",
            " Document", "  Data КИВФ=0102 ГВнутД=110 Строка=", "   Px Num=3 Value=3.00",
            "Form Code=65105 Name=Государственный внешний долг субъекта Российской Федерации и муниципальный внешний "
            "долг",
            " Document", "  Data КИВнФ=0201 ГВнешД=120 Строка=5", "   Px Num=1 Value=4.00",
            "Form Code=65106 Name=Задолженность", " Document", "  Data РзПр=0113 ПСР=990 Строка=12",
            "   Px Num=1 Value=1.00"));
}

// The parts of 474 and 475 and the tables of 468 by their names, 476 and the turnovers of 428 from any table: each
// with its Status, its DocStatus and its own key.
TEST(RegionalExecution, FormsByTableNameTakeTheirPartFromTheName) {
    Folder folder;
    const Fields by_part = with({text(u"kod")}, amounts(u"C", 1, 4));
    // The last letter of the name chooses the part: r gives the expenses, 47402, and i below gives
    // the sources, 47503.
    const QString expenses = folder.table(u"f_474r"_s, by_part, {"90101049100000121211|1|2|0|0"});
    const QString sources = folder.table(u"f_475i"_s, by_part, {"01050201020000510|0|0|0|5"});
    // The name has the right beginning, but x stands for no part, so the table is passed over
    // without an error.
    const QString unknown = folder.table(u"f_474x"_s, by_part, {"1|1|1|1|1"});
    const Fields assets{text(u"kod"), amount(u"Total_Sum"), amount(u"Bud"), amount(u"Nebud")};
    // The form is asked for as 468 while the table is called 168; the letter o in the table's name
    // ends up in the Form's code as 468o.
    const QString fixed_assets = folder.table(u"f_168o"_s, assets, {"010100000|10|0|10"});
    // Form 476 has no parts, so the name of its table is free.
    const QString shortages = folder.table(u"losses"_s, assets, {"020900000|0|3|0"});
    // C4 is value 1 and C5 value 2, so the 0.5 is written as number 2. The expenses code stays
    // whole here, unlike at place 3 of the year's list.
    const QString turnovers =
        folder.table(u"f_428r1"_s, with({text(u"kod")}, amounts(u"C", 4, 21)), {"90101049100000121211|0|0.5"});
    XmlDocument document = XmlDocument::load(folder.tmpl);
    const XmlNode source = document.root().append_child(u"Source"_s);
    append_regional_forms(source, u"474"_s, expenses);
    append_regional_forms(source, u"475"_s, sources);
    append_regional_forms(source, u"474"_s, unknown);
    append_regional_forms(source, u"468"_s, fixed_assets);
    append_regional_forms(source, u"476"_s, shortages);
    append_regional_forms(source, u"428"_s, turnovers);
    document.save(folder.result);
    EXPECT_THAT(
        below(outline(folder.result), "Source"),
        ElementsAre(
            "Form Code=47402 Name=Расходы Status=0", " Document", "  DocStatus Status=0",
            "  Data ПППРзПрЦСРВРЭКР=90101049100000121211", "   Px Num=1 Value=1.00", "   Px Num=2 Value=2.00",
            "Form Code=47503 Name=Источники финансирования Status=0", " Document", "  DocStatus Status=0",
            "  Data ВИСТ=01050201020000510", "   Px Num=4 Value=5.00",
            "Form Code=468o Name=Сведения о движении нефинансовых активов (основных средств) Status=0", " Document",
            "  DocStatus Status=0", "  Data ДОС=010100000", "   Px Num=1 Value=10.00", "   Px Num=3 Value=10.00",
            "Form Code=476 Name=Сведения о недостачах и хищениях денежных средств и материальных ценностей Status=0",
            " Document", "  DocStatus Status=0", "  Data НедХищ=020900000", "   Px Num=2 Value=3.00",
            "Form Code=42822g Name=Обороты, результат исполнения бюджета Status=0", " Document", "  DocStatus Status=1",
            "  Data ПППРзПрЦСРВРЭКР=90101049100000121211", "   Px Num=2 Value=0.50"));
}

// The receiving system knows the columns by their very names, slips and double blanks included, and the values by
// their place: the balance has 40 of them, from C3 to C42.
TEST(RegionalExecution, ColumnsAreNamedWordForWord) {
    Folder folder;
    // A list shorter than the full set of places is accepted; the places after its end count as
    // empty.
    std::vector<QString> tables(10);
    tables[1] =
        folder.table(u"f_43001"_s, with({text(u"kod")}, amounts(u"C", 3, 42)),
                     {"0201 11000|1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|2"});
    tables[9] = folder.table(u"f_43002"_s, with({text(u"kod")}, amounts(u"C", 2, 17)), {"040110000|1"});
    write_regional_execution(folder.tmpl, tables, folder.result, year_of_region);
    // The Column lists are asked for here; the other calls of outline leave them out, since they
    // would bury the data.
    const Lines lines = outline(folder.result, true);
    const Lines balance = below(lines, "Form Code=43001g");
    // Forty Columns are followed by Document, DocStatus, Data and two values. The size ends the
    // test if it is wrong, because the lines below are addressed by index.
    ASSERT_EQ(balance.size(), 40 + 5);
    // The index is one less than the number, so this is column 30. The words run together and the
    // stray last letter are part of the expected name and must not be tidied.
    EXPECT_EQ(balance[29],
              "Column Num=30 Name=Бюджеты внутригородских муниципальных образований городов федеральногозначения "
              "Москвы и Санкт-Петербурга приносящая доход  деятельность на конец отчетного периодан");
    EXPECT_THAT(Lines(balance.begin() + 40, balance.end()),
                ElementsAre("Document", " DocStatus Status=0", " Data ПлСч=020111000", "  Px Num=1 Value=1.00",
                            "  Px Num=40 Value=2.00"));
    const Lines closing = below(lines, "Form Code=43002g");
    // Sixteen Columns, C2 to C17, are followed by Document, DocStatus, Data and the one value.
    ASSERT_EQ(closing.size(), 16 + 4);
    EXPECT_EQ(closing[8],
              "Column Num=9 Name=Остаток заключительные записи по счету  04010300 бюджетные средства по дебету");
    EXPECT_EQ(closing[15],
              "Column Num=16 Name=Остаток заключительные записи по счету 040203000 внебюджетные средства по "
              "кредиту");
}

// The month's report: the tables by their names in the order of the list, twice when named twice.
TEST(MonthlyExecution, TablesGiveTheirFormsInTheOrderOfTheList) {
    Folder folder;
    // Section 3 is dropped and section 1 comes before section 6. The codes of a line are joined
    // without blanks: "1 01 02", 182 and 010 give 10102182010. That line has no amounts and keeps
    // its Data, while the one without a line number keeps its amount and loses its code.
    const QString f_414 =
        folder.table(u"f_414"_s,
                     {number_field(ColumnName(u"rasdel"), 1), text(u"kod"), text(u"kod1"), text(u"Ctr", 3),
                      amount(u"C5"), amount(u"C6"), amount(u"C7")},
                     {"6|0100|999|010|1|2|3", "3|0|0|1|1|1|1", "1|1 01 02|182|010|0|0|0", "1|102|182||4|0|0"});
    // The second and third lines stop early, which leaves their other amounts empty. The 5 stands
    // in the seventh amount and is written as value 7.
    const QString f_4873 = folder.table(u"f_4873"_s, with({text(u"kod")}, amounts(u"C", 1, 12)),
                                        {"0100 1|0|0|0|0|0|0|5", "0200|1", "0300"});
    // The field is 24 wide because the code is written with a blank inside; without it the code
    // has its usual 20 characters.
    const QString f_428r = folder.table(u"f_428r"_s, with({text(u"kod", 24)}, amounts(u"C", 4, 19)),
                                        {"9010104 9100000121211|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|1"});
    // A table of this name gives turnovers in the regional report, but the monthly one has no form
    // for it and skips it, even without the amounts that a form would read.
    const QString unknown = folder.table(u"f_428r1"_s, {text(u"kod")}, {"1"});
    write_monthly_execution(folder.tmpl, {f_4873, unknown, f_414, f_428r, f_4873}, folder.result, year_of_region);
    const Lines forms = below(outline(folder.result), "Source");
    // In the month's 487 the DocStatus is repeated before every Data inside a single Document. The
    // block is kept apart because the table stands first and last in the list and has to give the
    // same lines both times.
    const Lines month_487{"Form Code=48703 Name=Государственный внешний долг субъекта РФ Status=1",
                          " Document",
                          "  DocStatus Status=1",
                          "  Data РзПрПСРЭКРСтрока=01001",
                          "   Px Num=7 Value=5.00",
                          "  DocStatus Status=1",
                          "  Data РзПрПСРЭКРСтрока=0200",
                          "   Px Num=1 Value=1.00",
                          "  DocStatus Status=1",
                          "  Data РзПрПСРЭКРСтрока=0300"};
    Lines expected = month_487;
    expected.insert(expected.end(),
                    {"Form Code=41401 Name=Доходы", " Document", "  Data ВДПППСтрока=10102182010", "  Data",
                     "   Px Num=1 Value=4.00", "Form Code=41406 Name=Расчеты с дебиторами и кредиторами", " Document",
                     "  Data РзПрПСРСтрока=0100999010", "   Px Num=1 Value=1.00", "   Px Num=2 Value=2.00",
                     "   Px Num=3 Value=3.00", "Form Code=42802 Name=Расходы бюджета Status=0", " Document",
                     "  DocStatus Status=0", "  Data ПППРзПрЦСРВРЭКР=90101049100000121211", "   Px Num=16 Value=1.00"});
    expected.insert(expected.end(), month_487.begin(), month_487.end());
    EXPECT_EQ(forms, expected);
}

// The whole file of a month, byte for byte: in the template's encoding, with no text between the elements, the
// region's name trimmed and its ampersand, quotes and angle bracket escaped once, a debt line with its code run
// together and only the amounts that it has.
TEST(MonthlyExecution, TheFileIsWrittenByteForByte) {
    Folder folder;
    // The code is run together to 0102211. Of the twelve amounts only the first and the last are
    // not nought, so the file has the values 1 and 12 and nothing between them.
    const QString f_4872 = folder.table(u"f_4872"_s, with({text(u"kod")}, amounts(u"C", 1, 12)),
                                        {"01 02 211|1.5|0|0|0|0|0|0|0|0|0|0|-12"});
    ExecutionConditions march{
        .period = 3, .code = u" 98"_s, .name = u" Рога & \"Копыта\" <Юг "_s, .date = QDate(2026, 3, 1)};
    write_monthly_execution(folder.tmpl, {f_4872}, folder.result, march);

    // The Column elements are built from the bare names and numbered from 1, so the expected text
    // below shows the elements around them and not twelve repetitions.
    QString columns;
    const char16_t* const names[] = {u"Утверждено консолидированный бюджет субъекта РФ",
                                     u"Утверждено бюджет субъекта Российской Федерации",
                                     u"Утверждено бюджеты внутригородских и МО городов федер. значения Москвы и СПб",
                                     u"Утверждено бюджеты городских округов",
                                     u"Утверждено бюджеты муниципальных районов",
                                     u"Утверждено бюджеты городских и сельских поселений",
                                     u"Исполнено консолидированный бюджет субъекта РФ",
                                     u"Исполнено бюджет субъекта Российской Федерации",
                                     u"Исполнено бюджеты внутригородских и МО городов федер. значения Москвы и СПб",
                                     u"Исполнено бюджеты городских округов",
                                     u"Исполнено бюджеты муниципальных районов",
                                     u"Исполнено бюджеты городских и сельских поселений"};
    for (int k = 0; k < 12; ++k)
        columns += QString("<Column Num=\"%1\" Name=\"%2\"/>").arg(k + 1).arg(QString::fromUtf16(names[k]));
    const QString expected =
        u"<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
        u"<RootXml><Report Code=\"042\" Name=\"Отчетность субъектов РФ об исполнении бюджета\" Status=\"0\">"
        u"<Period Code=\"03\" Date=\"2026-03-01\" Name=\"Март 2026 года\" Status=\"0\">"
        u"<Source ClassCode=\"Рег\" ClassName=\"Регионы\" Code=\"98\" "
        u"Name=\"Рога &amp; &quot;Копыта&quot; &lt;Юг\" Status=\"0\">"
        u"<Form Code=\"48702\" Name=\"Государственный внутренний долг субъекта РФ и муниципальный долг\" "
        u"Status=\"1\">"_s +
        columns +
        u"<Document><DocStatus Status=\"1\"/><Data РзПрПСРЭКРСтрока=\"0102211\"><Px Num=\"1\" Value=\"1.50\"/>"
        u"<Px Num=\"12\" Value=\"-12.00\"/></Data></Document></Form></Source></Period></Report></RootXml>\n"_s;
    // The parser used elsewhere hides how a file is spelt: blanks between elements, the way
    // characters are escaped, the form of empty elements. Comparing the bytes fixes all of these,
    // together with the declaration and the line break at the end.
    EXPECT_EQ(read_file(folder.result), encode(expected, CodePage::windows_1251));
}
// The other sections of the month's 414 join their own codes, and the variants of 428 and the other parts of 487
// keep the layout of their forms.
TEST(MonthlyExecution, EachSectionAndVariantHasItsOwnCode) {
    Folder folder;
    // The three parts of a code are joined as they stand: 0104, 011 and 20 give 010401120. The
    // rows are stored in the order 5, 2, 4 and their Forms come out as 2, 4, 5. Section 2 has
    // noughts only and still has its Data.
    const QString f_414 = folder.table(u"f_414"_s,
                                       {number_field(ColumnName(u"rasdel"), 1), text(u"kod"), text(u"kod1"),
                                        text(u"Ctr", 3), amount(u"C5"), amount(u"C6"), amount(u"C7")},
                                       {"5|0201|120|7|0|0|1.25", "2|0104|011|20|0|0|0", "4|0102|110|3|0|2|0"});
    // The variants have the sixteen amounts C4 to C19. The letter v at the end of the table's name
    // becomes the V in the Form's code, and the value numbers start from C4 as in the plain forms.
    const Fields by_budget = with({text(u"kod")}, amounts(u"C", 4, 19));
    const QString incomes = folder.table(u"f_428dv"_s, by_budget, {"10010102010010000110|2"});
    const QString sources = folder.table(u"f_428iv"_s, by_budget, {"10001050201020000510|0|3"});
    const QString expenses =
        folder.table(u"f_428rv"_s, by_budget, {"90101049100000121211|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|4"});
    const Fields by_line = with({text(u"kod")}, amounts(u"C", 1, 12));
    // The 6 stands in the last of twelve amounts. In the table below the one amount is 0, so its
    // line has a Data without values.
    const QString first_487 = folder.table(u"f_4871"_s, by_line, {"0104011211010|0|0|0|0|0|0|0|0|0|0|0|6"});
    const QString last_487 = folder.table(u"f_4874"_s, by_line, {"0105|0"});
    write_monthly_execution(folder.tmpl, {f_414, incomes, sources, expenses, first_487, last_487}, folder.result,
                            year_of_region);
    EXPECT_THAT(
        below(outline(folder.result), "Source"),
        ElementsAre(
            "Form Code=41402 Name=Расходы", " Document", "  Data РзПрПСРСтрока=010401120",
            "Form Code=41404 Name=Государственный внутренний долг субъекта российской федерации и муниципальный "
            "внутренний долг",
            " Document", "  Data КИВФГВнутДСтрока=01021103", "   Px Num=2 Value=2.00",
            "Form Code=41405 Name=Государственный внешний долг субъекта Российской Федерации и муниципальный внешний "
            "долг",
            " Document", "  Data КИВнФГВнешДСтрока=02011207", "   Px Num=3 Value=1.25",
            "Form Code=42801V Name=Доходы бюджета Status=0", " Document", "  DocStatus Status=0",
            "  Data АдмВД=10010102010010000110", "   Px Num=1 Value=2.00",
            "Form Code=42803V Name=Источники финансирования дефицита бюджета Status=0", " Document",
            "  DocStatus Status=0", "  Data АдмКиВФ=10001050201020000510", "   Px Num=2 Value=3.00",
            "Form Code=42802V Name=Расходы бюджета Status=0", " Document", "  DocStatus Status=0",
            "  Data ПППРзПрЦСРВРЭКР=90101049100000121211", "   Px Num=16 Value=4.00",
            "Form Code=48701 Name=Расходы Status=1", " Document", "  DocStatus Status=1",
            "  Data РзПрПСРЭКРСтрока=0104011211010", "   Px Num=12 Value=6.00",
            "Form Code=48704 Name=Расходы бюджетов Status=1", " Document", "  DocStatus Status=1",
            "  Data РзПрПСРЭКРСтрока=0105"));
}

// The municipalities' report: a Source for each municipality where it first occurs, named by that row, and a Form
// for each run of its rows in a table, placed once the run ends.
TEST(MunicipalExecution, RowsAreSharedOutToTheirMunicipalitiesRunByRun) {
    Folder folder;
    const Fields municipal{text(u"org_id_b", 8), text(u"org_name", 40), text(u"kod", 30)};
    // The codes are trimmed, so "A " and "A" are one municipality and " B " is B. The row of B
    // splits the rows of A into two runs, which give two Forms under one Source. The name "Другое
    // имя" is ignored, as the first row has already named it. In the second run the administrator
    // changes from 100 to 200 and back, which makes three Documents.
    const QString incomes =
        folder.table(u"f_128d"_s, with(municipal, {amount(u"Plan"), amount(u"Fact"), amount(u"Saldo")}),
                     {"A|Первое|10010102010010000110|100|90|10", " B |Второе|10010102010010000110|1|1|0",
                      "A|Другое имя|10010102010010000110|0|0|0", "A|Первое|20020215001050000150|5|5|0",
                      "A |Первое|10010102010010000110|1|1|0"});
    // The result drops the administrator from the code, 901 here, and writes Адм=000 in the
    // Document. Fact is the third amount of this layout, so the 2.5 is value 3.
    const QString results = folder.table(
        u"f_12822"_s,
        with(municipal, {amount(u"Plan"), amount(u"Limit"), amount(u"Fact"), amount(u"P_Saldo"), amount(u"L_Saldo")}),
        {"C|Третье|9 01 0104 9100000 121 211|0|0|2.5"});
    // These rows of B come after the table of C in the list, yet their Form is put under the
    // Source that B has had since the incomes. The first two rows share a Document and the kind
    // 244 opens another.
    const QString expenses = folder.table(
        u"f_128r"_s,
        with(municipal, {amount(u"Plan"), amount(u"Limit"), amount(u"Fact"), amount(u"P_Saldo"), amount(u"L_Saldo")}),
        {"B|Второе|90101049100000121211|3", "B|Второе|90101049100000121212|4", "B|Второе|90101049100000244226|5"});
    // The capital letter keeps the table from being recognised, and then its municipality Z gets
    // no Source either.
    const QString misspelt = folder.table(u"F_121"_s, municipal, {"Z|Лишнее|1"});
    write_municipal_execution(folder.tmpl, {incomes, results, misspelt, expenses}, folder.result, year_of_region);
    EXPECT_THAT(
        below(outline(folder.result), "Period"),
        ElementsAre(
            "Source ClassCode=МНЦП ClassName=Муниципальные образования Code=A Name=Первое Status=0",
            " Form Code=12801 Name=Доходы бюджета Status=0", "  Document ВБ=00 Адм=100", "   DocStatus Status=0",
            "   Data ВД=10102010010000110", "    Px Num=1 Value=100.00", "    Px Num=2 Value=90.00",
            "    Px Num=3 Value=10.00", " Form Code=12801 Name=Доходы бюджета Status=0", "  Document ВБ=00 Адм=100",
            "   DocStatus Status=0", "   Data ВД=10102010010000110", "  Document ВБ=00 Адм=200",
            "   DocStatus Status=1", "   Data ВД=20215001050000150", "    Px Num=1 Value=5.00",
            "    Px Num=2 Value=5.00", "  Document ВБ=00 Адм=100", "   DocStatus Status=1",
            "   Data ВД=10102010010000110", "    Px Num=1 Value=1.00", "    Px Num=2 Value=1.00",
            "Source ClassCode=МНЦП ClassName=Муниципальные образования Code=B Name=Второе Status=0",
            " Form Code=12801 Name=Доходы бюджета Status=0", "  Document ВБ=00 Адм=100", "   DocStatus Status=0",
            "   Data ВД=10102010010000110", "    Px Num=1 Value=1.00", "    Px Num=2 Value=1.00",
            " Form Code=12812 Name=Расходы бюджета Status=0", "  Document ВБ=00 Адм=901 РзПр=0104 ЦСР=9100000 ВР=121",
            "   DocStatus Status=1", "   Data ЭКР=211", "    Px Num=1 Value=3.00", "   Data ЭКР=212",
            "    Px Num=1 Value=4.00", "  Document ВБ=00 Адм=901 РзПр=0104 ЦСР=9100000 ВР=244", "   DocStatus Status=1",
            "   Data ЭКР=226", "    Px Num=1 Value=5.00",
            "Source ClassCode=МНЦП ClassName=Муниципальные образования Code=C Name=Третье Status=0",
            " Form Code=12822 Name=Результат исполнения бюджета Status=0", "  Document ВБ=00 Адм=000",
            "   DocStatus Status=0", "   Data РзПрЦСРВРЭКР=01049100000121211", "    Px Num=3 Value=2.50"));
}

// A source stands where its municipality first occurs in the tables of the list, also when that is a later table
// than another municipality's Forms; a municipality without a code is one too, with an empty Code.
TEST(MunicipalExecution, SourcesStandWhereTheirMunicipalityFirstOccurs) {
    Folder folder;
    const Fields municipal{text(u"org_id_b", 8), text(u"org_name", 40), text(u"kod", 30)};
    const QString balance =
        folder.table(u"f_120"_s,
                     with(municipal, {amount(u"B_bud"), amount(u"B_nebud"), amount(u"B_vrem"), amount(u"B_total"),
                                      amount(u"E_bud"), amount(u"E_nebud"), amount(u"E_vrem"), amount(u"E_total")}),
                     {"A|Первое|0201|1"});
    const QString results =
        folder.table(u"f_121"_s, with(municipal, {amount(u"Bud"), amount(u"Nebud"), amount(u"Vrem"), amount(u"Total")}),
                     {"  |Без кода|211|2"});
    const QString closing =
        folder.table(u"f_12002"_s, with(municipal, amounts(u"C", 2, 17)), {"B|Второе|0401|3", "A|Первое|0402|4"});
    write_municipal_execution(folder.tmpl, {balance, results, closing}, folder.result, year_of_region);
    // The same Form head is expected under two Sources, so it is written once.
    const std::string closing_form =
        " Form Code=12002 Name=Справка к балансу по заключению счетов бюджетного учета отчетного финансового года "
        "Status=0";
    EXPECT_THAT(below(outline(folder.result), "Period"),
                ElementsAre("Source ClassCode=МНЦП ClassName=Муниципальные образования Code=A Name=Первое Status=0",
                            " Form Code=12001 Name=Баланс исполнения бюджета Status=0", "  Document ВБ=03",
                            "   DocStatus Status=0", "   Data ПлСч=0201", "    Px Num=1 Value=1.00", closing_form,
                            "  Document ВБ=03", "   DocStatus Status=0", "   Data ПлСч=0402", "    Px Num=1 Value=4.00",
                            "Source ClassCode=МНЦП ClassName=Муниципальные образования Code= Name=Без кода Status=0",
                            " Form Code=121 Name=Отчет о финансовых результатах деятельности  Status=0",
                            "  Document ВБ=03", "   DocStatus Status=0", "   Data КОСГУ=211", "    Px Num=1 Value=2.00",
                            "Source ClassCode=МНЦП ClassName=Муниципальные образования Code=B Name=Второе Status=0",
                            closing_form, "  Document ВБ=03", "   DocStatus Status=0", "   Data ПлСч=0401",
                            "    Px Num=1 Value=3.00"));
}

// The variants marked "V" are laid out as their forms are: the incomes take the code from its fourth character to
// its end, the sources only to the twentieth, and an expense kind of its own opens a Document.
TEST(MunicipalExecution, VariantsKeepTheLayoutOfTheirForms) {
    Folder folder;
    const Fields municipal{text(u"org_id_b", 8), text(u"org_name", 40), text(u"kod", 30)};
    const Fields executed = with(municipal, {amount(u"Plan"), amount(u"Fact"), amount(u"Saldo")});
    const Fields assigned =
        with(municipal, {amount(u"Plan"), amount(u"Limit"), amount(u"Fact"), amount(u"P_Saldo"), amount(u"L_Saldo")});
    // The field holds all 23 characters. The incomes write 01050201020000510XYZ after the
    // administrator 100, and the sources in the next table, given the same code, stop at
    // 01050201020000510.
    const QString incomes = folder.table(u"f_128dv"_s, executed, {"A|Первое|10001050201020000510XYZ|1|0|0"});
    const QString sources = folder.table(u"f_128iv"_s, executed, {"A|Первое|10001050201020000510XYZ|0|2|0"});
    // The amount in L_Saldo is the fifth of this layout and is written as value 5; the four
    // noughts before it are left out.
    const QString results = folder.table(u"f_12822v"_s, assigned, {"A|Первое|90101049100000121211|0|0|0|0|3"});
    const QString expenses =
        folder.table(u"f_128rv"_s, assigned, {"A|Первое|90101049100000121211|0|4", "A|Первое|90101049100000122211|0"});
    // The two expenses rows differ in the kind alone, 121 and 122, with the same last part 211.
    // That is enough for a second Document.
    write_municipal_execution(folder.tmpl, {incomes, sources, results, expenses}, folder.result, year_of_region);
    EXPECT_THAT(
        below(outline(folder.result), "Source"),
        ElementsAre("Form Code=12801V Name=Доходы бюджета Status=0", " Document ВБ=00 Адм=100", "  DocStatus Status=0",
                    "  Data ВД=01050201020000510XYZ", "   Px Num=1 Value=1.00",
                    "Form Code=12803V Name=Источники финансирования дефицита бюджета Status=0",
                    " Document ВБ=00 Адм=100", "  DocStatus Status=0", "  Data КиВФ=01050201020000510",
                    "   Px Num=2 Value=2.00", "Form Code=12822V Name=Результат исполнения бюджета Status=0",
                    " Document ВБ=00 Адм=000", "  DocStatus Status=0", "  Data РзПрЦСРВРЭКР=01049100000121211",
                    "   Px Num=5 Value=3.00", "Form Code=12812V Name=Расходы бюджета Status=0",
                    " Document ВБ=00 Адм=901 РзПр=0104 ЦСР=9100000 ВР=121", "  DocStatus Status=1", "  Data ЭКР=211",
                    "   Px Num=2 Value=4.00", " Document ВБ=00 Адм=901 РзПр=0104 ЦСР=9100000 ВР=122",
                    "  DocStatus Status=1", "  Data ЭКР=211"));
}

// A known table without rows gives no Form, and in the municipalities' report no Source either.
TEST(BudgetExecutionFrame, ATableWithoutRowsGivesNoForm) {
    Folder folder;
    const QString incomes = folder.table(u"f_428d"_s, with({text(u"kod")}, amounts(u"C", 4, 21)), {});
    const QString municipal = folder.table(
        u"f_128d"_s,
        {text(u"org_id_b", 8), text(u"org_name", 40), text(u"kod"), amount(u"Plan"), amount(u"Fact"), amount(u"Saldo")},
        {});
    std::vector<QString> year(22);
    // Place 2 is that of the incomes, so the table is a known one, and only its lack of rows keeps
    // the Form away.
    year[2] = incomes;
    struct Case {
        std::function<void()> run;
        std::string last;  // the innermost element written
    };
    // The regional and the monthly report write their one Source from the conditions, so it is
    // there without any rows. The municipal report makes its Sources from the rows and therefore
    // ends with the Period, which lies one level higher.
    const Case cases[] = {
        {[&] { write_regional_execution(folder.tmpl, year, folder.result, year_of_region); }, "  Source"},
        {[&] { write_monthly_execution(folder.tmpl, {incomes}, folder.result, year_of_region); }, "  Source"},
        {[&] { write_municipal_execution(folder.tmpl, {municipal}, folder.result, year_of_region); }, " Period"},
    };
    for (const Case& c : cases) {
        c.run();
        const Lines lines = outline(folder.result);
        // The last line is read next, which an empty list does not allow.
        ASSERT_FALSE(lines.empty());
        // The blank added at the end makes the whole element name count and not just its
        // beginning.
        EXPECT_THAT(lines.back(), testing::StartsWith(c.last + " "));
        EXPECT_THAT(lines, testing::Not(Contains(HasSubstr("Form"))));
    }
}

// The saved reports on the execution of the district's budget and of its settlements' budgets, as the body that
// consolidates the territory holds them, become the municipalities' report: each budget's incomes, expenses and
// sources under its own Source, to the kopeck.
TEST(MunicipalExecution, TheTerritorysBudgetsReportTheirSavedExecution) {
    const TextColumn inn{u"inn"}, org_name{u"org_name"}, kod{u"kod"}, ved{u"ved"}, rasd{u"rasd"}, cst{u"cst"},
        vid{u"vid"};
    const IntColumn id{u"id"}, org_id{u"org_id"}, month_n{u"month_n"};
    const AmountColumn plan{u"plan"}, fact{u"fact"};
    DemoContext budgets(demo::Role::budgets);
    // The budgets are the organisations whose INN is the territory's code followed by the budget's number.
    std::map<int, std::pair<QString, QString>> municipalities;
    for (ConstRow row : budgets.folder().read(u"org")) {
        // The saved reports refer to organisations by id, so the map leads from the id to the code
        // and the name that the municipal report prints. An organisation whose inn is not 8
        // characters long is no budget and is left out.
        if (row[inn].size() == 8) municipalities[row[id]] = {row[inn], row[org_name]};
    }
    Folder folder;
    // A table of one section of the saved 0503117 of December in the layout of the report; the expenses carry
    // their limits and both remainders too.
    const auto prepare = [&](QStringView table, const QString& stem, const std::function<QString(ConstRow)>& code) {
        const bool expenses = stem == u"f_128r";
        // The limits stand after the facts here, while the form has them as its second value. The
        // report still gives Fact the number 3, so the writer finds the amounts by column name and
        // the order of the fields is free.
        Fields fields{text(u"org_id_b", 8), text(u"org_name", 60), text(u"kod", 20), amount(u"Plan"), amount(u"Fact")};
        fields.push_back(amount(expenses ? u"P_Saldo" : u"Saldo"));
        if (expenses) fields.insert(fields.end(), {amount(u"Limit"), amount(u"L_Saldo")});
        Table rows = table_of(fields, {});
        for (ConstRow line : budgets.folder().read(table)) {
            const auto whose = municipalities.find(line[org_id]);
            // The saved tables hold other months and organisations as well. The month is tested
            // together with the lookup, so a line reaches the append below only when its budget
            // was found and the iterator may be used.
            if (line[month_n] != 12 || whose == municipalities.end()) continue;
            // The limits are not set, so they give no values; the remainder is computed here as
            // plan less fact.
            rows.append({{TextColumn(u"org_id_b"), whose->second.first},
                         {org_name, whose->second.second},
                         {kod, code(line)},
                         {AmountColumn(u"Plan"), line[plan]},
                         {AmountColumn(u"Fact"), line[fact]},
                         {AmountColumn(expenses ? u"P_Saldo" : u"Saldo"), line[plan] - line[fact]}});
        }
        write_dbf(folder.path(stem + u".dbf"_s), rows);
        return folder.path(stem);
    };
    const auto whole_code = [&](ConstRow line) { return line[kod]; };
    const QString incomes = prepare(u"mdoh_117", u"f_128d"_s, whole_code);
    // The saved expenses keep the parts of their code in four fields, which are joined here, while
    // the incomes and the sources have a ready code. The test compares sums by Form, so it does
    // not depend on how the writer cuts the joined code.
    const QString expenses = prepare(u"mras_117", u"f_128r"_s,
                                     [&](ConstRow line) { return line[ved] + line[rasd] + line[cst] + line[vid]; });
    const QString sources = prepare(u"mist_117", u"f_128i"_s, whole_code);
    // Neither a code nor a name is set: the municipal report takes both from the rows for its
    // Sources.
    const ExecutionConditions year{.period = 5, .date = QDate(ZELMINA_YEAR, 12, 31)};
    // On the template that the year folder is delivered with.
    write_municipal_execution(resolve_path(budgets.folder().path(), u"XmlTmpFt.xml"_s), {incomes, expenses, sources},
                              folder.result, year);

    // What each Source's Forms plan and execute, summed by an independent reader: the expenses have their limits
    // between the two.
    QProcess python;
    // A value numbered 1 goes to the first sum and the executed one to the second. The sums are
    // decimal, so kopecks are added exactly and printed as they are in the file.
    python.start("python3", {"-X", "utf8", "-c", R"py(
import sys, decimal, xml.etree.ElementTree as ET
for source in ET.parse(sys.argv[1]).getroot().iter('Source'):
    for form in source.iter('Form'):
        executed = '3' if form.get('Code') == '12812' else '2'
        sums = [decimal.Decimal(0)] * 2
        for px in form.iter('Px'):
            if px.get('Num') in ('1', executed): sums[px.get('Num') != '1'] += decimal.Decimal(px.get('Value'))
        print(source.get('Code'), source.get('Name'), form.get('Code'), *sums)
)py",
                             folder.result});
    python.waitForFinished();
    Lines written;
    for (const QString& line : QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        written.push_back(line.toStdString());
    // Three budgets with three Forms each give nine lines; if the script failed, its error text is
    // shown. The sums check one another, since the sources equal the expenses less the incomes.
    // For the rural settlement 4 400 000 less 4 260 000 is the planned 140 000, and 4 144 100 less
    // 4 233 900 is the executed -89 800.
    ASSERT_EQ(written.size(), 9u) << python.readAllStandardError().toStdString();
    // The settlements come first, as their reports were saved first. The rural one planned 4 260 000 of incomes and
    // received 4 233 900, planned 4 400 000 of expenses and spent 4 144 100; the urban one twice as much; the
    // district 10 100 000 and 10 000 000, 10 550 000 and 10 300 000. The sources sum the receipts of the balance and
    // its disposals: the district's accounts lost 300 000 of its 1 200 000.
    EXPECT_THAT(written, ElementsAre("98001001 Бюджет Заречного сельского поселения 12801 4260000.00 4233900.00",
                                     "98001001 Бюджет Заречного сельского поселения 12812 4400000.00 4144100.00",
                                     "98001001 Бюджет Заречного сельского поселения 12803 140000.00 -89800.00",
                                     "98001002 Бюджет Озерного городского поселения 12801 8520000.00 8467800.00",
                                     "98001002 Бюджет Озерного городского поселения 12812 8800000.00 8288200.00",
                                     "98001002 Бюджет Озерного городского поселения 12803 280000.00 -179600.00",
                                     "98009801 Бюджет района 12801 10100000.00 10000000.00",
                                     "98009801 Бюджет района 12812 10550000.00 10300000.00",
                                     "98009801 Бюджет района 12803 450000.00 300000.00"));
}

}  // namespace
}  // namespace zelmina
