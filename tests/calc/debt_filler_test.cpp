#include <gmock/gmock.h>

#include "calc/debt_terms.h"
#include "calc/postings/rule_matcher.h"
#include "filler_fixture.h"

namespace zelmina {
namespace {

using namespace post;
using namespace debt_col;
using testing::ElementsAre;

using DebtsFromPostings = FromPostings;

const Columns debt_columns{debt_col::dk, col::kod, rasdell, kodbk, c2, c55, c5, c6, c77, c7, c8, c9};

TEST_F(DebtsFromPostings, OpenTurnAndCloseEachDebtOnItsSide) {
    const Columns columns{nd,      nk,   gsum,   prik, adm,   rasdr,  cst,    cstv,
                          n_org_d, adm1, rasdr1, cst1, cstv1, rasdd1, n_org_k};
    const std::string paid = "901|0113|0110100590|244|Поставщик||||||",
                      bought = "|||||901|0113|0110100590|244||Поставщик";
    write_postings(
        columns,
        {
            "|130234000|500||" + bought,              // owed to the supplier at the start of the year
            "110534340|130234730|300|191|" + bought,  // supplies received
            "130234830|130405340|600||" + paid,       // and paid for through the financial body
            "130234830|140118000|999||" + paid,       // a correction of past years: not ours
            "120626560|130405226|100||901|0113|0110100590|244|Подрядчик||||||",  // an advance
            "|120531000|100|||||||901||||11105035050000120|Арендатор",  // rent received ahead: a credit balance
        });
    const Calculation calculation = calculate("g_169");
    // The payable: 500 at the start, 300 more received other than in cash, 600 paid, 200 left; the advance of 100
    // paid in cash. The rent paid ahead is a receivable with a credit balance, which the creditors show, since
    // their list names the group 205, and the debtors do not.
    EXPECT_THAT(lines_of(calculation.rows, debt_columns),
                ElementsAre("д|120626000|2|90101130110100590244|0|100|100|0|0|0|0|100",
                            "к|120531000|1|90111105035050000120|100|0|0|0|0|0|0|100",
                            "к|130234000|2|90101130110100590244|500|300|0|300|600|600|0|200"));
}

// Debts of one account and counterparty that differ only in their code stay apart, each under its own code.
TEST_F(DebtsFromPostings, EachCodeOfADebtIsALineOfItsOwn) {
    const Columns columns{nd, nk, gsum, prik, adm1, rasdd1, n_org_k};
    write_postings(columns, {
                                "|120531000|100||901|11105035050000120|Арендатор",
                                "|120531000|40||901|11105025050000120|Арендатор",
                                "|120531000|7||901|11105035050000120|Арендатор",
                            });
    EXPECT_THAT(lines_of(calculate("g_169").rows, debt_columns),
                ElementsAre("к|120531000|1|90111105025050000120|40|0|0|0|0|0|0|40",
                            "к|120531000|1|90111105035050000120|107|0|0|0|0|0|0|107"));
}

// Postings of one account and code but of different counterparties are different debts: one counterparty's balance
// does not net another's, and each counterparty's postings add up to its own.
TEST_F(DebtsFromPostings, EachCounterpartyOfOneAccountAndCodeIsADebtOfItsOwn) {
    const Columns columns{nd, nk, gsum, prik, adm1, rasdd1, n_org_k};
    write_postings(columns, {
                                "|120531000|100||901|11105035050000120|Арендатор",
                                "|120531000|-40||901|11105035050000120|Должник",
                                "|120531000|7||901|11105035050000120|Арендатор",
                            });
    // The tenant has paid 107 ahead, a credit balance, which the creditors show; the other owes 40, which the
    // debtors show. Netted, they would be one credit balance of 67.
    EXPECT_THAT(lines_of(calculate("g_169").rows, debt_columns),
                ElementsAre("д|120531000|1|90111105035050000120|40|0|0|0|0|0|0|40",
                            "к|120531000|1|90111105035050000120|107|0|0|0|0|0|0|107"));
}

// Each counterparty's debt is worked out on its own, and the form's line of an account and code is the sum of them.
TEST_F(DebtsFromPostings, TheLineOfAnAccountAndCodeAddsUpItsCounterparties) {
    const Columns columns{nd,      nk,   gsum,   prik, adm,   rasdr,  cst,    cstv,
                          n_org_d, adm1, rasdr1, cst1, cstv1, rasdd1, n_org_k};
    const auto bought = [](const std::string& from) { return "|||||901|0113|0110100590|244||" + from; };
    const auto paid = [](const std::string& to) { return "901|0113|0110100590|244|" + to + "||||||"; };
    write_postings(columns, {
                                "|130234000|500||" + bought("Поставщик"),
                                "110534340|130234730|300|191|" + bought("Поставщик"),
                                "130234830|130405340|600||" + paid("Поставщик"),
                                "|130234000|100||" + bought("Подрядчик"),
                            });
    // 500 + 100 at the start, the supplier's 300 received and 600 paid, 200 + 100 left.
    EXPECT_THAT(lines_of(calculate("g_169").rows, debt_columns),
                ElementsAre("к|130234000|2|90101130110100590244|600|300|0|300|600|600|0|300"));
}

// A rule's condition sees the columns of both sides, the other side's blank; a rule without one needs none of them.
TEST_F(DebtsFromPostings, AConditionSeesTheOtherSidesColumnsBlank) {
    write_postings({nd, nk, gsum, prik, adm1, rasdr1, cst1, cstv1, n_org_k},
                   {"|130234000|500||901|0113|0110100590|244|Поставщик"});
    const std::string owed = "к|130234000|2|90101130110100590244|500|0|0|0|0|0|0|500";
    const struct {
        std::string condition;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {owed}},           {"n_org_k='Поставщик'", {owed}}, {"n_org_k='Другой'", {}},
        {"n_org_d=''", {owed}}, {"n_org_d='Поставщик'", {}},
    };
    for (const auto& with : cases) {
        put(u"ndnk", {post::bch, post::dk, IntColumn(u"f169"), TextColumn(u"u169")},
            {"030234|д|-1", "030234|к|1|" + with.condition});
        EXPECT_THAT(lines_of(calculate("g_169").rows, debt_columns), testing::ElementsAreArray(with.lines))
            << with.condition;
    }
}

// Postings marked "-" between an account and 30406 count by their difference, per the analytics of the account's
// side; a reversal that stands alone on one side keeps its amount.
TEST_F(DebtsFromPostings, PostingsMarkedForNettingWith30406CountByTheirDifference) {
    const Columns columns{nd, nk, gsum, im, adm, rasdr, cst, cstv, n_org_d, adm1, rasdr1, cst1, cstv1, n_org_k};
    const std::string debit = "901|0113|0110100590|244|Подрядчик|||||",
                      credit = "|||||901|0113|0110100590|244|Подрядчик";
    const std::string paid = "120626560|130405226|100||" + debit;  // an advance paid, and nothing netted
    const struct {
        const char* what;
        Lines postings;
        const char* line;  // c55, c77 and c9 of the advance
    } cases[] = {
        {"both sides: the difference",
         {paid, "120626560|130406226|50|-|" + debit, "130406226|120626660|20|-|" + credit},
         "130|0|130"},
        {"unmarked: each",
         {paid, "120626560|130406226|50||" + debit, "130406226|120626660|20||" + credit},
         "150|20|130"},
        {"a reversed credit alone", {paid, "130406226|120626660|-40|-|" + credit}, "100|-40|140"},
        {"a reversed debit alone", {paid, "120626560|130406226|-30|-|" + debit}, "70|0|70"},
    };
    for (const auto& [what, postings, line] : cases) {
        SCOPED_TRACE(what);
        write_postings(columns, postings);
        EXPECT_THAT(lines_of(calculate("g_169").rows.filter(equals(col::kod, "120626000")), {c55, c77, c9}),
                    ElementsAre(line));
    }
}

// The reserves (401 60) open the year as the books do, the financial body's too: of its openings the budget's own file
// repeats those without a counterparty, and the calculation leaves them out, but no budget's file holds a reserve.
TEST_F(DebtsFromPostings, AFinancialBodyLeavesOutTheOpeningsThatTheBudgetsFileRepeatsButNotItsReserves) {
    const Columns columns{nd, nk, gsum, prik, adm1, rasdr1, cst1, cstv1, st1, n_org};
    write_postings(columns, {
                                "|140160000|300||901|0113|0110100590|121|211|",           // the reserve at the start
                                "140120211|140160211|120||901|0113|0110100590|121|211|",  // and what the year adds
                                "|130211000|70||901|0113|0110100590|121|211|",            // owed to no counterparty
                                "|130226000|40||901|0113|0110100590|244|226|Подрядчик",
                            });
    const struct {
        const char* who;
        OrganisationType type;
        Lines lines;  // kod|c2|c55|c9 of the payables
    } cases[] = {
        {"a chief administrator",
         OrganisationType::chief_administrator,
         {"130211000|70|0|70", "130226000|40|0|40", "140160211|300|120|420"}},
        {"the financial body", OrganisationType::financial_body, {"130226000|40|0|40", "140160211|300|120|420"}},
    };
    context.settings.qmembud.kodb_bud = "7700";
    write_postings(columns, {}, u"7700"_s);  // the budget's own file, of nothing this month
    for (const auto& [who, type, lines] : cases) {
        SCOPED_TRACE(who);
        context.settings.qmembase.orgtyp_bas = int(type);
        EXPECT_THAT(lines_of(calculate("g_169").rows.filter(equals(debt_col::dk, "к")), {col::kod, c2, c55, c9}),
                    testing::ElementsAreArray(lines));
    }
}

// A rent receivable, whose group both side lists name, seen by each side of many tenants. The first owed 50 ahead at
// the start (a credit balance) and was charged 120 since, so it ends owing 70; the second owed 30 and the third
// nothing, its two openings cancelling; forty more owe a kopeck each and forty have paid two kopecks ahead.
TEST_F(DebtsFromPostings, ADebtThatChangesSidesIsPairedAcrossManyCounterparties) {
    const Columns columns{nd, nk, gsum, prik, adm, rasdd, n_org_d, adm1, rasdd1, n_org_k};
    const std::string code = "901|11105035050000120|";
    Lines postings{
        "|120531000|50|||||" + code + "Арендатор",            // paid ahead at the start
        "120531560|140110120|120||" + code + "Арендатор|||",  // charged
        "120531000||30||" + code + "Должник|||",              // owed at the start
        "|120531000|25|||||" + code + "Ушедший",              // an opening
        "|120531000|-25|||||" + code + "Ушедший",             // and its reversal
    };
    for (int tenant = 1; tenant <= 40; ++tenant) {
        postings.push_back("120531000||0.01||" + code + "Д" + std::to_string(tenant) + "|||");
        postings.push_back("|120531000|0.02|||||" + code + "К" + std::to_string(tenant));
    }
    write_postings(columns, postings);
    // The debtors: the first tenant's debt rose from none to 70, which its creditors' side began with 50 and the
    // charge of 120 ends; with the second's 30 and the forty kopecks. The creditors: the 50 that the first tenant
    // had paid ahead went, other than in money, and the forty prepayments stay. Non-monetary parts are shown only
    // for 206 and 302.
    EXPECT_THAT(lines_of(calculate("g_169").rows, debt_columns),
                ElementsAre("д|120531000|1|90111105035050000120|30.4|70|0|0|0|0|0|100.4",
                            "к|120531000|1|90111105035050000120|50.8|0|0|0|50|0|0|0.8"));
}

// A tax owed 100 at the start, 200 charged and 350 paid: 50 overpaid. The debtors show the overpayment arising in
// money, the creditors the 100 and the 200 going, 300 of the 350 paid; the non-monetary charge is not shown beside the
// total.
TEST_F(DebtsFromPostings, AnOverpaidTaxPartsItsPaymentBetweenBothSides) {
    const Columns columns{nd, nk, gsum, prik, adm, rasdr, cst, cstv, n_org_d, adm1, rasdr1, cst1, cstv1, n_org_k};
    const std::string paid = "901|0104|9900000110|121|ИФНС|||||", charged = "|||||901|0104|9900000110|121|ИФНС";
    write_postings(columns, {
                                "|130301000|100||" + charged,
                                "140120211|130301730|200||" + charged,
                                "130301830|130405211|350||" + paid,
                            });
    EXPECT_THAT(lines_of(calculate("g_169").rows.filter(equals(col::kod, "130301000")), debt_columns),
                ElementsAre("д|130301000|2|90101049900000110121|0|50|50|0|0|0|0|50",
                            "к|130301000|2|90101049900000110121|100|200|0|0|300|300|0|0"));
}

// A charge of rent and its receipt both reversed leave the tenant no balance and turnovers below zero: they go over
// to the creditors with their signs changed, beside another tenant's debt, which stays with the debtors.
TEST_F(DebtsFromPostings, ReversedTurnoversWithoutBalancesGoOverToTheOtherSide) {
    const Columns columns{nd, nk, gsum, prik, adm, rasdd, n_org_d, adm1, rasdd1, n_org_k};
    const std::string code = "901|11105035050000120|";
    write_postings(columns, {
                                "120531560|140110120|-50||" + code + "Арендатор|||",
                                "121002120|120531660|-50|||||" + code + "Арендатор",
                                "120531000||30||" + code + "Должник|||",
                            });
    EXPECT_THAT(lines_of(calculate("g_169").rows.filter(equals(col::kod, "120531000")), debt_columns),
                ElementsAre("д|120531000|1|90111105035050000120|30|0|0|0|0|0|0|30",
                            "к|120531000|1|90111105035050000120|0|50|0|0|50|50|0|0"));
}

// Two reporting codes of the income dictionary whose last codes end alike: the one later in the dictionary answers,
// whichever order the dictionary has them in.
TEST(DebtCodes, OfTwoReportingCodesThatEndAlikeTheLaterInTheDictionaryAnswers) {
    const Fields dictionary{text_field(col::kod, 20), text_field(col::kod_ot, 20)};
    const std::string older = "18210102010011000110|00010102010010000110";
    const std::string newer = "00010102010011000110|00010102010011000110";
    for (const auto& [lines, answer] : {std::pair(Lines{older, newer}, u"00010102010011000110"_s),
                                        std::pair(Lines{newer, older}, u"00010102010010000110"_s)}) {
        Table rows = table_of({integer_field(rasdell), text_field(kodbk, 20)}, {"1|90110102010011000110"});
        DebtCodes{}.prepare(rows, table_of(dictionary, lines));
        EXPECT_EQ(rows[0][col::kod_ot], answer);
    }
}

}  // namespace
}  // namespace zelmina
