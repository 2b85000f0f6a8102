// 0503738's sources of financing and obligations of the following years: from postings, by the members, their totals
// and line 999 of the export; and the monetary obligations of its expenses, weighed by the marks of the scheme or
// taken from 0503769.

#include "calc/postings/posting_fields.h"
#include "reports/institutions/institutions_test.h"

namespace zelmina {
namespace {

using namespace post;
using col::c;

const Columns amounts{c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]};
const Columns source_columns{col::kod, c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]};
const Columns line_columns{ColumnName(u"str_voc"), c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]};

class Form738Sections : public InstitutionsTest {
protected:
    // Column 8 of the expenses reads the group 302 only by a marked rule: credits add, debits take away.
    void read_302_by_marked_rule(const QString& rule) {
        const RowTest expenses = equals(col::rasdel, 2);
        set_option(u"templ738", ColumnName(u"chet8"), QString("302"), expenses);
        set_option(u"templ738", ColumnName(u"kk8"), 0, expenses);
        set_option(u"templ738", ColumnName(u"kk81"), 1, expenses);
        set_option(u"templ738", ColumnName(u"dd81"), -1, expenses);
        set_option(u"templ738", ColumnName(u"usl81"), rule, expenses);
    }
};

TEST_F(Form738Sections, SourcesFromPostingsByTheirCodes) {
    const std::string bonds = "01060100000000520", share = "01060100000000530", cash = "01050201000000510";
    post_entries(
        {nd, nk, gsum, prik, adm, ist, adm1, ist1, col::inn},
        {
            std::string("450410530|450610530|600|33|901|") + share + "|901|" + share + "|7700000001",  // the plan,
            "450610530|450211530|500|33|901|" + share + "|901|" + share + "|7700000001",               // taken,
            "450211530|450212530|500|33|901|" + share + "|901|" + share + "|7700000001",               // monetary,
            "421531530|420111610|300|33|901|" + share + "|901|" + share + "|7700000001",               // paid;
            // another source's plan,
            "450410520|450610520|40|33|901|" + bonds + "|901|" + bonds + "|7700000001",
            // and money moved between accounts, which is no payment.
            "450410510|450610510|70|33|901|" + cash + "|901|" + cash + "|7700000001",
        });
    const auto report = open("0503738_2");
    report->calculate().show(dialogs);
    // Without the scheme's administrators, a source is its KOSGU.
    EXPECT_THAT(lines_of(report->rows(), source_columns),
                ElementsAre("|640|0|500|0|500|300|200|200", "00000000000000000520|40|0|0|0|0|0|0|0",
                            "00000000000000000530|600|0|500|0|500|300|200|200"));
    EXPECT_EQ(report->rows()[2][col::k_name], "Увеличение стоимости акций и иных финансовых инструментов");
    EXPECT_EQ(report->rows()[0][col::schem_str].trimmed(), "520");

    set_scheme_options(u"templ738", "voc_adm");
    const auto kept = open("0503738_2");
    kept->calculate();
    EXPECT_EQ(kept->rows()[1][col::kod], "90100000000000000520");
}

// The money coming into the accounts is told by the KOSGU that ends a source's code, not by the digits 510 wherever
// they stand: the administrator 951 followed by zeros keeps its sources, from postings as from the saved form.
TEST_F(Form738Sections, AnAdministratorWithTheDigits510KeepsItsSources) {
    set_scheme_options(u"templ738", "voc_adm");
    const std::string bonds = "01060100000000520", cash = "01050201000000510";
    post_entries({nd, nk, gsum, prik, adm, ist, adm1, ist1, col::inn},
                 {"450410520|450610520|40|33|951|" + bonds + "|951|" + bonds + "|7700000001",
                  "450410510|450610510|70|33|951|" + cash + "|951|" + cash + "|7700000001"});
    const auto calculated = open("0503738_2");
    calculated->calculate();
    EXPECT_THAT(lines_of(calculated->rows(), {col::kod, c[4]}), ElementsAre("|40", "95100000000000000520|40"));
}

