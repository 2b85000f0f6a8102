#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using namespace scheme_col;
using col::c;

const FlagColumn voc_117{u"voc_117"}, voc_127{u"voc_127"}, voc_169{u"voc_169"}, voc_cst{u"voc_cst"};
const TextColumn line_code{u"str_voc"};
const std::string article = "901|0104|0110100001|", repaid = "90101020000050000810";
const Columns entered(c.begin() + 4, c.begin() + 11);
const Columns expense = expense_code_parts + entered;
const Columns source = Columns{col::kod, col::str_num} + entered;
const Columns following{col::str_num, line_code, c[4], c[7]};
const Columns executed_expense = expense_code_parts + Columns{col::plan, ColumnName(u"limit"), col::fact};

class Form128 : public ReportsTest {
protected:
    Form128() { set_option(u"templ28", voc_itog, false); }

    Lines calculated(const QString& form, int org_id, const Columns& columns) {
        const auto report = open(form, org_id);
        EXPECT_TRUE(report->calculate().done);
        return lines_of(report->rows().filter(is_detail), columns);
    }

    // The chief administrator's report of another form; these are the columns that matter.
    void give(QStringView table, Fields fields, const Lines& lines) {
        const Columns columns = Table(fields).columns();
        fields.insert(fields.end(), {integer_field(col::org_id), integer_field(col::month_n)});
        folder().transact([&](Transaction& change) { change.create(table, Table(fields)); });
        store(table, chief, columns, lines);
    }

    void save_all_parts() {
        store(u"kras_128", school, expense, {article + "111|100|90|0|80", article + "119|30|30|0|20"});
        store(u"kist_128", school, source, {repaid + "|5200110|7|0|0|5"});
        store(u"k_128", school, following, {"9100000|910|1000|300", "9110000|911|0|200"});
        for (const char* part : {"0503128_r", "0503128_i", "0503128_3"}) ASSERT_TRUE(open(part)->save_click().done);
    }
};

TEST_F(Form128, ExpensesAreMarkedByTheRulesTheyBreak) {
    // Kind and columns 4 to 10; the error digits.
    const std::pair<const char*, const char*> cases[] = {
        {"244|100|100|40|60|60|50|50", "0"}, {"244|100|100|40|60.01", "9"}, {"244|100|100|0|60|61", "7"},
        {"244|200|100|0|0|0|0|101", "5"},    {"851|100|100|1|5|1", "97"},   {"313|100|0|0|100", "1"},
        {"313|100|200|0|101", "19"},
    };
    for (const auto& [row, digits] : cases) {
        store(u"kras_128", school, expense, {article + row});
        EXPECT_THAT(lines_of(open("0503128_r")->rows().filter(is_detail), {col::id}), ElementsAre(digits)) << row;
    }

    // The chief administrator holds appropriations, and in December nothing is still being accepted.
    context.settings.qmembase.month_bas = 12;
    set_option(u"templ28", FlagColumn(u"voc_gr57"), true);
    store(u"kras_128", chief, expense, {article + "121|200|100|0|0|0|120|101", article + "244|9|9|1"}, 12);
    EXPECT_THAT(lines_of(open("0503128_r", chief)->rows(), {col::schem_str, c[7], c[11], c[12], col::id}),
                ElementsAre("200|100|-1|19|9", "200|100|-1|19|0", "200|0|0|0|9"));
}

// Only kinds of purchases, of investments and of grants to the public take obligations and tenders; a subsection that
// the table of pairs does not name admits every kind, one that nobody knows admits none.
TEST_F(Form128, KindsAndSectionsOutsideThePairsOfTheTable) {
    put(u"pril6", {col::rasd, col::vid}, {"0104|850", "0104|323", "0104|111", "0104|244", "0104|412"});
    // Section, kind and columns 4 to 8; the error digits.
    const std::array<const char*, 3> cases[] = {
        {"0104", "850|100|100|1", "9"}, {"0104", "850|100|100|0|5|1", "7"}, {"0104", "323|100|100|1|5|1", "0"},
        {"0104", "111|100|100|1", "0"}, {"0104", "244|100|100|1", "0"},     {"0104", "412|100|100|1|5|1", "0"},
        {"0106", "999|100|100", "0"},   {"9999", "244|100|100", "1"},
    };
    for (const auto& [section, row, digits] : cases) {
        store(u"kras_128", school, expense, {"901|" + std::string(section) + "|0110100001|" + row});
        EXPECT_THAT(lines_of(open("0503128_r")->rows().filter(is_detail), {col::id}), ElementsAre(digits))
            << section << "|" << row;
    }
}

