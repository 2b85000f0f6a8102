// 0503123, the report on cash flows, and its two analytic parts.

#include "reports/budget/f123/f123.h"

#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "reports/engine/cell_rules.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

using namespace flow_col;
using namespace post;

const Columns flow{col::str_num, this_year, last_year};
const Columns payment{line_code, col::eco_st, col::rasd, col::vid, amount};
const Columns marked_payment = payment + Columns{col::id};
const std::string rent = "11105013050000120", unknown_income = "19999999990000120";

class Form123 : public ReportsTest {
protected:
    void post_entries(const Columns& columns, const Lines& lines) {
        Table rows = rows_of(Table(posting_fields()), accounts + Columns{gsum} + columns, lines);
        rows.fill(col::inn, "7700000001");
        rows.fill(mes, "03");
        write_dbf(turnover_file(files.postings_path(), "7700000001"), rows);
    }

    void keep_last_year(const Lines& lines, const std::string& kind_of_support = "БД") {
        context.settings.qmembase.puthpg_bas = last_year_.files.year_path();
        last_year_.put(u"org", {col::id, col::inn, col::plat_mark}, {"7|7700000001|" + kind_of_support});
        last_year_.put(u"m_123", {col::org_id, col::month_n, col::str_num, this_year}, lines);
    }

    // Through the report, so that its rows get their numbers, sections and totals.
    void save_flows(const Lines& lines, int org_id = school) {
        const auto report = open("0503123_1", org_id, Caller::importing);
        report->take_imported(rows_of(report->rows(), {col::str_num, col::str_kod, this_year}, lines), {});
        report->save_click();
    }

    static Lines figures(const creport& report, const Columns& columns = flow) {
        return lines_of(
            details_of(report).filter([](ConstRow row) { return row[this_year] != 0 || row[last_year] != 0; }),
            columns);
    }

private:
    StarterContext last_year_;
};

TEST_F(Form123, TakesCashFlowsFromPostings) {
    keep_last_year({"7|3|231|80", "7|3|231|1", "7|12|232|2"});
    post_entries({rasdd, rasdd1, rasdr1, st, st1, prik},
                 {"121002123|120523660|500|" + rent,
                  "120523560|121002123|20||" + rent,          // a refund
                  "121002123|120523660|1|" + unknown_income,  // beside a known code it does not count,
                  "121002124|120524660|8|" + unknown_income,  // and alone it does
                  "121002120|120529660|3",                    // by the line's list
                  "130211830|130405211|100|||0702",           // the КОСГУ is the account's
                  "130405211|130211730|10||||000|211",        // money comes back
                  "130234830|130405346|40||||346",            // by the line's list
                  "121002136|120936660|6",                    // last years' receivables
                  "121003560|130405211|1000||||211",          // the condition fails
                  "120134510|121003660|1000",                 // through the cash desk
                  "130405211|140130000|1000|||||211",         // a closing entry
                  "150211211|130405211|1000||||211",          // authorisation
                  "130211830|130405211|1000||||211||33", "130405211||1000|||||211"});
    const auto report = open("0503123_1");
    report->calculate();

    EXPECT_THAT(figures(*report), ElementsAre("43|480|0", "44|8|0", "49|3|0", "231|90|80", "324|40|0", "421|-6|0",
                                              "501|-528|0", "502|160|0"));
    // The receipt with the unknown code is on the account and in no line.
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 999)), flow), ElementsAre("999|-1|-80"));
}

TEST_F(Form123, MoneyCarriedBetweenTheCashDeskAndTheBankIsNoCashFlow) {
    post_entries({}, {"121002510|120134610|1000", "120134510|121002610|400", "130211830|120134610|30"});
    const auto report = open("0503123_1");
    report->calculate();
    EXPECT_THAT(figures(*report), ElementsAre("502|30|0"));
}

