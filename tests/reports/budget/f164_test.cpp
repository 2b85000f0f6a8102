#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/postings/posting_fields.h"
#include "calc/scheme_options.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/export_by_description.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"
#include "support/december.h"
#include "table/cross_tab.h"

namespace zelmina {
namespace {

constexpr IntColumn proc_1{u"proc_1"};
constexpr AmountColumn limit{u"limit"};
constexpr TextColumn c8{u"c8"}, c9{u"c9"};

const Columns saved{col::rasdel, col::kod, col::str_num, col::c[3], col::c[4], col::c[5], c8, c9};
const Columns figures{col::rasdel, col::kod, col::str_num, col::c[3], col::c[4], col::c[5], col::c[6], col::c[7]};
const Columns expenses_127{col::ved, col::rasd, col::cst,       col::vid,    col::plan,
                           limit,    col::fact, col::calc_mark, col::str_num};

class Deviations : public ReportsTest {
protected:
    Deviations() {
        // The first quarter lists the expenses executed below 90 %.
        set_option(u"templ64", proc_1, 90, equals(col::rasdel, 2));
    }

    static Lines checked(const creport& report) { return lines_of(report.rows(), {col::kod, col::str_num, col::id}); }
};

TEST_F(Deviations, TotalsWorkOutPercentagesAndDeviationsAndDropWhatNeedsNoExplanation) {
    store(u"g_164", school, saved,
          {"1||10|0|0|0||", "1|00010102010010000110|10|200|0|50|01|Поступления ниже плана",
           "1|00010102010010000110|10|100|0|0||", "1|00010302230010000110|10|0|0|0||", "2||200|0|0|0||",
           "2|00001020110100590244|200|1000|900|850|02|Экономия", "2|00001020110100590247|200|1000|1000|950||",
           "2|00001020110100590111|200|0|0|10||"});
    const auto report = open("0503164");
    report->total();
    // Income: 200 + 100 approved, 50 executed: 16.67 %; line 10 takes only the approved sum. The code without
    // amounts leaves; so do the expenses executed at 95 % and the one without a plan. Line 200 takes column 4 of all
    // the expense lines, 1900, before they are dropped.
    EXPECT_THAT(lines_of(report->rows(), figures),
                ElementsAre("1||10|300|0|0|0|-300", "1|00010102010010000110|10|300|0|50|16.67|-250",
                            "2||200|0|1900|0|0|0", "2|00001020110100590244|200|1000|900|850|85|-150"));
}

// A mask that closes column 7 of the expenses empties it on their total, while a listed expense line shows its
// deviation all the same: 850 executed of 1000 is -150.
TEST_F(Deviations, AListedExpenseLineShowsItsDeviationThoughTheMaskClosesColumn7) {
    set_option(u"templ64", col::maska, "9999x99", equals(col::rasdel, 2));
    store(u"g_164", school, saved, {"2||200|1000|900|850||", "2|00001020110100590244|200|1000|900|850|02|Экономия"});
    const auto report = open("0503164");
    report->total();
    EXPECT_THAT(lines_of(report->rows(), figures),
                ElementsAre("2||200|1000|900|850|85|0", "2|00001020110100590244|200|1000|900|850|85|-150"));
}

// Without the administrators in the codes, the lines of two administrators are one line, weighed as one: 950 and 750
// of 1000 each are 1700 of 2000, 85 %, below the quarter's 90, though the first alone is 95 %.
TEST_F(Deviations, TotalsWeighTheLinesThatTheAdministratorsPartMakesOne) {
    set_option(u"templ64", scheme_col::voc_adm, false);
    store(u"g_164", school, saved,
          {"2||200|0|0|0||", "2|90107020110100590244|200|1000|0|950|02|Экономия",
           "2|90207020110100590244|200|1000|0|750|02|Экономия"});
    const auto report = open("0503164");
    report->total();
    EXPECT_THAT(lines_of(report->rows().filter(is_detail), figures),
                ElementsAre("2|00007020110100590244|200|2000|0|1700|85|-300"));
}

// Only the totals of income and expenses open for typing, and the totals keep what was typed there: 500 approved on
// line 10 beside the 300 of its line, 700 communicated on line 200 beside the 900 of its line, of which line 450
// takes minus 700.
// The thousands of roubles divide the amounts, not the percentage of their execution.
TEST_F(Deviations, TheThousandsOfRoublesLeaveThePercentageAsItIs) {
    EXPECT_THAT(columns_in_roubles(*open("0503164")), ElementsAre("c3", "c4", "c5", "c7"));
}

TEST_F(Deviations, TheTotalsOfIncomeAndExpensesAreTypedOverAndKeepWhatWasTyped) {
    store(u"g_164", school, saved,
          {"1||10|500|0|0||", "1|00010102010010000110|10|300|0|50|01|", "2||200|0|700|0||",
           "2|00001020110100590244|200|1000|900|850|02|Экономия", "3||450|0|0|0||", "4||500|0|0|0||"});
    const auto report = open("0503164");
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::c[3], col::c[4]}),
                ElementsAre("10|500|0", "10|300|0", "200|0|700", "200|1000|900", "450|0|-700", "500|0|0"));
    struct Case {
        int line;
        bool total;
        bool opens;
    };
    for (const Case& test : {Case{10, true, true}, Case{10, false, false}, Case{200, true, true},
                             Case{200, false, false}, Case{450, true, false}, Case{500, true, false}}) {
        const auto row = report->rows().find(
            [&](ConstRow row) { return row[col::str_num] == test.line && is_blank(row[col::kod]) == test.total; });
        ASSERT_TRUE(row) << test.line;
        EXPECT_EQ(report->mdblclick(*row, col::c[3]), test.opens) << test.line << (test.total ? " total" : "");
    }
}

