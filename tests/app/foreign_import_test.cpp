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

    EXPECT_THAT(error_of([&] { read_cells(cells, {}, {.start_key = "нет"}, {}, "лист «1»"); }),
                HasSubstr("Ключевое слово начала не найдено"));
    EXPECT_THAT(error_of([&] { read_cells(cells, {}, {.start_key = "Начало", .end_key = "нет"}, {}, "лист"); }),
                HasSubstr("Ключевое слово конца не найдено"));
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
    EXPECT_THAT(mapped.warnings.join(u' ').toStdString(), HasSubstr("Условие выбора задано некорректно"));
}

TEST(ColumnMapping, TheSecondVariantJoinsTheCurrentBlankOf710) {
    const ChosenMap map{.sheets = {{}},
                        .fields = {field(1, 1, "C", "kod"), field(2, 7, "C", "chet"), field(3, 3, "C", "kod")}};
    const Table read = intermediate({"a|b|d|e|f|g|h|k"}, 8);
    const ForeignImport call{
        .output = "qf710", .way = "Текущий бланк", .alias = "f710", .variant = EngineVariant::second};
    const ImportedRows mapped = map_columns(read, map, call);
    EXPECT_THAT(lines_of(mapped.rows, {ColumnName(u"kod"), ColumnName(u"chet")}), ElementsAre("abeg|hk"));
    // The first variant joins the code from kod and kod2 to kod4 (the second "kod" is kod3), the account from kod5
    // and kod6, which this map lacks.
    ForeignImport first = call;
    first.variant = EngineVariant::first;
    EXPECT_THAT(lines_of(map_columns(read, map, first).rows, {ColumnName(u"kod"), ColumnName(u"chet")}),
                ElementsAre("ad|"));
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
    EXPECT_EQ(district_of(DistrictRule::excel_reader, {.district = "32100", .alias = "f127_r"}, &maps), "32100");
    EXPECT_EQ(district_of(DistrictRule::excel_reader, {.district = "32100", .alias = "f127_d"}, &maps), "");
}

}  // namespace
}  // namespace zelmina
