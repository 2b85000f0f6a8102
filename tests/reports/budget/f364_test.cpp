// 0503364, the information on the execution of the consolidated budget, from the budget's saved 0503317.

#include "calc/columns.h"
#include "delivery/demo/demo_folder.h"
#include "reports/engine/print.h"
#include "reports/support/reports_test.h"
#include "support/context.h"
#include "support/made_demo.h"
#include "support/settlements_as_members.h"

namespace zelmina {
namespace {

using col::c;

const TextColumn reason_code{u"c8"}, reason{u"c9"}, continued{u"c91"}, st{u"st"}, k_name1{u"k_name1"};
const Columns shown{col::rasdel, col::kod, col::str_num, c[3], c[4], c[5], c[6], c[7], col::id};
const Columns lines317{col::kod, col::str317, col::str_num, col::calc_mark, c[10], c[13], c[23], c[26]};

// In March the first quarter's thresholds hold: incomes and expenses below 50 %, sources below 100 %.
// Incomes are grouped by their first three characters, expenses by section; sources by their КОСГУ alone.
class Form364 : public ReportsTest {
protected:
    Form364() {
        put(u"templ364",
            {col::rasdel, col::str_num, col::k_name, col::kod, col::maska, IntColumn(u"proc_1"), IntColumn(u"kol_zn"),
             FlagColumn(u"voc_kosgu"), FlagColumn(u"voc_it")},
            {"1|10|Доходы бюджета - всего||9x99999|50|3||T", "2|200|Расходы бюджета - всего||9999999|50|4||T",
             "3|450|Результат исполнения||9999999||||T", "4|500|Источники - всего||9x99999||||T",
             "4|520|Внутренние источники|710,810|9x99999|||T|", "4|700|Изменение остатков||9x99999||||",
             "4|710|Увеличение остатков|510,710|9x99999|100|||", "4|720|Уменьшение остатков|610,810|9x99999|100|||"});
        put(u"dohod", {col::kod, col::str_num, col::k_name},
            {"00010300000000000000|5|Налоги на товары", "00010302230010000110|7|Акцизы"});
        put(u"rasdel", {col::rasd, col::r_name}, {"0102|Функционирование высшего должностного лица"});
        put(u"ist_fin", {col::kod, col::str428, col::str_num, col::k_name},
            {"00001030100050000710|520|1|Получение кредитов", "00001030100050000810|520|2|Погашение кредитов"});
        put(u"tspgs", {st, col::k_name}, {"710|Увеличение задолженности", "810|Уменьшение задолженности"});
        // Incomes: 1000 planned in city districts and municipal districts, 500 executed.
        store(u"kdoh_317", school, lines317,
              {"00010102010010000110|10|1||600|400|300|200", "00010302230010000110|10|2||200||99|",
               "|10|1000100|T|1200||599|"});
        store(u"kras_317", school, lines317,
              {"00001029900000000121|200|1||1000||300|", "00001049900000000244|200|2||500||500|",
               "|200|2000010|T|1500||800|", "|450|2160470|T|-300||-201|"});
        store(u"kist_317", school, lines317,
              {"00001030100050000710|520|1||300||100|", "00001030100050000810|520|2||-100||-100|",
               "|500|5200010|T|300||201|"});
        // The members' 0503164: what the district's section 0102 was communicated, and why it fell short.
        store(u"g_164", library, {col::rasdel, col::kod, col::str_num, col::calc_mark, c[4], reason_code, reason},
              {"2|00001020000000000000|200||800|02|Экономия по торгам", "2||200|T|1000||"});
    }
};

TEST_F(Form364, TheLinesShortOfTheQuartersThresholdAreListedWithTheTotalsOf0503317) {
    const auto report = open("0503364");
    report->calculate();
    // Incomes 101: 1000 planned, 500 executed, exactly 50 % and not listed; 103: 99 of 200, 49.5 %.
    // Expenses 0102: 300 of 1000; 0104 executed whole. Credits received 100 of 300; repaid as planned, left out.
    // The result is the expenses' communicated total negated; it agrees with the sources in plan and execution.
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("1||10|1200|0|599|49.92|-601|0", "1|00010300000000000000|10|200|0|99|49.5|-101|0",
                            "2||200|1500|1000|800|53.33|-700|0", "2|00001020000000000000|200|1000|800|300|30|-700|0",
                            "3||450|-300|-1000|-201|67|99|0", "4||500|300|0|201|67|-99|0",
                            "4|00000000000000000710|520|300|0|100|33.33|-200|0"));
    EXPECT_THAT(lines_of(details_of(*report), {col::k_name, reason_code, reason}),
                ElementsAre("Налоги на товары||", "Функционирование высшего должностного лица|02|Экономия по торгам",
                            "Увеличение задолженности||"));
}

// The thousands of roubles divide the amounts, on the screen and in print, but not the percentage of their execution:
// incomes planned 1200 and executed 599, 49.92 %.
TEST_F(Form364, TheThousandsOfRoublesLeaveThePercentageAsItIs) {
    const auto report = open("0503364");
    EXPECT_THAT(columns_in_roubles(*report), ElementsAre("c3", "c4", "c5", "c7"));

    report->calculate();
    const PreparedPrint print = prepare_print(*report, report->rows(), {.thousands = true});
    EXPECT_EQ(lines_of(print.tables.at(0), {col::str_num, c[3], c[5], c[6], c[7]}).front(), "010|1.2|0.6|49.92|-0.6");
}

// Which incomes are listed, by the scheme's options. Of 10,000 planned, lines 102 to 106 executed 94.99 %, 95.00 %,
// 105.00 %, 105.01 % and 50 %; line 101 had no plan. With all lines asked for, the band of 5 % lists what lies
// outside 95.00 to 105.00, and without a band the lines without a plan and those above 100 % when that is asked for;
// otherwise a threshold lists what lies below it and not at it, and a threshold of 0 every planned line, unless the
// plans add up to nothing (line 107 plans -50,000 and executes it): then only what lies above 100 %.
TEST_F(Form364, TheIncomesListedFollowTheBandTheThresholdAndTheOptionToShowAll) {
    struct Case {
        const char* options;  // voc_all | sumst | proc_1 | voc_bole
        bool balanced;
        Lines listed;
    };
    for (const Case& one : {
             Case{"T|5|0|F", false, {"101", "102", "105", "106"}},
             Case{"T|0|0|F", false, {"101"}},
             Case{"T|0|0|T", false, {"101", "104", "105"}},
             Case{"T|0|96|F", false, {"101", "102", "103", "106"}},
             Case{"F|5|0|F", false, {"102", "103", "104", "105", "106"}},
             Case{"F|0|96|F", false, {"102", "103", "106"}},
             Case{"F|0|95|T", false, {"102", "104", "105", "106"}},
             Case{"F|0|0|T", true, {"104", "105"}},
             Case{"F|0|0|F", true, {}},
         }) {
        SCOPED_TRACE(one.options);
        put(u"templ364",
            {col::rasdel, col::str_num, col::maska, IntColumn(u"kol_zn"), FlagColumn(u"voc_all"),
             AmountColumn(u"sumst"), IntColumn(u"proc_1"), FlagColumn(u"voc_bole")},
            {std::string("1|10|9999999|14|") + one.options});
        Lines incomes{"00010100000000000110|10|1||||10|",         "00010200000000000110|10|2||10000||9499|",
                      "00010300000000000110|10|3||10000||9500|",  "00010400000000000110|10|4||10000||10500|",
                      "00010500000000000110|10|5||10000||10501|", "00010600000000000110|10|6||10000||5000|"};
        if (one.balanced) incomes.push_back("00010700000000000110|10|7||-50000||-50000|");
        store(u"kdoh_317", school, lines317, incomes);
        const auto report = open("0503364");
        report->calculate();
        Lines listed;
        for (ConstRow row : report->rows().filter(equals(col::rasdel, 1)))
            listed.push_back(slice(row[col::kod], 4, 3).toStdString());
        EXPECT_EQ(listed, one.listed);
    }
}

// Which expenses are listed, by section. Section 0102 executed 300 of 1000, 0104 all of its 500, 0113 none of its
// 100, booked without a target article; 0701 was only communicated to a member, 800 with no plan. Below 50 % are
// 0102 and 0113, unless the scheme of 0503317 leaves out what has no target article; all lines are every section; a
// bound lists what fell short of the plan by that much or more, so a negative one lists every line as well.
TEST_F(Form364, TheExpensesListedFollowTheThresholdTheBoundAndTheTargetArticles) {
    struct Case {
        const char* options;  // voc_all | sumst, of section 2
        const char* voc_cst;
        Lines listed;
    };
    store(u"kras_317", school, lines317,
          {"00001029900000000121|200|1||1000||300|", "00001049900000000244|200|2||500||500|",
           "00001130000000000244|200|3||100|||"});
    store(u"g_164", library, {col::rasdel, col::kod, col::str_num, col::calc_mark, c[4]},
          {"2|00007010000000000000|200||800", "2||200|T|800"});
    for (const Case& one : {
             Case{"F|0", "F", {"0102", "0113"}},
             Case{"F|0", "T", {"0102"}},
             Case{"T|0", "F", {"0102", "0104", "0113", "0701"}},
             Case{"F|-1", "F", {"0102", "0104", "0113", "0701"}},
             Case{"F|100", "F", {"0102", "0113"}},
             Case{"F|200", "F", {"0102"}},
         }) {
        SCOPED_TRACE(std::string(one.options) + " " + one.voc_cst);
        put(u"templ364",
            {col::rasdel, col::str_num, col::maska, IntColumn(u"proc_1"), IntColumn(u"kol_zn"), FlagColumn(u"voc_all"),
             AmountColumn(u"sumst")},
            {std::string("2|200|9999999|50|4|") + one.options});
        put(u"templ317", {FlagColumn(u"voc_cst")}, {one.voc_cst});
        const auto report = open("0503364");
        report->calculate();
        Lines listed;
        for (ConstRow row : details_of(*report).filter(equals(col::rasdel, 2)))
            listed.push_back(slice(row[col::kod], 4, 4).toStdString());
        EXPECT_EQ(listed, one.listed);
    }
}

// In May the second quarter's threshold of 50 % holds, not the first's 95 %. Taken from the consolidated columns, 0102
// executed 400 of 1000 (40 %) and 0104 450 of 500 (90 %); by the columns of the levels 0102 would be 1 of 999 and 0104
// 100 of 500, both listed. Eleven characters group the expenses by section and target article, and a line is named
// by its article, or left without a name where the article is not in the classifier.
TEST_F(Form364, TheConsolidatedColumnsOfTheQuarterAndTheTargetArticlesNames) {
    constexpr int may = 5;
    context.settings.qmembase.month_bas = may;
    put(u"templ364",
        {col::rasdel, col::str_num, col::maska, IntColumn(u"proc_1"), IntColumn(u"proc_2"), IntColumn(u"kol_zn"),
         FlagColumn(u"voc_calc")},
        {"2|200|9999999|95|50|11|T"});
    put(u"statya", {col::cst, col::st_name}, {"9900000|Непрограммные расходы"});
    store(u"kras_317", school, {col::kod, col::str317, col::str_num, c[6], c[10], c[19], c[23]},
          {"00001029900000000121|200|1|1000|999|400|1", "00001029900000000244|200|1|1000|999|0|0",
           "00001049900000000244|200|2|500|500|450|100", "00001050100000000244|200|3|10|10|0|0"},
          may);
    const auto report = open("0503364");
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, col::k_name, c[3], c[5], c[6], c[7]}),
                ElementsAre("00001029900000000000|Непрограммные расходы|2000|400|20|-1600",
                            "00001050100000000000||10|0|0|-10"));
}

