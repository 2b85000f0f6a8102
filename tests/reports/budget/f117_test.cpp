#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "reports/budget/execution/older_layout.h"
#include "reports/engine/cell_rules.h"
#include "reports/engine/consolidation.h"
#include "reports/support/reports_test.h"
#include "table/cross_tab.h"

namespace zelmina {
namespace {

const std::string tax = "18210102010010000110", services = "90111301995050000130";
const std::string increase = "90101050201050000510", decrease = "90101050201050000610", loan = "90101020000050000710";
const std::string salary = "901|0104|0110100001|121", goods = "901|0104|0110100001|244";
const Columns coded{col::kod, col::plan, col::fact};
const Columns expense = expense_code_parts + Columns{col::plan, col::fact};
const Columns amounts{col::plan, col::fact, col::saldo};

// A district's budget, whose own report is that of the organisation `budget`.
class Form117 : public ReportsTest {
protected:
    static constexpr int budget = chief;

    Form117() {
        context.settings.qmembase.set_type(OrganisationType::financial_body, BudgetLevel::municipal_district);
        context.settings.qmembud.kodb_bud = "901";
        context.rebuild_forms();
    }

    void set_options(const QString& on, const QString& off = {}) { set_scheme_options(u"templ17", on, off); }

    Lines calculated(const QString& form_num, const Columns& columns) {
        const auto report = open(form_num, budget);
        report->calculate().show(dialogs);
        return lines_of(details_of(*report), columns);
    }
};

TEST_F(Form117, IncomesKeepTheRemainderOfTheirSumsAndShowOtherBudgetsCodes) {
    store(u"mdoh_117", budget, coded,
          {services + "|100|150", tax + "|1000", tax + "|0|400", "90111301995100000130|0|1"});
    const auto report = open("0503117_d", budget);
    EXPECT_THAT(lines_of(report->rows(), coded + Columns{col::saldo, col::id}),
                ElementsAre("00085000000000000000|1100|551|549|0", tax + "|1000|400|600|0", services + "|100|150|0|0",
                            "90111301995100000130|0|1|0|1"));

    // A body that consolidates budgets has all levels in its own report.
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::budgets);
    set_options("voc_otkl");
    EXPECT_THAT(lines_of(open("0503117_d", budget)->rows(), {col::saldo, col::id}),
                ElementsAre("549|0", "600|0", "-50|0", "-1|0"));
}

// Without the scheme's administrators two codes become one line; each keeps what is left of its own plan, 0 of the
// exceeded 100 and 50 of the other, and the line has the sum of the two: 50. Only the total is its sums' difference.
TEST_F(Form117, CodesThatTheSchemeMakesOneKeepTheSumOfTheirRemainders) {
    set_options("", "voc_adm voc_otkl voc_itog");
    store(u"mdoh_117", budget, coded, {services + "|100|150", "90211301995050000130|100|50"});
    EXPECT_THAT(lines_of(open("0503117_d", budget)->rows(), coded + Columns{col::saldo}),
                ElementsAre("00085000000000000000|200|200|0", "00011301995050000130|200|200|50"));

    store(u"mras_117", budget, expense, {salary + "|100|150", "902|0104|0110100001|121|100|50"});
    EXPECT_THAT(lines_of(details_of(*open("0503117_r", budget)), expense + Columns{col::saldo}),
                ElementsAre("000|0104|0110100001|121|200|200|50"));
}

TEST_F(Form117, ExpensesAreCheckedAndGiveTheResultOfExecution) {
    set_options("", "voc_itog");
    store(u"mdoh_117", budget, coded, {services + "|500|300"});
    open("0503117_d", budget)->save_click();
    store(u"mras_117", budget, expense, {salary + "|400|170", goods + "|0|-20", "901|0104|011010000|244|10|30"});
    const auto report = open("0503117_r", budget);
    EXPECT_THAT(lines_of(report->rows(), Columns{col::schem_str, col::vid, col::id} + amounts),
                ElementsAre("200||0|410|180|230", "|244|0|10|30|0", "|121|0|400|170|230", "|244|2|0|-20|20",
                            "450||0|90|120|0"));
    const Outcome refused = report->save_click();
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.focus, 1u);

    set_options("", "voc_cst voc_adm");
    EXPECT_THAT(lines_of(details_of(*open("0503117_r", budget)), expense),
                ElementsAre("000|0104|0000000000|000|410|180"));
}

// The subtotals above a negative execution are negative too, but the accountant mends it on the row of the code.
TEST_F(Form117, TheCursorGoesToTheCodeOfANegativeExecutionNotToItsSubtotals) {
    set_options("voc_itog");
    store(u"mras_117", budget, expense, {goods + "|100|50", salary + "|0|-20"});
    const auto report = open("0503117_r", budget);
    const Outcome totalled = report->total();
    ASSERT_TRUE(totalled.focus);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::id, 2)), {col::vid, col::calc_mark}),
                ElementsAre("100|T", "120|T", "121|F"));
    EXPECT_EQ(lines_of(report->rows().filter([&](ConstRow row) { return row.index() == *totalled.focus; }),
                       Columns{col::calc_mark, col::vid, col::fact}),
              Lines{"F|121|-20"});
}

TEST_F(Form117, AConsolidationOfExpensesMayGoByTargetArticles) {
    put(u"ved_cl", {col::ved}, {"901"});
    put(u"statya", {col::cst}, {"0110100001", "0220100001"});
    set_options("voc_sort");
    store(u"mras_117", school, expense, {"901|0104|0220100001|244|10|1", "901|0702|0110100001|244|20|30"});
    store(u"mras_117", library, expense, {"901|0702|0110100001|244|40|4"});
    EXPECT_THAT(lines_of(consolidated("0503117_r").rows.filter(equals(col::calc_mark, false)),
                         Columns{col::cst, col::rasd} + amounts),
                ElementsAre("0110100001|0702|60|34|36", "0220100001|0104|10|1|9"));
}