// A body of a region's budget pays also from the budget's own file, where the postings are the budget's (`inn` is its
// code). An older own file keeps the mark of last years' payables in `col_p`, which moves to `col_p1` wherever the
// budget's file lies beside it, whatever the level of the budget.
TEST_F(Form123, ARegionsBodyAddsTheBudgetsOwnPostingsOfTheMonth) {
    context.settings.qmembud.kodb_bud = "901";
    set_option(u"templ23", scheme_col::usl, "col_p1='1'", equals(col::str_num, 231));
    const Columns paid{nd, nk, gsum, rasdr1, col_p, col::inn, mes, prik};
    // Wages paid through the financial body: the КОСГУ is that of its account.
    Table own = rows_of(Table(posting_fields()), paid,
                        {"130211830|130405211|100|0702|1|7700000001|03", "130211830|130405211|7|0702||7700000001|03"});
    write_dbf(turnover_file(files.postings_path(), "7700000001"), own.without({col_p1}));
    const auto write_budget_file = [&] {
        write_dbf(budget_turnover_file(files.postings_path(), "901"),
                  rows_of(Table(posting_fields()), paid,
                          {"130211830|130405211|20|0702|1|901|03", "130211830|130405211|300|0702|1|902|03",
                           "130211830|130405211|4000|0702|1|901|02", "150211830|130405211|50000|0702|1|901|03",
                           "130211830|130405211|600000|0702|1|901|03|33"}));
    };
    const auto wages = [&] {
        const auto report = open("0503123_1");
        report->calculate();
        const Table lines = details_of(*report);
        const auto line = lines.find(equals(col::str_num, 231));
        return line ? (*line)[this_year] : Decimal(0);
    };

    EXPECT_EQ(wages(), 0) << "without the budget's file the mark stays where the condition does not look";
    write_budget_file();
    EXPECT_EQ(wages(), 100) << "of another level the budget's postings are not the body's";
    context.settings.qmembase.set_type(OrganisationType::chief_administrator, BudgetLevel::region);
    EXPECT_EQ(wages(), 120);
}

TEST_F(Form123, ANewReportKeepsEveryLineAndLastYearOfTheSameKindOfSupport) {
    for (const auto& [kind, lines] : {std::pair{"БД", Lines{"231|0|80"}}, std::pair{"АУ", Lines{}}}) {
        keep_last_year({"7|3|231|80"}, kind);
        const auto report = open("0503123_1");
        report->create();
        EXPECT_THAT(figures(*report), testing::ElementsAreArray(lines)) << kind;
        ASSERT_TRUE(report->save_click().done);
        // Every line of the scheme is saved, though nothing is in it.
        const Table saved = stored(u"m_123");
        EXPECT_EQ(saved.size(), report->rows().size());
        EXPECT_TRUE(saved.any(equals(col::str_num, 232)));
    }
    // With nothing to control, the control line is gone.
    EXPECT_FALSE(stored(u"m_123").any(equals(col::str_num, 999)));
}

TEST_F(Form123, ConditionsSeeTheLineThatAClassifierGivesACode) {
    set_option(u"templ23", scheme_col::usl, "str_123=231", equals(col::str_num, 231));
    post_entries({st, cstv}, {"130211830|130405211|1|211|111", "130211830|130405211|20|211|244",
                              "130211830|130405211|300|211|999"});
    const auto report = open("0503123_1");
    report->calculate();
    EXPECT_THAT(figures(*report), testing::Contains("231|301|0"));
}

// Grants, stipends and the other payments to people that are no social security are paid under КОСГУ 296, so the
// delivered classifier books their kinds with the other expenses (line 300), not with social security (line 280).
TEST_F(Form123, PaymentsToPeopleOtherThanSocialAreOtherExpensesByTheirKind) {
    set_option(u"templ23", scheme_col::usl, "str_123=300", equals(col::str_num, 306));
    set_option(u"templ23", scheme_col::usl, "str_123=280", equals(col::str_num, 282));
    post_entries({st, cstv}, {"130296830|130405296|1500|296|340", "130296830|130405296|250.50|296|360",
                              "130296830|130405296|40|296|350", "130262830|130405262|300|262|321",
                              "130296830|130405296|7|296|321"});
    const auto report = open("0503123_1");
    report->calculate();
    // 1500 + 250.50 + 40 on line 306 and the benefit of 300 on line 282; the 7 paid under a social kind leaves the
    // account (line 502) but meets neither condition.
    EXPECT_THAT(figures(*report), ElementsAre("282|300|0", "306|1790.5|0", "502|2097.5|0"));
}