TEST_F(Form738Sections, TheSavedSourcesOfAnAdministratorWithTheDigits510AreKept) {
    set_scheme_options(u"templ738", "voc_adm");
    store(u"kist_738", school, {col::kod, c[5], c[6]}, {"95100000000000000530|80|70", "95100000000000000510|9|9"});
    const auto report = open("0503738_2");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::kod, c[5], c[6]}), ElementsAre("|80|70", "95100000000000000530|80|70"));
}

// Postings of the month that no rule of the section takes calculate nothing: what an earlier calculation left goes,
// and the calculation is not said to be done.
TEST_F(Form738Sections, PostingsThatGiveNoSourceAreNotSaidToBeCalculated) {
    store(u"kist_738", school, {col::kod, c[4], c[6]}, {"00000000000000000530|100|80"});
    const std::string cash = "01050201000000510";
    post_entries({nd, nk, gsum, prik, adm, ist, adm1, ist1, col::inn},
                 {"450410510|450610510|70|33|901|" + cash + "|901|" + cash + "|7700000001"});
    const auto report = open("0503738_2");
    ASSERT_FALSE(report->rows().empty());
    report->calculate().show(dialogs);
    EXPECT_TRUE(report->rows().empty());
    EXPECT_THAT(dialogs.messages, testing::Contains(testing::HasSubstr("Для расчёта нет данных")));
    EXPECT_THAT(dialogs.notices, testing::Not(testing::Contains(testing::HasSubstr("Выполнен расчёт"))));
}

// A turnover file without a posting of the organisation in the month calculates nothing: each section keeps what
// it holds, and the calculation is not said to be done.
TEST_F(Form738Sections, AMonthWithoutTheOrganisationsPostingsKeepsEachSection) {
    post_entries({nd, nk, gsum, prik, adm, ist, adm1, ist1, col::inn},
                 {"450410530|450610530|600|33|901|01060100000000530|901|01060100000000530|7700000009"});
    const auto empty = open("0503738_2");
    empty->calculate().show(dialogs);
    EXPECT_TRUE(empty->rows().empty());
    EXPECT_THAT(dialogs.messages, testing::Contains(testing::HasSubstr("Для расчёта нет данных")));

    store(u"kras_738", school, {col::eco_st, c[4]}, {"226|100"});
    store(u"kist_738", school, {col::kod, c[4]}, {"00000000000000000530|100"});
    store(u"k_738", school, {col::str_num, c[4]}, {"9100000|100"});
    for (const QString form : {"0503738_1", "0503738_2", "0503738_3"}) {
        SCOPED_TRACE(form.toStdString());
        const auto report = open(form);
        const Table before = report->rows();
        dialogs.notices.clear();
        report->calculate().show(dialogs);
        EXPECT_EQ(lines_of(report->rows(), {c[4]}), lines_of(before, {c[4]}));
        EXPECT_THAT(dialogs.notices, testing::Not(testing::Contains(testing::HasSubstr("выполнен"))));
    }
}

TEST_F(Form738Sections, SourcesAreToldApartByCodeNotByName) {
    store(u"kist_738", school, {col::kod, col::k_name, c[4], c[6], c[9]},
          {"00000000000000000530|Вложения|100|80|50", "00000000000000000540|Вложения|10|0|0",
           // A row whose code is blank leaves.
           "|Вложения|5|0|0"});
    EXPECT_THAT(lines_of(open("0503738_2")->rows(), source_columns),
                ElementsAre("|110|0|80|0|0|50|30|-50", "00000000000000000530|100|0|80|0|0|50|30|-50",
                            "00000000000000000540|10|0|0|0|0|0|0|0"));
}

// The total's code is blank: a double click on it adds sources and leaves the total a total.
TEST_F(Form738Sections, ADoubleClickOnABlankCodeAddsSources) {
    store(u"kist_738", school, {col::kod, c[4]}, {"00000000000000000530|100"});
    const auto report = open("0503738_2");
    ASSERT_TRUE(report->rows()[0][col::calc_mark]);
    dialogs.will_pick(table_of({text_field(col::kod, 20), text_field(col::k_name, 50), integer_field(col::str_num)},
                               {"00000000000000000520|Облигации|0"}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->replace_code(0, col::kod);
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::kod, c[4], col::calc_mark}),
                ElementsAre("|100|T", "00000000000000000520|0|F", "00000000000000000530|100|F"));
}

