#include "app/foreign/foreign_import.h"

#include "support/tables.h"

namespace zelmina {
namespace {

CellBlock block_of(const std::vector<QStringList>& rows) {
    CellBlock cells;
    for (const QStringList& row : rows) {
        auto& cells_of_row = cells.emplace_back();
        for (const QString& cell : row) {
            const auto number = Decimal::parse(cell);
            cells_of_row.push_back(cell.isEmpty()                      ? Value()
                                   : number && !cell.startsWith(u'\'') ? Value(*number)
                                                                       : Value(cell));
        }
    }
    return cells;
}

Lines first_column(const Table& cells) {
    Lines lines;
    for (ConstRow row : cells) lines.push_back(row.value(0).to_string().toStdString());
    return lines;
}

TEST(KeyWordSearch, LooksInTheColumnFirstAndAtItsFirstCellLast) {
    const CellBlock cells = block_of({{"Итого", "x"}, {"a", "итого по разделу"}, {"b", ""}, {"ИТОГО", ""}});
    EXPECT_EQ(find_key(cells, "итого", 1), 4);       // A4 comes before A1, which is searched last
    EXPECT_EQ(find_key(cells, "по разделу", 1), 2);  // not in A: in A and B
    EXPECT_EQ(find_key(cells, "x", 0), 1);           // the whole sheet, A1 last, B1 whole
    EXPECT_EQ(find_key(cells, "нет", 2), 0);
}

TEST(KeyWordSearch, TheRegisterWindowSeeksColumnByColumnFromItsColumn) {
    const CellBlock cells =
        block_of({{"Реестр", "Начало"}, {"а", "1"}, {"Начало", ""}, {"б", "2"}, {"в", "3"}, {"", "", "", "конец"}});
    const SheetLayout layout{.start_key = "Начало", .start_column = 2, .end_key = "Конец", .end_column = 2};
    // The engine finds B1 in column B, where it is the only one; the window goes down B from B2, then on to D and
    // round from A1, and meets A3 before it comes back to B1. Its end key word, sought on the sheet with the row of
    // names on top, is D4.
    EXPECT_THAT(first_column(read_cells(cells, {}, layout, {}, "лист").cells),
                ElementsAre("а", "Начало", "б", "в", ""));
    const ReadingOptions window{.removes_top_rows = false, .key_search = KeySearch::by_columns};
    EXPECT_THAT(first_column(read_cells(cells, {}, layout, window, "лист").cells), ElementsAre("б", "в", ""));
}

TEST(SheetReading, TakesTheRowsBetweenTheKeyWords) {
    const CellBlock cells =
        block_of({{"Начало"}, {"заголовок"}, {"Начало"}, {"а", "2"}, {"б", "1234.5"}, {"Конец"}, {"после"}});
    SheetLayout layout{.start_key = "Начало", .start_column = 1, .end_key = "Конец", .end_column = 1};
    const SheetReading read = read_cells(cells, {}, layout, {}, "лист");
    // The key word in A1 is found last, so the data begin after A3; the end key word's row is read too.
    EXPECT_THAT(first_column(read.cells), ElementsAre("а", "б", "Конец"));
    EXPECT_EQ(read.cells[1].value(1).to_string(), "             1234.50");

    // Rows dropped before the search: now only A3 holds the key word.
    layout.rows_removed = 1;
    EXPECT_EQ(read_cells(cells, {}, layout, {}, "лист").cells.size(), 3);
    // The second reading drops no rows, and no rows are dropped without a start key word.
    layout.start_key = "";
    layout.end_key = "";
    EXPECT_EQ(read_cells(cells, {}, layout, {.removes_top_rows = true}, "лист").cells.size(), 7);

    // A text is cut to the width of the intermediate table's columns.
    const SheetReading long_text =
        read_cells(block_of({{"Начало"}, {QString(300, u'я')}}), {}, {.start_key = "Начало"}, {}, "лист");
    EXPECT_EQ(long_text.cells[0].value(0).to_string(), QString(234, u'я'));

    EXPECT_THAT(error_of([&] { read_cells(cells, {}, {.start_key = "нет"}, {}, "лист «1»"); }),
                HasSubstr("Ключевое слово начала не найдено"));
    EXPECT_THAT(error_of([&] { read_cells(cells, {}, {.start_key = "Начало", .end_key = "нет"}, {}, "лист"); }),
                HasSubstr("Ключевое слово конца не найдено"));
}

// The end key word is sought with the row of column names above the data, whose first cell is searched last: an
// end key word in the first data row ends the data there, though it stands further down too.
TEST(SheetReading, EndsAtTheFirstDataRowThatHoldsTheEndKeyWord) {
    const CellBlock cells = block_of({{"Начало"}, {"Итого"}, {"а", "1"}, {"Итого", "1"}});
    const SheetLayout layout{.start_key = "Начало", .start_column = 1, .end_key = "Итого", .end_column = 1};
    EXPECT_THAT(first_column(read_cells(cells, {}, layout, {}, "лист").cells), ElementsAre("Итого"));
}

TEST(SheetReading, SaysWhatItLeftOut) {
    std::vector<QStringList> rows{{"шапка"}};
    for (int n = 1; n <= 6; ++n) rows.push_back({QString::number(n), "10"});
    const SheetReading read =
        read_cells(block_of(rows), {{3, 2, 2, 1}}, {.start_key = "шапка", .last_row = 4}, {}, "лист «Доходы»");
    EXPECT_EQ(read.cells.size(), 3);
    ASSERT_EQ(read.warnings.size(), 2);
    EXPECT_THAT(read.warnings[0].toStdString(), HasSubstr("прочитаны строки 2-4, ниже есть еще данные"));
    EXPECT_THAT(read.warnings[1].toStdString(), HasSubstr("не прочитаны ячейки B3, B4"));
}

MapField field(int number, int column, const char* type, const QString& name, const QString& caption = {},
               const QString& condition = {}) {
    return {.f_num = number, .f_cap = caption, .col_num = column, .f_typ = type, .col_im = name, .usl = condition};
}

Table intermediate(const Lines& lines, int columns) {
    Fields fields;
    for (int n = 1; n <= columns; ++n) fields.push_back(text_field(ColumnName(u"n"_s + QString::number(n)), 234));
    return table_of(fields, lines);
}

TEST(ColumnMapping, JoinsSplitsAndReadsAmounts) {
    const ChosenMap map{.sheets = {{}},
                        .fields = {field(1, 2, "C", "kod", {}, "!empty(n1)"),
                                   field(2, 3, "C", "kod", "Код без главы (17)"), field(3, 0, "C", "skipped"),
                                   field(4, 4, "N", "plan"), field(5, 5, "C", "bkr"), field(6, 1, "C", "k_name")}};
    const Table read = intermediate({"Налог 1.00|182|102010010000110|1 234,50|00001020000000001244|", "|||||"}, 6);
    const ImportedRows mapped = map_columns(read, map, {.output = "qf127_d"});
    ASSERT_EQ(mapped.rows.size(), 1);
    ConstRow row = mapped.rows[0];
    // The second part is padded to the 17 of its caption and the joined code loses no digit.
    EXPECT_EQ(row.value(ColumnName(u"kod")).to_string(), "18200102010010000110");
    EXPECT_EQ(row.value(ColumnName(u"plan")).as<Decimal>(), 1234.5_dec);
    EXPECT_EQ(row.value(ColumnName(u"k_name")).to_string(), "Налог 1");
    Lines code;
    for (const char16_t* part : {u"ved", u"rasd", u"cst", u"vid", u"eco_st"})
        code.push_back(row.value(ColumnName(part)).to_string().toStdString());
    EXPECT_THAT(code, ElementsAre("000", "0102", "0000000001", "244", "000"));
    EXPECT_FALSE(mapped.rows.has(ColumnName(u"skipped")));
}

TEST(ColumnMapping, CutsLongCodesAndFillsTheAccount) {
    const ChosenMap map{.sheets = {{}}, .fields = {field(1, 1, "C", "kod"), field(2, 2, "N", "plan")}};
    const Table read = intermediate({"0000102 0000000001 244 302 211|5"}, 2);
    const OpenReportFacts report{.base_alias = "kras_125", .has_text_chet = true};
    const ImportedRows general = map_columns(read, map, {.output = "qf127_r", .alias = "f127_r", .report = report});
    EXPECT_EQ(general.rows[0].value(ColumnName(u"kod")).to_string(), "00001020000000001211");
    EXPECT_EQ(general.rows[0].value(ColumnName(u"chet")).to_string(), "244302211");
    // Forms whose codes keep all their characters.
    const ImportedRows kept = map_columns(read, map, {.output = "qf125", .alias = "f125", .report = report});
    EXPECT_EQ(kept.rows[0].value(ColumnName(u"kod")).to_string(), "00001020000000001244302211");
    EXPECT_EQ(
        map_columns(read, map, {.output = "q", .district = "31100"}).rows[0].value(ColumnName(u"kod")).to_string(),
        "00000001020000000001244302211");
}

TEST(ColumnMapping, TakesAllRowsWhenTheConditionMeetsNone) {
    const ChosenMap map{.sheets = {{}}, .fields = {field(1, 1, "C", "kod", {}, "n1 == \"нет\"")}};
    const ImportedRows mapped = map_columns(intermediate({"1 2", "3"}, 1), map, {.output = "q"});
    EXPECT_THAT(lines_of(mapped.rows), ElementsAre("1 2", "3"));
    ASSERT_EQ(mapped.notes.size(), 1);
    EXPECT_THAT(mapped.notes[0].text.toStdString(), HasSubstr("Условие выбора задано некорректно"));
    EXPECT_EQ(mapped.notes[0].title, "Выбор для всех");
}

// An amount is read from the text of its cell: the whole part without blanks and commas, and the hundredths after
// the point, which take the sign of the text.
TEST(ColumnMapping, ReadsAmountsToTheKopeck) {
    const ChosenMap map{.sheets = {{}}, .fields = {field(1, 1, "N", "plan")}};
    const std::pair<const char*, Decimal> cases[] = {
        {"1 234.50", 1234.5_dec},
        {"-12.05", -12.05_dec},
        {"-0.05", -0.05_dec},
        {"1,234.50", 1234.5_dec},
        {"", 0_dec},
        {"             1234.50", 1234.5_dec},
        {"          -987654.01", -987654.01_dec},
    };
    for (const auto& [text, amount] : cases) {
        const ImportedRows mapped = map_columns(intermediate({text}, 1), map, {.output = "qf127_d"});
        EXPECT_EQ(mapped.rows[0].value(ColumnName(u"plan")).as<Decimal>(), amount) << text;
    }
}

// A field that names no column of the sheet adds none, and still counts among the places of the fields; a further
// field of a name is joined on first, and the code's clean-up then runs over the joined code.
TEST(ColumnMapping, CleansTheJoinedCode) {
    const ChosenMap map{.sheets = {{}},
                        .fields = {field(1, 1, "C", "kod"), field(2, 0, "C", "none"), field(3, 201, "C", "beyond"),
                                   field(4, 2, "C", "kod", "КОСГУ (3)")}};
    const Table read = intermediate({"00001020000000001 244302|11"}, 2);
    const ImportedRows general = map_columns(read, map, {.output = "qf127_r", .alias = "f127_r"});
    EXPECT_THAT(general.rows.fields().size(), 2);
    // 23 characters and "011" make 26, cut to the first 17 and the last 3.
    EXPECT_THAT(lines_of(general.rows, {ColumnName(u"kod"), ColumnName(u"kod4")}),
                ElementsAre("00001020000000001011|11"));
    // The budget's "000" goes in front once, and the code is not cut.
    const ImportedRows budget = map_columns(read, map, {.output = "qf127_r", .district = "31100"});
    EXPECT_EQ(budget.rows[0].value(ColumnName(u"kod")).to_string(), "00000001020000000001244302011");
}

// A code that the other program's cell holds as a number arrives as the number's text, right-aligned with its two
// decimals: it is the whole number's digits, alone or joined to a further part, and a code typed as text, points and
// all, stays as it was typed.
TEST(ColumnMapping, ACodeHeldAsANumberIsItsDigits) {
    const ChosenMap map{.sheets = {{}},
                        .fields = {field(1, 1, "C", "kod"), field(2, 2, "C", "kod", "Код дохода без главы (17)"),
                                   field(3, 3, "C", "kod_ppp")}};
    // As the reading of the sheet writes a number cell.
    const auto number = [](const char* text) { return QString(text).rightJustified(20).toStdString(); };
    const Table read =
        intermediate({number("182.00") + "|10102010010000110|" + number("901.00"),
                      number("7.00") + '|' + number("11105035.00") + "|901", "000|1.11.05035.05.0000.120|  1.00"},
                     3);
    const Columns codes{ColumnName(u"kod"), ColumnName(u"kod_ppp")};
    EXPECT_THAT(lines_of(map_columns(read, map, {.output = "qf127_d", .alias = "f127_d"}).rows, codes),
                ElementsAre("18210102010010000110|901", "700000000011105035|901", "0001.11.05035.05.0000.120|1"));
    // 0503110 takes the points out of its codes: those of a typed code, not the decimals of a number.
    const OpenReportFacts report{.base_alias = "kfo_110"};
    EXPECT_THAT(lines_of(map_columns(read, map, {.output = "qf110", .alias = "f110", .report = report}).rows, codes),
                ElementsAre("18210102010010000110|901", "700000000011105035|901", "00011105035050000120|1"));
}

TEST(ColumnMapping, TheTreasurysFileOf152LosesItsMarksAndWritesAPoint) {
    const ChosenMap map{.sheets = {{}},
                        .fields = {field(1, 1, "C", ""), field(2, 2, "C", ""), field(3, 3, "C", ""),
                                   field(4, 4, "C", "n4"), field(5, 5, "C", "kod")}};
    const Table read = intermediate({"1°2є 3¤|а,б|1 234,50|-12,05|1"}, 5);
    const Columns shown{ColumnName(u"n1"), ColumnName(u"n2"), ColumnName(u"n3"), ColumnName(u"n4")};
    EXPECT_THAT(lines_of(map_columns(read, map, {.output = "q152", .type = map_source::treasury_other}).rows, shown),
                ElementsAre("123|а,б|1234.50|-12.05"));
    EXPECT_THAT(lines_of(map_columns(read, map, {.output = "q151", .type = map_source::treasury_other}).rows, shown),
                ElementsAre("1°2є 3¤|а,б|1 234,50|-12,05"));
}

// The current blank gives the code of 0503110 in four parts and the account in two; blanks inside them go too.
TEST(ColumnMapping, JoinsTheCodeOf110WithoutBlanks) {
    const ChosenMap map{.sheets = {{}},
                        .fields = {field(1, 1, "C", "kod"), field(2, 2, "C", "kod2"), field(3, 3, "C", "kod3"),
                                   field(4, 4, "C", "kod4"), field(5, 5, "C", "chet"), field(6, 6, "C", "chet6")}};
    const Table read = intermediate({"1 2|3 4|5|6|20 1|1 0"}, 6);
    const ImportedRows mapped = map_columns(read, map, {.output = "qf110", .way = "Текущий бланк", .alias = "f110"});
    EXPECT_THAT(lines_of(mapped.rows, {ColumnName(u"kod"), ColumnName(u"chet")}), ElementsAre("123456|20110"));
}

// The second variant reads 150 columns, and knows fewer forms' rules.
TEST(ColumnMapping, TheVariantsCleanUpTheirOwnForms) {
    const ChosenMap wide{.sheets = {{}}, .fields = {field(1, 151, "C", "far"), field(2, 1, "C", "near")}};
    const Table read = intermediate({"a" + std::string(150, '|') + "z"}, 151);
    EXPECT_THAT(lines_of(map_columns(read, wide, {.output = "q"}).rows), ElementsAre("z|a"));
    EXPECT_THAT(lines_of(map_columns(read, wide, {.output = "q", .variant = EngineVariant::second}).rows),
                ElementsAre("a"));

    struct Case {
        const char* output;
        const char* line;
        std::vector<MapField> fields;
        const char* first;
        const char* second;
    };
    const std::vector<MapField> codes{field(1, 1, "C", "str_voc"), field(2, 2, "C", "rasd"), field(3, 3, "C", "vid")};
    const std::vector<MapField> parts{field(1, 1, "C", "kod"), field(2, 2, "C", "kod1")};
    const Case cases[] = {
        // An expense code with its kind in the kind's column: the section keeps 4 characters, the kind the last 3.
        {"qf1234", " 01|01020|0000000001244", codes, "01|0102|244", "01|01020|0000000001244"},
        // The budget of 32100 puts the part in front and cleans nothing; the second variant cleans.
        {"qf124_d", "1 82|000", parts, "0001 82|000", "182|000"},
    };
    for (const Case& c : cases) {
        const ChosenMap map{.sheets = {{}}, .fields = c.fields};
        const ForeignImport call{.output = c.output, .type = map_source::parus, .district = "32100"};
        ForeignImport second = call;
        second.variant = EngineVariant::second;
        EXPECT_THAT(lines_of(map_columns(intermediate({c.line}, 3), map, call).rows), ElementsAre(c.first)) << c.output;
        EXPECT_THAT(lines_of(map_columns(intermediate({c.line}, 3), map, second).rows), ElementsAre(c.second))
            << c.output;
    }
}

TEST(ColumnMapping, TheSecondVariantJoinsTheCurrentBlankOf710) {
    const ChosenMap map{.sheets = {{}},
                        .fields = {field(1, 1, "C", "kod"), field(2, 7, "C", "chet"), field(3, 3, "C", "kod")}};
    const Table read = intermediate({"a|b|d|e|f|g|h|k"}, 8);
    const ForeignImport call{
        .output = "qf710", .way = "Текущий бланк", .alias = "f710", .variant = EngineVariant::second};
    const ImportedRows mapped = map_columns(read, map, call);
    EXPECT_THAT(lines_of(mapped.rows, {ColumnName(u"kod"), ColumnName(u"chet")}), ElementsAre("abeg|hk"));
    // The later row of the name adds nothing, not even a column of its own.
    EXPECT_THAT(mapped.rows.columns(), ElementsAre(ColumnName(u"kod"), ColumnName(u"chet")));
    // The first variant joins the code from kod and kod2 to kod4 (the second "kod" is kod3), the account from kod5
    // and kod6, which this map lacks.
    ForeignImport first = call;
    first.variant = EngineVariant::first;
    EXPECT_THAT(lines_of(map_columns(read, map, first).rows, {ColumnName(u"kod"), ColumnName(u"chet")}),
                ElementsAre("ad|"));
}

TEST(ColumnMapping, TheFirstOfTheJoined775RowsAloneContributes) {
    // 1С's 0503775 gives the code in parts and the account in column 12; a second row of the account adds nothing.
    const ChosenMap map{.sheets = {{}}, .fields = {field(1, 3, "C", "kodbk"), field(2, 5, "C", "chet")}};
    const Table read = intermediate({"a|b|c|d|e|f|g|h|i|j|k|l"}, 12);
    const ImportedRows mapped =
        map_columns(read, map, {.output = "qf775", .type = map_source::one_c_other, .alias = "f775"});
    EXPECT_THAT(mapped.rows.columns(), ElementsAre(ColumnName(u"kodbk"), ColumnName(u"chet")));
    EXPECT_THAT(lines_of(mapped.rows), ElementsAre("abcg|l"));
}

ChosenMap text_map(const std::vector<MapField>& fields, const QString& start = "ТБ=01", const QString& end = "ТБ=02") {
    return {.sheets = {{.begkey = start, .endkey = end}}, .fields = fields};
}

TEST(TextReading, KeepsTheBlocksBetweenTheKeyWords) {
    const ChosenMap map = text_map({field(1, 1, "C", "kod"), field(2, 2, "N", "plan")});
    const QString text =
        u"РДТ=01.04.2026\r\nтб=01|\r\nТБ=01|\r\nа|1.5|\r\n#б|2|\r\nТБ=02|\r\nмежду|3|\r\nТБ=01|\r\nв|12.5|\r\n"
        u"ТБ=02|\r\nТБ=02|\r\n"_s;
    const Table lines = text_lines(text, map, {});
    // The lower-case mark opens nothing; the end mark outside a block stays; "#" lines go.
    EXPECT_THAT(lines_of(lines), ElementsAre("ТБ=01|0", "а|1.5", "ТБ=02|0", "ТБ=01|0", "в|12.5", "ТБ=02|0", "ТБ=02|0"));
    // An empty text, written as "-", stays "-".
    EXPECT_EQ(text_lines(u"ТБ=01|\n-|0|\n"_s, map, {})[1].value(0).to_string(), "-");
    // A diagnostic reading keeps every line but the comments.
    EXPECT_EQ(text_lines(text, map, {.diagnostic = true}).size(), 10);
}

// The lines of 0503769 part 1 from the first that holds "ТБ=02" to the first that holds "ТБ=03" go before the
// comments do, so a comment may begin them.
TEST(TextReading, DropsTheRepeatedPartOf769BeforeTheComments) {
    const ChosenMap map = text_map({field(1, 1, "C", "kodbk"), field(2, 2, "C", "kod")}, "ТБ=01", "ТБ=04");
    const QString text = u"ТБ=01|\nа|1\n#ТБ=02 повтор|x\nб|2\nТБ=02|\nв|3\nТБ=03|\nг|4\nТБ=04|\n"_s;
    EXPECT_THAT(lines_of(text_lines(text, map, {.key = "0503769.1", .way = "ФК"}), {ColumnName(u"kodbk")}),
                ElementsAre("ТБ=01", "а", "г", "ТБ=04"));
    // Without the treasury's way only the comment goes.
    EXPECT_EQ(text_lines(text, map, {.key = "0503769.1"}).size(), 8);
    // A "ТБ=03" before the first "ТБ=02" marks no repeated part: the lines between are the file's own.
    const QString reversed = u"ТБ=01|\nа|1\nТБ=03|\nб|2\nТБ=02|\nв|3\nТБ=04|\n"_s;
    EXPECT_THAT(lines_of(text_lines(reversed, map, {.key = "0503769.1", .way = "ФК"}), {ColumnName(u"kodbk")}),
                ElementsAre("ТБ=01", "а", "ТБ=03", "б", "ТБ=02", "в", "ТБ=04"));
}

TEST(TextReading, RefusesAMapThatNamesAFieldTwice) {
    const ChosenMap map = text_map({field(1, 1, "C", "kod"), field(2, 2, "N", "c2"), field(3, 3, "C", "kod")});
    EXPECT_THAT(error_of([&] { text_lines(u"ТБ=01|\n"_s, map, {.key = "0503127_d"}); }),
                HasSubstr("колонка kod названа дважды"));
}

// A code joined from parts takes each part without its blanks at the ends.
TEST(TextReading, JoinsTheTrimmedPartsOfACode) {
    const ChosenMap map = text_map({field(1, 1, "C", "ved"), field(2, 2, "C", "kod"), field(3, 3, "C", "adm")});
    const Table lines = text_lines(u"ТБ=01|\n***| 10102010010000110 | 182 |\nТБ=02|\n"_s, map, {});
    const Table line = lines.filter([](ConstRow row) { return row.value(0).to_string() == u"***"; });
    const std::pair<const char*, const char*> cases[] = {
        {"0503127_d", "00010102010010000110"},
        {"0503128_i", "***10102010010000110"},
        {"0503174", "18210102010010000110"},
        {"0503125", "18210102010010000110"},
    };
    for (const auto& [key, kod] : cases) {
        EXPECT_EQ(reshaped_lines(line, {.key = key})[0].value(ColumnName(u"kod")).to_string(), kod) << key;
    }
}

TEST(TextReading, ReshapesByTheFormsLayouts) {
    const ChosenMap map =
        text_map({field(1, 1, "C", "kod"), field(2, 2, "C", "kod1"), field(3, 3, "C", "kod2"), field(4, 4, "C", "kod3"),
                  field(5, 5, "N", "kod4"), field(6, 6, "N", "kod5"), field(7, 7, "N", "c2"), field(8, 8, "N", "c3"),
                  field(9, 9, "N", "c4"), field(10, 10, "N", "c5")});
    const Table lines =
        text_lines(u"ТБ=01|\n***|a|0102|b|1|2|3|4|5|6|\n001|x|0102000001|y|7|8|9|10|11|12|\nТБ=02|\n"_s, map, {});
    const Table lines_only = lines.filter([](ConstRow row) { return !row.value(0).to_string().startsWith(u"ТБ"); });
    const Table shaped = reshaped_lines(lines_only, {.key = "0503163", .way = "ФК"});
    // Sorted by section: a four-character kod2 is section 3, "***" otherwise would be 9, ten characters are 2.
    EXPECT_THAT(lines_of(shaped, {ColumnName(u"rasdel"), ColumnName(u"kod"), ColumnName(u"c2"), ColumnName(u"c5")}),
                ElementsAre("2|001x0102000001y|7|10", "3|***a0102b12|3|6"));
    // Without the treasury's way the lines stay as they are.
    EXPECT_EQ(reshaped_lines(lines_only, {.key = "0503163"}).fields().size(), 10);
}

// Some layouts of the treasury's ways keep only some lines: 0503178 those of the budget's own accounts, 0503769
// part 1 none of the section lines and none of the codes marked with "*".
TEST(TextReading, KeepsOnlyTheLinesThatTheTreasurysLayoutsName) {
    const auto texts = [](std::initializer_list<const char16_t*> names) {
        Fields fields;
        for (const char16_t* name : names) fields.push_back(text_field(ColumnName(name), text_width));
        return fields;
    };
    const Table lines_178 = table_of(texts({u"chet", u"chet1", u"chet2", u"c3", u"bchet"}),
                                     {"x| 1 |000|5|b", "x|1|001|6|b", "x|2| 000 |7|b"});
    EXPECT_THAT(lines_of(reshaped_lines(lines_178, {.key = "0503178", .way = "ФК"}),
                         {ColumnName(u"chet"), ColumnName(u"c3"), ColumnName(u"bchet")}),
                ElementsAre("01000|5|b", "02000|7|b"));
    const Table lines_769 = table_of(texts({u"kodbk", u"kod", u"kod1", u"kod2", u"c2"}),
                                     {"ТБ=02||||", "18210102|1*|2|3|4", "18210102|01| 02|03|5"});
    EXPECT_THAT(lines_of(reshaped_lines(lines_769, {.key = "0503769.1", .way = "ФК"}),
                         {ColumnName(u"kodbk"), ColumnName(u"kod"), ColumnName(u"c2")}),
                ElementsAre("00018210102|010203|5"));
}

TEST(TextReading, CutsTheLongCodeOfTheSecondPartOf169) {
    const ChosenMap map = text_map({field(1, 1, "C", "kod"), field(2, 2, "N", "c2")});
    const QString code = u"00011101050050000120 1234567812.345678.90121234567890 56"_s;
    const Table lines = text_lines(u"ТБ=01|\n"_s + code + u"|5|\nкоротко|6|\nТБ=02|\n"_s, map, {});
    const Table first = reshaped_lines(lines, {.key = "0503169.2"});
    EXPECT_THAT(lines_of(first, {ColumnName(u"kodbk"), ColumnName(u"kod"), ColumnName(u"c3"), ColumnName(u"c7")}),
                ElementsAre("00011101050050000120|012345678|123456|56"));
    const Table second = reshaped_lines(lines, {.key = "0503169.2", .variant = EngineVariant::second});
    EXPECT_THAT(lines_of(second, {ColumnName(u"c30"), ColumnName(u"c40"), ColumnName(u"c70")}),
                ElementsAre("123456|789012|56"));
}

// Without a sheet asked for, the first sheet row of the key in table order gives the layout, and the fields of all
// its sheets are mapped.
TEST(MapChoice, TheFirstSheetRowDecidesTheSheet) {
    ImportMaps maps;
    maps.sheets = {{.tip = 2, .repkey = "0503127_d", .n_sheet = 2}, {.tip = 2, .repkey = "0503127_d", .n_sheet = 1}};
    maps.fields = {{.set_id = "0503127_d", .tip = 2, .f_num = 2, .sheet_n = 1},
                   {.set_id = "0503127_d", .tip = 2, .f_num = 1, .sheet_n = 2},
                   {.set_id = "0503127_d", .tip = 4, .f_num = 3, .sheet_n = 1}};
    const auto chosen = [&](int sheet) {
        const ChosenMap map =
            chosen_map(maps, {.key = "0503127_d", .type = 2, .sheet = sheet}, DistrictRule::workbook_engine);
        std::vector<int> numbers;
        for (const MapField& field : map.fields) numbers.push_back(field.f_num);
        return std::pair(map.layout()->n_sheet, numbers);
    };
    EXPECT_EQ(chosen(0), std::pair(2, std::vector{1, 2}));
    EXPECT_EQ(chosen(1), std::pair(1, std::vector{2}));

    // A key without sheet rows of the type, or without field rows, is refused.
    const auto refusal = [&](const ForeignImport& call) {
        try {
            chosen_map(maps, call, DistrictRule::workbook_engine);
        } catch (const Error& error) {
            return (error.title() + u": "_s + error.message().section(u'\n', 0, 0)).toStdString();
        }
        return std::string("no error");
    };
    EXPECT_EQ(refusal({.key = "0503127_d", .type = 4}),
              "0503127_d: Данного отчета нет в файле настроек. Выполните в Сервисе Обновление схем отчетов");
    maps.sheets.push_back({.tip = 4, .repkey = "0503127_r"});
    EXPECT_EQ(refusal({.key = "0503127_r", .type = 4}), ": Проверьте файл настроек колонок");
}

TEST(DistrictRules, ChooseTheDistrictsMaps) {
    ImportMaps maps;
    maps.sheets.push_back({.repkey = "0503127_r", .kodb = "32100"});
    const DistrictFacts krista{
        .type = map_source::krista, .budget_code = "1042", .district = "32100", .key = "0503124_d", .alias = "f124_d"};
    EXPECT_EQ(district_of(DistrictRule::workbook_engine, krista), "1042");
    EXPECT_EQ(district_of(DistrictRule::workbook_engine, {.type = 4, .district = "32100", .key = "0503127_r"}),
              "32100");
    const DistrictFacts section{.type = 2, .district = "32100", .key = "0503164", .alias = "f164", .section = 2};
    EXPECT_EQ(district_of(DistrictRule::workbook_engine, section), "32100.");
    EXPECT_EQ(
        district_of(DistrictRule::text_engine, {.district = "32100", .key = "0503164", .way = "ФК", .section = 1}), "");
    EXPECT_EQ(district_of(DistrictRule::second_text_engine,
                          {.district = "32100", .key = "0503164", .way = "ФК", .section = 1}),
              "32100");
    // The second reader looks at the exchange alias where the engine looks at the key.
    EXPECT_EQ(district_of(DistrictRule::second_excel_reader,
                          {.type = 4, .budget_code = "1042", .district = "32100", .key = "0503124", .alias = "f124_d"}),
              "1042");
    EXPECT_EQ(district_of(DistrictRule::workbook_engine,
                          {.type = 4, .budget_code = "1042", .district = "32100", .key = "0503124", .alias = "f124_d"}),
              "32100");
    EXPECT_EQ(district_of(DistrictRule::excel_reader, {.district = "32100", .alias = "f127_r"}, &maps), "32100");
    EXPECT_EQ(district_of(DistrictRule::excel_reader, {.district = "32100", .alias = "f127_d"}, &maps), "");
}

}  // namespace
}  // namespace zelmina
