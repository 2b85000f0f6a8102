// The fillers of 0503775: what the rules of the 0503738 scheme gather into its columns of obligations less what they
// gather into its column of execution, code by code (sections 1 and 2); the obligations taken beyond the plan
// (section 3); and what was put to competitive procurement against what the contracts took (section 4).

#include "calc/filler_fixture.h"

namespace zelmina {
namespace {

using namespace post;

constexpr TextColumn kodbk{u"kodbk"}, arisen{u"c3"}, inn{u"inn_775"};

const Columns entry{nd,   nk,    gsum, dv,  adm,  rasdr, cst,   cstv,    st,      adm1, rasdr1,
                    cst1, cstv1, st1,  ist, ist1, inn_d, inn_k, n_org_d, n_org_k, prik};
// The file of a program that marks money returned of last years' receivables.
const Columns current_entry = entry + Columns{col_p1};
const std::string year = std::to_string(ZELMINA_YEAR);

// Both sides carry the code and the counterparty, as the accounting programs write them.
std::string posting(const std::string& debit, const std::string& credit, const std::string& amount,
                    const std::string& date, const std::string& name) {
    const std::string code = "901|0702|0110100590|244|226";
    const std::string party = name.empty() ? "|" : "7701000001|7701000001";
    return debit + "|" + credit + "|" + amount + "|" + year + "-" + date + "|" + code + "|" + code + "|||" + party +
           "|" + name + "|" + name + "|33|";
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
    write_postings(current_entry, {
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

// The last posting in the file names and dates a code's obligation, though another of its counterparties comes later
// in the alphabet and its date is the later one.
TEST_F(ObligationFillers775, TheLastPostingInTheFileNamesTheObligation) {
    const Columns shown{col::rasdel, col::chet, col::c[2], arisen, col::k_name};
    const struct {
        const char* table;
        std::string credit, expected;
    } sections[] = {{"g1_775", "450211226", "2|450211226|1500|02" + year + "|Альфа"},
                    {"g2_775", "430226730", "2|450212226|1500|02" + year + "|Альфа"}};
    for (const auto& [table, credit, expected] : sections) {
        write_postings(current_entry, {posting("450610226", credit, "1000", "03-25", "Бета"),
                                       posting("450610226", credit, "500", "02-10", "Альфа")});
        EXPECT_THAT(lines_of(calculate(table).rows, shown), ElementsAre(expected)) << table;
    }
}

// A line's condition reads the pooled row's codes, the factors of its column and its amounts, and the calculation's
// own values: the kind's digit, the month, the year, the INN and the text of 304 06. What it refuses is not paid.
TEST_F(ObligationFillers775, ConditionsReadTheRowsCodesAndTheCalculationsValues) {
    write_postings(current_entry, {posting("450610226", "450211226", "1000", "02-05", "Альфа"),
                                   posting("450212226", "430226730", "700", "03-05", "Альфа"),
                                   posting("430226830", "420111610", "400", "03-20", "Бета")});
    // A condition holds a hundred characters.
    const std::string calculation =
        "left(nd,1)=vvi and grmes='03' and cur_mon=3 and cur_inn='7700000001' and len(grgod1)=4";
    const std::string codes = "!r30406$nk and ved='901' and rasd='0702' and cst='0110100590' and vid='244'";
    const std::string column = "eco_st='226' and dd=1 and kk=0 and c9=400 and cur_plat='ГМЗ' and cur_org=1";
    const struct {
        std::string condition;
        const char* unexecuted;  // section 1: 1000 taken
        const char* unpaid;      // section 2: 700 taken
    } cases[] = {
        {calculation, "600", "300"},   {codes, "600", "300"},           {column, "600", "300"},
        {"grmes='04'", "1000", "700"}, {"eco_st='225'", "1000", "700"},
    };
    const Columns shown{col::rasdel, col::chet, col::c[2]};
    for (const auto& one : cases) {
        put(u"templ738",
            {col::rasdel, TextColumn(u"chet6"), IntColumn(u"kk6"), TextColumn(u"chet8"), IntColumn(u"kk8"),
             TextColumn(u"chet9"), IntColumn(u"dd9"), TextColumn(u"usl9d")},
            {"2|050211000|1|302|1|30226,30225|1|" + one.condition});
        EXPECT_THAT(lines_of(calculate("g1_775").rows, shown),
                    ElementsAre(std::string("2|450211226|") + one.unexecuted))
            << one.condition;
        EXPECT_THAT(lines_of(calculate("g2_775").rows, shown), ElementsAre(std::string("2|450212226|") + one.unpaid))
            << one.condition;
    }
}

// Section 1 asks the report's kind of support of the account that a rule matches, section 2 of the debit account in
// every rule. A payment of section 2 needs no credit account, and what it pays beyond the obligations stays, below
// zero; section 1 takes no payment without one.
TEST_F(ObligationFillers775, EachSectionTestsTheKindAndTheOtherAccountOfAPostingItsOwnWay) {
    write_postings(current_entry, {
                                      // accepted on our kind's credit against another kind's debit
                                      posting("550610226", "450211226", "1000", "03-05", "Альфа"),
                                      // a monetary obligation of our kind's credit against another kind's debit
                                      posting("550212226", "430226730", "700", "03-06", "Альфа"),
                                      // a payment without a credit account
                                      posting("430226830", "", "400", "03-20", "Бета"),
                                  });
    const Columns shown{col::rasdel, col::chet, col::c[2], col::k_name};
    EXPECT_THAT(lines_of(calculate("g1_775").rows, shown), ElementsAre("2|450211226|1000|Альфа"));
    EXPECT_THAT(lines_of(calculate("g2_775").rows, shown), ElementsAre("2|450212226|-400|Бета"));
}

// Bonds bought out of cash are paid under kind "000", no expense: without an obligation their payment leaves no
// obligation below zero, in either section, beside a code that was accepted and not paid.
TEST_F(ObligationFillers775, BondsBoughtTakeNoObligation) {
    put(u"templ738",
        {col::rasdel, TextColumn(u"chet6"), IntColumn(u"kk6"), TextColumn(u"chet8"), IntColumn(u"kk8"),
         TextColumn(u"chet9"), IntColumn(u"dd9"), IntColumn(u"kk9")},
        {"2|050211000|1|302|1|20111|-1|1"});
    const std::string bonds = "420421520|420111610|30000|" + year +
                              "-10-15|901|0000|0000000000|000|520|901|||||01060100000000520|01050201000000610|"
                              "9801000224||Банк||33|";
    write_postings(current_entry, {posting("450610226", "450211226", "1000", "10-05", "Альфа"), bonds});
    const Columns shown{col::rasdel, col::chet, kodbk, col::c[2]};
    EXPECT_THAT(lines_of(calculate("g1_775").rows, shown), ElementsAre("2|450211226|90100000000000000244|1000"));
    EXPECT_EQ(calculate("g2_775").end, Calculation::End::emptied);
}

// Paid as much as was accepted: nothing is left, and the month's report is emptied without being said to be
// calculated; a month without postings leaves the report as it was.
TEST_F(ObligationFillers775, ACodePaidInFullLeavesNoRow) {
    write_postings(current_entry, {posting("450610226", "450211226", "400", "03-05", "Альфа"),
                                   posting("430226830", "420111610", "400", "03-20", "Альфа")});
    const Calculation paid = calculate("g1_775");
    EXPECT_EQ(paid.end, Calculation::End::emptied);
    EXPECT_TRUE(paid.rows.empty());
    EXPECT_THAT(dialogs.notices, testing::Each(testing::Not(testing::HasSubstr("выполнен."))));

    write_postings(current_entry, {posting("450610226", "450211226", "1000", "03-05", "Альфа"),
                                   posting("430226830", "420111610", "400", "03-20", "Альфа")});
    EXPECT_EQ(calculate("g1_775").rows.size(), 1u);
    EXPECT_THAT(dialogs.notices, testing::Contains(testing::HasSubstr("выполнен.")));

    write_postings(current_entry, {});
    EXPECT_EQ(calculate("g1_775").end, Calculation::End::unchanged);
}

// Two codes that differ only in their target article come to one BK code: of one month and counterparty, what one
// owes and the other overpaid make one obligation, here 1000 - 1000, and nothing is left to report.
TEST_F(ObligationFillers775, CodesOfOneObligationThatCancelOutLeaveNoRow) {
    const auto other_article = [](std::string line) {
        for (std::size_t at = line.find("0110100590"); at != std::string::npos; at = line.find("0110100590", at)) {
            line.replace(at, 10, "0110100600");
        }
        return line;
    };
    const std::string taken = posting("450610226", "450211226", "1000", "03-05", "Альфа");
    const std::string paid = other_article(posting("430226830", "420111610", "1000", "03-20", "Альфа"));
    write_postings(current_entry, {taken, paid});
    const Calculation cancelled = calculate("g1_775");
    EXPECT_EQ(cancelled.end, Calculation::End::emptied);
    EXPECT_TRUE(cancelled.rows.empty());

    // Paid 400 of it, 600 is left on the one code that the two make.
    write_postings(current_entry, {taken, other_article(posting("430226830", "420111610", "400", "03-20", "Альфа"))});
    EXPECT_THAT(lines_of(calculate("g1_775").rows, {col::rasdel, col::chet, kodbk, col::c[2], arisen}),
                ElementsAre("2|450211226|90100000000000000244|600|03" + year));
}

// The file of an accounting program too old to mark money returned of last years' receivables is not read: the
// report keeps its rows.
TEST_F(ObligationFillers775, AnOldTurnoverFileLeavesSections1And2AsTheyWere) {
    const std::string taken = posting("450610226", "450211226", "1000", "03-05", "Альфа");
    write_postings(entry, {taken.substr(0, taken.size() - 1)});
    for (const char* table : {"g1_775", "g2_775"}) {
        dialogs.messages.clear();
        dialogs.notices.clear();
        EXPECT_EQ(calculate(table).end, Calculation::End::unchanged) << table;
        EXPECT_THAT(dialogs.messages, testing::Contains(testing::HasSubstr("Версия по бухгалтерскому учету устарела")))
            << table;
        EXPECT_THAT(dialogs.notices, testing::Not(testing::Contains(testing::HasSubstr("выполнен")))) << table;
    }
}

// A turnover file without a posting of the organisation in the month calculates nothing and says so: the sections
// keep their rows, and the calculation is not said to be done.
TEST_F(ObligationFillers775, AMonthWithoutPostingsLeavesTheSectionsAsTheyWere) {
    write_postings(current_entry + Columns{mes}, {posting("450610226", "450211226", "1000", "04-05", "Альфа") + "|04"});
    for (const char* table : {"g1_775", "g2_775", "g3_775", "g4_775"}) {
        dialogs.notices.clear();
        EXPECT_EQ(calculate(table).end, Calculation::End::unchanged) << table;
        EXPECT_THAT(dialogs.notices, testing::Not(testing::Contains(testing::HasSubstr("выполнен")))) << table;
    }
}

// An institution's own income is kept under either instruction. Postings of the month under instruction 191 alone
// are postings all the same, which no rule reads: sections 1 to 3 are emptied, as section 4 is, and keep no
// obligation of an earlier calculation.
TEST_F(ObligationFillers775, AMonthOfInstruction191AloneEmptiesTheSections) {
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ПДД"});
    const std::vector<std::string> month = {posting("250610226", "250211226", "1000", "03-05", "Альфа"),
                                            posting("250212226", "230226730", "700", "03-06", "Альфа")};
    const Columns shown{col::rasdel, col::chet, col::c[2]};
    write_postings(current_entry, month);
    EXPECT_THAT(lines_of(calculate("g1_775").rows, shown), ElementsAre("2|250211226|1000"));
    EXPECT_THAT(lines_of(calculate("g2_775").rows, shown), ElementsAre("2|250212226|700"));
    EXPECT_THAT(lines_of(calculate("g3_775").rows.filter(equals(col::rasdel, 2)), shown),
                ElementsAre("2|250211226|1000"));

    std::vector<std::string> closing = month;
    for (std::string& line : closing) line.replace(line.size() - 3, 2, "191");
    write_postings(current_entry, closing);
    for (const char* table : {"g1_775", "g2_775", "g3_775"}) {
        const Calculation closed = calculate(table);
        EXPECT_EQ(closed.end, Calculation::End::emptied) << table;
        EXPECT_TRUE(closed.rows.empty()) << table;
    }
}

// Sources of financing: section 1 nets what a source took on the credit of 503 11 (column 6) against what its debit
// paid from 201 11 (column 9), section 2 the credit of 503 12, read by the long form of its column 8, against the
// same payment. A row is the source part's account with the source's KOSGU, its code seventeen zeros and that KOSGU;
// the last row of the pool, the credit's, dates and names it. What section 2 reads on a credit must be of the
// report's kind of support on both sides: a source taken on another kind's 503 12 adds nothing. A rule of expenses
// whose column-8 account is not of three characters reads nothing.
TEST_F(ObligationFillers775, SourcesNetUnderTheirPartsAccountAndKosgu) {
    put(u"templ775", {IntColumn(u"rasdeln"), col::rasdel, col::chet},
        {"1|2|050211000", "1|3|050311000", "2|2|050212000", "2|3|050312000"});
    put(u"templ738",
        {col::rasdel, TextColumn(u"chet6"), IntColumn(u"kk6"), TextColumn(u"chet8"), IntColumn(u"kk8"),
         TextColumn(u"chet9"), IntColumn(u"dd9")},
        {"3|050311000|1|050312000|1|020111000|1", "2|||05021|1||"});
    const std::string source = "901|||||901|||||01050201000000510|01050201000000510|";
    write_postings(current_entry,
                   {"440110172|450311510|1000|" + year + "-03-05|" + source + "7701000009|7701000001|Дебет|Альфа|33|",
                    "440110172|450312510|800|" + year + "-03-06|" + source + "7701000009|7701000001|Дебет|Альфа|33|",
                    "420111510|440110172|300|" + year + "-02-20|" + source + "7701000002|7701000009|Бета|Кредит|33|",
                    "440110172|550312510|900|" + year + "-03-08|" + source + "7701000009|7701000003|Дебет|Гамма|33|",
                    "440110172|450212226|50|" + year + "-03-07|" +
                        "901|0702|0110100590|244|226|901|0702|"
                        "0110100590|244|226|||7701000009|7701000001|Дебет|"
                        "Альфа|33|"});
    const Columns shown{col::rasdel, col::chet, kodbk, col::c[2], arisen, inn, col::k_name};
    EXPECT_THAT(lines_of(calculate("g1_775").rows, shown),
                ElementsAre("3|450311510|00000000000000000510|700|03" + year + "|7701000001|Альфа"));
    EXPECT_THAT(lines_of(calculate("g2_775").rows, shown),
                ElementsAre("3|450312510|00000000000000000510|500|03" + year + "|7701000001|Альфа"));
}

// Sections 3 and 4 read the plan and the obligations taken (columns 4 and 6), and what was put to competition and
// what its contracts took (columns 5 and 7, the second from 502 17 to 502 11).
class AmountFillers775 : public ObligationFillers775 {
protected:
    AmountFillers775() {
        put(u"templ738",
            {col::rasdel, TextColumn(u"chet4"), IntColumn(u"dd4"), TextColumn(u"chet5"), IntColumn(u"kk5"),
             TextColumn(u"chet6"), IntColumn(u"kk6"), TextColumn(u"chet7d"), TextColumn(u"chet7k"), IntColumn(u"dd7")},
            {"2|050410000|1|050217000|1|050211000|1|050217000|050211000|1",
             "3|050410000|1|050217000|1|050211000|1|050217000|050211000|1"});
    }
    // A posting of an expense code with the kind and KOSGU given, in this year's month and day.
    static std::string coded(const std::string& debit, const std::string& credit, const std::string& amount,
                             const std::string& date, const std::string& kind, const std::string& kosgu) {
        const std::string code = "901|0801|0220100590|" + kind + "|" + kosgu;
        return debit + "|" + credit + "|" + amount + "|" + year + "-" + date + "|" + code + "|" + code + "|||||||33|";
    }
    static std::string source(const std::string& debit, const std::string& credit, const std::string& amount,
                              const std::string& code) {
        return debit + "|" + credit + "|" + amount + "|" + year + "-03-01|901|||||901|||||" + code + "|" + code +
               "|||||33|";
    }
    const Columns with_return = entry + Columns{col_p1};
};

// Each code's obligations are netted against its plan; only what lies above it is reported, dated by the code's last
// posting when the credit's obligations are read first and the debit's plan last. Postings through 304 06 or of
// another kind of support do not count.
TEST_F(AmountFillers775, Section3TakesWhatEachCodeTookBeyondItsPlan) {
    write_postings(with_return, {
                                    coded("450410226", "450610226", "1000", "02-01", "244", "226"),
                                    coded("450610226", "450211226", "700", "03-05", "244", "226"),
                                    coded("450610226", "450211226", "500", "04-10", "244", "226"),
                                    coded("450610295", "450211295", "37500", "12-10", "853", "295"),
                                    coded("450410223", "450610223", "300", "01-01", "247", "223"),
                                    coded("450610223", "450211223", "300", "05-01", "247", "223"),
                                    coded("430406226", "450211226", "5000", "03-01", "244", "226"),
                                    coded("550610226", "550211226", "6000", "03-01", "244", "226"),
                                });
    EXPECT_THAT(lines_of(calculate("g3_775").rows, {col::rasdel, col::chet, kodbk, col::c[2], TextColumn(u"c5")}),
                ElementsAre("2|450211226|90100000000000000244|200|02" + year,
                            "2|450211295|90100000000000000853|37500|12" + year, "3|450211000||0|"));

    // Within the plan nothing is reported, and the month's report is emptied; no postings leave it as it was.
    write_postings(with_return, {coded("450410226", "450610226", "1000", "02-01", "244", "226"),
                                 coded("450610226", "450211226", "1000", "03-05", "244", "226")});
    EXPECT_EQ(calculate("g3_775").end, Calculation::End::emptied);
    write_postings(with_return, {});
    EXPECT_EQ(calculate("g3_775").end, Calculation::End::unchanged);
}

// Two code sets that come to one account and one code are netted each on its own where their months of origin differ:
// the second, within its plan, gives nothing. Of one month they are added together first, and its shortfall lowers
// what the first took above its plan: 300 + 50 - 100 - 80.
TEST_F(AmountFillers775, Section3NetsEachMonthOfOriginApart) {
    const auto other_article = [](std::string line) {
        for (std::size_t at = line.find("0220100590"); at != std::string::npos; at = line.find("0220100590", at)) {
            line.replace(at, 10, "0220100600");
        }
        return line;
    };
    const struct {
        const char* second_dates[2];  // of its obligations and of its plan
        std::string expected;
    } cases[] = {
        {{"05-01", "05-02"}, "2|450211226|90100000000000000244|200|03" + year},
        {{"03-10", "03-20"}, "2|450211226|90100000000000000244|170|03" + year},
    };
    for (const auto& [second_dates, expected] : cases) {
        write_postings(with_return,
                       {coded("450610226", "450211226", "300", "03-05", "244", "226"),
                        coded("450410226", "450610226", "100", "03-01", "244", "226"),
                        other_article(coded("450610226", "450211226", "50", second_dates[0], "244", "226")),
                        other_article(coded("450410226", "450610226", "80", second_dates[1], "244", "226"))});
        EXPECT_THAT(lines_of(calculate("g3_775").rows.filter(equals(col::rasdel, 2)),
                             {col::rasdel, col::chet, kodbk, col::c[2], TextColumn(u"c5")}),
                    ElementsAre(expected))
            << second_dates[0];
    }
}

// Sources are told apart by their source code, expenses stand in for an empty part.
TEST_F(AmountFillers775, Section3TellsSourcesApartByTheirCode) {
    write_postings(with_return, {source("450610000", "450211000", "100", "01050201100000610"),
                                 source("450610000", "450211000", "40", "01050201100000510")});
    EXPECT_THAT(
        lines_of(calculate("g3_775").rows, {col::rasdel, col::chet, kodbk, col::c[2]}),
        ElementsAre("3|450211510|00000000000000000510|40", "3|450211610|00000000000000000610|100", "2|450211000||0"));
}

// Column 2 is what the notices put out on the credit of 502 17 (its debit counts with the factor it has, none),
// column 3 what the contracts moved from 502 17 to 502 11; the saving is the user's. A notice whose credit is of
// another kind of support, or whose debit goes through 304 06, does not count.
TEST_F(AmountFillers775, Section4SetsWhatWasPutToCompetitionAgainstTheContracts) {
    write_postings(with_return, {
                                    coded("450610310", "450217310", "200000", "12-01", "244", "310"),
                                    coded("450217310", "450211310", "184000.50", "12-15", "244", "310"),
                                    coded("450217310", "450610310", "15999.50", "12-15", "244", "310"),
                                    coded("450610310", "550217310", "900", "12-01", "244", "310"),
                                    coded("430406310", "450217310", "700", "12-01", "244", "310"),
                                });
    EXPECT_THAT(lines_of(calculate("g4_775").rows, {col::rasdel, col::chet, kodbk, col::c[2], col::c[3], col::c[4]}),
                ElementsAre("2|450217310|90100000000000000244|200000|184000.5|0", "3|450217000||0|0|0"));
}

// A posting without an instruction counts as one of 33. Postings of the month that no rule reads empty the report.
TEST_F(AmountFillers775, Section4TakesPostingsWithoutInstructionAndEmptiesAMonthThatNoRuleReads) {
    std::string untagged = coded("450610310", "450217310", "200", "12-02", "244", "310");
    untagged.replace(untagged.size() - 3, 2, "");
    write_postings(with_return, {coded("450610310", "450217310", "1000", "12-01", "244", "310"), untagged});
    EXPECT_THAT(lines_of(calculate("g4_775").rows, {col::rasdel, col::chet, col::c[2], col::c[3]}),
                ElementsAre("2|450217310|1200|0", "3|450217000|0|0"));

    write_postings(with_return, {coded("450610310", "450211310", "1000", "12-01", "244", "310")});
    const Calculation unread = calculate("g4_775");
    EXPECT_EQ(unread.end, Calculation::End::emptied);
    EXPECT_TRUE(unread.rows.empty());

    // Postings of the month under instruction 191 alone are postings all the same, and no rule reads them: an
    // institution's own income is kept under either instruction.
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ПДД"});
    write_postings(with_return, {coded("250610310", "250217310", "1000", "12-01", "244", "310")});
    ASSERT_THAT(lines_of(calculate("g4_775").rows, {col::rasdel, col::chet, col::c[2]}),
                ElementsAre("2|250217310|1000", "3|250217000|0"));
    std::string closing = coded("250610310", "250217310", "1000", "12-31", "244", "310");
    closing.replace(closing.size() - 3, 2, "191");
    write_postings(with_return, {closing});
    const Calculation closed = calculate("g4_775");
    EXPECT_EQ(closed.end, Calculation::End::emptied);
    EXPECT_TRUE(closed.rows.empty());
}

// Sources come under the account of expenses with the KOSGU of their code: column 2 from the credit of 502 17, column
// 3 from 502 17 to 502 11 when both sides name their source. A part without rows stands in an empty row.
TEST_F(AmountFillers775, Section4TakesSourcesUnderTheAccountOfExpenses) {
    std::string one_sided = source("450217510", "450211510", "250", "01050201000000510");
    one_sided.replace(one_sided.rfind("01050201000000510"), 17, "");
    write_postings(with_return, {source("450610000", "450217510", "1000", "01050201000000510"),
                                 source("450217510", "450211510", "600", "01050201000000510"), one_sided});
    EXPECT_THAT(lines_of(calculate("g4_775").rows, {col::rasdel, col::chet, kodbk, col::c[2], col::c[3]}),
                ElementsAre("3|450217510|00000000000000000510|1000|600", "2|450217000||0|0"));
}

// An accounting program too old to mark money returned of last years' receivables cannot be read.
TEST_F(AmountFillers775, AnOldTurnoverFileIsRefused) {
    const std::string award = coded("450610295", "450211295", "37500", "12-10", "853", "295");
    write_postings(entry, {award.substr(0, award.size() - 1)});
    EXPECT_EQ(calculate("g3_775").end, Calculation::End::unchanged);
    EXPECT_THAT(dialogs.messages, testing::Contains(testing::HasSubstr("Версия по бухгалтерскому учету устарела")));
}

}  // namespace
}  // namespace zelmina