TEST_F(Deviations, RowsFailTheirChecksByDigit) {
    store(u"g_164", school, saved,
          {"1||10|0|0|0||", "1|00010102010010000110|10|200|0|50|01|", "2||200|0|0|0||",
           "2|00001020110100590244|200|1000|900|850||Экономия", "3||450|100|0|90||", "4||500|100|0|80||"});
    const auto report = open("0503164");
    report->total();
    // An income line with a reason code (7) and without a text (6); an expense line without a code (7). The result
    // and the sources disagree in column 5, 90 against 80 (3); column 4, where the result takes minus the 900 of
    // line 200, the delivered masks leave out of the comparison.
    EXPECT_THAT(checked(*report), ElementsAre("|10|0", "00010102010010000110|10|67", "|200|0",
                                              "00001020110100590244|200|7", "|450|3", "|500|3"));

    // A mask without column 5 on either line compares nothing there; one that admits column 4 on both compares it.
    set_option(u"templ64", col::maska, "99x9999", equals(col::str_num, 500));
    set_option(u"templ64", col::maska, "9999999", equals(col::str_num, 450));
    report->update_voc();
    report->total();
    EXPECT_EQ(checked(*report)[4], "|450|2");
    // A line whose scheme row has no mask is admitted to no comparison.
    set_option(u"templ64", col::maska, "", equals(col::str_num, 450));
    report->update_voc();
    report->total();
    EXPECT_EQ(checked(*report)[4], "|450|0");
}

TEST_F(Deviations, SavesReasonsCleanedAndRefusesNothingForAMissingReasonCode) {
    store(u"g_164", school, saved, {"2|00001020110100590244|200|1000|900|850||Экономия\r\nпо торгам & \"Заря\""});
    const auto report = open("0503164");
    // The expense line lacks its reason code, which only colours the cell: the refusal looks for a digit that no
    // check sets.
    ASSERT_TRUE(report->save_click().done);
    EXPECT_THAT(lines_of(stored(u"g_164").filter(is_detail), {c8, c9}), ElementsAre("|Экономияпо торгам \" \"Заря\""));

    // A batch saves it too, and lists it with its remark until the code is chosen.
    const Outcome in_batch = open("0503164", school, Caller::batch)->save_click();
    EXPECT_TRUE(in_batch.done);
    EXPECT_EQ(in_batch.soer, "Не заполнен код причины отклонения по 2 разделу");
    store(u"g_164", school, saved, {"2|00001020110100590244|200|1000|900|850|02|Экономия"});
    EXPECT_EQ(open("0503164", school, Caller::batch)->save_click().soer, "");
}

// A scheme that asks for column 4 both from the plan and from the limits totals nothing: the save says so and keeps
// the rows as they stand, the income line without amounts and the expense executed at 95 % among them.
TEST_F(Deviations, ASchemeAskingForColumn4TwiceSavesTheRowsUntotalled) {
    set_scheme_options(u"templ64", "voc_4plan voc_4lim");
    store(u"g_164", school, saved,
          {"1|00010102010010000110|10|0|0|0||", "2|00001020110100590244|200|1000|900|950|02|Экономия"});
    const auto report = open("0503164");
    dialogs.messages.clear();
    const Outcome saving = report->save_click();
    saving.show(dialogs);
    EXPECT_TRUE(saving.done);
    EXPECT_THAT(dialogs.messages, Contains(HasSubstr("Выберите что-то одно. Пересчет итогов не выполнен.")));
    EXPECT_THAT(lines_of(stored(u"g_164"), {col::kod, col::c[6], col::c[7]}),
                ElementsAre("00010102010010000110|0|0", "00001020110100590244|0|0"));
}

// The calculation lays out the form anew: where the execution reports of the month hold nothing, the lines saved
// before do not stay on the screen as if calculated.
TEST_F(Deviations, ACalculationFromNothingLeavesNoLineOfTheSavedForm) {
    store(u"g_164", school, saved, {"2||200|2000|900|1800||", "2|00001020110100590244|200|1000|900|850|02|Экономия"});
    const auto report = open("0503164");
    ASSERT_FALSE(report->rows().empty());
    report->calculate().show(dialogs);
    EXPECT_TRUE(report->rows().empty());
    EXPECT_THAT(dialogs.messages, Contains(HasSubstr("Для расчёта нет данных")));
}

TEST_F(Deviations, TheCalculationListsTheExpensesBelowTheQuartersThresholdWithTheirReasonsKept) {
    // A recipient's plan is its limits.
    store(u"kras_127", school, expenses_127,
          {"901|0702|0110100590|244|5000|1000|850|F|2000001", "901|0702|0110100590|247|5000|1000|950|F|2000001",
           "901|0702|0110100590|111|0|0|30|F|2000001", "||||10000|2000|1830|T|2000000"});
    store(u"g_164", school, saved, {"2|00007020110100590244|200|1|1|1|02|Экономия по результатам закупок"});
    const auto report = open("0503164");
    report->calculate().show(dialogs);
    // 850 of 1000 is 85 %, below 90; 950 is 95 %; the line without a plan is never listed. Column 4 takes the
    // limits, as the scheme delivered asks.
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::c[3], col::c[4], col::c[5], col::c[6], col::c[7], c8, c9}),
                ElementsAre("|2000|2000|1830|91.5|-170||",
                            "90107020110100590244|1000|1000|850|85|-150|02|"
                            "Экономия по результатам закупок"));
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("(доходы) по ИНН: 7700000001")));
}

// With a band of 10 % around the plan, income outside 90 % to 110 % is listed, and income without a plan always:
// 8 999 and 11 001 of 10 000 are 89.99 % and 110.01 %; 900 and 1 100 of 1 000 are 90 % and 110 %, on the band's edge.
TEST_F(Deviations, IncomeIsListedOutsideTheBandAroundItsPlan) {
    set_option(u"templ64", AmountColumn(u"sumst"), 10, equals(col::rasdel, 1));
    store(u"kdoh_127", school, {col::kod, col::str_num, col::plan, col::fact, col::calc_mark},
          {"00010102010010000110|1010000|10000|8999|F", "00010102020010000110|1010000|10000|11001|F",
           "00010102030010000110|1010000|1000|900|F", "00010102040010000110|1010000|1000|1100|F",
           "00010102050010000110|1010000|0|50|F"});
    const auto report = open("0503164");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(is_detail), {col::kod, col::c[3], col::c[5], col::c[6], col::c[7]}),
                ElementsAre("00010102010010000110|10000|8999|89.99|-1001",
                            "00010102020010000110|10000|11001|110.01|1001", "00010102050010000110|0|50|0|50"));
}