// Without characters of their own the incomes make one line of 14 zeros, or one for each КОСГУ: of 1300 planned, 609
// were executed (46.85 %); of the taxes' 1200, 599 (49.92 %), and of the rents' 100, 10 (10 %).
TEST_F(Form364, IncomesWithoutCharactersOfTheirOwnMakeALineForEachKosgu) {
    store(u"kdoh_317", school, lines317,
          {"00010102010010000110|10|1||600|400|300|200", "00010302230010000110|10|2||200||99|",
           "00011105010050000120|10|3||100||10|"});
    for (const bool by_kosgu : {false, true}) {
        SCOPED_TRACE(by_kosgu);
        put(u"templ364",
            {col::rasdel, col::str_num, col::maska, IntColumn(u"proc_1"), IntColumn(u"kol_zn"),
             FlagColumn(u"voc_kosgu")},
            {std::string("1|10|9999999|50|0|") + (by_kosgu ? "T" : "F")});
        const auto report = open("0503364");
        report->calculate();
        const Lines expected = by_kosgu ? Lines{"00000000000000000110|1200|599|49.92", "00000000000000000120|100|10|10"}
                                        : Lines{"00000000000000000000|1300|609|46.85"};
        EXPECT_EQ(lines_of(details_of(*report).filter(equals(col::rasdel, 1)), {col::kod, c[3], c[5], c[6]}), expected);
    }
}

