// The fillers of 0503127, 0503124 and their appropriations, and what a whole run does to saved reports.

#include "calc/filler_fixture.h"
#include "calc/fillers/preconditions.h"
#include "dictionaries/account_rules.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using namespace post;

constexpr AmountColumn limit{u"limit"};
constexpr TextColumn bch{u"bch"}, dk{u"dk"};

const Columns income_entry{nd, nk, gsum, adm, rasdd};
const Columns expense_entry{nd, nk, gsum, adm, rasdr, cst, cstv};
const Columns source_entry{nd, nk, gsum, adm, ist, adm1, ist1};

const std::string services = "901|11301995050000130";
const std::string schooling = "901|0702|0110100590|";

class Fillers : public FromPostings {
protected:
    Lines filled(const QString& table, const Columns& columns, int org_id = school) {
        return lines_of(calculate(table, org_id).rows, columns);
    }
    Lines saved(QStringView table, const Columns& columns) {
        return lines_of(folder().read(table).sorted_by({col::org_id, col::month_n}),
                        Columns{col::org_id, col::month_n} + columns);
    }
    void be_financial_body() { context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body); }
    // The delivered chart of accounts fills no 0503127b; an organisation that reports it in place of 0503127's plan
    // gives it the rules of 0503127's appropriations and limits.
    void fill_0503127b_from_postings() {
        folder().transact([](Transaction& change) {
            change.update(u"ndnk", {}, [](Row rule) {
                const int plan_or_limit = rule[IntColumn(u"f1272b")];
                if (std::abs(plan_or_limit) == 4 || std::abs(plan_or_limit) == 5)
                    rule[IntColumn(u"f127bn2")] = plan_or_limit;
            });
        });
    }
};

// The plan is that of the organisation's own chief administrator, as the scheme does not take the plan in full: the
// tax service's forecast in the same books is left out until the option is on.
TEST_F(Fillers, IncomesAreReceiptsLessRefundsUnderTheirReportingCode) {
    context.settings.qmembud.ved_bud = "901";
    write_postings(income_entry,
                   {"121002131|120531660|100.10|" + services, "121002131|120531660|50|901|11301995050100130",
                    "120531560|121002131|20.05|" + services, "150710131|150411131|500|" + services,
                    "140130000|121002131|130.05|" + services, "121002131||999|" + services,
                    "150710111|150411111|700|182|10102010010000110"});
    const Columns shown{col::kod, col::plan, col::k_fact};
    EXPECT_THAT(filled("KDOH_127", shown), ElementsAre("90111301995050000130|500|80.05", "90111301995050100130|0|50"));
    folder().transact([](Transaction& change) { write_income_plan_conditions(change, true); });
    EXPECT_THAT(filled("KDOH_127", shown), ElementsAre("18210102010010000110|700|0", "90111301995050000130|500|80.05",
                                                       "90111301995050100130|0|50"));
    folder().transact([](Transaction& change) { write_income_plan_conditions(change, false); });

    set_option(u"templ27", u"voc_kodp", false);
    set_option(u"templ27", u"voc_adm", false);
    EXPECT_THAT(filled("kdoh_127", shown), ElementsAre("00011301995050000130|500|130.05"));
    EXPECT_THAT(saved(u"kdoh_127", {}), IsEmpty());
}

// Postings that none of the form's rules take leave nothing to calculate: the report says so, and the filler's notice
// does not say that the form was calculated.
TEST_F(Fillers, IncomesWithNothingToCalculateAreNotSaidToBeCalculated) {
    write_postings(income_entry, {"150710111|150411111|700|182|10102010010000110"});
    EXPECT_THAT(calculate("kdoh_127").rows, IsEmpty());
    EXPECT_THAT(dialogs.notices, testing::Each(testing::Not(HasSubstr("ыполнен"))));

    dialogs.notices.clear();
    write_postings(income_entry, {"121002131|120531660|100.10|" + services});
    EXPECT_THAT(filled("kdoh_127", {col::kod, col::k_fact}), ElementsAre("90111301995050000130|100.1"));
    EXPECT_THAT(dialogs.notices, testing::Contains("Выполнен расчёт формы 0503127. Доходы."));
}

// Postings under a kind of expense that only totals others are named before the form that leaves them out.
TEST_F(Fillers, EachExpenseFormNamesThePostingsOfTotalKindsItLeavesOut) {
    const struct {
        const char* table;
        bool of_financial_body;
        std::string posting, message;
    } cases[] = {
        {"kras_127", false, "130221830|130405221|7|0702|0110100590|240|||",
         "Обнаружены корреспонденции 130221830-130405221 по итоговым видам расходов: 240. Данные не будут отражены в "
         "отчетах 0503127, 0503123, 0503128"},
        {"kras_128", false, "|150211226|100||||0702|0110100590|240",
         "Обнаружены остатки по счетам 150211226 по итоговым видам расходов: 240. Данные не будут отражены в ф. "
         "0503128"},
        {"mras_124", true, "140220226|120211610|9|0702|0110100590|240|||",
         "Обнаружены корреспонденции 140220226-120211610 по итоговым видам расходов: 240. Данные не будут отражены в "
         "отчетe 0503124"},
    };
    const int own_type = context.settings.qmembase.orgtyp_bas;
    for (const auto& [table, of_financial_body, posting, message] : cases) {
        context.settings.qmembase.orgtyp_bas = of_financial_body ? int(OrganisationType::financial_body) : own_type;
        write_postings({nd, nk, gsum, rasdr, cst, cstv, rasdr1, cst1, cstv1}, {posting});
        dialogs.messages.clear();
        calculate(table);
        EXPECT_THAT(dialogs.messages, testing::Contains("Внимание!: " + message)) << table;
    }
}

TEST_F(Fillers, APlanThatIsNotCalculatedComesFromTheSavedReports) {
    write_postings(income_entry, {"121002131|120531660|100|" + services, "150710131|150411131|500|" + services});
    set_option(u"templ27", u"voc_plan", false);
    const auto save_plan = [&](const std::string& month) {
        put(u"kdoh_127", {col::org_id, col::month_n, col::kod, col::plan, col::k_fact},
            {"1|" + month + "|90111301995050000130|700|1", "2|3|90111301995050000130|9|9"});
    };
    const Columns shown{col::month_n, col::kod, col::plan, col::k_fact};

    save_plan("2");
    dialogs.will_answer("перенос плана", Answer::no);
    EXPECT_THAT(filled("kdoh_127", shown), ElementsAre("3|90111301995050000130|0|100"));
    dialogs.will_answer("перенос плана", Answer::yes);
    EXPECT_THAT(filled("kdoh_127", shown), ElementsAre("3|90111301995050000130|700|100"));

    save_plan("3");
    set_option(u"templ27", u"voc_adm", false);
    dialogs.will_answer("Заменить  код Администратора", Answer::yes);
    EXPECT_THAT(filled("kdoh_127", shown), ElementsAre("3|00011301995050000130|700|100"));

    set_option(u"templ27", u"voc_plan", true);
    set_option(u"templ27", u"voc_117", true);
    put(u"mdoh_117", {col::org_id, col::month_n, col::kod, col::plan, col::fact}, {"9|3|90111301995050000130|800|5"});
    EXPECT_THAT(filled("kdoh_127", shown), ElementsAre("3|00011301995050000130|800|100"));
}

