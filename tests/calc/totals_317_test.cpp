#include "calc/derived/totals_317.h"

#include <gmock/gmock.h>

#include "support/context.h"

namespace zelmina {
namespace {

using testing::ElementsAreArray;

// Lines 10 and 20 add into the total 30 in pass 1, and 30 is taken off the total 50 in pass 12, beyond the nine
// links that most schemes have. Line 40, which is no total, is named only by the empty line 25; line 45, no total
// either, by line 20 in pass 12. Lines 30 and 50 hold stale sums.
TEST(Totals317, EachPassAddsTheLinesAsTheyStandAfterThePassesBefore) {
    const auto itog12 = totals_317::itog_of(12);
    const Table scheme =
        table_of({integer_field(col::str_num), logical_field(col::calc_mark), amount_field(col::plan),
                  amount_field(col::fact), integer_field(totals_317::itog_of(1)), integer_field(itog12)},
                 {"10|F|100|90|30|0", "20|F|50|0|30|45", "25|F|0|0|40|0", "30|T|7|7|0|-50", "40|F|5|5|0|0",
                  "45|F|3|3|0|0", "50|T|1|1|0|0"});
    const struct {
        const char* name;
        totals_317::PassRules rules;
        Lines totalled;
    } cases[] = {
        {"every named line takes its sum", {}, {"100|90", "50|0", "0|0", "150|90", "0|0", "50|0", "-150|-90"}},
        {"only totals take sums",
         {.into_totals_only = true},
         {"100|90", "50|0", "0|0", "150|90", "5|5", "3|3", "-150|-90"}},
        {"empty lines add into nothing",
         {.skips_empty = true},
         {"100|90", "50|0", "0|0", "150|90", "5|5", "50|0", "-150|-90"}},
    };
    for (const auto& test : cases) {
        Table lines = scheme;
        totals_317::total_in_passes(lines, {col::plan, col::fact}, test.rules);
        EXPECT_THAT(lines_of(lines, {col::plan, col::fact}), ElementsAreArray(test.totalled)) << test.name;
    }
}

}  // namespace
}  // namespace zelmina