// The sources have one picker, of their codes: "Создать отчет" opens it on an empty report, and the dictionary's
// button on whatever column the user is.
TEST_F(Form738Sections, ANewReportAndTheDictionaryButtonPickSourcesOnAnyColumn) {
    const auto offered = [](const std::string& code) {
        return table_of({text_field(col::kod, 20), text_field(col::k_name, 50), integer_field(col::str_num)},
                        {code + "|Источник|0"});
    };
    const auto report = open("0503738_2");
    dialogs.will_pick(offered("00000000000000000530"));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->create();
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    EXPECT_EQ(dialogs.pick_requests[0].form_voc, "FVoc_Ist");
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::calc_mark}), ElementsAre("|T", "00000000000000000530|F"));

    dialogs.will_pick(offered("00000000000000000520"));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->add_codes(1, c[6]);
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::calc_mark}),
                ElementsAre("|T", "00000000000000000520|F", "00000000000000000530|F"));
}

TEST_F(Form738Sections, TheConsolidationTakesPlanAndExecutionFrom0503737) {
    store(u"kist_738", school, {col::kod, c[4], c[6], c[9]},
          {"00000000000000000530|100|80|50", "00000000000000000510|7|7|7"});
    store(u"kist_738", library, {col::kod, c[4], c[6], c[9]}, {"00000000000000000530|20|10|5"});
    EXPECT_THAT(lines_of(details_of(*[&] {
                             auto report = open("0503738_2", chief);
                             report->calculate();
                             return report;
                         }()),
                         source_columns),
                ElementsAre("00000000000000000530|120|0|90|0|0|55|35|-55"));

    // From 0503737 only the kinds of sources that make obligations, and only the plan and its execution.
    set_scheme_options(u"templ738", "voc_137");
    store(u"k_737", chief, {col::rasdel, ColumnName(u"str_kod"), c[4], c[9], col::calc_mark},
          {"3|530|300|200|F", "3|520|1|1|F"});
    auto report = open("0503738_2", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), source_columns),
                ElementsAre("00000000000000000530|300|0|90|0|0|200|-110|-200"));
}

// Without a turnover file the obligations stay as saved and 0503737 gives the plan and what was paid. 0503737 shows
// the repayment of borrowings (810) negated, as its scheme's line says; here it is an obligation paid, so positive.
TEST_F(Form738Sections, WithoutPostingsSourcesTakeWhat0503737ShowsPaidAsPaid) {
    store(u"kist_738", library, {col::kod, c[6], c[8]}, {"00000000000000000810|50|50"});
    store(u"k_737", library, {col::rasdel, ColumnName(u"str_kod"), c[4], c[9], col::calc_mark},
          {"3|810|0|-50|F", "3|530|300|200|F"});
    auto report = open("0503738_2", library);
    report->calculate();
    EXPECT_THAT(
        lines_of(details_of(*report), source_columns),
        ElementsAre("00000000000000000530|300|0|0|0|0|200|-200|-200", "00000000000000000810|0|0|50|0|50|50|0|0"));
}

// The plan of a source is the estimate's, on the lines of 0503737's internal sources as in 0503738: the purchase of
// bonds planned at 60 000.00 and half paid shows its plan and its payment on line 522, negated as what goes out, and
// both reach lines 520 and 500; 0503738 shows the same plan and payment as an obligation of a source.
TEST_F(Form738Sections, ThePlanOfASourceStandsIn0503737AsIn0503738) {
    const std::string bonds = "01060100000000520";
    post_entries({nd, nk, gsum, prik, adm, ist, adm1, ist1, col::inn},
                 {"450410520|450610520|60000|33|901|" + bonds + "|901|" + bonds + "|7700000001",
                  "421521520|420111610|30000|33|901|" + bonds + "|||7700000001"});
    const auto plan = open("0503737");
    plan->calculate();
    const IntColumn calculation_line{u"str_num1"};
    const Table internal =
        plan->rows().filter([&](ConstRow row) { return row[col::rasdel] == 3 && row[calculation_line] <= 529; });
    EXPECT_THAT(
        lines_of(internal, {calculation_line, c[4], c[5], c[9], c[10], col::id}),
        ElementsAre("500|-60000|-30000|-30000|0|0", "520|-60000|-30000|-30000|0|0", "522|-60000|-30000|-30000|0|0",
                    "523|0|0|0|0|0", "524|0|0|0|0|0", "525|0|0|0|0|0", "528|0|0|0|0|0", "529|0|0|0|0|0"));

    const auto obligations = open("0503738_2");
    obligations->calculate();
    EXPECT_THAT(lines_of(details_of(*obligations), {col::kod, c[4], c[9]}),
                ElementsAre("00000000000000000520|60000|30000"));
}