// With the expense kind in the key and four characters of the code, what the members were communicated by section
// (their key ends in zeros) is a line of its own beside the section's executed kind 121: 800 communicated, nothing
// planned, and 300 of 1000 executed.
TEST_F(Form364, WithTheExpenseKindTheCommunicatedAmountsStandApart) {
    put(u"templ364",
        {col::rasdel, col::str_num, col::maska, IntColumn(u"proc_1"), IntColumn(u"kol_zn"), FlagColumn(u"voc_kosgu"),
         FlagColumn(u"voc_all")},
        {"2|200|9999999|50|4|T|T"});
    store(u"kras_317", school, lines317, {"00001029900000000121|200|1||1000||300|"});
    const auto report = open("0503364");
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report).filter(equals(col::rasdel, 2)), {col::kod, col::k_name, c[3], c[4], c[5]}),
                ElementsAre("00001020000000000000|Функционирование высшего должностного лица|0|800|0",
                            "00001020000000000121|Функционирование высшего должностного лица|1000|0|300"));
}

TEST_F(Form364, TheResultAndTheSourcesAreComparedColumnByColumn) {
    store(u"kist_317", school, lines317, {"|500|5200010|T|300||200|"});
    const auto report = open("0503364");
    report->calculate();
    // Executed: a result of 201 against 200 of sources. Communicated is blocked in line 500, so it is not compared.
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, true)), {col::str_num, col::id}),
                ElementsAre("10|0", "200|0", "450|3", "500|3"));
}

