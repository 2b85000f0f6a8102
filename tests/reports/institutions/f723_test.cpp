// 0503723, the institution's cash flows.

#include "app/turnover_files.h"
#include "base/error.h"
#include "calc/columns.h"
#include "calc/postings/posting_fields.h"
#include "calc/postings/scheme_rules.h"
#include "platform/workbook.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/cell_rules.h"
#include "reports/engine/print.h"
#include "reports/institutions/institutions_test.h"
#include "storage/dbf.h"
#include "support/workbooks.h"
#include "table/cross_tab.h"
#include "templates/print_templates.h"

namespace zelmina {
namespace {

using namespace post;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr IntColumn str_num1{u"str_num1"};
const Columns flows{col::str_num, col::c[4], col::c[5]};

class Form723 : public InstitutionsTest {
protected:
    std::vector<std::string> lines(const Table& rows, const std::vector<int>& numbers) {
        return lines_of(
            rows.filter([&](ConstRow row) { return std::ranges::find(numbers, row[col::str_num]) != numbers.end(); }),
            flows);
    }
    // Rows of "line|c4|c5"; the starter scheme keys its lines by their codes.
    void keep(int org_id, const Lines& rows) {
        Lines keyed;
        for (const std::string& row : rows) keyed.push_back(row.substr(0, row.find('|')) + "|" + row);
        store(u"k_723", org_id, {col::str_num, str_num1, col::c[4], col::c[5]}, keyed);
    }

