#include "calc/derived/by_element117.h"

#include "calc/columns.h"
#include "support/context.h"

namespace zelmina {
namespace {

using namespace col117sv;

const IntColumn itog1{u"itog1"}, itog2{u"itog2"}, itog3{u"itog3"};

// With an element, the incomes' total lines are made anew by the passes of 0503317 from the rows of the other
// lines. Line 200 takes 300 in pass 1, and 100 takes 200 and 400 in pass 3. Line 500 takes 600 in pass 1 and then
// 700 alone in pass 2. Line 800 holds an old sum, and its only part, 900, has no row. Line 1000 links into 300,
// which is no total and keeps its own amounts. The row of line 5555 has no line of the section.
TEST(ElementTotals117, TotalLinesTakeTheirLastPassAndOtherLinesKeepTheirOwn) {
    StarterContext starter;
    starter.put(u"templ317", {col::rasdel, col::kod, col::str_num, col::str317, col::calc_mark, itog1, itog2, itog3},
                {"1|00085000000000000000|100|10|T|||", "1|00010000000000000000|200|10|T|||100",
                 "1|00010102010010000110|300|10||200||", "1|00010500000000000000|400|10||||100",
                 "1|00020000000000000000|500|10|T|||", "1|00020215001100000150|600|10||500||",
                 "1|00020225001100000150|700|10|||500|", "1|00010600000000000000|800|10|T|||",
                 "1|00010606033100000110|900|10||800||", "1|00010102020010000110|1000|10||300||",
                 "2|00096000000000000000|2000010|200|T|||"});
    const Table rows = rows_of(
        starter.folder().structure(u"svdoh_117"), {elb, col::kod, col::str_num, col::calc_mark, col::plan, col::fact},
        {"10|00010102010010000110|300||10|9", "10|00010500000000000000|400||1|1", "10|00020215001100000150|600||7|7",
         "10|00020225001100000150|700||3|2", "10|00010600000000000000|800|T|33|33", "10|00010102020010000110|1000||4|4",
         "10|00011111111111111111|5555||99|99"});

    const Table totalled =
        element_totals_117(starter.folder(), rows, {.org_id = 8, .month = 3, .rasdel = 1, .element = u"10"_s});
    // 200: 10 and 9; 100: 10 + 1 and 9 + 1; 500: 3 and 2 of pass 2, not 7 + 3 and 7 + 2. Line 800 ends at 0 and so
    // has no row.
    EXPECT_THAT(lines_of(totalled, {col::str_num, col::org_id, elb, col::plan, col::fact, col::saldo}),
                ElementsAre("100|8|10|11|10|1", "200|8|10|10|9|1", "300|8|10|10|9|1", "400|8|10|1|1|0",
                            "500|8|10|3|2|1", "600|8|10|7|7|0", "700|8|10|3|2|1", "1000|8|10|4|4|0"));
}

}  // namespace
}  // namespace zelmina
