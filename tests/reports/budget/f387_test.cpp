#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/derived/reference_columns.h"
#include "calc/postings/posting_fields.h"
#include "calc/totals/link_totals.h"
#include "output/requisites.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/cell_rules.h"
#include "reports/engine/print.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "support/workbooks.h"
#include "table/amounts.h"
#include "table/field.h"
#include "templates/print_templates.h"

#include <QFile>

namespace zelmina {
namespace {

using namespace col387;

// The chief administrator's folder in March; its organisations work at the level of a municipal district, whose
// mask is `mask5`. The starter scheme: 01000 totals 01010 and 01020; 05000 is controlled and broken down into 05010
// to 05030; 09000 totals all; 20100 is quarterly.
class ReferenceTable : public ReportsTest {
protected:
    const Columns entered{ctr, c4, f4, c7, c8, c5, f5, c27, c28};

    // Whether the cell shows red, as the grid paints it.
    static bool is_red(const creport& report, ConstRow row, const ColumnName& column) {
        for (const ReportColumn& shown : report.description().columns) {
            if (shown.field != column) continue;
            return std::ranges::any_of(shown.colours, [&](const ReportColumn::Colour& colour) {
                return colour.tint == Tint::error && colour.when(row);
            });
        }
        return false;
    }
    static ConstRow line(const creport& report, const char* code) {
        return *report.rows().find(equals(ctr, QString(code)));
    }
    void enter(creport& report, const char* code, const ColumnName& column, const char* amount) {
        const auto row = report.rows().find(equals(ctr, QString(code)));
        report.edit(row->index(), column, *Decimal::parse(amount));
    }
};

TEST_F(ReferenceTable, TotalsMaskAndControlSums) {
    set_option(u"templ487", ColumnName(u"mask5"), u"99x9"_s, equals(ctr, u"01020"_s));
    store(u"k_387m", school, {col::str_num, ctr, c4, f4, c5, f5},
          {"11|01010|1000|100|400|40", "12|01020|500|50|200|20", "50|05000|100|0|0|0", "51|05010|60|0|0|0"});
    const auto report = open("0503387");
    // 01020's executed amount is closed at this level (its federal part is not), so 01000 and 09000 take none of
    // it; 05000 keeps its 100 against a breakdown of 60, which is its control sum.
    EXPECT_THAT(
        lines_of(report->rows().filter([](ConstRow row) { return !row[ctr].isEmpty(); }),
                 {ctr, c4, f4, c5, f5, AmountColumn(u"kont4")}),
        ElementsAre("01000|1500|150|400|60|0", "01010|1000|100|400|40|0", "01020|500|50|0|20|0", "02000|0|0|0|0|0",
                    "03000|0|0|0|0|0", "04000|0|0|0|0|0", "05000|100|0|0|0|60", "05010|60|0|0|0|0", "05020|0|0|0|0|0",
                    "05030|0|0|0|0|0", "09000|1600|150|400|60|0", "20100|0|0|0|0|0", "20200|0|0|0|0|0"));
    EXPECT_TRUE(is_red(*report, line(*report, "05000"), c4));
    EXPECT_FALSE(is_red(*report, line(*report, "01010"), c4));
    EXPECT_EQ(report->rows().count([](ConstRow row) { return row[ctr].isEmpty(); }), 2u) << "the headings";

    // The window refuses the save until the breakdown is complete; a batch saves it and marks the form.
    const Outcome refused = report->save_click();
    EXPECT_FALSE(refused.done);
    ASSERT_FALSE(refused.messages.empty());
    EXPECT_EQ(refused.messages.front().text, u"Выделенные суммы должны быть расписаны по строкам");
    enter(*report, "05020", c4, "40");
    EXPECT_TRUE(report->save_click().done);
    EXPECT_EQ(stored(u"k_387m").sum(c4, equals(ctr, u"05000"_s)), Decimal(100));

    store(u"k_387m", library, {col::str_num, ctr, c4}, {"50|05000|100"});
    const auto in_batch = open("0503387", library, Caller::batch);
    const Outcome saved = in_batch->save_click();
    EXPECT_TRUE(saved.done);
    EXPECT_EQ(saved.soer, u"(Расписать суммы по з/плате)");
}

// A line whose name the scheme continues prints it whole, though it is longer than one field holds.
TEST_F(ReferenceTable, PrintsTheWholeNamesOfTheLines) {
    const QString continued = QString(" и далее").repeated(30);
    set_option(u"templ487", col::k_name1, continued, equals(ctr, u"01010"_s));
    store(u"k_387m", school, {col::str_num, ctr, c4}, {"11|01010|1000"});
    const auto report = open("0503387");
    const Table printed = report->print_proc(report->rows().filter(equals(ctr, u"01010"_s))).tables.front();
    ASSERT_EQ(printed.size(), 1U);
    EXPECT_EQ(printed[0][col::k_name], "в том числе: работников органов местного самоуправления" + continued);
}

// An organisation's table prints its columns under the numbers of the form, as the window heads them: what it
// executed under 25, not under its place in the table.
TEST_F(ReferenceTable, PrintsEachColumnUnderTheNumberOfTheForm) {
    store(u"k_387m", school, {col::str_num, ctr, c4, c5}, {"11|01010|1000|700"});
    const auto report = open("0503387");
    install_templates_of(*report);
    const Lines printed = xls_lines(print_form(*report, report->rows()).value());
    const NumberedColumns columns = numbered_columns(printed);
    EXPECT_EQ(columns.numbers, "#1|#2|#3|#4|#5|#6|#7|#8|#25|#26|#27|#28");
    EXPECT_EQ(columns.under(printed, u"01010"_s, 5), "#1000");
    EXPECT_EQ(columns.under(printed, u"01010"_s, 25), "#700");
}

// The staff is counted in persons, which the thousands of roubles leave as they are, in the print as in the
// window; the money beside it is divided: 1 234 567.89 roubles are 1 234.6 thousand to one decimal.
TEST_F(ReferenceTable, InThousandsTheStaffStaysInPersons) {
    store(u"k_387m", school, {col::str_num, ctr, c4, c5}, {"11|01010|1234567.89|1000", "110|20100|12|11"});
    const auto report = open("0503387");
    const Table shown = report->rows().filter([](ConstRow row) { return one_of(row[ctr], u"01010", u"20100"); });
    const PreparedPrint print = prepare_print(*report, shown, report->print_units({.thousands = true, .decimals = 1}));
    EXPECT_THAT(lines_of(print.tables.at(0), {ctr, c4, c5}), ElementsAre("01010|1234.6|1", "20100|12|11"));
    EXPECT_TRUE(report->description().counted_lines(line(*report, "20100")));
    EXPECT_FALSE(report->description().counted_lines(line(*report, "01010")));
}

TEST_F(ReferenceTable, CellMarksFollowTheLevelAndTheQuarter) {
    // Month 2 holds a quarterly line with amounts: all four cells are red. In March they are not.
    const std::tuple<int, bool> cases[] = {{2, true}, {3, false}};
    for (const auto& [month, red] : cases) {
        context.settings.qmembase.month_bas = month;
        store(u"k_387m", school, {col::str_num, ctr, c4, c5, f4}, {"110|20100|12|12|0", "11|01010|0|0|-5"}, month);
        const auto report = open("0503387");
        for (const ColumnName& column : {ColumnName(c4), ColumnName(f4), ColumnName(c5), ColumnName(f5)})
            EXPECT_EQ(is_red(*report, line(*report, "20100"), column), red) << month;
        // A negative federal part is an error of the row, whatever the month.
        EXPECT_EQ(line(*report, "01010")[col::id], 2);
        EXPECT_TRUE(is_red(*report, line(*report, "01010"), f4));
    }
    // Without a level (a recipient whose budget kind is not set) no cell is marked and nothing is closed.
    context.settings.qmembase.vidbud_bas = 0;
    context.settings.qmembase.month_bas = 2;
    const auto report = open("0503387");
    EXPECT_FALSE(is_red(*report, line(*report, "20100"), c5));
}

// More executed than approved marks what is approved, in either table; the executed amount itself is not marked.
TEST_F(ReferenceTable, AnExecutionAboveThePlanMarksThePlan) {
    for (const auto& [form, table] : {std::pair{"0503387", u"k_387m"}, {"0503387m", u"k_587m"}}) {
        store(table, school, {col::str_num, ctr, c4, c5}, {"11|01010|100|150"});
        const auto report = open(form);
        EXPECT_TRUE(is_red(*report, line(*report, "01010"), c4)) << form;
        EXPECT_FALSE(is_red(*report, line(*report, "01010"), c5)) << form;
    }
}

TEST_F(ReferenceTable, ANewReportCarriesLastMonthsPlanAndExclusions) {
    // May: April's approved amounts and exclusions, without the executed ones; the quarterly line is emptied. June
    // carries May's quarterly line as it is.
    const std::tuple<int, const char*> cases[] = {{5, "20100|0|0|0"}, {6, "20100|7|0|0"}};
    for (const auto& [month, quarterly] : cases) {
        context.settings.qmembase.month_bas = month;
        store(u"k_387m", school, {col::str_num, ctr, c4, f4, c5, c7},
              {"11|01010|1000|100|400|0", "30|03000|0|0|0|25", "110|20100|7|0|0|0"}, month - 1);
        const auto report = open("0503387");
        report->create();
        const Table coded =
            report->rows().filter([](ConstRow row) { return row[col::k_name].size() && row[ctr].size(); });
        EXPECT_THAT(lines_of(coded.filter([](ConstRow row) {
                        return QStringList{"01010", "03000", "20100"}.contains(row[ctr]);
                    }),
                             {ctr, c4, c5, c7}),
                    ElementsAre("01010|1000|0|0", "03000|0|0|25", quarterly))
            << month;
    }
}

// Line 01010 takes the kinds 121, 122 and 129; 01020 takes 111 to 119. The plan comes from the appropriations, the
// execution from the executed column. 01000 is their total. A typed line keeps what was saved, and its controlled
// line 05000 takes the larger of its own 0 and its breakdown.
TEST_F(ReferenceTable, IsCalculatedFromTheReportOnBudgetExecution) {
    store(u"kras_127", school, {col::rasd, col::cst, col::vid, col::plan, col::fact},
          {"0102|9900000110|121|1000|300", "0102|9900000110|129|300|90", "0801|0800100590|111|500|100",
           "0801|0800100590|244|999|999"});
    store(u"k_387m", school, {col::str_num, ctr, c4, c7}, {"51|05010|60|0", "30|03000|0|5"});
    const auto report = open("0503387");
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(report->rows().filter(holds_amounts({c4, c5, c7})), {ctr, c4, c5, c7}),
                ElementsAre("01000|1800|490|0", "01010|1300|390|0", "01020|500|100|0", "03000|0|0|5", "05000|60|0|0",
                            "05010|60|0|0", "09000|1860|490|5"));
}

// The report that the lines are computed from follows the organisation. By hand, for 01010 (kinds 121 to 129): a
// recipient whose scheme plans from the limits takes the limit 800 and, its total execution being 0, 100 + 20 + 3;
// a budget takes 0503117; the financial body whose INN is the program's own takes 0503124 where the scheme says so,
// its execution 50 + 5 where the column of the whole is 0; a budget kind that the line's statuses lack gets nothing.
TEST_F(ReferenceTable, TheLinesAreComputedFromTheReportThatTheOrganisationKeeps) {
    store(u"kras_127", school,
          {col::rasd, col::cst, col::vid, col::plan, col::limit, col::k_fact, col::b_fact, col::n_fact, col::fact},
          {"0102|9900000110|121|1000|800|100|20|3|0"});
    store(u"mras_117", school, {col::rasd, col::cst, col::vid, col::plan, col::fact}, {"0102|9900000110|121|700|70"});
    store(u"mras_124", school, {col::rasd, col::cst, col::vid, c4, c5, AmountColumn(u"c6"), AmountColumn(u"c7")},
          {"0102|9900000110|121|600|0|50|5"});
    const auto of_01010 = [&] {
        const auto report = open("0503387");
        EXPECT_TRUE(report->calculate().done);
        return lines_of(report->rows().filter(equals(ctr, u"01010"_s)), {c4, c5});
    };
    EXPECT_THAT(of_01010(), ElementsAre("1000|123"));
    set_scheme_options(u"templ487", {}, u"voc_las"_s);
    EXPECT_THAT(of_01010(), ElementsAre("800|123"));

    context.settings.qmembase.orgtyp_bas = int(OrganisationType::budgets);
    EXPECT_THAT(of_01010(), ElementsAre("700|70"));

    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    context.settings.qmembud.inn_bud = "7700000001";
    set_scheme_options(u"templ487", u"voc_124"_s);
    EXPECT_THAT(of_01010(), ElementsAre("600|55"));

    // An administrator of the budget of kind 3 against a line for the kinds 1 and 2.
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::administrator);
    context.settings.qmembase.vidbud_bas = 3;
    set_option(u"templ487", ColumnName(u"stat1"), u"12"_s, equals(ctr, u"01010"_s));
    EXPECT_THAT(of_01010(), ElementsAre("0|0"));
    context.settings.qmembase.vidbud_bas = 2;
    EXPECT_THAT(of_01010(), ElementsAre("800|123"));
}