// The sources' total is line 500 of 0503317 whatever internal number its layout gives it, and it is listed by its
// own line of the scheme, whether the change of balances is listed or not.
TEST_F(Form364, TheSourcesTotalIsLine500Of0503317) {
    store(u"kist_317", school, lines317, {"|500|5000010|T|300||200|"});
    const auto report = open("0503364");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 4)), shown),
                ElementsAre("4||500|300|0|200|66.67|-100|3"));
}

TEST_F(Form364, SavedReasonsOutliveARecalculationWholeToTheirLastCharacter) {
    const auto report = open("0503364");
    report->calculate();
    std::size_t expense = 0;
    while (report->rows()[expense][col::str_num] != 200 || report->rows()[expense][col::calc_mark]) ++expense;
    // A text that ends in blanks and one more character, and goes on in its continuation.
    report->edit(expense, reason_code, QString("05"));
    report->edit(expense, reason, QString("Нет потребности\tв закупке     1"));
    report->edit(expense, continued, QString("& продолжение"));
    ASSERT_TRUE(report->save_click().done);
    EXPECT_THAT(lines_of(stored(u"g_364").filter(equals(col::str_num, 200)).filter(equals(col::calc_mark, false)),
                         {reason_code, reason, continued}),
                ElementsAre("05|Нет потребностив закупке     1|\" продолжение"));

    // The saved reasons win over the members'; lines without a saved reason stay without one.
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::str_num, reason_code, reason, continued}),
                ElementsAre("10|||", "200|05|Нет потребностив закупке     1|\" продолжение", "520|||"));

    // The print shows the reason whole; for Keysystems it is the name in their list, but for reason 99.
    EXPECT_THAT(lines_of(report->print_proc(report->rows()).tables[0].filter(equals(col::str_num, 200)), {reason}),
                testing::Contains("Нет потребностив закупке     1 \" продолжение"));
    // Reason 99 keeps the words typed, and a code that their list lacks leaves none.
    put(u"klas164", {col::kod, col::k_name, k_name1},
        {"05|Отсутствие потребности|Нет потребности", "99|Прочие причины|Иные причины"});
    const auto detail_of = [&](int line) {
        return report->rows().find([&](ConstRow row) { return row[col::str_num] == line && !row[col::calc_mark]; });
    };
    report->edit(detail_of(10)->index(), reason_code, QString("99"));
    report->edit(detail_of(10)->index(), reason, QString("Перенос сроков уплаты"));
    report->edit(detail_of(520)->index(), reason_code, QString("77"));
    report->edit(detail_of(520)->index(), reason, QString("Не из списка"));
    KeysystemsExport run;
    const Table exported = run_steps(hooks_of(*report).keysystems_steps(), export_table(*report), run);
    EXPECT_THAT(lines_of(exported.filter(equals(col::calc_mark, false)), {col::str_num, reason_code, reason}),
                ElementsAre("10|99|Перенос сроков уплаты", "200|05|Нет потребности", "520|77|"));
}

