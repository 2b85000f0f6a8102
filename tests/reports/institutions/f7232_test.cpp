// 0503723's analytic information on disbursements.

#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/postings/posting_fields.h"
#include "reports/institutions/institutions_test.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

using namespace post;
using testing::ElementsAre;

constexpr TextColumn analytic{u"c6"};
constexpr AmountColumn kont7{u"kont7"};
const Columns analytics{col::k_name, col::eco_st, col::vid, col::rasd, col::c[7], col::id};

class Form7232 : public InstitutionsTest {
protected:
    Form7232() {
        // The cash flow report of March: wages paid 500, services 30.
        store(u"k_723", school, {col::rasdel, col::str_num, col::str_kod, col::c[4]},
              {"2|210|210|500", "2|220|220|30"});
    }
};

TEST_F(Form7232, CashPaidOutLessRefundsByCodeControlledByTheCashFlowReport) {
    post_entries({nd, nk, gsum, prik, st, cstv, rasdr, st1, cstv1, rasdr1, col::inn},
                 {
                     "430211730|420111610|600|33|211|111|0801||||7700000001",  // wages,
                     "420111510|430211730|50|33||||211|111|0801|7700000001",   // some of them come back,
                     "430226730|420111610|30|33|226|244|0801||||7700000001",   // services,
                     "430211730|420111610|9|33|999|111|0801||||7700000001",    // a KOSGU that is none
                     "440130000|420111610|7|33|211|111|0801||||7700000001",    // the year's closing
                 });
    const auto report = open("0503723_4");
    report->calculate().show(dialogs);
    // Wages are 550 against the report's 500, and so is the whole; services agree.
    EXPECT_THAT(lines_of(report->rows(), analytics),
                ElementsAre("Расходы всего||||580|7", "Заработная плата|211|111|0801|550|7",
                            "Прочие работы, услуги|226|244|0801|30|0"));
}

// Bonds bought out of cash are a disbursement of KOSGU 520 under no kind of expense and no section, which the
// delivered tables admit: the row agrees with line 320 of the cash flow report and nothing is marked.
TEST_F(Form7232, BondsBoughtAreADisbursementUnderNoKindAndNoSection) {
    store(u"k_723", school, {col::rasdel, col::str_num, col::str_kod, col::c[4]}, {"2|320|520|30000"});
    post_entries({nd, nk, gsum, prik, st, cstv, rasdr, ist, col::inn},
                 {"420421520|420111610|30000|33|520|000|0000|01060100000000520|7700000001"});
    const auto report = open("0503723_4");
    report->calculate().show(dialogs);
    EXPECT_THAT(
        lines_of(report->rows(), analytics),
        ElementsAre(
            "Расходы всего||||30000|0",
            "Увеличение стоимости ценных бумаг, кроме акций и иных финансовых инструментов|520|000|0000|30000|0"));
}

// The cash flow report saved of the same postings holds each purchase on a line of its investment operations, below
// line 330, and so controls it: the fixed asset (1 200) and the bonds (300) agree with their lines as the wages (500)
// do, and the whole (2 000) with all of them. The borrowing repaid (50) is a financial operation of neither.
TEST_F(Form7232, ThePurchasesAreControlledByTheInvestmentLinesOfTheCashFlowReport) {
    post_entries({nd, nk, gsum, prik, st, cstv, rasdr, ist, col::inn},
                 {
                     "430231730|420111610|1200|33|310|244|0801||7700000001",
                     "420421520|420111610|300|33|520|000|0000|01060100000000520|7700000001",
                     "430211730|420111610|500|33|211|111|0801||7700000001",
                     "230111810|420111610|50|33||||01020000040000810|7700000001",
                 });
    const auto cash_flows = open("0503723_1");
    cash_flows->calculate();
    ASSERT_TRUE(cash_flows->save_click().done);
    const auto report = open("0503723_4");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::eco_st, col::c[7], kont7}),
                ElementsAre("|2000|2000", "211|500|500", "310|1200|1200", "520|300|300"));
    EXPECT_FALSE(report->rows().any([](ConstRow row) { return QString::number(int(row[col::id])).contains(u'7'); }));
}