// The total line breaks the rule too, but it is the code that has to be mended.
TEST_F(Form128, TheTotalsGoToTheFirstFaultyCode) {
    store(u"kras_128", school, expense, {article + "244|100|100|0|0|0|0|101", "901|0104|01101000|244|0|0"});
    const auto report = open("0503128_r");
    const Outcome totalled = report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::cst, col::id}), ElementsAre("|5", "01101000|0", "0110100001|5"));
    EXPECT_EQ(totalled.focus, 1u);

    store(u"kras_128", school, expense, {article + "244|100|100|0|0|0|0|101"});
    EXPECT_EQ(open("0503128_r")->total().focus, 1u);
}

TEST_F(Form128, TheChiefAdministratorsAssignmentsSumOnlyAppropriationsAndLimits) {
    const std::string other = "901|0104|0110100002|";
    store(u"bras_128", school, expense, {article + "244|100|90|5|4|3|2|1", other + "111|7|6|5"});
    store(u"bras_128", library, expense, {article + "244|10|9|8|7|6|5|4"});
    store(u"bras_128", outsider, expense, {article + "244|5000|5000"});
    store(u"bras_128", chief, expense, {article + "244|1|1"});
    EXPECT_THAT(calculated("0503128b", chief, expense),
                ElementsAre(article + "244|110|99|0|0|0|0|0", other + "111|7|6|0|0|0|0|0"));

    set_option(u"templ28", voc_cst, false);
    EXPECT_THAT(calculated("0503128b", chief, expense), ElementsAre("901|0104|0000000000|000|117|105|0|0|0|0|0"));
}

TEST_F(Form128, TheChiefAdministratorsExpensesComeFromTheReportsThatTheSchemeNames) {
    // The saved subtotal of a kind must not be counted with its parts, even when kinds are dropped.
    store(u"kras_128", school, expense + Columns{col::calc_mark},
          {article + "244|100|90|1|80|2|70|60|F", article + "240|100|90|1|80|2|70|60|T"});
    store(u"kras_128", library, expense, {article + "121|10|9|0|8|0|7|6"});
    store(u"kras_128", outsider, expense, {article + "121|5000|5000"});
    store(u"kras_127", chief, executed_expense, {article + "244|500|400|65"});
    set_option(u"templ28", voc_cst, false);
    EXPECT_THAT(calculated("0503128_r", chief, expense), ElementsAre("901|0104|0000000000|000|110|99|1|88|2|77|66"));

    set_option(u"templ28", voc_127, true);
    EXPECT_THAT(calculated("0503128_r", chief, entered), ElementsAre("500|400|1|88|2|77|65"));

    set_option(u"templ28", voc_169, true);
    give(u"g_169",
         {text_field(ColumnName(u"dk"), 1), integer_field(ColumnName(u"rasdell")), text_field(col::kod, 9),
          text_field(ColumnName(u"kodbk"), 20), amount_field(c[9])},
         {"к|2|130226000|90101040110100001244|3", "к|2|140160000|90101040110100001244|900",
          "д|2|120626000|90101040110100001244|40"});
    EXPECT_THAT(calculated("0503128_r", chief, {c[9], c[12]}), ElementsAre("68|3"));
}

// The consolidating organisation's own 0503128b adds its appropriations and limits by code, unless that organisation
// is itself left out of consolidations, as the chief administrator's row of consolidated figures is.
TEST_F(Form128, TheChiefAdministratorsOwnAssignmentsJoinTheSumOfTheOthers) {
    store(u"kras_128", school, expense, {article + "244|100|90|1|80|2|70|60"});
    store(u"bras_128", chief, expense, {article + "244|5|4|3|2|1|1|1", article + "851|7|6"});
    EXPECT_THAT(calculated("0503128_r", chief, Columns{col::vid} + entered), ElementsAre("244|100|90|1|80|2|70|60"));

    folder().transact([](Transaction& change) {
        change.update(u"org", {.where = equals(col::id, chief)}, [](Row row) { row[TextColumn(u"krn")] = ""; });
    });
    EXPECT_THAT(calculated("0503128_r", chief, Columns{col::vid} + entered),
                ElementsAre("244|105|94|1|80|2|70|60", "851|7|6|0|0|0|0|0"));
}