// Kinds of expenses that the scheme's fourteen characters make one code are one line, weighed against the threshold
// as one: 950 and 750 of 1000 each are 1700 of 2000, 85 %, below the quarter's 90, though the first alone is 95 %.
TEST_F(Deviations, KindsThatTheSchemeMakesOneCodeAreWeighedAsOneLine) {
    set_option(u"templ64", scheme_col::kol_zn, 14, equals(col::rasdel, 2));
    store(u"kras_127", school, expenses_127,
          {"901|0702|0110100590|244|5000|1000|950|F|2000001", "901|0702|0110100590|247|5000|1000|750|F|2000001"});
    const auto report = open("0503164");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(is_detail), {col::kod, col::c[3], col::c[5], col::c[6], col::c[7]}),
                ElementsAre("90107020110100590000|2000|1700|85|-300"));
}

// A scheme that leaves the totals of income and expenses out of the report gets none: neither from the execution
// report nor made up by the totals, where a total of income would show its approved sum beside nothing executed.
// 100 of 1000 is 10 %, below the first quarter's 25 %; 850 of 1000 is 85 %, below the 90 % of the expenses.
TEST_F(Deviations, ASchemeWithoutTheTotalsOfIncomeAndExpensesListsTheirLinesAlone) {
    for (const int rasdel : {1, 2}) set_option(u"templ64", FlagColumn(u"voc_it"), false, equals(col::rasdel, rasdel));
    store(u"kdoh_127", school, {col::kod, col::str_num, col::plan, col::fact, col::calc_mark},
          {"00010102010010000110|1010000|1000|100|F", "|1000100|1000|100|T"});
    store(u"kras_127", school, expenses_127,
          {"000|0702|0110100590|244|5000|1000|850|F|2000001", "||||5000|1000|850|T|2000000"});
    const auto report = open("0503164");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), figures), ElementsAre("1|00010102010010000110|10|1000|0|100|10|-900",
                                                               "2|00007020110100590244|200|1000|1000|850|85|-150"));
}

// Column 4 is the turnover of the accounts that line 200 names, on the side that their letter gives: the postings of
// the month and of the organisation with both accounts filled. A code without a plan is not listed, yet its turnover
// stays in the total of line 200.
TEST_F(Deviations, Column4IsTheTurnoverOfTheAccountsOfLine200OnTheSideThatTheyName) {
    set_option(u"templ64", ColumnName(u"voc_4lim"), false);
    store(u"kras_127", school, expenses_127,
          {"901|0702|0110100590|244|1000|1000|500|F|2000001", "||||1000|1000|500|T|2000000"});
    using namespace post;
    Table postings = rows_of(Table(posting_fields()),
                             {col::inn, mes, nd, nk, gsum, adm, rasdr, cst, cstv, adm1, rasdr1, cst1, cstv1},
                             {"7700000001|03|150113000|150111000|700|901|0702|0110100590|244|901|0702|0110100590|244",
                              "7700000001|03|150111000|150113000|40|901|0702|0110100590|244|901|0702|0110100590|244",
                              "7700000001|03|150113000||5|901|0702|0110100590|244||||",
                              "7700000001|02|150113000|150111000|9|901|0702|0110100590|244|901|0702|0110100590|244",
                              "7700000002|03|150113000|150111000|3|901|0702|0110100590|244|901|0702|0110100590|244",
                              "7700000001|03|150113000|150111000|60|901|0702|0110100590|247|901|0702|0110100590|247"});
    write_dbf(turnover_file(context.workplace.dfoxusf, "7700000001"), postings);

    struct Case {
        const char* accounts;
        Lines listed;
    };
    // The debit side: 700 on the code of the plan and 60 on a code without one; the credit side: the 40 alone.
    const Case cases[] = {{"д50113", {"|1000|760|500", "90107020110100590244|1000|700|500"}},
                          {"к50113", {"|1000|40|500", "90107020110100590244|1000|40|500"}}};
    for (const Case& test : cases) {
        set_option(u"templ64", col::chet, QString(test.accounts), equals(col::str_num, 200));
        const auto report = open("0503164");
        report->calculate();
        EXPECT_EQ(lines_of(report->rows().filter(equals(col::rasdel, 2)), {col::kod, col::c[3], col::c[4], col::c[5]}),
                  test.listed)
            << test.accounts;
    }
}

// An expense line is named after the part of its code that the scheme keeps: its section, or its kind where the code
// is kept whole, as it is where the scheme gives no number of characters. 850 of 1000 is 85 %, below the quarter's 90.
TEST_F(Deviations, ExpenseLinesAreNamedAfterThePartOfTheCodeThatTheSchemeKeeps) {
    store(u"kras_127", school, expenses_127, {"901|0702|0110100590|244|5000|1000|850|F|2000001"});
    struct Case {
        int kept;
        const char* listed;
    };
    for (const Case& test : {Case{0, "90107020110100590244|Прочая закупка товаров, работ и услуг"},
                             Case{4, "90107020000000000000|Общее образование"}}) {
        set_option(u"templ64", scheme_col::kol_zn, test.kept, equals(col::rasdel, 2));
        const auto report = open("0503164");
        report->calculate();
        EXPECT_THAT(lines_of(report->rows().filter(is_detail), {col::kod, col::k_name}), ElementsAre(test.listed))
            << test.kept;
    }
}

