// A Криста XML file of 0503117's incomes, written from its page table on the delivered description and template,
// read back by the import window's reader into the form's rows.

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "app/row_terms.h"
#include "exchange/import/foreign_files.h"
#include "exchange/import/import_list.h"
#include "exchange/import/report_import.h"
#include "exchange/krista/krista_run.h"
#include "exchange/xml/bars.h"
#include "exchange/xml/fintech.h"
#include "exchange/xml/krista.h"
#include "reports/engine/krista_codes.h"
#include "storage/dbf.h"
#include "support/context.h"

namespace zelmina {
namespace {

TEST(KristaImport, DescriptionCodesFollowTheFormAndTheKindOfSupport) {
    struct Case {
        QString base;
        int kind;
        QString code;
    };
    const Case cases[] = {
        {"g_268", 1, "168B"},    {"g_268", 2, "168V"},      {"g_268", 0, "268"},
        {"K_387M", 1, "387"},    {"kfo_110", 0, "110_140"}, {"f125", 2, "125V"},
        {"mdoh_169", 1, "169B"}, {"r178", 3, "178T"},       {"mdoh_117", 2, "117"},
    };
    for (const Case& c : cases) EXPECT_EQ(krista_description_code(c.base, c.kind), c.code) << c.base.toStdString();
}

TextColumn f_chet_column() {
    return TextColumn(u"f_chet");
}

// 0503117 is a financial body's form.
class KristaImportTest : public testing::Test, public DemoContext {
protected:
    KristaImportTest() : DemoContext(demo::Role::financial_body) {}

    ImportTarget school() const {
        return {.organisation = Organisations(folder()).at(demo::financial_body.id),
                .month = context.ReportMonth(),
                .chosen_form = context.forms().at(u"0503117_d")};
    }