// Inventories bought for the current work (300) and for a construction (80) stand on two lines of the cash flow
// report, 295 and 314, as the form has them; the analytic part holds KOSGU 340 against the first of them alone, so
// both its rows are marked, 380 against 300, while the total agrees with both lines, 380.
TEST_F(Form7232, InventoriesOfBothKindsAreHeldAgainstTheCurrentLineAloneAndTheTotalAgainstBoth) {
    post_entries(
        {nd, nk, gsum, prik, st, cstv, rasdr, col::inn},
        {"430234730|420111610|300|33|340|244|0801|7700000001", "430234730|420111610|80|33|340|407|0801|7700000001"});
    const auto cash_flows = open("0503723_1");
    cash_flows->calculate();
    ASSERT_TRUE(cash_flows->save_click().done);
    const auto report = open("0503723_4");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::eco_st, col::vid, col::c[7], kont7}),
                ElementsAre("||380|380", "340|244|300|300", "340|407|80|300"));
    std::vector<bool> sevens;
    for (ConstRow row : report->rows()) sevens.push_back(QString::number(int(row[col::id])).contains(u'7'));
    EXPECT_THAT(sevens, ElementsAre(false, true, true));
}

// A refund of a pair that paid nothing out this month leaves the pair below zero.
TEST_F(Form7232, ARefundAloneGivesANegativeRow) {
    post_entries({nd, nk, gsum, prik, st, cstv, rasdr, st1, cstv1, rasdr1, col::inn},
                 {"420111510|430226730|8|33||||226|244|0801|7700000001"});
    const auto report = open("0503723_4");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::eco_st, col::vid, col::rasd, col::c[7], col::calc_mark}),
                ElementsAre("|||-8|T", "226|244|0801|-8|F"));
}

// Each KOSGU is held against the first line of the cash flow report that has it, the total against all of them; a
// KOSGU that the report lacks is held against nothing, and every row of a group that disagrees is marked once.
TEST_F(Form7232, EveryRowOfAKosguThatDisagreesWithTheCashFlowReportIsMarkedOnce) {
    put(u"templ723", {col::rasdel, col::str_num, col::str_kod, col::chet},
        {"2|210|211|20111", "2|215|211|20111", "2|220|226|20111"});
    store(u"k_723", school, {col::rasdel, col::str_num, col::str_kod, col::c[4]},
          {"2|210|211|100", "2|215|211|40", "2|220|226|30"});
    store(u"k2_723", school, {col::str_num, col::eco_st, col::vid, col::rasd, analytic, col::c[7]},
          {"900|211|111|0801|A1|60", "900|211|112|0801||40", "900|226|244|0801||10", "900|226|244|0802||10",
           "900|226|244|0803||5", "900|293|851|0801||5", "900|296|851|0801||-5"});
    const Table rows = open("0503723_4")->rows();
    EXPECT_THAT(lines_of(rows, {col::eco_st, col::c[7], kont7, analytic}),
                ElementsAre("|125|170|", "211|60|100|", "211|40|100|", "226|10|30|", "226|10|30|", "226|5|30|",
                            "293|5|0|", "296|-5|0|"));
    std::vector<qsizetype> sevens;
    for (ConstRow row : rows) sevens.push_back(QString::number(int(row[col::id])).count(u'7'));
    EXPECT_THAT(sevens, ElementsAre(1, 0, 0, 1, 1, 1, 1, 1));
}

// A line of the cash flow report that lists its KOSGU, written with blanks after the commas, controls each of them as
// the report's own calculation reads the list: the wages (60) and the other payments (30) make its 90.
TEST_F(Form7232, ALineControlsEveryKosguOfItsListHoweverTheListIsWritten) {
    put(u"templ723", {col::rasdel, col::str_num, col::str_kod, TextColumn(u"kosgu"), col::chet},
        {"2|210|210|211, 212, 213|20111"});
    store(u"k_723", school, {col::rasdel, col::str_num, col::str_kod, col::c[4]}, {"2|210|210|90"});
    store(u"k2_723", school, {col::str_num, col::eco_st, col::vid, col::rasd, col::c[7]},
          {"900|211|111|0801|60", "900|212|112|0801|30"});
    const Table rows = open("0503723_4")->rows();
    EXPECT_THAT(lines_of(rows, {col::eco_st, col::c[7], kont7, col::id}),
                ElementsAre("|90|90|0", "211|60|90|0", "212|30|90|0"));
}