    StarterContext last_year;
};

TEST_F(Form723, CashThatComesAndGoesBalancesWithTheChangeOfTheCashAccounts) {
    const std::string service = "00000000000000131";
    post_entries({nd, nk, gsum, prik, rasdd1, st, st1, col::inn},
                 {
                     "420111510|420531131|1000|33|" + service + "|||7700000001",  // a fee for services comes in,
                     "430211730|420111610|600|33||211||7700000001",               // wages go out,
                     "420111510|430211730|50|33|||211|7700000001",                // and some come back;
                     "440130000|420111610|70|33||211||7700000001",                // the year's closing: nothing
                     "430211730|420111610|999|191||211||7700000001",              // another instruction
                 });
    const auto report = open("0503723_1");
    report->calculate().show(dialogs);
    // The control line is gone: receipts less disbursements are what the balances lost.
    EXPECT_THAT(
        lines(report->rows(), {10, 40, 200, 210, 400, 410, 420, 999}),
        ElementsAre("10|1000|0", "40|1000|0", "200|550|0", "210|550|0", "400|-450|0", "410|600|0", "420|-1050|0"));
}

// A fixed asset paid for is an investment: 1 200 out, 200 of it refunded, leaves 1 000 on its line, and with the
// 80 of inventories bought under a kind of capital investment 1 080 in the investment total. The inventories of a
// kind of current purchases (300) and the wages (500) are the 800 of the current operations. The cash lost
// 2 080 - 200 = 1 880, and the control line is gone.
TEST_F(Form723, APurchaseOfAFixedAssetIsAnInvestmentNotACurrentOperation) {
    post_entries({nd, nk, gsum, prik, st, cstv, st1, cstv1, col::inn},
                 {
                     "430231730|420111610|1200|33|310|244|||7700000001",  // a fixed asset paid for,
                     "420111510|430231730|200|33|||310|244|7700000001",   // a part of it refunded,
                     "430234730|420111610|300|33|340|244|||7700000001",   // inventories for the current work,
                     "430234730|420111610|80|33|340|407|||7700000001",    // inventories for a construction,
                     "430211730|420111610|500|33|211|111|||7700000001",   // wages
                 });
    const auto report = open("0503723_1");
    report->calculate().show(dialogs);
    EXPECT_THAT(lines(report->rows(), {200, 210, 295, 300, 310, 311, 314, 320, 350, 400, 410, 420, 999}),
                ElementsAre("200|800|0", "210|500|0", "295|300|0", "300|1080|0", "310|1080|0", "311|1000|0", "314|80|0",
                            "320|0|0", "350|0|0", "400|1880|0", "410|2080|0", "420|-200|0"));
}

// The sales of assets are investment receipts: 500 for a fixed asset less 20 handed back leave 480 on its line, and
// the 120 for inventories make the total 600. The 30 of a damage to a fixed asset (209.71) is no sale: no line of the
// scheme takes it, so the control line keeps it. The cash grew by 650 - 20 = 630.
TEST_F(Form723, TheSaleOfAnAssetIsAnInvestmentReceiptUnderItsOwnTotal) {
    const std::string income = "00000000000000000440";
    post_entries({nd, nk, gsum, prik, rasdd, rasdd1, col::inn},
                 {
                     "420111510|420571660|500|33||" + income + "|7700000001",  // a fixed asset sold,
                     "420571560|420111610|20|33|" + income + "||7700000001",   // a part of its price handed back,
                     "420111510|420574660|120|33||" + income + "|7700000001",  // inventories sold,
                     "420111510|420971660|30|33||" + income + "|7700000001",   // a damage made good
                 });
    const auto report = open("0503723_1");
    report->calculate().show(dialogs);
    EXPECT_THAT(lines(report->rows(), {10, 50, 90, 91, 92, 93, 94, 100, 400, 410, 420, 999}),
                ElementsAre("10|0|0", "50|0|0", "90|600|0", "91|480|0", "92|0|0", "93|0|0", "94|120|0", "100|0|0",
                            "400|-630|0", "410|20|0", "420|-650|0", "999|-30|0"));
}

TEST_F(Form723, ABorrowingComesInAndItsRepaymentGoesOutAsFinancialOperations) {
    // A loan is booked with a source code, which carries no KOSGU of its own; the debt's account does.
    post_entries({nd, nk, gsum, prik, ist, ist1, col::inn},
                 {
                     "220111510|230111710|200|33||01020000040000710|7700000001",  // 200 borrowed,
                     "230111810|220111610|50|33|01020000040000810||7700000001",   // 50 repaid
                 });
    const auto report = open("0503723_1");
    report->calculate().show(dialogs);
    EXPECT_THAT(lines(report->rows(), {10, 100, 110, 200, 350, 360, 400, 410, 420, 999}),
                ElementsAre("10|0|0", "100|200|0", "110|200|0", "200|0|0", "350|50|0", "360|50|0", "400|-150|0",
                            "410|50|0", "420|-200|0"));
}

TEST_F(Form723, KeysystemsTakesTheLinesThatHaveItsNumbers) {
    set_option(u"templ723", ColumnName(u"k_exp"), 0, equals(col::str_num, 30));
    set_option(u"templ723", ColumnName(u"k_exp"), 301, equals(col::str_num, 40));
    set_option(u"templ723", ColumnName(u"k_exp"), 901, equals(col::str_num, 210));
    const auto report = open("0503723_1");
    const Table exported =
        rows_of(Table({integer_field(col::rasdel), text_field(col::k_name, 254), integer_field(col::str_num),
                       text_field(col::str_kod, 20), amount_field(col::c[4])}),
                {col::rasdel, col::k_name, col::str_num, col::str_kod, col::c[4]},
                {
                    "1|по доходам от собственности|30|12X|1",  // a line without a Keysystems number
                    "1|по доходам от оказания платных услуг (работ), компенсаций затрат|40|13X|2",
                    "2|за счет оплаты труда и начислений на выплаты по оплате труда|210|210|3",
                    "2|за счет оплаты работ, услуг|220|221|4",  // its name, but not its KOSGU: kept as it is
                    "2|за счет оплаты работ|220|220|5",         // not a line of the scheme
                });
    KeysystemsExport run;
    EXPECT_THAT(
        lines_of(keysystems_layout(*report, exported, run), {col::rasdel, col::str_num, col::str_kod, col::c[4]}),
        ElementsAre("1|301|290|2", "2|220|221|4", "3|901|210|3"));
}

TEST_F(Form723, TheControlLineStaysWhileEitherColumnHoldsAnything) {
    struct Case {
        Lines rows;
        std::vector<std::string> control;
    };
    const std::vector<Case> cases{
        {{"40|5|0", "210|0|5"}, {"999|5|-5"}},  // the columns cancel out, and yet each is wrong
        {{"40|5|0", "210|5|0"}, {}},
        {{"40|5|0"}, {"999|5|0"}},
        {{"40|0|0"}, {}},
    };
    for (const Case& test : cases) {
        keep(school, test.rows);
        EXPECT_EQ(lines(open("0503723_1")->rows(), {999}), test.control) << test.rows.front();
    }
}

// The print has the form's five columns: the section that orders the lines in the window is no column of it, so the
// fees of 5 000.00 of this period stand under 4 and the 4 000.00 of last year's under 5. The line codes are the
// form's, of three digits.
TEST_F(Form723, PrintsTheFiveColumnsOfTheForm) {
    keep(school, {"40|5000|4000"});
    const auto report = open("0503723_1");
    install_templates_of(*report);
    const Lines printed = xls_lines(print_form(*report, report->rows()).value());
    EXPECT_EQ(numbered_columns(printed).numbers, "#1|#2|#3|#4|#5");
    EXPECT_THAT(printed, testing::Contains(testing::StartsWith(
                             "по доходам от оказания платных услуг (работ), компенсаций затрат|040|13X|#5000|#4000")));
}

// The founder and the body that exercises its powers are named as long as the institution itself may be: their
// lines of the heading keep the room of the institution's, and a long name is not cut by the line below it.
TEST_F(Form723, TheHeadingHasRoomForTheFoundersLongNames) {
    const auto report = open("0503723_1");
    install_templates_of(*report);
    const Workbook printed = Workbook::open(print_form(*report, report->rows()).value());
    const Sheet sheet = printed.sheet(1);
    const CellBlock cells = sheet.read(sheet.used_range());
    const auto height_of = [&](QStringView words) {
        for (int row = 1; row <= int(cells.size()); ++row) {
            if (!cells[row - 1].empty() && cells[row - 1][0].to_string().startsWith(words))
                return sheet.row_height(row);
        }
        return 0.0;
    };
    const double institution = height_of(u"Учреждение:");
    ASSERT_GT(institution, 0);
    EXPECT_GE(height_of(u"Учредитель:"), institution);
    EXPECT_GE(height_of(u"Орган, осуществляющий полномочия учредителя:"), institution);
}

// In that autumn a controlled line, which takes entry, was shaded as a total.
TEST_F(Form723, In2018FromSeptemberAControlledLineIsShadedAsATotal) {
    put(u"templ723",
        {col::str_num, str_num1, col::znak, col::calc_mark, ColumnName(u"fag0"), ColumnName(u"iskl"),
         ColumnName(u"flag"), col::itog[0]},
        {"20|20||F|T|F|F|0", "21|21||F|F|F|F|20", "22|22||F|F|F|F|20"});
    const std::tuple<int, int, std::vector<Tint>> cases[] = {
        {2018, 9, {Tint::computed, Tint::none, Tint::none}},
        {2018, 8, {Tint::none, Tint::none, Tint::none}},
        {2019, 3, {Tint::none, Tint::none, Tint::none}},
    };
    for (const auto& [year, month, expected] : cases) {
        context.settings.qmembase.god_bas = year;
        context.settings.qmembase.month_bas = month;
        store(u"k_723", school, {col::str_num, str_num1, col::c[4]}, {"20|20|90", "21|21|60", "22|22|30"}, month);
        const auto report = open("0503723_1");
        const ReportColumn& entered =
            *std::ranges::find(report->description().columns, ColumnName(col::c[4]), &ReportColumn::field);
        std::vector<Tint> tints;
        for (const int line : {20, 21, 22}) {
            tints.push_back(
                cell_tint(report->description(), entered, *report->rows().find(equals(col::str_num, line))));
        }
        EXPECT_EQ(tints, expected) << year << ' ' << month;
    }
}

// The lines of 2018 changed in September: before it the lines of the new KOSGU are left out, from it those that the
// scheme excludes, and a controlled line that its lines do not make is painted in column 4.
TEST_F(Form723, In2018TheNewLinesComeInSeptemberAndAControlledLineIsComparedWithItsLines) {
    put(u"templ723",
        {col::str_num, str_num1, col::znak, col::calc_mark, ColumnName(u"fag0"), ColumnName(u"iskl"),
         ColumnName(u"flag"), col::itog[0]},
        {"20|20|#|T|T|F|F|0", "21|21||F|F|F|F|20", "22|22||F|F|F|F|20", "30|30||F|F|T|F|0", "40|40||F|F|F|T|0"});
    struct Case {
        int year, month;
        std::string controlled;
        Lines shown;
        QString marks;
    };
    const Lines from_september{"20|100|0", "21|60|0", "22|30|0", "40|7|0"};
    for (const Case& one : {
             Case{2018, 9, "20|100|0", from_september, "7"},
             Case{2018, 9, "20|90|0", {"20|90|0", "21|60|0", "22|30|0", "40|7|0"}, ""},
             Case{2018, 8, "20|100|0", {"20|100|0", "21|60|0", "22|30|0", "30|5|0"}, ""},
             Case{2019, 3, "20|100|0", from_september, ""},
         }) {
        context.settings.qmembase.god_bas = one.year;
        context.settings.qmembase.month_bas = one.month;
        Lines rows{one.controlled, "21|60|0", "22|30|0", "30|5|0", "40|7|0"};
        for (std::string& row : rows) row = row.substr(0, row.find('|')) + "|" + row;
        store(u"k_723", school, {col::str_num, str_num1, col::c[4], col::c[5]}, rows, one.month);
        const Table shown = open("0503723_1")->rows();
        EXPECT_THAT(lines(shown, {20, 21, 22, 30, 40}), testing::ElementsAreArray(one.shown))
            << one.year << "-" << one.month << " " << one.controlled;
        EXPECT_EQ(cell_marks(*shown.find(equals(col::str_num, 20))), one.marks) << one.year << "-" << one.month;
    }
}

// What a line does with what its lines add up to, by its sign: only a total line takes it whole; a line filled
// from postings keeps its own figure unless its sign is ">=" and its lines make more, or "#" and it has none.
TEST_F(Form723, OnlyATotalTakesTheSumOfItsLinesWhateverItsSign) {
    struct Case {
        std::string znak, calc_mark;
        int own, expected;
    };
    const Case cases[] = {
        {"=", "T", 7, 5},  {"", "T", 7, 5},  {"=", "F", 7, 7}, {"", "F", 7, 7},  {">=", "F", 7, 7},
        {">=", "F", 3, 5}, {"#", "F", 7, 7}, {"#", "F", 0, 5}, {"-", "T", 7, 7}, {"+", "T", 7, 7},
    };
    for (const Case& one : cases) {
        put(u"templ723", {col::str_num, str_num1, col::znak, col::calc_mark, col::itog[0]},
            {"30|30|" + one.znak + "|" + one.calc_mark + "|0", "31|31||F|30", "32|32||F|30"});
        store(u"k_723", school, {col::str_num, str_num1, col::c[4]},
              {"30|30|" + std::to_string(one.own), "31|31|2", "32|32|3"});
        EXPECT_THAT(lines(open("0503723_1")->rows(), {30}), ElementsAre("30|" + std::to_string(one.expected) + "|0"))
            << "«" << one.znak << "» " << one.calc_mark << " " << one.own;
    }
}

// Rows that came without keys find their lines by code, KOSGU and name, then by code and KOSGU, then by code alone;
// when some row has its key, the others are not looked for and go.
TEST_F(Form723, RowsWithoutKeysFindTheirLinesOnlyWhenNoneHasOne) {
    put(u"templ723", {col::str_num, str_num1, col::str_kod, col::k_name},
        {"40|41|131|Доходы от услуг", "40|42|132|Доходы от продаж", "210|211||Оплата труда"});
    const Columns stored_columns{col::str_num, str_num1, col::str_kod, col::k_name, col::c[4]};
    for (const auto& [rows, shown] : {
             std::pair{Lines{"40|0|132|Доходы от продаж|5", "40|0|139|Иное|7", "210|0||Оплата труда|20"},
                       Lines{"40|7|0", "40|5|0", "210|20|0"}},
             std::pair{Lines{"40|0|132|Доходы от продаж|5", "210|211||Оплата труда|20"},
                       Lines{"40|0|0", "40|0|0", "210|20|0"}},
         }) {
        store(u"k_723", school, stored_columns, rows);
        EXPECT_THAT(lines(open("0503723_1")->rows(), {40, 210}), testing::ElementsAreArray(shown)) << rows.front();
    }
}

// The VAT paid is told about with the line that took it; a candidate that its condition rejects is in neither.
TEST_F(Form723, TheVatPaidIsToldAboutUnlessTheLinesConditionRejectsIt) {
    for (const auto& [condition, shown, notices] : {
             std::tuple{"", Lines{"41|50.5|0", "42|7|0"},
                        std::vector<std::string>{"Ф.0503723. : По коду стр.041 рассчитана сумма уплаченного НДС 50.50\n"
                                                 "При необходимости перенесите эту сумму на другую строку отчета"}},
             std::tuple{"subs(nd,2,5)='30305'", Lines{"41|0|0", "42|7|0"}, std::vector<std::string>{}},
         }) {
        put(u"templ723",
            {col::rasdel, col::str_num, str_num1, col::str_kod, col::chet, scheme_col::dd, scheme_col::kk,
             scheme_col::usl},
            {std::string("2|41|41|121|20111|1|-1|") + condition, "2|42|42|226|20111|1|-1|"});
        post_entries({nd, nk, gsum, prik, st, col::inn},
                     {"230304830|220111610|50.50|33|121|7700000001", "230304830|220111610|999|191|121|7700000001",
                      "230226730|220111610|7|33|226|7700000001"});
        dialogs.messages.clear();
        const auto report = open("0503723_1");
        report->calculate().show(dialogs);
        EXPECT_THAT(lines(report->rows(), {41, 42}), testing::ElementsAreArray(shown)) << condition;
        EXPECT_THAT(dialogs.messages, testing::ElementsAreArray(notices)) << condition;
    }
}

// Two lines may share a printed code: each takes the receipts of its own KOSGU, tested by its own condition.
TEST_F(Form723, LinesOfOnePrintedCodeEachTakeTheirOwnReceipts) {
    put(u"templ723",
        {col::rasdel, col::str_num, str_num1, col::str_kod, col::chet, scheme_col::dd, scheme_col::kk, scheme_col::usl,
         col::calc_mark, col::itog[0]},
        {"1|10|10||||||T|0", "1|40|41|131|20111|-1|1|||10", "1|40|42|132|20111|-1|1|subs(nd,1,1)='2'||10"});
    const std::string fee = "00000000000000130";
    post_entries({nd, nk, gsum, prik, rasdd1, col::inn},
                 {
                     "220111510|240110131|100|33|" + fee + "|7700000001",  // services, of either kind,
                     "420111510|440110131|7|33|" + fee + "|7700000001",
                     "220111510|240110132|30|33|" + fee + "|7700000001",  // goods, of the kind that the line admits
                     "420111510|440110132|5|33|" + fee + "|7700000001",
                 });
    const auto report = open("0503723_1");
    report->calculate().show(dialogs);
    EXPECT_THAT(lines_of(report->rows(), {str_num1, col::c[4]}), ElementsAre("10|137", "41|107", "42|30"));
}

// Lines of one printed code stay apart in a consolidation with a column for each institution, and in the one by
// month: each keeps its own figures under its own name instead of the first taking the sum of both.
TEST_F(Form723, LinesOfOnePrintedCodeStayApartInACrossConsolidation) {
    put(u"templ723", {col::rasdel, col::str_num, str_num1, col::str_kod, col::k_name, col::calc_mark, col::itog[0]},
        {"1|10|10||Поступления|T|0", "1|40|41|131|Услуги||10", "1|40|42|132|Товары||10"});
    const Columns saved{col::str_num, str_num1, col::str_kod, col::k_name, col::c[4]};
    store(u"k_723", school, saved, {"10|10||Поступления|137", "40|41|131|Услуги|107", "40|42|132|Товары|30"});
    store(u"k_723", library, saved, {"10|10||Поступления|8", "40|42|132|Товары|8"});
    store(u"k_723", school, saved, {"40|41|131|Услуги|2"}, 2);

    const Columns shown{col::str_num, col::k_name};
    const Consolidation by_member = consolidated("0503723_1", {Layout::by_organisation, col::c[4]});
    EXPECT_THAT(lines_of(by_member.rows, shown + Columns{cross_column(0), cross_column(school), cross_column(library)}),
                ElementsAre("10|Поступления|145|137|8", "40|Услуги|107|107|0", "40|Товары|38|30|8"));
    const Consolidation by_month = consolidated("0503723_1", {Layout::by_month, col::c[4]});
    EXPECT_THAT(lines_of(by_month.rows, shown + Columns{cross_column(2), cross_column(3)}),
                ElementsAre("10|Поступления|0|145", "40|Услуги|2|107", "40|Товары|0|38"));
}

// A turnover file of an accounting program too old to mark its entries is refused, whatever month they are of, and
// the report stays as it was.
TEST_F(Form723, AnOldTurnoverFileIsRefusedWhateverMonthItsEntriesAreOf) {
    keep(school, {"210|7|0"});
    for (const std::string month : {"03", "02"}) {
        const Table entries =
            rows_of(Table(posting_fields()).without({col_p1}), {mes, nd, nk, gsum, prik, st, col::inn},
                    {month + "|430211730|420111610|600|33|211|7700000001"});
        write_dbf(turnover_file(files.postings_path(), "7700000001"), entries);
        const auto report = open("0503723_1");
        dialogs.messages.clear();
        report->calculate().show(dialogs);
        EXPECT_THAT(dialogs.messages,
                    ElementsAre("Возврат: Версия по бухгалтерскому учету устарела. Выполните обновление Тармина."))
            << month;
        EXPECT_THAT(lines(report->rows(), {210}), ElementsAre("210|7|0")) << month;
    }
}

TEST_F(Form723, AConditionThatCannotBeReadStopsTheCalculationNamingItsLine) {
    set_option(u"templ723", ColumnName(u"usl"), "st == ", equals(col::str_num, 210));
    post_entries({nd, nk, gsum, prik, st, col::inn}, {"430211730|420111610|600|33|211|7700000001"});
    keep(school, {"210|7|0"});
    const auto report = open("0503723_1");
    try {
        report->calculate();
        ADD_FAILURE() << "the calculation went on";
    } catch (const Error& error) {
        EXPECT_THAT(error.message().toStdString(), HasSubstr("Схема templ723, строка 210"));
    }
    EXPECT_THAT(lines(report->rows(), {210}), ElementsAre("210|7|0"));
}

// Column 5 of a new report is last year's column 4 of the same month, of the institution under the same kind of
// support.
TEST_F(Form723, ANewReportTakesColumnFiveFromLastYearsSameMonthAndKindOfSupport) {
    context.settings.qmembase.puthpg_bas = last_year.files.year_path();
    for (const auto& [kind, month, shown] :
         {std::tuple{"ГМЗ", 3, "210|0|300"}, std::tuple{"ПДД", 3, "210|0|0"}, std::tuple{"ГМЗ", 4, "210|0|0"}}) {
        last_year.put(u"org", {col::id, col::inn, col::plat_mark}, {std::string("7|7700000001|") + kind});
        last_year.put(u"k_723", {col::org_id, col::month_n, col::str_num, col::c[4], col::calc_mark},
                      {"7|" + std::to_string(month) + "|210|300|F", "7|" + std::to_string(month) + "|200|300|T"});
        const auto report = open("0503723_1");
        report->create();
        EXPECT_THAT(lines(report->rows(), {210}), ElementsAre(shown)) << kind << " " << month;
    }
}

// The option holds for rows of any source: an accounting program's file and this program's own exchange package.
TEST_F(Form723, ImportTakesColumnFiveFromLastYearAndChangesNothingBeforeTheSave) {
    context.settings.qmembase.puthpg_bas = last_year.files.year_path();
    last_year.put(u"org", {col::id, col::inn, col::plat_mark}, {"7|7700000001|ГМЗ"});
    last_year.put(u"k_723", {col::org_id, col::month_n, col::str_num, col::c[4], col::calc_mark},
                  {"7|3|210|300|F", "7|3|200|300|T", "7|4|210|900|F"});
    set_option(u"templ723", ColumnName(u"voc_imp"), true);
    for (const ImportSource source : {ImportSource::one_c, ImportSource::package}) {
        keep(school, {"210|1|1"});
        const auto report = open("0503723_1", school, Caller::importing);
        const Table imported = rows_of(report->rows(), {col::str_num, col::k_name, col::c[4], col::c[5]},
                                       {"40|по доходам от оказания платных услуг (работ), компенсаций затрат|80|55",
                                        "210|за счет оплаты труда и начислений на выплаты по оплате труда|20|44"});
        report->take_imported(imported, {.source = source});
        EXPECT_THAT(lines(report->rows(), {40, 210}), ElementsAre("40|80|0", "210|20|300")) << int(source);
        EXPECT_THAT(lines(stored(u"k_723"), {210}), ElementsAre("210|1|1")) << int(source);
        ASSERT_TRUE(report->save_click().done);
        EXPECT_THAT(lines(stored(u"k_723"), {40, 200, 210}), ElementsAre("40|80|0", "200|20|300", "210|20|300"))
            << int(source);
    }
}

}  // namespace
}  // namespace zelmina