// Filtered in a cross table, the expenses' grand total sums what is left; the incomes' total stays as summed. The
// window finds the line to replace by its name.
TEST_F(Form117, TheCrossTotalOfExpensesFollowsTheFilter) {
    store(u"mras_117", school, expense, {"901|0104|0110100001|244|10|1"});
    store(u"mras_117", library, expense, {"901|0702|0110100001|244|40|4"});
    const Table cross = consolidated("0503117_r", {Layout::by_organisation, col::fact}).rows;
    EXPECT_TRUE(cross.any([](ConstRow row) { return row[col::eco_name].contains(u"Расходы бюджета - всего"); }));
    EXPECT_TRUE(open("0503117_r", budget)->description().traits.filtered_total);
    EXPECT_FALSE(open("0503117_d", budget)->description().traits.filtered_total);
    EXPECT_FALSE(open("0503117_i", budget)->description().traits.filtered_total);
}

// A consolidation blanks the levels whose boxes are off, and the administrator with the sections unless both the
// articles and the kinds stay; what is left of the codes merges.
TEST_F(Form117, AConsolidationMergesExpensesOnTheLevelsThatAreLeft) {
    set_options("", "voc_itog");
    store(u"mras_117", school, expense,
          {"901|0104|0110100001|244|10|1", "902|0702|0110100001|121|20|2", "901|0702|0220100001|244|40|4"});
    const std::pair<ExpenseLevels, Lines> cases[] = {
        {{.chr0 = false, .chp0 = false, .ch01 = false, .ch02 = false, .ch0 = false},
         {"||0110100001||30|3", "||0220100001||40|4"}},
        {{.chr0 = false, .chp0 = false, .chc0 = false}, {"|||121|20|2", "|||244|50|5"}},
        {{.chc0 = false}, {"901|0104||244|10|1", "901|0702||244|40|4", "902|0702||121|20|2"}},
        {{.ch01 = false, .ch02 = false, .ch0 = false},
         {"901|0104|0110100001||10|1", "901|0702|0220100001||40|4", "902|0702|0110100001||20|2"}},
    };
    for (const auto& [levels, expected] : cases) {
        const Table rows = consolidated("0503117_r", {.options = {.levels = levels}}).rows;
        EXPECT_THAT(lines_of(rows.filter(equals(col::calc_mark, false)), expense),
                    testing::UnorderedElementsAreArray(expected));
    }
}

// Two administrators on one line of the classifier: each keeps its row and its own figures in every cross table.
TEST_F(Form117, ACrossConsolidationOfIncomesKeepsEachCodeOnItsLine) {
    const Columns saved{col::kod, col::str_num, col::calc_mark, col::fact};
    const std::string total = "00085000000000000000|1000100|T|", local_tax = "92110102010010000110|1000500|F|";
    store(u"mdoh_117", school, saved, {total + "100", tax + "|1000500|F|100"});
    store(u"mdoh_117", school, saved, {total + "30", tax + "|1000500|F|30"}, 1);
    store(u"mdoh_117", library, saved, {total + "50", local_tax + "50"});
    const ConsolidationOptions kept{.with_administrator = true, .with_sub_kind = true};
    const auto figures = [](const Consolidation& cross, std::initializer_list<int> keys) {
        Columns columns{col::str_num, col::kod};
        for (const int key : keys) columns.push_back(cross_column(key));
        return lines_of(cross.rows, columns);
    };

    for (const bool ks_check : {true, false}) {
        ConsolidationOptions options = kept;
        options.ks_check = ks_check;
        const Consolidation cross = consolidated("0503117_d", {Layout::by_organisation, col::fact, options});
        EXPECT_THAT(figures(cross, {0, school, library}),
                    ElementsAre("1000100|00085000000000000000|150|100|50", "1000500|" + tax + "|100|100|0",
                                "1000500|92110102010010000110|50|0|50"))
            << ks_check;
    }
    // Beside the saved reports, nothing deviates.
    const Consolidation as_saved = consolidated(
        "0503117_d", {Layout::by_organisation, col::fact, {.ks_check = false, .with_administrator = true}});
    EXPECT_THAT(figures(as_saved, {-1, -2}),
                ElementsAre("1000100|00085000000000000000|150|0", "1000500|" + tax + "|100|0",
                            "1000500|92110102010010000110|50|0"));

    // Without the administrators the consolidated code is neither report's own: beside the reports as saved, the line
    // is one row, under the consolidated code, and nothing deviates on it.
    const Consolidation shaped = consolidated("0503117_d", {Layout::by_organisation, col::fact, {.ks_check = false}});
    EXPECT_THAT(
        figures(shaped, {0, school, library, -1, -2}),
        ElementsAre("1000100|00085000000000000000|150|100|50|150|0", "1000500|00010102010010000110|150|100|50|150|0"));

    const Consolidation by_month = consolidated("0503117_d", {Layout::by_month, col::fact, kept});
    EXPECT_THAT(figures(by_month, {1, march}),
                ElementsAre("1000100|00085000000000000000|30|150", "1000500|" + tax + "|30|100",
                            "1000500|92110102010010000110|0|50"));
}

// Without the plain difference a month's report leaves nothing of an exceeded plan; by month the remainder is dropped
// only where nothing was planned, and the total of expenses is its sums' difference: 100 + 0 - 150 - 10 in March.
TEST_F(Form117, ByMonthAnExceededPlanOfExpensesKeepsItsNegativeRemainder) {
    set_options("", "voc_otkl voc_itog");
    store(u"mras_117", school, expense, {salary + "|100|150", goods + "|0|10"});
    store(u"mras_117", library, expense, {salary + "|40|10"}, 2);
    EXPECT_THAT(lines_of(details_of(*open("0503117_r")), {col::vid, col::saldo}), ElementsAre("121|0", "244|0"));

    const Consolidation by_month = consolidated("0503117_r", {Layout::by_month, col::saldo});
    EXPECT_THAT(lines_of(by_month.rows, {col::vid, cross_column(2), cross_column(march)}),
                ElementsAre("|30|-60", "121|30|-50"));
}

// The transfers that 0503125 pays under a code are its control, less what came back; a code that the report lacks
// stands on a row of its own, named by its kind.
TEST_F(Form117, ExpensesAreComparedWithTheTransfersOf0503125) {
    set_options("", "voc_itog");
    put(u"templ25", {col::chet, col::rasdel, col::str_num, col::calc_mark, ColumnName(u"v_chet")},
        {"140120251|2|10", "|0|530|T|subs(korrch,2,5)='30405'"});
    store(u"m_125", budget, {ColumnName(u"f_chet"), col::kod, ColumnName(u"korrch"), col::c[6], col::c[7]},
          {"140120251|90114030110100001540|130405251|70|10", "140120251|90114030110100001540|130251730|1000|0",
           "140120251|90101040110100001540|130405251|60|0"});
    store(u"mras_117", budget, expense, {"901|1403|0110100001|540|100|60"});
    EXPECT_THAT(lines_of(details_of(*open("0503117_r", budget)), {col::rasd, col::eco_name, col::fact, col::gsum1}),
                ElementsAre("0104|Иные межбюджетные трансферты|0|60", "1403|Иные межбюджетные трансферты|60|60"));
}

