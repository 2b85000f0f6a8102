// The filler of 0503175: obligations accepted less what was executed, by account, code, counterparty and month.

#include "calc/filler_fixture.h"
#include "calc/postings/readings.h"
#include "calc/postings/rule_matcher.h"

namespace zelmina {
namespace {

using namespace post;

constexpr TextColumn kodbk{u"kodbk"}, inn{u"inn_175"}, arisen{u"c3"};

const Columns entry{nd,     nk,   gsum,  dv,  adm, rasdr, cst,   cstv,  st,      adm1,
                    rasdr1, cst1, cstv1, st1, ist, ist1,  inn_d, inn_k, n_org_d, n_org_k};
const std::string year = std::to_string(ZELMINA_YEAR), last_year = std::to_string(ZELMINA_YEAR - 1);

// Both sides carry the code and the counterparty, as the accounting programs write them.
std::string expense(const std::string& debit, const std::string& credit, const std::string& amount,
                    const std::string& date, const std::string& inn, const std::string& name) {
    const std::string code = "901|0702|0110100590|244|226";
    const std::string day = date.size() == 10 ? date : year + "-" + date;  // of this year, unless it says
    return debit + "|" + credit + "|" + amount + "|" + day + "|" + code + "|" + code + "|||" + inn + "|" + inn + "|" +
           name + "|" + name;
}
std::string source(const std::string& debit, const std::string& credit, const std::string& amount,
                   const std::string& date) {
    return debit + "|" + credit + "|" + amount + "|" + year + "-" + date + "|901|||||901|||||" +
           "01020000050000810|01020000050000810|9801000224|9801000224|Банк|Банк";
}

class ObligationFillers : public FromPostings {};

TEST_F(ObligationFillers, WhatWasExecutedSettlesTheEarliestObligationsOfTheCounterparty) {
    write_postings(entry, {
                              expense("150113226", "150211226", "1000", "03-05", "7701000001", "Альфа"),
                              expense("130226830", "130405226", "400", "03-20", "7701000001", "Альфа"),
                              expense("150113226", "150211226", "300", "02-10", "7701000002", "Бета"),
                              expense("150113226", "150211226", "50", "03-11", "7701000002", "Бета"),
                              expense("130226830", "130405226", "320", "03-25", "7701000002", "Бета"),
                              // paid in full: nothing is left
                              expense("150113226", "150211226", "75", "01-15", "7701000003", "Гамма"),
                              expense("130226830", "130405226", "75", "03-15", "7701000003", "Гамма"),
                              // a loan to repay, under its whole source code
                              source("150313810", "150211810", "900", "03-16"),
                              source("130113810", "130405810", "600", "03-30"),
                          });
    const Columns shown{col::rasdel, col::chet, kodbk, col::c[2], arisen, inn, col::k_name};
    EXPECT_THAT(lines_of(calculate("g1_175").rows.sorted_by({col::rasdel, inn}), shown),
                ElementsAre("2|150211226|90107020110100590244|600|03" + year + "|7701000001|Альфа",
                            "2|150211226|90107020110100590244|30|03" + year + "|7701000002|Бета",
                            "3|150211810|90101020000050000810|300|03" + year + "|9801000224|Банк"));
}

// Sections 1 and 2 of one calculation share what the rules give them, each with its own accounts and column of
// accepted obligations; but a condition that reads the account sees it as its own section makes it.
TEST_F(ObligationFillers, SectionsOfOneCalculationKeepTheirOwnAccountsAndConditions) {
    write_postings(entry, {
                              expense("150113226", "150211226", "1000", "03-05", "7701000001", "Альфа"),
                              expense("150211226", "150212226", "700", "03-10", "7701000001", "Альфа"),
                              expense("130226830", "130405226", "400", "03-20", "7701000001", "Альфа"),
                          });
    const Columns shown{col::chet, col::c[2]};
    const struct {
        std::string condition;
        std::string first, second;
    } cases[] = {
        {"", "150211226|600", "150212226|300"},
        {"subs(chet,1,6)='150211'", "150211226|600", "150212226|700"},
    };
    for (const auto& with : cases) {
        put(u"ndnk", {bch, dk, IntColumn(u"f1282"), TextColumn(u"u1282")},
            {"050211|к|7", "050212|к|9", "030405|к|10|" + with.condition});
        const TurnoverReadings once;
        EXPECT_THAT(lines_of(calculate("g1_175").rows, shown), ElementsAre(with.first)) << with.condition;
        EXPECT_THAT(lines_of(calculate("g2_175").rows, shown), ElementsAre(with.second)) << with.condition;
    }
}

// A condition of sections 1 and 2 that reads the amount sees what the postings of one obligation and month come to,
// beside a rule without a condition that adds each posting.
TEST_F(ObligationFillers, AConditionSeesTheSumOfAnObligationsMonth) {
    put(u"ndnk", {bch, dk, IntColumn(u"f1282"), TextColumn(u"u1282")}, {"050211|к|7", "030405|к|10|gsum>500"});
    write_postings(entry, {
                              expense("150113226", "150211226", "1000", "02-05", "7701000001", "Альфа"),
                              expense("130226830", "130405226", "300", "03-20", "7701000001", "Альфа"),
                              expense("130226830", "130405226", "400", "03-22", "7701000001", "Альфа"),
                              expense("150113226", "150211226", "200", "03-05", "7701000002", "Бета"),
                              expense("150113226", "150211226", "300", "03-06", "7701000002", "Бета"),
                              expense("130226830", "130405226", "450", "03-25", "7701000002", "Бета"),
                          });
    EXPECT_THAT(lines_of(calculate("g1_175").rows.sorted_by({inn}), {col::c[2], arisen, inn}),
                ElementsAre("300|02" + year + "|7701000001", "500|03" + year + "|7701000002"));
}

// A scheme that gives every code the administrator "000" makes one obligation of those of one account, code,
// counterparty and month that the postings keep under different administrators; without it they stay apart.
TEST_F(ObligationFillers, TheSchemesAdministratorMakesOneObligationOfTheAdministratorsOwn) {
    std::string other = expense("150113226", "150211226", "500", "03-07", "7701000001", "Альфа");
    for (const std::size_t at : {other.find("|901|"), other.rfind("|901|")}) other.replace(at, 5, "|000|");
    write_postings(entry, {expense("150113226", "150211226", "1000", "03-05", "7701000001", "Альфа"), other});
    const Columns shown{col::rasdel, col::chet, kodbk, col::c[2], arisen, inn};
    EXPECT_THAT(lines_of(calculate("g1_175").rows.sorted_by({kodbk}), shown),
                ElementsAre("2|150211226|00007020110100590244|500|03" + year + "|7701000001",
                            "2|150211226|90107020110100590244|1000|03" + year + "|7701000001"));

    const Columns scheme{IntColumn(u"rasdeln"), col::rasdel, col::chet, FlagColumn(u"voc_adm")};
    put(u"templ75", scheme, {"1|2|150211000|F", "1|3|150211000|F", "2|2|150212000|F", "2|3|150212000|F"});
    EXPECT_THAT(lines_of(calculate("g1_175").rows, shown),
                ElementsAre("2|150211226|00007020110100590244|1500|03" + year + "|7701000001"));
}

// A posting that carries an expense code on its debit side is of the debit side's administrator, as in 0503128,
// also where a rule of the credit side takes it: the control then finds the obligations under the codes of 0503128.
TEST_F(ObligationFillers, AnObligationIsOfTheAdministratorOfTheDebitSidesCode) {
    const auto posting = [](const std::string& debit, const std::string& credit, const std::string& amount,
                            const std::string& date) {
        std::string made = expense(debit, credit, amount, date, "7701000001", "Альфа");
        made.replace(made.rfind("|901|"), 5, "|902|");  // the credit side's administrator
        return made;
    };
    const struct {
        std::string table;
        Lines postings;
        std::string line;
    } cases[] = {
        {"g1_175", {posting("150113226", "150211226", "1000", "03-05")}, "2|150211226|90107020110100590244|1000"},
        {"g4_175",
         {posting("150113226", "150217226", "1030", "02-01"), posting("150217226", "150211226", "1000", "02-20")},
         "2|150217226|90107020110100590244|1030"},
    };
    for (const auto& with : cases) {
        write_postings(entry, with.postings);
        const TurnoverReadings once;
        EXPECT_THAT(
            lines_of(calculate(QString::fromStdString(with.table)).rows, {col::rasdel, col::chet, kodbk, col::c[2]}),
            ElementsAre(with.line))
            << with.table;
    }
}

// Section 3: what was being accepted beyond the appropriations. The rows of an account take its earliest month,
// which December of last year is, although "012026" would come first as text.
TEST_F(ObligationFillers, AnExcessIsDatedByTheEarliestMonthOfItsAccount) {
    put(u"kras_128", {col::org_id, col::month_n, col::c[4]}, {"1|3|1"});
    write_postings(entry, {
                              expense("150311226", "150313226", "100", last_year + "-12-10", "", ""),
                              expense("150113226", "150217226", "130", "01-05", "", ""),
                              // within its appropriations: nothing is left
                              expense("150311221", "150313221", "50", "01-10", "", ""),
                              expense("150113221", "150217221", "50", "02-05", "", ""),
                          });
    EXPECT_THAT(lines_of(calculate("g3_175").rows, {col::rasdel, col::chet, kodbk, col::c[2], TextColumn(u"c5")}),
                ElementsAre("2|150211226|90107020110100590244|30|12" + last_year));
}

// Section 3 takes the months of all candidates of an account: also of a rule of another column, which adds nothing,
// but not of a posting whose rule's condition fails; a condition sees the sum of its account, code and month.
TEST_F(ObligationFillers, AnExcessTakesTheMonthsOfEveryCandidateThatPasses) {
    put(u"kras_128", {col::org_id, col::month_n, col::c[4]}, {"1|3|1"});
    put(u"ndnk", {bch, dk, IntColumn(u"f1282"), TextColumn(u"u1282")},
        {"050313|к|4", "050217|к|6", "050211|к|7", "050219|к|6|gsum>100"});
    write_postings(entry, {
                              expense("150311226", "150313226", "100", "02-10", "", ""),  // appropriated
                              expense("150113226", "150217226", "130", "03-05", "", ""),  // accepted
                              expense("150113226", "150211226", "10", "01-20", "", ""),   // column 7: its month
                              expense("150113226", "150219226", "150", "03-07", "", ""),  // 150 and 50: 200 > 100
                              expense("150113226", "150219226", "50", "03-28", "", ""),
                              expense("150113226", "150219226", "60", last_year + "-12-10", "", ""),  // 60 fails
                          });
    EXPECT_THAT(lines_of(calculate("g3_175").rows, {col::rasdel, col::chet, col::c[2], TextColumn(u"c5")}),
                ElementsAre("2|150211226|230|01" + year));
}

// Section 3 weighs the obligations against the appropriations, or against the limits where the saved 0503128 has no
// appropriations at all; a rule of a negative value takes back what it matches. Accepted 130 less 20 taken back is
// 110: beyond the limits of 100 by 10, within the appropriations of 500. The line takes the account's earliest month,
// that of its limits.
TEST_F(ObligationFillers, AnExcessIsWeighedAgainstTheLimitsWhereThereAreNoAppropriations) {
    put(u"ndnk", {bch, dk, IntColumn(u"f1282")}, {"050313|к|4", "050315|к|5", "050217|к|6", "050217|д|-6"});
    write_postings(entry, {
                              expense("150311226", "150313226", "500", "01-10", "", ""),
                              expense("150311226", "150315226", "100", "01-10", "", ""),
                              expense("150113226", "150217226", "130", "02-05", "", ""),
                              expense("150217226", "150113226", "20", "03-05", "", ""),
                          });
    const Columns shown{col::rasdel, col::chet, kodbk, col::c[2], col::c[3], col::c[4], TextColumn(u"c5")};
    const struct {
        const char* appropriated;  // column 4 of the saved 0503128
        std::vector<std::string> lines;
    } cases[] = {
        {"0", {"2|150211226|90107020110100590244|10|0|0|01" + year}},
        {"1", {}},
    };
    for (const auto& with : cases) {
        put(u"kras_128", {col::org_id, col::month_n, col::c[4]}, {std::string("1|3|") + with.appropriated});
        const TurnoverReadings once;
        const Calculation calculation = calculate("g3_175");
        EXPECT_THAT(lines_of(calculation.rows, shown), testing::ElementsAreArray(with.lines)) << with.appropriated;
        EXPECT_NE(calculation.end, Calculation::End::unchanged) << "the postings counted";
    }
}

// Section 4: what was put to competition, and what the contract took; the saving written back is not netted away.
TEST_F(ObligationFillers, ACompetitionKeepsWhatItWasPutUpFor) {
    write_postings(entry, {
                              expense("150113226", "150217226", "1030", "02-01", "", ""),
                              expense("150217226", "150211226", "1000", "02-20", "7701000001", "Альфа"),
                              expense("150217226", "150113226", "30", "02-20", "", ""),
                          });
    EXPECT_THAT(lines_of(calculate("g4_175").rows, {col::rasdel, col::chet, kodbk, col::c[2], col::c[3]}),
                ElementsAre("2|150217226|90107020110100590244|1030|1000"));
}

// The kind of support that 0503128 is made for admits a match of a rule by the first digit of the posting's other
// account: with "1", what is put to competition against an account of kind 2 does not count; with "12" it does.
TEST_F(ObligationFillers, TheKindOf0503128AdmitsTheOtherAccountsDigit) {
    write_postings(entry, {
                              expense("150113226", "150217226", "100", "02-01", "", ""),
                              expense("250113226", "150217226", "40", "02-01", "", ""),
                          });
    const struct {
        const char* digits;
        const char* line;
    } cases[] = {{"1", "150217226|100"}, {"12", "150217226|140"}};
    for (const auto& with : cases) {
        put(u"org_vbd", {col::plat_mark, TextColumn(u"vbd"), TextColumn(u"vbdi"), TextColumn(u"ot_form")},
            {std::string("БД|1|") + with.digits + "|0503128,0503175"});
        const TurnoverReadings once;
        EXPECT_THAT(lines_of(calculate("g4_175").rows, {col::chet, col::c[2]}), ElementsAre(with.line)) << with.digits;
    }
}

// Sections 3 and 4 read the rules of column f128 after those of f1282, and whatever their conditions say: here an
// obligation of 130 against an appropriation of 100 in section 3, and the contract's 1000 in section 4.
TEST_F(ObligationFillers, TheRulesOfColumn128CountInSections3And4) {
    put(u"kras_128", {col::org_id, col::month_n, col::c[4]}, {"1|3|1"});
    put(u"ndnk", {bch, dk, IntColumn(u"f1282"), IntColumn(u"f128"), TextColumn(u"u128")},
        {"050313|к|4|0|", "050217|к|6|0|", "050218|к|0|6|gsum>1000000", "050211|к|0|8|gsum>1000000"});
    write_postings(entry, {
                              expense("150311226", "150313226", "100", "02-10", "", ""),
                              expense("150113226", "150218226", "130", "03-05", "", ""),
                          });
    EXPECT_THAT(lines_of(calculate("g3_175").rows, {col::rasdel, col::chet, col::c[2], TextColumn(u"c5")}),
                ElementsAre("2|150211226|30|02" + year));

    write_postings(entry, {
                              expense("150113226", "150217226", "1030", "02-01", "", ""),
                              expense("150217226", "150211226", "1000", "02-20", "7701000001", "Альфа"),
                          });
    EXPECT_THAT(lines_of(calculate("g4_175").rows, {col::chet, col::c[2], col::c[3]}),
                ElementsAre("150217226|1030|1000"));
}

// Section 4 sums the postings without their counterparties, but a rule whose condition reads one still sees it.
TEST_F(ObligationFillers, AConditionStillSeesTheCounterpartyOfAPosting) {
    put(u"ndnk", {bch, dk, IntColumn(u"f1282"), TextColumn(u"u1282")}, {"050217|к|6", "0502112|к|8|n_org_k='Альфа'"});
    write_postings(entry, {
                              expense("150113226", "150217226", "1030", "02-01", "", ""),
                              expense("150217226", "150211226", "1000", "02-20", "7701000001", "Альфа"),
                              expense("150217226", "150211226", "20", "02-21", "7701000002", "Бета"),
                          });
    EXPECT_THAT(lines_of(calculate("g4_175").rows, {col::rasdel, col::chet, kodbk, col::c[2], col::c[3]}),
                ElementsAre("2|150217226|90107020110100590244|1030|1000"));
}

// Sections 1 and 2 count a calculation whose postings only rules of other columns of 0503128 take, though they show
// nothing of them.
TEST_F(ObligationFillers, RulesOfOtherColumnsCountButShowNothing) {
    put(u"ndnk", {bch, dk, IntColumn(u"f1282"), TextColumn(u"u1282")}, {"050217|к|6", "050211|к|8|n_org_k='Альфа'"});
    write_postings(entry, {expense("150113226", "150217226", "1030", "02-01", "", "")});
    EXPECT_EQ(calculate("g1_175").end, Calculation::End::emptied);
}

// A month whose postings the sections read, though no rule takes them, has no obligations: what an earlier
// calculation found goes. Only a month without such postings leaves the report as it was. Sections 1 and 2 read the
// postings with an expense or a source code, section 4 those with an expense code, section 3 every one; none reads
// a posting of the accounts 30406.
TEST_F(ObligationFillers, PostingsThatNoRuleTakesEmptyTheReport) {
    put(u"ndnk", {bch, dk, IntColumn(u"f1282"), TextColumn(u"u1282")}, {"050217|к|6", "050211|к|8|n_org_k='Альфа'"});
    using End = Calculation::End;
    const struct {
        std::string posting;
        End sections_1_and_2, section_3, section_4;
    } cases[] = {
        // a payment under a code, to a counterparty whom the rule's condition does not take
        {expense("150113226", "150211226", "1030", "02-01", "7701000002", "Бета"), End::emptied, End::emptied,
         End::emptied},
        {source("150313810", "150211810", "900", "03-16"), End::emptied, End::emptied, End::unchanged},
        // no code on either side
        {"120111510|130305730|500|" + year + "-03-02||||||||||||||||", End::unchanged, End::emptied, End::unchanged},
        {expense("130406226", "150217226", "1030", "02-01", "", ""), End::unchanged, End::unchanged, End::unchanged},
    };
    for (const auto& with : cases) {
        write_postings(entry, {with.posting});
        const TurnoverReadings once;
        for (const QString& table : {u"g1_175"_s, u"g2_175"_s}) {
            const Calculation calculation = calculate(table);
            EXPECT_EQ(calculation.end, with.sections_1_and_2) << with.posting << " " << table.toStdString();
            EXPECT_TRUE(calculation.rows.empty()) << with.posting;
        }
        EXPECT_EQ(calculate("g3_175").end, with.section_3) << with.posting;
        EXPECT_EQ(calculate("g4_175").end, with.section_4) << with.posting;
    }
}

}  // namespace
}  // namespace zelmina