// The settings' chief administrator stands in calculated codes whatever the scheme says of administrators; the totals
// of the expenses then write "000" over it, as over the others, and those of the sources leave it.
TEST_F(Form128, TheConsolidationTakesTheChiefAdministratorOfTheSettings) {
    consolidate_as_budget();
    set_option(u"templ27", voc_adm1, true);
    store(u"kras_128", school, expense, {article + "244|100|90"});
    store(u"bras_128", school, expense, {article + "244|100|90"});
    store(u"kist_128", school, source, {repaid + "|5200110|7"});
    const auto administrator = [&](const char* form, const ColumnName& code) {
        const auto report = open(form, chief);
        EXPECT_TRUE(report->calculate().done) << form;
        const Table details = report->rows().filter(is_detail);
        return details.empty() ? QString() : details.front()[TextColumn(code)].left(3);
    };
    // The chief administrator's code, whether the scheme keeps administrators; the administrator of part 1, of
    // 0503128b and of the sources.
    const std::array<const char*, 5> cases[] = {
        {"", "T", "901", "901", "901"},
        {"", "F", "000", "000", "000"},
        {"905", "T", "905", "905", "905"},
        {"905", "F", "000", "000", "905"},
    };
    for (const auto& [kppp, keeps, expenses, assignments, sources] : cases) {
        context.settings.qmembud.ved_bud = kppp;
        set_option(u"templ28", voc_adm, QString(keeps) == u"T");
        EXPECT_EQ(administrator("0503128_r", col::ved), QString(expenses)) << kppp << keeps;
        EXPECT_EQ(administrator("0503128b", col::ved), QString(assignments)) << kppp << keeps;
        EXPECT_EQ(administrator("0503128_i", col::kod), QString(sources)) << kppp << keeps;
    }
}

TEST_F(Form128, ABudgetTakesOnePlanForAppropriationsAndLimits) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    context.settings.qmembud.kodb_bud = "901";
    set_option(u"templ28", voc_117, true);
    store(u"kras_128", school, expense, {article + "244|100|90|1|80|2|70|60"});
    store(u"mras_117", chief, expense_code_parts + Columns{col::plan, col::fact}, {article + "244|500|65"});
    EXPECT_THAT(calculated("0503128_r", chief, entered), ElementsAre("500|500|1|80|2|70|65"));

    // A consolidated budget has it by levels.
    context.settings.qmembase.set_type(OrganisationType::financial_body, BudgetLevel::city_district);
    Fields fields{text_field(col::kod, 20), integer_field(ColumnName(u"str317"))};
    for (const int column : {10, 13, 14, 15, 23, 26, 27, 28}) fields.push_back(amount_field(c[column]));
    give(u"kras_317", fields, {"90101040110100001244|200|1000|200|30|4|500|60|7|0.80", "00079000000000000000|450|9"});
    EXPECT_THAT(calculated("0503128_r", chief, entered), ElementsAre("1234|1234|1|80|2|70|567.8"));
}

// Sources of two administrators that the settings' chief administrator makes one code are one line, weighed as one:
// the execution of one of them is within the limits of the other.
TEST_F(Form128, SourcesThatTheChiefAdministratorMakesOneAreWeighedAsOne) {
    context.settings.qmembud.ved_bud = "905";
    set_option(u"templ28", voc_adm1, true);
    const std::string rest = "01020000050000810";
    store(u"kist_128", school, source,
          {"901" + rest + "|5200110|100|100|0|0|0|0|0", "902" + rest + "|5200110|0|0|0|0|0|0|60"});
    EXPECT_THAT(lines_of(open("0503128_i")->rows(), Columns{col::kod, col::calc_mark, c[5], c[10], c[12], col::id}),
                ElementsAre("|T|100|60|-60|0", "905" + rest + "|F|100|60|-60|0"));
}

// A budget takes the approved and executed payments of its sources from its 0503317, all levels together, without the
// lines from 750 on; they lose their minus. The rest of the line is the members'.
TEST_F(Form128, ABudgetTakesItsPaymentsOfSourcesFrom0503317) {
    consolidate_as_budget();
    set_option(u"templ28", voc_117, true);
    put(u"ndnk", {ColumnName(u"bch"), ColumnName(u"f1283")}, {"150211810|7"});
    store(u"kist_128", school, source, {repaid + "|5200110|1|1|2|80|3|70|1"});
    Fields fields{text_field(col::kod, 20), integer_field(ColumnName(u"str317"))};
    for (const int column : {10, 13, 14, 15, 23, 26, 27, 28}) fields.push_back(amount_field(c[column]));
    give(u"kist_317", fields, {repaid + "|520|-100|-20|0|0|-30|0|-0.5|0", repaid + "|750|-1000|0|0|0|-1000"});
    EXPECT_THAT(calculated("0503128_i", chief, source), ElementsAre(repaid + "|5200110|120|0|2|80|3|70|30.5"));
}

TEST_F(Form128, WithoutPostingsTheExecutionIsDerivedAndTheSavedObligationsStay) {
    set_option(u"templ28", voc_127, true);
    store(u"kras_128", school, expense, {article + "244|1|1|2|80|3|70|1", article + "851|4|4"});
    store(u"kras_127", school, executed_expense, {article + "244|500|400|65"});
    EXPECT_THAT(calculated("0503128_r", school, entered), ElementsAre("500|400|2|80|3|70|65"));

    // Only the sources that the form's rules name are payments, and they lose their minus.
    put(u"ndnk", {ColumnName(u"bch"), ColumnName(u"f1283")}, {"150211810|7"});
    store(u"kist_128", school, source, {repaid + "|5200110|1|1|2|80|3|70|1"});
    store(u"kist_127", school, {col::kod, col::str_num, col::plan, col::fact},
          {repaid + "|5200110|-50|-20", "90101020000050000710|5200060|90|90"});
    EXPECT_THAT(calculated("0503128_i", school, Columns{col::kod} + entered), ElementsAre(repaid + "|50|0|2|0|3|0|20"));

    store(u"bras_127", school, executed_expense, {article + "244|500|400|65", article + "851|0|0|3"});
    EXPECT_THAT(calculated("0503128b", school, expense), ElementsAre(article + "244|500|400|0|0|0|0|0"));
}