// The sources executed below the quarter's 25 % are named after the source of their own code: the credits given and
// those returned share all but their analytic group. A scheme that keeps no characters of the code names them after
// the first source of their line instead.
TEST_F(Deviations, SourcesAreNamedAfterTheSourceOfTheirOwnCode) {
    set_option(u"templ64", FlagColumn(u"voc_kosgu"), true, equals(col::str_num, 520));
    set_option(u"templ64", col::kod, "710,810,540,640", equals(col::str_num, 520));
    store(u"kist_127", school, {col::kod, col::str_num, col::plan, col::fact, col::calc_mark},
          {"00001060501040000640|5200380|500|50|F", "00001060501040000540|5200440|1000|100|F"});
    const Columns listed{col::kod, col::str_num, col::k_name, col::c[3], col::c[5], col::c[7]};
    struct Case {
        int kept;
        const char* given;
        const char* returned;
    };
    for (const Case& test :
         {Case{14, "Предоставление бюджетных кредитов юридическим лицам из бюджетов городских округов",
               "Возврат бюджетных кредитов, предоставленных юридическим лицам из бюджетов городских округов"},
          Case{0, "Источники внутреннего финансирования бюджета", "Источники внутреннего финансирования бюджета"}}) {
        set_option(u"templ64", scheme_col::kol_zn, test.kept, equals(col::str_num, 500));
        const auto report = open("0503164");
        report->calculate();
        EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 4)), listed),
                    ElementsAre("00001060501040000540|520|" + std::string(test.given) + "|1000|100|-900",
                                "00001060501040000640|520|" + std::string(test.returned) + "|500|50|-450"))
            << test.kept;
    }
}

// The sources of line 520 are listed by its quarter's percentage alone: "all lines" or a bound set on that line, and
// not on the section's first, change nothing. Half of the plan drawn is above the first quarter's 25 %.
TEST_F(Deviations, SourcesAreListedByTheirLinesPercentageAlone) {
    set_option(u"templ64", FlagColumn(u"voc_kosgu"), true, equals(col::str_num, 520));
    store(u"kist_127", school, {col::kod, col::str_num, col::plan, col::fact, col::calc_mark},
          {"00001020000040000710|5200050|1000|500|F"});
    struct Case {
        const char* option;
        std::vector<std::string> listed;
    };
    for (const Case& test :
         {Case{"voc_all", {}}, Case{"sumst", {}}, Case{"proc_1", {"00001020000040000710|1000|500"}}}) {
        set_option(u"templ64", FlagColumn(u"voc_all"), test.option == std::string("voc_all"),
                   equals(col::str_num, 520));
        set_option(u"templ64", AmountColumn(u"sumst"), test.option == std::string("sumst") ? 100 : 0,
                   equals(col::str_num, 520));
        set_option(u"templ64", proc_1, test.option == std::string("proc_1") ? 60 : 25, equals(col::str_num, 520));
        const auto report = open("0503164");
        report->calculate();
        EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 4)), {col::kod, col::c[3], col::c[5]}),
                    testing::ElementsAreArray(test.listed))
            << test.option;
    }
}

// As the scheme comes, with nothing switched on, line 520 lists the credits drawn and repaid apart and line 521 the
// budget credits given, each executed at 10 % of its plan, below the first quarter's 25 %; the increase of the
// balances is no source of internal financing and is never listed, however far it stands from its plan.
TEST_F(Deviations, TheStarterSchemeListsTheCreditsDrawnRepaidAndGivenButNotTheBalances) {
    store(u"kist_127", school, {col::kod, col::str_num, col::plan, col::fact, col::calc_mark},
          {"00001020000040000710|5200050|1000|100|F", "00001020000040000810|5200100|-500|-50|F",
           "00001060501040000540|5200440|2000|200|F", "00001050201040000510|5201150|-3000|-300|F"});
    const auto report = open("0503164");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 4)).filter(is_detail),
                         {col::kod, col::str_num, col::c[3], col::c[5], col::c[7]}),
                ElementsAre("00001020000040000710|520|1000|100|-900", "00001020000040000810|520|-500|-50|450",
                            "00001060501040000540|520|2000|200|-1800"));
}

// An income line is explained by a text alone, as its checks ask; a new calculation keeps that text as it keeps an
// expense line's code and text. 100 received of 1000 planned is 10 %, below the first quarter's 25 %.
TEST_F(Deviations, ARecalculationKeepsTheIncomeReasonTypedWithoutACode) {
    store(u"kdoh_127", school, {col::kod, col::str_num, col::plan, col::fact, col::calc_mark},
          {"00010102010010000110|1010000|1000|100|F"});
    store(u"kras_127", school, expenses_127, {"000|0702|0110100590|244|5000|1000|850|F|2000001"});
    store(u"g_164", school, saved,
          {"1|00010102010010000110|10|1|0|1||Поступления ниже плана", "2|00007020110100590244|200|1|1|1|02|Экономия"});
    const auto report = open("0503164");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(is_detail), {col::kod, col::c[3], col::c[5], c8, c9}),
                ElementsAre("00010102010010000110|1000|100||Поступления ниже плана",
                            "00007020110100590244|1000|850|02|Экономия"));
}

TEST_F(Deviations, IncomeWithoutAPlanTakesTheAppendixOfTheChiefIncomeAdministrator) {
    const Columns income_127{col::kod, col::str_num, col::plan, col::fact, col::calc_mark};
    store(u"kdoh_127", school, income_127,
          {"90111301995050000130|1010200|0|400|F", "90111105035050000120|1007600|0|900|F"});
    store(u"pril8", school, {col::kod, col::str_num, col::c[3], col::calc_mark},
          {"90111301995050000130|1010200|1000|F", "90111105035050000120|1007600|1000|F"});
    const auto report = open("0503164");
    report->calculate();
    // March: 40 % and 90 % of the appendix's plan, both at or above the first quarter's 25 %. The scheme lists
    // income without a band and with a threshold: only codes below 25 % or without a plan.
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 1)), figures), IsEmpty());

    // With a threshold of 50 the 40 % is listed; the execution report has no total of income, nor has the form.
    set_option(u"templ64", proc_1, 50, equals(col::rasdel, 1));
    report->update_voc();
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 1)), {col::kod, col::c[3], col::c[5], col::c[6]}),
                ElementsAre("90111301995050000130|1000|400|40"));
}