// The budget's consolidation keeps its members' administrators, while its own 0503737 knows none: the same kind of
// source stands twice.
TEST_F(Form738Sections, TheBudgetsConsolidationKeepsTheMembersAdministratorApartFrom0503737) {
    consolidate_as_budget();
    context.settings.qmembud.ved_bud = "902";
    context.rebuild_forms();
    set_scheme_options(u"templ738", "voc_adm voc_137");
    store(u"kist_738", school, {col::kod, c[4], c[6], c[9]}, {"90100000000000000530|100|80|50"});
    store(u"k_737", chief, {col::rasdel, ColumnName(u"str_kod"), c[4], c[9], col::calc_mark}, {"3|530|300|200|F"});
    auto report = open("0503738_2", chief);
    report->calculate();
    EXPECT_THAT(
        lines_of(details_of(*report), source_columns),
        ElementsAre("00000000000000000530|300|0|0|0|0|200|-200|-200", "90100000000000000530|0|0|80|0|0|0|80|0"));
}

// A line marked ">=" that is no total keeps, column by column, what was typed where it is larger than its parts.
TEST_F(Form738Sections, AGreaterSignKeepsTheLargerOfTypedAndParts) {
    set_option(u"templ738", col::znak, QString(">="), equals(col::str_num, 9000000));
    set_option(u"templ738", col::calc_mark, false, equals(col::str_num, 9000000));
    const std::pair<std::string, std::string> cases[] = {
        {"2000", "2000|60"}, {"500", "1025|60"}, {"-2000", "-2000|60"}};
    for (const auto& [typed, kept] : cases) {
        SCOPED_TRACE(typed);
        store(u"k_738", school, {col::str_num, c[4], c[6]},
              {"9000000|" + typed + "|0", "9100000|1000|60", "9200000|25|0"});
        EXPECT_THAT(lines_of(open("0503738_3")->rows().filter(equals(col::str_num, 9000000)), {c[4], c[6]}),
                    ElementsAre(kept));
    }
}

// Without a turnover file an institution's obligations of the following years stay as they were typed.
TEST_F(Form738Sections, WithoutATurnoverFileTheFollowingYearsStayAsTyped) {
    store(u"k_738", school, {col::str_num, c[4], c[6]}, {"9100000|1000|60", "9200000|25|0"});
    const auto report = open("0503738_3");
    const Outcome outcome = report->calculate();
    outcome.show(dialogs);
    EXPECT_THAT(lines_of(report->rows(), {ColumnName(u"str_voc"), c[4], c[6]}),
                ElementsAre("900|1025|60", "910|1000|60", "911|0|0", "920|25|0"));
    EXPECT_THAT(dialogs.messages, testing::IsEmpty());
}