// January has no last month to carry a plan from: rows that a table keeps under no month are no plan of December, and
// the plan of section 11 that the budget's books leave out is not taken from them either.
TEST_F(Fillers, JanuaryCarriesNoPlanOver) {
    context.settings.qmembase.month_bas = 1;
    context.settings.qmembud.kodb_bud = "9801";
    const std::string sport = "901|1101|0110100590|244";
    write_postings({mes, nd, nk, gsum, adm, rasdd}, {"01|121002131|120531660|100|" + services});
    put(u"kdoh_127", {col::org_id, col::month_n, col::kod, col::plan}, {"1|0|90111301995050000130|700"});
    put(u"kras_127", {col::org_id, col::month_n, col::ved, col::rasd, col::cst, col::vid, col::plan, limit},
        {"1|0|" + sport + "|600|500"});

    set_option(u"templ27", u"voc_plan", false);
    EXPECT_THAT(filled("kdoh_127", {col::month_n, col::kod, col::plan, col::k_fact}),
                ElementsAre("1|90111301995050000130|0|100"));
    set_option(u"templ27", u"voc_plan", true);
    write_postings({mes, nd, nk, gsum, adm, rasdr, cst, cstv}, {"01|130221830|130405221|300|" + sport});
    write_postings({mes, nd, nk, gsum, adm, rasdr, cst, cstv}, {"01|140220221|120211610|300|" + sport}, "9801");
    EXPECT_THAT(filled("kras_127", {col::month_n, col::rasd, col::plan, limit, col::k_fact}),
                ElementsAre("1|1101|0|0|300"));
}

TEST_F(Fillers, ExpensesTakePlanLimitsAndPaymentsByTheSchemesOptions) {
    context.settings.qmembud.ved_bud = "901";
    write_postings(expense_entry,
                   {"150315221|150313221|1000|" + schooling + "244", "150115221|150113221|900|" + schooling + "244",
                    "130221830|130405221|300|" + schooling + "24401", "130405221|130221730|40|" + schooling + "244",
                    "130221830|130405221|7|" + schooling + "240"});
    const Columns shown{col::vid, col::plan, limit, col::k_fact};
    EXPECT_THAT(filled("kras_127", shown), ElementsAre("244|1000|900|260"));
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("130221830-130405221 по итоговым видам расходов: 240."),
                                              HasSubstr("по итоговому виду расходов 240 ")));
    // 0503127b repeats the plan and limits, which the financial body's 0503117 would count twice.
    EXPECT_THAT(filled("bras_127", {col::plan, limit}), IsEmpty());
    fill_0503127b_from_postings();
    EXPECT_THAT(filled("bras_127", {col::plan, limit}), ElementsAre("1000|900"));
    EXPECT_THAT(filled("bras_128", {col::cst, col::c[4], col::c[5]}), ElementsAre("0110100590|1000|900"));

    set_option(u"templ27", u"voc_lim", false);
    EXPECT_THAT(filled("kras_127", shown), ElementsAre("244|1000|0|260"));
    set_option(u"ndnk", u"voc_lim", true);
    EXPECT_THAT(filled("kras_127", shown), ElementsAre("244|1000|1000|260"));

    set_option(u"templ27", u"voc_plan", false);
    put(u"kras_127", {col::org_id, col::month_n, col::ved, col::rasd, col::cst, col::vid, col::plan},
        {"1|2|" + schooling + "244|600"});
    dialogs.will_answer("перенос плана", Answer::no);
    EXPECT_THAT(filled("kras_127", shown), ElementsAre("244|0|1000|260"));
    dialogs.will_answer("перенос плана", Answer::yes);
    EXPECT_THAT(filled("kras_127", shown), ElementsAre("244|600|600|260"));
    // The month's own saved plan adds to the posted one under annual limits, and the limits follow: 1000 + 600.
    put(u"kras_127", {col::org_id, col::month_n, col::ved, col::rasd, col::cst, col::vid, col::plan},
        {"1|3|" + schooling + "244|600"});
    EXPECT_THAT(filled("kras_127", shown), ElementsAre("244|1600|1600|260"));
}

// A payment whose two sides are coded under different sections counts, through the rule of its credit side, under the
// credit's section, article and kind but the debit's chief administrator, and through the rule of its debit side under
// the debit's codes; a payment that two prefixes of one account take counts once for each: -300.05 - 40 - 40 + 40.
TEST_F(Fillers, ARuleOfTheCreditTakesItsCodeButTheDebitsAdministrator) {
    put(u"ved_cl", {col::ved}, {"000", "901", "902"});
    put(u"statya", {col::cst}, {"0110100590", "0220100590"});
    put(u"ras_cl", {col::ved, col::rasd, col::cst, col::vid}, {"901|0801|0220100590|111", "901|0702|0110100590|244"});
    put(u"ndnk", {bch, dk, IntColumn(u"f1272b")}, {"030405|к|6", "0302|д|-6", "030221|д|-6"});
    write_postings(Columns{nd, nk, gsum, adm, rasdr, cst, cstv, adm1, rasdr1, cst1, cstv1},
                   {"130211830|130405211|300.05|901|0702|0110100590|244|902|0801|0220100590|111",
                    "130221830|130405221|40|901|0702|0110100590|244||||"});
    EXPECT_THAT(filled("kras_127", {col::ved, col::rasd, col::cst, col::vid, col::k_fact}),
                ElementsAre("901|0702|0110100590|244|-340.05", "901|0801|0220100590|111|300.05"));
}

// The appropriations of 0503127b are its limits too where the limits are annual.
TEST_F(Fillers, AnnualLimitsOf0503127bAreItsAppropriations) {
    put(u"ndnk", {bch, dk, IntColumn(u"f127bn2")}, {"050315|д|4", "050115|д|5"});
    set_option(u"ndnk", u"voc_lim", true);
    write_postings(expense_entry,
                   {"150315221|150313221|1000|" + schooling + "244", "150115221|150113221|900|" + schooling + "244"});
    EXPECT_THAT(filled("bras_127", {col::plan, limit}), ElementsAre("1000|1000"));
}

// The appropriations, limits and forecasts are those of the station's own chief administrator: another chapter's in
// the same books, as a financial body keeps them for 0503124, are left out, and what is paid under its codes stays.
// A station that names no chapter cannot tell them apart, and keeps them all.
// The check before 0503128 has no option of its own: calculated alone, it checks the codes without their
// administrators, which are then not added to the dictionary.
TEST_F(Fillers, ExpenseCodesAreCheckedWithTheAdministratorOnlyWhereTheFormsSchemeSaysSo) {
    set_option(u"templ27", u"voc_adm", true);
    set_option(u"templ28", u"voc_adm", false);
    write_postings(expense_entry, {"150211226|150212226|1000|905|0702|0110100590|244"});
    const std::pair<const char*, Lines> cases[] = {{"kras_128", {"000", "901"}}, {"kras_127", {"000", "901", "905"}}};
    for (const auto& [table, administrators] : cases) {
        calculate(table);
        EXPECT_EQ(lines_of(folder().read(u"ved_cl"), {col::ved}), administrators) << table;
    }
}