TEST_F(Deviations, IncomeCodesAreAddedAsTheFormKeepsThemAndReasonsOnlyToExpenses) {
    store(u"g_164", school, saved,
          {"1|00011301995050000130|10|100|0|50|01|", "2|00001020110100590244|200|1000|900|850||"});
    const auto report = open("0503164");
    dialogs.will_pick(
        table_of({text_field(col::kod, 20), text_field(col::k_name, 254)}, {"00011105035050000120|Аренда имущества"}));
    dialogs.will_answer("Изменить схему", Answer::yes);
    report->add_codes(0, col::kod);
    // The code that the form holds is not offered again; the new one comes with its name. Until an amount is
    // typed in, the totals take it out again.
    EXPECT_FALSE(dialogs.pick_requests.front().rows->any(equals(col::kod, "00011301995050000130")));
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 1)), {col::kod, col::str_num, col::k_name}),
                ElementsAre("|10|Доходы бюджета - всего", "00011105035050000120|10|Аренда имущества",
                            "00011301995050000130|10|"));
    report->total();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 1)), {col::kod, col::str_num, col::k_name}),
                ElementsAre("|10|Доходы бюджета - всего", "00011301995050000130|10|"));

    const auto row_of = [&](QStringView code) {
        return report->rows().find(equals(col::kod, code.toString()))->index();
    };
    dialogs.will_pick(table_of({text_field(col::kod, 10), text_field(col::k_name, 254)}, {"02|Экономия"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(row_of(u"00001020110100590244"), c8);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 2)).filter(is_detail), {c8, c9}),
                ElementsAre("02|Экономия"));
    const std::size_t asked = dialogs.pick_requests.size();
    report->replace_code(row_of(u"00011301995050000130"), c8);
    EXPECT_EQ(dialogs.pick_requests.size(), asked);
}

TEST_F(Deviations, KristaBringsTheQuartersPlanAndSumsACodeThatComesTwiceAndNamesWhatItDrops) {
    const auto report = open("0503164");
    // The plan of the quarters up to the report's, March's first.
    const Table read = rows_of(report->rows().structure(), {col::kod, col::c[31], col::c[32], col::c[33]},
                               {"00011105035050000120|100|50|70"});
    EXPECT_THAT(lines_of(from_krista(*report, read), {col::c[3]}), ElementsAre("100"));

    // Two rows of one code bring both their amounts; a code that the classification lacks is listed as dropped.
    const Table imported =
        rows_of(report->rows().structure(), {col::kod, col::c[3], col::c[31]},
                {"00011105035050000120|100|100", "00011105035050000120|40|40", "00099999999990000999|7|7"});
    report->take_imported(imported, {.source = ImportSource::krista}).show(dialogs);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 1)), {col::kod, col::c[3]}),
                ElementsAre("|140", "00011105035050000120|140"));
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_THAT(lines_of(dialogs.listings.front().rows, {col::kod}), ElementsAre("00099999999990000999"));
}

TEST_F(Deviations, KristaExpensesReplaceColumn4OfTheSavedForm) {
    set_option(u"templ64", scheme_col::kol_zn, 14, equals(col::rasdel, 2));
    set_option(u"templ64", FlagColumn(u"voc_kosgu"), true, equals(col::rasdel, 2));
    store(u"g_164", school, saved,
          {"2||200|2000|900|1800||", "2|00001020110100590244|200|1000|900|850|02|Экономия",
           "2|00001020110100590247|200|1000|0|800||"});
    const auto report = open("0503164");
    const Table read =
        rows_of(report->rows().structure(), {ColumnName(u"adm"), col::rasd, col::cst, col::vid, col::eco_st, col::c[4]},
                {"1|104|1234567|121|211|300"});
    EXPECT_THAT(lines_of(from_krista(*report, read), {col::kod}), ElementsAre("00101041234567121211"));

    const Table imported = rows_of(report->rows().structure(), {col::kod, col::c[4]},
                                   {"00001020110100590247|300", "00001020110100590247|200"});
    report->take_imported(imported, {.source = ImportSource::krista});
    report->total();
    // The saved 244 keeps no column 4; 247 takes both imported rows, 500; the two totals of line 200 become one.
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 2)), {col::kod, col::c[4], c8}),
                ElementsAre("|500|", "00001020110100590244|0|02", "00001020110100590247|500|"));
}

// A scheme that counts no characters of the code keeps the whole code, as the calculation does: expenses of two
// sections stay apart, and each income takes its own name.
TEST_F(Deviations, KristaKeepsWholeCodesWhereTheSchemeCountsNoCharacters) {
    set_option(u"templ64", scheme_col::kol_zn, 0, [](ConstRow line) { return line[col::rasdel] <= 2; });
    set_option(u"templ64", FlagColumn(u"voc_kosgu"), true, equals(col::rasdel, 2));
    const auto report = open("0503164");
    report->take_imported(rows_of(report->rows().structure(), {col::kod, col::c[4]},
                                  {"00001020110100590244|300", "00007020110100590244|200"}),
                          {.source = ImportSource::krista});
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 2)), {col::kod, col::c[4]}),
                ElementsAre("|500", "00001020110100590244|300", "00007020110100590244|200"));

    report->take_imported(rows_of(report->rows().structure(), {col::kod, col::c[3], col::c[31]},
                                  {"00010102010010000110|1000|1000", "00011105035050000120|100|100"}),
                          {.source = ImportSource::krista});
    EXPECT_THAT(
        lines_of(report->rows().filter(equals(col::rasdel, 1)).filter(is_detail), {col::kod, col::k_name}),
        ElementsAre("00010102010010000110|Налог на доходы физических лиц с доходов, источником которых является "
                    "налоговый агент",
                    "00011105035050000120|Доходы от сдачи в аренду имущества, находящегося в оперативном "
                    "управлении органов управления муниципальных районов и созданных ими учреждений"));
}

