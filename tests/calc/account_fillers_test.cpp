// The fillers that work by accounts: the balances, 0503121, 0503168 and the annual forms.

#include <gmock/gmock.h>

#include "base/error.h"
#include "calc/filler_fixture.h"
#include "calc/postings/readings.h"
#include "calc/postings/rule_matcher.h"
#include "calc/scheme_options.h"

namespace zelmina {
namespace {

using namespace post;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

const Columns entry{nd, nk, gsum};
const Columns balance_line{col::str_num, col::c[3], col::c[4], col::c[6], col::c[7]};
const std::string year = std::to_string(ZELMINA_YEAR);

class AccountFillers : public FromPostings {
protected:
    Lines filled(const QString& table, const Columns& columns, int org_id = school) {
        return lines_of(calculate(table, org_id).rows, columns);
    }

    // As the form's totals sum them.
    Lines balance() { return lines_of(calculate("k_130").rows.sum_by({col::str_num}), balance_line); }
};

TEST_F(AccountFillers, TheBalanceTakesOpeningRowsAndTurnoversByKindOfSupport) {
    write_postings(entry, {"110134000||500", "|140130000|500", "110134310|130231730|100", "320111510|330401730|70",
                           "320111000||5", "|330401000|5", "150115226|150113226|9000", "101||40"});
    EXPECT_THAT(balance(),
                ElementsAre("10|500|0|600|0", "201|0|5|0|75", "410|0|0|100|0", "431|0|5|0|75", "573|500|0|500|0"));
}

TEST_F(AccountFillers, DebtsOfDifferentCounterpartiesAreNotSetOff) {
    write_postings(entry + Columns{n_org}, {"120531560|140110131|120|А", "140110131|120531660|80|Б",
                                            "130301830|130405211|30|ИФНС", "140120213|130302730|45|ИФНС"});
    EXPECT_THAT(balance(), ElementsAre("250|0|0|120|0", "260|0|0|30|0", "420|0|0|45|0", "435|0|0|30|0", "470|0|0|80|0",
                                       "571|0|0|40|0", "572|0|0|-45|0"));
}

TEST_F(AccountFillers, AnAccountReachesEachOfItsGroupsOnce) {
    put(u"ndnk", {bch, dk, IntColumn(u"f130"), TextColumn(u"u130")},
        {"0201|д|2", "020120|д|1", "0210|д|1|subs(ndnk,2,3)='205'"});
    put(u"templ30", {col::str_num, col::chet, col::znak},
        {"1|020111000", "2|020110000", "3|020100000", "4|020100000|=", "5|020120000", "6|021000000"});
    write_postings(entry, {"120111510||10", "120121510||100", "121002131|120531660|7", "121002131|130111710|900"});
    EXPECT_THAT(balance(), ElementsAre("1|20|0|20|0", "2|20|0|20|0", "3|220|0|220|0", "6|0|0|7|0"));
}

// A gross line shows each counterparty's balance on the side that the line is for: a debit line of class 2 keeps what
// is owed to the organisation, a credit line of class 2 what it owes, turned positive. A credit line that names the
// account second, after one of class 3, turns the debts positive but leaves the claims as they are.
TEST_F(AccountFillers, AGrossLineKeepsTheBalancesOfItsOwnSide) {
    put(u"ndnk", {bch, dk, IntColumn(u"f130")}, {"0205|д|1", "0205|к|-1"});
    put(u"templ30", {col::str_num, col::chet, TextColumn(u"chet1")},
        {"1|020531000д|020531000д", "2|020531000к|020531000к", "3|030402000к  020531000|030402000к  020531000"});
    write_postings(entry + Columns{n_org}, {"120531560||120|А", "|120531560|80|Б"});
    EXPECT_THAT(balance(), ElementsAre("1|120|0|120|0", "2|80|0|80|0", "3|200|0|200|0"));
}

TEST_F(AccountFillers, AFinancialBodyTakesItsSettlementsByCounterparty) {
    context.settings.qmembud.kodb_bud = "7701";
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    write_postings({col::inn, nd, nk, gsum}, {"7701|120211000||1"}, "7701");
    write_postings(entry + Columns{n_org}, {"120531000||40|", "120531000||100|А", "|120531000|60|Б"});
    EXPECT_THAT(balance(), ElementsAre("250|100|0|100|0", "470|60|0|60|0"));
}

// A run of all forms of the financial body takes its balances by counterparty as the balance alone does, from every
// kind: none is lost for want of an income code (the taxes it owes have none) or for naming its creditor, and the
// balance still closes.
TEST_F(AccountFillers, ARunOfAllFormsTakesTheFinancialBodysSettlementsAsTheBalanceAloneDoes) {
    context.settings.qmembud.kodb_bud = "7701";
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    put(u"ndnk", {bch, dk, IntColumn(u"f130")}, {"0205|д|1", "0205|к|-1", "0303|д|-1", "0303|к|1"});
    put(u"templ30", {col::str_num, col::chet, TextColumn(u"chet1")},
        {"1|020500000д|020500000д", "2|020500000к|020500000к", "3|030300000к|030300000к"});
    write_postings({col::inn, nd, nk, gsum}, {"7701|120211000||1"}, "7701");
    const std::string tax = "10102010010000110", subsidy = "20215001050000150";
    write_postings(
        entry + Columns{n_org, n_org_k, rasdd, rasdd1},
        {"120531000||100|А||" + tax + "|", "120531000||40|Б|||", "|120551000|30|Район|||" + subsidy,
         "|120551000|8|Область|Область||" + subsidy, "|130301000|25|ИФНС|||", "|130301000|15|ИФНС|||" + tax});
    save_untotalled(context, school_inn, "БД");
    EXPECT_THAT(lines_of(folder().read(u"k_130").sum_by({col::str_num}), balance_line),
                ElementsAre("1|140|0|140|0", "2|38|0|38|0", "3|40|0|40|0"));
}

TEST_F(AccountFillers, TheBudgetsBalanceHasEveryLineAndGoesByTheCreditsDigit) {
    put(u"templ40", {col::str_num, col::chet}, {"211|020211000", "212|020212000", "580|040200000", "700"});
    write_postings(entry + Columns{n_org},
                   {"120211000||300", "120211000||300|Трансферты", "320211510|140210111|50", "340220610|320211610|8"});
    EXPECT_THAT(filled("k_140", balance_line),
                ElementsAre("211|300|0|350|-8", "212|0|0|0|0", "580|0|0|50|-8", "700|0|0|0|0"));
}

// A line takes the account of the posting and its levels 7, 6 and 4, each with its KOSGU part set to zeros.
TEST_F(AccountFillers, TheBudgetsBalanceTakesAnAccountOnEveryLevelOfIt) {
    put(u"ndnk", {bch, dk, IntColumn(u"f140"), TextColumn(u"u140")}, {"020111|д|-1"});
    put(u"templ40", {col::str_num, col::chet},
        {"1|020111211", "2|020111200", "3|020111000", "4|020100000", "5|020111210", "6|020110000", "7"});
    write_postings(entry, {"120111211||300"});
    EXPECT_THAT(filled("k_140", balance_line), ElementsAre("1|-300|0|-300|0", "2|-300|0|-300|0", "3|-300|0|-300|0",
                                                           "4|-300|0|-300|0", "5|0|0|0|0", "6|0|0|0|0", "7|0|0|0|0"));
}

TEST_F(AccountFillers, OffBalanceAccountsGoByDateAndLeaveControlledLinesToTheUser) {
    context.settings.qmembud.ved_bud = "901";
    put(u"k_130", {col::org_id, col::month_n}, {"1|3"});
    put(u"templs20", {col::str_num, col::chet, col::znak, FlagColumn(u"flag"), TextColumn(u"imot"), TextColumn(u"usl")},
        {"10|01|||130", "11|01|||130|pri='склад'", "12|01|||140", "100|10|>=|T|130", "101|10|||130", "190|19|||130"});
    write_postings(entry + Columns{dv, adm, pri},
                   {"101||40|" + year + "-01-01", "101||7|" + year + "-03-05||склад", "|101|2|" + year + "-02-01",
                    "110||9|" + year + "-01-01", "119||3|" + year + "-03-01|901|невыясненные",
                    "119||500|" + year + "-03-01|902|невыясненные", "119||600|" + year + "-03-01|901"});
    EXPECT_THAT(filled("g_130", {col::str_num, col::c[4], col::c[5]}),
                ElementsAre("10|40|45", "11|0|7", "100|9|9", "101|0|0", "190|0|3"));
}

// The starter scheme numbers an account's line as the form does, its number times ten: what lies on account 40 is on
// line 400, not on the line after that of account 31.
TEST_F(AccountFillers, OffBalanceAccountsLandOnTheFormsLinesOfTheirNumbers) {
    put(u"k_130", {col::org_id, col::month_n}, {"1|3"});
    write_postings(entry + Columns{dv},
                   {"129||1|" + year + "-01-01", "140||50|" + year + "-01-01", "140||20|" + year + "-03-05",
                    "|140|5|" + year + "-02-01", "145||3|" + year + "-03-01"});
    EXPECT_THAT(filled("g_130", {col::str_num, col::chet, col::c[4], col::c[5]}),
                ElementsAre("290|29|1|1", "400|40|50|65", "450|45|0|3"));
}

// A line names an account, a level of it or its group with the KOSGU, for both sides or, with a letter, for one.
TEST_F(AccountFillers, AResultReachesEveryKeyOfItsSideAndNoneOfTheOther) {
    put(u"ndnk", {bch, dk, IntColumn(u"f121"), TextColumn(u"u121")}, {"040110|к|-1"});
    put(u"templ21", {col::str_num, col::chet},
        {"1|40110172", "2|40110100к", "3|40110100", "4|40110000к", "5|40110000", "6|40100000к", "7|40100000",
         "8|40100172к", "9|40100172", "10|40110000д", "11|40110000к,40100172"});
    write_postings(entry, {"120531560|140110172|100"});
    EXPECT_THAT(filled("k_121", {col::str_num, col::c[4], col::c[5]}),
                ElementsAre("1|-100|0", "2|-100|0", "3|-100|0", "4|-100|0", "5|-100|0", "6|-100|0", "7|-100|0",
                            "8|-100|0", "9|-100|0", "11|-200|0"));
}

// An account without a KOSGU is its own group with the KOSGU, and the level of four that both give counts once.
TEST_F(AccountFillers, AResultWithoutKosguReachesTheGroupOfItsAccountOnce) {
    put(u"ndnk", {bch, dk, IntColumn(u"f121"), TextColumn(u"u121")}, {"040110|к|-1"});
    put(u"templ21", {col::str_num, col::chet}, {"1|40100000", "2|40100000к", "3|40110000", "4|40100000д"});
    write_postings(entry, {"120531560|140110000|100"});
    EXPECT_THAT(filled("k_121", {col::str_num, col::c[4]}), ElementsAre("1|-100", "2|-100", "3|-100"));
}

// Settlements with other creditors count by their difference within a group of accounts; cash is not netted, and
// the corrections of past years stay out.
TEST_F(AccountFillers, ResultsNetTheirSettlementsWithOtherCreditorsByGroup) {
    put(u"ndnk", {bch, dk, IntColumn(u"f121"), TextColumn(u"u121")}, {"0401|д|1", "0401|к|1", "0201|д|1", "0201|к|1"});
    put(u"templ21", {col::str_num, col::chet},
        {"1|40110000д", "2|40110000к", "3|20111000д", "4|20111000к", "5|40100000д", "6|40100000к"});
    const struct {
        Lines postings;
        Lines lines;
    } cases[] = {
        {{"140110131|130406730|700", "130406830|140110131|200"}, {"1|500", "5|500"}},
        {{"140110131|130406730|200", "130406830|140110131|700"}, {"2|500", "6|500"}},
        {{"140110131|130406730|300", "130406830|140110131|300"}, {}},
        {{"120111510|130406730|700", "130406830|120111610|200"}, {"3|700", "4|200"}},
        {{"140118131|120531660|50", "120531560|140118131|40"}, {}},
    };
    for (const auto& [postings, lines] : cases) {
        SCOPED_TRACE(postings.front());
        write_postings(entry, postings);
        EXPECT_THAT(filled("k_121", {col::str_num, col::c[4]}), testing::ElementsAreArray(lines));
    }
}

// Only the chief administrator's reference to 0503130 keeps to its own unidentified receipts of past years.
TEST_F(AccountFillers, EachReferenceTakesTheUnidentifiedReceiptsOfItsOwn) {
    context.settings.qmembud.ved_bud = "901";
    put(u"templs20", {col::str_num, col::chet, TextColumn(u"imot")}, {"190|19|130,140"});
    write_postings(entry + Columns{dv, adm, pri},
                   {"119||3|" + year + "-03-01|901|невыясненные", "119||500|" + year + "-03-01|902|невыясненные",
                    "119||600|" + year + "-03-01|901", "|119|1|" + year + "-01-10|902|"});
    const struct {
        const char16_t* balance;
        const char* table;
        const char* line;
    } references[] = {{u"k_130", "g_130", "190|0|3"}, {u"k_140", "g_140", "190|-1|1102"}};
    for (const auto& [balance, table, line] : references) {
        put(balance, {col::org_id, col::month_n}, {"1|3"});
        EXPECT_THAT(filled(table, {col::str_num, col::c[4], col::c[5]}), ElementsAre(line)) << table;
    }
}

TEST_F(AccountFillers, ResultsTakeTheYearsTurnoversAndNetOtherCreditors) {
    put(u"templ21", {col::str_num, col::chet},
        {"1|40110131", "2|40110100", "3|10100000д", "4|10100000к", "5|10500000д", "6|10500000к", "7|20100510"});
    write_postings(entry, {"120531560|140110131|100", "140110131|140130000|100", "120531560|140118131|900",
                           "110134000||900", "110134000|130231730|11", "140120271|110134410|4",
                           "110536340|130406730|700", "130406830|110536440|200", "320111510|330401730|70"});
    EXPECT_THAT(filled("k_121", {col::str_num, col::c[4], col::c[5]}),
                ElementsAre("1|100|0", "2|100|0", "3|11|0", "4|4|0", "5|500|0", "7|0|70"));
}

TEST_F(AccountFillers, EachInnKeepsItsOwnResult) {
    write_postings({col::inn, nd, nk, gsum},
                   {"7700000001|120531560|140110131|100", "7700000002|120531560|140110131|7"});
    save_untotalled(context);
    EXPECT_THAT(lines_of(folder().read(u"k_121", {.where = equals(col::str_num, 41)}), {col::org_id, col::c[4]}),
                ElementsAre("1|100", "2|7"));
}

// A month without results leaves the saved ones as they are; rows that belong to nobody go in any case.
TEST_F(AccountFillers, ResultsReplaceTheSavedMonthOnlyWhenThereAreAny) {
    const struct {
        Lines postings;
        Lines saved;
        bool listed;
    } cases[] = {
        {{"120531560|140110131|100"}, {"1|2|41|3", "1|3|41|100", "2|3|41|7"}, true},
        {{"140118131|120531660|50", "120531560|140130000|20"}, {"1|2|41|3", "1|3|41|5", "2|3|41|7"}, false},
    };
    for (const auto& [postings, saved, listed] : cases) {
        SCOPED_TRACE(postings.front());
        put(u"k_121", {col::org_id, col::month_n, col::str_num, col::c[4]},
            {"1|2|41|3", "1|3|41|5", "0|3|41|9", "0|2|41|8", "2|3|41|7"});
        write_postings(entry, postings);
        const QString rasform = save_untotalled(context, school_inn, "БД").value().rasform;
        EXPECT_EQ(rasform.contains(u"0503121,"), listed);
        EXPECT_THAT(
            lines_of(
                folder().read(u"k_121", {.where = equals(col::str_num, 41)}).sorted_by({col::org_id, col::month_n}),
                {col::org_id, col::month_n, col::str_num, col::c[4]}),
            testing::ElementsAreArray(saved));
    }
}

TEST_F(AccountFillers, AssetsMoveThroughTheirColumns) {
    write_postings(entry + Columns{dv, im},
                   {"110134000||1000", "|110434000|300", "110134310|110631410|50", "110134310|130404310|200",
                    "130404310|110134410|80", "140120271|110434411|25", "110434411|130404310|10",
                    "110536340|130406730|70||-", "130406830|110536440|30||-", "121||6|" + year + "-01-15",
                    "121||4|" + year + "-02-01", "|121|1|" + year + "-03-01", "121003000||900|" + year + "-01-01"});
    EXPECT_THAT(
        filled("g_268", {col::str_num, col::c[4], col::c[5], col::c[6], col::c[8], col::c[9]}),
        ElementsAre("14|1000|250|200|80|80", "54|300|-10|0|25|0", "70|0|0|0|50|0", "190|0|40|0|0|0", "850|6|4|0|1|0"));
}

// A credit balance is turned by its rule and again by its line, unless the line's group keeps its balance on the
// credit; what is received free of charge stays in column 6 only where the line's mask keeps that column.
TEST_F(AccountFillers, AssetSignsFollowTheRuleTheLineAndTheMask) {
    put(u"ndnk", {TextColumn(u"bch"), dk, IntColumn(u"f168")},
        {"110134310|д|1", "110134000|к|-1", "110434000|к|-1", "0104|д|-1"});
    put(u"templ268",
        {col::rasdel, IntColumn(u"prasd"), col::str_num, col::chet, scheme_col::chet1, TextColumn(u"chet6"),
         col::maska},
        {"1|1|14|0101X4000|10134|30404310|99999999", "1|1|15|0101X5000|10134,10135|30404310|99899999",
         "1|1|54|0104X4000|10434||99999999"});
    write_postings(entry, {"110134000||1000.10", "|110134000|50.25", "|110434000|50.25", "110134310|130404310|200.01"});
    EXPECT_THAT(filled("g_268", {col::str_num, col::c[4], col::c[5], col::c[6], col::c[8], col::c[9]}),
                ElementsAre("14|1050.35|200.01|200.01|0|0", "15|1050.35|200.01|0|0|-200.01", "54|-50.25|0|0|0|0"));
}

// Where a negative rule of an account has a condition, its credit turnovers count as receipts whether the condition
// holds or not; as disposals only where it holds.
TEST_F(AccountFillers, AConditionalNegativeRuleTurnsItsCreditTurnoversIntoReceipts) {
    const std::pair<std::string, std::string> cases[] = {{".F.", "14|70|-50|0|0|0"}, {".T.", "14|70|-50|0|-50|0"}};
    for (const auto& [condition, line] : cases) {
        put(u"ndnk", {TextColumn(u"bch"), dk, IntColumn(u"f168"), TextColumn(u"u168")},
            {"110134410|к|-1|" + condition, "110134000|д|1|"});
        write_postings(entry, {"110631410|110134410|50", "110134000||70"});
        EXPECT_THAT(filled("g_268", {col::str_num, col::c[4], col::c[5], col::c[6], col::c[8], col::c[9]}),
                    testing::Contains(line))
            << condition;
    }
}

TEST_F(AccountFillers, AssetsAskBeforeGoingOnWithAForeignKindOfSupport) {
    write_postings(entry, {"110134000||1000", "210134000||5"});
    dialogs.will_answer("НЕСООТВЕТСТВИЕ", Answer::no);
    const Calculation declined = calculate("g_268");
    EXPECT_EQ(declined.end, Calculation::End::unchanged);
    EXPECT_TRUE(declined.told);
}

TEST_F(AccountFillers, ClosedAccountsGoToTheLineOfTheirKindOfCode) {
    const Columns line{col::rasdel, col::chet, col::kod, col::c[2], col::c[3]};
    const std::string income = "11301995050001130", loan = "01020000050000710";
    write_postings(entry + administrators + Columns{rasdd1, ist, ist1, rasdr, cst, cstv},
                   {"120531560|140110131|100|901|901|" + income, "120531560|140110131|-30|901|901|" + income,
                    "121002710|130113710|500|901|901||" + loan + "|" + loan,
                    "140120226|130226730|40|901|901||||0702|0110100590|244",
                    "140120226|140130000|9|901|901||||0702|0110100590|244", "140130000|120531660|1",
                    "120211510|140210710|500|901|901||01050201050000510|" + loan});
    EXPECT_THAT(filled("kgr_110", line),
                ElementsAre("1|140110131|901" + income + "|0|70", "2|140120226|90107020110100590244|40|0",
                            "3|121002710|901" + loan + "|500|0"));
    EXPECT_THAT(dialogs.messages, testing::Contains(HasSubstr("которые не закрываются: 120531660.")));
    EXPECT_THAT(filled("kfo_110", line), ElementsAre("3|140210710|901" + loan + "|0|500"));

    set_option(u"templ10", u"voc_adm", false);
    folder().transact(
        [](Transaction& change) { change.update(u"templ10", {}, [](Row row) { row[IntColumn(u"kol_zn")] = 4; }); });
    EXPECT_THAT(filled("kgr_110", {col::kod}),
                ElementsAre("00011300000000000130", "00007020000000000244", "00001020000000000710"));

    put(u"k_130", {col::org_id, col::month_n}, {"1|3"});
    EXPECT_EQ(calculate("klik_110").end, Calculation::End::unchanged);
    EXPECT_THAT(dialogs.messages, testing::Contains(HasSubstr("Обнаружен баланс ф.0503130")));
}

// Both certificates of one calculation sum its postings once, and each still leaves out the postings of the accounts
// that it does not close: the certificate of the balance 0503130 those of 40130, that of the budget's cash those of
// 40230.
TEST_F(AccountFillers, TheCertificatesOfOneCalculationLeaveOutTheirOwnPostings) {
    const Columns line{col::rasdel, col::chet, col::kod, col::c[2], col::c[3]};
    const std::string loan = "01020000050000710", source = "01050201050000510";
    write_postings(entry + administrators + Columns{rasdd1, ist, ist1, rasdr, cst, cstv},
                   {"140120226|130226730|40|901|901||||0702|0110100590|244",
                    "140120226|140130000|9|901|901||||0702|0110100590|244",
                    "120211510|140210710|500|901|901||" + source + "|" + loan,
                    "140210710|140230000|8|901|901||" + source + "|" + loan});
    const Lines own_accounts{"2|140120226|90107020110100590244|40|0"}, cash{"3|140210710|901" + loan + "|0|500"};
    for (const bool own_first : {true, false}) {
        const TurnoverReadings once;
        for (const bool own : {own_first, !own_first}) {
            EXPECT_THAT(filled(own ? "kgr_110" : "kfo_110", line), testing::ElementsAreArray(own ? own_accounts : cash))
                << own_first;
        }
    }
}

// The certificate goes with one balance of the month: with the other one saved, it is not made.
TEST_F(AccountFillers, TheCertificateIsNotMadeBesideTheOtherBalance) {
    write_postings(entry, {"120531560|140110131|100"});
    const struct {
        const char16_t* balance;
        const char* table;
        const char* other;
    } cases[] = {{u"k_130", "klik_110", "130"}, {u"k_230", "kgr_110", "230"}};
    for (const auto& [balance, table, other] : cases) {
        put(balance, {col::org_id, col::month_n}, {"1|3"});
        dialogs.messages.clear();
        dialogs.notices.clear();
        EXPECT_EQ(calculate(table).end, Calculation::End::unchanged) << table;
        EXPECT_THAT(dialogs.messages, testing::Contains("Внимание!: Обнаружен баланс ф.0503" + std::string(other) +
                                                        ". Ф.0503110 делается к балансу 0503" + other + ". "))
            << table;
        // The calculation that stopped is not announced as done.
        EXPECT_THAT(dialogs.notices, testing::Not(testing::Contains(testing::HasSubstr("выполнен")))) << table;
        put(balance, {col::org_id, col::month_n}, {});
    }
}

TEST_F(AccountFillers, FoldedTurnoversOfAClosedAccountKeepTheirDifferenceOnTheLargerSide) {
    set_option(u"templ10", u"voc_obor", true);
    const std::string income = "11301995050001130", codes = "|901|901|" + income + "|" + income;
    const struct {
        const char *debit, *credit, *line;
    } cases[] = {{"100", "30", "70|0"}, {"50", "50", "0|0"}, {"20", "90", "0|70"}};
    for (const auto& [debit, credit, line] : cases) {
        write_postings(entry + administrators + Columns{rasdd, rasdd1},
                       {"140110131|120531660|" + std::string(debit) + codes,
                        "120531560|140110131|" + std::string(credit) + codes});
        EXPECT_THAT(filled("kgr_110", {col::chet, col::kod, col::c[2], col::c[3]}),
                    ElementsAre("140110131|901" + income + "|" + line));
    }
}

TEST_F(AccountFillers, CashIsShownByBankAccountAndInvestmentsByIssuer) {
    write_postings(entry + Columns{bchet, adm, ist, n_org},
                   {"120121000||1000|A", "130226830|120121610|200|A", "120121510|120531660|7|B",
                    "120123510|120531660|500|A", "320111510|330401730|70|C", "120431000||750||901|01060100050000630|АО",
                    "120431530|121531630|50||901|01060100050000630|АО"});
    EXPECT_THAT(filled("g_178", {col::chet, bchet, col::c[3], col::c[4], col::c[5], col::c[6]}),
                ElementsAre("120121000|A|1000|0|800|0", "120121000|B|0|0|7|0", "120123000|A|0|0|0|500"));
    EXPECT_THAT(filled("g_171", {col::chet, col::kod, col::c[2], ColumnName(u"c6")}),
                ElementsAre("120431000|90101060100050000000|800|АО", "121531000|00000000000000000000|-50|АО",
                            "Всего|00000000000000000000|750|"));
}

// The opening balance also counts at the end of the year; what is in transit has its own pair of columns.
TEST_F(AccountFillers, CashInTransitKeepsToItsOwnColumns) {
    const std::pair<Lines, std::string> cases[] = {
        {{"120121000||1000|A"}, "120121000|A|1000|0|1000|0"},
        {{"120123000||1000|A"}, "120123000|A|0|1000|0|1000"},
        {{"120121510|120531660|500|A", "120531560|120121610|200|A"}, "120121000|A|0|0|300|0"},
        {{"120123510|120531660|500|A", "120531560|120123610|200|A"}, "120123000|A|0|0|0|300"},
    };
    for (const auto& [postings, line] : cases) {
        write_postings(entry + Columns{bchet}, postings);
        EXPECT_THAT(filled("g_178", {col::chet, bchet, col::c[3], col::c[4], col::c[5], col::c[6]}), ElementsAre(line))
            << postings.front();
    }
}

// An investment under an expense code keeps as many of its characters as the scheme says, after the administrator.
TEST_F(AccountFillers, InvestmentsKeepAsMuchOfTheExpenseCodeAsTheSchemeSays) {
    write_postings(entry + Columns{n_org, adm, rasdr, cst, cstv},
                   {"121532530|130226730|60|АО|901|0702|0110100590|244"});
    const std::pair<int, std::string> cases[] = {{4, "90107020000000000000"}, {14, "90107020110100590000"}};
    for (const auto& [kept, code] : cases) {
        folder().transact([kept](Transaction& change) {
            change.update(u"templ71", {.where = equals(col::rasdel, 2)},
                          [kept](Row row) { row[IntColumn(u"kol_zn")] = kept; });
        });
        EXPECT_THAT(filled("g_171", {col::chet, col::kod, col::c[2], ColumnName(u"c6")}),
                    ElementsAre("121532000|" + code + "|60|АО", "Всего|" + code + "|60|"))
            << kept;
    }
    write_postings(entry + Columns{n_org}, {"130226830|130405226|60|АО"});
    EXPECT_THAT(filled("g_171", {col::chet}), IsEmpty());
}

TEST_F(AccountFillers, AMissingBaseTableFailsTheWholeRun) {
    context.settings.qmembase.month_bas = 12;
    write_postings({mes, nd, nk, gsum}, {"12|120531560|140110131|100"});
    folder().transact([](Transaction& change) { change.drop(u"kgr_110"); });
    EXPECT_THROW(save_untotalled(context, school_inn, "БД"), Error);
    EXPECT_THAT(lines_of(folder().read(u"k_121")), IsEmpty());
}

// An older year folder may lack the tables of the cash balances and of the investments: December is made without them.
TEST_F(AccountFillers, DecemberIsMadeWithoutTheCashOrInvestmentTable) {
    context.settings.qmembase.month_bas = 12;
    for (const char16_t* missing : {u"g_178", u"g_171"}) {
        SCOPED_TRACE(QString::fromUtf16(missing).toStdString());
        write_postings({mes, nd, nk, gsum, bchet}, {"12|120531560|140110131|100|A", "12|120121000||40|A"});
        folder().transact([&](Transaction& change) { change.drop(missing); });
        const QString rasform = save_untotalled(context, school_inn, "БД").value().rasform;
        EXPECT_THAT(rasform.toStdString(), HasSubstr("0503121,"));
        EXPECT_THAT(lines_of(folder().read(u"k_121", {.where = equals(col::str_num, 41)}), {col::c[4]}),
                    ElementsAre("100"));
        EXPECT_FALSE(folder().has(missing));
    }
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

}  // namespace
}  // namespace zelmina