TEST_F(Fillers, PlansOfAnotherChapterStayOut) {
    context.settings.qmembud.ved_bud = "901";
    const std::string of_finance = "992|0702|0110100590|244";
    write_postings(expense_entry,
                   {"150315221|150313221|1000|" + schooling + "244", "150115221|150113221|900|" + schooling + "244",
                    "150315221|150313221|5000|" + of_finance, "150115221|150113221|4000|" + of_finance,
                    "130221830|130405221|300|" + of_finance});
    const Columns shown{col::ved, col::plan, limit, col::k_fact};
    EXPECT_THAT(filled("kras_127", shown), ElementsAre("901|1000|900|0", "992|0|0|300"));

    write_postings(source_entry, {"150710710|150411710|2000|||901|01020000050000710",
                                  "150710710|150411710|3000|||992|01030100050000710"});
    const auto planned_sources = [&] {
        return lines_of(calculate("kist_127").rows.filter([](ConstRow row) { return row[col::kod].startsWith(u'9'); }),
                        {col::kod, col::plan});
    };
    EXPECT_THAT(planned_sources(), ElementsAre("90101020000050000710|2000"));

    context.settings.qmembud.ved_bud = QString();
    EXPECT_THAT(planned_sources(), ElementsAre("90101020000050000710|2000", "99201030100050000710|3000"));
    write_postings(expense_entry, {"150315221|150313221|5000|" + of_finance});
    EXPECT_THAT(filled("kras_127", shown), ElementsAre("992|5000|0|0"));
}

TEST_F(Fillers, SavedExpensePlansServeSection11AndTheBudgetsCashReport) {
    context.settings.qmembud.kodb_bud = "9801";
    put(u"org", {col::id, col::inn, col::plat_mark, krn}, {"1|7700000001|БД|", "2|7700000002|БД|п124"});
    const std::string sport = "901|1101|0110100590|244";
    put(u"kras_127", {col::org_id, col::month_n, col::ved, col::rasd, col::cst, col::vid, col::plan, col::k_fact},
        {"1|2|" + sport + "|600|1", "1|2|" + schooling + "244|700|1", "2|3|" + schooling + "244|800|1"});
    write_postings(expense_entry, {"130221830|130405221|300|" + sport});
    write_postings(expense_entry, {"140220221|120211610|300|" + sport}, "9801");
    EXPECT_THAT(filled("kras_127", {col::rasd, col::plan, col::k_fact}), ElementsAre("1101|600|300"));

    be_financial_body();
    EXPECT_THAT(filled("mras_124", {col::org_id, col::rasd, col::c[4], col::c[6]}),
                ElementsAre("1|0702|800|0", "1|1101|0|300"));
}

// Last month's plan of section 11 stands in for the posted one; when the plan is not calculated, the saved plan
// takes its place, and the limits that are not calculated either come only from that saved plan: 500, not 500 twice.
TEST_F(Fillers, LimitsOfSection11AreTakenOnceWhenThePlanIsSaved) {
    context.settings.qmembud.kodb_bud = "9801";
    const std::string sport = "901|1101|0110100590|244";
    put(u"kras_127", {col::org_id, col::month_n, col::ved, col::rasd, col::cst, col::vid, col::plan, limit},
        {"1|2|" + sport + "|600|500"});
    write_postings(expense_entry, {"130221830|130405221|300|" + sport});
    write_postings(expense_entry, {"140220221|120211610|300|" + sport}, "9801");
    set_option(u"templ27", u"voc_plan", false);
    set_option(u"templ27", u"voc_lim", false);
    const Columns shown{col::rasd, col::plan, limit, col::k_fact};

    dialogs.will_answer("перенос плана", Answer::yes);
    EXPECT_THAT(filled("kras_127", shown), ElementsAre("1101|600|500|300"));
    dialogs.will_answer("перенос плана", Answer::no);
    EXPECT_THAT(filled("kras_127", shown), ElementsAre("1101|0|500|300"));
    // Calculated limits leave the saved ones out, and keep those of section 11.
    set_option(u"templ27", u"voc_lim", true);
    dialogs.will_answer("перенос плана", Answer::yes);
    EXPECT_THAT(filled("kras_127", shown), ElementsAre("1101|600|500|300"));
}

// A saved expense plan that counts administrators otherwise than the scheme is named, and stays as it was saved: the
// accountant sets the scheme and calculates again.
TEST_F(Fillers, AnExpensePlanSavedWithOtherAdministratorsThanTheSchemesIsReported) {
    write_postings(expense_entry, {"130221830|130405221|300|" + schooling + "244"});
    set_option(u"templ27", u"voc_plan", false);
    const std::tuple<bool, const char*, const char*, Lines> cases[] = {
        {false, "901", "План записан с учётом РБС.\nРасчёт выполняется без учёта РБС.", {"000|0|300", "901|700|0"}},
        {true, "000", "План записан без учёта РБС.\nРасчёт выполняется с учётом РБС.", {"000|700|0", "901|0|300"}},
    };
    for (const auto& [kept, saved_under, told, lines] : cases) {
        SCOPED_TRACE(saved_under);
        set_option(u"templ27", u"voc_adm", kept);
        put(u"kras_127", {col::org_id, col::month_n, col::ved, col::rasd, col::cst, col::vid, col::plan},
            {"1|3|" + std::string(saved_under) + "|0702|0110100590|244|700"});
        dialogs.messages.clear();
        EXPECT_EQ(filled("kras_127", {col::ved, col::plan, col::k_fact}), lines);
        EXPECT_THAT(dialogs.messages, testing::Contains("Внимание!: " + std::string(told) +
                                                        "\n\nНастройте схему 0503127 и выполните расчёт."));
    }
}

// Without administrators in the scheme, one code posted under two of them is one line of each section: the plan and
// the payments add up under "000", and a disposal's bank column turns its sign after the codes have met.
TEST_F(Fillers, CodesOfTwoAdministratorsAreOneLineWithoutThem) {
    set_option(u"templ27", u"voc_adm", false);
    write_postings(
        expense_entry,
        {"150315221|150313221|1000|901|0702|0110100590|244", "150315221|150313221|500|905|0702|0110100590|244",
         "130221830|130405221|300|901|0702|0110100590|244", "130221830|130405221|40|905|0702|0110100590|244"});
    EXPECT_THAT(filled("kras_127", {col::ved, col::rasd, col::plan, col::k_fact}), ElementsAre("000|0702|1500|340"));
    write_postings(source_entry, {"150710710|150411710|2000|||901|01020000050000710",
                                  "150710710|150411710|3000|||902|01020000050000710"});
    EXPECT_THAT(lines_of(calculate("kist_127").rows.filter(std::not_fn(equals(col::kod, ""))), {col::kod, col::plan}),
                ElementsAre("00001020000050000710|5000"));
}

// A target article shorter than ten characters is out of date: its postings are listed as the file gives them, with
// the whole kind of expense, and left out of the form.
TEST_F(Fillers, PostingsOfAnOutdatedArticleAreListedAsPostedAndLeftOut) {
    write_postings(expense_entry, {"130221830|130405221|300|901|0702|011010059|24401",
                                   "130221830|130405221|40|901|0702|0110100590|24401"});
    EXPECT_THAT(filled("kras_127", {col::cst, col::vid, col::k_fact}), ElementsAre("0110100590|244|40"));
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_THAT(dialogs.listings[0].title.toStdString(), HasSubstr("устаревшие целевые статьи"));
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, expense_entry),
                ElementsAre("130221830|130405221|300|901|0702|011010059|24401"));
}

