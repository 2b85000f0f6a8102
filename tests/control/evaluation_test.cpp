#include "formulas_fixture.h"

namespace zelmina {
namespace {

// The operands are lines of the off-balance reference, or of 0503321 in the consolidated run.
class Evaluation : public FormulasTest {
protected:
    Evaluation() {
        const Lines amounts{"10|100", "20|30", "30|130.01", "40|4", "50|3", "60|-5"};
        Lines school, budget;
        for (const std::string& line : amounts) {
            school.push_back("1|" + line);
            budget.push_back("9|" + line);
        }
        save(u"g_130", "str_num|c4", school);
        save(u"k_321", "str_num|c7", budget);
    }

    void set_rows(const std::string& kodf, const std::string& relation_word, Lines lines) {
        for (std::string& line : lines) {
            line = line.starts_with("@") ? "|" + relation_word + line.substr(1) : kodf + "|" + line;
        }
        set_formulas("kodf|nstr|signal|sigr|suma|ngr", lines);
    }
};

TEST_F(Evaluation, FindsTheDeviationOfEachKindOfFormula) {
    struct Case {
        const char* what;
        Lines rows;  // nstr|signal|sigr|suma|ngr; "@" is the relation row of the computed side
        Lines of_budget_reports, of_consolidated;
    };
    const std::vector<Case> cases{
        {"a kopeck", {"10|+||0|", "20|+||0|", "30|=||0|"}, {"-0.01"}, {"-0.01"}},
        {"the relation row may be greater", {"10|+||0|", "20|-||0|", "30|>=||0|"}, {}, {}},
        {"but not smaller", {"10|+||0|", "20|>=||0|"}, {"70"}, {"70"}},
        {"the relation row may be smaller", {"10|+||0|", "20|<=||0|"}, {}, {}},
        {"but not greater", {"20|+||0|", "10|<=||0|"}, {"-70"}, {"-70"}},
        {"an unknown relation", {"10|+||0|", "20|<||0|"}, {}, {}},
        {"a sum alone", {"10|+||0|", "20|-||0|"}, {"70"}, {}},
        {"a missing line is zero", {"99|+||0|", "20|=||0|"}, {"-30"}, {"-30"}},
        {"(100 - 30) × 4 × 3 ÷ -5",
         {"40|+||0|", "10||+|0|", "20||-|0|", "40||*|0|", "50||*|0|", "60||/|0|", "@|=||0|"},
         {"172"},
         {"172"}},
        {"zero multiplies and divides as 1",
         {"20|+||0|", "10||+|0|", "99||*|0|", "98||/|0|", "@|=||0|"},
         {"-70"},
         {"-70"}},
        {"an operand's relation wins", {"20|+||0|", "10||+|0|", "40|=||0|", "@|=||0|"}, {"26"}, {"26"}},
        {"constants split", {"10|+||1|", "20|=||1|", "40|+||2|", "50|=||2|"}, {"70", "1"}, {"74"}},
        {"a constant without its relation is compared with zero",
         {"10|+||1|", "20|=||1|", "40|+||2|"},
         {"70", "4"},
         {"74"}},
        {"only column 0 has a value", {"10|+||0|0", "99|=||0|"}, {}, {}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        set_rows("s_130", "Итого", one.rows);
        const ControlResult result = test_budget(request({1}));
        EXPECT_EQ(deviations(result), one.of_budget_reports);
        EXPECT_EQ(result.status, one.of_budget_reports.empty() ? ControlStatus::clean : ControlStatus::deviations);
        set_rows("f_321", "Всего", one.rows);
        EXPECT_EQ(deviations(test_consolidated()), one.of_consolidated);
    }
}

TEST_F(Evaluation, OnlyTheConsolidatedRunRoundsAQuotientBeforeComparing) {
    save(u"g_130", "str_num|c4", {"1|10|100", "1|20|3", "1|30|33.33"});
    save(u"k_321", "str_num|c7", {"9|10|100", "9|20|3", "9|30|33.33"});
    const Lines rows{"30|+||0|", "10||+|0|", "20||/|0|", "@|=||0|"};
    set_rows("s_130", "Итого", rows);
    EXPECT_EQ(test_budget(request({1})).status, ControlStatus::deviations);
    set_rows("f_321", "Всего", rows);
    EXPECT_EQ(test_consolidated().status, ControlStatus::clean);

    // 33.33 - 100 / 3 is a third of a kopeck: the formula is reported against its computed side, the deviation
    // shown as 0.00.
    set_rows("s_130", "Итого", rows);
    const ControlResult third = test_budget(request({1}));
    EXPECT_EQ(third.status, ControlStatus::deviations);
    EXPECT_THAT(lines_of(third.rows.filter(equals(control_col::kodf, "откл.")), columns("nstr|suma")),
                ElementsAre("Итого откл|0"));
    // It counts as a deviation all the same: the window marks it, and the export does not let the reports go.
    EXPECT_EQ(deviations(third), Lines{"0"});
}

TEST_F(Evaluation, ListsADeviatingFormulaWithPrintedLineCodes) {
    save(u"kras_127", "str_num|calc_mark|fact", {"1|2000000|T|50"});
    set_formulas("nn|kodf|nstr|ngr|suma|signal|sigr|treb|coment",
                 {"1|s_130|10|4|0|+|||", "1|s_130|10|4|0|=|||", "2|s_130|20|4|0|+||1|сумма", "2|s_130|40|4|0||+||",
                  "2|f_127|2000000|9|2|=|||расходы"});
    const ControlResult result = test_budget(request({1}));
    EXPECT_THAT(lines_of(result.rows, columns("nn|kodf|nstr|ngr|const|sigr|signal|suma|korg|treb|coment")),
                ElementsAre("2|s_130|20|4|0||+|30|Школа|1|сумма",  //
                            "2|рез.|2000000 рез.|9|0|||30|Школа|1|сумма",
                            "2|откл.|200 откл|9|0|||-20|Школа|1|",  //
                            "2|s_130|40|4|0|+||4|Школа||",          //
                            "2|Итого|Итого||0|||4|Школа||",         //
                            "2|f_127|200|9|2||=|50|Школа||расходы", "2|______|___________|__|0|||0|Школа||расходы"));
    // The figures are all of the report month: the column of periods stays blank, on the separators too.
    EXPECT_THAT(lines_of(result.rows, columns("ngod")), testing::Each(""));
}

TEST_F(Evaluation, TheTotalOfSeveralOrganisationsDecides) {
    set_rows("s_130", "Итого", {"10|+||0|", "20|=||0|"});

    save(u"g_130", "str_num|c4", {"1|10|7", "1|20|5", "2|10|1", "2|20|1"});
    const ControlResult found = test_budget(request({1, 2}));
    EXPECT_TRUE(found.vsego);
    EXPECT_EQ(found.status, ControlStatus::deviations);
    EXPECT_THAT(deviations(found, "korg|org_id|suma"), ElementsAre("  Всего|0|2", "Школа|1|2"));
    EXPECT_FALSE(found.rows.any(equals(col::org_id, 2)));
    // The total's block comes first, as its INN sorts before the organisations'; each block lists its operands in
    // their order, the result and the deviation after the summed side, and a separator last.
    EXPECT_THAT(lines_of(found.rows, columns("kodf|nstr|inn|signal|suma")),
                ElementsAre("s_130|10|  Всего|+|8", "рез.|20 рез.|  Всего||8", "откл.|20 откл|  Всего||2",
                            "s_130|20|  Всего|=|6", "______|___________|  Всего||0",  //
                            "s_130|10|11|+|7", "рез.|20 рез.|11||7", "откл.|20 откл|11||2", "s_130|20|11|=|5",
                            "______|___________|11||0"));

    save(u"g_130", "str_num|c4", {"1|10|7", "1|20|5", "2|10|1", "2|20|3"});
    const ControlResult cancelled = test_budget(request({1, 2}));
    EXPECT_EQ(cancelled.status, ControlStatus::clean);
    EXPECT_THAT(deviations(cancelled, "org_id|suma"), ElementsAre("1|2", "2|-2"));

    // The school's 7 exceeds its 5; the museum's 1 does not exceed its 3, nor does 8 exceed 8 in all.
    set_rows("s_130", "Итого", {"10|+||0|", "20|>=||0|"});
    save(u"g_130", "str_num|c4", {"1|10|7", "1|20|5", "2|10|1", "2|20|3"});
    const ControlResult one_deviates = test_budget(request({1, 2}));
    EXPECT_EQ(one_deviates.status, ControlStatus::clean);
    EXPECT_THAT(deviations(one_deviates, "org_id|suma"), ElementsAre("1|2"));
}

TEST_F(Evaluation, OtherKindsOfSupportCountForTheOrganisationOfTheirInn) {
    save(u"g_130", "str_num|c4", {"1|10|7", "3|10|2"});
    save(u"m_725", "f_chet|c6", {"4|430406000|100"});
    set_formulas("nn|kodf|nstr|ngr|suma|signal", {"1|s_130|10|4|0|+", "1|f_725.4|430406000|4|33|=",  // the marker
                                                  "2|s_130|10|4|0|+", "2|f_725.4|430406000|4|0|="});
    // Chosen by its deposits (3), the school takes part all the same.
    for (const int chosen : {1, 3}) {
        EXPECT_THAT(deviations(test_budget(request({chosen})), "nn|org_id|suma"), ElementsAre("1|1|-91", "2|1|9"));
    }
}

// Chosen by its deposits (3), the school takes part, but its own 0503127 is not among the reports chosen: each line
// of it is zero, and still the relation that the formula compares with. So is the budget's 0503117 when the budget is
// chosen by its deposits (11). The listing shows the printed line codes.
TEST_F(Evaluation, AnExecutionReportThatIsNotChosenIsZeroAndStillTheRelation) {
    const std::string deposits = SupportKinds(folder()).plat_mark(Funding::temporary_disposal).toStdString();
    put(u"org", columns("id|inn|plat_mark|org_name"),
        {"1|11|БД|Школа", "3|11|" + deposits + "|Залоги", "9|9801|БД|Бюджет", "11|9801|" + deposits + "|Залоги"});
    save(u"g_130", "str_num|c4", {"1|10|7"});
    save(u"g_120", "str_num|c4", {"9|10|7"});
    // Each report has 50 on the line, and none of it counts.
    save(u"kdoh_127", "str_num|calc_mark|fact", {"1|1000100|T|50"});
    save(u"kras_127", "str_num|calc_mark|fact", {"1|2000000|T|50"});
    save(u"mdoh_117", "str_num|calc_mark|fact", {"9|1000100|T|50"});
    save(u"mras_117", "str_num|calc_mark|fact", {"9|2000000|T|50"});
    struct Case {
        OrganisationType type;
        std::string off_balance, report;
        int chosen;
        std::string base, line, suma, ngr, printed;  // the column of the report that holds `fact`
    };
    using enum OrganisationType;
    const std::vector<Case> cases{{chief_administrator, "s_130", "f_127", 3, "1", "1000100", "1", "8", "010"},
                                  {chief_administrator, "s_130", "f_127", 3, "1", "2000000", "2", "9", "200"},
                                  {budgets, "s_120", "f_117", 11, "9", "1000100", "1", "5", "010"},
                                  {budgets, "s_120", "f_117", 11, "9", "2000000", "2", "5", "200"}};
    for (const Case& one : cases) {
        context.settings.qmembase.orgtyp_bas = int(one.type);
        const Lines deviates{
            one.off_balance + "|10|" + one.base + "|7", "рез.|" + one.line + " рез.|" + one.base + "|7",
            "откл.|" + one.printed + " откл|" + one.base + "|7", one.report + "|" + one.printed + "|" + one.base + "|0",
            "______|___________|" + one.base + "|0"};
        for (const auto& [relation, expected] :
             std::vector<std::pair<std::string, Lines>>{{"=", deviates}, {">=", deviates}, {"<=", {}}}) {
            SCOPED_TRACE(one.report + " " + one.line + relation);
            set_formulas("kodf|nstr|ngr|suma|signal",
                         {one.off_balance + "|10|4|0|+",
                          one.report + "|" + one.line + "|" + one.ngr + "|" + one.suma + "|" + relation});
            EXPECT_EQ(lines_of(test_budget(request({one.chosen})).rows, columns("kodf|nstr|org_id|suma")), expected);
        }
    }
}

TEST_F(Evaluation, AFailedGuardDropsTheInequalityForEverybody) {
    set_formulas("kodf|nstr|signal|usl00", {"f_121|10|+|", "f_121|20|>=|(suma>=0 or prizmy=1)"});
    save(u"k_121", "str_num|c4", {"1|10|9", "1|20|5", "2|20|1"});
    EXPECT_THAT(deviations(test_budget(request({1, 2}))), ElementsAre("3", "4"));
    save(u"k_121", "str_num|c4", {"1|10|9", "1|20|5", "2|20|-1"});
    EXPECT_THAT(deviations(test_budget(request({1, 2}))), IsEmpty());
}

// In the consolidated report a formula is its number and label: each label is compared and listed apart, and a
// guard that fails drops the number with all its labels.
TEST_F(Evaluation, TheConsolidatedReportsGuardDropsEveryLabelOfItsNumber) {
    // 1a: 100 above 30 by 70 (or a guard on -5 that fails); 1b: 130.01 − 100; 2a: 4 − 3.
    for (const auto& [guarded_line, expected] :
         std::vector<std::pair<std::string, Lines>>{{"20", {"1|a|70", "1|b|30.01", "2|a|1"}}, {"60", {"2|a|1"}}}) {
        set_formulas("nn|nfo|kodf|nstr|signal|usl00",
                     {"1|a|f_321|10|+|", "1|a|f_321|" + guarded_line + "|>=|(suma>=0 or prizmy=1)", "1|b|f_321|30|+|",
                      "1|b|f_321|10|=|", "2|a|f_321|40|+|", "2|a|f_321|50|=|"});
        EXPECT_EQ(deviations(test_consolidated(), "nn|nfo|suma"), expected) << guarded_line;
    }
}

// The guard is tested on every operand of the number, whichever form it was read from: the institutions' forms and
// the budget's 0503310 too.
TEST_F(Evaluation, TheConsolidatedReportsGuardHoldsOnEveryForm) {
    const std::string guard = "|>=|(suma>=0 or prizmy=1)";
    struct Case {
        const char* what;
        std::string guarded;  // nfo|kodf|nstr|kod|ngr and the guard
        QStringView table;
        QString names;
        std::string saved;
        Lines expected;  // line 10's 100 of 0503321 above the guarded figure
    };
    const std::vector<Case> cases{
        {"a negative figure of an institution's 0503737",
         "a|f_737.4|10|130|4" + guard,
         u"k_737",
         "str_num|str_kod|c4",
         "10|10|130|-8",
         {}},
        {"a positive one", "a|f_737.4|10|130|4" + guard, u"k_737", "str_num|str_kod|c4", "10|10|130|8", {"1|a|92"}},
        {"a negative figure of 0503310",
         "a|f_110|140120000||2" + guard,
         u"kkon_110",
         "chet|rasds|rasdel|calc_mark|c2",
         "9|140120000|1|1|F|-6",
         {}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        save(one.table, one.names, {one.saved});
        set_formulas("nn|nfo|kodf|nstr|kod|ngr|signal|usl00", {"1|a|f_321|10|||+|", "1|" + one.guarded});
        EXPECT_EQ(deviations(test_consolidated(), "nn|nfo|suma"), one.expected);
    }
}

// Where a formula of the consolidated report has relations on two forms, the form read first decides: 0503317's
// income with the institutions' forms, then its sources, the balance and the information forms, 0503387, 0503125,
// 0503321, and 0503317's expenses after them.
TEST_F(Evaluation, TheConsolidatedReportComparesWithTheRelationOfTheFormReadFirst) {
    save(u"kras_317", "kod|calc_mark|c6", {"9|00001040000000000244|F|7"});
    save(u"kist_317", "kod|calc_mark|c6", {"9|00001020000050000810|F|6"});
    save(u"k_387", "ctr|c5", {"9|100|5"});
    save(u"k_737", "str_num|str_kod|c4", {"10|10|130|8"});
    const std::string expenses = "f_317|244||6|2", sources = "f_317|810||6|3", reference = "f_387|100||5|0",
                      institution = "f_737.4|10|130|4|33", results = "f_321|20|||0";
    struct Case {
        std::string first, second;
        std::string deviation;  // line 10's 100 of 0503321 less the relation that decides
    };
    const std::vector<Case> cases{{expenses, reference, "95"},
                                  {reference, expenses, "95"},
                                  {sources, institution, "92"},
                                  {expenses, results, "70"},
                                  {expenses, sources, "94"}};
    Lines rows;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string nn = std::to_string(i + 1) + "|";
        rows.insert(rows.end(), {nn + "f_321|10|||0|+", nn + cases[i].first + "|=", nn + cases[i].second + "|="});
    }
    set_formulas("nn|kodf|nstr|kod|ngr|suma|signal", rows);
    const Lines found = deviations(test_consolidated(), "nn|suma");
    ASSERT_EQ(found.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(found[i], std::to_string(i + 1) + "|" + cases[i].deviation)
            << cases[i].first << " = " << cases[i].second;
    }
}

}  // namespace
}  // namespace zelmina