// Where the payments of sources come from when the scheme derives them: a budget's recipient takes them from its
// 0503117, the chief administrator's consolidated report from its own 0503127. Each row of the source loses its
// minus before the rows of a code are summed: 40 and 15 planned make 55, not 25.
TEST_F(Form128, DerivedPaymentsOfSourcesComeFromTheReportOfTheOrganisationsKind) {
    set_option(u"templ28", voc_127, true);
    put(u"ndnk", {ColumnName(u"bch"), ColumnName(u"f1283")}, {"150211810|7"});
    const Columns executed_source{col::kod, col::str_num, col::plan, col::fact};
    store(u"kist_128", school, source, {repaid + "|5200110|1|1|2|80|3|70|1"});
    store(u"kist_127", school, executed_source, {repaid + "|5200110|-50|-20"});
    store(u"mist_117", school, executed_source, {repaid + "|5200110|-40|-10", repaid + "|5200110|15|-3"});
    context.settings.qmembase.set_type(OrganisationType::budgets, BudgetLevel::none);
    context.rebuild_forms();
    EXPECT_THAT(calculated("0503128_i", school, Columns{col::kod} + entered), ElementsAre(repaid + "|55|0|2|0|3|0|13"));

    // The consolidation keeps the members' obligations and puts the consolidating report's own payments in place of
    // theirs, also on a code that its 0503127 lacks.
    context.settings.qmembase.set_type(OrganisationType::chief_administrator, BudgetLevel::municipal_district);
    context.rebuild_forms();
    const std::string other = "90201020000050000810";
    store(u"kist_128", library, source, {other + "|5200110|1|1|2|80|3|70|1"});
    store(u"kist_127", chief, executed_source, {repaid + "|5200110|-50|-20", repaid + "|5200110|10|-1"});
    EXPECT_THAT(calculated("0503128_i", chief, Columns{col::kod} + entered),
                ElementsAre(repaid + "|60|0|2|80|3|70|21", other + "|0|0|2|80|3|70|0"));
}

// The totals put the chief administrator of the settings into the codes by the switch of their own section of this
// scheme, not by that of 0503127's scheme, which calculations and the code picker follow.
TEST_F(Form128, TheTotalsFollowTheChiefAdministratorSwitchOfTheirSection) {
    context.settings.qmembud.ved_bud = "905";
    store(u"bras_128", school, expense, {article + "244|100|90"});
    store(u"kist_128", school, source, {repaid + "|5200110|7"});
    const auto administrators = [&] {
        return std::pair(QString(details_of(*open("0503128b"))[0][col::ved]),
                         QString(details_of(*open("0503128_i"))[0][col::kod]).left(3));
    };
    set_option(u"templ27", voc_adm1, true);
    EXPECT_EQ(administrators(), std::pair(u"901"_s, u"901"_s));

    set_option(u"templ27", voc_adm1, false);
    set_option(u"templ28", voc_adm1, true, equals(col::rasdel, 2));
    EXPECT_EQ(administrators(), std::pair(u"905"_s, u"901"_s));
    set_option(u"templ28", voc_adm1, true, equals(col::rasdel, 3));
    EXPECT_EQ(administrators(), std::pair(u"905"_s, u"905"_s));
}

// The mask of 0503128b in the scheme holds its columns at zero on every line, the total too.
TEST_F(Form128, AssignmentsHoldTheMaskedColumnsAtZero) {
    set_option(u"templ28", ColumnName(u"maska1"), u"x9x"_s, equals(col::rasdel, 2));
    store(u"bras_128", school, expense, {article + "244|100|90|5", article + "111|7|6|5"});
    EXPECT_THAT(lines_of(open("0503128b")->rows(), Columns{col::vid, col::calc_mark} + entered),
                ElementsAre("|T|0|96|0|0|0|0|0", "111|F|0|6|0|0|0|0|0", "244|F|0|90|0|0|0|0|0"));
}