TEST_F(Fillers, SourcesKeepEachRuleUnderItsOwnWholeCondition) {
    const std::string long_false = "dk='д' and" + std::string(100, ' ') + "ndnk='0'";
    put(u"ndnk", {bch, dk, IntColumn(u"f1273b"), TextColumn(u"u1273b"), IntColumn(u"f127b")},
        {"020111|д|6|b_fact<0|", "02011|д|7|" + long_false + "|", "021002|д|||-1"});
    // A rule numbered 1 sends to the bank's column what is debited to a 510 account or credited from a 610 one.
    write_postings(source_entry,
                   {"120111510|120134610|70|901|01050201050000510|901|01050201050000610", "121002131|120531660|30||||",
                    "121002510|120531660|40||||", "121002131|120531610|8||||"});
    const Table rows = calculate("kist_127").rows;
    EXPECT_THAT(lines_of(rows.filter(std::not_fn(equals(col::kod, ""))), {col::kod, col::b_fact, col::n_fact}),
                ElementsAre("90101050201050000510|-70|0", "90101050201050000610|-70|0"));
    EXPECT_THAT(
        lines_of(rows.filter(equals(col::kod, "")), {col::str_num, col::k_fact, col::b_fact}),
        ElementsAre("8100000|0|0", "8110000|-30|-48", "8120000|0|0", "8200000|0|0", "8210000|0|0", "8220000|0|0"));
}

// A line that lists an account with the letter of a side takes that side's sum, and the sum of both sides too, as the
// bare account is also in its list: -30 and then -30 + 5.
TEST_F(Fillers, AnAccountLineMayListOneSide) {
    put(u"ndnk", {bch, dk, IntColumn(u"f127b")}, {"021002|д|-1", "021002|к|1"});
    folder().transact([](Transaction& change) {
        change.update(u"templ27", {}, [](Row line) {
            if (line[IntColumn(u"str_voc")] == 811) line[col::chet] = "121002000д";
            if (line[IntColumn(u"str_voc")] == 812) line[col::chet] = "121002000";
        });
    });
    write_postings(source_entry, {"121002131|120531660|30||||", "120531660|121002131|5||||"});
    EXPECT_THAT(lines_of(calculate("kist_127").rows.filter(equals(col::kod, "")), {col::str_num, col::k_fact}),
                ElementsAre("8100000|0", "8110000|-55", "8120000|-25", "8200000|0", "8210000|0", "8220000|0"));
}

// A rule numbered 1 also counts through the bank what it takes from an account that begins, after its kind, with 17:
// 30 on the line of that account, and 5 through the financial body on the line of 21002.
TEST_F(Fillers, ARuleNumbered1SendsTheAccountsOf17ToTheBank) {
    put(u"ndnk", {bch, dk, IntColumn(u"f127b")}, {"117|д|1", "021002|д|1"});
    folder().transact([](Transaction& change) {
        change.update(u"templ27", {}, [](Row line) {
            if (line[IntColumn(u"str_voc")] == 811) line[col::chet] = "117000000";
            if (line[IntColumn(u"str_voc")] == 812) line[col::chet] = "121002000";
        });
    });
    write_postings(source_entry, {"117000000|120531660|30||||", "121002131|120531660|5||||"});
    EXPECT_THAT(
        lines_of(calculate("kist_127").rows.filter(equals(col::kod, "")), {col::str_num, col::k_fact, col::b_fact}),
        ElementsAre("8100000|0|0", "8110000|0|30", "8120000|5|0", "8200000|0|0", "8210000|0|0", "8220000|0|0"));
}

TEST_F(Fillers, AFinancialBodyAddsEachPostingOfTheOtherOrganisationsOnce) {
    be_financial_body();
    put(u"ndnk", {bch, dk, IntColumn(u"f1243"), IntColumn(u"f124")},
        {"0202|д|-6|", "020711|д|5|", "0301|к|6|", "0308|к||6"});
    write_postings(source_entry, {"120211510|130800730|40|000|01050201050000510||"});
    write_postings(source_entry, {"120711540|130113710|25|901|01020000050000710|901|01020000050000710"}, library_inn);
    const Table rows = calculate("mist_124").rows.filter([](ConstRow row) { return row[col::c[6]] != 0; });
    EXPECT_THAT(lines_of(rows, {col::org_id, col::kod, col::c[5], col::c[6]}),
                ElementsAre("1||0|40", "1|00001050201050000510|0|-40", "1|90101020000050000710|25|25"));

    write_postings(source_entry + Columns{mes}, {"120711540|130113710|25|901|01020000050000710|||02"}, library_inn);
    calculate("mist_124");
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("Файл по ИНН 7700000002 сформирован за 02 месяц")));
}

// Each side that a rule takes gives a row of its own, under the code of its own side, else under the other side's.
TEST_F(Fillers, TheCashReportTakesEachSideUnderItsOwnCode) {
    be_financial_body();
    put(u"ndnk", {bch, dk, IntColumn(u"f1241")}, {"1205|д|-5", "040110|к|5"});
    const std::string compensation = "11302995050000130";
    write_postings(income_entry + Columns{adm1, rasdd1},
                   {"120211510|130404000|1||||", "120531560|130404000|1000|" + services + "||",
                    "120531560|140110131|300|" + services + "|902|" + compensation,
                    "120531560|130404000|50|||902|" + compensation});
    EXPECT_THAT(filled("mdoh_124", {col::kod, col::c[5]}),
                ElementsAre("90111301995050000130|-1300", "90211302995050000130|250"));
}

// Without the sub-kind, codes that differ only in it are one reporting code and one row.
TEST_F(Fillers, CashReportIncomesMergeTheirSubKindsWhenTheSchemeDropsThem) {
    be_financial_body();
    put(u"ndnk", {bch, dk, IntColumn(u"f1241")}, {"0202|д|5"});
    write_postings(income_entry,
                   {"120211510|140210131|80|" + services, "120211510|140210131|20.05|901|11301995050100130"});
    const std::pair<bool, Lines> cases[] = {
        {true, {"90111301995050000130|80", "90111301995050100130|20.05"}},
        {false, {"90111301995050000130|100.05"}},
    };
    for (const auto& [with_subkind, rows] : cases) {
        set_option(u"templ24", u"voc_kodp", with_subkind);
        EXPECT_THAT(filled("mdoh_124", {col::kod, col::c[5]}), testing::ElementsAreArray(rows)) << with_subkind;
    }
}