TEST_F(Form123, TotalsFollowTheSignsOfItsScheme) {
    put(u"templ23", {col::str_num, str_num1, col::znak, col::itog[0], col::maska, FlagColumn(u"iskl")},
        {"10|1|>=", "11|2||1", "20|3|#", "21|4||3", "30|5|||x9", "40|6||||T", "461|7|-", "999|8"});
    store(u"m_123", school, {str_num1, this_year, last_year},
          {"1|150|80", "2|100|100", "3|80|0", "4|9|9", "5|1|1", "6|1|1", "7|2|-2", "8|5|-5"});
    EXPECT_THAT(
        figures(*open("0503123_1"), flow + Columns{col::id}),
        ElementsAre("10|150|100|0", "11|100|100|0", "20|80|9|0", "21|9|9|0", "30|0|1|0", "461|2|-2|159", "999|5|-5|0"));
}

TEST_F(Form123, EachTotalsPassAddsWhatTheEarlierPassesLeft) {
    put(u"templ23", {col::str_num, str_num1, col::calc_mark, col::itog[0], col::itog[1]},
        {"10|1||3|4", "20|2||3|-4", "25|8||0|6", "30|3|T||5", "40|4|T", "50|5|T", "60|6|T|7", "70|7|T"});
    store(u"m_123", school, {str_num1, this_year}, {"1|10", "2|5", "8|2", "6|100"});
    // 60 adds into 70 before its own pass computes it, and so with the figure that it held.
    EXPECT_THAT(lines_of(open("0503123_1")->rows(), {col::str_num, this_year}),
                ElementsAre("10|10", "20|5", "30|15", "40|5", "50|15", "60|2", "70|100", "25|2"));
}

// Inflows of the delivered scheme's section 3 are negative, as the increase of cash on line 501 is: so the change of
// balances, line 400, is line 500 less the money held for others (410) and less the managed balances (460), and the
// control line finds receipts less payments plus line 400 at zero.
TEST_F(Form123, TheChangeOfBalancesIsTheChangeOfCashLessWhatWasHeldForOthers) {
    // Rent of 1000 received and wages of 700 paid; 85 taken into temporary disposal and 60 of it given back.
    store(u"m_123", school, {str_num1, this_year},
          {"410|1000", "2310|700", "4410|-85", "4420|60", "5010|-1085", "5020|760"});
    const Table rows = open("0503123_1")->rows();
    EXPECT_THAT(
        lines_of(rows.filter([](ConstRow row) { return one_of(row[col::str_num], 10, 210, 400, 410, 460, 500); }),
                 {col::str_num, this_year}),
        ElementsAre("10|1000", "210|700", "400|-300", "410|-25", "460|0", "500|-325"));
    EXPECT_FALSE(rows.any(equals(col::str_num, 999)));
}

TEST_F(Form123, TheAutumnOf2018ChangedTheLinesAndCheckedTheirParts) {
    put(u"templ23",
        {col::str_num, str_num1, col::itog[0], FlagColumn(u"flag"), FlagColumn(u"iskl"), FlagColumn(u"fag0")},
        {"10|1|3|T||", "20|2|3||T|", "30|3||||T"});
    const std::tuple<int, int, Lines> cases[] = {
        {2018, 8, {"20|4|0", "30|20|0"}}, {2018, 9, {"10|7|0", "30|20|7"}}, {2019, 3, {"10|7|0", "30|20|0"}}};
    for (const auto& [year, month, lines] : cases) {
        context.settings.qmembase.god_bas = year;
        context.settings.qmembase.month_bas = month;
        store(u"m_123", school, {str_num1, this_year}, {"1|7", "2|4", "3|20"}, month);
        EXPECT_THAT(figures(*open("0503123_1"), {col::str_num, this_year, col::id}), testing::ElementsAreArray(lines))
            << year << ' ' << month;
    }
}

