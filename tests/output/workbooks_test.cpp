#include "support/workbooks.h"

#include <cmath>

#include "output/explanatory_note.h"
#include "output/report_builder.h"
#include "output/report_generator.h"
#include "output/requisites.h"
#include "output/word_tables.h"
#include "support/context.h"

namespace zelmina {
namespace {

struct Workbooks : testing::Test {
    QString saved(const Workbook& book, const QString& name = "book.xls") const {
        book.save(folder.filePath(name));
        return folder.filePath(name);
    }

    static Workbook book_of(const CellBlock& cells) {
        const Workbook book = Workbook::create();
        for (int row = 1; const auto& line : cells) book.sheet(1).write(row++, 1, {line});
        return book;
    }

    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    const Table rows = table_of({text_field(col::ved, 3), text_field(ColumnName(u"klient"), 1), text_field(col::kod, 5),
                                 amount_field(col::plan), amount_field(col::fact)},
                                {"X1|к|=A1|10|1", "X1|к|=A1|20|2.5", "X1|к|02|40|0", "X2|к|02|80|8"});
};

TEST_F(Workbooks, DatesAndFiguresShowTheRussianWayAndKeepTheirEnglishFormats) {
    const Workbook book = book_of({{QDate(2026, 12, 28), Decimal(42991000), QDate(2026, 1, 5)}});
    book.sheet(1).set_style({{1, 1}}, {.number_format = "dd/mm/yyyy"});
    book.sheet(1).set_style({{1, 2}}, {.number_format = "#,##0.00"});
    const Workbook reopened = Workbook::open(saved(book));
    const Sheet sheet = reopened.sheet(1);
    const auto shown = [&](int column) { return sheet.text(1, column).replace(QChar(0xA0), u' ').toStdString(); };
    EXPECT_EQ(shown(1), "28.12.2026");
    EXPECT_EQ(shown(2), "42 991 000,00");
    EXPECT_EQ(shown(3), "05.01.2026");  // a date that came without a format
    EXPECT_EQ(sheet.style(1, 2).number_format, "#,##0.00");
}

// The pages of a sheet that the office shrinks to a number of pages are known only when it prints it: none are told
// then, rather than pages laid out at another scale.
TEST_F(Workbooks, APageBeginsWhereTheSheetSaysOnlyAtAScaleKnownBeforehand) {
    CellBlock cells;
    // Enough for pages even at the smallest scale.
    for (int row = 1; row <= 1500; ++row) cells.push_back({u"Строка %1"_s.arg(row)});
    for (const int pages_tall : {0, 300}) {
        const Workbook book = book_of(cells);
        const Sheet sheet = book.sheet(1);
        sheet.set_page({.pages_tall = pages_tall});
        if (pages_tall > 0) {
            EXPECT_THAT(sheet.row_page_breaks(), testing::IsEmpty());
            continue;
        }
        const std::vector<int> breaks = sheet.row_page_breaks();
        ASSERT_GE(breaks.size(), 2u);
        sheet.break_page_before(breaks[0] - 5);
        EXPECT_EQ(sheet.row_page_breaks().front(), breaks[0] - 5);
    }
}

// A long table is fitted in one go, with the office's rules of breaking lines named for the time of it; each row
// comes out as high as when it is fitted alone.
TEST_F(Workbooks, ARowOfALongTableIsAsHighAsWhenItIsFittedAlone) {
    const auto fitted = [](bool alone) {
        const Workbook book = Workbook::create();
        const Sheet sheet = book.sheet(1);
        // Chinese texts with a comma at each place in turn, whose lines break by the rules of that language.
        QStringList texts{"Прочая закупка товаров, работ и услуг для обеспечения нужд учреждения", "Итого"};
        for (int place = 1; place <= 16; ++place) texts << QString(u'预').repeated(place) + u"，报告。表"_s;
        CellBlock cells;
        for (int row = 0; row < 150; ++row) cells.push_back({texts[row % texts.size()]});
        sheet.write(1, 1, cells);
        sheet.set_column_width(1, 14);
        sheet.set_style({{1, 1, 150, 1}}, {.wrap = true});
        if (!alone) sheet.fit_rows(1, 150);
        for (int row = 1; alone && row <= 150; ++row) sheet.fit_rows(row, 1);
        std::vector<double> heights;
        for (int row = 1; row <= 150; ++row) heights.push_back(sheet.row_height(row));
        return heights;
    };
    const std::vector<double> heights = fitted(false);
    EXPECT_GT(heights[0], 2 * heights[1]);
    EXPECT_EQ(heights, fitted(true));
}

TEST_F(Workbooks, ALayoutGivesGroupsFormulasTotalsAFooterAndPictures) {
    const Workbook layout = book_of({{Value(), "$'Отчет '+ved"},
                                     {"pghead", "Код", "План", "Факт", "Остаток", "Нет"},
                                     {"group", "'Глава '+ved", "ved"},
                                     {"Group", "kod", "kod"},
                                     {"Detal", "KOD*", "plan*", "*fact", "plan_left", "absent*"},
                                     {Value(), Value(), "+", Value(), "+"},
                                     {Value(), Value(), Value(), Value(), "ROUND(plan-fact,0)"},
                                     {},
                                     {"End", Value(), "Подпись"}});
    write_file(folder.filePath("stamp.pbm"), "P1\n2 1\n1 0\n");
    layout.sheet(1).add_picture(
        {.file = folder.filePath("stamp.pbm"), .top = layout.sheet(1).row_top(9) + 2, .height = 20});
    layout.sheet(1).set_name("Расчет");
    layout.sheet(1).set_page({.landscape = true});

    e_report report(rows);
    report.read_layout(saved(layout, "layout.xls"));
    const QString path = saved(report.make_report(dialogs));
    EXPECT_THAT(xls_lines(path), ElementsAre("Отчет X1", "*Код|*План|*Факт|*Остаток|*Нет", "Глава X1|*#70||*#67",
                                             "=A1|*#30||*#27", "=A1|#10|#1|#9", "=A1|#20|#2.5|#18", "02|*#40||*#40",
                                             "02|#40|#0|#40", "Глава X2|*#80||*#72", "02|*#80||*#72", "02|#80|#8|#72",
                                             "*ИТОГО|*#150||*#139", "", "|Подпись"));
    const Workbook book = Workbook::open(path);
    EXPECT_EQ(book.sheet(1).name(), "Расчет");
    EXPECT_TRUE(book.sheet(1).is_landscape());
    EXPECT_THAT(book.sheet(1).pictures(), ElementsAre(testing::Field(&SheetPicture::row, 13)));
}

// Without groups the total row sums the data rows; a column without a name is a computed one named by its place, and
// a free value counts its row from the last of the body and its column back from the last column.
TEST_F(Workbooks, TheBuilderTotalsTheDataRowsAndPlacesValuesFromTheLastRowAndColumn) {
    e_report report(rows);
    report.add_column({.name = "*kod", .caption = "Код"});
    report.add_column({.name = "", .caption = "Остаток", .formula = "=plan-fact"});
    report.add_column({.name = "*plan", .caption = "План", .summed = true, .format = "0.00"});
    report.add_column({.name = "*fact", .caption = "Факт", .summed = true});
    report.add_column({.name = "twice", .caption = "Вдвое", .formula = "=field2*2"});
    report.add_value({.row = {4, true}, .column = {-2, true}, .value = "Подпись"});
    const QString path = saved(report.make_report(dialogs));
    // Rows 3 to 6 hold the data, row 7 the total, and the value stands 4 rows below it, in column 5 - 2.
    EXPECT_THAT(xls_lines(path), ElementsAre("", "*Код|*Остаток|*План|*Факт|*Вдвое", "=A1|#9|#10|#1|#18",
                                             "=A1|#17.5|#20|#2.5|#35", "02|#40|#40|#0|#80", "02|#72|#80|#8|#144",
                                             "*ИТОГО||*#150|*#11.5", "", "", "", "||Подпись"));
    // The office gives the format back with its own decimal mark and blank.
    EXPECT_EQ(Workbook::open(path).sheet(1).style(4, 3).number_format->replace(u',', u'.').replace(QChar(0xA0), u' '),
              "## ### ### ##0.00");
}

// Rows of a layout whose only mark stands in the row given, below a header row at the top unless it is the mark.
CellBlock marked_at(int row, const QString& mark) {
    CellBlock cells(row);
    if (mark != u"PgHead") cells[1] = {"PgHead", "Код"};
    cells[row - 1] = {mark, "kod*"};
    cells.push_back({"End"});
    return cells;
}

TEST_F(Workbooks, ALayoutWithoutItsMarksIsRefused) {
    const std::pair<CellBlock, const char*> cases[] = {
        {{{" PgHead"}}, "Не найден заголовок страницы"},
        {{{"PgHead", "Код"}}, "Не найдена полоса detal"},
        {{{"PgHead"}, {"detal"}}, "не обнаружено колонок"},
        {{{"PgHead", "Код"}, {"detal"}, {"End"}}, "Не найдена граница отчета"},
        {marked_at(101, "PgHead"), "Не найден заголовок страницы"},
        {marked_at(51, "detal"), "Не найдена полоса detal"},
    };
    for (const auto& [cells, complaint] : cases) {
        EXPECT_THAT(error_of([&, path = saved(book_of(cells))] { e_report(rows).read_layout(path); }),
                    HasSubstr(complaint));
    }
}

TEST_F(Workbooks, TheQuickReportAndTheFirstLayoutShowEveryFieldButTheClient) {
    const GeneratorData data{rows.filter(equals(col::kod, "02")), "Смета", {"Глава\nпо БК", "", "Код"}};
    const std::string captions = "*Глава по БК|*Код|*PLAN|*FACT";
    EXPECT_THAT(xls_lines(save_for_viewing(quick_report(data, dialogs))),
                ElementsAre("*Смета", captions, "X1|02|#40|#0", "X2|02|#80|#8"));

    e_report report(numbers_as_text(data.rows));
    report.read_layout(saved(first_layout(data), "layout.xls"));
    const std::string blanks(14, ' ');
    EXPECT_THAT(
        xls_lines(saved(report.make_report(dialogs))),
        ElementsAre("*Смета", captions, "X1|02|" + blanks + "40.00", "X2|02|" + blanks + "80.00|" + blanks + " 8.00"));
}

// A column is as wide as its longest value and 3 characters more, but never under 10 nor over 60: an empty text
// takes 10, a name of 100 letters 60, a date 10 + 3, and figures with a fraction are measured with 5 decimals
// ("123456.25000" is 12 characters, so 15).
TEST_F(Workbooks, TheQuickReportsColumnsAreAsWideAsTheirValues) {
    const Table lines =
        table_of({text_field(ColumnName(u"empty"), 120), text_field(col::k_name, 120), date_field(ColumnName(u"dated")),
                  amount_field(col::fact)},
                 {"||2026-03-31|1", std::string("|") + std::string(100, 'a') + "|2026-12-01|123456.25"});
    const Workbook book = Workbook::open(saved(quick_report({lines, "Ширина", {"А", "Б", "В", "Г"}}, dialogs)));
    const Sheet sheet = book.sheet(1);
    for (int column = 1; const double width : {10.0, 60.0, 13.0, 15.0}) {
        EXPECT_NEAR(sheet.column_width(column), width, 0.3) << column;
        ++column;
    }
}

// A row is raised to its least height and never lowered; 0 leaves the row alone, and the rows count from `first`.
TEST_F(Workbooks, RaisedRowsAreNeverLowered) {
    const Workbook book = Workbook::create();
    const Sheet sheet = book.sheet(1);
    for (const auto& [row, points] : {std::pair(2, 40.0), {3, 12.0}, {4, 15.0}, {5, 12.0}}) {
        sheet.set_row_height(row, points);
    }
    sheet.raise_rows(2, {30, 24, 0});
    std::vector<double> heights;
    for (int row = 2; row <= 5; ++row) heights.push_back(std::round(sheet.row_height(row) * 10) / 10);
    EXPECT_THAT(heights, ElementsAre(40, 24, 15, 12));
}

// However the office that writes it measures its letters, a wrapped name and caption get rows high enough for every
// line of theirs: a name of 180 letters in a column of 60 takes at least 3 lines of 12 points, and the caption of a
// column of small figures breaks at its spaces into 4 («7.Исполнено», «через», «некассовые», «операции»).
TEST_F(Workbooks, TheQuickReportsRowsAreAsHighAsTheirWrappedTexts) {
    const QString name =
        u"Субвенции бюджетам муниципальных районов на содержание ребенка, находящегося под опекой, "
        u"попечительством, а также вознаграждение, причитающееся опекуну (попечителю) родителю"_s;
    const Table lines =
        table_of({text_field(col::kod, 254), amount_field(col::fact)}, {(name + "|1").toStdString(), "Итог|2"});
    const GeneratorData data{lines, "Доходы", {"1.Наименование показателя", "7.Исполнено через некассовые операции"}};
    const Workbook book = Workbook::open(saved(quick_report(data, dialogs)));
    const Sheet sheet = book.sheet(1);
    EXPECT_EQ(sheet.text(3, 1), name);
    EXPECT_GE(sheet.row_height(3), 3 * 12);
    EXPECT_LT(sheet.row_height(4), 2 * 12);  // a short name keeps one line
    EXPECT_GE(sheet.row_height(2), 4 * 12);
}

// The caption of a column of small figures is not broken inside a word, as the act of a control printed its
// «Отклонен|ие» and «Примечан|ие»: each word fits the column whole, at the 0.8 bold letters for each character of
// width by which the rows are raised for their captions.
TEST_F(Workbooks, TheQuickReportBreaksNoWordOfACaption) {
    const ColumnName remark{u"prim"};
    const Table lines =
        table_of({amount_field(col::plan), amount_field(col::fact), text_field(remark, 10)}, {"0|0|", "1.5|2|"});
    // Each caption with the letters of its longest word.
    const std::pair<QString, int> captions[] = {
        {"Утвержденные бюджетные назначения", 12}, {"Отклонение", 10}, {"Примечание", 10}};
    QStringList shown;
    for (const auto& [caption, letters] : captions) shown << caption;
    const Workbook book = Workbook::open(saved(quick_report({lines, "Акт сверки", shown}, dialogs)));
    const Sheet sheet = book.sheet(1);
    for (int column = 1; const auto& [caption, letters] : captions) {
        EXPECT_EQ(sheet.text(2, column), caption);
        EXPECT_GE(sheet.column_width(column) * 0.8, letters) << caption.toStdString();
        ++column;
    }
}

// A document's tables are one block as wide as its widest row, which the import reads as a sheet: a row with merged
// cells is shorter, and null after its cells, while an empty cell of the document is an empty text.
TEST_F(Workbooks, TheTablesOfADocumentAreOneBlockOfCells) {
    write_file(folder.filePath("f152.rtf"),
               R"({\rtf1\ansi\ansicpg1251 \trowd\cellx2000\cellx4000\intbl 1 234.56\cell 007\cell\row)"
               R"(\trowd\cellx4000\intbl \u1048?\u1090?\u1086?\u1075?\u1086?\cell\row\pard text\par)"
               R"(\trowd\cellx1000\cellx2000\cellx3000\intbl 1\cell\cell 3\cell\row\pard\par})");
    std::vector<std::string> lines;
    for (const std::vector<Value>& row : document_cells(folder.filePath("f152.rtf"))) {
        QStringList cells;
        for (const Value& cell : row) cells << (cell.is_null() ? u"null"_s : u"«"_s + cell.to_string() + u"»"_s);
        lines.push_back(cells.join(u'|').toStdString());
    }
    EXPECT_THAT(lines, ElementsAre("«1 234.56»|«007»|null", "«Итого»|null|null", "«1»|«»|«3»"));
}

TEST_F(Workbooks, TheTablesOfADocumentOpenAsOneSheetBesideTheUsersOwnFile) {
    write_file(folder.filePath("f151.rtf"),
               R"({\rtf1\ansi\ansicpg1251 \trowd\cellx2000\cellx4000\intbl 1 234.56\cell <b>&\u1071?\par x\cell\row)"
               R"(\trowd\cellx4000\intbl =A1\cell\row\pard text\par\trowd\cellx2000\intbl 007\cell\row\pard\par})");
    write_file(folder.filePath("f151.xls"), "своя книга");

    const QString path = wd_xl(folder.filePath("f151.rtf"));
    EXPECT_EQ(path, folder.filePath("f151_1.XLS"));
    EXPECT_EQ(wd_xl(folder.filePath("f151.rtf")), path);
    EXPECT_EQ(read_file(folder.filePath("f151.xls")), "своя книга");
    EXPECT_THAT(xls_lines(saved(Workbook::open(path))),
                ElementsAre("\u00A01 234,56|\u00A0<b>&Яx", "\u00A0=A1", "\u00A0007"));
}

TEST_F(Workbooks, AnExplanatoryNoteIsMadeOnceAndMadeAnewOnlyWhenAsked) {
    StarterContext test;
    const Context& context = test.context;
    test.put(u"org_rek", {TextColumn(u"inn"), TextColumn(u"famil1"), TextColumn(u"name1"), TextColumn(u"zelmec1")},
             {"77|Иванов|Иван|Петрович"});
    const Organisation school{.inn = "77", .full_name = "Школа"};
    const QString templ = make_folder(template_folder(context)) + "/f_160.xlt";
    book_of({{"<TEXT1>", "<TEXT3>", "<TEXT40>", "<DATE>=d0.mm", "<TEXT12>"}}).save(templ);

    const QString earlier = createexcel(context, "f_160", school, 9).value();
    const QString path = createexcel(context, "f_160", school, 12).value();
    EXPECT_EQ(path, u"%1/160/77/%2%3"_s.arg(test.files.year_path()).arg(ZELMINA_YEAR % 100 + 1).arg("0101_f_160.xls"));
    write_file(path, "дополнена");
    EXPECT_EQ(createexcel(context, "f_160", school, 12), path);

    QFile::rename(templ, templ + "~");
    EXPECT_FALSE(createexcel(context, "f_160", school, 12, true));
    EXPECT_EQ(read_file(path), "дополнена");
    QFile::rename(templ + "~", templ);
    EXPECT_THAT(xls_lines(createexcel(context, "f_160", school, 12, true).value()),
                ElementsAre(u"Школа|Иванов И. П.|Главный бухгалтер|01.01|10.04.%1"_s.arg(ZELMINA_YEAR).toStdString()));
    EXPECT_TRUE(file_exists(earlier));
    EXPECT_THROW(explanatory_note_path(context, "f_760", "../77", 3), Error);
}

// The signers of the user's own organisation, which its chief administrator's code names too, are those of the
// settings; a budget of another organisation is named after its consolidated budget.
TEST_F(Workbooks, AnExplanatoryNoteOfTheOwnOrganisationIsSignedAsTheSettingsSay) {
    StarterContext test;
    Context& context = test.context;
    Membud& own = context.settings.qmembud;
    own.ved_bud = " 770 ";
    own.ruk_bud = "Петров П.";
    own.fin_bud = "Сидорова С. С.";
    own.ruk_ = "Директор";
    own.fin_ = "";
    test.put(u"org_rek", {TextColumn(u"inn"), TextColumn(u"famil1"), TextColumn(u"famil3")}, {"770|Чужой|Чужая"});
    test.put(u"org_sv", {col::id, TextColumn(u"org_name")}, {"2|бюджет района", "3|бюджет города Н"});
    book_of({{"<TEXT3>", "<TEXT5>", "<TEXT9>", "<TEXT18>", "<TEXT39>"}})
        .save(make_folder(template_folder(context)) + "/f_160.xlt");
    const Organisation office{.inn = "770", .full_name = "Управление", .kod_ppp = "999"};
    EXPECT_THAT(xls_lines(createexcel(context, "f_160", office, 12, true).value()),
                ElementsAre("Петров П.|Руководитель финансово-экономической службы|Сидорова С. С.|770|Директор"));

    book_of({{"<TEXT10>"}}).save(template_folder(context) + "/f_160.xlt");
    context.settings.qmembase.set_type(OrganisationType::budgets, BudgetLevel::region);
    const Organisation town{.inn = "78", .full_name = "Город", .sv_id = 3};
    EXPECT_THAT(xls_lines(createexcel(context, "f_160", town, 12, true).value()), ElementsAre("бюджет города Н"));
}

// The note names the budget of the settings, whichever kind of budget the organisation type counts it from.
TEST_F(Workbooks, AnExplanatoryNoteNamesTheBudgetOfTheSettings) {
    StarterContext test;
    Context& context = test.context;
    const Organisation school{.inn = "77", .full_name = "Школа"};
    book_of({{"<TEXT10>"}}).save(make_folder(template_folder(context)) + "/f_160.xlt");
    using enum OrganisationType;
    const std::tuple<OrganisationType, BudgetLevel, const char*> cases[] = {
        {recipient, BudgetLevel::region, "бюджет субъекта"},
        {financial_body, BudgetLevel::city_district, "бюджет городского округа"},
        {financial_body, BudgetLevel::urban_settlement, "бюджет поселения"},
        {chief_administrator, BudgetLevel::urban_settlement, "бюджет поселения"},
        {administrator, BudgetLevel::federal, "федеральный бюджет"}};
    for (const auto& [type, level, name] : cases) {
        context.settings.qmembase.set_type(type, level);
        EXPECT_THAT(xls_lines(createexcel(context, "f_160", school, 12, true).value()), ElementsAre(name))
            << int(type) << '(' << context.settings.qmembase.vidbud_bas << ')';
    }
}

}  // namespace
}  // namespace zelmina