// A section that keeps the group to the element keeps the analytic group as well: an imported income is named by
// its own code, not by another of the same element.
TEST_F(Deviations, KristaNamesAnIncomeByItsAnalyticGroup) {
    set_option(u"templ64", scheme_col::kol_zn, 10, equals(col::rasdel, 1));
    put(u"dohod", {col::kod, col::str_num, col::calc_mark, col::k_name},
        {"00010102010010000110|10|F|Налог на доходы физических лиц",
         "00010102010010000140|11|F|Пени по налогу на доходы физических лиц"});
    const auto report = open("0503164");
    report->take_imported(rows_of(report->rows().structure(), {col::kod, col::c[3], col::c[31]},
                                  {"00010102010010000110|1000|1000", "00010102010010000140|20|20"}),
                          {.source = ImportSource::krista});
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 1)).filter(is_detail), {col::kod, col::k_name}),
                ElementsAre("00010102010010000110|Налог на доходы физических лиц",
                            "00010102010010000140|Пени по налогу на доходы физических лиц"));
}

// A workbook of Криста, read by its map, brings the plan by quarters and the expense codes in parts, as its XML files
// do; the preview shows them in the form's columns. A workbook of another program is shown as it was read.
TEST_F(Deviations, AKristaWorkbookIsShownInTheFormsColumns) {
    const auto report = open("0503164");
    const auto previewed = [&](const Columns& columns, const Lines& lines, ImportSource source) {
        ImportPreview preview{rows_of(report->rows().structure(), columns, lines)};
        hooks_of(*report).import_preview(preview, {.source = source, .excel_variant = true});
        return preview.rows;
    };
    // March: the plan of the first quarter alone, in place of the 7 that the map put in column 3.
    EXPECT_THAT(
        lines_of(previewed({col::kod, col::c[3], col::c[31], col::c[32], col::c[33]},
                           {"00011105035050000120|7|100|50|70", "00011301995050000130|0|0|30|0"}, ImportSource::krista),
                 {col::kod, col::c[3]}),
        ElementsAre("00011105035050000120|100", "00011301995050000130|0"));
    const Columns parts{ColumnName(u"adm"), col::rasd, col::cst, col::vid, col::eco_st, col::c[4]};
    EXPECT_THAT(lines_of(previewed(parts, {"1|104|1234567|121|211|300", "951|0113|99|244||40"}, ImportSource::krista),
                         {col::kod, col::c[4]}),
                ElementsAre("00101041234567121211|300", "95101130000099244|40"));
    EXPECT_THAT(lines_of(previewed(parts, {"1|104|1234567|121|211|300"}, ImportSource::parus), {col::kod}),
                ElementsAre(""));
}

TEST_F(Deviations, KeysystemsTakesTheReasonsAsItsClassifierNamesThem) {
    put(u"klas164", {col::kod, col::k_name, col::k_name1}, {"02|Экономия|Экономия по торгам", "99|Иные|Иные"});
    const auto report = open("0503164");
    Table rows = rows_of(report->rows().structure(), {col::kod, c8, c9},
                         {"00001020110100590244|02|как набрано", "00001020110100590247|99|свой текст",
                          "00001020110100590111||без кода"});
    KeysystemsExport run;
    const Table exported = run_steps(hooks_of(*report).keysystems_steps(), rows, run);
    EXPECT_THAT(lines_of(exported, {c9}), ElementsAre("Экономия по торгам", "свой текст", ""));
}

// The form's own export layout: each section's total takes its code, incomes and sources keep their code after the
// administrator, expenses and the result go in parts; a line without approved, communicated or executed amounts
// stays behind.
// The button that adds codes, on a reason column, says how a reason is chosen instead.
TEST_F(Deviations, AReasonIsChosenByADoubleClickNotByTheButtonThatAddsCodes) {
    store(u"g_164", school, saved, {"2|00001020110100590244|200|1000|900|850||"});
    const auto report = open("0503164");
    report->add_codes(0, c8).show(dialogs);
    EXPECT_EQ(dialogs.messages.back(), "Возврат: Для выбора коды причины дважды щелкните мышкой");
    EXPECT_THAT(dialogs.pick_requests, IsEmpty());
}

// A new report is calculated, never carried: asked to carry last month's lines, the form says so and carries
// nothing; without an earlier report nothing is asked and nothing said.
TEST_F(Deviations, ANewReportIsNotCarriedFromAnEarlierMonth) {
    store(u"g_164", school, saved, {"2|00001020110100590244|200|1000|900|850|02|Экономия"}, march - 1);
    for (const Answer answer : {Answer::yes, Answer::no}) {
        const auto report = open("0503164");
        dialogs.will_answer("Выполнить перенос схемы", answer);
        const Outcome outcome = report->create();
        EXPECT_TRUE(report->rows().empty());
        ASSERT_EQ(outcome.messages.size(), answer == Answer::yes ? 1u : 0u);
        if (answer == Answer::yes) {
            EXPECT_EQ(outcome.messages[0].text, "Для создания отчета  нажмите кнопку \"Расчет\"");
        }
    }
    put(u"g_164", saved, {});
    const auto report = open("0503164");
    const Outcome outcome = report->create();  // the dialogs refuse any question
    EXPECT_THAT(outcome.messages, IsEmpty());
    EXPECT_TRUE(report->rows().empty());
}