// The accounting program's plan gives column 4 unless the saved 0503117 has one, which then stands alone.
TEST_F(Fillers, CashReportIncomesTakeThe0503117PlanOverTheAccountingProgramsOne) {
    be_financial_body();
    context.settings.qmembud.kodb_bud = "12";
    const QString program = make_folder(files.path() + "/program");
    context.settings.qmembase.vemo8_bas = program + "/";
    Fields plan_fields{text_field(TextColumn(u"rasd"), 20)};
    for (const char16_t* amount : {u"sum1", u"sum2", u"sum3", u"sum4", u"edizm"})
        plan_fields.push_back(amount_field(AmountColumn(amount)));
    for (const auto& [text, width] : {std::pair{u"chet", 5}, {u"nbank", 2}, {u"krn", 4}})
        plan_fields.push_back(text_field(TextColumn(text), width));
    plan_fields.push_back(date_field(DateColumn{u"dv"}));
    write_dbf(program + "/pland.dbf", table_of(plan_fields, {"90111301995050000130|0.25|0.25|0|0|1000|40204|1|12|" +
                                                             std::to_string(ZELMINA_YEAR) + "-02-10"}));
    write_postings(income_entry, {"120211510|140210131|80|" + services});
    set_option(u"templ24", u"voc_plbo", true);
    const Columns shown{col::kod, col::c[4], col::c[5]};
    EXPECT_THAT(filled("mdoh_124", shown), ElementsAre("90111301995050000130|500|80"));

    set_option(u"templ24", u"voc_117", true);
    put(u"mdoh_117", {col::org_id, col::month_n, col::kod, col::plan}, {"2|3|90111301995050100130|700"});
    EXPECT_THAT(filled("mdoh_124", shown), ElementsAre("90111301995050000130|0|80", "90111301995050100130|700|0"));
}

// A plan saved without administrators does not fit a calculation with them: the user is told to mend the scheme.
TEST_F(Fillers, CashReportIncomesNameAPlanSavedWithoutAdministrators) {
    be_financial_body();
    set_option(u"templ24", u"voc_plan", false);
    put(u"mdoh_124", {col::org_id, col::month_n, col::kod, col::c[4]}, {"1|3|00011301995050000130|700"});
    write_postings(income_entry, {"120211510|140210131|80|" + services});
    EXPECT_THAT(filled("mdoh_124", {col::kod, col::c[4], col::c[5]}),
                ElementsAre("00011301995050000130|700|0", "90111301995050000130|0|80"));
    EXPECT_THAT(dialogs.messages, ElementsAre("Внимание!: План записан без учёта Администратора.\nРасчёт выполняется с "
                                              "учётом Администратора.\n\nНастройте схему 0503124 и выполните расчёт."));
}

// Another organisation's file of another month is named by that organisation's INN, and none of it is taken.
TEST_F(Fillers, AFinancialBodyNamesTheFileOfAnotherMonth) {
    be_financial_body();
    write_postings(income_entry, {"120211510|140210131|80|" + services});
    const std::string month = "|02";
    const std::string ending =
        "Внимание!: Файл по ИНН 7700000002 сформирован за 02 месяц. Выполните формирование "
        "файла за отчетный месяц и повторите расчет";
    const struct {
        const char* form;
        Columns columns;
        std::string posting, section;
    } cases[] = {
        {"mist_124", source_entry + Columns{mes}, "140210510|120211610|25|901|01050201050000510||",
         "             ф.0503124.Источники"},
        {"mras_124", expense_entry + Columns{mes}, "140220221|120211610|300|" + schooling + "244",
         " ф.0503124.Расходы"},
    };
    for (const auto& [form, columns, posting, section] : cases) {
        dialogs.messages.clear();
        write_postings(columns, {posting + month}, library_inn);
        const Table rows = calculate(form).rows;
        EXPECT_EQ(rows.sum(col::c[6]) + rows.sum(col::c[5]), 0) << form;
        EXPECT_THAT(dialogs.messages, ElementsAre(ending + section)) << form;
    }
}

TEST_F(Fillers, CashReportNeedsBudgetAccountsAndTakesItsPlanFromTheOthers) {
    be_financial_body();
    write_postings(expense_entry, {"130221830|130405221|300|" + schooling + "244"});
    EXPECT_EQ(calculate("mras_124").end, Calculation::End::unchanged);

    write_postings(expense_entry + Columns{adm1, rasdd1},
                   {"140220221|120211610|300|" + schooling + "244||", "120211510|140210131|80|||||" + services});
    write_postings(expense_entry,
                   {"150311221|150312221|1000|" + schooling + "244", "150111221|150112221|900|" + schooling + "244"},
                   library_inn);
    const Columns shown{col::org_id, col::c[4], col::c[6]};
    EXPECT_THAT(filled("mras_124", shown), ElementsAre("1|1000|300"));
    set_option(u"templ24", u"voc_lim", false);
    EXPECT_THAT(filled("mras_124", shown), ElementsAre("1|900|300"));

    set_option(u"templ24", u"voc_plan", false);
    put(u"mdoh_124", {col::org_id, col::month_n, col::kod, col::c[4], col::c[5]}, {"1|2|90111301995050000130|700|1"});
    dialogs.will_answer("за прошлый месяц", Answer::yes);
    EXPECT_THAT(filled("mdoh_124", {col::kod, col::c[4], col::c[5]}), ElementsAre("90111301995050000130|700|80"));

    context.settings.qmembase.orgtyp_bas = int(OrganisationType::chief_administrator);
    EXPECT_EQ(calculate("mdoh_124").end, Calculation::End::unchanged);
}

// What 0503124 takes from the other organisations' files is theirs for the forms that follow it in the same run: the
// library's payment through the budget's account leaves the financial body's balance and results as they are.
TEST_F(Fillers, WhatTheCashReportBorrowsStaysOutOfTheLaterForms) {
    be_financial_body();
    write_postings(expense_entry + Columns{adm1, rasdd1},
                   {"140220221|120211610|300|" + schooling + "244||", "120211510|140210131|80|||||" + services});
    const auto later_forms = [&] {
        Lines lines;
        for (const QStringView form : {u"k_130", u"k_121", u"k_140"}) {
            const Table rows = folder().read(form);
            std::ranges::copy(lines_of(rows, Columns{col::str_num} + amount_columns(rows)), std::back_inserter(lines));
        }
        return lines;
    };
    save_untotalled(context);
    const Lines alone = later_forms();
    ASSERT_THAT(alone, testing::Not(IsEmpty()));
    EXPECT_THAT(saved(u"mras_124", {col::c[6]}), ElementsAre("1|3|300"));

    write_postings(expense_entry, {"140220221|120211610|50|" + schooling + "244"}, library_inn);
    save_untotalled(context);
    EXPECT_THAT(saved(u"mras_124", {col::c[6]}), ElementsAre("1|3|350"));
    EXPECT_EQ(later_forms(), alone);
}

// The settlements' budgets, whose files the financial body keeps too, take nothing from the district's organisations.
TEST_F(Fillers, CashReportBorrowsOnlyFromTheOrganisationsOfItsBudget) {
    be_financial_body();
    write_postings(expense_entry, {"140220221|120211610|300|" + schooling + "244"});
    write_postings(expense_entry, {"150311221|150312221|1000|" + schooling + "244"}, library_inn);
    const Columns shown{col::org_id, col::c[4], col::c[6]};
    for (const auto& [library_level, plan] : {std::pair{"3", "1000"}, {"0", "1000"}, {"4", "0"}}) {
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"sv_id")},
            {"1|7700000001|БД|3", "2|7700000002|БД|" + std::string(library_level)});
        EXPECT_THAT(filled("mras_124", shown), ElementsAre("1|" + std::string(plan) + "|300")) << library_level;
    }
}