// The delivered scheme weighs the credits of the budget's own sources against the threshold of 100 % that its lines
// 710 and 720 give: the credits received, 1,500,000 of 2,000,000 (75 %), and repaid, 900,000 of 1,000,000 (90 %), are
// listed; a budget credit received as planned is not, and neither is a change of balances, which no line weighs.
class Delivered364 : public ReportsTest {};

TEST_F(Delivered364, TheCreditsOfTheSourcesShortOfTheirPlanAreListed) {
    store(u"kist_317", school, lines317,
          {"00001020000050000710|520|5200060||0|2000000|0|1500000",
           "00001020000050000810|520|5200110||0|-1000000|0|-900000",
           "00001030100050000710|520|5200170||0|500000|0|500000", "00001050201050000510|710|5201300||0|-1000|0|-500"});
    const auto report = open("0503364");
    report->calculate();
    EXPECT_THAT(
        lines_of(details_of(*report), Columns{col::k_name} + shown),
        ElementsAre(
            "Источники внутреннего финансирования бюджета|4|00001020000050000710|520|2000000|0|1500000|75|-500000|0",
            "Источники внутреннего финансирования бюджета|4|00001020000050000810|520|-1000000|0|-900000|90|100000|0"));
}

// The demo's district in December, once its 0503317 is saved: the fourth quarter lists what was executed below 95 %.
// By section, 0801 executed 1,241,600 + 620,800 of 1,400,000 + 700,000 (88.69 %) and 1101 666,000 + 333,000 of
// 800,000 + 400,000 (83.25 %); 0104 (97.16 %), 0113 (95.83 %) and every income (95.61 % and above) are not listed.
TEST(Demo364, TheDistrictsSectionsExecutedShortOfTheQuartersThresholdAreListed) {
    DemoContext finance(demo::Role::financial_body);
    count_the_settlements_as_members(finance.folder());
    const auto open = [&](QStringView form) { return calculated_in_demo(finance, form, demo::budget_id); };
    for (const QStringView form : {u"0503317_d", u"0503317_r", u"0503317_i"}) open(form)->save_click();
    const auto report = open(u"0503364");
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)),
                         {col::rasdel, col::kod, col::str_num, c[3], c[5], c[6], c[7]}),
                ElementsAre("2|00008010000000000000|200|2100000|1862400|88.69|-237600",
                            "2|00011010000000000000|200|1200000|999000|83.25|-201000"));
    // The totals are those of 0503317 in the columns of the levels: the settlements' 12,780,000 of incomes planned and
    // 12,701,700 executed before the exclusions, and 13,200,000 and 12,432,300 of expenses.
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, true)), {col::str_num, c[3], c[5]}),
                testing::IsSupersetOf({"10|12780000|12701700", "200|13200000|12432300"}));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

