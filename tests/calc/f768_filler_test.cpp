// The filler of 0503768: the lines' rules in its scheme, each side of a posting once, netting through 304 06, what
// came and went free of charge, and the off-balance accounts.

#include <gmock/gmock.h>

#include "calc/filler_fixture.h"

namespace zelmina {
namespace {

using namespace post;
using testing::ElementsAre;

const std::string year = std::to_string(ZELMINA_YEAR);

class AssetsFiller : public FromPostings {
protected:
    AssetsFiller() { put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ГМЗ"}); }

    Lines filled() {
        return lines_of(calculate("g_768").rows, {col::str_num, col::c[4], col::c[5], col::c[6], col::c[8], col::c[9]});
    }
};

TEST_F(AssetsFiller, EachSideOfAPostingCountsOnceOnItsLine) {
    write_postings({nd, nk, gsum, dv, im},
                   {"410134000||1000|" + year + "-01-01|",
                    // moved between two accounts of the line: it came and it went, once each
                    "410134310|410136410|40|" + year + "-02-01|",
                    // received free of charge from the founder
                    "410134310|440110195|60|" + year + "-02-02|",
                    // 100 and 30 bought through 304 06 and 50 returned: they net to 80
                    "410134310|430406730|100|" + year + "-02-03|-", "410134310|430406730|30|" + year + "-02-03|-",
                    "430406830|410134410|50|" + year + "-02-04|-",
                    // the expense on the debit has, by chance, the digit that line 012 asks of a debit
                    "440120272|410134410|15|" + year + "-02-05|",
                    // a correction of past years reaches no line
                    "410134310|440118173|500|" + year + "-02-06|"});
    EXPECT_THAT(filled(), ElementsAre("13|1000|180|60|55|0"));
}

// A line that closes its column 6 counts what came free of charge as less gone, in column 9.
TEST_F(AssetsFiller, ALineWithoutColumn6TakesWhatCameFreeOffColumn9) {
    write_postings({nd, nk, gsum, dv},
                   {"410134000||1000|" + year + "-01-01", "410134310|440110195|60|" + year + "-02-02",
                    "410134310|430234730|40|" + year + "-02-04"});
    EXPECT_THAT(filled(), ElementsAre("13|1000|100|60|0|0"));

    folder().transact([](Transaction& change) {
        change.update(u"templ768", {.where = equals(col::str_num, 13)},
                      [](Row line) { line[col::maska] = u"99x99999"_s; });
    });
    EXPECT_THAT(filled(), ElementsAre("13|1000|100|0|0|-60"));
}

TEST_F(AssetsFiller, OffBalanceRecordsOfJanuaryAreTheOpeningBalance) {
    write_postings({nd, nk, gsum, dv}, {"401||7|" + year + "-01-15", "401||5|" + year + "-03-10",
                                        "|401|2|" + year + "-03-11", "491||9|" + year + "-03-11"});
    EXPECT_THAT(filled(), ElementsAre("310|7|5|0|2|0"));
}

// An off-balance account is kept by single entries: a record that names an account on the other side as well, in
// January or later, is no receipt or disposal of either line.
TEST_F(AssetsFiller, AnOffBalanceRecordWithTwoAccountsCountsOnNoLine) {
    write_postings({nd, nk, gsum, dv}, {"401||7|" + year + "-01-15", "401|402|5|" + year + "-03-10",
                                        "402|401|3|" + year + "-01-20", "|402|2|" + year + "-03-11"});
    EXPECT_THAT(filled(), ElementsAre("310|7|0|0|0|0", "320|0|0|0|2|0"));
}

}  // namespace
}  // namespace zelmina