// After the totals the cursor stands on the first row that a check has marked: here the services of an expense kind
// that KOSGU 226 does not admit, the total and the wages agreeing with the cash flow report; with no mark, on the top.
TEST_F(Form7232, TheTotalsStandOnTheFirstMarkedRow) {
    put(u"pril5", {col::eco_st, col::vid, TextColumn(u"vid710")}, {"211|111|111", "226|244|244"});
    store(u"k2_723", school, {col::str_num, col::eco_st, col::vid, col::rasd, col::c[7]},
          {"900|211|111|0801|500", "900|226|244|0801|20", "900|226|851|0801|10"});
    const auto report = open("0503723_4");
    const Outcome marked = report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::eco_st, col::vid, col::c[7], col::id}),
                ElementsAre("||530|0", "211|111|500|0", "226|244|20|0", "226|851|10|1"));
    EXPECT_EQ(marked.focus, 3u);

    store(u"k2_723", school, {col::str_num, col::eco_st, col::vid, col::rasd, col::c[7]},
          {"900|211|111|0801|500", "900|226|244|0801|30"});
    EXPECT_EQ(open("0503723_4")->total().focus, 0u);
}

// A row whose section is still blank has no pair with its expense kind, and its cells of the kind and the section turn
// red until one is chosen; a section that the correspondence table does not name admits every kind.
TEST_F(Form7232, ARowWithoutASectionIsMarkedUntilItHasOne) {
    put(u"pril5", {col::eco_st, col::vid, TextColumn(u"vid710")}, {"211|111|111", "226|244|244"});
    put(u"pril6", {col::rasd, col::vid}, {"0801|111", "0801|244"});
    store(u"k2_723", school, {col::str_num, col::eco_st, col::vid, col::rasd, col::c[7]},
          {"900|211|111|0801|300", "900|211|111||200", "900|226|244|9999|30"});
    const auto report = open("0503723_4");
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::eco_st, col::vid, col::rasd, col::id}),
                ElementsAre("|||0", "211|111||2", "211|111|0801|0", "226|244|9999|0"));
}

// The accounting programs write the form's line as 0 and a row of no KOSGU with "х", whose amount is none of the
// disbursements.
TEST_F(Form7232, RowsOfTheAccountingProgramsTakeTheLineAndLoseThoseOfNoKosgu) {
    const auto report = open("0503723_4");
    const Table read = rows_of(report->rows().structure(), {col::str_num, col::eco_st, col::vid, col::rasd, col::c[7]},
                               {"0|211|111|0801|500", "0|х|||530", "900|226|244|0801|30"});
    report->take_imported(read, {.source = ImportSource::one_c});
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::eco_st, col::c[7], col::calc_mark}),
                ElementsAre("900||530|T", "900|211|500|F", "900|226|30|F"));
}

// The first row of an empty form is a detail of the form's one line, with no codes yet.
TEST_F(Form7232, TheFirstRowOfAnEmptyFormHasTheLineAndNoCodes) {
    const auto report = open("0503723_4");
    ASSERT_TRUE(report->rows().empty());
    report->add_row(std::nullopt);
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::eco_st, col::vid, col::rasd, col::calc_mark}),
                ElementsAre("900||||F"));
}

// The turnover file of an accounting program too old to mark returned receivables is refused, and the report stays.
TEST_F(Form7232, AnOldTurnoverFileIsRefused) {
    store(u"k2_723", school, {col::str_num, col::eco_st, col::vid, col::rasd, col::c[7]}, {"900|211|111|0801|500"});
    write_dbf(turnover_file(files.postings_path(), "7700000001"),
              rows_of(Table(posting_fields()).without({col_p1}), {mes, nd, nk, gsum, prik, st, cstv, rasdr, col::inn},
                      {"03|430211730|420111610|600|33|211|111|0801|7700000001"}));
    const auto report = open("0503723_4");
    dialogs.messages.clear();
    report->calculate().show(dialogs);
    EXPECT_THAT(dialogs.messages,
                ElementsAre("Возврат: Версия по бухгалтерскому учету устарела. Выполните обновление Тармина."));
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)), {col::eco_st, col::c[7]}),
                ElementsAre("211|500"));
}

