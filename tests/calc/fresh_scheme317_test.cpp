#include "calc/derived/fresh_scheme317.h"

#include "calc/columns.h"
#include "support/context.h"

namespace zelmina {
namespace {

const FlagColumn iskl{u"iskl"};
const TextColumn line_text{u"str_num"};

// Lines 100 and 200 add up into 300 in the first pass; 300, 200 and 100 into 400 and the hidden 500 in the second.
// The hidden 500 adds into 400 in the first pass, which the second then overwrites. 700 is left out of the report.
Table scheme() {
    return table_of(
        {integer_field(col::rasdel), integer_field(col::str_num), integer_field(col::str317), text_field(col::kod, 20),
         logical_field(col::calc_mark), logical_field(col::show_flag), logical_field(iskl), integer_field(col::itog[0]),
         integer_field(col::itog[1]), text_field(col::k_name, 20)},
        {"2|100|200|0001|F|T||300|500|Оплата труда", "2|200|200|0002|F|T||-300|400|Возврат",
         "2|300|210||T|T|||400|Итого", "2|400|220||T|T|||", "2|500|230|0005|T|F||400||Скрытый итог",
         "1|600|10|0001|F|T|||", "2|700|240|0007|F|T|T||"});
}

Table input(const Lines& lines) {
    return table_of(
        {integer_field(col::org_id), text_field(col::kod, 20), amount_field(col::plan), amount_field(col::fact)},
        lines);
}

TEST(FreshScheme317, TheSectionsRowsAreTotalledFromZeroOnTheShownLines) {
    const Table rows = input({"7|0001|100|40", "7|0001|999|999", "7| 0002 |30|10", "7|0005|5|5"});
    const Columns shown{col::org_id, line_text, col::schem_str, col::plan, col::fact, col::saldo, col::calc_mark};
    // The second row of code 0001 is not added; the hidden total keeps its own figures and is no total.
    EXPECT_THAT(lines_of(on_fresh_scheme317(scheme(), rows, {.section = 2, .org_id = 7}), shown),
                ElementsAre("7|100|200|100|40|60|F", "7|200|200|30|10|20|F", "7|300|210|70|30|40|T",
                            "7|400|220|100|40|60|T", "7|500|230|5|5|0|F", "7|600|010|0|0|0|F"));
    // Without an organisation, only the section's lines.
    EXPECT_EQ(on_fresh_scheme317(scheme(), rows, {.section = 2}).size(), 5u);
}

TEST(FreshScheme317, AnEmptyInputGivesTheSectionsLinesOfTheOrganisationWithZeros) {
    const Table lines = on_fresh_scheme317(scheme(), input({}), {.section = 2, .org_id = 9});
    EXPECT_THAT(lines_of(lines, {col::org_id, line_text, col::plan, col::fact}),
                ElementsAre("9|100|0|0", "9|200|0|0", "9|300|0|0", "9|400|0|0", "9|500|0|0"));
    EXPECT_FALSE(lines.has(col::saldo));
}

TEST(FreshScheme317, OneNamedColumnIsTotalledAlone) {
    const AmountColumn approved{u"c6"};
    const Table rows = table_of({integer_field(col::org_id), text_field(col::kod, 20), amount_field(approved)},
                                {"7|0001|100", "7|0002|30"});
    const Table lines = on_fresh_scheme317(scheme(), rows, {.section = 2, .single = approved});
    EXPECT_THAT(lines_of(lines, {line_text, approved}), ElementsAre("100|100", "200|30", "300|70", "400|100", "500|0"));
    EXPECT_FALSE(lines.has(col::plan));
    EXPECT_FALSE(lines.has(col::saldo));
}

}  // namespace
}  // namespace zelmina