TEST_F(Form738Sections, FollowingYearsFromPostingsOnTheLinesOfTheScheme) {
    const std::string share = "01060100000000530";
    post_entries({nd, nk, gsum, prik, rasdr, rasdr1, ist, ist1, col::inn},
                 {
                     "450420226|450620226|1000|33|0801|0801|||7700000001",                  // next year's plan,
                     "450620226|450227226|180|33|0801|0801|||7700000001",                   // a tender,
                     "450227226|450221226|175|33|0801|0801|||7700000001",                   // won below its price,
                     "450227226|450620226|5|33|0801|0801|||7700000001",                     // whose saving returns;
                     "450620211|450229211|40|33|0801|0801|||7700000001",                    // a deferred obligation,
                     "450420530|450620530|25|33|||" + share + "|" + share + "|7700000001",  // a source's plan,
                     // and what has no section code is no expense.
                     "450420226|450620226|3|33||0801|||7700000001",
                 });
    // A condition of the scheme's lines, with the accountant's note after "&&", that every posting meets.
    set_option(u"templ738", ColumnName(u"usl4"), QString("SUBSTR(nk,1,1)='4' && План следующего года"),
               [](ConstRow line) { return line[col::rasdel] >= 4; });
    const auto report = open("0503738_3");
    report->calculate().show(dialogs);
    // Line 910 also counts the deferred obligations that 911 shows; 900 adds up 910 and 920.
    EXPECT_THAT(lines_of(report->rows(), line_columns),
                ElementsAre("900|1025|180|215|175|0|0|215|0", "910|1000|180|215|175|0|0|215|0", "911|0|0|40|0|0|0|40|0",
                            "920|25|0|0|0|0|0|0|0"));

    // What a mask closes is nothing, whatever was typed.
    report->edit(2, c[4], Decimal(70));
    report->total();
    EXPECT_EQ(report->rows()[2][c[4]], 0);
}

// A rule's postings are summed per mark of the following years before its condition is asked, and the last posting
// of each sum answers for all of it: the plan of 504 20 and 504 30 stands or falls with the account of the last.
TEST_F(Form738Sections, AFollowingYearsConditionTakesOrDropsTheWholeSumOfItsRule) {
    set_option(u"templ738", ColumnName(u"usl4"), QString("SUBSTR(nk,2,5)='50620'"),
               [](ConstRow line) { return line[col::rasdel] >= 4; });
    const std::string to_50620 = "450420226|450620226|1000|33|0801|0801|",
                      to_50630 = "450430226|450630226|300|33|0801|0801|";
    struct Case {
        const char* what;
        Lines postings;
        const char* plan;  // of line 910; none where nothing was found
    };
    const Case cases[] = {
        {"the last posting fails", {to_50620 + "|7700000001", to_50630 + "|7700000001"}, "none"},
        {"the last posting holds", {to_50630 + "|7700000001", to_50620 + "|7700000001"}, "1300"},
        {"a posting of the following years is a sum of its own",
         {to_50620 + "|7700000001", to_50630 + "1|7700000001"},
         "1000"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        post_entries({nd, nk, gsum, prik, rasdr, rasdr1, bo_next, col::inn}, test.postings);
        const auto report = open("0503738_3");
        report->calculate().show(dialogs);
        const auto line = report->rows().find([](ConstRow row) { return row[TextColumn(u"str_voc")] == u"910"; });
        EXPECT_EQ(line ? (*line)[c[4]].to_string().toStdString() : "none", test.plan);
    }
}

TEST_F(Form738Sections, TheExportedControlLineAddsUpTheThreeSectionsOfTheSameExport) {
    store(u"k_738", school, {col::str_num, c[4], c[6]}, {"9100000|100|60", "9110000|0|20", "9200000|5|0"});
    auto report = open("0503738_3");
    // As the export writes them: with the organisation's INN and kind of support.
    const auto exported_rows = [](Table rows) {
        rows.add_columns({text_field(col::inn, 20), text_field(col::plat_mark, 20)});
        rows.fill(col::inn, QString("7700000001"));
        rows.fill(col::plat_mark, QString("ГМЗ"));
        rows.fill(col::month_n, 3);
        return rows;
    };
    Table expenses = exported_rows(export_table(*report));
    expenses.erase_if([](ConstRow row) { return row.index() > 0; });
    expenses.update([](ConstRow) { return true; },
                    [](Row row) {
                        for (const ColumnName& amount : amounts) row.set(amount, Decimal(0));
                        row.set(c[4], Decimal(1000));
                        row.set(col::calc_mark, false);
                    });
    KeysystemsExport run;
    run.other_tables["f738_r"] = expenses;

    const Table exported = run_steps(hooks_of(*report).keysystems_steps(), exported_rows(export_table(*report)), run);
    const auto control =
        exported.find([](ConstRow row) { return row.value(ColumnName(u"str_voc")).to_string() == "999"; });
    ASSERT_TRUE(control.has_value());
    // The total of the following years, without line 911 a second time, and the expenses.
    EXPECT_EQ((*control)[c[4]], 1105);
    EXPECT_EQ((*control)[c[6]], 60);
}

TEST_F(Form738Sections, ExpensesFromPostingsByTheRulesOfTheirColumns) {
    const Columns columns{nd, nk, gsum, prik, cstv, cstv1, bo_next, col::inn};
    struct Case {
        const char* what;
        std::string posting;
        bool from_0503737;
        Lines details;  // vid|c4|c5|c6|c7|c8|c9
    };
    const Case cases[] = {
        {"the plan", "450410226|450610226|1000|33|244|244||7700000001", false, {"244|1000|0|0|0|0|0"}},
        // A payment takes the codes of the side that is not the money's, weighed 1 on the credit, -1 on the debit.
        {"a payment", "430226226|420111610|300|33|244|111||7700000001", false, {"244|0|0|0|0|0|300"}},
        {"a refund", "420111610|430226226|50|33|111|244||7700000001", false, {"244|0|0|0|0|0|-50"}},
        {"a monetary obligation", "450211226|450212226|200|33|244|244||7700000001", false, {"244|0|0|0|0|200|0"}},
        // An obligation of the following years is no monetary obligation of this one.
        {"of next year", "450211226|450212226|200|33|244|244|1|7700000001", false, {}},
        // Settlements between the accounts of one institution are no execution of its plan.
        {"against 304 06", "450410226|430406226|1000|33|244|244||7700000001", false, {}},
        // A kind that 0503737 does not plan.
        {"an unplanned kind", "450410226|450610226|1000|33|999|999||7700000001", false, {}},
        // From 0503737, whatever the postings say.
        {"from 0503737", "450410226|450610226|1000|33|244|244||7700000001", true, {"244|50|0|0|0|20|20"}},
    };
    store(u"k_737", school, {col::rasdel, ColumnName(u"str_kod"), c[4], c[9], col::calc_mark}, {"2|244|50|20|F"});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        if (test.from_0503737) set_scheme_options(u"templ738", "voc_137");
        post_entries(columns, {test.posting});
        const auto report = open("0503738_1");
        report->calculate();
        EXPECT_THAT(lines_of(details_of(*report), {col::vid, c[4], c[5], c[6], c[7], c[8], c[9]}),
                    testing::ElementsAreArray(test.details));
    }
}

