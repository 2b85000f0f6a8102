// The consolidated 0503117 by budget element: the members of one element summed on the lines of 0503317.

#include "reports/budget/f117sv/f117sv.h"
#include "calc/columns.h"
#include "calc/derived/by_element117.h"
#include "reports/engine/print.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using namespace col117sv;
using testing::UnorderedElementsAre;

const Columns income{col::kod, col::plan, col::fact};
const Columns shown{col::kod, col::str_num, col::plan, col::fact, col::saldo, col::id, elb};
const IntColumn itog1{u"itog1"}, itog10{u"itog10"}, itog11{u"itog11"};

// The budget 901 of a body that consolidates budgets. The rows of org_sv are numbered apart from their level codes:
// the urban settlements' row 4 has the code "5", the rural settlements' row 5 the code "4". So a member whose budget
// is row 5 (the school) belongs to the element "10", and one whose budget is row 4 (the library) to "13".
class ByElement : public ReportsTest {
protected:
    ByElement() {
        context.settings.qmembase.set_type(OrganisationType::budgets, BudgetLevel::none);
        context.settings.qmembud.kodb_bud = "901";
        put(u"org_sv", {col::id, col::inn, ColumnName(u"zna")}, {"3|3|05", "4|5|13", "5|4|10"});
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"sv_id")},
            {"1|90101|БД|5", "2|90102|БД|4", "3|90103|БД|0", "4|901|БД|0"});
        put(u"templ317", {col::rasdel, col::kod, col::str_num, col::str317, col::calc_mark, itog1, itog10, itog11},
            {"1|00085000000000000000|1000100|10|T|||", "1|00010102010010000110|1000500|10||1000100||",
             "1|00010102010012100110|1000510|10||1000100||", "1|00011105013050000120|1000700|10||1000100||",
             "1|00020240014100000150|1000800|10||1000100||", "2|00096000000000000000|2000010|200|T|||",
             "2|00079000000000000000|4500000|450|T|||"});
        put(u"dohod", {col::kod, col::str_num},
            {"00010102010010000110|1000500", "00010102010012100110|1000510", "00011105013050000120|1000700",
             "00020240014100000150|1000800"});
        context.rebuild_forms();
    }

    std::unique_ptr<creport> element_form(int rasdel, const QString& element, int org_id = chief, int month = march) {
        const QString table = element_table_117(rasdel);
        FormRow form{.form_num = "0503117sv",
                     .class_name = NodeClass::base_frame,
                     .param_str = table,
                     .repcust = std::array{"k_117dsv", "k_117rsv", "k_117isv"}.at(rasdel - 1),
                     .sxema = "templ17"};
        auto report = make_report(context, form, {.org_id = org_id, .month = month});
        element_choice_of(*report)->choose_element(element);
        report->load();
        return report;
    }
};

TEST_F(ByElement, TheElementsMembersAreSummedOnTheLinesOf0503317AndAWrongLevelIsMarked) {
    // A code with sub-kind 2100 has an entry of its own and counts only there; 3000 has none and counts under 0000.
    store(u"mdoh_117", school, income,
          {"92110102010012100110|100|90", "92110102010013000110|5|5", "92120240014100000150|50|50",
           "92111105013050000120|7|7"});
    store(u"mdoh_117", library, income, {"92210102010010000110|1000|1000"});
    store(u"mdoh_117", chief, income, {"90110102010010000110|3000|3000"});

    const auto report = element_form(1, u"10"_s);
    ASSERT_TRUE(report->calculate().done);
    // 100 + 5 + 50 + 7 approved, 90 + 5 + 50 + 7 executed; the rent of a district's budget ("05") is not the element's.
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("00085000000000000000|1000100|162|152|10|0|10", "00010102010010000110|1000500|5|5|0|0|10",
                            "00010102010012100110|1000510|100|90|10|0|10", "00011105013050000120|1000700|7|7|0|5|10",
                            "00020240014100000150|1000800|50|50|0|0|10"));

    // The library is of the other element.
    const auto urban = element_form(1, u"13"_s);
    ASSERT_TRUE(urban->calculate().done);
    EXPECT_THAT(lines_of(urban->rows().filter(equals(col::str_num, 1000500)), {col::plan, col::fact, elb}),
                ElementsAre("1000|1000|13"));
}