// In that autumn a line whose entered amount must make the sum of its sub-lines was shaded as a total, though it
// takes entry; before it, and in other years, only what is computed is.
TEST_F(Form123, In2018FromSeptemberALineCheckedAgainstItsPartsIsShadedAsATotal) {
    put(u"templ23",
        {col::str_num, str_num1, col::itog[0], col::calc_mark, FlagColumn(u"flag"), FlagColumn(u"iskl"),
         FlagColumn(u"fag0")},
        {"20|20||F|||T", "21|21|20|F|||", "22|22|20|F|||"});
    const std::tuple<int, int, std::vector<Tint>> cases[] = {
        {2018, 9, {Tint::computed, Tint::none, Tint::none}},
        {2018, 12, {Tint::computed, Tint::none, Tint::none}},
        {2018, 8, {Tint::none, Tint::none, Tint::none}},
        {2019, 9, {Tint::none, Tint::none, Tint::none}},
    };
    for (const auto& [year, month, expected] : cases) {
        context.settings.qmembase.god_bas = year;
        context.settings.qmembase.month_bas = month;
        store(u"m_123", school, {col::str_num, str_num1, this_year}, {"20|20|90", "21|21|60", "22|22|30"}, month);
        const auto report = open("0503123_1");
        const ReportColumn& entered =
            *std::ranges::find(report->description().columns, ColumnName(this_year), &ReportColumn::field);
        std::vector<Tint> tints;
        for (const int line : {20, 21, 22}) {
            const auto row = report->rows().find(equals(col::str_num, line));
            ASSERT_TRUE(row) << year << ' ' << month << ' ' << line;
            tints.push_back(cell_tint(report->description(), entered, *row));
        }
        EXPECT_EQ(tints, expected) << year << ' ' << month;
    }
}

TEST_F(Form123, OnlyTheEntryMarksTheErrorsOfALine) {
    put(u"templ23", {col::str_num, str_num1, col::znak}, {"461|7|-"});
    store(u"m_123", school, {str_num1, this_year, last_year}, {"7|2|-3"});
    const Columns marked{col::str_num, this_year, last_year, col::id};
    // Of the sign only in column 4, and of the financial body's lines in both.
    EXPECT_THAT(lines_of(open("0503123_1")->rows(), marked), ElementsAre("461|2|-3|159"));
    EXPECT_THAT(lines_of(consolidated("0503123_1").rows, marked), ElementsAre("461|2|-3|0"));
}

TEST_F(Form123, IsSummedImportedAndExportedByItsLines) {
    save_flows({"231|211|100", "422|0|5"});
    for (const int org_id : {library, outsider, chief}) save_flows({"231|211|20"}, org_id);
    const auto sum = open("0503123_1", chief);
    sum->calculate();
    EXPECT_THAT(figures(*sum), ElementsAre("231|120|0", "422|5|0"));
    EXPECT_THAT(lines_of(consolidated("0503123_1").rows, flow), testing::Contains("210|120|0"));

    keep_last_year({"7|3|231|80"});
    set_scheme_options(u"templ23", "voc_imp");
    const auto report = open("0503123_1");
    report->take_imported(
        rows_of(report->rows(), flow + Columns{col::str_kod}, {"231|7|1|211", "301|3|1|291", "888|1|0"}), {});
    EXPECT_EQ(report->total().listings.size(), 1u);
    EXPECT_THAT(figures(*report), ElementsAre("231|7|80", "301|3|0"));

    const IntColumn k_exp{u"k_exp"};
    set_option(u"templ23", k_exp, 0, [](ConstRow line) { return line[col::str_num] != 301; });
    set_option(u"templ23", k_exp, 931, equals(col::str_num, 231));
    report->update_voc();
    KeysystemsExport run;
    EXPECT_THAT(
        lines_of(keysystems_layout(*report, export_table(*report), run), {col::rasdel, col::str_num, col::str_kod}),
        ElementsAre("2|301|290", "3|931|211"));
}

TEST_F(Form123, PaymentsAreCalculatedAndComparedWithTheSavedReport) {
    save_flows({"231|211|90", "246|226|50", "421|***|-6"});
    post_entries(
        {rasdr, cstv, st, rasdr1, cstv1},
        {"130211830|130405211|100||||0702|111", "130405211|130211730|10|0702|111|211",
         "130226830|130405226|40||||0702|111", "130113810|130405810|7||||0702|111", "121002136|120936660|6|0702"});
    const auto report = open("0503123_4");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), marked_payment),
                ElementsAre("900||||130|0", "900|211|0702|111|90|0", "900|226|0702|111|40|17", "980||||6|0",
                            "980||0702||6|69", "990||||0|0", "990||||0|0"));
    // The line entered by hand is named like its total, so that no line of the form is without a name.
    EXPECT_THAT(lines_of(report->rows().filter(equals(line_code, "990")), {col::k_name}),
                testing::Each(std::string("Операции с денежными обеспечениями, всего")));

    report->save_click();
    EXPECT_FALSE(open("0503123_4")->changed());
    store(u"m2_123", library, payment, {"900|211|0702|111|5", "980||0801||2"});
    const auto sum = open("0503123_4", chief);
    sum->calculate();
    EXPECT_THAT(lines_of(sum->rows(), payment),
                ElementsAre("900||||135", "900|211|0702|111|95", "900|226|0702|111|40", "980||||8", "980||0702||6",
                            "980||0801||2", "990||||0", "990||||0"));

    // One organisation has one refund.
    store(u"m2_123", school, payment, {"980||0104||300", "980||0702||700"});
    EXPECT_THAT(lines_of(details_of(*open("0503123_4")), payment), ElementsAre("980||0702||1000", "990||||0"));
}

