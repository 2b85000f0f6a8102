#include "exchange/import/map_settings.h"

#include "support/context.h"

namespace zelmina {
namespace {

const Columns sheet_columns{ColumnName(u"tip"),    ColumnName(u"repkey"), ColumnName(u"vid"),    ColumnName(u"n_sheet"),
                            ColumnName(u"begkey"), ColumnName(u"nvers"),  ColumnName(u"sposob"), ColumnName(u"kodb")};
const Columns field_columns{ColumnName(u"set_id"), ColumnName(u"tip"),     ColumnName(u"f_num"), ColumnName(u"col_num"),
                            ColumnName(u"col_im"), ColumnName(u"sheet_n"), ColumnName(u"nvers"), ColumnName(u"kodb")};

class MapSettingsTest : public testing::Test, public StarterContext {
protected:
    MapSettingsTest() {
        put(u"xl_set", sheet_columns,
            {"2|0503121|Версия 7|1|Начало|7||", "2|0503121|Версия 8|1|Начало|8||",
             "2|0503121|Район|1|Начало||Сводная|32100", "2|0503127_d|Другая форма|1|Итого|||"});
        put(u"xl_comp", field_columns,
            {"0503121|2|1|1|kod|1|7|", "0503121|2|2|4|c4|1|7|", "0503121|2|1|2|kod|1|8|", "0503121|2|1|3|kod|1||32100",
             "0503127_d|2|1|1|kod|1||"});
    }