TEST_F(Deviations, ItsExportLayoutCodesTheTotalsAndPartsTheExpenses) {
    const auto report = open("0503164");
    const Table rows =
        rows_of(report->rows().structure(), {col::rasdel, col::kod, col::str_num, col::c[3], col::c[5], c8},
                {"1||10|300|50|", "1|18210102010010000110|10|300|50|01", "2||200|1000|850|",
                 "2|90101020110100590244|200|1000|850|02", "2|90101020110100590247|200|0|0|", "3||450|-700|-800|",
                 "4|90101050201050000610|720|1000|900|"});
    const auto exported = export_by_description(*report, "f164", rows);
    ASSERT_TRUE(exported);
    EXPECT_THAT(lines_of(*exported, {col::rasdel, col::str_num, ColumnName(u"adm"), col::kod, col::rasd, col::cst,
                                     col::vid, col::eco_st, col::c[3], col::c[5], c8}),
                ElementsAre("1|10|000|85000000000000000|0000|0000000|000|000|300|50|",
                            "1|10|182|10102010010000110|0000|0000000|000|000|300|50|01",
                            "2|200|000||9600|0000000|000|000|1000|850|", "2|200|901||0102|0110100|590|244|1000|850|02",
                            "3|450|000||7900|0000000|000|000|-700|-800|",
                            "4|720|901|01050201050000610|0000|0000000|000|000|1000|900|"));
    // The parts are cut by their places in the code, so that Криста's expense table of the same parts gives the code
    // back whole.
    const Columns parts{ColumnName(u"adm"), col::rasd, col::cst, col::vid, col::eco_st};
    const Table expense = exported->filter([](ConstRow row) { return row[col::rasdel] == 2 && !is_blank(row[c8]); });
    const Table read = rows_of(report->rows().structure(), parts, lines_of(expense, parts));
    EXPECT_THAT(lines_of(from_krista(*report, read), {col::kod}), ElementsAre("90101020110100590244"));
}

TEST_F(Deviations, OtherProgramsRowsFindTheirLinesAndSections) {
    const auto report = open("0503164");
    const Table imported =
        rows_of(report->rows().structure(), {col::kod, col::str_num, col::c[3]}, {"|200|1000", "0702011010|0|1000"});
    const Table rows = [&] {
        report->take_imported(imported, {.source = ImportSource::parus});
        return report->rows();
    }();
    EXPECT_THAT(lines_of(rows, {col::rasdel, col::kod, col::str_num}),
                ElementsAre("2||200", "2|00007020110100000000|200"));
}

TEST_F(Deviations, PrintsItsNamesWhenTheSchemeAsks) {
    const auto report = open("0503164");
    EXPECT_EQ(report->print_proc(report->rows()).templ_name, "f_164p");
    set_scheme_options(u"templ64", "", "voc_prin2");
    report->update_voc();
    EXPECT_EQ(report->print_proc(report->rows()).templ_name, "f_164");
}

// In December the recipients' expenses executed below 95 % are listed, each under the school's code.
TEST(DeviationsOnTheDemo, TheSchoolListsTheExpensesExecutedBelowTheYearsThreshold) {
    DemoContext chief;
    save_december_of(chief.context);
    const int school = demo::school.id;
    const Table expenses = chief.folder().read(u"kras_127", {.organisations = {{school}}, .month = 12});
    // The school's limits and cash of the year, as its 0503127 has them.
    EXPECT_THAT(lines_of(expenses.filter(is_detail), {col::cst, col::vid, limit, col::fact}),
                ElementsAre("0110100590|111|24978000|24016405.26", "0110100590|119|8115000|7159337.46",
                            "0110100590|244|4262000|3892622.45", "0110100590|247|3246000|2863733.82",
                            "0110100590|851|206000|197677.9", "01102L3040|244|2244000|1980303.5"));

    const auto report = make_report(chief.context, chief.context.forms().at(u"0503164"), {school, 12});
    report->load();
    report->calculate();
    // 7159337.46 / 8115000 = 88.22 %, 3892622.45 / 4262000 = 91.33 % (the upkeep was given 60 000 more in October),
    // 2863733.82 / 3246000 = 88.22 % and
    // 1980303.5 / 2244000 = 88.25 %; the pay at 96.15 % and the tax at 95.96 % need no explanation.
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 2)), {col::kod, col::c[6], col::c[7]}),
                ElementsAre("|93.17|-2940919.61", "90107020110100590119|88.22|-955662.54",
                            "90107020110100590244|91.33|-369377.55", "90107020110100590247|88.22|-382266.18",
                            "901070201102L3040244|88.25|-263696.5"));
}

