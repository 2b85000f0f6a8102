/*
 * Checks how a text description of a table becomes its content and its indexes. One well-formed
 * description is parsed and compared with literal rows, a date, field properties and an index
 * expression. A list of malformed ones must each raise an error whose text holds the expected
 * fragment.
 */
#include "delivery/table_description.h"

#include "support/tables.h"

namespace zelmina {
namespace {

TEST(TableDescription, GivesFieldsIndexesAndRows) {
    const auto [content, indexes] = parse_table_description(u"org"_s,
                                                            uR"(
        # A comment.
        [fields]
        id      I auto   # null and auto in a comment mean nothing
        name    C(12)
        plan    N(8,2)
        voc_adm L null
        dbeg    D
        [indexes]
        name    name+str(id,4)
        [rows]
        name         | plan    | voc_adm | dbeg
        Школа № 1    | -12.50  | F       | 2026-01-31
        # Another comment.
        " a|""b"""   |         | T
        x "y"
    )"_s);

    // The header row omits id, so its values 1, 2 and 3 come from auto. Quotes keep the leading
    // space and the bar of the second row, and each doubled quote becomes one; inside an unquoted
    // cell, as in the third row, quotes stay literal. Blank or absent cells give 0 for plan, but
    // NULL for voc_adm, which is declared null.
    EXPECT_THAT(lines_of(content, {col::id, TextColumn(u"name"), col::plan, FlagColumn(u"voc_adm")}),
                ElementsAre("1|Школа № 1|-12.5|F", "2| a|\"b\"|0|T", "3|x \"y\"|0|NULL"));
    EXPECT_EQ(content[0][DateColumn(u"dbeg")], QDate(2026, 1, 31));
    EXPECT_EQ(content.field(col::plan), number_field(col::plan, 8, 2));
    EXPECT_FALSE(content.field(col::id).nullable);
    ASSERT_EQ(indexes.size(), 1u);
    EXPECT_EQ(indexes[0].expression, u"name+str(id,4)"_s);
}

TEST(TableDescription, RefusesWhatWouldLoseData) {
    const std::pair<const char*, const char*> cases[] = {
        {"[fields]\na C(255)", "строка 2: недопустимый тип поля a"},
        {"[fields]\na C(3) unique", "строка 2: не удалось разобрать"},
        {"[fields]\na I\nA L", "строка 3: поле a описано дважды"},
        {"a I", "строка 1: строка вне раздела"},
        {"# nothing", "нет полей"},
        {"[fields]\na I\n[rows]\nb", "строка 4"},
        {"[fields]\na I\n[rows]\na\n1|2", "строка 5: ячеек больше"},
        {"[fields]\na C(3)\n[rows]\na\nlong", "строка 5: значение «long» не подходит"},
        {"[fields]\na N(6,2)\n[rows]\na\n1.005", "«1.005» не подходит"},
        {"[fields]\na N(6,2)\n[rows]\na\n1,5", "«1,5» не подходит"},
        {"[fields]\na L\n[rows]\na\nyes", "«yes» не подходит"},
        {"[fields]\na D\n[rows]\na\n2026-02-30", "«2026-02-30» не подходит"},
        {"[fields]\na C(9)\n[rows]\na\n\"open", "не закрыта кавычка"},
        {"[fields]\na C(9)\n[rows]\na\n\"a\" b", "текст после закрывающей кавычки"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_THAT(error_of([&] { parse_table_description(u"t"_s, text); }), HasSubstr(message)) << text;
    }
}

}  // namespace
}  // namespace zelmina
