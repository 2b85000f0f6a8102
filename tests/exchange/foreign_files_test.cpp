// Workbooks in the layouts of the programs that send 0503127, made through the office, and a Keysystems text
// written by hand, each read through the delivered maps.

#include <QDir>
#include <QDirIterator>

#include "app/foreign/maps.h"
#include "base/code_page.h"
#include "exchange/import/foreign_files.h"
#include "exchange/import/import_list.h"
#include "exchange/import/report_import.h"
#include "exchange/package/writer.h"
#include "platform/workbook.h"
#include "platform/zip.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "support/context.h"

namespace zelmina {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::EndsWith;
using testing::StartsWith;
using testing::UnorderedElementsAre;

const Columns compared{col::kod, col::plan, col::k_fact, col::b_fact, col::n_fact, col::fact, col::saldo};
// Worked out from the two lines of every layout below.
const Lines expected{"18210102010010000110|1000000|250000.5|0|0|250000.5|749999.5",
                     "00011105035050000120|120000|0|30000.01|0|30000.01|89999.99"};

CellBlock block(const std::vector<std::vector<Value>>& rows) {
    std::size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.size());
    CellBlock cells;
    for (auto row : rows) {
        row.resize(width);
        cells.push_back(std::move(row));
    }
    return cells;
}

void save_book(const QString& path, const CellBlock& cells, bool with_hidden_sheet_first = false) {
    const Workbook book = Workbook::create();
    book.sheet(1).write(1, 1, cells);
    book.save(path);
    (void)with_hidden_sheet_first;
}

const QString tax = "Налог на доходы физических лиц", rent = "Доходы от сдачи в аренду имущества";

class ForeignFilesTest : public testing::Test, public DemoContext {
protected:
    // The columns of a map's row in `xl_comp`: the sheet's key, the source, the place read and where it goes.
    const Columns map_columns{ColumnName(u"set_id"),  ColumnName(u"tip"),   ColumnName(u"f_num"),
                              ColumnName(u"col_num"), ColumnName(u"f_typ"), ColumnName(u"col_im"),
                              ColumnName(u"sheet_n")};

    // Maps of sheets and their fields kept for each version of the program that wrote the workbook, the last column
    // of each row.
    void put_maps_of_versions(const Lines& sheets, const Lines& fields) {
        put(u"xl_set",
            {ColumnName(u"tip"), ColumnName(u"repkey"), ColumnName(u"n_sheet"), ColumnName(u"begkey"),
             ColumnName(u"endrow"), ColumnName(u"nvers")},
            sheets);
        put(u"xl_comp", map_columns + Columns{ColumnName(u"nvers")}, fields);
    }

    ImportTarget school() const {
        return {.organisation = Organisations(folder()).at(demo::school.id),
                .month = context.ReportMonth(),
                .chosen_form = context.forms().at(u"0503127_d")};
    }

    // Парус's 0503127 incomes of one tax: 250 000.50 of 1 000 000.00 executed, 749 999.50 to go.
    QString parus_book_of_one_income() {
        const QString parus = mail.filePath("parus.xls");
        save_book(parus,
                  block({{"Наименование показателя"},
                         {tax, "010", "18210102010010000110", 1000000, 250000.5_dec, 0, 0, 250000.5_dec, 749999.5_dec},
                         {"Руководитель"}}));
        return parus;
    }

    Lines read(const QString& file, ImportChoices choices) {
        ReportImport import(context, school());
        dialogs.will_choose(file);
        if (!import.read(choices) || import.pages().empty()) return {};
        return lines_of(import.pages().front().rows, compared);
    }

    // The nine columns of 0503127's incomes in a Keysystems text, the first skipping the lines of key words, for each
    // of the maps that `told_by` (the sheet, or the version) tells apart.
    void put_income_text_columns(const char16_t* told_by, std::initializer_list<std::string> maps) {
        Lines fields;
        for (const std::string& map : maps) {
            int place = 0;
            for (const char* column :
                 {"schem_str", "ved", "kod", "plan", "k_fact", "b_fact", "n_fact", "fact", "saldo"}) {
                const std::string type = place < 3 ? "C" : "N";
                const std::string condition = place == 0 ? "!\"ТБ=\"$schem_str" : "";
                ++place;
                fields.push_back("0503127_d|11|" + std::to_string(place) + '|' + std::to_string(place) + '|' + type +
                                 '|' + column + '|' + condition + '|' + map);
            }
        }
        put(u"xl_comp",
            {ColumnName(u"set_id"), ColumnName(u"tip"), ColumnName(u"f_num"), ColumnName(u"col_num"),
             ColumnName(u"f_typ"), ColumnName(u"col_im"), ColumnName(u"usl"), ColumnName(told_by)},
            fields);
    }

    // A district keeps the maps of 0503164's incomes under its code and those of its expenses under the code and a
    // point: the incomes' map takes the figure as approved, the expenses' as executed. The school has saved a line of
    // each section.
    void put_maps_of_0503164(int source, const std::string& begin, const std::string& end, const std::string& line) {
        context.settings.qmembud.kodra_bud = "12345";
        const std::string kind = "|" + std::to_string(source) + "|";
        put(u"xl_set",
            {ColumnName(u"tip"), ColumnName(u"repkey"), ColumnName(u"n_sheet"), ColumnName(u"begkey"),
             ColumnName(u"endkey"), ColumnName(u"kodb")},
            {std::to_string(source) + "|0503164|1|" + begin + "|" + end + "|12345",
             std::to_string(source) + "|0503164|1|" + begin + "|" + end + "|12345."});
        Lines fields;
        for (const char* district : {"12345", "12345."}) {
            const std::string of = std::string("|") + district;
            fields.push_back("0503164" + kind + "1|1|C|str_num|" + line + "|1" + of);
            fields.push_back("0503164" + kind + "2|2|N|rasdel||1" + of);
            fields.push_back("0503164" + kind + "3|3|C|kod||1" + of);
            fields.push_back("0503164" + kind + "4|4|N|" + (of == "|12345" ? "c3" : "c5") + "||1" + of);
        }
        put(u"xl_comp",
            {ColumnName(u"set_id"), ColumnName(u"tip"), ColumnName(u"f_num"), ColumnName(u"col_num"),
             ColumnName(u"f_typ"), ColumnName(u"col_im"), ColumnName(u"usl"), ColumnName(u"sheet_n"),
             ColumnName(u"kodb")},
            fields);
        const std::string whose = std::to_string(demo::school.id) + '|' + std::to_string(context.ReportMonth());
        put(u"g_164", {col::org_id, col::month_n, col::rasdel, col::str_num, col::kod, col::c[3], col::c[5]},
            {whose + "|1|10||0|0", whose + "|1|10|00010102010010000110|200|50", whose + "|2|200||0|0",
             whose + "|2|200|00001020110100590244|1000|850"});
    }

    // Columns 3 and 5 of what the file gives while the school's 0503164 is open on the line, if any.
    Lines read_0503164_on(std::optional<std::size_t> line, const QString& file, ImportChoices choices) {
        ImportTarget target = school();
        target.chosen_form = context.forms().at(u"0503164");
        const auto open = make_report(context, *target.chosen_form, {target.organisation.id, target.month});
        open->load();
        // Each section's total line before its code.
        EXPECT_THAT(lines_of(open->rows(), {col::rasdel}), ElementsAre("1", "1", "2", "2"));
        target.open_report = open.get();
        target.open_row = line;
        ReportImport import(context, target);
        dialogs.will_choose(file);
        if (!import.read(choices) || import.pages().size() != 1) return {};
        return lines_of(import.pages().front().rows, {col::c[3], col::c[5]});
    }

    QTemporaryDir mail;
};