// A month whose postings pay nothing out of cash, or pay only against the year's closing, leaves no row: the rows of
// an earlier calculation go. A turnover file without a posting of the month leaves the form as it stands.
TEST_F(Form7232, AMonthThatPaysNothingOutEmptiesTheFormAndOneWithoutPostingsLeavesIt) {
    struct Case {
        std::string posting;  // mes|nd|nk|gsum|prik|st|cstv|rasdr|inn
        Lines details;
    };
    for (const Case& test : {
             Case{"03|430211730|430302730|100|33|211|111|0801|7700000001", {}},
             Case{"03|440130000|420111610|7|33|211|111|0801|7700000001", {}},
             Case{"02|430211730|420111610|600|33|211|111|0801|7700000001", {"211|500"}},
         }) {
        store(u"k2_723", school, {col::str_num, col::eco_st, col::vid, col::rasd, col::c[7]}, {"900|211|111|0801|500"});
        write_dbf(
            turnover_file(files.postings_path(), "7700000001"),
            rows_of(Table(posting_fields()), {mes, nd, nk, gsum, prik, st, cstv, rasdr, col::inn}, {test.posting}));
        const auto report = open("0503723_4");
        report->calculate().show(dialogs);
        EXPECT_EQ(lines_of(report->rows().filter(equals(col::calc_mark, false)), {col::eco_st, col::c[7]}),
                  test.details)
            << test.posting;
        EXPECT_EQ(report->rows().any(equals(col::calc_mark, true)), !test.details.empty()) << test.posting;
    }
}

// The founder's form is the sum of its members' saved forms by code, the founder's own rows and those of an
// organisation left out of consolidations aside; a member's total row is replaced by the total of the sum.
TEST_F(Form7232, TheFounderSumsItsMembersFormsByCode) {
    const Columns saved{col::str_num, col::eco_st, col::vid, col::rasd, col::c[7], col::calc_mark};
    store(u"k2_723", school, saved, {"900||||130|T", "900|211|111|0801|100|F", "900|226|244|0801|30|F"});
    store(u"k2_723", library, saved, {"900|211|111|0801|50|F", "900|211|111|0802|7|F"});
    store(u"k2_723", outsider, saved, {"900|211|111|0801|1000|F"});
    store(u"k2_723", chief, saved, {"900|211|111|0801|9999|F"});
    const auto report = open("0503723_4", chief);
    report->calculate().show(dialogs);
    EXPECT_THAT(lines_of(report->rows(), {col::eco_st, col::vid, col::rasd, col::c[7], col::calc_mark}),
                ElementsAre("|||187|T", "211|111|0801|150|F", "211|111|0802|7|F", "226|244|0801|30|F"));
}

TEST_F(Form7232, AnUncodedRowIsRefusedWithAnAmountAndDroppedWithout) {
    store(u"k2_723", school, {col::str_num, col::eco_st, col::vid, col::rasd, col::c[7]},
          {"900|211|111|0801|500", "900|226||0801|0"});
    const auto report = open("0503723_4");
    EXPECT_TRUE(report->save_click().done);
    EXPECT_EQ(stored(u"k2_723").size(), 2u);  // the total row and the coded one

    store(u"k2_723", school, {col::str_num, col::eco_st, col::vid, col::rasd, col::c[7]}, {"900|211||0801|500"});
    const Outcome refused = open("0503723_4")->save_click();
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, "Не заполнены графы 3 или 4 или 5");
}

// The rows of a new report carry the KOSGU of the cash flow report's lines, whose lists name the codes below them:
// each agrees with its own line, and none is marked as disagreeing with the report it was taken from.
TEST_F(Form7232, ANewReportTakesTheCashFlowReportsDisbursements) {
    const auto report = open("0503723_4");
    report->create();
    EXPECT_THAT(lines_of(report->rows(), {col::eco_st, col::c[7], kont7}),
                ElementsAre("|530|530", "210|500|500", "220|30|30"));
    EXPECT_FALSE(report->rows().any([](ConstRow row) { return QString::number(int(row[col::id])).contains(u'7'); }));
}