// Without administrators the totals make one line "000" of the rows of two administrators under one code, and a
// subtotal saved while the scheme asked for subtotals is gone once it no longer does.
TEST_F(Form128, AssignmentsMergeAdministratorsAndDropOldSubtotals) {
    set_option(u"templ28", voc_adm, false);
    store(u"bras_128", school, expense + Columns{col::calc_mark},
          {article + "244|100|90|0|0|0|0|0|F", "902|0104|0110100001|244|7|6|0|0|0|0|0|F",
           "901|0104|||107|96|0|0|0|0|0|T"});
    EXPECT_THAT(lines_of(open("0503128b")->rows(), {col::ved, col::rasd, col::vid, col::calc_mark, c[4], c[5]}),
                ElementsAre("|||T|107|96", "000|0104|244|F|107|96"));
}

// A month in which the reports that the scheme derives these forms from hold nothing leaves them empty, whatever an
// earlier calculation had put there: the saved appropriations and payments are not obligations to keep.
TEST_F(Form128, ADerivedReportOfAnEmptyMonthIsEmpty) {
    set_option(u"templ28", voc_127, true);
    put(u"ndnk", {ColumnName(u"bch"), ColumnName(u"f1283")}, {"150211810|7"});
    store(u"bras_128", school, expense, {article + "244|100|90"});
    store(u"kist_128", school, source, {repaid + "|5200110|50|0|0|0|0|0|20"});
    for (const char* form : {"0503128b", "0503128_i"}) {
        const auto report = open(form);
        ASSERT_TRUE(report->rows().any(is_detail)) << form;
        ASSERT_TRUE(report->calculate().done) << form;
        EXPECT_FALSE(report->rows().any(is_detail)) << form;
    }
}

// A code that 0503127 lacks keeps the obligations saved under it, without appropriations, limits or execution.
TEST_F(Form128, ADerivedReportKeepsTheObligationsOfCodesThatTheExecutionLacks) {
    set_option(u"templ28", voc_127, true);
    store(u"kras_128", school, expense, {article + "244|1|1|2|80|3|70|1", article + "851|4|4|5|6|0|7|8"});
    store(u"kras_127", school, executed_expense, {article + "244|500|400|65"});
    EXPECT_THAT(calculated("0503128_r", school, Columns{col::vid} + entered),
                ElementsAre("244|500|400|2|80|3|70|65", "851|0|0|5|6|0|7|0"));
}

// Without articles and kinds 0503128b has a line for each section, which no kind names.
TEST_F(Form128, AssignmentsOfWholeSectionsAreNotNamedByAKind) {
    set_option(u"templ28", voc_127, true);
    set_option(u"templ28", voc_cst, false);
    store(u"bras_127", school, executed_expense, {article + "244|500|400|65", article + "851|7|6|1"});
    EXPECT_THAT(calculated("0503128b", school, Columns{col::eco_name} + expense),
                ElementsAre("|901|0104|0000000000|000|507|406|0|0|0|0|0"));
}

TEST_F(Form128, ANewReportOfJuneStartsFromMarch) {
    store(u"kras_128", school, expense, {article + "244|100|90|1|80", article + "851|0|0|0|5"});
    context.settings.qmembase.month_bas = 6;
    const auto report = open("0503128_r");
    report->create();
    EXPECT_THAT(lines_of(report->rows().filter(is_detail), expense), ElementsAre(article + "244|100|90|0|0|0|0|0"));

    context.settings.qmembase.month_bas = 5;
    dialogs.will_pick(std::nullopt);
    open("0503128b")->create();
    EXPECT_EQ(dialogs.pick_requests.size(), 1u);
}

TEST_F(Form128, FollowingYearsAreLaidOnTheScheme) {
    store(u"k_128", school, following, {"9100000|910|10|100", "9110000|911|0|150", "9200000|920|1|2", "77|077|5|5"});
    store(u"k_128", library, following, {"9100000|910|0|400", "9100000||0|9000"});
    EXPECT_THAT(lines_of(open("0503128_3")->rows(), {line_code, c[4], c[7], c[11]}),
                ElementsAre("900|11|152|152", "910|10|150|150", "911|0|150|150", "920|1|2|2"));
    EXPECT_THAT(calculated("0503128_3", chief, {line_code, c[7]}), ElementsAre("910|500", "911|150", "920|2"));
}

// A saved row without a line code, or with one that begins with a blank, is on no line of the form: its line number
// adds it neither into the organisation's own form nor into a consolidation, and the save of the form leaves it out.
TEST_F(Form128, ARowWithoutALineCodeStandsOnNoLine) {
    store(u"k_128", library, following, {"9100000|910|0|400", "9100000||0|9000", "9100000| 10|0|70"});
    store(u"k_128", school, following, {"9100000||5|5", "9200000|920|1|2"});
    const auto own = open("0503128_3", library);
    EXPECT_THAT(lines_of(own->rows(), {line_code, c[7]}), ElementsAre("900|400", "910|400", "911|0", "920|0"));
    EXPECT_THAT(calculated("0503128_3", chief, {line_code, c[7]}), ElementsAre("910|400", "911|0", "920|2"));

    ASSERT_TRUE(own->save_click().done);
    const Table saved = folder().read(u"k_128").filter(equals(col::org_id, library));
    EXPECT_FALSE(saved.any([](ConstRow row) { return QString(row[line_code]).trimmed().isEmpty(); }));
    EXPECT_FALSE(saved.any([](ConstRow row) { return QString(row[line_code]).startsWith(u' '); }));
}