// 0104 admits 121 alone; 0702, which the table of pairs does not list, admits any kind. A consolidation marks only the
// negative execution. Without the table, or with it empty, the report says what to do and marks nothing, not even that.
TEST_F(Form117, ExpensesAreCheckedForTheirPairsOfSectionAndKindWhereThereAreAny) {
    set_options("", "voc_itog");
    put(u"rasdel", {col::rasd, col::calc_mark}, {"0104|F", "0702|F"});
    store(u"mras_117", school, expense, {salary + "|10|5", goods + "|10|5", "901|0702|0110100001|244|10|-5"});
    put(u"pril6", {col::rasd, col::vid}, {"0104|121"});
    EXPECT_THAT(lines_of(consolidated("0503117_r").rows.filter(equals(col::calc_mark, false)), {col::vid, col::id}),
                ElementsAre("121|0", "244|0", "244|2"));

    const std::string missing = "Внимание!: Выполните в Сервисе Корректировку структуры БД";
    const std::string empty =
        "Внимание!: В \"НСИ\" выполните обновление классификатора \"Таблица соответствия разделов, подразделов и видов "
        "расходов\"";
    const struct {
        std::optional<Lines> pairs;  // none: the year folder has no table of pairs
        Lines ids;
        std::string told;
    } cases[] = {
        {Lines{"0104|121"}, {"121|0", "244|1", "244|2"}, ""},
        {Lines{}, {"121|0", "244|0", "244|0"}, empty},
        {std::nullopt, {"121|0", "244|0", "244|0"}, missing},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.told);
        lay_section_kind_pairs(one.pairs);
        EXPECT_THAT(lines_of(details_of(*open("0503117_r")), {col::vid, col::id}), testing::ElementsAreArray(one.ids));
        if (!one.told.empty()) {
            EXPECT_THAT(dialogs.messages, testing::Contains(one.told));
        }
    }
}

TEST_F(Form117, AShortTargetArticleIsRedOnlyWhereItIsEntered) {
    store(u"mras_117", school, expense, {"901|0104|011010000|244|10|1"});
    const auto article_tint = [](const ReportColumns& columns, const FormDescription& form, ConstRow row) {
        const auto article = [](const ReportColumn& column) { return column.field == col::cst; };
        return cell_tint(form, *std::ranges::find_if(columns, article), row);
    };
    const auto report = open("0503117_r", school);
    const Table entered = details_of(*report);
    EXPECT_EQ(article_tint(report->description().columns, report->description(), entered.front()), Tint::error);

    const Consolidation consolidation = consolidated("0503117_r", {.options = {.levels = {.chc0 = false}}});
    const ConstRow summed = consolidation.rows.find(equals(col::calc_mark, false)).value();
    EXPECT_NE(article_tint(consolidation.columns, report->description(), summed), Tint::error);
}

TEST_F(Form117, SourcesMustCancelTheResultOfExecution) {
    set_options("", "voc_itog");
    store(u"mdoh_117", budget, coded, {services + "|500|300"});
    store(u"mras_117", budget, expense, {salary + "|450|170"});
    for (const char* section : {"0503117_d", "0503117_r"}) open(section, budget)->save_click();
    store(u"mist_117", budget, coded, {loan + "|50|20", increase + "|-550|-320", decrease + "|450|171"});
    const auto report = open("0503117_i", budget);
    const auto scheme_lines = [&] {
        const auto is_line = [&](ConstRow row) {
            return report->scheme().any(equals(col::str_num, row[col::str_num]));
        };
        return lines_of(report->rows().filter(is_line), Columns{col::schem_str} + amounts);
    };
    EXPECT_THAT(scheme_lines(), ElementsAre("500|-50|-129|79", "520|50|20|30", "620|0|0|0", "700|-100|-149|0",
                                            "710|-550|-320|0", "720|450|171|0", "999|0|1|0"));

    report->edit(report->rows().find(equals(col::kod, decrease.c_str()))->index(), col::fact, 170);
    report->total();
    EXPECT_EQ(scheme_lines().back(), "720|450|170|0");

    KeysystemsExport run{.flags = {.vvv_adm = false, .vvv_kodp = false, .vvv_itog = true}};
    const Table exported = keysystems_layout(*report, report->rows(), run);
    const auto line = [&](const char* code) { return lines_of(exported.filter(equals(col::kod, code)), amounts); };
    EXPECT_THAT(line("00090000000000000000"), ElementsAre("-50|-130|80"));
    EXPECT_THAT(line("00001050201050000610"), ElementsAre("450|170|0"));

    Table older =
        report->rows().filter([](ConstRow row) { return one_of(row[col::str_num], 5000010, 5200060, 5200900); });
    older.add_column(text_field(ColumnName(u"lic_ch"), 11));
    EXPECT_THAT(
        lines_of(older_layout_117i(context, older)),
        ElementsAre("|5000010|500|000|90000000000000000|-50|-130|80|1", "|0|520|901|01020000050000710|50|20|30|1"));
}

