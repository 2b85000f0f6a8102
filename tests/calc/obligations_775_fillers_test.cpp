// The fillers of sections 1 and 2 of 0503775: what the rules of the 0503738 scheme gather into its columns of
// obligations less what they gather into its column of execution, code by code.

#include "calc/filler_fixture.h"

namespace zelmina {
namespace {

using namespace post;

constexpr TextColumn kodbk{u"kodbk"}, inn{u"inn_775"}, arisen{u"c3"};

const Columns entry{nd,   nk,    gsum, dv,  adm,  rasdr, cst,   cstv,    st,      adm1, rasdr1,
                    cst1, cstv1, st1,  ist, ist1, inn_d, inn_k, n_org_d, n_org_k, prik};
const std::string year = std::to_string(ZELMINA_YEAR);

// Both sides carry the code and the counterparty, as the accounting programs write them.
std::string posting(const std::string& debit, const std::string& credit, const std::string& amount,
                    const std::string& date, const std::string& name) {
    const std::string code = "901|0702|0110100590|244|226";
    const std::string party = name.empty() ? "|" : "7701000001|7701000001";
    return debit + "|" + credit + "|" + amount + "|" + year + "-" + date + "|" + code + "|" + code + "|||" + party +
           "|" + name + "|" + name + "|33";
}

// Column 6 takes the obligations accepted on the credit of 502 11, column 8 the monetary ones on the credit of 302,
// column 9 what was paid from the debit of 302 26.
class ObligationFillers775 : public FromPostings {
protected:
    ObligationFillers775() {
        put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ГМЗ"});
        put(u"templ738",
            {col::rasdel, TextColumn(u"chet6"), IntColumn(u"kk6"), TextColumn(u"chet8"), IntColumn(u"kk8"),
             TextColumn(u"chet9"), IntColumn(u"dd9")},
            {"2|050211000|1|302|1|30226,30225|1"});
    }
};

TEST_F(ObligationFillers775, WhatIsLeftOfEachCodeIsAnObligationOfTheLastCounterparty) {
    write_postings(entry, {
                              posting("450610226", "450211226", "1000", "02-05", "Альфа"),
                              posting("450212226", "430226730", "700", "03-05", "Альфа"),
                              posting("430226830", "420111610", "400", "03-20", "Бета"),
                              // settled through 304 06, or of another kind: neither counts
                              posting("430406226", "450211226", "5000", "03-01", "Гамма"),
                              posting("550610226", "550211226", "6000", "03-01", "Гамма"),
                          });
    const Columns shown{col::rasdel, col::chet, kodbk, col::c[2], arisen, col::k_name};
    EXPECT_THAT(lines_of(calculate("g1_775").rows, shown),
                ElementsAre("2|450211226|90100000000000000244|600|02" + year + "|Альфа"));
    EXPECT_THAT(lines_of(calculate("g2_775").rows, shown),
                ElementsAre("2|450212226|90100000000000000244|300|03" + year + "|Бета"));
}

// Paid as much as was accepted: nothing is left, and the month's report is emptied; a month without postings leaves
// the report as it was.
TEST_F(ObligationFillers775, ACodePaidInFullLeavesNoRow) {
    write_postings(entry, {posting("450610226", "450211226", "400", "03-05", "Альфа"),
                           posting("430226830", "420111610", "400", "03-20", "Альфа")});
    const Calculation paid = calculate("g1_775");
    EXPECT_EQ(paid.end, Calculation::End::emptied);
    EXPECT_TRUE(paid.rows.empty());

    write_postings(entry, {});
    EXPECT_EQ(calculate("g1_775").end, Calculation::End::unchanged);
}

}  // namespace
}  // namespace zelmina