TEST_F(ByElement, WithoutAnElementNothingIsCalculatedOrSavedAndEachElementKeepsItsRows) {
    store(u"mdoh_117", school, income, {"92110102010010000110|10|9"});
    store(u"mdoh_117", library, income, {"92210102010010000110|20|18"});
    const auto none = element_form(1, QString());
    none->calculate().show(dialogs);
    EXPECT_EQ(dialogs.messages.back(), "Расчет невозможен: Выберите элемент бюджета");

    for (const QString& element : {u"10"_s, u"13"_s}) {
        const auto report = element_form(1, element);
        report->calculate();
        ASSERT_TRUE(report->save_click().done);
    }
    // A line without amounts is not saved; the second save leaves the first element's rows as they were.
    EXPECT_THAT(lines_of(stored(u"svdoh_117", chief), {elb, col::str_num, col::plan, col::fact}),
                UnorderedElementsAre("10|1000100|10|9", "10|1000500|10|9", "13|1000100|20|18", "13|1000500|20|18"));

    // The sum of the elements beside the settlements' columns of the saved 0503317: its execution differs by 1.
    store(u"kdoh_317", chief, {col::kod, col::str_num, col::calc_mark, col::c[14], col::c[15], col::c[27], col::c[28]},
          {"00085000000000000000|1000100|T|20|10|18|8", "00010102010010000110|1000500||20|10|18|8"});
    const Table beside = element_choice_of(*none)->beside_317();
    EXPECT_THAT(lines_of(beside, {col::kod, col::plan, col::fact, kontrol, kontrol1, col::id}),
                ElementsAre("00085000000000000000|30|27|30|26|2", "00010102010010000110|30|27|30|26|2"));
}

// Executed without a plan: nothing is left unexecuted, unless the scheme of 0503117 keeps the remainders.
TEST_F(ByElement, ALineWithoutPlanHasNothingUnexecutedUnlessTheSchemeSaysSo) {
    store(u"mdoh_117", school, income, {"92110102010010000110|0|7"});
    for (const auto& [option, saldo] : {std::pair{"", "0"}, std::pair{"voc_otkl", "-7"}}) {
        set_scheme_options(u"templ17", option, option[0] ? "" : "voc_otkl");
        const auto report = element_form(1, u"10"_s);
        ASSERT_TRUE(report->calculate().done);
        EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::plan, col::fact, col::saldo}),
                    ElementsAre("1000100|0|7|" + std::string(saldo), "1000500|0|7|" + std::string(saldo)))
            << option;
    }
}

// A classifier entry that is reported under another code puts its amounts on that code's line, together with those
// of the code itself and of other administrators: one line, not two.
TEST_F(ByElement, CodesThatTheClassifierReportsAsOneGiveOneLine) {
    put(u"dohod", {col::kod, col::str_num, col::kod_ot},
        {"00010102010010000110|1000500|", "00010102010012100110|1000510|00010102010010000110"});
    store(u"mdoh_117", school, income, {"92110102010012100110|100|90", "92110102010010000110|5|4"});
    store(u"mdoh_117", outsider, income, {"92310102010010000110|20|20"});
    Table orgs = folder().read(u"org");
    orgs.update(equals(col::id, outsider), [](Row row) { row[IntColumn(u"sv_id")] = 5; });
    folder().transact([&](Transaction& change) { change.replace(u"org", {}, orgs); });

    const auto report = element_form(1, u"10"_s);
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, col::str_num, col::plan, col::fact}),
                ElementsAre("00010102010010000110|1000500|125|114"));
}

// A month whose members saved nothing any more leaves none of the amounts of an earlier calculation.
TEST_F(ByElement, ACalculationOfAMonthWithoutMembersRowsEmptiesTheReport) {
    store(u"mdoh_117", school, income, {"92110102010010000110|10|9"});
    const auto report = element_form(1, u"10"_s);
    ASSERT_TRUE(report->calculate().done);
    ASSERT_THAT(lines_of(report->rows().filter(equals(col::str_num, 1000500)), {col::plan, col::fact}),
                ElementsAre("10|9"));

    store(u"mdoh_117", school, income, {});
    ASSERT_TRUE(report->calculate().done);
    const Table with_amounts =
        report->rows().filter([](ConstRow row) { return !row[col::plan].is_zero() || !row[col::fact].is_zero(); });
    EXPECT_THAT(lines_of(with_amounts, shown), testing::IsEmpty());
}