// 0503127 closes the assignments and limits of its line 450, so the result of the administration and of the chapter
// has no column 3, while their sources have the plan of the credits that the administration administers: 2 000 000
// to receive less 1 000 000 to repay. The delivered scheme compares the result with the sources in column 5 alone,
// where they agree: the chapter's result is 40 172 257.59 - 105 096 005.59 = -64 923 748.00, its sources 600 000.00
// of credits and 64 323 748.00 of settlements, the four members' 1 381 890.56 + 39 461 693.43 + 7 489 895.67 +
// 15 990 268.34. Neither line is marked. A kopeck less in the chapter's sources marks both in column 5. Below line
// 520 stand the credits themselves, each short of the fourth quarter's 95 % and so waiting for its reason: 1 500 000
// drawn of 2 000 000 (75 %), 900 000 repaid of 1 000 000 (90 %).
TEST(DeviationsOnTheDemo, TheResultWithoutAnApprovedFigureAgreesWithTheSourcesOfTheCredits) {
    DemoContext chief;
    chief.context.settings.qmembase.month_bas = 12;
    save_december_of(chief.context);
    save_december_forms(chief.context, demo::consolidated_id, {u"0503127_d", u"0503127_r", u"0503127_i"});
    const auto result_and_sources = [&](int org_id) {
        const auto report = make_report(chief.context, chief.context.forms().at(u"0503164"), {org_id, 12});
        report->load();
        report->calculate();
        return lines_of(report->rows().filter([](ConstRow row) { return row[col::rasdel] >= 3; }),
                        {col::str_num, col::c[3], col::c[5], col::id});
    };
    const auto credits = std::array{"520|2000000|1500000|6", "520|-1000000|-900000|6"};
    EXPECT_THAT(
        result_and_sources(demo::administration.id),
        ElementsAre("450|0|-1981890.56|0", "500|1000000|1981890.56|0", "520|1000000|600000|0", credits[0], credits[1]));
    EXPECT_THAT(result_and_sources(demo::consolidated_id), ElementsAre("450|0|-64923748|0", "500|1000000|64923748|0",
                                                                       "520|1000000|600000|0", credits[0], credits[1]));

    const Selection of_chapter{.organisations = {{demo::consolidated_id}}, .month = 12};
    Table sources = chief.folder().read(u"kist_127", of_chapter);
    const auto total = sources.find(equals(col::str_num, 5000010));
    ASSERT_TRUE(total);
    (*total)[col::fact] -= 0.01_dec;
    chief.folder().transact([&](Transaction& change) { change.replace(u"kist_127", of_chapter, sources); });
    EXPECT_THAT(result_and_sources(demo::consolidated_id), ElementsAre("450|0|-64923748|3", "500|1000000|64923747.99|3",
                                                                       "520|1000000|600000|0", credits[0], credits[1]));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using Consolidated164 = Deviations;

TEST_F(Consolidated164, TheChiefAdministratorSumsItsMembersFormsAndTakesTheirReasons) {
    // Column 4 as the members have it, and not from the chief administrator's own limits.
    set_scheme_options(u"templ64", "", "voc_4lim");
    store(u"g_164", school, saved,
          {"2||200|1000|1000|700||", "2|90107020110100590244|200|1000|1000|700|02|Экономия по торгам"});
    store(u"g_164", library, saved,
          {"2||200|500|500|100||", "2|90107020110100590244|200|500|500|100|02|Экономия",
           "2|90108010210100590247|200|300|300|300||"});
    const auto report = open("0503164", chief);
    report->calculate();
    // 244: 1500 approved, 800 executed, 53.33 %, below the first quarter's 90; 247 is executed in full. The reason of
    // the members is taken, with the longer text.
    EXPECT_THAT(
        lines_of(report->rows().filter(is_detail), {col::kod, col::c[3], col::c[4], col::c[5], col::c[6], c8, c9}),
        ElementsAre("90107020110100590244|1500|1500|800|53.33|02|Экономия по торгам"));
    // The chief administrator's own 0503127 has no total line 200, so the totals make one with column 4 of the
    // lines that the calculation listed.
    EXPECT_EQ(lines_of(report->rows(), {col::str_num, col::c[4]}).front(), "200|1500");
}

// Without the sub-kinds of income, the members' codes of two sub-kinds are one line, weighed as one against the first
// quarter's 25 %: 50 of 600 and 50 of 400 are 100 of 1 000, 10 %; 100 of 600 (16.67 % alone) and 300 of 400 are 400
// of 1 000, 40 %, and not listed.
TEST_F(Consolidated164, MembersIncomeOfTwoSubKindsIsWeighedAsOneLine) {
    set_scheme_options(u"templ27", "", "voc_kodp");
    store(u"g_164", school, saved, {"1|00010102010011000110|10|600|0|50||", "1|00010102020011000110|10|600|0|100||"});
    store(u"g_164", library, saved, {"1|00010102010012000110|10|400|0|50||", "1|00010102020012000110|10|400|0|300||"});
    const auto report = open("0503164", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(is_detail), {col::kod, col::c[3], col::c[5], col::c[6]}),
                ElementsAre("00010102010010000110|1000|100|10"));
}

// Of two members' reasons for one code, the greater in the order of the tables' texts, where «№» comes before the
// capitals: «Экономия», not the text that begins with «№».
TEST_F(Consolidated164, TheMembersGreatestReasonIsTakenInTheOrderOfTheTablesTexts) {
    set_scheme_options(u"templ64", "", "voc_4lim");
    const std::string line = "2|90107020110100590244|200|";
    store(u"g_164", school, saved, {line + "1000|1000|700|02|Экономия"});
    store(u"g_164", library, saved, {line + "500|500|100|02|№ 12 от 01.02"});
    const auto report = open("0503164", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(is_detail), {col::kod, c8, c9}),
                ElementsAre("90107020110100590244|02|Экономия"));
}

// «Группировка с гр.8, 9» keeps a line apart by its reasons in the cross table too, as in the linear one: the school's
// 700 executed for the savings at the auction and the library's 100 for the savings as such stand in two rows, and
// "Всего" is 700 and 100 beside them; without the box the line is one row of 800.
TEST_F(Consolidated164, GroupingByReasonsKeepsALineApartByItsReasonsInTheCrossTable) {
    const std::string line = "2|90107020110100590244|200|";
    store(u"g_164", school, saved, {line + "1000|1000|700|01|Экономия по торгам"});
    store(u"g_164", library, saved, {line + "500|500|100|02|Экономия"});
    const Columns shown{col::kod, c8, c9, cross_column(0), cross_column(school), cross_column(library)};
    const auto cross = [&](bool by_reasons) {
        const Consolidation consolidation =
            consolidated("0503164", {Layout::by_organisation, col::c[5], {.by_reasons = by_reasons}});
        return lines_of(consolidation.rows.filter(is_detail), shown);
    };
    EXPECT_THAT(cross(true), ElementsAre("90107020110100590244|01|Экономия по торгам|700|700|0",
                                         "90107020110100590244|02|Экономия|100|0|100"));
    EXPECT_THAT(cross(false), ElementsAre(testing::EndsWith("|800|700|100")));
}

// The body of budgets takes column 4 from the plan of its own 0503117 when the scheme asks: 1200 beside the 1000
// that the school approved, executed at 70 %.
TEST_F(Consolidated164, TheBudgetTakesColumn4FromThePlanOfIts0503117) {
    consolidate_as_budget();
    set_scheme_options(u"templ64", "voc_4plan", "voc_4lim voc_4kon voc_kons");
    store(u"g_164", school, saved, {"2|90107020110100590244|200|1000|0|700||"});
    store(u"mras_117", chief, {col::ved, col::rasd, col::cst, col::vid, col::plan, col::fact, col::calc_mark},
          {"901|0702|0110100590|244|1200|700|F"});
    const auto report = open("0503164", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(is_detail), {col::kod, col::c[3], col::c[4], col::c[5]}),
                ElementsAre("90107020110100590244|1000|1200|700"));
}

}  // namespace
}  // namespace zelmina