// A quarterly line calculated in May loses what it approves and executes, and keeps what is excluded from it; in June
// it keeps both. The line 20100 is typed: 7 approved, 4 executed, 3 excluded from the plan.
TEST_F(ReferenceTable, AQuarterlyLineKeepsOnlyItsExclusionsOutsideTheEndsOfQuarters) {
    set_option(u"templ487", ColumnName(u"mask1"), u"9999"_s, equals(ctr, u"20100"_s));
    const std::tuple<int, const char*> cases[] = {{5, "0|0|3"}, {6, "7|4|3"}};
    for (const auto& [month, expected] : cases) {
        context.settings.qmembase.month_bas = month;
        store(u"k_387m", school, {col::str_num, ctr, c4, c5, c7}, {"110|20100|7|4|3"}, month);
        const auto report = open("0503387");
        ASSERT_TRUE(report->calculate().done);
        EXPECT_THAT(lines_of(report->rows().filter(equals(ctr, u"20100"_s)), {c4, c5, c7}), ElementsAre(expected))
            << month;
    }
}

// A negative link takes the linking line's approved and executed amounts from the line that it names: 01020 (500
// approved, 100 executed) comes off 01010 (1000, 300), and so adds nothing to 01000 any more.
TEST_F(ReferenceTable, ANegativeLinkTakesTheLineOffAnother) {
    store(u"kras_127", school, {col::rasd, col::cst, col::vid, col::plan, col::fact},
          {"0102|9900000110|121|1000|300", "0801|0800100590|111|500|100"});
    set_option(u"templ487", col::itog[0], -11, equals(ctr, u"01020"_s));
    const auto report = open("0503387");
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(report->rows().filter(holds_amounts({c4, c5})), {ctr, c4, c5}),
                ElementsAre("01000|500|200", "01010|500|200", "01020|500|100", "09000|500|200"));
}