// Line 910 takes what its parts add up to unless it holds more; a masked amount still counts in the totals.
TEST_F(Form128, FollowingYearsTakeTheLargerOfTheirOwnAndTheirParts) {
    const Columns columns{col::str_num, line_code, c[5], c[7]};
    // Column 7 of lines 910 and 911; the lines.
    const std::pair<std::array<const char*, 2>, std::vector<std::string>> cases[] = {
        {{"100", "150"}, {"900|50|150", "910|50|150", "911|0|150", "920|0|0"}},
        {{"200", "150"}, {"900|50|200", "910|50|200", "911|0|150", "920|0|0"}},
        {{"-300", "150"}, {"900|50|-300", "910|50|-300", "911|0|150", "920|0|0"}},
    };
    for (const auto& [own, lines] : cases) {
        store(u"k_128", school, columns,
              {"9100000|910|0|" + std::string(own[0]), "9110000|911|50|" + std::string(own[1])});
        EXPECT_THAT(lines_of(open("0503128_3")->rows(), {line_code, c[5], c[7]}), testing::ElementsAreArray(lines))
            << own[0];
    }
}

TEST_F(Form128, EveryPartPrintsTheWholeForm) {
    set_option(u"templ28", voc_itog, true);
    save_all_parts();
    const Columns shown{col::schem_str, col::kod, c[4], c[7]};
    const auto printed = [&](const char* part) {
        const auto report = open(part);
        return lines_of(report->print_proc(report->rows()).tables.front(), shown);
    };
    const Lines whole = printed("0503128_r");
    EXPECT_EQ(whole.front(), "200||130|100");
    EXPECT_EQ(whole.back(), "999||1137|405");
    EXPECT_EQ(printed("0503128_i"), whole);
    EXPECT_EQ(printed("0503128_3"), whole);

    set_option(u"templ28", voc_itog, false);
    const auto sources = open("0503128_i");
    const Table without_totals = sources->print_proc(details_of(*sources)).tables.front();
    EXPECT_TRUE(is_detail(without_totals.front()));
    EXPECT_EQ(lines_of(without_totals, shown).back(), whole.back());

    set_option(u"templ28", voc_pol4, false);
    EXPECT_EQ(printed("0503128_3").back(), "999||0|405");
    const auto empty = open("0503128_r", library);
    EXPECT_TRUE(empty->print_proc(empty->rows()).tables.front().empty());
}

// The print reads part 3 as saved, where a row without a line code may have been left by an earlier version: it
// stands on no line of the form, so it is neither printed nor counted in line 999.
TEST_F(Form128, APrintedPartThreeLeavesOutRowsWithoutALineCode) {
    store(u"kras_128", school, expense, {article + "244|100|90|0|80"});
    store(u"k_128", school, following + Columns{col::calc_mark},
          {"9100000|910|1000|300|F", "9000000||50|50|T", "9000000| 00|7|7|T"});
    const auto report = open("0503128_r");
    const Lines printed = lines_of(report->print_proc(report->rows()).tables.front(), {col::schem_str, c[4], c[7]});
    Lines following_years;
    std::ranges::copy_if(printed, std::back_inserter(following_years),
                         [](const std::string& line) { return line.starts_with('9') || line.starts_with('|'); });
    EXPECT_THAT(following_years, ElementsAre("910|1000|300", "999|100|80"));
}

// The grid that hides the total lines hides the open part's totals from the print, but not from line 999.
TEST_F(Form128, LineNineHundredNinetyNineCountsTheTotalsThatTheGridHides) {
    save_all_parts();
    store(u"bras_128", school, expense, {article + "111|100|90", article + "119|30|30"});
    for (const char* form : {"0503128_r", "0503128b", "0503128_3"}) {
        const auto report = open(form);
        const Table whole = report->print_proc(report->rows()).tables.front();
        const Table printed = report->print_proc(details_of(*report)).tables.front();
        EXPECT_EQ(printed.size(), whole.size() - report->rows().count(is_total)) << form;
        // Columns 4 and 5: the expenses' 130 and 120, the sources' 7 and 0, and 1 000 and 0 of part 3.
        EXPECT_EQ(lines_of(printed, {col::schem_str, c[4], c[5]}).back(), "999|1137|120") << form;
    }
}