// A КОСГУ paid under several sections is one figure of 0503123: its rows are compared together, and all of them are
// marked when their sum differs.
TEST_F(Form123, PaymentsCompareEachKosguWholeWithTheSavedReport) {
    save_flows({"231|211|90", "246|226|1000"});
    const std::pair<std::string, std::string> cases[] = {{"400", "0"}, {"300", "7"}};
    for (const auto& [second, digit] : cases) {
        store(u"m2_123", school, payment,
              {"900|226|0702|244|600", "900|226|0113|244|" + second, "900|211|0702|111|90"});
        EXPECT_THAT(lines_of(details_of(*open("0503123_4")).filter(equals(line_code, "900")), marked_payment),
                    ElementsAre("900|211|0702|111|90|0", "900|226|0113|244|" + second + "|" + digit,
                                "900|226|0702|244|600|" + digit))
            << second;
    }
}

TEST_F(Form123, PaymentsKeepOneRefundUnderTheSectionOfTheLargest) {
    const std::pair<Lines, std::string> cases[] = {
        {{"980||0104||500", "980||0702||500"}, "980||0104||1000"},
        {{"980||0104||700", "980||0702||300"}, "980||0104||1000"},
        {{"980||0104||-200", "980||0702||300"}, "980||0702||100"},
        {{"980||0104||0", "980||0702||4"}, "980||0104||0"},
    };
    for (const auto& [stored_rows, kept] : cases) {
        store(u"m2_123", school, payment, stored_rows);
        EXPECT_THAT(lines_of(details_of(*open("0503123_4")).filter(equals(line_code, "980")), payment),
                    testing::Contains(kept))
            << stored_rows[0];
    }
    // Alone, a filled row keeps the blank ones beside it.
    EXPECT_EQ(details_of(*open("0503123_4")).filter(equals(line_code, "980")).size(), 2u);
}

// Before September 2018 the codes of other expenses were one, 290: two of today's make one row of it.
TEST_F(Form123, PaymentsTakeTheKosguOfTheirMonth) {
    const std::tuple<int, int, Lines> cases[] = {{2018, 8, {"|0", "|5", "290|12"}},
                                                 {2018, 9, {"|0", "|5", "291|5", "296|7"}},
                                                 {2019, 3, {"|0", "|5", "291|5", "296|7"}}};
    for (const auto& [year, month, expected] : cases) {
        context.settings.qmembase.god_bas = year;
        context.settings.qmembase.month_bas = month;
        store(u"m2_123", school, payment, {"900|296|0113|853|7", "900||0702|244|5", "900||||0", "900|291|0113|853|5"},
              month);
        const Table details = details_of(*open("0503123_4")).filter(equals(line_code, "900"));
        EXPECT_THAT(lines_of(details, {col::eco_st, amount}), testing::ElementsAreArray(expected)) << year << month;
        // A row with an amount needs its КОСГУ; a blank row is no error.
        EXPECT_TRUE(ErrorDigit{6}(details[1]));
        EXPECT_FALSE(ErrorDigit{6}(details[0]));
    }
}