// Only the consolidating organisation sums its members, and only in the reporting month: elsewhere the report keeps
// what it shows.
TEST_F(ByElement, OnlyTheBudgetInTheReportingMonthIsCalculated) {
    for (const auto& [org_id, month] : {std::pair{school, march}, std::pair{chief, march - 1}}) {
        store(u"mdoh_117", library, income, {"92210102010010000110|10|9"}, month);
        store(u"svdoh_117", org_id, {elb, col::kod, col::str_num, col::plan, col::fact},
              {"13|00010102010010000110|1000500|3|2"}, month);
        const auto report = element_form(1, u"13"_s, org_id, month);
        report->calculate();
        EXPECT_THAT(lines_of(details_of(*report), {col::str_num, col::plan, col::fact}), ElementsAre("1000500|3|2"))
            << org_id << " " << month;
    }
}

// A body that executes its own budget counts its own 0503117 when its budget is of the element; a body that
// consolidates budgets never does.
TEST_F(ByElement, AFinancialBodysOwnRowsCountWhenItsBudgetIsOfTheElement) {
    Table orgs = folder().read(u"org");
    orgs.update(equals(col::id, chief), [](Row row) { row[IntColumn(u"sv_id")] = 5; });
    folder().transact([&](Transaction& change) { change.replace(u"org", {}, orgs); });
    store(u"mdoh_117", school, income, {"92110102010010000110|10|9"});
    store(u"mdoh_117", chief, income, {"90110102010010000110|300|200"});
    for (const auto& [type, sums] :
         {std::pair{OrganisationType::financial_body, "310|209"}, std::pair{OrganisationType::budgets, "10|9"}}) {
        context.settings.qmembase.set_type(type, BudgetLevel::none);
        context.rebuild_forms();
        const auto report = element_form(1, u"10"_s);
        ASSERT_TRUE(report->calculate().done);
        EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 1000500)), {col::plan, col::fact}),
                    ElementsAre(sums))
            << int(type);
    }
}

// An expense executed above its plan is marked, and so would be the result of execution, which is left alone.
TEST_F(ByElement, AnExpenseAboveItsPlanIsMarkedButNotTheResult) {
    put(u"vid_ras", {col::vid, col::calc_mark}, {"200|T", "240|T", "244|F"});
    store(u"mras_117", school, {col::rasd, col::cst, col::vid, col::eco_st, col::plan, col::fact},
          {"0104|9100000190|244|226|100|80", "0801|9100000190|611|241|10|20"});
    const auto report = element_form(2, u"10"_s);
    ASSERT_TRUE(report->calculate().done);
    const Table rows = report->rows();
    const auto line = [&](const QString& schem_str, const QString& rasd, const QString& vid, const QString& eco_st) {
        return lines_of(rows.filter([&](ConstRow row) {
            return row[col::schem_str].trimmed() == schem_str && row[col::rasd] == rasd && row[col::vid] == vid &&
                   row[col::eco_st] == eco_st;
        }),
                        {col::plan, col::fact, col::id});
    };
    // All expenses: 110 planned, 100 executed; the result is their negation, -110 and -100.
    EXPECT_THAT(line("200", "0801", "611", "241"), ElementsAre("10|20|3"));
    EXPECT_THAT(line("200", "9600", "611", "241"), ElementsAre("10|20|3"));
    EXPECT_THAT(line("200", "0104", "244", "226"), ElementsAre("100|80|0"));
    EXPECT_THAT(line("200", "9600", "000", "000"), ElementsAre("110|100|0"));
    EXPECT_THAT(line("450", "7900", "000", "000"), ElementsAre("-110|-100|0"));
}