// The territory's budgets, the district's with the settlements': the result of execution prints as line 450,
// whatever internal number the layout of 0503317 gives it, and equals the sources with the opposite sign.
TEST(Demo364, TheTerritorysResultOfExecutionIsListedBesideTheSources) {
    DemoContext budgets(demo::Role::budgets);
    const auto open = [&](QStringView form) { return calculated_in_demo(budgets, form, demo::territory.id); };
    for (const QStringView form : {u"0503317_d", u"0503317_r", u"0503317_i"}) open(form)->save_click();
    const auto report = open(u"0503364");
    // Incomes 10,100,000 + 12,780,000 planned and 10,000,000 + 12,701,700 executed; expenses 10,550,000 + 13,200,000
    // and 10,300,000 + 12,432,300: a deficit of 870,000 planned and 30,600 executed.
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, true)), {col::str_num, c[3], c[5], col::id}),
                testing::IsSupersetOf({"450|-870000|-30600|0", "500|870000|30600|0"}));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

// The territory's December on the demo as delivered: the totals are those of its saved 0503317 in the columns of the
// levels, and column 4 is what the members' saved 0503164 were communicated. Incomes 116,740,000 + 8,520,000 +
// 4,260,000 planned and 112,244,943.91 + 8,467,800 + 4,233,900 executed (96.47 %); expenses 121,414,000 + 8,800,000 +
// 4,400,000 and 113,728,283.37 + 8,288,200 + 4,144,100 (93.72 %). Only the district saved a 0503164, with 112,285,000
// communicated; the result carries it negated beside its deficit of 5,094,000 planned and 1,213,939.46 executed
// (23.83 %), which the sources finance in both columns; incomes have no column 4.
TEST(Demo364, TheTerritorysColumnFourIsWhatItsMembersWereCommunicated) {
    TestContext<MadeDemo> budgets(demo::Role::budgets);
    budgets.context.settings.qmembase.month_bas = 12;
    const auto open = [&](QStringView form) {
        auto report = make_report(budgets.context, budgets.context.forms().at(form.toString()),
                                  {demo::territory.id, 12, Caller::window});
        report->load();
        EXPECT_TRUE(report->calculate().done);
        return report;
    };
    for (const QStringView form : {u"0503317_d", u"0503317_r", u"0503317_i"}) open(form)->save_click();
    const auto report = open(u"0503364");
    ASSERT_TRUE(report->save_click().done);
    EXPECT_THAT(
        lines_of(budgets.folder()
                     .read(u"g_364", {.organisations = {{demo::territory.id}}, .month = 12})
                     .filter(equals(col::calc_mark, true)),
                 {col::str_num, c[3], c[4], c[5], c[6], col::id}),
        testing::IsSupersetOf({"10|129520000|0|124946643.91|96.47|0", "200|134614000|112285000|126160583.37|93.72|0",
                               "450|-5094000|-112285000|-1213939.46|23.83|0", "500|5094000|0|1213939.46|23.83|0"}));
}

}  // namespace
}  // namespace zelmina
