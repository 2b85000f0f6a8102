// 0503737 as other programs send it: Парус's numbering by groups, Keysystems's codes, and the accounting programs'
// tables laid on the scheme.

#include "reports/institutions/plan/plan_execution_exchange.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using namespace plan_execution;
using col::c;

const Columns read{col::rasdel, col::str_num, str_kod, c[4], c[5]};

Table structure() {
    Table rows{integer_field(col::rasdel),       integer_field(col::str_num),  integer_field(str_num1),
               text_field(str_kod, 20),          text_field(col::k_name, 254), logical_field(col::calc_mark),
               logical_field(ColumnName(u"prp"))};
    for (int k = 4; k <= 10; ++k) rows.add_column(amount_field(c[k]));
    return rows;
}

const Table scheme =
    rows_of(structure(), {col::rasdel, col::str_num, str_num1, str_kod, col::k_name, ColumnName(u"prp")},
            {"1|40|41|131|Доходы от услуг|F", "2|200|200||Расходы|F", "2|200|210|111|Оплата труда|F",
             "4|920|921|810|Погашение займов|T", "4|951|951||Возврат остатков|F"});

TEST(Form737Exchange, ParusNumbersTheRowsOfAGroupByTheirCodes) {
    const Table rows = from_parus(rows_of(structure(), read,
                                          {"0|200||0|0", "0|0|111|10|0", "0|300||0|0",
                                           // In line 520's group, by the code; the group ends on 529.
                                           "0|520||0|0", "0|0|00000000000000000171|7|0", "0|0|810|3|0", "0|0|710|1|0",
                                           // After 950, a coded row is 951; above 900 the amounts move right.
                                           "0|950||0|0", "0|0|244|2|0", "0|930||0|0", "0|910||0|0", "0|0|130|4|0"}));
    EXPECT_THAT(lines_of(rows, {col::str_num, str_kod, c[4], c[5]}),
                ElementsAre("200||0|0", "200|111|10|0", "300||0|0", "520||0|0", "521|00000000000000000171|7|0",
                            "529|810|3|0", "950||0|0", "951|244|0|2", "930||0|0", "910||0|0", "911|130|0|4"));
}

// Line 910's group lacks its last line: line 950 ends it, and once 951's rows are over a code of 910's group is no
// row of it.
TEST(Form737Exchange, ParusGroupEndsWhereTheNextOneOpens) {
    const Table rows = from_parus(
        rows_of(structure(), read, {"0|910||0|0", "0|950||0|0", "0|0|244|2|0", "0|960||0|0", "0|0|130|4|0"}));
    EXPECT_THAT(lines_of(rows, {col::str_num, str_kod, c[4], c[5]}),
                ElementsAre("910||0|0", "950||0|0", "951|244|0|2", "960||0|0"));
}

TEST(Form737Exchange, KeysystemsFindsTheLineByItsCodeOrByTheCodeAlone) {
    const Table rows =
        from_keysystems(rows_of(structure(), read, {"0|40|131|5|0", "0|0|810|7|0", "0|40|1*1|3|0"}), scheme);
    EXPECT_THAT(lines_of(rows, {col::rasdel, col::str_num, str_num1, str_kod, c[4], c[5]}),
                ElementsAre("1|40|41|131|5|0", "4|920|921|810|0|7", "0|40|0||3|0"));
}

TEST(Form737Exchange, AccountingProgramsTablesAreLaidOnTheScheme) {
    const Table rows = matched_to_scheme(rows_of(structure(), read,
                                                 {"0|0|Код строки|0|0", "0|40|131|100|0", "0|200||50|0",
                                                  // Under the line above, by its code; a partial code is none.
                                                  "0|0|111|50|0", "0|0|1111|9|0", "0|951||7|0", "0|999||1|0"}),
                                         scheme);
    EXPECT_THAT(lines_of(rows, {col::rasdel, col::str_num, str_num1, str_kod, c[4]}),
                ElementsAre("1|40|41|131|100", "2|200|200||50", "2|200|210|111|50", "2|200|200||9", "4|951|951||7"));
}

}  // namespace
}  // namespace zelmina
