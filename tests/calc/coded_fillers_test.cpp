// The fillers of 0503128, 0503184, 0503324 and 0503125.

#include <gmock/gmock.h>

#include "app/organisation_types.h"
#include "calc/filler_fixture.h"
#include "calc/fillers/f125.h"
#include "calc/postings/rule_matcher.h"
#include "calc/settlements.h"

namespace zelmina {
namespace {

using namespace post;
using settlement_col::credit;
using settlement_col::debit;
using settlement_col::f_chet;
using settlement_col::korrch;
using testing::ElementsAre;

const Columns entry{nd, nk, gsum};
const std::string services = "11301995050000130", subsidy = "20225304050000150";

class CodedFillers : public FromPostings {
protected:
    Lines filled(const QString& table, const Columns& columns) { return lines_of(calculate(table).rows, columns); }

    // Each line gets the one expense code, on both sides.
    void write_expenses(const Columns& columns, Lines lines) {
        for (std::string& line : lines) line = "901|901|0702|0110100590|244|0702|0110100590|244|" + line;
        write_postings(administrators + expense_codes + columns, lines);
    }

    Table settlements(const QString& account) {
        FormRow form{.param_str = "m_125"};
        form.selector.f_chet = account;
        return zapot(context, {form, Organisations(folder()).at(school), 3, {}}).rows;
    }
};

const Columns obligations(col::c.begin() + 4, col::c.begin() + 11);

TEST_F(CodedFillers, ObligationsFollowTheAccountsOfAuthority) {
    write_expenses(
        entry + Columns{bo_next},
        {"150315226|150313226|1000", "150115226|150113226|900", "150113226|150217226|620", "150217226|150211226|500",
         "150113226|150211226|30", "150211226|150212226|400", "130226830|130405226|350", "150211226|150212226|77|1",
         "150325226|150323226|1100", "150193211|150299211|60"});
    EXPECT_THAT(filled("kras_128", obligations), ElementsAre("1000|900|120|530|500|400|350"));
    EXPECT_THAT(filled("k_128", {ColumnName(u"str_voc"), col::c[4], col::c[7]}),
                ElementsAre("910|1100|60", "911|0|60"));

    set_option(u"ndnk", u"voc_dbo", true);
    set_option(u"templ28", u"voc_127", true);
    put(u"kras_127", {col::org_id, col::month_n, col::ved, col::rasd, col::cst, col::vid, col::plan, col::k_fact},
        {"1|3|901|0702|0110100590|244|2000|111"});
    EXPECT_THAT(filled("kras_128", obligations), ElementsAre("2000|0|120|400|500|400|111"));
}

// The budget's books, which join a financial body's own, hold the appropriations of the years to come of every
// chapter: the body reports its own chapter's, 500 of expenses and 300 of sources, and the other chapter's report
// brings its 7 000 and 1 000. A station that names no chapter cannot tell them apart, and keeps them all.
TEST_F(CodedFillers, ObligationsOfNextYearsAreThoseOfTheOwnChapter) {
    context.settings.qmembud.kodb_bud = "9801";
    context.settings.qmembud.ved_bud = "992";
    const Columns columns = administrators + expense_codes + source_codes + entry;
    const auto of = [](const std::string& chapter, const std::string& codes, const std::string& amount) {
        return chapter + "|" + chapter + "|" + codes + "|150321226|150322226|" + amount;
    };
    const std::string expense = "0106|9900000190|244|0106|9900000190|244||",
                      source = "||||||01020000050000810|01020000050000810";
    write_postings(columns, {of("992", expense, "500"), of("992", source, "300")});
    write_postings(columns, {of("901", expense, "7000"), of("901", source, "1000")}, "9801");
    const Columns shown{ColumnName(u"str_voc"), col::c[4]};
    EXPECT_THAT(filled("k_128", shown), ElementsAre("910|500", "920|300"));

    context.settings.qmembud.ved_bud = QString();
    EXPECT_THAT(filled("k_128", shown), ElementsAre("910|7500", "920|1300"));
}

// The digits of a rule name the columns 4, 5, 7 and 9 that it fills; 6, 8 and 10 fill only their own. What goes
// to column 7 of line 911 is shown once more in line 910.
TEST_F(CodedFillers, ObligationsOfNextYearsGoToTheColumnsTheRulesDigitsName) {
    const struct {
        const char* rule;
        Lines lines;
    } cases[] = {
        {"7", {"910|0|0|0|2000|0|0|0", "911|0|0|0|1000|0|0|0"}},
        {"-45", {"910|-1000|-1000|0|0|0|0|0", "911|-1000|-1000|0|0|0|0|0"}},
        {"10", {"910|0|0|0|0|0|0|1000", "911|0|0|0|0|0|0|1000"}},
        {"68", {}},
        {"579", {"910|0|2000|0|2000|0|2000|0", "911|0|1000|0|1000|0|1000|0"}},
    };
    write_expenses(entry, {"150211226|150212226|1000"});
    for (const auto& [rule, lines] : cases) {
        put(u"ndnk", {bch, dk, IntColumn(u"f12830"), TextColumn(u"u12830")}, {"0502|д|" + std::string(rule) + "|"});
        EXPECT_THAT(filled("k_128", Columns{ColumnName(u"str_voc")} + obligations), testing::ElementsAreArray(lines))
            << rule;
    }
}

TEST_F(CodedFillers, MarksWeighADebtsBalanceAgainstItsTurnovers) {
    const struct {
        std::string mark;
        Lines postings;
        std::string monetary;
    } cases[] = {
        {"**", {"|130226000|100|А", "|130226000|40|Б", "130226830|130405226|40|Б"}, "100"},
        {"??",
         {"|130226000|900|А", "140120226|130226730|70|А", "130226830|130405226|20|А", "130226830|130405226|5|Б"},
         "50"},
        {"##", {"|130226000|100|А", "130226830|130405226|300|А"}, "-100"},
        {"##", {"130226000||30|А", "130226830|130405226|5|А"}, "30"},
        {"", {"|130226000|100|А", "130226830|130405226|300|А"}, "-200"},
    };
    for (const auto& [mark, postings, monetary] : cases) {
        put(u"ndnk", {bch, dk, IntColumn(u"f128"), TextColumn(u"u128")}, {"0302|д|-9|" + mark, "0302|к|9|" + mark});
        write_expenses(entry + Columns{n_org}, postings);
        EXPECT_THAT(filled("kras_128", {col::c[9]}), ElementsAre(monetary)) << mark;
    }
}

// A row takes the section, article and kind of its own side, but the administrator of the side with a section
// first, the debit's.
TEST_F(CodedFillers, AnObligationTakesTheCodeOfItsSideAndTheDebitsAdministrator) {
    write_postings(administrators + expense_codes + entry,
                   {"901|902|0702|0110100590|244|0801|0110100590|111|150315226|150313226|1000"});
    const std::pair<const char*, const char*> cases[] = {
        {"050315|д|4", "901|0702|0110100590|244|1000"},
        {"050313|к|4", "901|0801|0110100590|111|1000"},
    };
    for (const auto& [rule, row] : cases) {
        put(u"ndnk", {bch, dk, IntColumn(u"f1282")}, {rule});
        EXPECT_THAT(filled("kras_128", {col::ved, col::rasd, col::cst, col::vid, col::c[4]}), ElementsAre(row)) << rule;
    }
}

// Without target articles and kinds a section is one row; the plan is there only while 0503127's scheme computes it.
TEST_F(CodedFillers, ObligationsOfASectionMayBeOneRow) {
    write_postings(administrators + expense_codes + entry,
                   {"901|901|0702|0110100590|244|0702|0110100590|244|150315226|150313226|1000",
                    "901|901|0702|0110100590|111|0702|0110100590|111|150315211|150313211|300"});
    const Columns shown{col::ved, col::rasd, col::cst, col::vid, col::c[4]};
    EXPECT_THAT(filled("kras_128", shown), ElementsAre("901|0702|0110100590|111|300", "901|0702|0110100590|244|1000"));
    set_option(u"templ28", u"voc_cst", false);
    EXPECT_THAT(filled("kras_128", shown), ElementsAre("901|0702|0000000000|000|1300"));
    set_option(u"templ27", u"voc_plan", false);
    EXPECT_THAT(filled("kras_128", shown), testing::IsEmpty());
}

// Postings that the rules take but that come to nothing leave no obligations: what an earlier run saved of the month
// goes, another month's stays.
TEST_F(CodedFillers, ObligationsThatComeToNothingEmptyTheMonth) {
    put(u"kras_128", {col::org_id, col::month_n, col::ved, col::rasd, col::c[4]}, {"1|2|901|0702|50"});
    write_expenses(entry, {"150315226|150313226|1000"});
    save_untotalled(context);
    EXPECT_THAT(lines_of(folder().read(u"kras_128"), {col::month_n, col::c[4]}), ElementsAre("2|50", "3|1000"));

    write_expenses(entry, {"150315226|150313226|1000", "150315226|150313226|-1000"});
    save_untotalled(context);
    EXPECT_THAT(lines_of(folder().read(u"kras_128"), {col::month_n, col::c[4]}), ElementsAre("2|50"));
}

// A debit and a credit balance of one account, code and counterparty that are equal cancel; on an account of eight
// characters or fewer, of two counterparties, or unequal, both count.
TEST_F(CodedFillers, EqualBalancesOfOneDebtCancel) {
    const std::pair<Lines, Lines> cases[] = {
        {{"130226000||100|А", "|130226000|100|А"}, {}},
        {{"130226000||100|А", "|130226000|60|А"}, {"-40"}},
        {{"130226000||100|А", "|130226000|100|Б"}, {"0"}},
        {{"13022600||100|А", "|13022600|100|А"}, {"0"}},
    };
    put(u"ndnk", {bch, dk, IntColumn(u"f128")}, {"0302|д|-9", "0302|к|9"});
    for (const auto& [postings, monetary] : cases) {
        write_expenses(entry + Columns{n_org}, postings);
        EXPECT_EQ(lines_of(calculate("kras_128").rows, {col::c[9]}), monetary) << postings.front();
    }
}

TEST_F(CodedFillers, MonetaryObligationsMayComeFromTheDebtsOf0503169) {
    set_option(u"templ28", u"voc_169", true);
    put(u"g_169", {col::org_id, col::month_n, dk, ColumnName(u"rasdell"), col::kod, ColumnName(u"kodbk"), col::c[9]},
        {"1|3|к|2|130226000|90107020110100590244|80", "1|3|к|2|140160000|90107020110100590244|900",
         "1|3|д|2|120626000|90107020110100590244|900"});
    write_expenses(entry + Columns{bo_next}, {"130226830|130405226|350", "140120226|130226730|15|1"});
    EXPECT_THAT(filled("kras_128", {col::c[9], col::c[10]}), ElementsAre("415|350"));
}

TEST_F(CodedFillers, ObligationsOnSourcesAreRepaymentsOfEachInn) {
    write_postings(Columns{col::inn} + entry + Columns{adm, ist},
                   {"7700000001|150315810|150313810|1000|901|01020000050000810",
                    "7700000001|130405810|130113810|40|901|01020000050000710",
                    "7700000001|150315510|150313510|5|901|01050201050000510",
                    "7700000002|130113810|130405810|7|901|01020000050000810"});
    save_untotalled(context);
    EXPECT_THAT(lines_of(folder().read(u"kist_128"), {col::org_id, col::kod, col::c[4], col::c[10]}),
                ElementsAre("1|90101020000050000810|1000|40", "2|90101020000050000810|0|7"));
}

// A rule's condition sees the source code and the administrator of the posting: the loan's receipt becomes its
// repayment, and the administrator is left out, only afterwards.
TEST_F(CodedFillers, ASourcesConditionSeesThePostingsCodeAndAdministrator) {
    put(u"ndnk", {bch, dk, IntColumn(u"f1283"), TextColumn(u"u1283")},
        {"030405810|к|10|subs(ved,1,3)=='901' .and. subs(kod,15,3)=='710'"});
    set_option(u"templ28", u"voc_adm", false);
    write_postings(entry + Columns{adm, ist}, {"130113810|130405810|40|901|01020000050000710"});
    EXPECT_THAT(filled("kist_128", {col::kod, col::c[10]}), ElementsAre("00001020000050000810|40"));
}

// From the saved 0503127 the sources take the plan and the execution, each row without its minus; the obligations
// still come from the postings. The loan's plan of 500 to repay, and 200 more, make 700.
TEST_F(CodedFillers, ObligationsOnSourcesMayTakeThePlanAndTheExecutionOf0503127) {
    set_option(u"templ28", u"voc_127", true);
    const std::string repayment = "90101020000050000810";
    put(u"kist_127", {col::org_id, col::month_n, col::kod, col::plan, col::k_fact},
        {"1|3|" + repayment + "|-500|-30", "1|3|" + repayment + "|200|0", "2|3|" + repayment + "|9000|9000"});
    write_postings(entry + Columns{adm, ist},
                   {"150315810|150313810|1000|901|01020000050000810", "130405810|130113810|40|901|01020000050000810",
                    "150212810|150211810|70|901|01020000050000810"});
    EXPECT_THAT(filled("kist_128", Columns{col::kod} + obligations), ElementsAre(repayment + "|700|0|0|70|0|70|30"));
}

TEST_F(CodedFillers, ReceiptsAreThoseOfTheLastWorkingDay) {
    // Every year has a month that ends on a Sunday or a Saturday.
    QDate last(ZELMINA_YEAR, 1, 31);
    while (last.dayOfWeek() < Qt::Saturday) last = last.addDays(1).addMonths(1).addDays(-1);
    context.settings.qmembase.month_bas = last.month();
    const auto on = [&](QDate day, const std::string& rest) {
        return (month_text(last.month()) + u'|' + day.toString(Qt::ISODate)).toStdString() + "|901|" + rest;
    };
    const QDate friday = last.addDays(last.dayOfWeek() == Qt::Sunday ? -2 : -1);
    write_postings(Columns{mes, dv, adm, rasdd} + entry,
                   {on(friday, services + "|121002131|120531660|100"), on(friday, services + "|120531560|121002131|30"),
                    on(last, services + "|121002131|120531660|900"),
                    // the closing of the settlements into the result, which a year's last working day brings too
                    on(friday, services + "|140130131|121002131|70")});
    EXPECT_THAT(filled("mdoh_184", {col::kod, col::c[4]}), ElementsAre("901" + services + "|70"));
}

// Without the administrator and the sub-kind the codes lose both, and rows that differ only there are not merged.
TEST_F(CodedFillers, ReceiptsMayLeaveOutTheAdministratorAndTheSubKind) {
    set_option(u"templ84", u"voc_adm", false);
    set_option(u"templ84", u"voc_kodp", false);
    put(u"dohod", {col::kod, col::str_num, col::calc_mark}, {"90111301995051000130|10|F", "90111301995052000130|10|F"});
    QDate last(ZELMINA_YEAR, 3, 31);
    if (last.dayOfWeek() > Qt::Friday) last = last.addDays(Qt::Friday - last.dayOfWeek());
    const std::string day = last.toString(Qt::ISODate).toStdString();
    write_postings(Columns{dv, adm, rasdd} + entry, {day + "|901|11301995051000130|121002131|120531660|100",
                                                     day + "|901|11301995052000130|121002131|120531660|20"});
    EXPECT_THAT(filled("mdoh_184", {col::kod, col::c[4]}),
                testing::UnorderedElementsAre("00011301995050000130|100", "00011301995050000130|20"));
}

TEST_F(CodedFillers, TargetedTransfersComeFromSettlementsOrFromCash) {
    const std::string granted = "812 0702 02202R3040";
    const auto income = [&](const std::string& posting, const std::string& code = subsidy) {
        return posting + "|53040|901|901|" + code + "|" + code + "|" + granted + "|" + granted;
    };
    const auto expense = [&](const std::string& posting) {
        return posting + "|53040|901|901|||||" + granted + "|901" + subsidy + "|0702|0110100590|244|226";
    };
    write_postings(
        entry + Columns{dopkod, adm, adm1, rasdd, rasdd1, dkd, dkd1, dkdr, rasddr, rasdr, cst, cstv, st},
        {income("|120551000|10"), income("121002151|120551660|900"), income("120551560|140110151|800"),
         income("121002151|120551660|5", "20215001050000150"), income("120551560|121002151|12", "21960010050000150"),
         income("120551560|121002151|-3", "21960010050000150"), expense("130226830|130405226|700"),
         income("120211510|140210151|90"), expense("140220226|120211610|70")});
    const Columns movement{col::ved, col::cst, col::kod, col::c[5], col::c[7], col::c[8], col::c[10], col::c[11]};
    const Columns spending{adm, col::ved, col::rasd, col::cst, col::vid, col::c[4]};
    EXPECT_THAT(filled("k1_324", movement), ElementsAre("812|02202R3040|901" + subsidy + "|10|900|800|0|0",
                                                        "812|02202R3040|90121960010050000150|0|0|0|12|3"));
    EXPECT_THAT(filled("k2_324", spending), ElementsAre("812|901|0702|0110100590|244|700"));

    set_option(u"templ324", u"voc_324", false);
    set_option(u"templ324", u"voc_adm", false);
    EXPECT_THAT(filled("k1_324", movement), ElementsAre("812|02202R3040|000" + subsidy + "|0|90|70|0|0"));
    EXPECT_THAT(filled("k2_324", spending), ElementsAre("812|000|0702|0110100590|244|70"));
}

// Without the administrator's settlements the figures come from the budget's cash on 202; transfers of the
// excluded groups stay out, and so, before 2017, does group 20201 of the expenses.
TEST_F(CodedFillers, TransfersFromCashLeaveOutTheExcludedGroups) {
    set_option(u"templ324", u"voc_324", false);
    const std::string granted = "812 0702 02202R3040";
    const auto income = [&](const std::string& posting, const std::string& code) {
        return posting + "|53040|901|901|" + code + "|" + code + "|" + granted + "|" + granted;
    };
    const auto expense = [&](const std::string& posting, const std::string& code) {
        return posting + "|53040|901|901|||||" + granted + "|901" + code + "|0702|0110100590|244|226";
    };
    const std::string transfers = "20201000000000150", untargeted = "20215001050000150", returns = "21960010050000150";
    write_postings(entry + Columns{dopkod, adm, adm1, rasdd, rasdd1, dkd, dkd1, dkdr, rasddr, rasdr, cst, cstv, st},
                   {income("120211510|140210151|900.01", subsidy), income("120211510|140210151|40", untargeted),
                    income("120211510|140210151|7", "20219000000000150"),
                    income("140210151|120211610|-120.05", returns), income("140210151|120211610|120", returns),
                    expense("140220226|120211610|30", transfers), expense("140220226|120211610|5", untargeted)});
    const Columns movement{col::kod, col::c[5], col::c[7], col::c[8], col::c[10], col::c[11]};
    EXPECT_THAT(filled("k1_324", movement),
                ElementsAre("901" + transfers + "|0|0|30|0|0", "901" + subsidy + "|0|900.01|0|0|0",
                            "901" + returns + "|0|0|0|120|120.05"));

    const Columns spending{col::rasd, col::cst, col::c[4]};
    EXPECT_THAT(filled("k2_324", spending), ElementsAre("0702|0110100590|30"));
    context.settings.qmembase.god_bas = 2016;
    EXPECT_THAT(filled("k2_324", spending), ElementsAre("0702|0110100590|5"));
}

// What a transfer paid out of the budget's cash is its turnovers with 202; a balance that carries the codes of an
// expense on its empty side spends nothing, though the spending of section 2 still takes it.
TEST_F(CodedFillers, TransfersSpentFromCashAreTurnoversOnly) {
    set_option(u"templ324", u"voc_324", false);
    const std::string granted = "812 0702 02202R3040", code = "901" + subsidy, analytics = "0702|0110100590|244|226";
    const auto debit = [&](const std::string& posting) {
        return posting + "|53040|" + granted + "|" + code + "|" + analytics + "||||||";
    };
    const auto credit = [&](const std::string& posting) {
        return posting + "|53040|||||||" + granted + "|" + code + "|" + analytics;
    };
    write_postings(
        entry + Columns{dopkod, dkdr, rasddr, rasdr, cst, cstv, st, dkdr1, rasddr1, rasdr1, cst1, cstv1, st1},
        {debit("140220226|120211610|30"), debit("|120211610|4"), credit("120211510|140220226|7"),
         credit("120211510||2")});
    EXPECT_THAT(filled("k1_324", {col::kod, col::c[8]}), ElementsAre(code + "|23"));
    EXPECT_THAT(filled("k2_324", {col::rasd, col::c[4]}), ElementsAre("0702|25"));
}

// A named form takes the accounts that contain this much of its own.
TEST(SettlementAccounts, PatternKeepsWhatTheFormOfTheAccountCovers) {
    const std::pair<QString, QString> cases[] = {
        {"120551000", "120551"}, {"120551560", "12055156"}, {"140110189", "14011018"}, {"130404310", "130404310"},
        {"020611000", "20611"},  {"020551560", "2055156"},  {"030406730", "30406730"},
    };
    for (const auto& [account, pattern] : cases) EXPECT_EQ(account_pattern(account), pattern) << account.toStdString();
}

// A rule takes the accounts that begin with its prefix, past the digit of the kind, and none that only hold it
// further inside; its sign turns the amount of its side.
TEST_F(CodedFillers, SettlementRulesMatchFromTheStartAndTurnTheirSide) {
    using namespace settlement_col;
    put(u"ndnk", {TextColumn(u"bch"), dk, IntColumn(u"f125")}, {"130404|д|-1", "130404|к|1", "104043|д|1"});
    set_option(u"templ25", u"gr6", true);
    set_option(u"templ25", u"gr7", true);
    write_expenses(entry + Columns{n_org}, {"130404310|110134410|100.01|Школа", "110134410|130404310|40|Школа"});
    EXPECT_THAT(lines_of(settlements("130404000"), {col::k_name, col::chet, debit, credit}),
                ElementsAre("Школа|130404310|-100.01|40"));
}

// The scheme's columns decide what tells lines apart and on which side the difference stands.
TEST_F(CodedFillers, SettlementColumnsOfTheSchemeMergeLinesAndNetTheirSides) {
    using namespace settlement_col;
    write_expenses(entry + Columns{n_org}, {"130404310|110134410|100.10|Школа", "110134410|130404310|40.05|Школа",
                                            "130404310|110134410|5|Район"});
    const std::tuple<bool, bool, bool, Lines> cases[] = {
        {true, true, true, {"Район|5|0", "Школа|100.1|40.05"}},
        {true, true, false, {"Район|5|0", "Школа|60.05|0"}},
        {true, false, true, {"Район|0|-5", "Школа|0|-60.05"}},
        {true, false, false, {"Район|0|-5", "Школа|0|-60.05"}},
        {false, true, true, {"|105.1|40.05"}},
    };
    for (const auto& [named, debits, credits, expected] : cases) {
        set_option(u"templ25", u"gr1", named);
        set_option(u"templ25", u"gr6", debits);
        set_option(u"templ25", u"gr7", credits);
        EXPECT_THAT(lines_of(settlements("130404000"), {col::k_name, debit, credit}),
                    testing::ElementsAreArray(expected))
            << named << debits << credits;
    }
}

// No turnovers of the account, or turnovers that cancel out on its one column, leave nothing to report, and the user
// is not told that the form is calculated.
TEST_F(CodedFillers, SettlementsThatCancelOutAreNoCalculation) {
    using namespace settlement_col;
    set_option(u"templ25", u"gr6", true);
    set_option(u"templ25", u"gr7", false);
    for (const Lines& postings : {Lines{"130405221|130221830|40.05|Связь"},
                                  Lines{"130404310|110134410|40.05|Школа", "110134410|130404310|40.05|Школа"}}) {
        dialogs.notices.clear();
        write_expenses(entry + Columns{n_org}, postings);
        EXPECT_TRUE(settlements("130404000").empty()) << postings.front();
        EXPECT_THAT(dialogs.notices, testing::Each(testing::Not(testing::HasSubstr("ыполнен "))));
        EXPECT_THAT(dialogs.notices, testing::Each(testing::Not(testing::HasSubstr("выполнен."))));
    }

    write_expenses(entry + Columns{n_org}, {"130404310|110134410|40.05|Школа"});
    EXPECT_THAT(lines_of(settlements("130404000"), {col::k_name, debit}), ElementsAre("Школа|40.05"));
    EXPECT_THAT(dialogs.notices, testing::Contains(testing::HasSubstr("выполнен.")));
}

TEST_F(CodedFillers, SettlementsTakeTheirRequisitesFromTheChapters) {
    using namespace settlement_col;
    // The starter form of the internal settlements has no column of the element; these forms have one.
    set_option(u"templ25", u"gr4", true);
    put(u"ved_cl", {col::ved, TextColumn(u"ved_name"), col::inn, post::okato, vidb},
        {"901|Администрация|7700000009|45000000|05", "9011|Библиотека|7700000002|45000001|10"});
    write_expenses(entry + Columns{n_org, col::ved},
                   {"130404310|110134410|180|Школа|901", "130404310|110134410|20|Школа|901",
                    "110434411|130404310|60|Библиотека|901", "130404310|110134410|7|Район|444",
                    "130404310|140130000|900|Школа|901", "130404310|110134410|900"});
    EXPECT_THAT(lines_of(settlements("130404000"),
                         {col::k_name, inn125, kod_ppp, post::okato, vidb, col::chet, korrch, debit, credit, inn1251}),
                ElementsAre("Библиотека|7700000002|901|45000001|10|130404310|110434411|0|60|7700000001",
                            "Район||444||05|130404310|110134410|7|0|7700000001",
                            "Школа|7700000009|901|45000000|05|130404310|110134410|200|0|7700000001"));
}

// Postings that name one chapter on several territories name a level of budgets by it: each counterparty then takes
// the chapter that the directory gives its name and territory, and that chapter's requisites.
TEST_F(CodedFillers, AChapterOnSeveralTerritoriesGivesWayToTheChapterOfTheName) {
    using namespace settlement_col;
    set_option(u"templ25", u"gr4", true);
    put(u"ved_cl", {col::ved, TextColumn(u"ved_name"), col::inn, post::okato, vidb},
        {"901|Администрация|7700000009|45000000|05", "903|Школа|7700000001|45000001|10"});
    const std::pair<std::string, Lines> cases[] = {
        {"45000001", {"Администрация|7700000009|901|45000000|05|50", "Школа|7700000001|903|45000001|10|100"}},
        {"45000000", {"Администрация|7700000009|901|45000000|05|50", "Школа|7700000009|901|45000000|05|100"}},
    };
    for (const auto& [territory, expected] : cases) {
        write_expenses(
            entry + Columns{n_org, col::ved, post::okato},
            {"130404310|110134410|100|Школа|901|" + territory, "130404310|110134410|50|Администрация|901|45000000"});
        EXPECT_THAT(lines_of(settlements("130404000"), {col::k_name, inn125, kod_ppp, post::okato, vidb, debit}),
                    testing::ElementsAreArray(expected))
            << territory;
    }
}

// Columns 10 to 12 name the organisation that the reporting one settles through; with the scheme's options the codes
// take the reporting organisation's own chapter.
TEST_F(CodedFillers, TheCounterpartyByCorrespondenceIsTheOrganisationReportedThrough) {
    using namespace settlement_col;
    put(u"org", {col::id, col::inn, col::plat_mark, TextColumn(u"inn_kontr"), TextColumn(u"kod_ppp"), post::okato},
        {"1|7700000001|БД|7700000005|902|45000007", "2|7700000002|БД", "3|7700000005|БД||905|45000005"});
    write_expenses(entry + Columns{n_org}, {"130404310|110134410|100|Школа"});
    const Columns line{col::kod, inn1251, kod_ppp1, okato1, debit};
    EXPECT_THAT(lines_of(settlements("130404000"), line),
                ElementsAre("90107020110100590244|7700000005|905|45000005|100"));
    set_option(u"templ25", u"voc_adm1", true);
    EXPECT_THAT(lines_of(settlements("130404000"), line),
                ElementsAre("90207020110100590244|7700000005|905|45000005|100"));
}

// A financial body's balances by counterparty come from the budget's own file, one-sided; the federal transfers among
// them are left to 0503324.
TEST_F(CodedFillers, AFinancialBodyReportsTheBalancesOfItsCounterparties) {
    context.settings.qmembud.kodb_bud = "9801";
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    put(u"org", {col::id, col::inn, col::plat_mark, TextColumn(u"krn")}, {"1|7700000001|БД|", "2|123|БД|0"});
    write_postings(entry + Columns{n_org}, {"120551560|140110151|6|Область"});
    write_postings(entry + Columns{n_org, prik},
                   {"120551000||30|Район|191", "|120551000|8|Район|191", "120551000||40|Трансферты федеральные|191",
                    "120551000||9||191"},
                   "9801");
    EXPECT_THAT(lines_of(settlements("120551000"), {col::k_name, col::chet, korrch, debit, credit}),
                ElementsAre("Область|120551000||6|0", "Район|120551000||22|0"));
}

TEST_F(CodedFillers, OtherCreditorsAreFoldedAndNeedNoName) {
    write_expenses(entry, {"130406830|110536440|70", "110536340|130406730|100"});
    EXPECT_THAT(lines_of(settlements("130406000"), {col::k_name, col::chet, korrch, debit, credit}),
                ElementsAre("|130406730|110536340|0|30"));
}

TEST_F(CodedFillers, ARunOfAllFormsReportsBalancesAndTurnoversAndShowsTheirAccounts) {
    const std::string codes = "|Область|" + subsidy + "|" + subsidy;
    write_postings(entry + Columns{n_org} + income_codes,
                   {"120551000||10" + codes, "120551560|140110151|800" + codes, "121002151|120551660|750" + codes,
                    "120551560|140110151|5|Область|29999999990000150|29999999990000150"});
    save_untotalled(context, school_inn, "БД");
    EXPECT_THAT(lines_of(folder().read(u"m_125"), {f_chet, col::chet, korrch, debit, credit}),
                ElementsAre("140110151|140110151|120551560|0|800", "120551000|120551000||60|0",
                            "120551560|120551560|140110151|800|0", "120551660|120551660|121002151|0|750"));
    EXPECT_THAT(lines_of(folder().read(u"templ25", {.where = equals(FlagColumn(u"show_flag"), true)}), {col::chet}),
                ElementsAre("140110151", "120551000", "120551560", "120551660"));
}

// The run replaces the organisation's month and clears the rows that belong to no organisation or no month, whoever
// wrote them; another organisation's month stays.
TEST_F(CodedFillers, ARunOfAllFormsClearsTheSettlementsOfNoMonth) {
    put(u"m_125", {col::org_id, col::month_n, f_chet, debit},
        {"1|3|120551000|1", "1|0|130111000|2", "2|0|130404000|3", "0|3|130404000|4", "2|3|130404000|5",
         "1|2|130404000|6"});
    write_postings(entry + Columns{n_org} + income_codes, {"120551000||10|Область|" + subsidy + "|" + subsidy});
    save_untotalled(context, school_inn, "БД");
    EXPECT_THAT(lines_of(folder().read(u"m_125"), {col::org_id, col::month_n, f_chet, debit}),
                testing::UnorderedElementsAre("2|3|130404000|5", "1|2|130404000|6", "1|3|120551000|10"));
    EXPECT_THAT(lines_of(folder().read(u"templ25", {.where = equals(FlagColumn(u"show_flag"), true)}), {col::chet}),
                ElementsAre("130404000", "120551000"));
}

// The accounts of other incomes share one form: each of them takes the settlements of all, once.
TEST_F(CodedFillers, AnAccountThatSharesItsFormTakesEachSettlementOnce) {
    folder().transact([](Transaction& change) {
        Table neighbour = change.read(u"templ25", {.where = equals(col::chet, "140110189")});
        neighbour.fill(col::chet, "140110181");
        change.append(u"templ25", neighbour.without({col::id}));
    });
    write_postings(entry + Columns{n_org, rasdd1},
                   {"110134310|140110181|50|А|" + services, "110134310|140110189|8|А|" + services});
    for (const char* account : {"140110189", "140110181"}) {
        EXPECT_THAT(lines_of(settlements(account), {f_chet, col::chet, credit}),
                    ElementsAre(std::string(account) + "|140110181|50", std::string(account) + "|140110189|8"))
            << account;
    }
}

TEST_F(CodedFillers, OtherIncomesOnATotalKosguAreListedAndLeftOut) {
    write_postings(entry + Columns{n_org, rasdd1},
                   {"110134310|140110180|50|А|" + services, "110134310|140110189|8|А|" + services});
    EXPECT_THAT(lines_of(settlements("140110189"), {col::chet, credit}), ElementsAre("140110189|8"));
    ASSERT_EQ(dialogs.listings.size(), 1);
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, entry), ElementsAre("110134310|140110180|50"));
}

}  // namespace
}  // namespace zelmina