// A line is computed where it lists sections, target articles or kinds of expense: 01010 without its kinds and with
// the school's article only in its second list of articles takes nothing; with the article in its first list it
// takes the article's 1000 approved and 300 executed.
TEST_F(ReferenceTable, ALineWithoutItsListsTakesNothing) {
    store(u"kras_127", school, {col::rasd, col::cst, col::vid, col::plan, col::fact}, {"0102|9900000110|121|1000|300"});
    const RowTest wages = equals(ctr, u"01010"_s);
    set_option(u"templ487", ColumnName(u"vid"), QString(), wages);
    set_option(u"templ487", ColumnName(u"eco_st"), u"9900000110"_s, wages);
    for (const auto& [first_list, expected] : {std::pair{"", "0|0"}, {"9900000110", "1000|300"}}) {
        set_option(u"templ487", ColumnName(u"cst"), QString(first_list), wages);
        const auto report = open("0503387");
        ASSERT_TRUE(report->calculate().done);
        EXPECT_THAT(lines_of(report->rows().filter(wages), {c4, c5}), ElementsAre(expected)) << first_list;
    }
}

// Line 03000 takes every kind of the transfers to other budgets: the grants 511 and 512, the subsidies 521 and 522,
// the subventions 530 and the other transfers 540; a purchase stays out.
TEST_F(ReferenceTable, TheTransfersToOtherBudgetsTakeTheirSubsidiesAndSubventions) {
    store(u"kras_127", school, {col::rasd, col::cst, col::vid, col::plan, col::fact},
          {"1401|9900060010|511|100|40", "1403|9900060020|522|200|150", "0203|9900051180|530|300|300",
           "1403|9900060030|540|50|10", "1403|9900060030|244|999|999"});
    const auto report = open("0503387");
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(report->rows().filter(holds_amounts({c4, c5})), {ctr, c4, c5}),
                ElementsAre("03000|650|500", "09000|650|500"));
}

// A line of a group of kinds takes every kind of it, and a purchase stays out. By hand: 04000 the pension
// supplements 312, the subsidies for housing 322, the stipends 340 and the other payments 360, 350 approved and 230
// executed; 02000 the subsidies 611 and 621 on the assignment and the grants 613 and 623, 75 and 60.
TEST_F(ReferenceTable, ALineOfAGroupOfKindsTakesEveryKindOfIt) {
    const std::vector<std::pair<Lines, Lines>> cases{
        {{"1001|9900010010|312|100|40", "1004|9900010020|322|200|150", "0709|9900010030|340|30|30",
          "1003|9900010040|360|20|10", "1003|9900010040|244|999|999"},
         {"04000|350|230", "09000|350|230"}},
        {{"0801|0800100590|611|40|40", "0801|0800100590|621|20|10", "0801|0800100610|613|10|5",
          "0801|0800100610|623|5|5", "0801|0800100610|244|999|999"},
         {"02000|75|60", "09000|75|60"}},
    };
    for (const auto& [rows, expected] : cases) {
        store(u"kras_127", school, {col::rasd, col::cst, col::vid, col::plan, col::fact}, rows);
        const auto report = open("0503387");
        ASSERT_TRUE(report->calculate().done);
        EXPECT_THAT(lines_of(report->rows().filter(holds_amounts({c4, c5})), {ctr, c4, c5}),
                    testing::ElementsAreArray(expected));
    }
}

// March with nothing saved: February's approved amount of the typed line 05010 (not its execution) and its exclusion
// on 03000 come over, while 01010 is computed from March's report alone, whatever February held. Saved, the month
// keeps its typed line and its exclusion, and 01010 follows the report: 1000 + 500 approved, 300 + 100 executed.
TEST_F(ReferenceTable, AFirstCalculationCarriesLastMonthsTypedPlanAndExclusions) {
    const Columns execution{col::rasd, col::cst, col::vid, col::plan, col::fact};
    store(u"kras_127", school, execution, {"0102|9900000110|121|1000|300"});
    store(u"k_387m", school, {col::str_num, ctr, c4, c5, c7},
          {"51|05010|60|20|0", "30|03000|0|0|5", "11|01010|999|9|0"}, march - 1);
    const auto report = open("0503387");
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(report->rows().filter(holds_amounts({c4, c5, c7})), {ctr, c4, c5, c7}),
                ElementsAre("01000|1000|300|0", "01010|1000|300|0", "03000|0|0|5", "05000|60|0|0", "05010|60|0|0",
                            "09000|1060|300|5"));

    ASSERT_TRUE(report->save_click().done);
    store(u"kras_127", school, execution, {"0102|9900000110|121|1000|300", "0102|9900000110|122|500|100"});
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(report->rows().filter(holds_amounts({c4, c5, c7})), {ctr, c4, c5, c7}),
                ElementsAre("01000|1500|400|0", "01010|1500|400|0", "03000|0|0|5", "05000|60|0|0", "05010|60|0|0",
                            "09000|1560|400|5"));
}

// The school (INN 7700000001) of budget activity and of its own income, a budget institution "Б" of section 0702,
// with their 0503737; 02000 of section 7 takes the school's other kind of support, 04000 its activity of the section
// in the kinds that `bch` names, and 01010 a type of institution that nobody is.
class ReferenceTableOfInstitutions : public ReferenceTable {
protected:
    ReferenceTableOfInstitutions() {
        const int section = folder().read(u"rasdel").first(col::id, equals(col::rasd, u"0702"_s)).value_or(0);
        EXPECT_NE(section, 0);
        put(u"org",
            {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"tipu"), ColumnName(u"rasd_id")},
            {"1|7700000001|БД||Б|" + std::to_string(section), "2|7700000002|БД|||",
             "5|7700000001|ПДД||Б|" + std::to_string(section), "4|901|БД|0||"});
        const Columns lines_of_737{col::rasdel, TextColumn(u"str_kod"), c4, AmountColumn(u"c9"), col::calc_mark};
        store(u"k_737", 5, lines_of_737, {"2|0200|500|300|F", "2|0300|1|1|F", "1|0200|99|99|F"});
        store(u"k_737", school, lines_of_737, {"2|0300|70|20|F", "2|0200|8|8|F"});
        set_line(rasdel, "02000", u"7"_s);
        set_line(ColumnName(u"rasch"), "02000", false);
        set_line(ColumnName(u"rasch1"), "02000", true);
        set_line(ColumnName(u"vid"), "02000", u"0200"_s);
        set_line(ColumnName(u"stat1"), "02000", u"Б"_s);
        set_line(rasdel, "04000", u"7"_s);
        set_line(ColumnName(u"vid"), "04000", u"0300"_s);
        set_line(ColumnName(u"rasd"), "04000", u"0702"_s);
        set_line(ColumnName(u"bch"), "04000", u"1"_s);
        set_line(ColumnName(u"stat1"), "04000", u"Б"_s);
        set_line(ColumnName(u"stat1"), "01010", u"А"_s);
        set_line(rasdel, "01010", u"27"_s);
        set_line(ColumnName(u"vid"), "01010", u"0300"_s);
    }
    void set_line(const ColumnName& field, const char* code, const Value& value) {
        set_option(u"templ487", field, value, equals(ctr, QString(code)));
    }
    Lines calculated() {
        const auto report = open("0503387");
        EXPECT_TRUE(report->calculate().done);
        return lines_of(report->rows().filter(holds_amounts({c4, c5})), {ctr, c4, c5});
    }
};

TEST_F(ReferenceTableOfInstitutions, SectionSevenComesFromTheInstitutionsReports) {
    EXPECT_THAT(calculated(), ElementsAre("02000|500|300", "04000|70|20", "09000|570|320"));
    // A condition stands for the list of lines of 0503737, but the other kinds' line without that list takes nothing.
    set_line(ColumnName(u"vid"), "02000", QString());
    set_line(ColumnName(u"uslvid"), "02000", u"and str_kod = '0200'"_s);
    EXPECT_THAT(calculated(), ElementsAre("04000|70|20", "09000|70|20"));
}