// Incomes take the settlement's credit less its debit, sources the sum of each settlement's difference taken
// positive. An income transfer on 20551 is matched by two characters of its correspondent account, any other by three.
TEST_F(Form117, IncomesAndSourcesAreComparedWithTheSettlementsOf0503125) {
    set_options("", "voc_itog");
    const std::string equalisation = "90120215001050000150";
    put(u"templ25", {col::chet, col::rasdel, col::str_num, col::calc_mark, ColumnName(u"v_chet")},
        {"140120551|1|10", "140110130|1|20", "130105000|3|30", "|0|530|T|subs(korrch,1,1)='1'"});
    store(u"m_125", budget, {ColumnName(u"f_chet"), col::kod, ColumnName(u"korrch"), col::c[6], col::c[7]},
          {"140120551|" + equalisation + "|120551151|0|100",  // 15 of 150: taken
           "140110130|" + services + "|110130131|10|300",     // 131 is not 130
           "140110130|" + services + "|110130130|10|300",     // 300 - 10
           "140110130|" + services + "|210130130|0|5",        // left out by the condition of line 530
           "130105000|" + loan + "|111111710|10|0", "130105000|" + loan + "|111111710|0|10"});
    store(u"mdoh_117", budget, coded, {services + "|500|290"});
    store(u"mist_117", budget, coded, {loan + "|50|20"});

    const auto incomes = open("0503117_d", budget);
    const Table details = details_of(*incomes);
    EXPECT_THAT(lines_of(details, {col::kod, col::fact, col::gsum1}),
                ElementsAre(services + "|290|290", equalisation + "|0|100"));
    const ReportColumn& control = *std::ranges::find_if(
        incomes->description().columns, [](const ReportColumn& column) { return column.field == col::gsum1; });
    std::vector<bool> red;
    for (ConstRow row : details) red.push_back(cell_tint(incomes->description(), control, row) == Tint::error);
    EXPECT_THAT(red, ElementsAre(false, true));

    const auto sources = open("0503117_i", budget);
    EXPECT_EQ(sources->rows().first(col::gsum1, equals(col::kod, loan.c_str())), Decimal(20));
}

// A body that consolidates budgets checks a member's own report against the member's level, but neither its own
// report nor a consolidation.
TEST_F(Form117, ABodyOfBudgetsChecksTheLevelsOfItsMembersReportsOnly) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::budgets);
    set_options("", "voc_itog");
    Lines levels;
    for (int id = 1; id <= 9; ++id) levels.push_back(std::to_string(id) + "|10");
    put(u"org_sv", {col::id, TextColumn(u"zna")}, levels);
    folder().transact([](Transaction& change) {
        change.update(u"org", {.where = equals(col::id, school)}, [](Row row) { row.set(ColumnName(u"sv_id"), 4); });
    });
    const Lines codes{"18210601020040000110|10|5", "18210601030100000110|10|5"};
    for (const int organisation : {school, library, budget}) store(u"mdoh_117", organisation, coded, codes);

    const auto marks = [](const Table& rows) {
        Lines marked;
        for (ConstRow row : rows.filter(equals(col::calc_mark, false))) {
            marked.push_back((slice(row[col::kod], 12, 2) + "|" + QString::number(row[col::id])).toStdString());
        }
        return marked;
    };
    EXPECT_THAT(marks(open("0503117_d", school)->rows()), testing::UnorderedElementsAre("04|1", "10|0"));
    EXPECT_THAT(marks(open("0503117_d", budget)->rows()), testing::UnorderedElementsAre("04|0", "10|0"));
    EXPECT_THAT(marks(consolidated("0503117_d").rows), testing::UnorderedElementsAre("04|0", "10|0"));
}

// Folded sub-kinds are summed under one code, and their remainder is that of the sums, not the sum of remainders.
TEST_F(Form117, KeysystemsFoldsTheSubKindsOfIncomesOnlyWhenAsked) {
    set_options("voc_kodp", "voc_itog voc_otkl");
    store(u"mdoh_117", budget, coded, {services + "|100|150", "90111301995051000130|100|20"});
    const auto report = open("0503117_d", budget);
    const std::pair<KeysystemsFlags, Lines> cases[] = {
        {{}, {"00085000000000000000|200|170|30", services + "|100|150|0", "90111301995051000130|100|20|80"}},
        {{.vvv_kodp = false}, {"00085000000000000000|200|170|30", services + "|200|170|30"}},
    };
    for (const auto& [flags, expected] : cases) {
        KeysystemsExport run{.flags = flags};
        EXPECT_THAT(lines_of(keysystems_layout(*report, report->rows(), run), coded + Columns{col::saldo}),
                    testing::ElementsAreArray(expected));
    }
}

// Asked to, every expense and the two lines that Keysystems codes by section go under the chief administrator;
// otherwise the expenses keep their administrators and the two lines have "000".
TEST_F(Form117, KeysystemsPutsExpensesUnderTheChiefAdministratorWhenAsked) {
    set_options("", "voc_itog");
    store(u"mdoh_117", budget, coded, {services + "|500|300"});
    open("0503117_d", budget)->save_click();
    store(u"mras_117", budget, expense, {salary + "|400|170", "902|0104|0110100001|244|10|30"});
    const auto report = open("0503117_r", budget);
    context.settings.qmembud.ved_bud = "905";
    const std::pair<KeysystemsFlags, Lines> cases[] = {
        {{.vvv_adm = true, .vvv_adm1 = true},
         {"200|905|0104|121|400|170", "200|905|0104|244|10|30", "200|905|9600|000|410|200", "450|905|7900|000|90|100"}},
        {{},
         {"200|901|0104|121|400|170", "200|902|0104|244|10|30", "200|000|9600|000|410|200", "450|000|7900|000|90|100"}},
    };
    for (const auto& [flags, expected] : cases) {
        KeysystemsExport run{.flags = flags};
        EXPECT_THAT(lines_of(keysystems_layout(*report, report->rows(), run),
                             {col::str_num, col::ved, col::rasd, col::vid, col::plan, col::fact}),
                    testing::ElementsAreArray(expected));
    }
}

// Two administrators' rows of one source merge on its line. Unless every remainder is shown, none is negative or
// stands where nothing was planned, and the change of balances, planned as a growth, has none once its execution
// exceeds the plan; a repayment, negative too, keeps its own.
TEST_F(Form117, SourcesMergeByLineAndShowTheirRemaindersByTheScheme) {
    set_options("voc_adm", "voc_itog");
    store(u"mist_117", budget, coded,
          {loan + "|100|150", "90201020000050000710|0|10", "90101020000050000810|-100|-150", increase + "|-100|-150"});
    const std::pair<const char*, Lines> cases[] = {
        {"", {"5200020|0|10|0", "5200060|100|160|0", "5200110|-100|-150|50", "5201100|-100|-150|0"}},
        {"voc_otkl", {"5200020|0|10|-10", "5200060|100|160|-60", "5200110|-100|-150|50", "5201100|-100|-150|50"}},
    };
    for (const auto& [on, expected] : cases) {
        set_options(on, on == std::string_view() ? "voc_otkl" : "");
        const Table rows = open("0503117_i", budget)->rows().filter([](ConstRow row) {
            return one_of(row[col::str_num], 5200020, 5200060, 5200110, 5201100);
        });
        EXPECT_THAT(lines_of(rows, {col::str_num, col::plan, col::fact, col::saldo}),
                    testing::ElementsAreArray(expected));
    }
}