    Lines stored_fields() const { return lines_of(folder().read(u"xl_comp"), field_columns); }
};

TEST_F(MapSettingsTest, WritesEachFieldIntoItsOwnRow) {
    MapSettings map(context, {.key = "0503121", .caption = "Парус", .type = 2});
    EXPECT_EQ(map.title(), "Настройки отчета. Парус");
    // Opened without a version, the map shows the rows of both; field 1 is listed once for each.
    ASSERT_EQ(map.fields.size(), 3);
    EXPECT_THAT(map.versions, ElementsAre("7", "8"));
    map.fields[0].col_num = 11;  // version 7's field 1
    map.remove_field(1);         // its field 2
    const std::size_t added = map.add_field();
    EXPECT_EQ(MapSettings::field_label(map.fields[added]), "поле2");
    map.fields[added].col_im = "c5";
    map.fields[added].col_num = 5;
    map.sheet.begkey = " Наименование ";
    map.version_chosen = "8";  // for the added row only: the stored ones keep their versions
    map.apply();

    EXPECT_THAT(stored_fields(),
                ElementsAre("0503121|2|1|11|kod|1|7|", "0503121|2|1|2|kod|1|8|", "0503121|2|1|3|kod|1||32100",
                            "0503127_d|2|1|1|kod|1||", "0503121|2|2|5|c5|1|8|"));
    const Table sheets = folder().read(u"xl_set");
    EXPECT_THAT(lines_of(sheets, {ColumnName(u"vid"), ColumnName(u"begkey")}),
                ElementsAre("Версия 7|Наименование", "Версия 7|Наименование", "Район|Начало", "Другая форма|Итого"));
}

TEST_F(MapSettingsTest, ShowsAndWritesOnlyTheDistrictsRows) {
    context.settings.qmembud.kodra_bud = "32100";
    MapSettings map(context, {.key = "0503121", .caption = "Парус", .type = 2});
    EXPECT_EQ(map.district(), "32100");
    ASSERT_EQ(map.fields.size(), 1);
    EXPECT_EQ(map.sheet.vid, "Район");
    map.fields[0].col_num = 9;
    map.fields[map.add_field()].col_im = "c4";
    map.apply();
    EXPECT_THAT(stored_fields(),
                ElementsAre("0503121|2|1|1|kod|1|7|", "0503121|2|2|4|c4|1|7|", "0503121|2|1|2|kod|1|8|",
                            "0503121|2|1|9|kod|1||32100", "0503127_d|2|1|1|kod|1||", "0503121|2|2|0|c4|1||32100"));
}

// "Лист" is the number of the sheet that a sheet row describes. In a map of one sheet it renumbers every sheet row of
// the map and leaves the field rows' numbers; in a map of several it moves the chosen sheet's rows, and only those.
TEST_F(MapSettingsTest, TheSheetNumberMovesTheChosenSheetOnly) {
    put(u"xl_set", sheet_columns,
        {"4|0503737_1|Доходы|1|Доходы|||", "4|0503737_1|Расходы|2|Расходы|||", "2|0503121|Версия 7|1|Начало|7||",
         "2|0503121|Версия 8|1|Начало|8||"});
    put(u"xl_comp", field_columns,
        {"0503737_1|4|1|1|kod|1||", "0503737_1|4|2|3|c4|1||", "0503737_1|4|1|2|kod|2||", "0503121|2|1|1|kod|1|7|"});

    MapSettings several(context, {.key = "0503737_1", .caption = "Криста", .type = 4});
    ASSERT_THAT(several.sheets(), ElementsAre(1, 2));
    EXPECT_EQ(several.sheet.vid, "Доходы");
    EXPECT_THAT(several.shown(), ElementsAre(0, 1));
    several.choose_sheet(2);
    EXPECT_EQ(several.sheet.vid, "Расходы");
    ASSERT_THAT(several.shown(), ElementsAre(2));
    several.sheet.n_sheet = 3;
    several.sheet.begkey = "Итого расходов";
    several.apply();

    MapSettings one(context, {.key = "0503121", .caption = "Парус", .type = 2});
    EXPECT_TRUE(one.sheets().empty());
    one.sheet.n_sheet = 2;
    one.apply();

    EXPECT_THAT(lines_of(folder().read(u"xl_set"), sheet_columns),
                ElementsAre("4|0503737_1|Доходы|1|Доходы|||", "4|0503737_1|Расходы|3|Итого расходов|||",
                            // Opened without a version, the settings shown are the first version's, and they
                            // are written into the rows of every version.
                            "2|0503121|Версия 7|2|Начало|7||", "2|0503121|Версия 7|2|Начало|8||"));
    EXPECT_THAT(stored_fields(), ElementsAre("0503737_1|4|1|1|kod|1||", "0503737_1|4|2|3|c4|1||",
                                             "0503737_1|4|1|2|kod|3||", "0503121|2|1|1|kod|1|7|"));
}

TEST_F(MapSettingsTest, ChangesNothingUntilApplied) {
    const Lines before = stored_fields();
    {
        MapSettings map(context, {.key = "0503121", .caption = "Парус", .type = 2, .version = "8"});
        ASSERT_EQ(map.fields.size(), 1);
        map.fields[0].col_num = 99;
        map.remove_field(0);
    }
    EXPECT_EQ(stored_fields(), before);
}

// A map that holds no row for what it was opened with, here Криста's of 0503121, takes a copy of another map whole,
// under its own key and type; one that holds rows takes nothing.
TEST_F(MapSettingsTest, AnEmptyMapTakesACopyOfAnother) {
    MapSettings filled(context, {.key = "0503121", .caption = "Парус", .type = 2, .version = "8"});
    EXPECT_FALSE(filled.is_empty());
    filled.copy_from("0503127_d", 2);
    const Lines before = stored_fields();

    MapSettings empty(context, {.key = "0503121", .caption = "Криста", .type = 4});
    ASSERT_TRUE(empty.is_empty());
    EXPECT_EQ(stored_fields(), before);
    empty.copy_from("0503121", 2);
    EXPECT_THAT(stored_fields(),
                ElementsAre("0503121|2|1|1|kod|1|7|", "0503121|2|2|4|c4|1|7|", "0503121|2|1|2|kod|1|8|",
                            "0503121|2|1|3|kod|1||32100", "0503127_d|2|1|1|kod|1||", "0503121|4|1|1|kod|1|7|",
                            "0503121|4|2|4|c4|1|7|", "0503121|4|1|2|kod|1|8|", "0503121|4|1|3|kod|1||32100"));
    EXPECT_THAT(lines_of(folder().read(u"xl_set"), sheet_columns),
                ElementsAre("2|0503121|Версия 7|1|Начало|7||", "2|0503121|Версия 8|1|Начало|8||",
                            "2|0503121|Район|1|Начало||Сводная|32100", "2|0503127_d|Другая форма|1|Итого|||",
                            "4|0503121|0503121|1|Начало|7||", "4|0503121|0503121|1|Начало|8||",
                            "4|0503121|0503121|1|Начало||Сводная|32100"));
}

}  // namespace
}  // namespace zelmina