// An institution whose section the sections' classifier no longer has is still an institution of a section: its
// other kind's 500 approved and 300 executed on 0200 reach 02000, which asks no section.
TEST_F(ReferenceTableOfInstitutions, AnInstitutionOfASectionThatTheClassifierLacksStillCounts) {
    set_option(u"org", ColumnName(u"rasd_id"), 999999, equals(col::id, 5));
    EXPECT_THAT(calculated(), ElementsAre("02000|500|300", "04000|70|20", "09000|570|320"));
}

// Types of institution and kinds of support written together count each: with the kinds "12" the income of the
// school's second row (1 approved, 1 executed on 0300) joins 04000, and "АБ" admits the type "Б" on 02000.
TEST_F(ReferenceTableOfInstitutions, TypesAndKindsMayBeWrittenTogether) {
    set_line(ColumnName(u"bch"), "04000", u"12"_s);
    set_line(ColumnName(u"stat1"), "04000", u"АБ"_s);
    set_line(ColumnName(u"stat1"), "02000", u"АБ"_s);
    EXPECT_THAT(calculated(), ElementsAre("02000|500|300", "04000|71|21", "09000|571|321"));
}

// Lines of sections 3 and 4 come from the turnovers of the program's own organisation: 05010 is the debit less the
// credit of account 130223 (500 - 100), and its federal part the postings that its second condition names; 03000
// the incomes of source 1002 paid in (300) less those paid back (50), passing over a settlement through 231; 04000
// what 0503125 holds for source 1003 in budget element 05.
TEST_F(ReferenceTable, SectionsThreeAndFourComeFromTheTurnovers) {
    context.settings.qmembud.inn_bud = "7700000001";
    Table postings = rows_of(Table(posting_fields()), {post::nd, post::nk, post::ist, post::ist1, post::gsum},
                             {"130223730|140120000|||500", "140120000|130223830|||100", "121011510|130111000||1002|300",
                              "130111000|121011610|1002||50", "120211231|130111000||1002|999"});
    postings.fill(col::inn, u"7700000001"_s);
    postings.fill(post::mes, u"03"_s);
    write_dbf(turnover_file(context.workplace.dfoxusf, "7700000001"), postings);
    store(u"m_125", school, {TextColumn(u"f_chet"), col::kod, TextColumn(u"vidb"), c7},
          {"130111000|00010030000000000000|05|77", "130111000|00010030000000000000|04|1000"});

    const auto line = [](const char* code) { return equals(ctr, QString(code)); };
    for (const char* code : {"05010", "03000", "04000"})
        set_option(u"templ487", ColumnName(u"rasch"), true, line(code));
    set_option(u"templ487", rasdel, u"4"_s, line("05010"));
    set_option(u"templ487", ColumnName(u"bch"), u"130223"_s, line("05010"));
    set_option(u"templ487", ColumnName(u"uslcst"), u"and gsum > 400"_s, line("05010"));
    set_option(u"templ487", rasdel, u"3"_s, line("03000"));
    set_option(u"templ487", ColumnName(u"ist"), u"1002"_s, line("03000"));
    set_option(u"templ487", rasdel, u"3"_s, line("04000"));
    set_option(u"templ487", ColumnName(u"ist"), u"1003"_s, line("04000"));
    set_option(u"templ487", ColumnName(u"bch"), u"05"_s, line("04000"));

    const auto report = open("0503387");
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(report->rows().filter(holds_amounts({c5, f5})), {ctr, c5, f5}),
                ElementsAre("03000|250|0", "04000|77|0", "05000|400|500", "05010|400|500", "09000|727|500"));
}

// Where the budget's own turnovers are there too, a source's line counts from both files only the postings with both
// accounts, and adds what either file has on one side without a counterparty. By hand, for source 1002: 300 paid in
// less 50 paid back, plus 40 credited alone, less 7 and 20 debited alone; the 1000 credited alone from a named payer
// is not counted: 300 - 50 + 40 - 7 - 20 = 263.
TEST_F(ReferenceTable, TheBudgetsTurnoversAddWhatTheyHoldOnOneSide) {
    context.settings.qmembud.inn_bud = "7700000001";
    context.settings.qmembud.kodb_bud = "9801";
    const Columns columns{post::nd, post::nk, post::ist, post::ist1, post::n_org, post::gsum};
    const auto write = [&](const QString& file, const QString& inn, const Lines& lines) {
        Table postings = rows_of(Table(posting_fields()), columns, lines);
        postings.fill(col::inn, inn);
        postings.fill(post::mes, u"03"_s);
        write_dbf(file, postings);
    };
    write(turnover_file(context.workplace.dfoxusf, "7700000001"), "7700000001",
          {"121011510|130111000||1002||300", "130111000|121011610|1002|||50", "130111000||1002|||20"});
    write(budget_turnover_file(context.workplace.dfoxusf, "9801"), "9801",
          {"|130111000||1002||40", "130111000||1002|||7", "|130111000||1002|Плательщик|1000"});
    const RowTest sources = equals(ctr, u"03000"_s);
    set_option(u"templ487", ColumnName(u"rasch"), true, sources);
    set_option(u"templ487", rasdel, u"3"_s, sources);
    set_option(u"templ487", ColumnName(u"ist"), u"1002"_s, sources);

    const auto report = open("0503387");
    ASSERT_TRUE(report->calculate().done);
    EXPECT_EQ(line(*report, "03000")[c5], Decimal(263));
}

// The third condition of a line of section 4 is a whole condition, not one joined to others: what it names is added
// to the debit less the credit of the account. Of account 130223, 500 debited and 100 credited; the condition names
// the postings credited to account 140120, the debit of 500 and a posting of 30 on another debit account:
// 500 - 100 + 500 + 30 = 930. Without a second condition the federal part is the debit less the credit of all the
// postings, 400: only the third condition adds nothing when it is empty.
TEST_F(ReferenceTable, AWholeConditionAddsToTheTurnoversOfTheAccount) {
    context.settings.qmembud.inn_bud = "7700000001";
    Table postings = rows_of(
        Table(posting_fields()), {post::nd, post::nk, post::gsum},
        {"130223730|140120000|500", "140120000|130223830|100", "110000000|140120000|30", "110000000|120000000|999"});
    postings.fill(col::inn, u"7700000001"_s);
    postings.fill(post::mes, u"03"_s);
    write_dbf(turnover_file(context.workplace.dfoxusf, "7700000001"), postings);
    const RowTest account_line = equals(ctr, u"05010"_s);
    set_option(u"templ487", ColumnName(u"rasch"), true, account_line);
    set_option(u"templ487", rasdel, u"4"_s, account_line);
    set_option(u"templ487", ColumnName(u"bch"), u"130223"_s, account_line);
    set_option(u"templ487", ColumnName(u"uslvid"), u"left(nk,6) = '140120'"_s, account_line);

    const auto report = open("0503387");
    ASSERT_TRUE(report->calculate().done);
    EXPECT_EQ(line(*report, "05010")[c5], Decimal(930));
    EXPECT_EQ(line(*report, "05010")[f5], Decimal(400));
}

// The chief administrator (INN 901) sums the members' lines by code; the archive is left out by its `krn`.
TEST_F(ReferenceTable, TheChiefAdministratorSumsTheMembersLines) {
    store(u"k_387m", school, {col::str_num, ctr, c4, c27}, {"11|01010|100|0", "30|03000|0|3"});
    store(u"k_387m", library, {col::str_num, ctr, c4}, {"11|01010|50"});
    store(u"k_387m", outsider, {col::str_num, ctr, c4}, {"11|01010|7000"});
    const auto report = open("0503387", chief);
    ASSERT_TRUE(report->calculate().done);
    EXPECT_EQ(line(*report, "01010")[c4], Decimal(150));
    EXPECT_EQ(line(*report, "01000")[c4], Decimal(150));
    EXPECT_EQ(line(*report, "03000")[c27], Decimal(3));
}