// The school's own income is kept under either instruction. A month whose postings all carry instruction 191 has
// postings that no rule reads: a second calculation empties the expenses that the first found, and says that there
// was nothing to calculate.
TEST_F(Form738Sections, AMonthOfInstruction191AloneEmptiesTheExpenses) {
    const Columns columns{nd, nk, gsum, prik, cstv, cstv1, col::inn};
    post_entries(columns, {"250410226|250610226|1000|33|244|244|7700000001"});
    const auto report = open("0503738_1", own_income);
    report->calculate();
    ASSERT_THAT(lines_of(details_of(*report), {col::vid, c[4]}), ElementsAre("244|1000"));

    post_entries(columns, {"250410226|250610226|1000|191|244|244|7700000001"});
    dialogs.messages.clear();
    report->calculate().show(dialogs);
    EXPECT_TRUE(report->rows().empty());
    EXPECT_THAT(dialogs.messages, testing::Contains(testing::HasSubstr("Для расчёта нет данных")));
}

// Sources and following years read what the institution posts under instruction 33n alone: a month whose postings
// of its own income all carry 191 leaves neither an earlier calculation's rows.
TEST_F(Form738Sections, AMonthOfInstruction191AloneEmptiesSourcesAndFollowingYears) {
    const std::string share = "01060100000000530";
    const Columns columns{nd, nk, gsum, prik, adm, ist, adm1, ist1, rasdr, rasdr1, col::inn};
    const auto entries = [&](const std::string& instruction) {
        return std::vector<std::string>{
            "250410530|250610530|600|" + instruction + "|901|" + share + "|901|" + share + "|||7700000001",
            "250420226|250620226|1000|" + instruction + "|||||0801|0801|7700000001"};
    };
    for (const auto& [form, line] :
         {std::pair{"0503738_2", "00000000000000000530|600"}, std::pair{"0503738_3", "910|1000"}}) {
        SCOPED_TRACE(form);
        post_entries(columns, entries("33"));
        const auto report = open(form, own_income);
        report->calculate();
        const ColumnName key = QString(form) == "0503738_2" ? ColumnName(col::kod) : ColumnName(u"str_voc");
        ASSERT_THAT(lines_of(report->rows(), {key, c[4]}), testing::Contains(line));

        post_entries(columns, entries("191"));
        dialogs.messages.clear();
        report->calculate().show(dialogs);
        EXPECT_THAT(lines_of(report->rows(), {c[4]}), testing::Each(testing::AnyOf("0", "")));
        EXPECT_THAT(dialogs.messages, testing::Contains(testing::HasSubstr("Для расчёта нет данных")));
    }
}

