// 0503771, the institution's financial investments.

#include "reports/institutions/f771/f771.h"

#include "calc/postings/posting_fields.h"
#include "calc/scheme_options.h"
#include "reports/engine/cell_rules.h"
#include "reports/institutions/institutions_test.h"

namespace zelmina::f771 {
namespace {

using namespace post;
using testing::ElementsAre;

const std::string bonds = "01050201020000520", upkeep = "0702";
const Columns shown{col::rasdel, col::chet, col::kod, col::str_num, amount, col::id};

class Form771 : public InstitutionsTest {
protected:
    // Rows of "rasdel|chet|kod|c2|c3|c4|c5|c6" as the school's saved report.
    void invest(int org_id, const Lines& lines) {
        store(u"g_771", org_id, {col::rasdel, col::chet, col::kod, amount, kind_name, kind_code, okpo, issuer}, lines);
    }
};

TEST_F(Form771, PostingsGiveTheBalancesOfTheInvestmentAccounts) {
    post_entries(
        {nd, nk, gsum, ist, rasdr, cst, cstv, n_org, prik, col::inn},
        {
            "420421520|420111610|1000|" + bonds + "|" + upkeep + "|||||7700000001",  // a source beside a section
            "420421520|420111610|5|" + bonds + "|0000|||||7700000001",               // beside the zero section
            "420421530|420111610|70||" + upkeep + "|0110100590|611|||7700000001",    // an expense code, cut
            "420111510|420421620|300|||||Банк||7700000001",                          // what went out,
            "420421520|420111610|300|||||Банк|33|7700000001",                        // and came back
            "220421520|220111610|50|||||||7700000001",                               // another kind
            "420421520|420111610|9|||||||7700000002",                                // another INN
        });
    const auto report = open("0503771");
    report->calculate().show(dialogs);
    EXPECT_THAT(
        lines_of(report->rows(), shown),
        ElementsAre("2|420421000|000" + bonds + "|420421000|1000|0", "2|420421000|00007020110100590000|420421000|70|0",
                    "3|420421000|000" + bonds + "|420421000|5|0", "8|420420000|Итого по коду счета:|420421000|1075|0",
                    "9|Всего||888888888|1075|0"));
}

// The kind of investment and the OKPO are the user's: calculated again, each row takes them from the saved row of its
// account, code and issuer, and a row that had none stays to be completed.
TEST_F(Form771, ACalculationKeepsWhatTheUserCompletedOfEachInvestment) {
    post_entries({nd, nk, gsum, ist, n_org, col::inn}, {"420421520|420111610|1000|" + bonds + "|Банк|7700000001",
                                                        "420421520|420111610|400|" + bonds + "|Другой банк|7700000001",
                                                        "420431530|420111610|70||Завод|7700000001"});
    invest(school, {"3|420421000|000" + bonds + "|900|Облигации|01|12345678|Другой банк",
                    "3|420421000|000" + bonds + "|1000|Облигации банка|02|87654321|Банк"});
    const auto report = open("0503771");
    report->calculate().show(dialogs);
    EXPECT_THAT(
        lines_of(details_of(*report), {col::chet, amount, kind_name, kind_code, okpo, issuer}),
        testing::UnorderedElementsAre("420421000|1000|Облигации банка|02|87654321|Банк",
                                      "420421000|400|Облигации|01|12345678|Другой банк", "420431000|70||||Завод"));
}

// A month whose postings touch no investment account has no investments: what an earlier calculation found goes.
TEST_F(Form771, AMonthWithoutInvestmentPostingsEmptiesTheReport) {
    invest(school, {"2|420421000|00001050201020000520|1000|Облигации|01|12345678|Банк"});
    post_entries({nd, nk, gsum, n_org, col::inn}, {"430211730|420111610|800||7700000001"});
    const auto report = open("0503771");
    report->calculate().show(dialogs);
    EXPECT_TRUE(report->rows().empty());
    EXPECT_THAT(dialogs.messages, ElementsAre("Возврат: Для расчёта нет данных"));
}

TEST_F(Form771, TotalsMergeRowsAndMarkShortCodes) {
    invest(school, {"2|420421000|00001050201020000520|100|Облигации|01|12345678|Банк",
                    "2|420421000|00001050201020000520|50|Облигации|01|12345678|Другой банк",
                    "3|420431000|000010502|7|Акции|03|87654321|", "3|420431000||5|Акции|03|87654321|",
                    "0|420431000|00001050201020000520|1000|||"});
    EXPECT_THAT(lines_of(open("0503771")->rows(), shown),
                ElementsAre("2|420421000|00001050201020000520|420421000|150|0",
                            "8|420420000|Итого по коду счета:|420421000|150|0", "3|420431000||420431000|5|3",
                            "3|420431000|000010502|420431000|7|3", "8|420430000|Итого по коду счета:|420431000|7|0",
                            "9|Всего||888888888|157|0"));

    set_scheme_options(u"templ771", "", "voc_bk");
    EXPECT_THAT(lines_of(details_of(*open("0503771")), {col::kod, amount, col::id}),
                ElementsAre("00000000000000000000|150|0", "00000000000000000000|12|0"));
}

// The consolidated report of an administrator, or of a budget that reports in full, keeps the short codes that its
// members sent; a financial body's report of another kind of budget marks them.
TEST_F(Form771, AConsolidatedReportMarksShortCodesOnlyForAFinancialBodyOfAnotherKind) {
    struct Case {
        OrganisationType type;
        int vidbud_bas;
        int id;
    };
    context.settings.qmembud.kodb_bud = "901";
    for (const Case& test :
         {Case{OrganisationType::financial_body, 2, 3}, Case{OrganisationType::financial_body, 1, 0},
          Case{OrganisationType::budgets, 2, 0}, Case{OrganisationType::chief_administrator, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << int(test.type) << " " << test.vidbud_bas);
        context.settings.qmembase.set_type(test.type, BudgetLevel::municipal_district);
        context.settings.qmembase.vidbud_bas = test.vidbud_bas;
        context.rebuild_forms();
        invest(chief, {"2|420421000|000010502|7|Акции|03|87654321|"});
        EXPECT_THAT(lines_of(details_of(*open("0503771", chief)), {col::kod, col::id}),
                    ElementsAre("000010502|" + std::to_string(test.id)));
    }
}

TEST_F(Form771, SavingInsistsOnTheKindOfInvestmentAndTheIssuer) {
    invest(school, {"2|420421000|00001050201020000520|100|||12345678|Банк"});
    auto report = open("0503771");
    EXPECT_FALSE(report->save_click().done);
    EXPECT_EQ(open("0503771", school, Caller::batch)->save_click().soer, "(ош.Граф)");
    EXPECT_EQ(stored(u"g_771").count(equals(col::calc_mark, false)), 1);
}

// The save looks at the codes as its own totals find them: a short code given an amount since the last totals
// refuses it, and one completed since then no longer does. The cell is red as soon as the row has an amount.
TEST_F(Form771, SavingWeighsTheCodesAsTheyAreNow) {
    invest(school, {"2|420421000|000010502|0|Акции|03|87654321|"});
    auto report = open("0503771");
    const ReportColumn& code = report->description().columns[2];
    ASSERT_EQ(code.field, col::kod);
    EXPECT_NE(cell_tint(report->description(), code, report->rows()[0]), Tint::error);
    report->edit(0, amount, Decimal(7));
    EXPECT_EQ(cell_tint(report->description(), code, report->rows()[0]), Tint::error);
    EXPECT_FALSE(report->save_click().done);
    EXPECT_THAT(lines_of(stored(u"g_771"), {col::kod, amount}), ElementsAre("000010502|0"));

    dialogs.will_pick(
        table_of({text_field(col::ved, 3), text_field(col::rasd, 4), text_field(col::cst, 10), text_field(col::vid, 3)},
                 {"000|0702|0110100590|611"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(0, col::kod);
    EXPECT_TRUE(report->save_click().done);
    EXPECT_THAT(lines_of(stored(u"g_771").filter(equals(col::calc_mark, false)), {col::kod, amount}),
                ElementsAre("00007020110100590611|7"));
}

TEST_F(Form771, ConsolidationSumsTheCodedRowsOfTheMembers) {
    invest(school, {"2|420421000|00001050201020000520|100|Облигации|01|12345678|Банк", "2|420421000||40|||"});
    invest(library, {"2|420421000|00001050201020000520|30|Облигации|01|12345678|Банк"});
    invest(own_income, {"2|420421000|00001050201020000520|1000|Облигации|01|12345678|Банк"});
    const auto report = open("0503771", chief);
    report->calculate().show(dialogs);
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, amount, kind_code, okpo}),
                ElementsAre("00001050201020000520|130|01|12345678"));
}

// The view of several reports leaves out the rows without a budget code, as their totals do.
TEST_F(Form771, TheConsolidationViewTakesTheCodedRows) {
    invest(school, {"2|420421000|00001050201020000520|100|Облигации|01|12345678|Банк", "2|420431000||40|Акции|03|1|"});
    invest(library, {"2|420421000|00001050201020000520|30|Облигации|01|12345678|Банк"});
    EXPECT_THAT(
        lines_of(consolidated("0503771").rows, {col::rasdel, col::chet, col::kod, amount}),
        ElementsAre("2|420421000|00001050201020000520|130", "8|420420000|Итого по коду счета:|130", "9|Всего||130"));
}

TEST_F(Form771, KindsOfInvestmentArePickedForTheRowsAccount) {
    invest(school, {"2|420421000|00001050201020000520|100|||12345678|Банк", "3||00001050201020000520|5|||1|"});
    const auto report = open("0503771");
    dialogs.will_pick(table_of({text_field(col::k_name, 50), text_field(col::kod, 10)}, {"Облигации|01"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    // The row without an account comes first, with a total of its own.
    report->replace_code(2, kind_code);
    ASSERT_EQ(dialogs.pick_requests.size(), 1);
    EXPECT_THAT(lines_of(folder().read(u"klas171").filter(dialogs.pick_requests.back().filter), {col::kod}),
                testing::Each(testing::StartsWith("0")));
    EXPECT_THAT(lines_of(details_of(*report).filter(equals(col::rasdel, 2)), {kind_name, kind_code}),
                ElementsAre("Облигации|01"));

    report->replace_code(0, kind_name).show(dialogs);
    EXPECT_THAT(dialogs.messages, ElementsAre("Возврат: Не заполнен код счета и код БК в гр.1"));
}

// The expense codes offered are cut to what the scheme keeps, once for each administrator and code.
TEST_F(Form771, TheExpenseCodesOfferedAreCutToWhatTheSchemeKeeps) {
    put(u"ras_cl", {col::ved, col::rasd, col::cst, col::vid, col::calc_mark},
        {"901|0702|0110100590|611|F", "901|0702|0110200590|612|F", "902|0701|0110100590|611|F",
         "901|0700|0000000000|000|T"});
    const std::pair<int, std::vector<std::string>> cases[] = {
        {0, {"901|0000|0000000000|000"}},
        {1, {"901|0700|0000000000|000", "902|0700|0000000000|000"}},
        {3, {"901|0702|0000000000|000", "902|0701|0000000000|000"}},
        {5, {"901|0702|0110100590|000", "901|0702|0110200590|000", "902|0701|0110100590|000"}},
        {20, {"901|0702|0110100590|611", "901|0702|0110200590|612", "902|0701|0110100590|611"}},
    };
    for (const auto& [kept, offered] : cases) {
        SCOPED_TRACE(kept);
        set_option(u"templ771", scheme_col::kol_zn, kept, equals(col::rasdel, of_expenses));
        invest(school, {"2|420421000||100|||12345678|Банк"});
        const auto report = open("0503771");
        dialogs.pick_requests.clear();
        dialogs.will_pick(std::nullopt);
        report->replace_code(0, col::kod);
        ASSERT_EQ(dialogs.pick_requests.size(), 1u);
        ASSERT_TRUE(dialogs.pick_requests[0].rows);
        EXPECT_THAT(lines_of(*dialogs.pick_requests[0].rows, {col::ved, col::rasd, col::cst, col::vid}),
                    testing::UnorderedElementsAreArray(offered));
    }
    const auto report = open("0503771");
    dialogs.will_pick(
        table_of({text_field(col::ved, 4), text_field(col::rasd, 5), text_field(col::cst, 11), text_field(col::vid, 9)},
                 {"902|0701|0110100590|611"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(0, col::kod);
    EXPECT_THAT(lines_of(details_of(*report), {col::kod}), ElementsAre("90207010110100590611"));
}

}  // namespace
}  // namespace zelmina::f771