TEST_F(Form117, ThePrintFollowsTheScheme) {
    set_options("", "voc_itog");
    store(u"mras_117", budget, expense, {salary + "|300|200"});
    const std::tuple<const char*, const char*, const char*> cases[] = {{"voc_prn1", "voc_prn", "f_117_r"},
                                                                       {"voc_prn", "voc_prn1", "f_117_rpb"}};
    for (const auto& [on, off, name] : cases) {
        set_options(on, off);
        const auto report = open("0503117_r", budget);
        const Printout printout = report->print_proc(report->rows());
        EXPECT_EQ(printout.templ_name, name);
        EXPECT_THAT(lines_of(printout.tables[0].filter(equals(col::plan, 300)), {col::kod, ColumnName(u"percent")}),
                    ElementsAre("000 9600 0000000000 000|66,67", "901 0104 0110100001 121|66,67"));
    }
}

// The tool bar's "0503317" says whose lines the rows are on: then a row is named by its own code, else by the line
// of the code that it is reported under.
TEST_F(Form117, IncomesArePrintedUnderTheNamesThatTheBoxOf0503317Chooses) {
    const Columns entries{col::kod, col::kod_ot, col::str_num, col::k_name, col::k_name1};
    put(u"dohod", entries,
        {"00010102010011000110|00010102010010000110|1000510|Налог|(сумма платежа)",
         "90111301995050000130|90111301995050000130|1010200|Доходы учреждения|"});
    const auto report = open("0503117_d", budget);
    const Table shown = rows_of(report->rows(), {col::kod, col::str_num, col::k_name},
                                {"18210102010011000110|5|Строка пять", "18210102010010000110|0|Введено вручную",
                                 "99999999999999999999|1000510|Чужой код", "90111301995050000130|1010200|Услуги"});
    const auto names = [&](bool ticked) {
        report->print_by_317(ticked);
        return lines_of(report->print_proc(shown).tables[0], {col::str_num, col::k_name});
    };
    EXPECT_THAT(names(true),
                ElementsAre("5|Налог (сумма платежа)", "0|Введено вручную", "1000510|Чужой код", "1010200|Услуги"));
    EXPECT_THAT(names(false), ElementsAre("5|Строка пять", "1000510|Налог (сумма платежа)",
                                          "1000510|Налог (сумма платежа)", "1010200|Услуги"));
}

// Summed by the lines of 0503317, every row, line or total, prints the line code that 0503317 gives it.
TEST_F(Form117, IncomesSummedByTheLinesOf0503317PrintTheirLineCodes) {
    put(u"templ317", {col::rasdel, col::str_num, col::str317, col::kod, col::calc_mark, col::itog[0]},
        {"1|1|10|00085000000000000000|T|", "1|5|10|00010102010010000110|F|1", "3|500|500|00001000000000000000|T|"});
    store(u"mdoh_117", school, coded, {tax + "|100|60"});
    store(u"mdoh_117", library, coded, {tax + "|50|30"});
    const auto report = make_report(context, context.forms().at(u"0503117_d"),
                                    {.month = context.ReportMonth(), .members = {school, library}, .tab = "БД"});
    report->load();
    const Consolidation svod = consolidate(*report, {.options = {.ch317 = true}});
    report->print_by_317(true);
    EXPECT_THAT(lines_of(report->print_proc(svod.rows).tables[0], {col::str_num, col::schem_str, col::plan, col::fact}),
                ElementsAre("1|010|150|90", "5|010|150|90"));
}

// An empty report of the sources is proposed the lines of the scheme once the budget's 0503127 has an expense with a
// code, or any income; the sources of 0503127 itself are proposed them for any expense.
TEST_F(Form117, EmptySourcesAreProposedForTheCodedExpensesOf0503127) {
    const Columns expenses = expense_code_parts + Columns{col::eco_st, col::str_num, col::fact};
    const auto proposed = [&](QStringView form_num) {
        const auto report = make_report(context, context.forms().at(form_num), {budget, context.ReportMonth()});
        return bool(report->load().pending);
    };
    store(u"kras_127", budget, expenses, {"|||||450|10"});
    EXPECT_FALSE(proposed(u"0503117_i"));
    EXPECT_TRUE(proposed(u"0503127_i"));

    store(u"kras_127", budget, expenses, {"901|0104|0110100001|121||2000001|10"});
    EXPECT_TRUE(proposed(u"0503117_i"));
    store(u"kras_127", budget, expenses, {"|||||450|10"});
    store(u"kdoh_127", budget, coded, {services + "|0|10"});
    EXPECT_TRUE(proposed(u"0503117_i"));
}

TEST_F(Form117, OnlyTheBudgetsOwnReportIsCalculated) {
    const Outcome outcome = open("0503117_d", school)->calculate();
    EXPECT_FALSE(outcome.done);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].text, "Расчёт для данной организации недоступен");
}

TEST_F(Form117, TheOptionsChooseWhereIncomesAndExpensesComeFrom) {
    const Columns execution{col::plan, col::k_fact, col::b_fact};
    put(u"ved_cl", {col::ved}, {"901"});
    put(u"statya", {col::cst}, {"0110100001"});
    for (const int member : {school, outsider}) {
        store(u"mdoh_124", member, {col::kod, col::c[4], col::c[5]}, {services + "|1000|100"});
        store(u"kdoh_127", member, Columns{col::kod} + execution, {services + "|2000|200|20"});
        store(u"bdoh_127", member, {col::kod, col::plan}, {services + "|4000"});
        store(u"mras_124", member, expense_code_parts + Columns{col::c[4], col::c[6], col::c[7]},
              {salary + "|1000|100|1"});
        store(u"kras_127", member, expense_code_parts + execution, {salary + "|2000|200|20"});
        store(u"bras_127", member, expense_code_parts + Columns{col::plan}, {salary + "|4000"});
    }
    const struct {
        const char *option, *income, *expense;
    } cases[] = {{"voc_plan", "5000|100", "6000|220"}, {"voc_pldoh", "5000|120", "6000|20"},
                 {"voc_127d", "6000|100", "6000|220"}, {"voc_124", "5000|100", "6000|101"},
                 {"voc_124p", "1000|100", "1000|220"}, {"voc_plbo", "0|100", "0|220"}};
    for (const auto& [option, income, spent] : cases) {
        SCOPED_TRACE(option);
        set_options(option);
        EXPECT_THAT(calculated("0503117_d", {col::plan, col::fact}), ElementsAre(income));
        EXPECT_THAT(calculated("0503117_r", {col::plan, col::fact}), ElementsAre(spent));
        set_options("voc_plan", option == "voc_plan"_ba ? "" : option);
    }
    EXPECT_THAT(lines_of(folder().read(u"ras_cl"), expense_code_parts), ElementsAre(salary));
}