// Column 5 is all that was put to competition and column 7 what of it a contract took on to the obligations taken:
// that part stands in columns 5 and 6 alike, and the plan weighs against it once.
TEST_F(Form738Sections, APlanCoversATenderAndTheContractItGaveOnce) {
    const Columns columns{nd, nk, gsum, prik, cstv, cstv1, col::inn};
    const auto entry = [](const char* debit, const char* credit, const char* amount) {
        return std::string(debit) + "|" + credit + "|" + amount + "|33|244|244|7700000001";
    };
    struct Case {
        const char* what;
        Lines postings;
        const char* detail;  // c4|c5|c6|c7|id
    };
    const Case cases[] = {
        {"won below its price",
         {entry("450410226", "450610226", "200000"), entry("450610226", "450217226", "200000"),
          entry("450217226", "450211226", "184000.50"), entry("450217226", "450610226", "15999.50")},
         "200000|200000|184000.5|184000.5|0"},
        {"partly contracted",
         {entry("450410226", "450610226", "200000"), entry("450610226", "450217226", "200000"),
          entry("450217226", "450211226", "120000")},
         "200000|200000|120000|120000|0"},
        {"a tender above the plan",
         {entry("450410226", "450610226", "150000"), entry("450610226", "450217226", "150000.01")},
         "150000|150000.01|0|0|9"},
        {"a tender beside an obligation taken without one",
         {entry("450410226", "450610226", "200000"), entry("450610226", "450217226", "150000"),
          entry("450610226", "450211226", "50000.01")},
         "200000|150000|50000.01|0|9"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        post_entries(columns, test.postings);
        const auto report = open("0503738_1");
        report->calculate();
        report->total();
        EXPECT_THAT(lines_of(details_of(*report), {c[4], c[5], c[6], c[7], col::id}), ElementsAre(test.detail));
    }
}

// The monetary obligations of kind 244, as "c8|c6".
std::string monetary_of_244(const creport& report) {
    const auto row = report.rows().find([](ConstRow r) { return r[col::vid] == u"244"; });
    return row ? ((*row)[c[8]].to_string() + u'|' + (*row)[c[6]].to_string()).toStdString() : std::string("none");
}

TEST_F(Form738Sections, MarkedRulesWeighTheDebtAtTheStartAgainstItsTurnover) {
    read_302_by_marked_rule(u"## изменение задолженности"_s);
    const Columns columns{nd, nk, gsum, prik, cstv, cstv1, n_org_d, n_org_k, col::inn};
    struct Case {
        const char* turnover;
        const char* monetary;
    };
    // Owed 100 at the start: 300 more accrued is 300 of this year; 100 paid is 100 less than owed.
    for (const Case& test : {Case{"440120226|430226226|300|33|244|244|ООО А|ООО А|7700000001", "300"},
                             Case{"430226226|420111610|100|33|244|244|ООО А|ООО А|7700000001", "-100"}}) {
        SCOPED_TRACE(test.monetary);
        post_entries(columns, {"|430226226|100|33||244||ООО А|7700000001", test.turnover});
        const auto report = open("0503738_1");
        report->calculate().show(dialogs);
        EXPECT_EQ(monetary_of_244(*report), std::string(test.monetary) + "|0");
    }
}

// Debts that grew are taken by their turnovers, each debt on its own: 302 26 of А grew by 100 and 302 25 of Б by 50;
// 302 26 of Б fell by 50 (30 accrued, 80 paid) and stays out, although А's account and Б's name are both among those
// that grew: 150, not 100.
TEST_F(Form738Sections, AGrowingDebtIsTakenWholeAndNoOtherWithIt) {
    read_302_by_marked_rule(u"?? рост задолженности"_s);
    post_entries({nd, nk, gsum, prik, cstv, cstv1, n_org_d, n_org_k, col::inn},
                 {"440120226|430226226|100|33|244|244|ООО А|ООО А|7700000001",
                  "440120225|430225225|50|33|244|244|ООО Б|ООО Б|7700000001",
                  "440120226|430226226|30|33|244|244|ООО Б|ООО Б|7700000001",
                  "430226226|420111610|80|33|244|244|ООО Б|ООО Б|7700000001"});
    const auto report = open("0503738_1");
    report->calculate().show(dialogs);
    EXPECT_EQ(monetary_of_244(*report), "150|0");
}

TEST_F(Form738Sections, MonetaryObligationsFrom0503769LessThoseOfTheFollowingYears) {
    set_scheme_options(u"templ738", "voc_769");
    store(u"g_769", school, {ColumnName(u"dk"), ColumnName(u"rasdell"), col::kod, ColumnName(u"kodbk"), c[9]},
          {"к|2|430226000|90108010220100590244|500",
           // Settlements with the founder are no obligations.
           "к|2|440110000|90108010220100590244|70"});
    // What was paid, and an accrual that falls on next year.
    post_entries({nd, nk, gsum, prik, cstv, cstv1, bo_next, col::inn},
                 {"430226226|420111610|100|33|244|244||7700000001", "440120226|430226226|40|33|244|244|1|7700000001"});
    const auto report = open("0503738_1", school);
    report->calculate().show(dialogs);
    // 500 owed at the end, less the 40 of next year, and the 100 paid.
    EXPECT_EQ(monetary_of_244(*report), "560|0");
}

TEST_F(Form738Sections, WithoutPostingsTheMonetaryObligationsAreTheDebtsAndThePaid) {
    store(u"k_737", library, {col::rasdel, ColumnName(u"str_kod"), c[4], c[9], col::calc_mark}, {"2|244|1000|300|F"});
    store(u"g_769", library, {ColumnName(u"dk"), ColumnName(u"rasdell"), col::kod, ColumnName(u"kodbk"), c[9]},
          {"к|2|430226000|90108010220100590244|200"});
    const auto calculated = [&] {
        auto report = open("0503738_1", library);
        report->calculate().show(dialogs);
        return monetary_of_244(*report);
    };
    EXPECT_EQ(calculated(), "500|0");
    // Where the accepted obligations are the monetary ones.
    set_option(u"ndnk", ColumnName(u"voc_dbo"), true);
    EXPECT_EQ(calculated(), "500|500");
}

// Without the scheme's administrators the members' sources of one KOSGU are one source; the money that only moves
// is none.
TEST_F(Form738Sections, TheMembersSourcesOfOneKosguAreOne) {
    store(u"kist_738", school, {col::kod, c[5], c[6]}, {"90500000000000000530|10|1", "90500000000000000510|3|3"});
    store(u"kist_738", library, {col::kod, c[5], c[6]}, {"90600000000000000530|5|2"});
    auto report = open("0503738_2", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), source_columns),
                ElementsAre("|0|15|3|0|0|0|3|0", "00000000000000000530|0|15|3|0|0|0|3|0"));
}

// What a mask closes is nothing, in the lines and in their total; what is left unexecuted is worked out afterwards.
TEST_F(Form738Sections, TheFollowingYearsCloseWhatTheirMasksClose) {
    store(u"k_738", school, {col::str_num, c[4], c[5], c[6], c[8], c[9]},
          {"9100000|100|0|50|40|30", "9110000|7|3|20|0|0", "9200000|10|0|0|0|5"});
    EXPECT_THAT(lines_of(open("0503738_3")->rows(), line_columns),
                ElementsAre("900|110|0|50|0|40|0|50|40", "910|100|0|50|0|40|0|50|40", "911|0|0|20|0|0|0|20|0",
                            "920|10|0|0|0|0|0|0|0"));
}

}  // namespace
}  // namespace zelmina