// The plan from 0503117 is the budget's, whoever saved it, but not that of a settlement's budget whose reports the
// financial body keeps beside its own.
TEST_F(Fillers, CashReportTakesThePlanOfItsOwnBudgetFrom0503117) {
    be_financial_body();
    context.settings.qmembud.kodb_bud = "0101";
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|БД", "2|7700000002|БД", "3|0101|БД", "4|0102|БД"});
    set_option(u"templ24", u"voc_117", true);
    write_postings(expense_entry, {"140220221|120211610|300|" + schooling + "244"});
    const std::string code = "|3|" + schooling + "244|";
    put(u"mras_117", {col::org_id, col::month_n, col::ved, col::rasd, col::cst, col::vid, col::plan},
        {"3" + code + "500", "9" + code + "40", "4" + code + "9000"});

    EXPECT_THAT(filled("mras_124", {col::org_id, col::c[4], col::c[6]}), ElementsAre("1|540|300"));
}

// Whatever the rules say, the budget's account 40230, and for the sources also 40210900, reach none of its lines.
TEST_F(Fillers, TheCashReportLeavesOutTheAccountsOfClosing) {
    be_financial_body();
    put(u"ndnk", {bch, dk, IntColumn(u"f1241"), IntColumn(u"f1243")}, {"0202|д|5|6"});
    write_postings(income_entry, {"120211510|140210131|80|" + services, "120211510|140230131|25|" + services,
                                  "120211510|140210900|7|" + services});
    EXPECT_THAT(filled("mdoh_124", {col::kod, col::c[5]}), ElementsAre("90111301995050000130|87"));

    const std::string loan = "|901|01050201050000510||";
    write_postings(source_entry,
                   {"120211510|140210131|80" + loan, "120211510|140230131|25" + loan, "120211510|140210900|7" + loan});
    EXPECT_THAT(lines_of(calculate("mist_124").rows.filter(std::not_fn(equals(col::kod, ""))), {col::kod, col::c[6]}),
                ElementsAre("90101050201050000510|80"));
}

// A month whose cash gives no incomes, expenses or sources has none: what an earlier run saved of it goes, another
// month's stays.
TEST_F(Fillers, ACashReportOfAMonthThatGivesNothingIsEmpty) {
    be_financial_body();
    for (const QStringView table : {u"mdoh_124", u"mras_124", u"mist_124"})
        put(table, {col::org_id, col::month_n, col::c[5]}, {"1|2|70", "1|3|80"});
    write_postings(income_entry, {"120211510|130404000|1||"});
    save_untotalled(context);
    for (const QStringView table : {u"mdoh_124", u"mras_124", u"mist_124"})
        EXPECT_THAT(saved(table, {col::c[5]}), ElementsAre("1|2|70")) << table.toString().toStdString();

    // The plan that the organisation saved for the month stays where the scheme takes it from there.
    set_option(u"templ24", u"voc_plan", false);
    put(u"mdoh_124", {col::org_id, col::month_n, col::kod, col::c[4], col::c[5]}, {"1|3|90111301995050000130|700|80"});
    for (int other_sections = 2; other_sections > 0; --other_sections)
        dialogs.will_answer("за прошлый месяц", Answer::no);
    save_untotalled(context);
    EXPECT_THAT(saved(u"mdoh_124", {col::kod, col::c[4], col::c[5]}), ElementsAre("1|3|90111301995050000130|700|0"));
}

TEST_F(Fillers, AllFormsReplaceTheMonthOfEachOrganisationInTheFile) {
    put(u"kdoh_127", {col::org_id, col::month_n, col::k_fact}, {"0|1|1", "1|2|2", "1|3|3", "7|3|4"});
    write_postings(expense_entry + Columns{rasdd, col::inn},
                   {"121002131|120531660|100|901||||11301995050000130|7700000001",
                    "150315221|150313221|10|" + schooling + "244||7700000001",
                    "150315221|150313221|20|" + schooling + "244||7700000002"});

    fill_0503127b_from_postings();
    const QString rasform = save_untotalled(context).value().rasform;
    EXPECT_THAT(rasform.toStdString(), testing::ContainsRegex("0503127b,0503127,.*0503128b,"));
    EXPECT_THAT(saved(u"kdoh_127", {col::k_fact}), ElementsAre("1|2|2", "1|3|100", "7|3|4"));
    EXPECT_THAT(saved(u"bras_128", {col::c[4]}), ElementsAre("1|3|10", "2|3|20"));

    // A later form sees what an earlier one of the same run has made.
    put(u"bras_127", {col::org_id}, {});
    put(u"bras_128", {col::org_id}, {});
    set_option(u"templ28", u"voc_127", true);
    save_untotalled(context, school_inn, "БД");
    EXPECT_THAT(saved(u"bras_128", {col::c[4]}), ElementsAre("1|3|10"));
}

TEST_F(Fillers, AFailedRunNamesItsCauseAndChangesNoReport) {
    put(u"kdoh_127", {col::org_id, col::month_n, col::k_fact}, {"1|3|3"});
    EXPECT_EQ(calculate("kdoh_127").end, Calculation::End::failed);
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("не сформирован файл")));
    // A run that is refused for want of a file is not said to be running.
    EXPECT_THAT(dialogs.notices, testing::Each(testing::Not(HasSubstr("асчёт формы"))));

    write_postings(income_entry, {"121002131|120531660|100|" + services});
    put(u"ndnk", {bch, dk, IntColumn(u"f1271b"), IntColumn(u"f1273b"), TextColumn(u"u1273b")},
        {"021002|д|5||", "030405|к||5|at('510',nd"});
    EXPECT_THAT(error_of([&] { save_untotalled(context); }), HasSubstr("счет 030405 (к), условие u1273b"));

    const QString file = turnover_file(files.postings_path(), school_inn);
    write_file(file, read_file(file).chopped(20));
    EXPECT_THAT(error_of([&] { save_untotalled(context); }), HasSubstr("00000001.dbf"));
    EXPECT_THAT(saved(u"kdoh_127", {col::k_fact}), ElementsAre("1|3|3"));
}

// An organisation without a turnover file of its own is refused, unless its budget's books keep all its postings, as
// the budget 1042's do: then it is calculated from the budget's file, and only without that file too is it refused.
TEST_F(Fillers, AnOrganisationWithoutItsOwnFileIsCalculatedFromTheBudgetsOnlyWhereTheBudgetKeepsAll) {
    const QString own = turnover_file(files.postings_path(), school_inn);
    const struct {
        const char* budget;
        bool has_budget_file;
        std::string told;
        Lines rows;
    } cases[] = {
        {"9801",
         true,
         "Прерывание: Для ИНН 7700000001\nне сформирован файл с отчётными данными \n" + own.toStdString(),
         {}},
        {"1042", true, "", {"90111301995050000130|100"}},
        {"1042", false, "Расчёт для данной организации не предусмотрен.", {}},
    };
    for (const auto& [budget, has_budget_file, told, rows] : cases) {
        SCOPED_TRACE(budget + std::string(has_budget_file ? " with its file" : ""));
        context.settings.qmembud.kodb_bud = budget;
        QFile::remove(own);
        if (has_budget_file)
            write_postings(income_entry + Columns{col::inn, prik},
                           {"121002131|120531660|100|" + services + "|7700000001|191"}, budget);
        dialogs.messages.clear();
        const Calculation calculation = calculate("kdoh_127");
        EXPECT_EQ(calculation.end == Calculation::End::failed, rows.empty());
        EXPECT_EQ(lines_of(calculation.rows, {col::kod, col::k_fact}), rows);
        EXPECT_EQ(dialogs.messages, told.empty() ? std::vector<std::string>{} : std::vector{told});
        QFile::remove(budget_turnover_file(files.postings_path(), budget));
    }
}

