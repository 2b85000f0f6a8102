#include "calc/derived/r117317.h"

#include "calc/columns.h"
#include "support/context.h"

namespace zelmina {
namespace {

const IntColumn itog1{u"itog1"}, itog2{u"itog2"}, itog5{u"itog5"}, itog6{u"itog6"};

// The incomes of 0503317 in small: the whole (100) of the taxes (200) and the transfers (500), and the property
// taxes (700). The personal income tax (300) adds into 200 in pass 2, the tax of entrepreneurs (400) in pass 5. The
// grants (600) and the land tax (800) are parts that no member reports. Line 999 has no code.
class IncomesOn317Lines : public testing::Test, public StarterContext {
protected:
    IncomesOn317Lines() {
        put(u"templ317",
            {col::rasdel, col::kod, col::str_num, col::str317, col::calc_mark, col::show_flag, itog1, itog2, itog5,
             itog6},
            {"1|00085000000000000000|100|10|T|T||||", "1|00010000000000000000|200|10|T|T||||100",
             "1|00010102010010000110|300|10||T||200||", "1|00010102020010000110|400|10||T|||200|",
             "1|00020000000000000000|500|10|T|T||||100", "1|00020215001100000150|600|10||T|500|||",
             "1|00010600000000000000|700|10|T|T||||", "1|00010606033100000110|800|10||T|700|||", "1||999|999||T||||",
             "2|00096000000000000000|2000010|200|T|T||||"});
        put(u"dohod", {col::kod, col::kod_ot},
            {"00010102010010000110|00010102010010000110", "00010102020010000110|00010102020010000110"});
    }
};

// Member 1 reports the personal income tax under two sub-kinds of two administrators, which the classifier reports
// as one code: 100 + 20 approved, 90 + 10 executed on line 300. Line 200 takes 300 in pass 2 and then 400 alone in
// pass 5: 5 and 4. The member's own total of the transfers, 70 and 60, stays on line 500, which is no total any more,
// since its only part is empty; line 700, whose part is empty too, stays at 0. Line 100 is 5 + 70 and 4 + 60. The
// member's February and the empty line 999 are left out, and member 2, who reports nothing, has every line at 0.
TEST_F(IncomesOn317Lines, EachMembersIncomesLieOnTheLinesWithTheSchemesTotals) {
    put(u"mdoh_117", {col::org_id, col::month_n, col::kod, col::calc_mark, col::plan, col::fact},
        {"1|3|92110102010011000110||100|90", "1|3|92210102010012100110||20|10", "1|3|18210102020010000110||5|4",
         "1|3|92120000000000000000|T|70|60", "1|2|18210102020010000110||1000|1000"});
    const Columns shown{col::str_num, col::calc_mark, col::plan, col::fact, col::saldo};
    EXPECT_THAT(lines_of(incomes_on_0503317_lines(context, 1, 3), shown),
                ElementsAre("100|T|75|64|11", "200|T|5|4|1", "300|F|120|100|20", "400|F|5|4|1", "500|F|70|60|10",
                            "600|F|0|0|0", "700|T|0|0|0", "800|F|0|0|0"));
    EXPECT_THAT(lines_of(incomes_on_0503317_lines(context, 2, 3), {col::str_num, col::plan, col::fact}),
                ElementsAre("100|0|0", "200|0|0", "300|0|0", "400|0|0", "500|0|0", "600|0|0", "700|0|0", "800|0|0"));
    EXPECT_THAT(dialogs.notices, testing::Contains("Итоги расчитаны по схеме 0503317."));
}

}  // namespace
}  // namespace zelmina