// A kind of expense that the classifier does not know leaves no row: the form is not calculated after all, and the
// notice that said it was goes again.
TEST_F(Form117, ACalculationThatLeavesNoRowTakesBackItsNotice) {
    set_options("voc_plan");
    store(u"kras_127", school, expense_code_parts + Columns{col::plan, col::k_fact}, {"901|0104|0110100001|999|10|1"});
    const std::string done = "Выполнен расчёт формы 0503117. ";
    EXPECT_THAT(calculated("0503117_r", expense), IsEmpty());
    EXPECT_THAT(dialogs.notices, testing::Contains(done));
    EXPECT_THAT(dialogs.withdrawn, testing::Contains(done));
    EXPECT_THAT(dialogs.messages, testing::Contains(HasSubstr("Для расчёта нет данных")));
}

TEST_F(Form117, WithoutThePlanOptionLastMonthsPlanIsOffered) {
    set_options("", "voc_plan");
    store(u"mdoh_124", school, {col::kod, col::c[4], col::c[5]}, {services + "|1000|100", "90119999999990000130|0|7"});
    store(u"mdoh_117", budget, coded, {services + "|70|5"}, march - 1);
    for (const auto& [answer, expected] : {std::pair(Answer::yes, "70|100"), {Answer::no, "0|100"}}) {
        dialogs.will_answer("перенос плана за предыдущий месяц", answer);
        EXPECT_THAT(calculated("0503117_d", {col::plan, col::fact}), ElementsAre(expected));
    }
    EXPECT_THAT(lines_of(dialogs.listings.at(0).rows, {col::fact}), ElementsAre("7"));
}

// Without the plan option the plan is carried, not computed: the plan of 0503124 that the expenses would take stays
// out also when there is no plan to carry.
TEST_F(Form117, WithoutThePlanOptionNoExpensePlanIsComputed) {
    set_options("voc_124p", "voc_plan");
    store(u"mras_124", school, expense_code_parts + Columns{col::c[4], col::c[6]}, {salary + "|1000|100"});
    store(u"kras_127", school, expense_code_parts + Columns{col::plan, col::k_fact}, {salary + "|2000|200"});
    EXPECT_THAT(calculated("0503117_r", expense), ElementsAre(salary + "|0|200"));

    store(u"mras_117", budget, expense, {salary + "|700|5"}, march - 1);
    dialogs.will_answer("перенос плана за предыдущий месяц", Answer::no);
    EXPECT_THAT(calculated("0503117_r", expense), ElementsAre(salary + "|0|200"));
}

TEST_F(Form117, SourcesAreCalculatedWithEachAmountOnce) {
    set_options("voc_plist");
    folder().transact([](Transaction& change) {
        change.update(u"ist_fin", {.where = equals(col::kod, "00001050201050000610")},
                      [](Row row) { row.set(ColumnName(u"show_flag"), true); });
    });
    store(u"kist_127", school, {col::kod, col::str_num, col::plan, col::k_fact},
          {loan + "|5200060|50|20", "|8120000|0|170"});
    store(u"kras_127", school, expense_code_parts + Columns{col::k_fact}, {salary + "|170"});
    store(u"mist_117", budget, coded, {loan + "|1|1"});

    dialogs.will_answer("только на основании формы 0503127", Answer::no);
    EXPECT_THAT(calculated("0503117_i", coded), ElementsAre(loan + "|1|1"));
    dialogs.will_answer("только на основании формы 0503127", Answer::yes);
    EXPECT_THAT(calculated("0503117_i", coded), ElementsAre(loan + "|50|20", "00001050201050000610|0|170"));

    // With 0503124, its decrease of balances is brought to the expenses of 0503127.
    store(u"mist_124", library, {col::kod, col::c[4], col::c[5]}, {decrease + "|9|200"});
    store(u"mras_124", library, expense_code_parts + Columns{col::c[6]}, {salary + "|160"});
    EXPECT_THAT(calculated("0503117_i", coded), ElementsAre(loan + "|50|0", decrease + "|0|210"));
}

// With the execution through bank accounts, 0503124 gives its executed obligations, 0503127 only what went through
// the banks, and the decrease of balances takes the payments beyond the obligations less those through the banks. A
// plan of the decrease in 0503124 leaves the plans of 0503127 out.
TEST_F(Form117, SourcesThroughBankAccountsTakeTheirOwnColumns) {
    set_options("voc_plan voc_pldoh voc_adm");
    store(u"mist_124", school, {col::kod, col::c[4], col::c[5], col::c[6]}, {decrease + "|9|200|150"});
    store(u"kist_127", school, {col::kod, col::plan, col::k_fact, col::b_fact}, {loan + "|50|20|7"});
    store(u"kras_127", school, expense_code_parts + Columns{col::k_fact, col::b_fact}, {salary + "|170|30"});
    store(u"mras_124", library, expense_code_parts + Columns{col::c[6]}, {salary + "|160"});
    // 150 + (170 + 30) - 160 - 30
    EXPECT_THAT(calculated("0503117_i", coded), ElementsAre(loan + "|0|7", decrease + "|9|160"));
}