TEST_F(Fillers, TheOtherBalanceGoesOnlyWithConsentAndOnlyWhenTheRunIsSaved) {
    put(u"k_230", {col::org_id, col::month_n}, {"1|3", "2|3"});
    put(u"klik_110", {col::org_id, col::month_n, IntColumn(u"rasds")}, {"1|3|1", "1|3|2"});
    FillerRun run(context, {.finn = school_inn, .fplat = "БД", .month = 3});

    dialogs.will_answer("отчеты ф.0503230", Answer::no);
    EXPECT_FALSE(may_replace_230(run));
    dialogs.will_answer("отчеты ф.0503230", Answer::yes);
    EXPECT_TRUE(may_replace_230(run));
    EXPECT_THAT(saved(u"k_230", {}), ElementsAre("1|3", "2|3"));
    folder().transact([&](Transaction& change) { run.staged.write(change); });
    EXPECT_THAT(saved(u"k_230", {}), ElementsAre("2|3"));
    EXPECT_THAT(saved(u"klik_110", {IntColumn(u"rasds")}), ElementsAre("1|3|2"));
}

TEST_F(Fillers, AReferenceWaitsForItsBalanceAndSaysSoOnlyWhenAskedForAlone) {
    write_postings({nd, nk, gsum}, {"101||40"});
    for (const int balance : {130, 140, 230}) {
        SCOPED_TRACE(balance);
        dialogs.messages.clear();
        EXPECT_EQ(calculate(QString("g_%1").arg(balance)).end, Calculation::End::unchanged);
        EXPECT_THAT(
            dialogs.messages,
            ElementsAre(
                QString("Внимание!: Нет баланса ф.0503%1. Выполните расчёт баланса.").arg(balance).toStdString()));
    }
    dialogs.messages.clear();
    EXPECT_THAT(save_untotalled(context).value().rasform.toStdString(), testing::Not(HasSubstr("0503130s")));
    EXPECT_THAT(dialogs.messages, testing::Not(testing::Contains(HasSubstr("Нет баланса"))));
    EXPECT_THAT(saved(u"g_130", {}), testing::IsEmpty());
}

// A run of all forms asks too; the answer No keeps the other balance and makes neither this one nor its reference.
TEST_F(Fillers, AllFormsMakeTheBalanceOnlyWhenTheOtherMayGo) {
    write_postings({nd, nk, gsum}, {"120111000||300", "101||40"});
    const struct {
        Answer answer;
        bool made;
    } cases[] = {{Answer::no, false}, {Answer::yes, true}};
    for (const auto& [answer, made] : cases) {
        put(u"k_130", {col::org_id, col::month_n}, {});
        put(u"k_230", {col::org_id, col::month_n}, {"1|3"});
        dialogs.will_answer(
            "Внимание!: При расчете ф.0503130 отчеты ф.0503230 (баланс, справка, ф.110) будут удалены. Выполнить расчет?",
            answer);
        const std::string rasform = save_untotalled(context).value().rasform.toStdString();
        EXPECT_EQ(rasform.find("0503130,") != std::string::npos, made) << rasform;
        EXPECT_EQ(rasform.find("0503130s,") != std::string::npos, made) << rasform;
        EXPECT_EQ(saved(u"k_230", {}).empty(), made);
        EXPECT_EQ(saved(u"k_130", {}).empty(), !made);
    }
}

TEST_F(Fillers, TheSeparatingBalanceAloneAsksBeforeTheOrdinaryOneGoes) {
    write_postings({nd, nk, gsum}, {"120111000||300"});
    put(u"k_130", {col::org_id, col::month_n}, {"1|3"});
    dialogs.will_answer(
        "Внимание!: При расчете ф.0503230 отчеты ф.0503130 (баланс, справка, ф.110) будут удалены. Выполнить расчет?",
        Answer::no);
    EXPECT_EQ(calculate("k_230").end, Calculation::End::unchanged);
    EXPECT_THAT(saved(u"k_130", {}), ElementsAre("1|3"));
}

// The annual forms come with the month of December, and with no other.
TEST_F(Fillers, AllFormsOfDecemberCloseTheYear) {
    for (const int month : {3, 12}) {
        SCOPED_TRACE(month);
        context.settings.qmembase.month_bas = month;
        write_postings({mes, nd, nk, gsum, adm, adm1, rasdd1},
                       {month_text(month).toStdString() + "|120531560|140110131|100|901|901|" + services.substr(4)});
        const std::string rasform = save_untotalled(context).value().rasform.toStdString();
        EXPECT_EQ(rasform.find("0503110(130),") != std::string::npos, month == 12) << rasform;
        EXPECT_EQ(saved(u"kgr_110", {}).empty(), month != 12);
    }
}

TEST_F(Fillers, AGroupsFormsAreSummedFromItsMembersWithoutATurnoverFile) {
    put(u"org", {col::id, col::inn, col::plat_mark, krn},
        {"1|7700000001|БД|", "2|7700000002|БД|", "3|9801|БД|", "4|901|БД|0"});
    context.settings.qmembud.kodb_bud = "9801";
    context.settings.qmembud.ved_bud = "901";
    const int line = folder().read(u"templs20").front()[col::str_num];
    for (const QStringView table : {u"g_130", u"g_140"}) {
        const std::string rest = "|3|" + std::to_string(line) + "|10";
        put(table, {col::org_id, col::month_n, col::str_num, col::c[4]}, {"1" + rest, "3" + rest, "4" + rest});
    }
    be_financial_body();
    EXPECT_THAT(filled("g_120", {col::org_id, col::c[4]}, 3), ElementsAre("3|20"));

    context.settings.qmembase.orgtyp_bas = int(OrganisationType::chief_administrator);
    put(u"g_171", {col::org_id, col::month_n, col::kod, col::chet, col::c[2]},
        {"1|3|90101060100050000630|120431530|5", "2|3|90101060100050000630|120431630|6"});
    EXPECT_THAT(filled("g_171", {col::org_id, col::kod, col::chet, col::c[2]}, 4),
                ElementsAre("4|90101060100050000630|120431000|11"));
}