TEST_F(ForeignFilesTest, EachProgramsWorkbookGivesTheSameRowsAsThePackage) {
    const Fields fields{integer_field(col::month_n),   text_field(col::inn, 17),  text_field(col::plat_mark, 30),
                        text_field(col::schem_str, 3), text_field(col::kod, 20),  amount_field(col::plan),
                        amount_field(col::k_fact),     amount_field(col::b_fact), amount_field(col::n_fact),
                        amount_field(col::fact),       amount_field(col::saldo)};
    const std::string month = std::to_string(context.ReportMonth());
    Lines sent;
    // Every program's layout gives the line's code too, which the form keeps beside the code of the income.
    const Columns with_line = Columns{col::schem_str} + compared;
    Lines lines;
    for (const std::string& line : expected) lines.push_back("010|" + line);
    for (const std::string& line : lines) sent.push_back(month + "|9801000023|БД|" + line);
    write_package(mail.filePath("01000023.zip"), {{{"f127_d", table_of(fields, sent)}}, {}, {}, clock.now()});
    ReportImport package(context, school());
    ASSERT_TRUE(package.read({.folder = mail.path()}));
    ASSERT_EQ(lines_of(package.pages().front().rows, with_line), lines);
    const auto read_with_line = [&](const QString& file, const ImportChoices& choices) {
        ReportImport import(context, school());
        dialogs.will_choose(file);
        if (!import.read(choices) || import.pages().empty()) return Lines{};
        return lines_of(import.pages().front().rows, with_line);
    };

    const QString parus = mail.filePath("parus.xls");
    save_book(parus,
              block({{"ОТЧЕТ ОБ ИСПОЛНЕНИИ БЮДЖЕТА"},
                     {"1. Доходы бюджета"},
                     {"Наименование показателя", "Код строки", "Код дохода по бюджетной классификации"},
                     {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
                     {tax, "010", "18210102010010000110", 1000000, 250000.5_dec, {}, {}, 250000.5_dec, 749999.5_dec},
                     {rent, "010", "00011105035050000120", 120000, {}, 30000.01_dec, {}, 30000.01_dec, 89999.99_dec},
                     {"Руководитель"}}));
    EXPECT_EQ(read_with_line(parus, {.options = {.source = ImportSource::parus}}), lines);

    // 1С parts the administrator from the code, and its map wants the version and the way.
    const QString one_c = mail.filePath("1c.xlsx");
    save_book(
        one_c,
        block({{{}, "Доходы бюджета"},
               {{}, "Наименование показателя", "Код строки", "Код дохода по бюджетной классификации"},
               {{}, tax, "010", "182", "10102010010000110", 1000000, 250000.5_dec, 0, 0, 250000.5_dec, 749999.5_dec},
               {{}, rent, "010", "000", "11105035050000120", 120000, 0, 30000.01_dec, 0, 30000.01_dec, 89999.99_dec},
               {{}, "Расходы бюджета"},
               {{}, "Налог", "200", "182", "10102010010000110", 5}}));
    const ImportOptions from_1c{.source = ImportSource::one_c_other, .way = "Текущий бланк"};
    ReportImport without_version(context, school());
    EXPECT_THAT(error_of([&] { without_version.read({.options = from_1c}); }), HasSubstr("не выбран номер версии"));
    EXPECT_EQ(read_with_line(one_c, {.options = from_1c, .version = "8.3"}), lines);

    // Криста writes amounts as text; its first rows are dropped before the key word is sought.
    const QString krista = mail.filePath("krista.xls");
    save_book(krista,
              block({{"Наименование показателя: доходы"},
                     {"Единица измерения: руб."},
                     {"Наименование показателя", "Код строки", "Код дохода"},
                     {tax, "010", "18210102010010000110", u"1\u00A0000\u00A0000,00"_s, "250 000,50", "", "-",
                      "250 000,50", "749 999,50"},
                     {rent, "010", "00011105035050000120", "120 000", "", "30 000,01", "", "30 000,01", "89 999,99"}}));
    EXPECT_EQ(read_with_line(krista, {.options = {.source = ImportSource::krista, .excel_variant = true}}), lines);

    const QString tax_service = mail.filePath("ufns.xls");
    save_book(tax_service,
              block({{"Сведения о поступлениях"},
                     {"КБК", "Наименование", "Строка"},
                     {"18210102010010000110", tax, "010", 1000000, 250000.5_dec, 0, 0, 250000.5_dec, 749999.5_dec},
                     {"00011105035050000120", rent, "010", 120000, 0, 30000.01_dec, 0, 30000.01_dec, 89999.99_dec},
                     {"Итого", {}, {}, 1120000}}));
    EXPECT_EQ(read_with_line(tax_service, {.options = {.source = ImportSource::tax_service}}), lines);
}

// The program's own print of 0503127's incomes is laid out as Парус prints the form: its lines end with the row of
// the head's signature, whose line for the signature stands in the column of the codes. Only the lines of the form
// are read, the dashes of the empty amounts as nothing.
TEST_F(ForeignFilesTest, ReadsTheProgramsOwnPrintOfTheIncomesThroughTheMapOfParus) {
    const QString print = mail.filePath("270101_f_127_d.xls");
    const QString signature = "___________________________";
    save_book(
        print,
        block({{"ОТЧЕТ ОБ ИСПОЛНЕНИИ БЮДЖЕТА главного распорядителя"},
               {{}, {}, {}, {}, {}, {}, {}, {}, "КОДЫ"},
               {"Наименование организации: МКОУ «Верхнеозерская школа»"},
               {"1. Доходы бюджета"},
               {"Наименование показателя",
                "Код строки",
                "Код дохода по БК",
                "Утвержденные бюджетные назначения",
                "Исполнено",
                {},
                {},
                {},
                "Неисполненные назначения"},
               {{}, {}, {}, {}, "через финансовые органы", "через банковские счета", "некассовые операции", "итого"},
               {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
               {"Доходы бюджета - всего", "010", "00085000000000000000", 675000, 648386.96_dec, "-", "-", 648386.96_dec,
                26613.04_dec},
               {rent, {}, "90111105035050000120", 675000, 648386.96_dec, "-", "-", 648386.96_dec, 26613.04_dec},
               {},
               {"Руководитель", {}, signature, "Иванов И. И."},
               {{}, {}, "(подпись)", "(расшифровка подписи)"},
               {"Главный бухгалтер", {}, signature, "Петрова А. В."}}));
    // 648 386.96 of 675 000 executed leaves 26 613.04, on the total as on its one line.
    EXPECT_THAT(read(print, {.options = {.source = ImportSource::parus}}),
                ElementsAre("00085000000000000000|675000|648386.96|0|0|648386.96|26613.04",
                            "90111105035050000120|675000|648386.96|0|0|648386.96|26613.04"));
}

// A Word document's table, as a program writes it in RTF.
QByteArray rtf_table(const std::vector<QStringList>& rows) {
    QString text = u"{\\rtf1\\ansi\\deff0\n"_s;
    for (const QStringList& row : rows) {
        text += u"\\trowd"_s;
        for (qsizetype cell = 1; cell <= row.size(); ++cell) text += u"\\cellx"_s + QString::number(cell * 1200);
        text += u"\n"_s;
        for (const QString& cell : row) {
            text += u"\\intbl "_s;
            for (QChar c : cell) text += c.unicode() < 128 ? QString(c) : u"\\u%1?"_s.arg(c.unicode());
            text += u"\\cell "_s;
        }
        text += u"\\row\n"_s;
    }
    return (text + u"}"_s).toLatin1();
}

TEST_F(ForeignFilesTest, ReadsTheTableOfAWordDocument) {
    const QString document = mail.filePath("parus.RTF");
    write_file(document,
               rtf_table({{"Наименование показателя", "Код строки", "Код дохода", "4", "5", "6", "7", "8", "9"},
                          {tax, "010", "18210102010010000110", "1 000 000,00", "250 000,50", "0", "0", "250 000,50",
                           "749 999,50"},
                          {"Руководитель", "", "", "", "", "", "", "", ""}}));
    EXPECT_EQ(read(document, {.options = {.source = ImportSource::parus}}), Lines{expected.front()});
    // What was read is the workbook into which the document's tables are written beside it.
    EXPECT_TRUE(read_file(mail.filePath("parus.XLS")).contains("<td"));
}

// The forms as 1С and the tax service print them: headings, the row of column numbers, the total line, a line of
// "в том числе:", a repeated heading on the next page, blank rows and signatures. Only the lines of codes are read:
// the total is no row of its own, a return keeps its minus, and a code that the tax service lists twice is saved
// once with both amounts.
TEST_F(ForeignFilesTest, ThePrintedLayoutsOf1CAndTheTaxServiceGiveOnlyTheirLinesOfCodes) {
    const Columns read_columns{col::kod, col::plan, col::k_fact, col::b_fact, col::fact, col::saldo};
    const QString one_c = mail.filePath("1c.xlsx");
    save_book(
        one_c,
        block(
            {{{}, "ОТЧЕТ ОБ ИСПОЛНЕНИИ БЮДЖЕТА ГЛАВНОГО РАСПОРЯДИТЕЛЯ"},
             {{}, "1. Доходы бюджета"},
             {{},
              "Наименование показателя",
              "Код строки",
              "Код дохода по бюджетной классификации",
              {},
              "Утвержденные бюджетные назначения",
              "Исполнено",
              {},
              {},
              {},
              "Неисполненные назначения"},
             {{}, {}, {}, {}, {}, {}, "через финансовые органы", "через банковские счета", "некассовыми", "итого"},
             {{}, "1", "2", "3", {}, "4", "5", "6", "7", "8", "9"},
             {{},
              "Доходы бюджета - всего",
              "010",
              "Х",
              {},
              1120000,
              250000.5_dec,
              28499.76_dec,
              0,
              278500.26_dec,
              841499.74_dec},
             {{}, "в том числе:"},
             {{}, tax, "010", "182", "10102010010000110", 1000000, 250000.5_dec, "-", "-", 250000.5_dec, 749999.5_dec},
             {},
             {{}, "Форма 0503127 с.2"},
             {{}, "1", "2", "3", {}, "4", "5", "6", "7", "8", "9"},
             {{}, rent, "010", "000", "11105035050000120", 120000, "-", 30000.01_dec, "-", 30000.01_dec, 89999.99_dec},
             {{},
              "Возврат остатков субсидий",
              "010",
              "901",
              "21960010050000150",
              "-",
              "-",
              -1500.25_dec,
              "-",
              -1500.25_dec,
              "-"},
             {{}, "2. Расходы бюджета"},
             {{}, "Наименование показателя", "Код строки", "Код расхода по бюджетной классификации"},
             {{}, "Оплата труда", "200", "901", "07020110100590111", 5},
             {{}, "Руководитель", {}, "__________", "Иванов И. И."}}));
    EXPECT_THAT(
        [&] {
            ReportImport import(context, school());
            dialogs.will_choose(one_c);
            if (!import.read(
                    {.options = {.source = ImportSource::one_c_other, .way = "Текущий бланк"}, .version = "8.3"}))
                return Lines{};
            return lines_of(import.pages().front().rows, read_columns);
        }(),
        ElementsAre("18210102010010000110|1000000|250000.5|0|250000.5|749999.5",
                    "00011105035050000120|120000|0|30000.01|30000.01|89999.99",
                    "90121960010050000150|0|0|-1500.25|-1500.25|0"));

    const QString tax_service = mail.filePath("ufns.xlsx");
    save_book(tax_service,
              block({{"Управление Федеральной налоговой службы"},
                     {"Сведения о поступлениях доходов"},
                     {},
                     {"КБК", "Наименование", "Код строки", "Утверждено", "Поступило через финансовые органы"},
                     {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
                     {"18210102010010000110", tax, "010", 1000000, 250000.5_dec, 0, 0, 250000.5_dec, 749999.5_dec},
                     {"18210102020010000110", tax, "010", 1000, -12.05_dec, 0, 0, -12.05_dec, 1012.05_dec},
                     {"18210102010010000110", tax, "010", 0, 0.01_dec, 0, 0, 0.01_dec, -0.01_dec},
                     {"Итого", {}, {}, 1001000, 249988.46_dec, 0, 0, 249988.46_dec, 751011.54_dec},
                     {},
                     {"Начальник отдела", {}, "Петров П. П."}}));
    ReportImport import(context, school());
    dialogs.will_choose(tax_service);
    ASSERT_TRUE(import.read({.options = {.source = ImportSource::tax_service}}));
    ASSERT_EQ(lines_of(import.pages().front().rows, read_columns).size(), 3) << "the total is no line of codes";
    ASSERT_TRUE(import.save({.options = {.source = ImportSource::tax_service}}));
    const Table saved =
        folder().read(u"kdoh_127", {.organisations = {{demo::school.id}}, .month = context.ReportMonth()});
    // 250 000.50 and 0.01 of the code given twice; the form's total 1 001 000.00 approved, 250 000.51 - 12.05 =
    // 249 988.46 executed, as the tax service's own total says.
    EXPECT_THAT(lines_of(saved, {col::kod, col::plan, col::k_fact, col::saldo}),
                UnorderedElementsAre("00085000000000000000|1001000|249988.46|751011.54",
                                     "18210102010010000110|1000000|250000.51|749999.49",
                                     "18210102020010000110|1000|-12.05|1012.05"));
}

// The tax service's document is read as its workbook is, though every cell of a document's table begins with a
// no-break blank: the codes are found by their twenty characters all the same, and the total is no line of its own.
TEST_F(ForeignFilesTest, ReadsTheTaxServicesDocumentByItsCodes) {
    const QString document = mail.filePath("ufns.RTF");
    write_file(
        document,
        rtf_table(
            {{"Сведения о поступлениях доходов", "", "", "", "", "", "", "", ""},
             {"КБК", "Наименование", "Код строки", "Утверждено", "Поступило через ФО", "", "", "Поступило, итого",
              "Не исполнено"},
             {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
             {"18210102010010000110", tax, "010", "1 000 000.00", "250 000.50", "0.00", "0.00", "250 000.50",
              "749 999.50"},
             {"00011105035050000120", rent, "010", "120 000.00", "0.00", "30 000.01", "0.00", "30 000.01", "89 999.99"},
             {"Итого", "", "", "1 120 000.00", "250 000.50", "30 000.01", "0.00", "280 000.51", "839 999.49"},
             {"Начальник отдела", "", "Петров П. П.", "", "", "", "", "", ""}}));
    EXPECT_EQ(read(document, {.options = {.source = ImportSource::tax_service}}), expected);

    // Криста's workbook map, whose codes stand in the third column, reads a document in the same way.
    const QString krista = mail.filePath("krista.rtf");
    write_file(
        krista,
        rtf_table(
            {{"Отчет об исполнении бюджета: доходы", "", "", "", "", "", "", "", ""},
             {"Единица измерения: руб.", "", "", "", "", "", "", "", ""},
             {"Наименование показателя", "Код строки", "Код дохода", "4", "5", "6", "7", "8", "9"},
             {"Доходы бюджета - всего", "010", "X", "1 120 000,00", "250 000,50", "30 000,01", "", "280 000,51",
              "839 999,49"},
             {tax, "010", "18210102010010000110", "1 000 000,00", "250 000,50", "", "", "250 000,50", "749 999,50"},
             {rent, "010", "00011105035050000120", "120 000,00", "", "30 000,01", "", "30 000,01", "89 999,99"}}));
    EXPECT_EQ(read(krista, {.options = {.source = ImportSource::krista, .excel_variant = true}}), expected);
    EXPECT_THAT(dialogs.messages, Not(Contains(HasSubstr("Условие выбора задано некорректно"))));
}

TEST_F(ForeignFilesTest, ReadsEachSheetOfTheMapAndPassesOverHiddenOnes) {
    put(u"xl_set", {ColumnName(u"tip"), ColumnName(u"repkey"), ColumnName(u"n_sheet"), ColumnName(u"begkey")},
        {"2|0503127_d|2|Код", "2|0503127_d|1|Код"});
    put(u"xl_comp", map_columns,
        {"0503127_d|2|1|1|C|kod|1", "0503127_d|2|2|2|N|k_fact|1", "0503127_d|2|1|1|C|kod|2",
         "0503127_d|2|2|3|N|k_fact|2"});
    const QString path = mail.filePath("sheets.xls");
    const Workbook book = Workbook::create();
    book.sheet(1).write(1, 1, block({{"Код"}, {"18210102010010000110", 5}}));
    const Sheet hidden = book.add_sheet("Скрытый");
    hidden.write(1, 1, block({{"Код"}, {"99999999999999999999", {}, 1}}));
    hidden.hide();
    book.add_sheet("Источники").write(1, 1, block({{"Код"}, {"00011105035050000120", {}, 7}}));
    book.save(path);
    // The sheets are read in the order of their numbers, the hidden one not counted.
    const Lines rows = read(path, {.options = {.source = ImportSource::parus}});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_THAT(rows[0], HasSubstr("18210102010010000110|0|5|"));
    EXPECT_THAT(rows[1], HasSubstr("00011105035050000120|0|7|"));
}

// Makes a saved .xlsx open on its second sheet, as the user's office writes a workbook left on that sheet: the
// office suite here records no sheet for a workbook that it holds without a window.
void open_on_second_sheet(const QString& book) {
    QTemporaryDir parts;
    unzip(book, parts.path());
    const QString settings = parts.filePath("xl/workbook.xml");
    write_file(settings, read_file(settings).replace(R"(activeTab="0")", R"(activeTab="1")"));
    ziparc archive(book, ziparc::replace);
    QDirIterator files(parts.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        archive.add_file({QDir(parts.path()).relativeFilePath(file)}, file);
    }
    archive.zipclose();
}

// A map without a sheet number reads the sheet that the workbook opens on, not its first one.
TEST_F(ForeignFilesTest, WithoutASheetNumberReadsTheSheetTheWorkbookOpensOn) {
    put(u"xl_set", {ColumnName(u"tip"), ColumnName(u"repkey"), ColumnName(u"n_sheet"), ColumnName(u"begkey")},
        {"2|0503127_d|0|Код"});
    put(u"xl_comp", map_columns, {"0503127_d|2|1|1|C|kod|0", "0503127_d|2|2|2|N|k_fact|0"});
    const QString path = mail.filePath("active.xlsx");
    const Workbook book = Workbook::create();
    book.sheet(1).write(1, 1, block({{"Код"}, {"99999999999999999999", 1}}));
    book.add_sheet("Доходы").write(1, 1, block({{"Код"}, {"18210102010010000110", 5}}));
    book.save(path);
    EXPECT_THAT(read(path, {.options = {.source = ImportSource::parus}}),
                ElementsAre(HasSubstr("99999999999999999999|0|1|")));
    open_on_second_sheet(path);
    EXPECT_THAT(read(path, {.options = {.source = ImportSource::parus}}),
                ElementsAre(HasSubstr("18210102010010000110|0|5|")));
}

TEST_F(ForeignFilesTest, TakesTheMapOfTheKindOfSupportWhenTheFormHasNone) {
    const QString own_key = u"0503127_d_"_s + SupportKinds(folder()).vbd(school().organisation.plat_mark);
    put(u"xl_set", {ColumnName(u"tip"), ColumnName(u"repkey"), ColumnName(u"n_sheet"), ColumnName(u"begkey")},
        {"2|" + own_key.toStdString() + "|1|Код"});
    put(u"xl_comp", map_columns,
        {own_key.toStdString() + "|2|1|1|C|kod|1", own_key.toStdString() + "|2|2|2|N|k_fact|1"});
    const QString path = mail.filePath("own.xls");
    save_book(path, block({{"Код"}, {"18210102010010000110", 5}}));
    EXPECT_THAT(read(path, {.options = {.source = ImportSource::parus}}), ElementsAre(HasSubstr("|0|5|")));

    put(u"xl_set", {ColumnName(u"tip"), ColumnName(u"repkey")}, {"2|0503121"});
    ReportImport without_map(context, school());
    dialogs.will_choose(path);
    EXPECT_THAT(error_of([&] { without_map.read({.options = {.source = ImportSource::parus}}); }),
                HasSubstr("Ошибка в настройках"));
}

// A column of amounts that the map reads as text takes the figure of its cell, and a cell that holds no figure, as
// the "Х" of a form's cell that is not filled, is no amount; a number that the map reads into a column of codes or
// names is taken whole, as a code is written.
TEST_F(ForeignFilesTest, ConvertsWhatTheMapReadsIntoTheTypeOfTheFormsColumn) {
    put(u"xl_set", {ColumnName(u"tip"), ColumnName(u"repkey"), ColumnName(u"n_sheet"), ColumnName(u"begkey")},
        {"2|0503127_d|1|Код"});
    put(u"xl_comp", map_columns,
        {"0503127_d|2|1|1|C|kod|1", "0503127_d|2|2|2|N|k_name|1", "0503127_d|2|3|3|C|plan|1",
         "0503127_d|2|4|4|C|k_fact|1"});
    const QString path = mail.filePath("texts.xls");
    save_book(path, block({{"Код"},
                           {"18210102010010000110", 12.5_dec, "1 234 567,89", "Х"},
                           {"00011105035050000120", -2.5_dec, "?", "—"},
                           {"00011302995050000130", 7.49_dec, "", "н/д"}}));
    ReportImport import(context, school());
    dialogs.will_choose(path);
    ASSERT_TRUE(import.read({.options = {.source = ImportSource::parus}}));
    ASSERT_EQ(import.pages().size(), 1);
    // 12.5 and -2.5 round away from zero; the grouped figure with a decimal comma is 1234567.89.
    EXPECT_THAT(lines_of(import.pages().front().rows, {col::kod, col::k_name, col::plan, col::k_fact}),
                ElementsAre("18210102010010000110|13|1234567.89|0", "00011105035050000120|-3|0|0",
                            "00011302995050000130|7|0|0"));
}

// A stop before the file is chosen asks the user for a choice; a file that the reading cannot take is an error of
// the import. Each says so in its title.
TEST_F(ForeignFilesTest, TitlesEachStopAsWhatTheUserHasToDo) {
    put(u"xl_set",
        {ColumnName(u"tip"), ColumnName(u"repkey"), ColumnName(u"n_sheet"), ColumnName(u"begkey"), ColumnName(u"nvers"),
         ColumnName(u"sposob")},
        {"382|0503127_d|1|Код|8.3|Текущий бланк", "11|0503127_d|1|ТБ=01||ФК", "2|0503127_d|1|Код||"});
    put(u"xl_comp", map_columns,
        {"0503127_d|382|1|1|C|kod|1", "0503127_d|11|1|1|C|kod|1", "0503127_d|2|1|2|N|summa|1"});
    const QString book = mail.filePath("parus.xls");
    save_book(book, block({{"Код"}, {"18210102010010000110", 5}}));
    // The choices are looked at before a file is asked for.
    const auto stop = [&](const ImportChoices& choices, const QString& file = {}) {
        ReportImport import(context, school());
        if (!file.isEmpty()) dialogs.will_choose(file);
        try {
            import.read(choices);
        } catch (const Error& error) {
            return error.title().toStdString() + ": " + error.message().toStdString();
        }
        return std::string("no stop");
    };
    const ImportOptions one_c{.source = ImportSource::one_c_other};
    EXPECT_EQ(stop({.options = one_c}), "Внимание!: Для отчета 0503127_d не выбран номер версии");
    EXPECT_EQ(stop({.options = one_c, .version = "8.3"}), "Внимание!: Для отчета 0503127_d не выбран способ выгрузки");
    EXPECT_EQ(stop({.options = {.source = ImportSource::keysystems}}),
              "Внимание!: Для отчета 0503127_d не выбран способ выгрузки");
    EXPECT_THAT(
        stop({.options = {.source = ImportSource::keysystems, .way = "ФК"}}, mail.filePath("absent.txt")),
        AllOf(StartsWith("Ошибка импорта: Нет файла"), EndsWith("Проверьте правильность выбора файла и настройки.")));
    // A map whose columns the form does not have reads nothing into it; the window titles it «Прерывание».
    EXPECT_EQ(stop({.options = {.source = ImportSource::parus}}, book), ": Нет настроек для импорта");
}

// Парус sends 0503737 in three sections, each read by its own map, in the order of the sections; only the layout of
// Парус-10 has the whole form under one map.
TEST_F(ForeignFilesTest, ReadsParusPlanExecutionBySectionsUnlessItIsOfParus10) {
    const std::vector<std::string> keys{"0503737", "0503737_1", "0503737_2", "0503737_3"};
    const std::vector<std::string> starts{"Доходы", "Доходы", "Расходы", "Источники"};
    Lines sheets, fields;
    for (std::size_t n = 0; n < keys.size(); ++n) {
        const std::string version = n == 0 ? "Парус-10" : "8";
        sheets.push_back("2|" + keys[n] + "|1|" + starts[n] + "|2|" + version);
        fields.push_back(keys[n] + "|2|1|1|C|str_num|1|" + version);
        fields.push_back(keys[n] + "|2|2|2|N|c4|1|" + version);
    }
    put_maps_of_versions(sheets, fields);
    const QString path = mail.filePath("f737.xls");
    save_book(path, block({{"Доходы"}, {"010", 100}, {"Расходы"}, {"110", 50.5_dec}, {"Источники"}, {"520", 7}}));
    const ImportTarget house{.organisation = Organisations(folder()).at(9),
                             .month = context.ReportMonth(),
                             .chosen_form = context.forms().at(u"0503737")};
    const auto rows = [&](const QString& version) {
        ReportImport import(context, house);
        dialogs.will_choose(path);
        if (!import.read({.options = {.source = ImportSource::parus}, .version = version})) return Lines{};
        return lines_of(import.pages().front().rows, {col::str_num, col::c[4]});
    };
    EXPECT_THAT(rows("8"), ElementsAre("10|100", "110|50.5", "520|7"));
    EXPECT_THAT(rows("Парус-10"), ElementsAre("10|100"));

    // Read without key words, the first section takes the whole sheet and is shown; the others keep to theirs.
    ReportImport import(context, house);
    dialogs.will_choose(path);
    ASSERT_TRUE(import.read({.options = {.source = ImportSource::parus}, .version = "8", .diagnostic = true}));
    EXPECT_EQ(dialogs.listings.size(), 1u);
    EXPECT_THAT(lines_of(import.pages().front().rows, {col::str_num, col::c[4]}),
                ElementsAre("10|100", "110|50.5", "520|7", "110|50.5", "520|7"));
}

// A section whose map names one sheet reads it as a form of one sheet does: by the sheet of its map row, with the
// fields of every sheet, though the three sections together make three passes.
TEST_F(ForeignFilesTest, ASectionOfOneSheetReadsTheFieldsOfEverySheet) {
    Lines sheets, fields;
    for (const std::string key : {"0503737_1", "0503737_2", "0503737_3"}) {
        sheets.push_back("2|" + key + "|2|Код|0|8");
        fields.push_back(key + "|2|1|1|C|str_num|1|8");
        fields.push_back(key + "|2|2|2|N|c4|1|8");
    }
    put_maps_of_versions(sheets, fields);
    const QString path = mail.filePath("f737_sheet2.xls");
    const Workbook book = Workbook::create();
    book.sheet(1).write(1, 1, block({{"Титул"}, {"999", 1}}));
    book.add_sheet("Отчет").write(1, 1, block({{"Код"}, {"010", 100}, {"450", -2.5_dec}}));
    book.save(path);
    ReportImport import(context, {.organisation = Organisations(folder()).at(9),
                                  .month = context.ReportMonth(),
                                  .chosen_form = context.forms().at(u"0503737")});
    dialogs.will_choose(path);
    ASSERT_TRUE(import.read({.options = {.source = ImportSource::parus}, .version = "8"}));
    EXPECT_THAT(lines_of(import.pages().front().rows, {col::str_num, col::c[4]}),
                ElementsAre("10|100", "450|-2.5", "10|100", "450|-2.5", "10|100", "450|-2.5"));
}

TEST_F(ForeignFilesTest, SavesWhatTheWorkbookHeld) {
    const QString parus = parus_book_of_one_income();
    ReportImport import(context, school());
    dialogs.will_choose(parus);
    ASSERT_TRUE(import.read({.options = {.source = ImportSource::parus}}));
    const std::string month = (context.ReportMonth() < 10 ? "0" : "") + std::to_string(context.ReportMonth());
    EXPECT_THAT(lines_of(import.list().rows().filter(equals(import_col::form_kod, QString())), {import_col::form_name}),
                ElementsAre("", "Выполнен импорт отчета за " + month + " месяц", "из файла " + parus.toStdString()));
    ASSERT_TRUE(import.save({.options = {.source = ImportSource::parus}}));
    const Table saved =
        folder().read(u"kdoh_127", {.where = [](ConstRow row) {
                          return row[col::org_id] == demo::school.id && row[col::kod] == u"18210102010010000110";
                      }});
    EXPECT_THAT(lines_of(saved, {col::month_n, col::k_fact, col::saldo}),
                Contains(std::to_string(context.ReportMonth()) + "|250000.5|749999.5"));
}

// A workbook is the report of the month that the main window shows: read while another month than the report month
// is shown, its rows carry that month, marked, and are saved under it.
TEST_F(ForeignFilesTest, AWorkbookReadForAnotherMonthIsSavedUnderIt) {
    const QString parus = parus_book_of_one_income();
    ImportTarget earlier = school();
    earlier.month = context.ReportMonth() == 1 ? 2 : context.ReportMonth() - 1;
    const std::string month = std::to_string(earlier.month);
    ReportImport import(context, earlier);
    dialogs.will_choose(parus);
    ASSERT_TRUE(import.read({.options = {.source = ImportSource::parus}}));
    EXPECT_THAT(lines_of(import.pages().front().rows, {col::month_n, col::kod}),
                ElementsAre(month + "|18210102010010000110"));
    EXPECT_THAT(lines_of(import.list().rows().filter(equals(import_col::form_kod, QString())), {import_col::form_name}),
                Contains("Выполнен импорт отчета за " + std::string(earlier.month < 10 ? "0" : "") + month + " месяц"));
    ASSERT_TRUE(import.can_save());
    ASSERT_TRUE(import.save({.options = {.source = ImportSource::parus}}));
    const Table saved = folder().read(u"kdoh_127", {.organisations = {{demo::school.id}}, .month = earlier.month});
    EXPECT_THAT(lines_of(saved.filter(equals(col::kod, u"18210102010010000110"_s)), {col::month_n, col::k_fact}),
                ElementsAre(month + "|250000.5"));
}

TEST_F(ForeignFilesTest, NamesTheCellsThatHoldAnError) {
    const QString parus = mail.filePath("errors.xls");
    const Workbook book = Workbook::create();
    book.sheet(1).write(
        1, 1, block({{"Наименование показателя"}, {tax, "010", "18210102010010000110", 1000000}, {"Руководитель"}}));
    book.sheet(1).write_formulas(2, 5, {{"=1/0"}});
    book.save(parus);
    EXPECT_THAT(read(parus, {.options = {.source = ImportSource::parus}}),
                ElementsAre("18210102010010000110|1000000|0|0|0|0|0"));
    EXPECT_THAT(dialogs.messages, Contains(HasSubstr("не прочитаны ячейки E2")));
    EXPECT_THAT(dialogs.withdrawn, ElementsAre("Импорт файла Excel... ")) << "the wait's line goes with the reading";
}

TEST_F(ForeignFilesTest, RefusesAWorkbookWithoutTheKeyWordAndAMissingWorkbookOrText) {
    const QString other = mail.filePath("other.xls");
    save_book(other, block({{"Совсем другая таблица"}, {"1", "2"}}));
    // The import window reads without key words when «Получить» is right-clicked, and says so.
    EXPECT_THAT(error_of([&] { read(other, {.options = {.source = ImportSource::parus}}); }),
                AllOf(HasSubstr("Ключевое слово начала не найдено"), HasSubstr("ПрКнМыши по кнопке <Получить>")));
    EXPECT_THAT(dialogs.withdrawn, ElementsAre("Импорт файла Excel... ")) << "and when the reading fails";
    // A workbook that is gone, or a file that is no workbook, sends the user back to the file and the map.
    write_file(mail.filePath("text.xls"), "no workbook at all");
    for (const QString& chosen : {mail.filePath("absent.xls"), mail.filePath("text.xls")}) {
        SCOPED_TRACE(chosen.toStdString());
        ReportImport import(context, school());
        dialogs.will_choose(chosen);
        try {
            import.read({.options = {.source = ImportSource::parus }});
            ADD_FAILURE() << "read";
        } catch (const Error& error) {
            EXPECT_EQ(error.title(), "Ошибка импорта");
            EXPECT_THAT(error.message().toStdString(),
                        AllOf(HasSubstr(chosen.toStdString()),
                              EndsWith("\n\nПроверьте правильность выбора файла excel и настройки.")));
        }
    }
    // A text that is gone by the time it is read, or a folder chosen in its place.
    for (const QString& chosen : {mail.filePath("absent.txt"), mail.path()}) {
        EXPECT_THAT(error_of([&] { read(chosen, {.options = {.source = ImportSource::keysystems}}); }),
                    AllOf(HasSubstr("Нет файла"), HasSubstr("Проверьте правильность выбора файла и настройки.")));
    }
}

// The folder in which the user chose a file is where the window starts the next time, though the file was refused.
TEST_F(ForeignFilesTest, RemembersTheFolderOfAChosenFileThatCouldNotBeRead) {
    const QString other = QDir(mail.path()).filePath("workbooks");
    const QString archives = QDir(mail.path()).filePath("archives");
    QDir(mail.path()).mkpath("workbooks");
    QDir(mail.path()).mkpath("archives");
    save_book(other + "/other.xls", block({{"Совсем другая таблица"}, {"1", "2"}}));
    write_file(archives + "/broken.zip", "PK, but no archive");
    const std::vector<std::tuple<QString, ImportSource, QString>> refused{
        {other + "/other.xls", ImportSource::parus, other},
        {archives + "/broken.zip", ImportSource::keysystems, archives}};
    for (const auto& [file, source, folder] : refused) {
        SCOPED_TRACE(file.toStdString());
        ReportImport import(context, school());
        dialogs.will_choose(file);
        EXPECT_NE(error_of([&] { import.read({.options = {.source = source}, .folder = mail.path()}); }), "no error");
        EXPECT_EQ(import.chosen_in(), folder);
    }
}

const QByteArray keysystems_text =
    encode(QStringLiteral("РДТ=01.04.2026\r\nВИД=0503127\r\nПРД=3\r\nТБ=01|\r\n#доходы бюджета\r\n"
                          "010|182|10102010010000110|1000000|250000.5|0|0|250000.5|749999.5|\r\n"
                          "010|***|11105035050000120|120000|0|30000.01|0|30000.01|89999.99|\r\nТБ=02|\r\n"
                          "ТБ=03|\r\n200|000|1|5|\r\n"),
           CodePage::windows_1251);

// A text that holds no line of the form's block is no report of it: the list says that the import failed, as it does
// for a workbook without the form's lines, and the maps are not blamed.
TEST_F(ForeignFilesTest, ATextWithoutALineOfTheFormsBlockFailsTheImportWithoutBlamingTheMaps) {
    const std::vector<std::pair<std::string, QByteArray>> texts{
        {"empty", {}},
        {"only its heading",
         encode(u"РДТ=01.01.2027\r\nВИД=15\r\nИСТ=0023\r\nПРД=5\r\nВБ=15\r\n"_s, CodePage::windows_1251)},
        {"no text at all", QByteArray("\x00\x01\xFF|\r\n", 6)}};
    for (const auto& [what, content] : texts) {
        SCOPED_TRACE(what);
        const QString text = mail.filePath("f127.txt");
        write_file(text, content);
        ReportImport import(context, school());
        dialogs.will_choose(text);
        ASSERT_TRUE(import.read({.options = {.source = ImportSource::keysystems}}));
        ASSERT_EQ(import.pages().size(), 1);
        EXPECT_TRUE(import.pages().front().rows.empty());
        EXPECT_THAT(
            lines_of(import.list().rows().filter(equals(import_col::form_kod, QString())), {import_col::form_name}),
            ElementsAre("", "Ошибка импорта"));
        EXPECT_FALSE(import.can_save()) << "nothing to save";
    }
}

// An archive that holds no text, or that is damaged, is said to hold no text file; the user, who has chosen one, is
// not told that no file was chosen.
TEST_F(ForeignFilesTest, AnArchiveWithoutATextIsSaidToHoldNoneAndNothingMore) {
    QTemporaryDir packing;
    write_file(packing.filePath("f127.dbf"), "no text");
    const QString without_text = mail.filePath("sent.zip");
    ziponefile(packing.filePath("f127.dbf"), without_text);
    const QString damaged = mail.filePath("broken.zip");
    write_file(damaged, "PK, but no archive");
    for (const QString& archive : {without_text, damaged}) {
        SCOPED_TRACE(archive.toStdString());
        dialogs.messages.clear();
        ReportImport import(context, school());
        dialogs.will_choose(archive);
        EXPECT_EQ(error_of([&] {
                      import.read({.options = {.source = ImportSource::keysystems }});
                  }),
                  "В файле " + archive.toStdString() + " не обнаружено текстовых файлов");
        EXPECT_THAT(dialogs.messages, Not(Contains(HasSubstr("Не выбран файл импорта"))));
        EXPECT_TRUE(import.pages().empty());
    }
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("broken.zip")));
}

// A damaged archive inside an archive is told, and the texts beside it are offered all the same.
TEST_F(ForeignFilesTest, ADamagedArchiveInsideHidesNoTextBesideIt) {
    QTemporaryDir packing;
    write_file(packing.filePath("f127.txt"), keysystems_text);
    write_file(packing.filePath("old.zip"), "PK, but no archive");
    const QString archive = mail.filePath("sent.zip");
    ziparc packed(archive, ziparc::replace);
    packed.zipfile(packing.filePath("f127.txt"));
    packed.zipfile(packing.filePath("old.zip"));
    packed.zipclose();
    ReportImport import(context, school());
    dialogs.will_choose(archive);
    dialogs.will_choose(std::nullopt);
    EXPECT_FALSE(import.read({.options = {.source = ImportSource::keysystems}}));
    EXPECT_THAT(dialogs.messages,
                ElementsAre(AllOf(StartsWith("Файл old.zip\n"), EndsWith("(в архиве " + archive.toStdString() + ")")),
                            HasSubstr("разархивирован. Выберите txt файл"), HasSubstr("Не выбран файл импорта")));
    ASSERT_EQ(dialogs.path_requests.size(), 2u);
    EXPECT_EQ(dialogs.path_requests.back().filter, u"Текстовые файлы (*.txt *.TXT)"_s);
}

TEST_F(ForeignFilesTest, ReadsAKeysystemsTextAlsoFromAnArchive) {
    // Written in Windows-1251, as that program writes it. The "***" chapter is the budget's own, "000".
    const QString text = mail.filePath("f127.txt");
    write_file(text, QByteArray(keysystems_text));
    const Lines rows = read(text, {.options = {.source = ImportSource::keysystems}});
    EXPECT_EQ(rows, expected);
    EXPECT_THAT(dialogs.withdrawn, ElementsAre("Импорт файла ... "));
    // The same file's block of sources.
    ImportTarget sources = school();
    sources.chosen_form = context.forms().at(u"0503127_i");
    ReportImport of_sources(context, sources);
    dialogs.will_choose(text);
    ASSERT_TRUE(of_sources.read({.options = {.source = ImportSource::keysystems}}));
    EXPECT_THAT(lines_of(of_sources.pages().front().rows, {col::kod, col::plan}), ElementsAre("0001|5"));
    // The window starts from that folder the next time.
    EXPECT_EQ(of_sources.chosen_in(), mail.path());

    // An archive within an archive: the text is unpacked into a folder of the import's own, and a file of the same
    // name beside the archive stays as it was.
    QTemporaryDir packing;
    write_file(packing.filePath("f127.txt"), keysystems_text);
    const QString inner = packing.filePath("inner.zip");
    ziponefile(packing.filePath("f127.txt"), inner);
    const QString archive = mail.filePath("sent.zip");
    ziponefile(inner, archive);
    write_file(mail.filePath("f127.txt"), "мой файл");
    ReportImport import(context, school());
    dialogs.will_choose(archive);
    dialogs.will_choose(std::nullopt);
    EXPECT_FALSE(import.read({.options = {.source = ImportSource::keysystems}}));
    EXPECT_THAT(dialogs.messages, Contains(HasSubstr("разархивирован. Выберите txt файл для импорта")));
    EXPECT_EQ(read_file(mail.filePath("f127.txt")), "мой файл");
    EXPECT_THAT(QDir(mail.path()).entryList(QDir::Files), ElementsAre("f127.txt", "sent.zip"));
}

// A map of two sections reads the file twice, each time between its own key words; the header lines before them
// and the lines between the sections are no rows.
TEST_F(ForeignFilesTest, ReadsEachSectionOfAKeysystemsTextInTheOrderOfItsNumber) {
    put(u"xl_set",
        {ColumnName(u"tip"), ColumnName(u"repkey"), ColumnName(u"n_sheet"), ColumnName(u"begkey"),
         ColumnName(u"endkey")},
        {"11|0503127_d|2|ТБ=03|ТБ=04", "11|0503127_d|1|ТБ=01|ТБ=02"});
    put_income_text_columns(u"sheet_n", {"1", "2"});
    const QString text = mail.filePath("f127.txt");
    write_file(text,
               encode(u"РДТ=01.04.2026\r\nВИД=0503127\r\n"
                      u"ТБ=01|\r\n010|182|10102010010000110|1000000|250000.5|0|0|250000.5|749999.5|\r\nТБ=02|\r\n"
                      u"010|000|11105035050000120|5|5|5|5|5|5|\r\n"
                      u"ТБ=03|\r\n010|000|11105035050000120|120000|0|30000.01|0|30000.01|89999.99|\r\nТБ=04|\r\n"_s,
                      CodePage::windows_1251));
    EXPECT_EQ(read(text, {.options = {.source = ImportSource::keysystems}}), expected);
}

// Each version of the program writes its incomes in a block of its own: the chosen version's map reads the file.
TEST_F(ForeignFilesTest, ReadsAKeysystemsTextByTheMapOfTheChosenVersion) {
    put(u"xl_set",
        {ColumnName(u"tip"), ColumnName(u"repkey"), ColumnName(u"begkey"), ColumnName(u"endkey"), ColumnName(u"nvers")},
        {"11|0503127_d|ТБ=01|ТБ=02|2026", "11|0503127_d|ТБ=03|ТБ=04|2027"});
    put_income_text_columns(u"nvers", {"2026", "2027"});
    const QString text = mail.filePath("f127.txt");
    write_file(text,
               encode(u"ТБ=01|\r\n010|182|10102010010000110|1000000|250000.5|0|0|250000.5|749999.5|\r\nТБ=02|\r\n"
                      u"ТБ=03|\r\n010|000|11105035050000120|120000|0|30000.01|0|30000.01|89999.99|\r\nТБ=04|\r\n"_s,
                      CodePage::windows_1251));
    EXPECT_THAT(read(text, {.options = {.source = ImportSource::keysystems}, .version = "2026"}),
                ElementsAre(expected[0]));
    EXPECT_THAT(read(text, {.options = {.source = ImportSource::keysystems}, .version = "2027"}),
                ElementsAre(expected[1]));
}

// The line that the user is on in the open report says which section the file holds, and so which map reads it.
TEST_F(ForeignFilesTest, ReadsA0503164TextByTheMapOfTheSectionThatTheUserIsOn) {
    put_maps_of_0503164(11, "ТБ=01", "ТБ=02", "!\"ТБ=\"$str_num");
    const QString text = mail.filePath("0503164.txt");
    write_file(text, encode(u"ТБ=01|\r\n10|1|00010102010010000110|7.01|\r\nТБ=02|\r\n"_s, CodePage::windows_1251));

    const std::pair<std::optional<std::size_t>, const char*> cases[] = {
        {1, "7.01|0"}, {2, "0|7.01"}, {std::nullopt, "Ошибка в настройках"}};
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(expected);
        try {
            EXPECT_THAT(read_0503164_on(line, text, {.options = {.source = ImportSource::keysystems}}),
                        ElementsAre(expected));
        } catch (const Error& error) {
            EXPECT_EQ(error.message().toStdString(), expected);
        }
    }
}

// A text of 0503123.3.1 gives the administrator apart from the code of the source: the first window puts it in front,
// the second takes the code as it is written.
TEST_F(ForeignFilesTest, JoinsTheAdministratorOfASourceOf0503123InTheFirstWindowAlone) {
    put(u"xl_set",
        {ColumnName(u"tip"), ColumnName(u"repkey"), ColumnName(u"n_sheet"), ColumnName(u"begkey"),
         ColumnName(u"endkey")},
        {"11|0503123_3|1|ТБ=01|ТБ=02"});
    put(u"xl_comp",
        {ColumnName(u"set_id"), ColumnName(u"tip"), ColumnName(u"f_num"), ColumnName(u"col_num"), ColumnName(u"f_typ"),
         ColumnName(u"col_im"), ColumnName(u"usl")},
        {"0503123_3|11|1|1|C|str_voc|!\"ТБ=\"$str_voc", "0503123_3|11|2|2|C|adm|", "0503123_3|11|3|3|C|kod|",
         "0503123_3|11|4|4|N|c5|"});
    const QString text = mail.filePath("f1233.txt");
    write_file(text,
               encode(u"ТБ=01|\r\n810| 000 | 01050201050000510 |1500.5|\r\nТБ=02|\r\n"_s, CodePage::windows_1251));
    ImportTarget target = school();
    target.chosen_form = context.forms().at(u"0503123_3");

    const std::pair<ImportVariant, const char*> cases[] = {{ImportVariant::first, "810|00001050201050000510|1500.5"},
                                                           {ImportVariant::second, "810| 01050201050000510|1500.5"}};
    for (const auto& [variant, expected] : cases) {
        SCOPED_TRACE(expected);
        ReportImport import(context, target);
        dialogs.will_choose(text);
        ASSERT_TRUE(import.read({.options = {.source = ImportSource::keysystems}, .variant = variant}));
        ASSERT_EQ(import.pages().size(), 1u);
        EXPECT_THAT(lines_of(import.pages().front().rows, {ColumnName(u"str_voc"), col::kod, col::c[5]}),
                    ElementsAre(expected));
    }
}

// The second window reads a workbook of 0503164 too by the map of the section that the user is on in the open report:
// the district's code for the incomes, the code and a point for the expenses.
TEST_F(ForeignFilesTest, TheSecondWindowReadsA0503164WorkbookByTheMapOfTheSectionThatTheUserIsOn) {
    put_maps_of_0503164(2, "Начало", "Конец", "!\"Конец\"$n1");
    const QString path = mail.filePath("f164.xls");
    save_book(path, block({{"Начало"}, {"10", 1, "00010102010010000110", 7.01_dec}, {"Конец"}}));

    for (const auto& [line, expected] : {std::pair<std::size_t, const char*>{1, "7.01|0"}, {2, "0|7.01"}}) {
        EXPECT_THAT(
            read_0503164_on(line, path, {.options = {.source = ImportSource::parus}, .variant = ImportVariant::second}),
            ElementsAre(expected))
            << expected;
    }
}

// An institution's text file of its obligations gives each line under its kind of support; the lines without an
// expense kind ("-") are the section's totals, and a group of kinds is a total too: neither is saved as an expense.
TEST(KeysystemsObligations, EachKindOfSupportSavesItsOwnExpensesOnce) {
    DemoContext t(demo::Role::culture_house);
    const QTemporaryDir mail;
    const QString file = mail.filePath("0503738Y01.txt");
    write_file(file, encode(QStringLiteral("РДТ=01.01.2027\r\nТБ=01|\r\n"
                                           "ГМЗ|200|000|0000|0000000000|-|1000|0|800|0|800|500|300|300|\r\n"
                                           "ГМЗ|200|000|0000|0000000000|200|1000|0|800|0|800|500|300|300|\r\n"
                                           "ГМЗ|200|000|0000|0000000000|244|1000|0|800|0|800|500|300|300|\r\n"
                                           "ПДД|200|000|0000|0000000000|-|250|0|200|0|200|150|50|50|\r\n"
                                           "ПДД|200|000|0000|0000000000|244|250|0|200|0|200|150|50|50|\r\n"
                                           "ТБ=02|\r\n"),
                            CodePage::windows_1251));
    const Organisations directory(t.folder());
    ReportImport import(t.context, {.organisation = directory.at(demo::culture_house.id),
                                    .month = t.context.ReportMonth(),
                                    .chosen_form = t.context.forms().at(u"0503738_1")});
    t.dialogs.will_choose(file);
    ASSERT_TRUE(import.read({.options = {.source = ImportSource::keysystems}}));
    ASSERT_EQ(import.pages().size(), 1u);
    EXPECT_THAT(lines_of(import.pages().front().rows, {col::plat_mark, col::vid, col::calc_mark, col::c[4]}),
                ElementsAre("ГМЗ||T|1000", "ГМЗ|200|T|1000", "ГМЗ|244|F|1000", "ПДД||T|250", "ПДД|244|F|250"));

    ASSERT_TRUE(import.save({.options = {.source = ImportSource::keysystems}}))
        << testing::PrintToString(t.dialogs.messages);
    // Each kind's total is its one expense: 1000 planned, 800 taken, 500 paid, 300 left for the house's task;
    // 250, 200, 150 and 50 of what it earns.
    const Table saved = t.folder().read(
        u"kras_738",
        {.organisations = {{demo::culture_house.id, demo::culture_house.id + 1}}, .month = t.context.ReportMonth()});
    EXPECT_THAT(
        lines_of(saved.sorted_by({col::org_id, col::vid}),
                 {col::org_id, col::vid, col::c[4], col::c[6], col::c[9], col::c[10]}),
        ElementsAre("9||1000|800|500|300", "9|244|1000|800|500|300", "10||250|200|150|50", "10|244|250|200|150|50"));
}

TEST(ReadCorrections, KeepWholeNumbersAndTheFormsLayouts) {
    Table settlements = table_of({text_field(ColumnName(u"inn125"), 20), text_field(ColumnName(u"okato1"), 20),
                                  text_field(ColumnName(u"kod_ppp1"), 20)},
                                 {"ИНН 7705123456|ОКТМО: 45000000|182.00"});
    correct_read_rows(settlements, "0503125", "qf125", "", ImportVariant::first);
    EXPECT_THAT(lines_of(settlements), ElementsAre("7705123456|45000000|182"));

    const Table lines = table_of({text_field(ColumnName(u"str_voc"), 5)}, {"10"});
    for (const auto& [variant, expected] : {std::pair{ImportVariant::first, "010"}, {ImportVariant::second, "10"}}) {
        Table shaped = lines;
        correct_shaped_rows(shaped, "f168", map_source::parus, variant);
        EXPECT_EQ(shaped[0].value(0).to_string(), expected);
    }
}

// Each case is worked out from the rule of its form alone; every other rule must leave the cells as they came.
TEST(ReadCorrections, EachFormsCellsAreMendedByItsOwnRuleOnly) {
    const auto texts = [](std::initializer_list<const char16_t*> names) {
        Fields fields;
        for (const char16_t* name : names) fields.push_back(text_field(ColumnName(name), 40));
        return fields;
    };
    Fields amounts{integer_field(col::str_num)};
    for (int n = 4; n <= 10; ++n) amounts.push_back(amount_field(col::c[n]));

    struct Read {
        const char* form;
        const char* alias;
        const char* way;
        Fields fields;
        const char* line;
        const char* expected;
    };
    const Read read[] = {
        // The dates of a debt lose their points; the INN its blanks, tabs and non-breaking spaces.
        {"0503169.2_к", "qf1692", "", texts({u"c3", u"c4", u"c5"}), "12.2026|01.2027| 7701\u00A0234 567\t",
         "122026|012027|7701234567"},
        {"0503738_3", "qf738_3", "", texts({u"str_voc"}), "стр. 910", "910"},
        {"0503128_3", "qf128_3", "", texts({u"str_voc"}), "Итого 900", "900"},
        {"0503710", "qf710", "Ф.0503710", texts({u"chet", u"kod"}), "12345678901234567 140 110 172|",
         "140110172|00012345678901234567"},
        {"0503710", "qf710", "Ф.0503710 (ГМЗ)", texts({u"chet", u"kod"}), "12345678901234567 140 110 172|",
         "12345678901234567 140 110 172|"},
    };
    for (const Read& each : read) {
        SCOPED_TRACE(each.alias);
        Table rows = table_of(each.fields, {each.line});
        correct_read_rows(rows, each.form, each.alias, each.way, ImportVariant::first);
        EXPECT_THAT(lines_of(rows), ElementsAre(each.expected));
    }

    struct Shaped {
        const char* alias;
        int type;
        Fields fields;
        const char* line;
        const char* expected;
    };
    const Shaped shaped[] = {
        {"f168", map_source::parus, texts({u"str_voc"}), "7", "007"},
        {"f168", map_source::keysystems, texts({u"str_voc"}), "7", "7"},
        {"f1103", map_source::parus, texts({u"kod"}), "12345678901234567890123456", "12345678901234567"},
        {"f1103", map_source::parus, texts({u"kod"}), "1234567890123456789012345", "1234567890123456789012345"},
        {"f1103", map_source::keysystems, texts({u"kod"}), "12345678901234567890123456", "12345678901234567890123456"},
        {"f1751", map_source::keysystems, texts({u"inn_175", u"c3", u"c4"}), " 7701| 12/2026|01/2027",
         "7701|122026|012027"},
        {"f7752", map_source::keysystems, texts({u"inn_775"}), " 7701", "7701"},
        // From line 910 on, the columns of 0503737 in that 1С's workbook stand one to the left of the form's.
        {"f737", map_source::one_c_other, amounts, "910|1|2|3|4|5|6|7.01", "910|0|1|2|3|4|5|6"},
        {"f737", map_source::one_c_other, amounts, "909|1|2|3|4|5|6|7.01", "909|1|2|3|4|5|6|7.01"},
        {"f737", map_source::parus, amounts, "910|1|2|3|4|5|6|7.01", "910|1|2|3|4|5|6|7.01"},
    };
    for (const Shaped& each : shaped) {
        SCOPED_TRACE(std::string(each.alias) + " of " + std::to_string(each.type) + ": " + each.line);
        Table rows = table_of(each.fields, {each.line});
        correct_shaped_rows(rows, each.alias, each.type, ImportVariant::first);
        EXPECT_THAT(lines_of(rows), ElementsAre(each.expected));
    }
}

}  // namespace
}  // namespace zelmina