    // The registry binds the page `page` of the description `description` to the forms `forms`.
    void bind_page(const QString& forms, const QString& page, const QString& description) {
        Table bindings = folder().read(u"fil_kris");
        Row binding = bindings.append();
        binding.set(ColumnName(u"imf1"), Value(forms));
        binding.set(ColumnName(u"imf2"), Value(page));
        binding.set(ColumnName(u"shablon"), Value(description));
        write_dbf(resolve_path(folder().path(), u"fil_kris.dbf"_s), bindings);
    }
};

TEST_F(KristaImportTest, TheWrittenFileReadsBackIntoTheFormsRows) {
    QTemporaryDir work;
    const AmountColumn c0{u"c0"}, c1{u"c1"}, c2{u"c2"};
    write_dbf(
        work.filePath("qf117_1.dbf"),
        table_of({text_field(krista_administrator, 3), text_field(col::kod, 17), number_field(col::str_num, 3),
                  amount_field(c0), amount_field(c1), amount_field(c2)},
                 {"182|10102010010000110|10|1000000|250000.50|749999.50", "000|11105035050000120|10|120000|0|120000"}));
    const KristaConditions conditions{.description = resolve_path(folder().path(), u"cnd_117.xml"_s),
                                      .report_folder = work.path(),
                                      .data_folder = work.path()};
    const Written written = write_krista_xml(resolve_path(folder().path(), u"XmlTmplt.xml"_s), conditions);
    ASSERT_TRUE(written.wrote());
    EXPECT_FALSE(read_file(*written.path).contains("<!--")) << "the file carries no note of the template's";

    ReportImport import(context, school());
    dialogs.will_choose(*written.path);
    ASSERT_TRUE(import.read({.options = {.source = ImportSource::krista}}));
    ASSERT_EQ(import.pages().size(), 1);
    EXPECT_THAT(
        lines_of(import.pages().front().rows, {col::inn, col::kod, col::plan, col::fact, col::saldo}),
        ElementsAre(
            demo::financial_body.inn.toString().toStdString() + "|18210102010010000110|1000000|250000.5|749999.5",
            demo::financial_body.inn.toString().toStdString() + "|00011105035050000120|120000|0|120000"));
    const Table listed = import.list().rows().filter(ImportList::is_shown);
    EXPECT_THAT(lines_of(listed.filter(equals(import_col::form_kod, "")), {import_col::form_name}),
                ElementsAre("Выполнен импорт отчета из файла " + written.path->toStdString()));
    // Only the form that the file brought is marked to be saved.
    EXPECT_THAT(lines_of(listed, {import_col::form_kod, import_col::exp_inc}),
                testing::AllOf(testing::Contains("0503117_d|T"), testing::Contains(testing::EndsWith("|T")).Times(1)));

    // A registry that binds the page to the form in a second row, for other forms beside it, reads it once all the
    // same: the amounts do not double.
    bind_page(u"f117_r,f117_d"_s, u"QF117_1"_s, u"cnd_117"_s);
    ReportImport again(context, school());
    dialogs.will_choose(*written.path);
    ASSERT_TRUE(again.read({.options = {.source = ImportSource::krista}}));
    EXPECT_THAT(lines_of(again.pages().front().rows, {col::kod, col::plan}),
                ElementsAre("18210102010010000110|1000000", "00011105035050000120|120000"));
}

TEST_F(KristaImportTest, AllTheAccountsOf0503125ComeInOnePage) {
    const std::vector<const FormRow*> accounts = context.forms().children(u"0503125");
    ASSERT_GE(accounts.size(), 2u);
    const QString first = accounts[0]->form_num, second = accounts[1]->form_num;
    QTemporaryDir work;
    Fields fields{text_field(col::chet, 9), text_field(ColumnName(u"ppp"), 3), text_field(col::kod, 17),
                  amount_field(col::c[6]), amount_field(col::c[7])};
    for (const auto& [name, width] :
         {std::pair{u"kod_ppp", 3}, {u"okato", 11}, {u"vidb0", 2}, {u"korrch0", 20}, {u"k_name", 100}})
        fields.push_back(text_field(ColumnName(name), width));
    write_dbf(work.filePath("qf1250.dbf"), table_of(fields, {first.toStdString() + "|182|10102010010000110|10.50|0"}));
    write_dbf(work.filePath("qf1251.dbf"), table_of(fields, {second.toStdString() + "|000|11105035050000120|0|7"}));
    // An account that the form list lacks is passed over.
    write_dbf(work.filePath("qf1252.dbf"), table_of(fields, {"199999999|000|11105035050000120|0|9"}));
    const Written written = write_krista_xml(resolve_path(folder().path(), u"XmlTmplt.xml"_s),
                                             {.description = resolve_path(folder().path(), u"cnd_125.xml"_s),
                                              .report_folder = work.path(),
                                              .data_folder = work.path()});
    ASSERT_TRUE(written.wrote());

    ImportTarget target = school();
    target.chosen_form = context.forms().at(u"0503125");
    ReportImport import(context, target);
    dialogs.will_choose(*written.path);
    ASSERT_TRUE(import.read({.options = {.source = ImportSource::krista}}));
    ASSERT_EQ(import.pages().size(), 1);
    EXPECT_THAT(lines_of(import.pages().front().rows, {f_chet_column(), col::c[6], col::c[7]}),
                testing::UnorderedElementsAre(first.toStdString() + "|10.5|0", second.toStdString() + "|0|7"));
    EXPECT_EQ(import.pages().front().caption, "0503125");
    // Both accounts are received and to be saved, and no other form.
    const Table received = import.list().rows().filter(equals(import_col::form_inc, true));
    EXPECT_THAT(lines_of(received, {import_col::form_kod, import_col::exp_inc}),
                testing::UnorderedElementsAre(first.toStdString() + "|T", second.toStdString() + "|T"));

    // A file without any account's page.
    write_file(*written.path, "<RootXml><Report><ReportData><Data><Caption/></Data></ReportData></Report></RootXml>");
    dialogs.will_choose(*written.path);
    EXPECT_THAT(error_of([&] {
                    import.read({.options = {.source = ImportSource::krista }});
                }),
                HasSubstr("Не обнаружено данных в импортируемом отчёте"));
}

TEST_F(KristaImportTest, TheDeliveredDescriptionsRead) {
    const auto in_year = [&](const char* name) { return resolve_path(folder().path(), QString(name)); };
    EXPECT_EQ(read_description(in_year("cnd_117.xml"), DescriptionFormat::krista).pages.front().table, "qf117_1.dbf");
    EXPECT_EQ(read_description(in_year("cnd_b_387.xml"), DescriptionFormat::bars).pages.front().fields.size(), 5);
    for (const char* name : {"fcnd_125.xml", "fcnd_425.xml"})
        EXPECT_EQ(read_fintech_description(in_year(name)).forms.front().table, "f125.dbf");
    // A writer keeps all that its template holds, so a note of ours in one would reach every file sent.
    for (const char* name : {"XmlTmplt.xml", "XMLTMPLT_b.xml", "XmlTmpFt.xml", "XMLTMPLT_FNS.xml"}) {
        EXPECT_EQ(XmlDocument::load(in_year(name)).encoding(), "windows-1251") << name;
        EXPECT_FALSE(read_file(in_year(name)).contains("<!--")) << name;
    }

    // Every description delivered with the year reads whole, each page or form with its table.
    const QDir year(folder().path());
    const QStringList krista =
        year.entryList({"cnd_*.xml"}, QDir::Files, QDir::Name)
            .filter(QRegularExpression("^cnd_(?!b_|fns_)", QRegularExpression::CaseInsensitiveOption));
    EXPECT_GE(krista.size(), 90);
    for (const QString& name : krista) {
        for (const DescribedPage& page : read_description(in_year(qPrintable(name)), DescriptionFormat::krista).pages)
            EXPECT_TRUE(page.table.endsWith(".dbf", Qt::CaseInsensitive) && !page.fields.empty()) << name.toStdString();
    }
    const QStringList fintech = year.entryList({"fcnd_*.xml", "skf_*.xml"}, QDir::Files, QDir::Name);
    EXPECT_GE(fintech.size(), 12);
    for (const QString& name : fintech) {
        for (const FintechForm& form : read_fintech_description(in_year(qPrintable(name))).forms)
            EXPECT_FALSE(form.table.isEmpty()) << name.toStdString();
    }
}

// Nothing comes in, and the user learns why: the file holds none of the form's pages, or the form takes no page of
// Криста's XML files at all.
TEST_F(KristaImportTest, AFileWithoutTheFormsPagesImportsNothingAndSaysWhy) {
    QTemporaryDir work;
    const QString path = work.filePath("other.xml");
    write_file(path, "<RootXml><Report><ReportData><Data><Caption/></Data></ReportData></Report></RootXml>");
    ReportImport import(context, school());
    dialogs.will_choose(path);
    EXPECT_EQ(error_of([&] {
                  import.read({.options = {.source = ImportSource::krista }});
              }),
              "Импорт не состоялся: в файле " + path.toStdString() +
                  " нет строк формы 0503117_d (ее страниц описания cnd_117.xml)");

    ImportTarget results = school();
    results.chosen_form = context.forms().at(u"0503121");
    ReportImport unbound(context, results);
    dialogs.will_choose(path);
    EXPECT_EQ(error_of([&] { unbound.read({.options = {.source = ImportSource::krista}}); }),
              "Импорт не состоялся: форма 0503121 не читается из XML-файлов Кристы, для нее не указаны страницы "
              "описания cnd_121.xml");
    EXPECT_TRUE(unbound.pages().empty());
}

// Without the form's description nothing can be read: the user learns which file is missing, and that nothing came in.
TEST_F(KristaImportTest, AMissingDescriptionIsToldAndNothingIsImported) {
    const QString description = resolve_path(folder().path(), u"cnd_117.xml"_s);
    ASSERT_TRUE(QFile::remove(description));
    QTemporaryDir work;
    const QString path = work.filePath("f117.xml");
    write_file(path, "<RootXml><Report><ReportData><Data><Caption/></Data></ReportData></Report></RootXml>");
    ReportImport import(context, school());
    dialogs.will_choose(path);
    EXPECT_EQ(error_of([&] { import.read({.options = {.source = ImportSource::krista }}); }), "Импорт не состоялся");
    EXPECT_THAT(dialogs.messages,
                testing::Contains(HasSubstr("Ошибка: Отсутствует xml-файл описания структуры отчета")));
    EXPECT_TRUE(import.pages().empty());
}

// Криста numbers the kind of support on the pages of 0503169; the rows read are kept under the chosen
// organisation's own kind, its INN and the month shown, whatever the file's pages say of them.
TEST_F(KristaImportTest, ThePagesKindOfSupportGivesWayToTheOrganisations) {
    bind_page(u"f169"_s, u"qf169"_s, u"cnd_169b"_s);

    QTemporaryDir work;
    const TextColumn dk{u"dk"}, kodbk{u"kodbk"};
    // The page carries the turnovers and the end of the period too, here all zero.
    Fields page{text_field(ColumnName(u"lic_ch"), 30),
                number_field(col::plat_mark, 1),
                text_field(dk, 1),
                text_field(col::kod, 9),
                number_field(ColumnName(u"adm"), 3),
                text_field(kodbk, 14)};
    for (const int n : {2, 3, 4, 5, 6, 55, 7, 77, 8, 9, 10, 11, 12, 13, 14})
        page.push_back(amount_field(ColumnName(QString("c%1").arg(n))));
    write_dbf(work.filePath("qf169.dbf"), table_of(page, {"77|1|д|120521000|901|11105035050000|10900.18|0|0|0|0"
                                                          "|0|0|0|0|0|0|0|0|0|0",
                                                          "77|2|к|130211000|901|01049900000110|1500.50|0|0|300|0"
                                                          "|0|0|0|0|0|0|0|0|0|0"}));
    const Written written = write_krista_xml(resolve_path(folder().path(), u"XmlTmplt.xml"_s),
                                             {.description = resolve_path(folder().path(), u"cnd_169b.xml"_s),
                                              .month = 11,
                                              .report_folder = work.path(),
                                              .data_folder = work.path()});
    ASSERT_TRUE(written.wrote());

    ImportTarget target = school();
    target.chosen_form = context.forms().at(u"0503169.1_д");
    // The main window shows another month than the report month: the rows are of the month shown, and saved so.
    target.month = context.ReportMonth() == 1 ? 2 : context.ReportMonth() - 1;
    const std::string inn = target.organisation.inn.toStdString();
    const std::string kind = target.organisation.plat_mark.trimmed().toStdString();
    ASSERT_FALSE(kind.empty());
    ReportImport import(context, target);
    dialogs.will_choose(*written.path);
    ASSERT_TRUE(import.read({.options = {.source = ImportSource::krista}}));
    ASSERT_EQ(import.pages().size(), 1);
    EXPECT_THAT(
        lines_of(import.pages().front().rows, {col::month_n, col::inn, col::plat_mark, dk, col::kod, col::c[2]}),
        ElementsAre(std::to_string(target.month) + "|" + inn + "|" + kind + "|д|120521000|10900.18",
                    std::to_string(target.month) + "|" + inn + "|" + kind + "|к|130211000|1500.5"));
    EXPECT_TRUE(import.can_save());
}

// The export sends a form with its total line, which Криста's page marks in no way: its code is empty. Read back and
// saved, the form has the lines that were sent and a total of theirs, not the total counted once more as a line.
TEST_F(KristaImportTest, AFormSentByTheExportComesBackWithItsTotalOnce) {
    using col::c;
    const int month = context.ReportMonth();
    const std::string id = std::to_string(demo::financial_body.id), of_month = id + "|" + std::to_string(month);
    const Columns sources{col::org_id, col::month_n, col::str_num, col::kod, col::calc_mark, c[4], c[10]};
    put(u"kist_128", sources,
        {of_month + "|5200060|92001020000050000710|F|600000|500000",
         of_month + "|5200220|92001030100050000810|F|400000.25|400000", of_month + "|5000010||T|1000000.25|900000"});
    const Columns expenses{col::org_id, col::month_n, col::str_num,   col::ved, col::rasd,
                           col::cst,    col::vid,     col::calc_mark, c[4],     c[10]};
    put(u"kras_128", expenses,
        {of_month + "|2000001|901|0104|9900000110|121|F|300000|250000.5",
         of_month + "|2000001|901|0801|0100000590|244|F|200000.75|150000",
         of_month + "|2000000|||||T|500000.75|400000.5"});
    QTemporaryDir out;
    const KristaRunResult sent = run_krista_export(context, {.forms = {u"0503128"_s},
                                                             .accounts_from_directory = false,
                                                             .facial_account = u"01234"_s,
                                                             .month = month,
                                                             .year = context.year(),
                                                             .report_folder = out.path()});
    const auto file = std::ranges::find_if(sent.written, [](const QString& path) { return path.endsWith("_128.xml"); });
    ASSERT_NE(file, sent.written.end()) << testing::PrintToString(sent.failures);

    ImportTarget target = school();
    target.chosen_form = context.forms().at(u"0503128_i");
    ReportImport import(context, target);
    dialogs.will_choose(*file);
    ASSERT_TRUE(import.read({.options = {.source = ImportSource::krista}}));
    ASSERT_EQ(import.pages().size(), 1);
    EXPECT_THAT(lines_of(import.pages().front().rows, {col::kod, c[4], c[10]}),
                ElementsAre("92001020000050000710|600000|500000", "92001030100050000810|400000.25|400000"));
    ASSERT_TRUE(import.save({.options = {.source = ImportSource::krista}}));
    EXPECT_THAT(lines_of(folder().read(u"kist_128").filter(equals(col::org_id, demo::financial_body.id)),
                         {col::kod, col::calc_mark, c[4], c[10]}),
                testing::UnorderedElementsAre("92001020000050000710|F|600000|500000",
                                              "92001030100050000810|F|400000.25|400000", "|T|1000000.25|900000"));

    // The expenses' total goes under the section 9600, which the form knows for its own total. The codes go as
    // numbers, as Криста keeps them, and come back with their zeros.
    target.chosen_form = context.forms().at(u"0503128_r");
    ReportImport of_expenses(context, target);
    dialogs.will_choose(*file);
    ASSERT_TRUE(of_expenses.read({.options = {.source = ImportSource::krista}}));
    ASSERT_TRUE(of_expenses.save({.options = {.source = ImportSource::krista}}));
    const Table saved = folder().read(u"kras_128").filter(equals(col::org_id, demo::financial_body.id));
    EXPECT_THAT(
        lines_of(saved.filter(is_detail), {col::rasd, col::cst, col::vid, c[4], c[10]}),
        testing::UnorderedElementsAre("0104|9900000110|121|300000|250000.5", "0801|0100000590|244|200000.75|150000"));
    EXPECT_THAT(lines_of(saved.filter(equals(col::rasd, "")), {col::calc_mark, c[4], c[10]}),
                ElementsAre("T|500000.75|400000.5"));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

// The forms that the delivered bindings read back from Криста, each from the page table that the export writes
// for it: 0503128's expenses and sources from the two pages of one description, 0503178 under the description of
// the organisation's kind of support, 0503171 with its administrator and account as numbers.
TEST_F(KristaImportTest, TheBoundFormsReadBackWhatTheExportSends) {
    const ColumnName ved(u"ved"), bchet(u"bchet"), lic_ch(u"lic_ch");
    const TextColumn kind_name(u"c3"), kind_code(u"c4");
    struct Case {
        const char* form;
        const char* description;
        const char* page;
        Fields fields;
        Lines rows;
        Columns shown;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"0503128_r",
         "cnd_128.xml",
         "qf1281.dbf",
         {text_field(lic_ch, 30), integer_field(col::str_num), integer_field(ved), integer_field(col::rasd),
          number_field(col::cst, 10), integer_field(col::vid), amount_field(col::c[4]), amount_field(col::c[5])},
         {"77|200|951|113|9900000190|244|1500.25|1200"},
         {col::ved, col::rasd, col::cst, col::vid, col::c[4], col::c[5]},
         {"951|0113|9900000190|244|1500.25|1200"}},
        {"0503128_i",
         "cnd_128.xml",
         "qf1282.dbf",
         {text_field(lic_ch, 30), integer_field(col::str_num), integer_field(ved), text_field(col::kod, 17),
          amount_field(col::c[4]), amount_field(col::c[6])},
         {"77|510|92|01050201050000510|300.5|0"},
         {col::kod, col::c[4]},
         {"09201050201050000510|300.5"}},
        {"0503178",
         "cnd_178b.xml",
         "qf1781.dbf",
         {text_field(lic_ch, 30), text_field(bchet, 254), text_field(col::chet, 9), amount_field(col::c[3]),
          amount_field(col::c[4]), amount_field(col::c[5]), amount_field(col::c[6])},
         {"77|40701810000000000001|021011000|100|250.75|200|150.75"},
         {bchet, col::chet, col::c[3], col::c[4], col::c[5], col::c[6]},
         {"40701810000000000001|021011000|100|250.75|200|150.75"}},
        // The administrator and the account come as numbers: the code takes the administrator's three digits in
        // front, the account its text, and the code is padded with zeros to twenty. No section comes: a source of
        // financing, cut as the export cuts it, goes to section 3, an expense code to section 2, even one of the
        // section 0106 that sources begin with, and one of that section alone.
        {"0503171",
         "cnd_171.xml",
         "qf171i.dbf",
         {text_field(lic_ch, 30), integer_field(ColumnName(u"adm")), text_field(col::kod, 30), integer_field(col::chet),
          amount_field(col::c[2]), text_field(kind_name, 254), text_field(kind_code, 10)},
         {"77|1|07099900000590|120421000|25000.5|Акции|01", "77|951|01130000000000|120431000|700|Паи|02",
          "77|901|01060100050000|120431000|750000|Акции|02", "77|901|01069900000190|120431000|40|Паи|02",
          "77|901|01060000000000|120431000|60|Паи|02"},
         {col::rasdel, col::chet, col::kod, col::c[2], kind_name, kind_code},
         {"2|120421000|00107099900000590000|25000.5|Акции|01", "2|120431000|95101130000000000000|700|Паи|02",
          "3|120431000|90101060100050000000|750000|Акции|02", "2|120431000|90101069900000190000|40|Паи|02",
          "2|120431000|90101060000000000000|60|Паи|02"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        QTemporaryDir work;
        // The page table has every column that its page names, as the export's has; those not given are empty.
        const QString description = resolve_path(folder().path(), QString(c.description));
        Fields described;
        for (const DescribedPage& page : read_description(description, DescriptionFormat::krista).pages) {
            if (page.table != c.page) continue;
            for (const DescribedField& field : page.fields) {
                const ColumnName name(field.column);
                const QString type = field.type.toUpper();
                described.push_back(type == u"INTEGER"  ? number_field(name, 20)
                                    : type == u"DOUBLE" ? amount_field(name)
                                                        : text_field(name, type.mid(6).toInt()));
            }
        }
        Table page(described, c.page);
        page.append(table_of(c.fields, c.rows));
        write_dbf(work.filePath(c.page), page);
        const Written written =
            write_krista_xml(resolve_path(folder().path(), u"XmlTmplt.xml"_s),
                             {.description = description, .report_folder = work.path(), .data_folder = work.path()});
        ASSERT_TRUE(written.wrote());
        ImportTarget target = school();
        target.chosen_form = context.forms().at(QString(c.form));
        ReportImport import(context, target);
        dialogs.will_choose(*written.path);
        ASSERT_TRUE(import.read({.options = {.source = ImportSource::krista}}));
        ASSERT_EQ(import.pages().size(), 1);
        EXPECT_THAT(lines_of(import.pages().front().rows, c.shown), testing::ElementsAreArray(c.expected));
    }
}

}  // namespace
}  // namespace zelmina