// The sources take the incomes and expenses that the element saved through the scheme's later passes.
TEST_F(ByElement, TheSourcesTakeTheElementsSavedIncomesAndExpensesThroughTheirLinks) {
    Table scheme = folder().read(u"templ317");
    scheme.update(equals(col::str_num, 1000100), [](Row line) { line[itog10] = -5000300; });
    scheme.update(equals(col::str_num, 2000010), [](Row line) { line[itog10] = 5000400; });
    scheme.append({{col::rasdel, 3},
                   {col::kod, u"00090000000000000000"_s},
                   {col::str_num, 5000100},
                   {col::str317, 500},
                   {col::calc_mark, true}});
    for (const auto& [number, code] :
         {std::pair{5000300, u"00001050201100000510"_s}, std::pair{5000400, u"00001050201100000610"_s}}) {
        scheme.append({{col::rasdel, 3},
                       {col::kod, code},
                       {col::str_num, number},
                       {col::str317, 710},
                       {col::calc_mark, true},
                       {itog11, 5000100}});
    }
    folder().transact([&](Transaction& change) { change.replace(u"templ317", {}, scheme); });
    store(u"svdoh_117", chief, {elb, col::str_num, col::plan, col::fact}, {"10|1000100|162|152", "13|1000100|1|1"});
    store(u"svras_117", chief, {elb, col::str_num, col::plan, col::fact}, {"10|2000010|150|140"});

    const auto report = element_form(3, u"10"_s);
    report->total();
    // 162 − 150 planned, 152 − 140 executed; the lines of the balances have no unexecuted column in 0503117.
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::plan, col::fact, col::saldo}),
                ElementsAre("5000100|-12|-12|0", "5000300|-162|-152|0", "5000400|150|140|0"));
}

// A print names an income as its line of 0503317 does, whole, and an expense by its code's parts, on the template
// of 0503117 that the scheme's options choose.
TEST_F(ByElement, APrintNamesAnIncomeByItsLineAndAnExpenseByItsCode) {
    Table scheme = folder().read(u"templ317");
    scheme.add_column(text_field(col::k_name, 254));
    scheme.add_column(text_field(col::k_name1, 254));
    scheme.update(equals(col::str_num, 1000500), [](Row line) {
        line[col::k_name] = u"Налог на доходы физических лиц"_s;
        line[col::k_name1] = u"с доходов, источником которых является налоговый агент"_s;
    });
    folder().transact([&](Transaction& change) { change.replace(u"templ317", {}, scheme); });
    store(u"mdoh_117", school, income, {"92110102010010000110|10|9", "92111105013050000120|7|7"});
    const auto incomes = element_form(1, u"10"_s);
    ASSERT_TRUE(incomes->calculate().done);
    const PreparedPrint printed = prepare_print(*incomes, incomes->rows());
    EXPECT_EQ(printed.form.templ_name, "f_117_dsv");
    EXPECT_THAT(lines_of(printed.tables.at(0).filter(equals(col::str_num, 1000500)), {col::k_name}),
                ElementsAre("Налог на доходы физических лиц с доходов, источником которых является налоговый агент"));
    // The rent has a line without a name.
    EXPECT_THAT(lines_of(printed.tables.at(0).filter(equals(col::str_num, 1000700)), {col::k_name}), ElementsAre(""));

    store(u"mras_117", school, {col::rasd, col::cst, col::vid, col::eco_st, col::plan, col::fact},
          {"0104|9100000190|244|226|100|80"});
    struct Choice {
        const char* on;
        const char* off;
        const char* templ_name;
    };
    for (const auto& [on, off, templ_name] :
         {Choice{"", "voc_prn voc_prn1", "f_117_rb"}, Choice{"voc_prn1", "voc_prn", "f_117_r"},
          Choice{"voc_prn voc_prn1", "", "f_117_rp"}}) {
        set_scheme_options(u"templ17", on, off);
        const auto expenses = element_form(2, u"10"_s);
        ASSERT_TRUE(expenses->calculate().done);
        const PreparedPrint print = prepare_print(*expenses, expenses->rows());
        EXPECT_EQ(print.form.templ_name, templ_name) << on;
        EXPECT_THAT(
            lines_of(print.tables.at(0).filter([](ConstRow row) { return row[col::eco_st] == u"226"; }), {col::kod}),
            ElementsAre("000 9600 0000000000 000 226", "000 9600 0000000000 244 226", "000 0100 0000000000 244 226",
                        "000 0104 0000000000 244 226"))
            << on;
    }
}