// Without a turnover file the calculation takes the saved cash flow report's disbursements, as a new report does;
// when that has none, the user hears why once, and nothing else.
TEST_F(Form7232, WithoutATurnoverFileTheCashFlowReportIsTakenOrSaidToHaveNothing) {
    struct Case {
        bool has_cash_flows;
        Lines rows;
        Lines messages;
    };
    for (const Case& test : {
             Case{true, {"|530", "210|500", "220|30"}, {}},
             Case{false, {}, {"Возврат: Нет данных в отчете 0503723.1"}},
         }) {
        if (!test.has_cash_flows) store(u"k_723", school, {col::rasdel, col::str_num, col::str_kod, col::c[4]}, {});
        const auto report = open("0503723_4");
        dialogs.messages.clear();
        report->calculate().show(dialogs);
        EXPECT_EQ(lines_of(report->rows(), {col::eco_st, col::c[7]}), test.rows) << test.has_cash_flows;
        EXPECT_EQ(dialogs.messages, test.messages) << test.has_cash_flows;
    }
}

TEST_F(Form7232, EachCodeColumnPicksFromItsDictionaryAndTheKindsFromThoseTheKosguAdmits) {
    put(u"pril5", {col::eco_st, col::vid, TextColumn(u"vid710")}, {"211|111|111", "226|244|244", "226|242|242"});
    put(u"ras_cl", {col::vid, col::rasd, col::calc_mark},
        {"111|0801|", "244|0801|", "242|0702|", "244|0801|", "851|0801|", "244|0800|T"});
    put(u"rasdel", {col::rasd, TextColumn(u"r_name"), col::calc_mark}, {"0801|Культура|", "0800|Культура|T"});
    store(u"k2_723", school, {col::str_num, col::eco_st, col::vid, col::rasd, col::c[7]},
          {"900|226||0801|30", "900|226|||20", "900|211||0000|5"});
    const auto report = open("0503723_4");
    const auto row_of = [&](const std::string& rasd, int amount) {
        return report->rows()
            .find([&](ConstRow row) {
                return row[col::rasd].trimmed().toStdString() == rasd && row[col::c[7]] == amount;
            })
            ->index();
    };
    struct Case {
        ColumnName column;
        std::size_t row;
        QString dictionary;
        Lines offered;
    };
    for (const Case& test : {
             Case{col::vid, row_of("0801", 30), "FVoc_Ras_cl", {"242|0702", "244|0801"}},
             Case{col::eco_st, row_of("", 20), "FVoc_Ras_cl", {"242|0702", "244|0801"}},  // no section yet
             Case{col::rasd, row_of("0000", 5), "FVoc_Rasd", {}},
         }) {
        dialogs.will_pick(std::nullopt);
        report->replace_code(test.row, test.column);
        ASSERT_EQ(dialogs.pick_requests.back().form_voc, test.dictionary) << test.column.name().toStdString();
        if (test.dictionary == "FVoc_Ras_cl") {
            EXPECT_THAT(lines_of(dialogs.pick_requests.back().rows->sorted_by({col::vid}), {col::vid, col::rasd}),
                        ElementsAre(test.offered[0], test.offered[1]));
        }
        // Each pair is shown as a part of a whole code, of no administrator and no target article.
        const PickRequest& request = dialogs.pick_requests.back();
        ASSERT_FALSE(request.rows->empty());
        EXPECT_THAT(lines_of(*request.rows, {col::ved, col::cst}), testing::Each("000|0000000000"));
        EXPECT_THAT(request.shown, testing::IsSupersetOf({ColumnName(col::ved), ColumnName(col::cst)}));
    }

    dialogs.will_pick(table_of({text_field(col::vid, 3), text_field(col::rasd, 4)}, {"244|0801"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(row_of("", 20), col::vid);
    EXPECT_TRUE(report->rows().any([](ConstRow row) { return row[col::vid] == u"244" && row[col::c[7]] == 20; }));

    report->add_codes(0, col::vid).show(dialogs);  // on the total row
    EXPECT_THAT(dialogs.messages, ElementsAre("Прерывание: Выберите неитоговую строку"));
    report->add_codes(0).show(dialogs);  // and in no column
    EXPECT_THAT(dialogs.messages,
                ElementsAre("Прерывание: Выберите неитоговую строку", "Прерывание: Выберите неитоговую строку"));
    report->add_codes(row_of("0801", 30)).show(dialogs);
    EXPECT_THAT(dialogs.notices, ElementsAre("Выберите колонку отчета"));
}

// The dictionary button of an empty form gives it its first row, as the button that adds a row does.
TEST_F(Form7232, CodesChosenForAnEmptyFormStartItsFirstRow) {
    const auto report = open("0503723_4");
    ASSERT_TRUE(report->rows().empty());
    report->add_codes(std::nullopt, col::vid).show(dialogs);
    EXPECT_TRUE(dialogs.pick_requests.empty());
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::eco_st, col::vid, col::rasd, col::calc_mark}),
                ElementsAre("900||||F"));
}