// Column 4 that is not published counts for nothing: part 1 of a report of appropriations alone prints as a form
// without figures, part 3 prints its lines whatever they hold.
TEST_F(Form128, AppropriationsThatAreNotPublishedAreNoFigures) {
    store(u"kras_128", school, expense, {article + "244|100"});
    const auto printed = [&](const char* part) {
        const auto report = open(part);
        return report->print_proc(report->rows()).tables.front().size();
    };
    // The total and the code; the scheme's line of sources and its four of part 3; line 999.
    EXPECT_EQ(printed("0503128_r"), 8u);
    set_option(u"templ28", voc_pol4, false);
    EXPECT_EQ(printed("0503128_r"), 0u);
    EXPECT_GT(printed("0503128_3"), 0u);
}

// The total line of expenses has no code to replace; a code that the report has already is not taken twice.
TEST_F(Form128, ADoubleClickReplacesTheCodeOfAnExpenseOnlyByANewOne) {
    put(u"ras_cl", expense_code_parts, {"901|0104|0110100001|244", "901|0104|0110100001|851"});
    store(u"kras_128", school, expense, {article + "244|100|90", article + "852|5|5"});
    const auto report = open("0503128_r");
    const auto row_of = [&](const char* kind) { return report->rows().find(equals(col::vid, kind))->index(); };
    const auto offered = [&](const char* kind) {
        return rows_of(folder().structure(u"ras_cl"), expense_code_parts, {article + kind});
    };

    report->replace_code(report->rows().find(is_total)->index(), col::cst);
    EXPECT_TRUE(dialogs.pick_requests.empty());

    dialogs.will_pick(offered("244"));
    EXPECT_EQ(report->replace_code(row_of("852"), col::vid).messages.at(0).text, "Код существует в отчете.");

    dialogs.will_pick(offered("851"));
    dialogs.will_answer("Заменить код?", Answer::no);
    report->replace_code(row_of("852"), col::vid);
    dialogs.will_pick(offered("851"));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(row_of("852"), col::vid);
    report->total();
    EXPECT_THAT(lines_of(details_of(*report), {col::vid, c[4]}), ElementsAre("244|100", "851|5"));
}

TEST_F(Form128, ADoubleClickOnTheTotalOfSourcesAddsCodes) {
    save_all_parts();
    const auto report = open("0503128_i");
    const std::size_t before = details_of(*report).size();
    dialogs.will_pick(folder().read(u"ist_fin").filter(equals(col::kod, "00001020000050000710")));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->replace_code(report->rows().find(is_total)->index(), col::kod);
    EXPECT_EQ(details_of(*report).size(), before + 1);
}

TEST_F(Form128, TheExportedControlLineSumsThisExportsParts) {
    save_all_parts();
    KeysystemsExport run{{.vvv_adm = true, .vvv_itog = true}};
    const auto prepare = [&](const char* part) {
        const auto report = open(part, school, Caller::exporting);
        Table table = keysystems_layout(*report, export_table(*report), run);
        run.other_tables[report->form().ei_alias] = table;
        return table;
    };
    EXPECT_THAT(lines_of(prepare("0503128_r"), {col::ved, col::rasd, col::vid, c[7]}),
                ElementsAre("901|0104|000|100", "901|0104|100|100", "901|0104|110|100", "901|0104|111|80",
                            "901|0104|119|20", "901|9600|000|100"));
    const Columns control{line_code, col::inn, c[7]};
    EXPECT_THAT(lines_of(run.other_tables.at("f128_3"), control), ElementsAre("999|7700000001|100"));

    run.flags.vvv_itog = false;
    prepare("0503128_i");
    EXPECT_THAT(lines_of(prepare("0503128_3"), control),
                ElementsAre("900|7700000001|300", "910|7700000001|300", "911|7700000001|200", "999|7700000001|405"));
}

// A scheme that drops the article and the kind leaves lines of the kind "000", which have no totals of kinds: each
// would be the line itself once more.
TEST_F(Form128, LinesWithoutAKindGoToKeysystemsOnce) {
    store(u"kras_128", school, expense, {"901|0104|0000000000|000|100|90|0|80"});
    ASSERT_TRUE(open("0503128_r")->save_click().done);
    KeysystemsExport run{{.vvv_itog = true}};
    const auto report = open("0503128_r", school, Caller::exporting);
    EXPECT_THAT(lines_of(keysystems_layout(*report, export_table(*report), run), {col::ved, col::rasd, col::vid, c[7]}),
                ElementsAre("901|0104|000|80", "901|9600|000|80"));
}