// One expense of КОСГУ 226 and kind 244 in section 01: the totals that its code's structure makes.
TEST_F(ByElement, AnExpenseIsTotalledByTheStructureOfItsCode) {
    put(u"vid_ras", {col::vid, col::calc_mark}, {"200|T", "240|T", "244|F"});
    store(u"mras_117", school, {col::rasd, col::cst, col::vid, col::eco_st, col::plan, col::fact},
          {"0104|9100000190|244|226|100|80"});
    const auto report = element_form(2, u"10"_s);
    ASSERT_TRUE(report->calculate().done);
    const auto line = [](const char* code) { return std::string(code) + "|100|80"; };
    EXPECT_THAT(
        lines_of(report->rows(), {col::schem_str, col::rasd, col::vid, col::eco_st, col::plan, col::fact}),
        UnorderedElementsAre(
            // The row itself, its КОСГУ's subgroup and group, its kind without КОСГУ, the kind's subgroup
            // (a total kind) and group, and the same in the section 0100.
            line("200|0104|244|226"), line("200|0104|244|220"), line("200|0104|244|200"), line("200|0104|244|000"),
            line("200|0104|240|000"), line("200|0104|200|000"), line("200|0100|244|226"), line("200|0100|244|220"),
            line("200|0100|244|200"), line("200|0100|244|000"), line("200|0100|240|000"), line("200|0100|200|000"),
            // The subsection and the section without their articles.
            line("200|0104|000|000"), line("200|0100|000|000"),
            // All expenses, and all sections by kind and КОСГУ.
            line("200|9600|000|000"), line("200|9600|244|226"), line("200|9600|244|220"), line("200|9600|244|200"),
            line("200|9600|244|000"), line("200|9600|000|226"), line("200|9600|000|220"), line("200|9600|000|200"),
            // No incomes were saved for the element: the result is the expenses negated.
            "450|7900|000|000|-100|-80"));
}

// A КОСГУ that ends in 0 is its own subgroup: the expense is counted once on its line, in its section and across them.
TEST_F(ByElement, AKosguThatEndsInZeroIsNotItsOwnSubgroupAgain) {
    put(u"vid_ras", {col::vid, col::calc_mark}, {"200|T", "240|T", "244|F"});
    store(u"mras_117", school, {col::rasd, col::cst, col::vid, col::eco_st, col::plan, col::fact},
          {"0104|9100000190|244|310|100|80"});
    const auto report = element_form(2, u"10"_s);
    ASSERT_TRUE(report->calculate().done);
    const auto line = [](const char* code) { return std::string(code) + "|100|80"; };
    EXPECT_THAT(lines_of(report->rows(), {col::schem_str, col::rasd, col::vid, col::eco_st, col::plan, col::fact}),
                UnorderedElementsAre(line("200|0104|244|310"), line("200|0104|244|300"), line("200|0104|244|000"),
                                     line("200|0104|240|000"), line("200|0104|200|000"), line("200|0100|244|310"),
                                     line("200|0100|244|300"), line("200|0100|244|000"), line("200|0100|240|000"),
                                     line("200|0100|200|000"), line("200|0104|000|000"), line("200|0100|000|000"),
                                     line("200|9600|000|000"), line("200|9600|244|310"), line("200|9600|244|300"),
                                     line("200|9600|244|000"), line("200|9600|000|310"), line("200|9600|000|300"),
                                     "450|7900|000|000|-100|-80"));
}

// A КОСГУ that ends in 00 is its own group as well: the expense is counted once on its line, in its section and
// across them, not again as the group it already is.
TEST_F(ByElement, AKosguThatIsAGroupIsNotItsOwnGroupAgain) {
    put(u"vid_ras", {col::vid, col::calc_mark}, {"200|T", "240|T", "244|F"});
    store(u"mras_117", school, {col::rasd, col::cst, col::vid, col::eco_st, col::plan, col::fact},
          {"0104|9100000190|244|200|100|80"});
    const auto report = element_form(2, u"10"_s);
    ASSERT_TRUE(report->calculate().done);
    const auto line = [](const char* code) { return std::string(code) + "|100|80"; };
    EXPECT_THAT(lines_of(report->rows(), {col::schem_str, col::rasd, col::vid, col::eco_st, col::plan, col::fact}),
                UnorderedElementsAre(line("200|0104|244|200"), line("200|0104|244|000"), line("200|0104|240|000"),
                                     line("200|0104|200|000"), line("200|0100|244|200"), line("200|0100|244|000"),
                                     line("200|0100|240|000"), line("200|0100|200|000"), line("200|0104|000|000"),
                                     line("200|0100|000|000"), line("200|9600|000|000"), line("200|9600|244|200"),
                                     line("200|9600|244|000"), line("200|9600|000|200"), "450|7900|000|000|-100|-80"));
}