// Numerator 240 and denominator 4 make the average per month: approved over 12 months, executed over the month
// shown, March.
TEST_F(ReferenceTable, TheRegionalTableAveragesRatioLines) {
    store(u"k_587m", school, {col::str_num, ctr, c4, c5}, {"400|40100|240|120", "410|40200|4|4"});
    const auto report = open("0503387m");
    EXPECT_EQ(line(*report, "40300")[c4], Decimal(5));
    EXPECT_EQ(line(*report, "40300")[c5], Decimal(10));
    EXPECT_TRUE(report->rows().find([](ConstRow row) { return row[ctr].isEmpty(); }) == std::nullopt) << "no headings";
}

// "Расчет" of a month already saved keeps only its rows of exclusions, without their approved and executed amounts;
// a saved month without exclusions stays as it was; a month with nothing saved takes last month's approved amounts
// and leaves its exclusions behind.
TEST_F(ReferenceTable, RegionalCalculationStartsFromTheExclusions) {
    const Columns shown{ctr, c4, c5, c7};
    store(u"k_587m", school, {col::str_num, ctr, c4, c5, c7}, {"11|01010|100|40|0", "30|03000|10|5|2"});
    auto report = open("0503387m");
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(report->rows().filter(equals(ctr, u"01010"_s)), shown), ElementsAre("01010|0|0|0"));
    EXPECT_THAT(lines_of(report->rows().filter(equals(ctr, u"03000"_s)), shown), ElementsAre("03000|0|0|2"));

    store(u"k_587m", outsider, {col::str_num, ctr, c4, c5}, {"11|01010|100|40"});
    report = open("0503387m", outsider);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(equals(ctr, u"01010"_s)), shown), ElementsAre("01010|100|40|0"));

    store(u"k_587m", library, {col::str_num, ctr, c4, c5, c7}, {"11|01010|100|40|0", "30|03000|10|5|2"}, march - 1);
    report = open("0503387m", library);
    ASSERT_TRUE(report->calculate().done);
    EXPECT_EQ(line(*report, "01010")[c4], Decimal(100));
    EXPECT_EQ(line(*report, "01010")[c5], Decimal(0));
    EXPECT_EQ(line(*report, "03000")[c7], Decimal(0));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using namespace col387;

// The budget 901 consolidates the budgets of its territory: the school's at the level of a municipal district, the
// library's of an urban settlement; the archive's budget has no level.
class ConsolidatedReferenceTable : public ReportsTest {
protected:
    ConsolidatedReferenceTable() {
        context.settings.qmembase.set_type(OrganisationType::budgets, BudgetLevel::none);
        context.settings.qmembud.kodb_bud = "901";
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id")},
            {"1|7700000001|БД||3", "2|7700000002|БД||5", "3|7700000003|БД|0|0", "4|901|БД|0|3"});
        store(u"k_387m", school, {col::str_num, ctr, c4, f4, c5, c7}, {"11|01010|100|10|60|0", "30|03000|100|0|0|100"});
        store(u"k_387m", library, {col::str_num, ctr, c4, f4, c5, c7}, {"11|01010|80|0|30|0", "30|03000|80|0|0|50"});
        store(u"k_387m", outsider, {col::str_num, ctr, c4}, {"11|01010|7000"});
        store(u"k_387m", chief, {col::str_num, ctr, c4}, {"11|01010|9"});
    }
    static ConstRow line(const creport& report, const char* code) {
        return *report.rows().find(equals(ctr, QString(code)));
    }
};

// By hand: the municipal district's 100 and the urban settlement's 80 on each line. The transfers' exclusions 100
// and 50 are the corrections -100 and -50, so 150 is excluded and the consolidated budget is 180 - 150; the total
// 09000 takes both lines.
TEST_F(ConsolidatedReferenceTable, MembersStandInTheColumnsOfTheirLevels) {
    const auto report = open("0503487", chief);
    ASSERT_TRUE(report->calculate().done);
    const Columns shown{c19, c20, c21, c39, c41, ckor71, ckor72, c7, c5, c6, c25};
    EXPECT_THAT(lines_of(report->rows().filter(equals(ctr, u"01010"_s)), shown),
                ElementsAre("100|10|80|60|30|0|0|0|180|10|90"));
    EXPECT_THAT(lines_of(report->rows().filter(equals(ctr, u"03000"_s)), shown),
                ElementsAre("100|0|80|0|0|-100|-50|150|30|0|0"));
    EXPECT_THAT(lines_of(report->rows().filter(equals(ctr, u"09000"_s)), shown),
                ElementsAre("200|10|160|60|30|-100|-50|150|210|10|90"));
    // The excluded 150 is within the 180 of the levels; nothing is wrong with the line.
    EXPECT_EQ(line(*report, "03000")[col::id], 0);
    EXPECT_EQ(report->rows().count([](ConstRow row) { return row[ctr].isEmpty(); }), 2u) << "the headings";

    // A financial body sums only its own report, into the columns of its own level.
    context.settings.qmembase.set_type(OrganisationType::financial_body, BudgetLevel::municipal_district);
    const auto own = open("0503487", chief);
    ASSERT_TRUE(own->calculate().done);
    EXPECT_THAT(lines_of(own->rows().filter(equals(ctr, u"01010"_s)), {c19, c21, c5}), ElementsAre("9|0|9"));
}

// More excluded than the levels hold, of the plan and of the execution: the error code is 13, and the cells of
// both checks are red. By hand: the school's 300 and the library's 50 excluded of their 100 + 80 approved, and 10
// executed excluded of nothing executed.
TEST_F(ConsolidatedReferenceTable, ExclusionsAboveTheLevelsMarkTheirCells) {
    store(u"k_387m", school, {col::str_num, ctr, c4, c7, c27}, {"30|03000|100|300|10"});
    const auto report = open("0503487", chief);
    ASSERT_TRUE(report->calculate().done);
    const ConstRow transfers = line(*report, "03000");
    EXPECT_THAT(lines_of(report->rows().filter(equals(ctr, u"03000"_s)), {c7, c19, c21, c27, col::id}),
                ElementsAre("350|100|80|10|13"));
    const FormDescription description = report->description();
    std::vector<std::string> red;
    for (const ReportColumn& column : description.columns) {
        const bool checked = one_of(column.field.name(), u"c7"_s, u"c19"_s, u"c21"_s, u"c23"_s, u"c27"_s, u"c39"_s,
                                    u"c41"_s, u"c43"_s, u"c13"_s, u"c20"_s);
        if (checked && cell_tint(description, column, transfers) == Tint::error)
            red.push_back(column.field.name().toStdString());
    }
    EXPECT_THAT(red, ElementsAre("c7", "c19", "c21", "c23", "c27", "c39", "c41", "c43"));
}

// A check stands only where the line's mask puts a "9" for its columns. By hand: 100 + 80 approved and 600 + 30
// executed, so the consolidated plan 180 is below the execution 630.
TEST_F(ConsolidatedReferenceTable, APlanBelowItsExecutionIsMarkedWhereTheMaskChecksIt) {
    store(u"k_387m", school, {col::str_num, ctr, c4, c5}, {"11|01010|100|600"});
    for (const auto& [mask, marked] : {std::pair("9999", true), {" 999", false}, {"x999", false}}) {
        set_option(u"templ487", TextColumn(u"mask0"), QString(mask), equals(ctr, u"01010"_s));
        const auto report = open("0503487", chief);
        ASSERT_TRUE(report->calculate().done);
        EXPECT_THAT(lines_of(report->rows().filter(equals(ctr, u"01010"_s)), {c25}), ElementsAre("630")) << mask;
        EXPECT_EQ(cell_marks(line(*report, "01010")).contains(u'A'), marked) << mask;
    }
}