// A row of the group KOSGU is offered the codes of its group; a classification that has none of them offers all its
// codes rather than none.
TEST_F(Form7232, TheKosguOfTheGroupIsOfferedItsCodesOrElseAll) {
    put(u"templ723", {col::rasdel, col::str_num, col::str_kod, TextColumn(u"kosgu"), col::znak, col::chet},
        {"2|210|210|211,213||20111", "2|290|290|291,296|>=|20111"});
    store(u"k2_723", school, {col::str_num, col::eco_st, col::vid, col::rasd, col::c[7]}, {"900|290|851|0801|5"});
    struct Case {
        Lines classification;
        Lines offered;
    };
    for (const Case& test : {
             Case{{"211|Заработная плата|", "290|Прочие расходы|T", "291|Налоги|", "296|Иные выплаты|"},
                  {"291", "296"}},
             Case{{"211|Заработная плата|", "213|Начисления|", "290|Прочие расходы|T"}, {"211", "213"}},
         }) {
        put(u"eco_cl", {col::eco_st, col::eco_name, col::calc_mark}, test.classification);
        const auto report = open("0503723_4");
        dialogs.will_pick(std::nullopt);
        report->replace_code(1, col::eco_st);
        ASSERT_EQ(dialogs.pick_requests.back().form_voc, "FVoc_Eco");
        EXPECT_THAT(lines_of(dialogs.pick_requests.back().rows->sorted_by({col::eco_st}), {col::eco_st}),
                    testing::ElementsAreArray(test.offered));
    }
}

TEST_F(Form7232, BeforeSeptember2018TheOtherExpensesAreOneKosgu) {
    store(u"k2_723", school, {col::str_num, col::eco_st, col::vid, col::rasd, col::c[7]},
          {"900|291|851|0801|5", "900|296|851|0801|7"});
    for (const auto& [year, lines] : {std::pair{2018, Lines{"|||12|T", "290|851|0801|12|F"}},
                                      std::pair{2019, Lines{"|||12|T", "291|851|0801|5|F", "296|851|0801|7|F"}}}) {
        context.settings.qmembase.god_bas = year;
        EXPECT_THAT(lines_of(open("0503723_4")->rows(), {col::eco_st, col::vid, col::rasd, col::c[7], col::calc_mark}),
                    testing::ElementsAreArray(lines))
            << year;
    }
    // The classification pairs no kind with 290, which is not held against it.
    context.settings.qmembase.god_bas = 2018;
    const auto report = open("0503723_4");
    EXPECT_FALSE(ErrorDigit{1}(*report->rows().find(equals(col::eco_st, u"290"_s))));
    dialogs.will_pick(std::nullopt);
    report->replace_code(1, col::eco_st);
    const Table offered = *dialogs.pick_requests.back().rows;
    EXPECT_TRUE(offered.any(equals(col::eco_st, u"290"_s)));
    EXPECT_FALSE(offered.any([](ConstRow code) { return code[col::eco_st].startsWith(u"291"); }));
}

}  // namespace
}  // namespace zelmina