// Without the scheme's administrators and target articles every expense stands under "000" and the kind "000", which
// the classifier of kinds names; a plan carried from the month before is cut the same way and meets it there.
TEST_F(Form117, ExpensesWithoutArticlesMeetTheirCarriedPlanUnderOneCode) {
    const Columns executed = expense_code_parts + Columns{col::plan, col::k_fact, col::b_fact, col::n_fact};
    store(u"kras_127", school, executed, {salary + "|100|10|1|2"});
    store(u"kras_127", library, executed, {"902|0104|0110100002|244|50|5|0|0"});
    set_options("voc_plan", "voc_cst voc_adm");
    EXPECT_THAT(calculated("0503117_r", expense + Columns{col::eco_name}),
                ElementsAre("000|0104|0000000000|000|150|18|Вид расходов не указан"));

    store(u"mras_117", budget, expense, {salary + "|700|5"}, march - 1);
    set_options("", "voc_plan voc_cst voc_adm");
    dialogs.will_answer("перенос плана за предыдущий месяц", Answer::yes);
    EXPECT_THAT(calculated("0503117_r", expense), ElementsAre("000|0104|0000000000|000|700|18"));
}

// Without the administrators the members' codes are cut before they are summed: a code whose members cancel out
// leaves no line, as it leaves none at a body that consolidates budgets, and a month where every code cancels out
// empties what an earlier calculation put in the form.
TEST_F(Form117, MembersCodesThatCancelOutUnderOneCodeLeaveNoLine) {
    set_options("voc_plan voc_cst", "voc_adm voc_kodp voc_itog");
    const Columns of_124{col::kod, col::c[4], col::c[5]}, of_127 = expense_code_parts + Columns{col::plan, col::k_fact};
    store(u"mdoh_124", school, of_124, {services + "|5|1", tax + "|10|1"});
    store(u"mdoh_124", library, of_124, {"90211301995050000130|-5|-1"});
    store(u"kras_127", school, of_127, {salary + "|30|3", goods + "|10|1"});
    store(u"kras_127", library, of_127, {"902|0104|0110100001|244|-10|-1"});
    EXPECT_THAT(calculated("0503117_d", coded), ElementsAre("00010102010010000110|10|1"));
    EXPECT_THAT(calculated("0503117_r", expense), ElementsAre("000|0104|0110100001|121|30|3"));

    const auto report = open("0503117_r", budget);
    report->calculate().show(dialogs);
    ASSERT_FALSE(details_of(*report).empty());
    store(u"kras_127", school, of_127, {goods + "|10|1"});
    report->calculate().show(dialogs);
    EXPECT_THAT(details_of(*report), IsEmpty());
}

// The recipients' settlements with the financial body, balance lines without a code in their 0503127, are the
// district budget's own increase and decrease of balances, whichever codes of other budgets' balances the dictionary
// marks as in use; when the district's own are not marked, they are still the district's.
TEST_F(Form117, BalanceLinesOf0503127TakeTheCodesOfTheBudgetsOwnLevel) {
    const auto mark_in_use = [&](const QString& element) {
        folder().transact([&](Transaction& change) {
            change.update(u"ist_fin", {},
                          [&](Row row) { row.set(ColumnName(u"show_flag"), slice(row[col::kod], 12, 2) == element); });
        });
    };
    store(u"kist_127", school, {col::kod, col::str_num, col::k_fact, col::b_fact},
          {"|8110000|-30|-4", "|8120000|45|0"});
    store(u"kist_127", library, {col::kod, col::str_num, col::k_fact}, {"|8110000|-5"});
    for (const char* element : {"10", "13", "05", "  "}) {
        SCOPED_TRACE(element);
        mark_in_use(element);
        dialogs.will_answer("только на основании формы 0503127", Answer::yes);
        EXPECT_THAT(calculated("0503117_i", coded),
                    ElementsAre("00001050201050000510|0|-39", "00001050201050000610|0|45"));
    }
}

TEST_F(Form117, ABodyThatConsolidatesBudgetsSumsTheirReports) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::budgets);
    set_options("", "voc_adm voc_kodp voc_itog");
    for (const int member : {school, library, outsider, budget}) {
        store(u"mdoh_117", member, coded, {"18210102010011000110|10|1", "10010102010012100110|20|2"});
        store(u"mras_117", member, expense, {salary + "|30|3"});
        store(u"mist_117", member, coded + Columns{col::str_num}, {loan + "|40|4|5200060"});
    }
    EXPECT_THAT(calculated("0503117_d", coded), ElementsAre("00010102010010000110|60|6"));
    EXPECT_THAT(calculated("0503117_r", expense), ElementsAre("000|0104|0110100001|121|60|6"));
    EXPECT_THAT(calculated("0503117_i", coded), ElementsAre("00001020000050000710|80|8"));
}

// The members' sub-kinds fall on their kind unless the dictionary reports under the sub-kind itself; kept, a sub-kind
// that the dictionary lacks keeps its code under the line of its kind. Administrators kept give a row each; the
// balance lines of the sources, which have no code, are summed by their line.
TEST_F(Form117, ABodyThatConsolidatesBudgetsFollowsItsOptionsAndTheDictionary) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::budgets);
    Table dohod = folder().read(u"dohod");
    dohod.append(rows_of(dohod.structure(), {col::kod, col::kod_ot, col::str_num},
                         {"00010102010012100110|00010102010012100110|1000510"}));
    folder().transact([&](Transaction& change) { change.replace(u"dohod", {}, dohod); });
    store(u"mdoh_117", school, coded, {"18210102010011000110|10|1", "18210102010012100110|20|2"});
    store(u"mdoh_117", library, coded, {"18210102010019999110|40|4"});
    store(u"mras_117", school, expense, {salary + "|30|3"});
    store(u"mras_117", library, expense, {"902|0104|0110100001|121|50|5"});
    store(u"mist_117", school, coded + Columns{col::str_num}, {"|0|-5|8110000"});
    store(u"mist_117", library, coded + Columns{col::str_num}, {"|0|-7|8110000"});

    set_options("", "voc_adm voc_kodp voc_itog");
    EXPECT_THAT(calculated("0503117_d", {col::kod, col::str_num, col::plan, col::fact}),
                ElementsAre("00010102010010000110|1000500|50|5", "00010102010012100110|1000510|20|2"));
    EXPECT_THAT(calculated("0503117_i", Columns{col::str_num} + coded), ElementsAre("8110000||0|-12"));
    set_options("voc_kodp voc_adm");
    EXPECT_THAT(calculated("0503117_d", {col::kod, col::str_num, col::plan, col::fact}),
                testing::UnorderedElementsAre("18210102010011000110|1000500|10|1", "18210102010012100110|1000510|20|2",
                                              "18210102010019999110|1000500|40|4"));
    EXPECT_THAT(calculated("0503117_r", expense), ElementsAre(salary + "|30|3", "902|0104|0110100001|121|50|5"));
}