// A city district's budget has no correction: what it excludes stays in the consolidated budget. Its cell that the
// mask blocks shows 0, while the consolidated budget keeps what it held. By hand: 40 of the city district beside the
// 100 and 80, less the 150 that the others exclude.
TEST_F(ConsolidatedReferenceTable, ACityDistrictExcludesNothingAndItsBlockedCellStillCounts) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id")},
        {"1|7700000001|БД||3", "2|7700000002|БД||5", "3|7700000003|БД|0|0", "4|901|БД|0|3", "5|7700000005|БД||2"});
    store(u"k_387m", 5, {col::str_num, ctr, c4, c7}, {"30|03000|40|25"});
    const Columns shown{c13, ckor71, ckor72, ckor73, c7, c5};
    const auto transfers = [&] {
        const auto report = open("0503487", chief);
        EXPECT_TRUE(report->calculate().done);
        return lines_of(report->rows().filter(equals(ctr, u"03000"_s)), shown);
    };
    EXPECT_THAT(transfers(), ElementsAre("40|-100|-50|0|150|70"));
    set_option(u"templ487", TextColumn(u"mask4"), QString("x999"), equals(ctr, u"03000"_s));
    EXPECT_THAT(transfers(), ElementsAre("0|-100|-50|0|150|70"));
}

// A line whose name the scheme continues prints it whole, though it is longer than one field holds.
TEST_F(ConsolidatedReferenceTable, PrintsTheWholeNamesOfTheLines) {
    const QString continued = QString(" и далее").repeated(30);
    set_option(u"templ487", col::k_name1, continued, equals(ctr, u"01010"_s));
    set_option(u"templ487", col::k_name2, "(окончание)", equals(ctr, u"01010"_s));
    const auto report = open("0503487", chief);
    ASSERT_TRUE(report->calculate().done);
    const Table printed = report->print_proc(report->rows().filter(equals(ctr, u"01010"_s))).tables.front();
    const QString whole = "в том числе: работников органов местного самоуправления" + continued + " (окончание)";
    ASSERT_EQ(printed.size(), 1U);
    EXPECT_EQ(printed[0][col::k_name], whole);
    EXPECT_GT(whole.size(), 254);
    EXPECT_EQ(printed[0][c19], 100);
}

// Without the rows of zeros a line that holds nothing but amounts to be excluded is not printed; with them it is.
TEST_F(ConsolidatedReferenceTable, WithoutZeroRowsALineOfExclusionsAloneIsNotPrinted) {
    const auto report = open("0503487", chief);
    ASSERT_TRUE(report->calculate().done);
    Table shown = report->rows().filter([](ConstRow row) { return one_of(row[ctr], u"01010"_s, u"03000"_s); });
    // The transfers as if the levels had approved nothing of their own: the 150 excluded stays.
    for (Row row : shown)
        if (row[ctr] == u"03000") clear_amounts(row, {c5, c19, c21});
    const auto printed = [&] { return lines_of(report->print_proc(shown).tables.front(), {ctr, c7}); };
    report->show_zero_rows(false);
    EXPECT_THAT(printed(), ElementsAre("01010|0"));
    report->show_zero_rows(true);
    EXPECT_THAT(printed(), ElementsAre("01010|0", "03000|150"));
}

// The printed columns keep the numbers of the form, which skips those of a region's own budgets: the municipal
// district's 100 approved stands under 19 and the urban settlement's 30 executed under 41, as in the window. As on the
// form, the approved columns fill the first sheet and the executed ones the second, each beside the lines' names.
TEST_F(ConsolidatedReferenceTable, PrintsEachColumnUnderTheNumberOfTheForm) {
    const auto report = open("0503487", chief);
    ASSERT_TRUE(report->calculate().done);
    install_templates_of(*report);
    const QString file = print_form(*report, report->rows()).value();
    const Lines approved = xls_lines(file, 1), executed = xls_lines(file, 2);
    const NumberedColumns first = numbered_columns(approved), second = numbered_columns(executed);
    EXPECT_EQ(first.numbers, "#1|#2|#3|#4|#5|#6|#7|#8|#13|#14|#19|#20|#21|#22|#23|#24");
    EXPECT_EQ(second.numbers, "#1|#2|#3|#4|#25|#26|#27|#28|#33|#34|#39|#40|#41|#42|#43|#44");
    EXPECT_EQ(first.under(approved, u"01010"_s, 19), "#100");
    EXPECT_EQ(second.under(executed, u"01010"_s, 41), "#30");
    EXPECT_EQ(second.under(executed, u"01010"_s, 25), "#90");
}

TEST_F(ConsolidatedReferenceTable, TypedCorrectionsStandWithTheOption) {
    set_scheme_options(u"templ487", "voc_zap");
    store(u"k_387", chief, {col::str_num, ctr, ckor72}, {"30|03000|-30"});
    const auto report = open("0503487", chief);
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(report->rows().filter(equals(ctr, u"03000"_s)), {ckor72, c7}), ElementsAre("-30|30"));
    EXPECT_THAT(lines_of(report->rows().filter(equals(ctr, u"01010"_s)), {ckor71, ckor72, c7, c5}),
                ElementsAre("0|0|0|180"));
}

// A line with ">=" keeps, column by column, the larger of its own amount and its parts' sum, and one marked "/" is
// added into no total. By hand: the school reports 300 approved and 50 executed on 05000 itself, and 100 + 150
// approved, 40 + 30 executed on its parts, so 05000 keeps its 300 and takes 70; 09000 adds to it the 100 of 01010
// and the 100 of 03000, or leaves 03000 out when it is marked "/".
// The typed corrections stand without the amounts saved beside them: the levels are the members' again. By hand: the
// saved 999 approved and 5 executed of the municipal district give way to the school's 100 and 0, and the typed -30
// leaves 100 + 80 - 30 = 150 consolidated.
TEST_F(ConsolidatedReferenceTable, TypedCorrectionsBringNoAmountsOfTheirOwn) {
    set_scheme_options(u"templ487", "voc_zap");
    store(u"k_387", chief, {col::str_num, ctr, c19, c39, ckor72}, {"30|03000|999|5|-30"});
    const auto report = open("0503487", chief);
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(report->rows().filter(equals(ctr, u"03000"_s)), {c19, c21, c39, ckor71, ckor72, c7, c5}),
                ElementsAre("100|80|0|0|-30|30|150"));
}

// A budget that the directory leaves out of the other consolidations still has a level here, and counts at it: the
// rural settlement's 7000 beside the 100 and 80.
TEST_F(ConsolidatedReferenceTable, AMemberLeftOutOfOtherConsolidationsCountsAtItsLevel) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id")},
        {"1|7700000001|БД||3", "2|7700000002|БД||5", "3|7700000003|БД|0|4", "4|901|БД|0|3"});
    const auto report = open("0503487", chief);
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(report->rows().filter(equals(ctr, u"01010"_s)), {c19, c21, c23, c5}),
                ElementsAre("100|80|7000|7180"));
}

TEST_F(ConsolidatedReferenceTable, ALargerLineKeepsItsOwnAndADividedLineFeedsNoTotal) {
    store(u"k_387m", school, {col::str_num, ctr, c4, c5},
          {"11|01010|100|60", "30|03000|100|0", "50|05000|300|50", "51|05010|100|40", "52|05020|150|30"});
    for (const auto& [sign, all] : {std::pair("", "500|130"), {"/", "400|130"}}) {
        set_option(u"templ487", col::znak, QString(sign), equals(ctr, u"03000"_s));
        const auto report = open("0503487", chief);
        ASSERT_TRUE(report->calculate().done);
        EXPECT_THAT(lines_of(report->rows().filter(equals(ctr, u"05000"_s)), {c19, c39}), ElementsAre("300|70"));
        EXPECT_THAT(lines_of(report->rows().filter(equals(ctr, u"09000"_s)), {c19, c39}), ElementsAre(all)) << sign;
    }
}