TEST_F(Form123, PaymentsAreEnteredFromTheSavedReportAndThePickers) {
    save_flows({"231|211|90", "351|810|4", "421|***|-6"});
    put(u"ras_cl", {col::rasd, col::vid, col::cst}, {"0702|111|1", "0702|111|2", "0702|244|1", "0104|121|1"});
    const auto report = open("0503123_4");
    report->create();
    EXPECT_THAT(lines_of(report->rows(), payment),
                ElementsAre("900||||90", "900|211|||90", "980||||6", "980||||6", "990||||0", "990||||0"));

    const Table pair = rows_of(report->rows(), {col::rasd, col::vid}, {"0702|111"});
    dialogs.will_pick(pair);
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(1, col::eco_st);
    EXPECT_THAT(lines_of(*dialogs.pick_requests.back().rows, {col::rasd, col::vid}),
                ElementsAre("0702|111", "0104|121"));

    dialogs.will_pick(rows_of(report->rows(), {col::eco_st}, {"213", "266"}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    // The user stays on the row whose codes were added to.
    EXPECT_EQ(report->add_codes(1, col::eco_st).focus, 1u);
    EXPECT_EQ(dialogs.pick_requests.back().form_voc, "FVoc_Eco");
    EXPECT_THAT(lines_of(report->rows().filter(equals(line_code, "900")), payment),
                ElementsAre("900||||90", "900|211|0702|111|90", "900|213|||0", "900|266|||0"));

    EXPECT_EQ(report->add_codes(0, col::eco_st).messages.at(0).text, "Выберите неитоговую строку");
    EXPECT_EQ(report->replace_code(0, col::eco_st).messages.at(0).text, "Выберите неитоговую строку");
    EXPECT_EQ(report->add_row(5).messages.at(0).title, "Возврат");
    EXPECT_EQ(report->rows().size(), 8u);
}

TEST_F(Form123, PaymentsAreExchanged) {
    const auto report = open("0503123_4");
    const Table workbook = table_of(
        {text_field(line_code, 5), text_field(col::eco_st, 5), text_field(col::rasd, 5), text_field(col::vid, 3),
         amount_field(amount)},
        {"2|3|4|5|6", "900|x|x|x|30", "|211|0702|111|10", "|213|07021|119|20", "980|x|0702||4", "990|x|x|x|5"});
    report->take_imported(workbook, {.source = ImportSource::one_c});
    report->total();
    EXPECT_THAT(lines_of(details_of(*report), payment),
                ElementsAre("900|211|0702|111|10", "900|213||119|20", "980||0702||4", "990||||5"));

    KeysystemsExport run;
    Table rows = export_table(*report);
    rows.erase_if(
        [](ConstRow row) { return row[line_code] == u"900" || (row[line_code] == u"980" && row[col::calc_mark]); });
    EXPECT_THAT(lines_of(keysystems_layout(*report, rows, run), {line_code, col::rasd, amount, col::calc_mark}),
                ElementsAre("980||4|T", "980|0702|4|F", "990||5|T"));
}

TEST_F(Form123, ManagedBalancesExplainTheirLinesOfTheReport) {
    const Columns row{col::str_num, col::kod, amount, col::id};
    const std::string code = "00001050201050000510";
    save_flows({"463|510|-70", "464|610|50"});
    const auto report = open("0503123_3");
    report->create();
    EXPECT_THAT(lines_of(report->rows(), row),
                ElementsAre("8000||-20|0", "8100||-70|0", "8101||-70|0", "8200||50|0", "8201||50|0"));

    dialogs.will_pick(rows_of(report->rows(), {col::kod}, {code}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    // The codes go under the line, which stays current.
    EXPECT_EQ(report->add_codes(2, col::kod).focus, 2u);
    const Table offered = folder().read(u"ist_fin").filter(dialogs.pick_requests.back().filter);
    EXPECT_THAT(lines_of(offered, {col::kod}),
                testing::AllOf(testing::Contains(code), testing::Each(testing::EndsWith("510"))));
    report->edit(3, amount, 100);
    report->save_click();
    EXPECT_THAT(lines_of(report->rows(), row), ElementsAre("8000||80|0", "8100||30|27", "8101||-70|0",
                                                           "8101|" + code + "|100|0", "8200||50|0", "8201||50|0"));

    const auto other = open("0503123_3", library);
    other->take_imported(rows_of(other->rows(), {line_code, col::kod, amount}, {"810|" + code + "|1"}),
                         {.source = ImportSource::keysystems});
    other->save_click();
    const auto sum = open("0503123_3", chief);
    sum->calculate();
    EXPECT_THAT(lines_of(sum->rows(), {col::str_num, amount}),
                ElementsAre("8000|81", "8100|31", "8101|-70", "8101|101", "8200|50", "8201|50"));
}

// A source's code ends in its КОСГУ, the last three of its twenty characters; the totals give every row its line's.
TEST_F(Form123, ManagedBalancesColourACodeThatIsNotOfItsLine) {
    const std::string fits = "00001050201050000510", other = "00001050201050000610", unused = "00001050201050000710";
    const std::string short_code = "0000105020105000510";
    store(u"m3_123", school, {col::str_num, col::eco_st, col::kod, amount},
          {"8100|510||4", "8101|999||2", "8101|510|" + fits + "|3", "8101|510|" + other + "|5",
           "8101|510|" + unused + "|0", "8101|510|" + short_code + "|7"});
    const auto report = open("0503123_3");
    EXPECT_FALSE(report->rows().any(equals(col::eco_st, "999")));

    const FormDescription& form = report->description();
    const ReportColumn& code_cell = *std::ranges::find(form.columns, col::kod, &ReportColumn::field);
    const std::pair<std::string, bool> cases[] = {
        {"", true}, {fits, false}, {other, true}, {unused, false}, {short_code, true}};
    for (const auto& [code, coloured] : cases) {
        const auto row = report->rows().find(
            [&](ConstRow row) { return row[col::str_num] == 8101 && row[col::kod].toStdString() == code; });
        ASSERT_TRUE(row) << code;
        EXPECT_EQ((*row)[col::eco_st], "510");
        EXPECT_EQ(cell_tint(form, code_cell, *row) == Tint::error, coloured) << code;
    }
    const std::size_t total = report->rows().find(equals(col::str_num, 8100))->index();
    EXPECT_NE(cell_tint(form, code_cell, report->rows()[total]), Tint::error);

    // A double click on the code of a total line says why nothing opens; on an amount it does nothing.
    const Outcome on_code = report->replace_code(total, col::kod);
    ASSERT_EQ(on_code.messages.size(), 1u);
    EXPECT_EQ(on_code.messages[0].text, "Выберите неитоговую строку");
    EXPECT_EQ(on_code.messages[0].title, "Прерывание");
    EXPECT_TRUE(report->replace_code(total, amount).messages.empty());
    EXPECT_TRUE(report->replace_code(total + 1, amount).messages.empty());
    EXPECT_TRUE(dialogs.pick_requests.empty());
}

// The consolidation window shows only the rows with an amount, and no line is marked, whatever its sign.
TEST_F(Form123, ManagedBalancesOfSeveralShowOnlyTheirAmounts) {
    const std::string code = "00001050201050000510";
    store(u"m3_123", school, {col::str_num, col::kod, amount}, {"8101||30", "8201||0"});
    store(u"m3_123", library, {col::str_num, col::kod, amount}, {"8101|" + code + "|5"});
    EXPECT_THAT(lines_of(consolidated("0503123_3").rows, {col::str_num, col::kod, amount, col::id}),
                ElementsAre("8000||35|0", "8100||35|0", "8101||30|0", "8101|" + code + "|5|0"));
}

// A month without postings leaves the report as it stands, column 5 typed by hand included; a month with them
// calculates column 5 anew, and without a report of last year that is zero.
TEST_F(Form123, AMonthWithoutPostingsKeepsTheReportAndOneWithThemClearsColumnFive) {
    store(u"m_123", school, {col::str_num, str_num1, this_year, last_year}, {"231|2310|0|55"});
    const auto wages = [](const creport& report) {
        return lines_of(report.rows().filter(equals(col::str_num, 231)), flow);
    };
    Table february = rows_of(Table(posting_fields()), accounts + Columns{gsum, st}, {"130211830|130405211|100|211"});
    february.fill(col::inn, "7700000001");
    february.fill(mes, "02");
    write_dbf(turnover_file(files.postings_path(), "7700000001"), february);
    const auto unchanged = open("0503123_1");
    unchanged->calculate();
    EXPECT_THAT(wages(*unchanged), ElementsAre("231|0|55"));

    post_entries({st}, {"130211830|130405211|100|211"});
    const auto report = open("0503123_1");
    report->calculate();
    EXPECT_THAT(wages(*report), ElementsAre("231|100|0"));
}

// A receipt line with its own КОСГУ and a list of further ones takes the debits of its account by both: 5 of rent
// under 121 and 7 under 122 of the list; the 1000 closed against 40130 is no receipt.
TEST_F(Form123, AReceiptLineTakesItsOwnKosguAndThoseOfItsList) {
    set_option(u"templ23", flow_col::kosgu, u"122"_s, equals(col::str_num, 41));
    post_entries({rasdd},
                 {"121002121|120521660|5|" + rent, "121002122|120522660|7|" + rent, "121002122|140130000|1000"});
    const auto report = open("0503123_1");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 41)), flow), ElementsAre("41|12|0"));
}

}  // namespace
}  // namespace zelmina