// Without the administrators the members' codes are cut first and summed after: two administrators' rows of one
// expense make one line under the line number of the last, a code whose members cancel out leaves no line, and a
// month that the members left empty empties what an earlier calculation put in the form.
TEST_F(Form117, ABodyThatConsolidatesBudgetsCutsTheMembersCodesBeforeItSumsThem) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::budgets);
    set_options("", "voc_adm voc_kodp voc_itog");
    const Columns numbered = expense + Columns{col::str_num};
    store(u"mras_117", school, numbered, {salary + "|30|3|7", goods + "|10|1|8"});
    store(u"mras_117", library, numbered, {"902|0104|0110100001|121|50|5|9", goods + "|-10|-1|8"});
    store(u"mdoh_117", school, coded, {tax + "|10|1", services + "|5|0"});
    store(u"mdoh_117", library, coded, {"10010102010010000110|20|2", services + "|-5|0"});

    const auto report = open("0503117_r", budget);
    report->calculate().show(dialogs);
    EXPECT_THAT(lines_of(details_of(*report), numbered), ElementsAre("000|0104|0110100001|121|80|8|9"));
    EXPECT_THAT(calculated("0503117_d", coded), ElementsAre("00010102010010000110|30|3"));

    for (const int member : {school, library}) store(u"mras_117", member, expense, {});
    report->calculate().show(dialogs);
    EXPECT_THAT(details_of(*report).size(), 0u);
}

TEST_F(Form117, ImportedIncomesBringAcceptedCodesAndMayTakeTheEarlierPlan) {
    const std::string unknown = "90119999999050000130";
    store(u"mdoh_117", budget, coded, {services + "|70|5"}, 1);
    const auto report = open("0503117_d", budget);
    const Table page =
        table_of({integer_field(col::str_num), integer_field(ColumnName(u"adm")), text_field(col::kod, 17),
                  amount_field(col::c[0]), amount_field(col::c[1]), amount_field(col::c[2])},
                 {"10|901|11301995050000130|500|30", "10|901|19999999050000130|9|1"});
    ImportPreview preview{from_krista(*report, page)};
    hooks_of(*report).import_preview(preview, {});
    ASSERT_EQ(preview.choices.size(), 2u);
    EXPECT_EQ(preview.choices[0].caption, "Гр.4 за 02 мес.");
    EXPECT_THAT(lines_of(preview.rows, {preview.choices[1].field}), ElementsAre("NULL", "F"));

    for (const ReportColumn& choice : preview.choices) preview.rows.fill(choice.field, true);
    for (int time = 0; time < 2; ++time) report->take_imported(preview.rows, {});
    report->total();
    EXPECT_THAT(lines_of(details_of(*report), coded + Columns{col::saldo}),
                ElementsAre(unknown + "|0|1|0", services + "|70|30|40"));
    EXPECT_EQ(folder().read(u"dohod").count(equals(col::kod, unknown.c_str())), 1u);
}

TEST_F(Form117, ExpensesOfOtherLayoutsHaveTheirCodesInParts) {
    const auto report = open("0503117_r", budget);
    Fields fields{integer_field(ColumnName(u"adm")), integer_field(col::rasd), integer_field(col::cst),
                  integer_field(col::vid)};
    for (const int column : {0, 1, 2}) fields.push_back(amount_field(col::c[column]));
    Table rows = from_krista(*report, table_of(fields, {"48|104|110100001|121|9|4|5", "48|104|110100001|0|9|4|5"}));
    EXPECT_THAT(lines_of(rows, expense + Columns{col::eco_name}),
                ElementsAre("048|0104|0110100001|121|9|4|Фонд оплаты труда государственных (муниципальных) органов"));

    rows.append({{col::str_num, 4500000}, {col::calc_mark, true}, {col::fact, -4}});
    rows.add_column(text_field(ColumnName(u"lic_ch"), 11));
    EXPECT_THAT(lines_of(older_layout_117r(context, rows)),
                ElementsAre("|200|048|0104|0110100001|121||9|4|5|1", "|450|000|7900|0000000000|000|000|0|-4|0|1"));
}

// An imported line is known by its printed code, a detail by its code; a part of the wrong length is left out.
TEST_F(Form117, ImportedExpensesTakeTheirLinesFromTheirPrintedCodes) {
    const auto report = open("0503117_r", budget);
    const Columns layout = Columns{col::str_num, col::schem_str, col::calc_mark} + expense;
    ImportPreview preview{rows_of(report->rows(), layout,
                                  {"2000000|200|T|||||410|180", "0|450|F|||||90|120", "0||F|" + salary + "|400|170",
                                   "0||F|901|0104|011010000|244|10|30"})};
    hooks_of(*report).import_preview(preview, {});
    report->take_imported(preview.rows, {});
    // The article that the classifier lacks was not accepted: its code cannot be admitted.
    EXPECT_THAT(lines_of(report->rows(), layout),
                ElementsAre("2000000|200|T|||||410|180", "4500000|450|T|||||90|120", "2000001||F|901|0104||244|10|30"));

    for (const ReportColumn& choice : preview.choices) preview.rows.fill(choice.field, true);
    report->take_imported(preview.rows, {});
    EXPECT_THAT(lines_of(report->rows(), layout),
                ElementsAre("2000000|200|T|||||410|180", "4500000|450|T|||||90|120",
                            "2000001||F|" + salary + "|400|170", "2000001||F|901|0104||244|10|30"));
    EXPECT_FALSE(report->save_click().done);
}

TEST_F(Form117, ImportedSourcesArePlacedByCodeBeforePrintedLine) {
    const auto report = open("0503117_i", budget);
    ImportPreview preview{rows_of(report->rows(), Columns{col::str_num} + coded,
                                  {"520||50|20", "520|" + loan + "|50|20", "0|9010102000005000071|3|3"})};
    hooks_of(*report).import_preview(preview, {});
    report->take_imported(preview.rows, {});
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::str_num, col::calc_mark}),
                ElementsAre("00001000000000000000|5200020|T", loan + "|5200060|F", "|0|T"));
}

}  // namespace
}  // namespace zelmina