// With the option but no correction typed, the corrections come from the members as without it: the school's 100
// and the library's 50 excluded on 03000.
TEST_F(ConsolidatedReferenceTable, WithTheOptionButNothingTypedTheMembersCorrect) {
    set_scheme_options(u"templ487", "voc_zap");
    store(u"k_387", chief, {col::str_num, ctr, c19, ckor72}, {"30|03000|999|0"});
    const auto report = open("0503487", chief);
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(report->rows().filter(equals(ctr, u"03000"_s)), {c19, ckor71, ckor72, c7}),
                ElementsAre("100|-100|-50|150"));
}

// The regional table of the budget averages its ratio lines over the month shown: February, though the report
// month is March. 2400 over 10 staff is 20 a month of the year's plan, and 1200 over 10 is 60 a month of February.
TEST_F(ConsolidatedReferenceTable, RatioLinesAverageOverTheMonthShown) {
    store(u"k_587m", school, {col::str_num, ctr, c4, c5}, {"400|40100|2400|1200", "410|40200|10|10"}, march - 1);
    const auto report = make_report(context, context.forms().at(u"0503487m"), {chief, march - 1, Caller::batch});
    report->load();
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(report->rows().filter(equals(ctr, u"40300"_s)), {c19, c39, c5, c25}),
                ElementsAre("20|60|20|60"));
    EXPECT_FALSE(report->rows().any([](ConstRow row) { return row[ctr].isEmpty(); })) << "no headings";
}

// The export table holds no organisation: the regional layout is put under the consolidating budget. By hand: the
// school, the district's budget, plans 100 on 01010, so the consolidated plan is 100.
TEST_F(ConsolidatedReferenceTable, TheRegionalTableGoesToKeysystemsUnderTheConsolidatingBudget) {
    store(u"k_587m", school, {col::str_num, ctr, c4, c5}, {"11|01010|100|60"});
    const auto report = open("0503487m", chief);
    ASSERT_TRUE(report->calculate().done);
    KeysystemsExport run;
    const Table exported = keysystems_layout(*report, export_table(*report), run);
    EXPECT_THAT(lines_of(exported.filter(equals(ctr, u"01010"_s)), {col::org_id, col::month_n, c4}),
                ElementsAre(std::to_string(chief) + "|" + std::to_string(march) + "|100"));
}

// A line saved before the scheme lost it stays out of the regional table for Keysystems: 01500 is no line of it.
TEST_F(ConsolidatedReferenceTable, TheRegionalTableSendsOnlyTheLinesOfItsScheme) {
    store(u"k_587m", school, {col::str_num, ctr, c4, c5}, {"11|01010|100|60"});
    const auto report = open("0503487m", chief);
    ASSERT_TRUE(report->calculate().done);
    Table saved = export_table(*report);
    Table dropped = saved.filter(equals(ctr, u"01010"_s));
    for (Row row : dropped) {
        row[col::str_num] = 15;
        row[ctr] = u"01500"_s;
    }
    saved.append(dropped);
    KeysystemsExport run;
    const Table exported = keysystems_layout(*report, saved, run);
    EXPECT_FALSE(exported.any(equals(ctr, u"01500"_s)));
    EXPECT_THAT(lines_of(exported.filter(equals(ctr, u"01010"_s)), {c4, c10}), ElementsAre("100|60"));
}

// The regional layout takes the urban and rural settlements together, and has nothing for the region's own budget.
// By hand: the library's 5 and a rural settlement's 7 approved, 2 and 3 executed.
TEST_F(ConsolidatedReferenceTable, TheRegionalLayoutTakesTheSettlementsTogether) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id")},
        {"1|7700000001|БД||3", "2|7700000002|БД||5", "3|7700000003|БД|0|0", "4|901|БД|0|3", "5|7700000005|БД||4"});
    store(u"k_587m", library, {col::str_num, ctr, c4, c5}, {"11|01010|5|2"});
    store(u"k_587m", 5, {col::str_num, ctr, c4, c5}, {"11|01010|7|3"});
    const auto report = open("0503487m", chief);
    ASSERT_TRUE(report->calculate().done);
    KeysystemsExport run;
    const Table exported = keysystems_layout(*report, export_table(*report), run);
    EXPECT_THAT(lines_of(exported.filter(equals(ctr, u"01010"_s)), {c4, c9, c5, f5, c10, c15, c11, f11}),
                ElementsAre("12|12|0|0|5|5|0|0"));
}

TEST(RatioLines, EveryNumeratorFindsItsDenominator) {
    // Two numerators one after the other, each with its own denominator and ratio line; month 6.
    Table lines = table_of({integer_field(col::org_id), integer_field(col::str_num), text_field(col::znak, 2),
                            integer_field(col::itog[0]), amount_field(c4), amount_field(c5)},
                           {"1|1|/|10|1200|600", "1|2|/|20|240|60", "1|3|//|10|10|10", "1|4|//|20|0|2", "1|10||0|7|7",
                            "1|20||0|7|7", "2|1|/|10|99|99"});
    ratio_lines(lines, {.divided = {{c4, 12}, {c5, 6}}});
    EXPECT_THAT(lines_of(lines.filter([](ConstRow line) { return line[col::str_num] >= 10; }), {col::str_num, c4, c5}),
                ElementsAre("10|10|10", "20|0|5"));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using namespace col387;

class ReferenceTableExport : public ReportsTest {};

// Keysystems takes the table in the consolidated layout: a municipal district's amounts in columns 19, 20, 39 and
// 40, less what it excludes, each line in its own section of the scheme. In May the quarterly line stays home; in
// June it goes.
TEST_F(ReferenceTableExport, PutsTheAmountsInTheColumnsOfTheLevel) {
    const std::tuple<int, std::vector<std::string>> cases[] = {
        {5,
         {"1|01000|1000|100|600|0|1000|600", "2|01010|1000|100|600|0|1000|600", "2|03000|50|0|0|20|30|0",
          "1|09000|1050|100|600|20|1030|600"}},
        {6,
         {"1|01000|1000|100|600|0|1000|600", "2|01010|1000|100|600|0|1000|600", "2|03000|50|0|0|20|30|0",
          "1|09000|1050|100|600|20|1030|600", "1|20100|12|0|12|0|12|12"}}};
    for (const auto& [month, expected] : cases) {
        context.settings.qmembase.month_bas = month;
        store(u"k_387m", school, {col::str_num, ctr, c4, f4, c5, c7},
              {"11|01010|1000|100|600|0", "30|03000|50|0|0|20", "110|20100|12|0|12|0"}, month);
        const auto report = open("0503387");
        KeysystemsExport run;
        const Table exported = keysystems_layout(*report, export_table(*report), run);
        EXPECT_THAT(lines_of(exported, {rasdel, ctr, c19, c20, c39, c7, c5, c25}), testing::ElementsAreArray(expected))
            << month;
        EXPECT_EQ(exported.front()[col::inn], u"7700000001");
    }
}

// Imported rows find their lines by code; a code that the scheme lacks has no line and leaves with the totals.
TEST_F(ReferenceTableExport, ImportedRowsFindTheirLinesByCode) {
    const auto report = open("0503387");
    const Table imported = rows_of(report->rows().structure(), {ctr, c4}, {"01010|700", "77777|5"});
    ASSERT_TRUE(report->take_imported(imported, {.source = ImportSource::keysystems}).done);
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, ctr}), testing::Contains("0|77777"));
    report->total();
    EXPECT_THAT(lines_of(report->rows().filter(holds_amounts({c4})), {col::str_num, ctr, c4}),
                ElementsAre("10|01000|700", "11|01010|700", "90|09000|700"));
}