// Keysystems wants the totals of kinds: of the first digit, of the first two when the third is not zero, and of the
// article.
TEST_F(Form128, KeysystemsTakesTheTotalsOfEachKindThatHasParts) {
    const std::string other = "901|0104|0110100002|";
    store(u"kras_128", school, expense,
          {article + "111|100|90|0|80", article + "119|30|30|0|20", other + "240|9|9|0|5"});
    ASSERT_TRUE(open("0503128_r")->save_click().done);
    KeysystemsExport run{{.vvv_adm = true, .vvv_itog = true}};
    const auto report = open("0503128_r", school, Caller::exporting);
    EXPECT_THAT(lines_of(keysystems_layout(*report, export_table(*report), run), {col::rasd, col::cst, col::vid, c[7]}),
                ElementsAre("0104|0110100001|000|100", "0104|0110100001|100|100", "0104|0110100001|110|100",
                            "0104|0110100001|111|80", "0104|0110100001|119|20", "0104|0110100002|000|5",
                            "0104|0110100002|200|5", "0104|0110100002|240|5", "9600|0000000000|000|105"));
}

TEST_F(Form128, GroupingBoxesActInAConsolidationOnly) {
    store(u"kras_128", school, expense, {article + "244|100|90"});
    store(u"kras_128", library, expense, {article + "244|10|9"});
    EXPECT_EQ(consolidated("0503128_r").rows.size(), 2u);
    EXPECT_GT(consolidated("0503128_r", {.options = {.levels = {.conditions = true}}}).rows.size(), 2u);
    EXPECT_EQ(open("0503128_r")->rows().size(), 2u);
}

// The consolidation by month reads every month saved, and totals each.
TEST_F(Form128, ByMonthEachMonthSavedHasItsTotal) {
    store(u"kras_128", school, expense, {article + "244|100|90|1|80"});
    store(u"kras_128", school, expense, {article + "244|100|90|1|85"}, 6);
    store(u"kras_128", library, expense, {article + "111|10|9|0|8"}, 6);
    const Consolidation by_month = consolidated("0503128_r", {Layout::by_month, c[7]});
    Columns shown{col::vid};
    for (const ReportColumn& column : by_month.columns) {
        if (column.is_amount) shown.push_back(column.field);
    }
    EXPECT_THAT(lines_of(by_month.rows, shown), ElementsAre("|80|93", "111|0|8", "244|80|85"));
}

TEST_F(Form128, ImportedRowsFindTheirLines) {
    const auto expenses = open("0503128_r", school, Caller::importing);
    expenses->take_imported(rows_of(expenses->rows().structure(), expense_code_parts + Columns{col::schem_str},
                                    {"|0104|0110100001|244", "901|xxxx|011010000|2x4|200", "901|0104|0110100001|240",
                                     "901|0104|0110100001|x244"}),
                            {});
    // A part with an "x" is no code, even where the digits left are as many as a code has.
    EXPECT_THAT(lines_of(expenses->rows(), expense_code_parts + Columns{col::str_num, col::calc_mark}),
                ElementsAre("000|0104|0110100001|244|2000001|F", "901||||2000000|T", article + "240|2000001|T",
                            "901|0104|0110100001||2000001|F"));

    // Криста writes the sources without their administrator; a code that the classifier lacks has no line and name.
    const auto sources = open("0503128_i", school, Caller::importing);
    const Table sent = table_of({integer_field(col::str_num), integer_field(col::ved), text_field(col::kod, 17),
                                 amount_field(c[4]), logical_field(col::calc_mark)},
                                {"520|901|01020000050000810|5|F", "520|1|01020000059999810|7|F", "500|901||12|T"});
    EXPECT_THAT(lines_of(from_krista(*sources, sent), {col::schem_str, col::kod, col::str_num, col::k_name, c[4]}),
                ElementsAre("520|" + repaid +
                                "|5200110|Погашение бюджетами муниципальных районов кредитов от "
                                "кредитных организаций в валюте Российской Федерации|5",
                            "520|00101020000059999810|0||7"));

    const auto years = open("0503128_3", school, Caller::importing);
    const Table read = table_of({integer_field(col::str_num), amount_field(c[7])}, {"920|5", "930|7"});
    years->take_imported(from_krista(*years, read), {ImportSource::krista});
    years->total();
    EXPECT_THAT(lines_of(years->rows(), {c[7]}), ElementsAre("5", "0", "0", "5"));
}

// A line whose code lacks a part is not saved, so the saved total does not count it either.
TEST_F(Form128, TheSavedTotalIsTheSumOfTheSavedLines) {
    store(u"kras_128", school, expense, {article + "244|100|90|1|80", "901|0104|0110100001||50|40|0|30"});
    const auto report = open("0503128_r");
    ASSERT_TRUE(report->save_click().done);
    const Columns shown = Columns{col::vid, col::str_num, col::calc_mark, c[4], c[7]};
    EXPECT_THAT(lines_of(stored(u"kras_128"), shown), ElementsAre("|2000000|T|100|80", "244|2000001|F|100|80"));
    EXPECT_THAT(lines_of(report->rows(), shown), ElementsAre("|2000000|T|100|80", "244|2000001|F|100|80"));
}

}  // namespace
}  // namespace zelmina