// An expense saved without its КОСГУ stands at the level of its kind: no КОСГУ subgroup or group is made of it, and it
// is counted once on its kind's line, in its section and across the sections.
TEST_F(ByElement, AnExpenseWithoutKosguIsCountedOnceAtItsKind) {
    put(u"vid_ras", {col::vid, col::calc_mark}, {"200|T", "240|T", "244|F"});
    store(u"mras_117", school, {col::rasd, col::cst, col::vid, col::eco_st, col::plan, col::fact},
          {"0104|9100000190|244||100|80", "0104|9100000190|244|226|10|5"});
    const auto report = element_form(2, u"10"_s);
    ASSERT_TRUE(report->calculate().done);
    const auto both = [](const char* code) { return std::string(code) + "|110|85"; };
    const auto with_kosgu = [](const char* code) { return std::string(code) + "|10|5"; };
    EXPECT_THAT(lines_of(report->rows(), {col::schem_str, col::rasd, col::vid, col::eco_st, col::plan, col::fact}),
                UnorderedElementsAre(
                    // The expense of КОСГУ 226 with its subgroup and group; the kind holds both expenses.
                    with_kosgu("200|0104|244|226"), with_kosgu("200|0104|244|220"), with_kosgu("200|0104|244|200"),
                    both("200|0104|244|000"), both("200|0104|240|000"), both("200|0104|200|000"),
                    with_kosgu("200|0100|244|226"), with_kosgu("200|0100|244|220"), with_kosgu("200|0100|244|200"),
                    both("200|0100|244|000"), both("200|0100|240|000"), both("200|0100|200|000"),
                    both("200|0104|000|000"), both("200|0100|000|000"), both("200|9600|000|000"),
                    with_kosgu("200|9600|244|226"), with_kosgu("200|9600|244|220"), with_kosgu("200|9600|244|200"),
                    both("200|9600|244|000"), with_kosgu("200|9600|000|226"), with_kosgu("200|9600|000|220"),
                    with_kosgu("200|9600|000|200"), "450|7900|000|000|-110|-85"));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

// For Keysystems the expenses keep of all sections only their total, and a whole section shows its КОСГУ without
// the kinds, which it sums.
TEST_F(ByElement, KeysystemsTakesAllSectionsWholeAndTheSectionsWithoutTheirKinds) {
    const auto report = element_form(2, u"10"_s);
    const Table rows =
        rows_of(report->rows().structure(), {elb, col::rasd, col::cst, col::vid, col::eco_st, col::plan},
                {"10|9600|0000000000|000|000|100", "10|9600|0000000000|244|226|100", "10|0100|0000000000|244|000|100",
                 "10|0100|0000000000|244|226|100", "10|0100|0000000000|242|226|50", "10|0100|0000000000|000|000|150",
                 "10|0104|0000000000|244|226|100"});
    KeysystemsExport run;
    const Table exported = run_steps(hooks_of(*report).keysystems_steps(), rows, run);
    EXPECT_THAT(lines_of(exported, {col::rasd, col::vid, col::eco_st, col::plan}),
                ElementsAre("0100|000|000|150", "0100|000|226|150", "0104|244|226|100", "9600|000|000|100"));
}

// Incomes leave out the codes that the scheme marks for exclusion; sources their lines.
TEST_F(ByElement, KeysystemsLeavesOutWhatTheSchemeExcludes) {
    put(u"templ17", {col::rasdel, col::kod, col::str_num, FlagColumn(u"iskl_key")},
        {"1|00010102010010000110|10|T", "3|00001050201100000510|5000300|T"});
    KeysystemsExport run;
    const auto incomes = element_form(1, u"10"_s);
    const Table income_rows = rows_of(incomes->rows().structure(), {col::kod, col::str_num, col::plan},
                                      {"00010102010010000110|1000500|5", "00020240014100000150|1000800|50"});
    EXPECT_THAT(lines_of(run_steps(hooks_of(*incomes).keysystems_steps(), income_rows, run), {col::kod}),
                ElementsAre("00020240014100000150"));
    const auto sources = element_form(3, u"10"_s);
    const Table source_rows = rows_of(sources->rows().structure(), {col::kod, col::str_num, col::plan},
                                      {"00001050201100000510|5000300|-12", "00001050201100000610|5000400|12"});
    EXPECT_THAT(lines_of(run_steps(hooks_of(*sources).keysystems_steps(), source_rows, run), {col::str_num}),
                ElementsAre("5000400"));
}

}  // namespace
}  // namespace zelmina