// The export page heads a table laid out by levels with the captions of that layout, each over a column that the
// table has: the approved consolidated budget of 0503387 is its column 5, not the form's executed «25.Исполнено»; in
// the regional table `c5` holds the subject's budget and `c7`, `c8` the urban and the municipal districts. A table
// that keeps the form's columns keeps the form's captions.
TEST_F(ReferenceTableExport, ShowsTheLayoutByLevelsUnderItsOwnCaptions) {
    const std::tuple<const char*, const char*, std::size_t, std::vector<std::string>> cases[] = {
        {"0503387",
         "k_387m",
         28,
         {"c5|5.Утверждено. Конс. бюджет", "c7|7.Суммы, подлежащие исключению", "c19|19. Утверждено. Бюджеты МР",
          "c25|25. Исполнено. Конс. БС ", "c44|44. Исполнено.  Бюджеты СП ФБ"}},
        {"0503387m",
         "k_587m",
         20,
         {"c4|4.Утверждено. Конс. бюджет", "c5|6. Утверждено. Бюджет субъекта", "f5|7. Утверждено. в т.ч. средства ФБ",
          "c7|10. Утверждено. Бюджеты ГО", "c8|12. Утверждено. Бюджеты МР", "f15|27. Исполнено.  в т.ч. средства ФБ"}}};
    for (const auto& [form, table, amounts, captions] : cases) {
        store(QString::fromUtf8(table), school, {col::str_num, ctr, c4, f4, c5}, {"11|01010|1000|100|600"});
        const auto report = open(form);
        KeysystemsExport run;
        const Table exported = keysystems_layout(*report, export_table(*report), run);
        const auto shown = exchange_hooks(*report)->keysystems_columns(exported);
        ASSERT_TRUE(shown.has_value()) << form;
        std::vector<std::string> headed;
        std::size_t amount_columns = 0;
        for (const ReportColumn& column : *shown) {
            EXPECT_TRUE(exported.has(column.field) || column.field == ColumnName(rasdel))
                << column.field.name().toStdString();
            headed.push_back((column.field.name() + u'|' + column.caption).toStdString());
            amount_columns += column.field.name().mid(1).toInt() > 0;
        }
        EXPECT_THAT(headed, testing::IsSupersetOf(captions)) << form;
        EXPECT_EQ(amount_columns, amounts) << form;
        EXPECT_FALSE(exchange_hooks(*report)->keysystems_columns(export_table(*report))) << form;
    }
}

// Laid out by levels, every row carries the INN of the export table's first row, and the name and kind of support of
// the organisation whose row it comes from.
TEST_F(ReferenceTableExport, EachOrganisationKeepsItsNameUnderTheFirstRowsInn) {
    store(u"k_387m", school, {col::str_num, ctr, c4}, {"11|01010|1000"});
    const auto report = open("0503387");
    Table table = export_table(*report).filter(equals(ctr, u"01010"_s));
    table.add_columns({text_field(col::org_name, 40), text_field(col::plat_mark, 10)});
    table.fill(col::org_name, u"Школа"_s);
    table.fill(col::plat_mark, u"БД"_s);
    Table library_rows = table;
    library_rows.fill(col::inn, u"7700000002"_s);
    library_rows.fill(col::org_name, u"Библиотека"_s);
    table.append(library_rows);

    KeysystemsExport run;
    const Table exported = keysystems_layout(*report, table, run);
    EXPECT_THAT(lines_of(exported.filter(equals(ctr, u"01010"_s)), {col::org_id, col::inn, col::org_name, c19}),
                testing::UnorderedElementsAre("1|7700000001|Школа|1000", "2|7700000001|Библиотека|1000"));
}

// Where the chosen organisations share one INN, the rows are theirs under it: so they stay in the form's layout when
// the levels are not in force; laid out by levels, they carry the INN of the first row as it came.
TEST_F(ReferenceTableExport, OrganisationsOfOneInnExportUnderItAndNothingExportableMakesNoPage) {
    const auto exported = [&](int month, const Lines& stored, const QString& shared_inn) {
        context.settings.qmembase.month_bas = month;
        store(u"k_387m", school, {col::str_num, ctr, c4}, stored, month);
        const auto report = open("0503387");
        KeysystemsExport run{.shared_inn = shared_inn};
        return keysystems_layout(*report, export_table(*report), run);
    };
    const Table by_levels = exported(5, {"11|01010|1000"}, "7700000077");
    ASSERT_TRUE(by_levels.has(c19));
    EXPECT_THAT(lines_of(by_levels, {col::inn}), testing::Each(testing::Eq("7700000001")));

    // In May a quarterly line alone has nothing to export, and a line of no amounts never has.
    for (const Lines& stored : {Lines{"110|20100|12"}, Lines{"11|01010|0"}}) {
        EXPECT_TRUE(exported(5, stored, {}).fields().empty()) << stored.front();
    }
    EXPECT_FALSE(exported(6, {"110|20100|12"}, {}).fields().empty());

    QFile::remove(resolve_path(folder().path(), u"NEWVOC/org_svv.dbf"_s));
    const Table as_it_was = exported(5, {"11|01010|1000", "12|01020|5"}, "7700000077");
    ASSERT_TRUE(as_it_was.has(c4));
    EXPECT_THAT(lines_of(as_it_was, {col::inn}), testing::Each(testing::Eq("7700000077")));
}

TEST_F(ReferenceTableExport, WithoutTheLevelsInForceTheTableStaysAsItWas) {
    QFile::remove(resolve_path(folder().path(), u"NEWVOC/org_svv.dbf"_s));
    store(u"k_387m", school, {col::str_num, ctr, c4}, {"11|01010|1000"});
    const auto report = open("0503387");
    KeysystemsExport run;
    const Table exported = keysystems_layout(*report, export_table(*report), run);
    EXPECT_TRUE(exported.has(c4));
    EXPECT_FALSE(exported.has(c19));
    EXPECT_THAT(dialogs.messages, testing::Contains(testing::HasSubstr("Обновление схем отчетов")));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using namespace col387;

class ReferenceTablePrint : public ReportsTest {};

// Printed through its template, with the zeros as zeros; a template that cannot be read is a failure that the user
// is told of, and no workbook reads as printed.
TEST_F(ReferenceTablePrint, PrintsOrSaysWhyNot) {
    store(u"k_387m", school, {col::str_num, ctr, c4}, {"11|01010|1000"});
    const auto report = open("0503387");
    install_templates_of(*report);
    const std::optional<QString> workbook = print_form(*report, report->rows());
    ASSERT_TRUE(workbook);
    EXPECT_THAT(xls_lines(*workbook), testing::Contains(testing::HasSubstr("01010")));

    QFile broken(resolve_path(template_folder(context), u"f_387m1.xlt"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a workbook");
    broken.close();
    dialogs.messages.clear();
    EXPECT_FALSE(print_form(*report, report->rows()));
    EXPECT_THAT(dialogs.messages, testing::Contains(testing::HasSubstr("шаблон")));
}

// With the scheme's option the print has the consolidated table's columns: a municipal district's amounts in 19.
TEST_F(ReferenceTablePrint, TheWideLayoutSpreadsByLevel) {
    set_scheme_options(u"templ487", "voc_prin");
    store(u"k_387m", school, {col::str_num, ctr, c4, c5, c7}, {"30|03000|1000|400|10"});
    const auto report = open("0503387");
    const Printout printout = report->print_proc(report->rows());
    EXPECT_EQ(printout.templ_name, u"f_3871");
    EXPECT_THAT(lines_of(printout.tables.front().filter(equals(ctr, u"03000"_s)), {c5, c7, c13, c19, c25, c39}),
                ElementsAre("1000|10|0|1000|400|400"));
}

}  // namespace
}  // namespace zelmina