// The rows that stand for a budget or a chapter make no form from postings that sums their members: such a form is
// left as it is, and no turnover file is asked for. A budget's 0503178 is the members' only for a financial body.
TEST_F(Fillers, ABudgetOrAChapterLeavesTheFormsOfItsMembersAsTheyAre) {
    put(u"org", {col::id, col::inn, col::plat_mark, krn}, {"1|7700000001|БД|", "3|9801|БД|", "4|901|БД|0"});
    context.settings.qmembud.kodb_bud = "9801";
    context.settings.qmembud.ved_bud = "901";
    constexpr int budget = 3, chapter = 4;
    const struct {
        OrganisationType type;
        const char* table;
        int org_id;
        bool left;
    } cases[] = {
        {OrganisationType::financial_body, "g_178", budget, true},
        {OrganisationType::budgets, "g_178", budget, true},
        {OrganisationType::financial_body, "g_376", budget, true},
        {OrganisationType::financial_body, "g_171", budget, true},
        {OrganisationType::chief_administrator, "g_178", budget, false},
        {OrganisationType::chief_administrator, "g_178", chapter, true},
        {OrganisationType::chief_administrator, "g_177", chapter, true},
        {OrganisationType::administrator, "kdoh_127", chapter, true},
        {OrganisationType::chief_administrator, "k_130", chapter, true},
        {OrganisationType::recipient, "kdoh_127", chapter, false},
    };
    for (const auto& [type, table, org_id, left] : cases) {
        SCOPED_TRACE(std::string(table) + " " + std::to_string(org_id) + " " + std::to_string(int(type)));
        context.settings.qmembase.orgtyp_bas = int(type);
        dialogs.messages.clear();
        const Calculation calculation = calculate(table, org_id);
        EXPECT_EQ(calculation.end, left ? Calculation::End::unchanged : Calculation::End::failed);
        EXPECT_THAT(calculation.rows, IsEmpty());
        EXPECT_EQ(dialogs.messages.empty(), left);
    }
}

// The reference part of a budget's 0503120 is its members' 0503120 where it consolidates budgets, and their
// balances 0503130 and 0503140 where it is the financial body; neither its own row nor one outside consolidations
// counts, a line that no member filled stays out, and no other body may have it calculated.
TEST_F(Fillers, TheReferenceOfABudgetsBalanceIsItsMembersOnlyForABudgetOrItsBody) {
    put(u"org", {col::id, col::inn, col::plat_mark, krn},
        {"1|7700000001|БД|", "2|7700000002|БД|", "3|9801|БД|", "4|7700000004|БД|0"});
    context.settings.qmembud.kodb_bud = "9801";
    const Table lines = folder().read(u"templs20");
    const std::string first = std::to_string(int(lines.front()[col::str_num]));
    const std::string second = std::to_string(
        int(lines.filter([&](ConstRow line) { return line[col::str_num] != lines.front()[col::str_num]; })
                .front()[col::str_num]));
    const Columns stored{col::org_id, col::month_n, col::str_num, col::c[4]};
    put(u"g_120", stored,
        {"1|3|" + first + "|7", "2|3|" + first + "|5", "3|3|" + first + "|1000", "4|3|" + first + "|100",
         "1|2|" + first + "|50"});
    put(u"g_130", stored, {"1|3|" + first + "|10", "2|3|" + second + "|3", "3|3|" + second + "|900"});
    put(u"g_140", stored, {"1|3|" + first + "|20", "4|3|" + second + "|100"});

    const struct {
        OrganisationType type;
        Calculation::End end;
        Lines rows;
    } cases[] = {
        {OrganisationType::budgets, Calculation::End::replaced, {first + "|12"}},
        {OrganisationType::financial_body, Calculation::End::replaced, {first + "|30", second + "|3"}},
        {OrganisationType::chief_administrator, Calculation::End::unchanged, {}},
    };
    for (const auto& [type, end, rows] : cases) {
        SCOPED_TRACE(int(type));
        dialogs.messages.clear();
        context.settings.qmembase.orgtyp_bas = int(type);
        const Calculation calculation = calculate("g_120", 3);
        EXPECT_EQ(calculation.end, end);
        EXPECT_EQ(lines_of(calculation.rows, {col::str_num, col::c[4]}), rows);
        EXPECT_EQ(dialogs.messages.empty(), !rows.empty());
    }
    EXPECT_THAT(dialogs.messages, ElementsAre("Возврат: Расчет для данного статуса не предусмотрен"));
}

// What is closed into the result of past years (40130) is no payment of the year, whichever side the closing is on.
TEST_F(Fillers, ExpensesLeaveOutTheClosingOfEitherSide) {
    write_postings(expense_entry,
                   {"130221830|130405221|300|" + schooling + "244", "140130000|130405221|77|" + schooling + "244",
                    "130405221|140130000|66|" + schooling + "244"});
    EXPECT_THAT(filled("kras_127", {col::vid, col::plan, col::k_fact}), ElementsAre("244|0|300"));
}

// 0503128b takes the appropriations as instruction 191n posts them: not those marked as accrued for December, not
// those against the settlements with other creditors, and only on the accounts of the kind of support that makes it.
TEST_F(Fillers, AssignmentsOf0503128bAreTheYearsOfItsOwnKindOfSupport) {
    const Columns entry{nd, nk, gsum, adm, rasdr, cst, cstv, adm1, rasdr1, cst1, cstv1, bo_next};
    const std::string both = schooling + "244|" + schooling + "244|";
    write_postings(entry, {"150311221|150313221|1000|" + both, "150311221|150313221|200|" + both + "1",
                           "150311221|130406000|300|" + both, "250311221|250313221|50|" + both});
    EXPECT_THAT(lines_of(calculate("bras_128").rows,
                         {col::org_id, col::ved, col::rasd, col::cst, col::vid, col::c[4], col::c[5], col::str_num}),
                ElementsAre("1|901|0702|0110100590|244|1000|0|2000001"));
}

// One-sided balances of an account, code and counterparty that cancel are no appropriation at all, so they leave the
// report as it was; those that do not count on their sides: 70 - 30. Whether the appropriations and limits stay is
// the 0503127 scheme's to say.
TEST_F(Fillers, AssignmentsOf0503128bNetTheBalancesOfAnAccount) {
    const Columns entry{nd, nk, gsum, adm, rasdr, cst, cstv, adm1, rasdr1, cst1, cstv1, n_org_d, n_org_k};
    const std::string both = schooling + "244|" + schooling + "244|А|А";
    const Lines cancelling{"150311221||500|" + schooling + "111|||||Б|", "|150311221|500|||||" + schooling + "111||Б"};
    write_postings(entry, cancelling);
    EXPECT_EQ(calculate("bras_128").end, Calculation::End::unchanged);

    Lines postings{"150311221|150313221|1000|" + both, "150111221|150113221|900|" + both,
                   "150311221||70|" + schooling + "112|||||Б|", "|150311221|30|||||" + schooling + "112||Б"};
    postings.insert(postings.end(), cancelling.begin(), cancelling.end());
    write_postings(entry, postings);
    const Columns shown{col::cst, col::vid, col::c[4], col::c[5], col::eco_name};
    EXPECT_THAT(filled("bras_128", shown),
                ElementsAre("0110100590|112|40|0|Иные выплаты персоналу учреждений, за исключением фонда оплаты труда",
                            "0110100590|244|1000|900|Прочая закупка товаров, работ и услуг"));

    set_option(u"templ28", u"voc_cst", false);
    set_option(u"templ28", u"voc_plan", false);
    EXPECT_THAT(filled("bras_128", shown), ElementsAre("0000000000|000|1040|900|"));
    set_option(u"templ27", u"voc_plan", false);
    EXPECT_THAT(filled("bras_128", shown), ElementsAre("0000000000|000|0|900|"));
    set_option(u"templ27", u"voc_lim", false);
    EXPECT_THAT(filled("bras_128", shown), IsEmpty());
}

}  // namespace
}  // namespace zelmina
