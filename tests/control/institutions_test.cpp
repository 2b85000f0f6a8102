// The control of the institutions' forms: who takes part and for whom each row counts, the forms that each
// institution reads, and the verdict.

#include "control/chosen_control.h"
#include "control/control.h"
#include "control/institution_control.h"
#include "control/last_year_side.h"
#include "control/operands/scope.h"
#include "formulas_fixture.h"
#include "support/folders.h"

namespace zelmina {
namespace {

// Besides the fixture's school (1, 3, 4 of INN 11): the theatre (20, 21 of INN 55), the museum (30 of INN 66), a park
// that has only kinds of support outside the state assignment (40, 41 of INN 77) and an office of the budget (50).
class InstitutionsTest : public FormulasTest {
protected:
    InstitutionsTest() {
        const SupportKinds kinds(folder());
        base = kinds.plat_mark(Funding::state_assignment).toStdString();
        own_income = kinds.plat_mark(Funding::own_income).toStdString();
        const std::string deposits = kinds.plat_mark(Funding::temporary_disposal).toStdString();
        put(u"org", columns("id|inn|plat_mark|org_name"),
            {"1|11|БД|Школа", "3|11|" + deposits + "|Залоги", "4|11|" + base + "|Лицей",
             "5|11|" + own_income + "|Лицей, платные услуги", "20|55|" + base + "|Театр",
             "21|55|" + own_income + "|Театр, платные услуги", "30|66|" + base + "|Музей",
             "40|77|" + own_income + "|Парк", "41|77|" + deposits + "|Парк, залоги", "50|88|БД|Управление"});
    }

    // Replaces a formula table. What the lines do not give is of formula 1, for every period and budget.
    void set(QStringView table, const QString& names, const Lines& lines) const {
        using namespace control_col;
        const Columns given = columns(names);
        Table rows = rows_of(folder().structure(table), given, lines);
        for (Row row : rows) row[nin] = int(row.index()) + 1;
        for (const auto& [column, value] :
             std::vector<std::pair<ColumnName, Value>>{{nn, 1}, {bn, "1"}, {kv, "мкпг"}, {vidbud, "0134"}}) {
            if (!contains(given, column)) rows.fill(column, value);
        }
        folder().transact([&](Transaction& change) { change.replace(table, {}, rows); });
    }

    ControlResult run(const std::vector<int>& ids, ControlPeriod period = ControlPeriod::annual) {
        return mdkst33(context, request(ids, period), sink);
    }

    Lines directory() const { return lines_of(folder().read(u"org"), columns("inn|plat_mark|org_name")); }

    // The values that the month's blocks give each formula row of `mdk33`, in their order: "3", "1,2", or "" for
    // none.
    Lines gathered(const std::vector<int>& ids) {
        ControlRun run(context, request(ids), sink, ControlRun::Of::institutions);
        map_institutions(run);
        const FormulaRows formulas = read_formulas(run.tables.whole(mdk33));
        operands::Scope scope(run, formulas);
        Operands operands;
        gather(operands::institution_blocks(scope), formulas, run.tables, context.names(), operands);
        std::vector<QStringList> values(formulas.size());
        for (const Operand& operand : operands.all) values[operand.formula->nin - 1].append(operand.value.to_string());
        Lines lines;
        for (const QStringList& of_row : values) lines.push_back(of_row.join(u',').toStdString());
        return lines;
    }

    // The rows of `page`, which must stand once, when the export window controls the theatre (20) by the
    // institutions' instruction and the school (1) by the budget's books.
    Table listed_by_export(QStringView page) {
        CollectingSink collecting(dialogs);
        for (const auto& [control, id] : {std::pair{&mdkst33, 20}, std::pair{&mdkst, 1}}) {
            ControlRequest exporting = request({id});
            exporting.caller = ControlCaller::export_window;
            control(context, exporting, collecting);
        }
        std::vector<Table> pages;
        for (const Finding& finding : collecting.pages()) {
            if (finding.page == page) pages.push_back(finding.listing.rows);
        }
        EXPECT_EQ(pages.size(), 1u) << page.toString().toStdString();
        return pages.empty() ? Table() : pages.front();
    }

    std::string base, own_income;
};

TEST_F(InstitutionsTest, AnInnWithoutTheStateAssignmentGainsItOnceWhicheverStationRuns) {
    set(mdk33, "kodf|nstr|ngr|signal", {"f_730|350|6|+", "f_730|600|6|="});
    const Lines before = directory();
    run({4});
    Lines expected = before;
    expected.push_back("77|" + base + "|Парк");
    EXPECT_THAT(directory(), testing::ElementsAreArray(expected))
        << "the budget's office and the INNs that have it gain none";
    const Table added = folder().read(u"org").filter(equals(col::inn, "77"));
    EXPECT_THAT(lines_of(added, columns("id")), ElementsAre("40", "41", "51"));

    // Another station, later, finds it there.
    const Context other = station("PC2", "boris");
    mdkst33(other, request({20}), sink);
    EXPECT_THAT(directory(), testing::ElementsAreArray(expected));

    // A deleted row of the state assignment counts for nothing: the theatre's paid services make it anew.
    folder().transact(
        [](Transaction& change) { change.erase(u"org", {.where = [](ConstRow row) { return row[col::id] == 20; }}); });
    run({21});
    std::erase(expected, "55|" + base + "|Театр");
    expected.push_back("55|" + base + "|Театр, платные услуги");
    EXPECT_THAT(directory(), testing::ElementsAreArray(expected));

    // Without the formula table nothing is tested, yet the directory is complete.
    folder().transact([&](Transaction& change) { change.drop(mdk33); });
    put(u"org", columns("id|inn|plat_mark|org_name"), {"60|99|" + own_income + "|Сад"});
    const ControlResult not_run = run({60});
    EXPECT_EQ(not_run.status, ControlStatus::not_run);
    EXPECT_EQ(not_run.reason, "Нет файла контрольных соотношений.");
    EXPECT_THAT(directory(), ElementsAre("99|" + own_income + "|Сад", "99|" + base + "|Сад"));
}

// A state body keeps a contractor's deposits as funds in temporary disposal and reports them with its budget's forms:
// that kind beside the budget's makes it no institution. Beside an institution's own kind, or alone, it still does.
TEST_F(InstitutionsTest, AStateBodysDepositsMakeItNoInstitution) {
    set(mdk33, "kodf|nstr|ngr|signal", {"f_730|350|6|+", "f_730|600|6|="});
    const SupportKinds kinds(folder());
    const std::string deposits = kinds.plat_mark(Funding::temporary_disposal).toStdString();
    put(u"org", columns("id|inn|plat_mark|org_name"),
        {"1|91|БД|Администрация", "2|91|" + deposits + "|Администрация, залоги", "3|92|" + deposits + "|Клуб",
         "4|93|БД|Училище", "5|93|" + deposits + "|Училище, залоги", "6|93|" + own_income + "|Училище, платные",
         "7|94|" + base + "|Театр"});
    run({7});
    EXPECT_THAT(
        directory(),
        ElementsAre("91|БД|Администрация", "91|" + deposits + "|Администрация, залоги", "92|" + deposits + "|Клуб",
                    "93|БД|Училище", "93|" + deposits + "|Училище, залоги", "93|" + own_income + "|Училище, платные",
                    "94|" + base + "|Театр", "92|" + base + "|Клуб", "93|" + base + "|Училище, платные"));
}

TEST_F(InstitutionsTest, EveryKindAndTheBudgetsFormsCountForTheInstitution) {
    // The balance's fixed assets of the state assignment and of the income-generating activity are those of
    // 0503768 of each kind, and the cash of the school's budget activity (constant 191) is part of its total.
    set(mdk33, "nn|kodf|nstr|ngr|signal|suma",
        {"1|f_768.4|10|11|+|0", "1|f_730|010|8|=|0", "2|f_768.2|10|11|+|0", "2|f_730|010|9|=|0", "3|f_730|010|8|+|0",
         "3|f_130|10|3|+|191", "3|f_730|350|8|=|0"});
    save(u"k_730", "str_kod|c8|c9", {"4|010|100.00|30.00", "4|350|150.00|0", "20|010|7.00|0", "20|350|7.00|0"});
    save(u"g_768", "str_num|c11", {"4|10|100.00", "5|10|30.00", "20|10|7.00"});
    save(u"k_130", "str_num|c3", {"1|10|50.00", "50|10|1000.00"});
    const ControlResult clean = run({4, 20});
    EXPECT_EQ(clean.status, ControlStatus::clean);
    EXPECT_THAT(dialogs.messages, ElementsAre("Контроль выполнен успешно:           По пр.33 ошибок нет"));

    save(u"g_768", "str_num|c11", {"4|10|100.00", "5|10|30.01", "20|10|7.00"});
    save(u"k_130", "str_num|c3", {"1|10|49.00", "50|10|1000.00"});
    const ControlResult found = run({4, 20});
    ASSERT_EQ(found.status, ControlStatus::deviations);
    EXPECT_THAT(deviations(found, "nn|suma|korg"),
                ElementsAre("2|0.01|  Всего", "2|0.01|Лицей", "3|-1|  Всего", "3|-1|Лицей"));
    EXPECT_THAT(lines_of(found.rows.filter(equals(control_col::kodf, "f_130")), columns("const|suma|org_id|inn")),
                ElementsAre("191|49|0|  Всего", "191|49|4|11"))
        << "the school's cash counts for the lyceum";
}

TEST_F(InstitutionsTest, EachInstitutionReadsTheBalanceItKeeps) {
    set(mdk33, "kodf|nstr|ngr|signal", {"f_730|350|6|+", "f_730|600|6|="});
    // The theatre keeps a separating balance; the museum the usual one.
    save(u"k_830", "str_kod|c6", {"20|350|100.00", "20|600|90.00"});
    save(u"k_730", "str_kod|c6", {"20|350|1.00", "30|350|50.00", "30|600|45.00"});
    const ControlResult result = run({20, 30});
    EXPECT_THAT(deviations(result, "suma|korg"), ElementsAre("15|  Всего", "10|Театр", "5|Музей"));
    EXPECT_THAT(lines_of(result.rows.filter(equals(col::org_id, 20)).filter(equals(control_col::nstr, "350")),
                         columns("kodf|suma")),
                ElementsAre("f_830|100"));
}

// Outside the consolidation (`krn` "0") the theatre's separating balance is its own only when it is chosen alone:
// among several it is read from 0503730, 350 of 1.00 against no 600.
TEST_F(InstitutionsTest, OutsideTheConsolidationTheSeparatingBalanceCountsOnlyAlone) {
    set(mdk33, "kodf|nstr|ngr|signal", {"f_730|350|6|+", "f_730|600|6|="});
    save(u"k_830", "str_kod|c6", {"20|350|100.00", "20|600|90.00"});
    save(u"k_730", "str_kod|c6", {"20|350|1.00", "30|350|50.00", "30|600|45.00"});
    Table directory = folder().read(u"org");
    for (Row row : directory) {
        if (row[col::id] == 20) row[TextColumn(u"krn")] = u"0"_s;
    }
    folder().transact([&](Transaction& change) { change.replace(u"org", {}, directory); });

    struct Case {
        std::vector<int> chosen;
        std::vector<std::string> deviations, theatres_350;
    };
    for (const Case& one : std::vector<Case>{{{20, 30}, {"6|  Всего", "1|Театр", "5|Музей"}, {"f_730|1"}},
                                             {{20}, {"10|Театр"}, {"f_830|100"}}}) {
        const ControlResult result = run(one.chosen);
        EXPECT_THAT(deviations(result, "suma|korg"), testing::ElementsAreArray(one.deviations)) << one.chosen.size();
        EXPECT_THAT(lines_of(result.rows.filter(equals(col::org_id, 20)).filter(equals(control_col::nstr, "350")),
                             columns("kodf|suma")),
                    testing::ElementsAreArray(one.theatres_350))
            << one.chosen.size();
    }
}

// The same of the closing certificate: the lyceum keeps 0503810, and outside the consolidation it counts only alone.
// The theatre (20) has neither and is read from 0503710, as zero.
TEST_F(InstitutionsTest, OutsideTheConsolidationTheSeparatingCertificateCountsOnlyAlone) {
    set(mdk33, "kodf|nstr|ngr", {"f_710|040120211|2"});
    save(u"klik_710", "chet|c2", {"4|440120211|5.00"});
    save(u"k_710", "chet|c2", {"4|440120211|3.00"});
    for (const auto& [krn, chosen, value] : std::vector<std::tuple<QString, std::vector<int>, std::string>>{
             {"", {4, 20}, "0,5"}, {"0", {4, 20}, "3,0"}, {"0", {4}, "5"}}) {
        Table directory = folder().read(u"org");
        for (Row row : directory) {
            if (row[col::id] == 4) row[TextColumn(u"krn")] = krn;
        }
        folder().transact([&](Transaction& change) { change.replace(u"org", {}, directory); });
        EXPECT_THAT(gathered(chosen), ElementsAre(value)) << krn.toStdString() << chosen.size();
    }
}

TEST_F(InstitutionsTest, TheKindOfBudgetFollowsTheTypeAndWhoIsChosen) {
    struct Case {
        OrganisationType type;
        int executes;  // vidbud_bas
        std::vector<int> chosen;
        const char* digit;
    };
    put(u"org", columns("id|inn|plat_mark|org_name"),
        {"20|55|" + base + "|Театр", "30|66|" + base + "|Музей", "90|901|" + base + "|Свод ГРБС",
         "98|9801|" + base + "|Свод бюджета"});
    context.settings.qmembud.ved_bud = "901";
    using enum OrganisationType;
    for (const Case& one : std::vector<Case>{{chief_administrator, 1, {90}, "0"},
                                             {chief_administrator, 1, {20}, "1"},
                                             {financial_body, 1, {98}, "4"},
                                             {financial_body, 2, {98}, "3"},
                                             {financial_body, 1, {20, 30}, "1"},
                                             {budgets, 1, {98}, "4"},
                                             {budgets, 1, {20, 30}, "3"}}) {
        context.settings.qmembase.orgtyp_bas = int(one.type);
        context.settings.qmembase.vidbud_bas = one.executes;
        ControlRun run(context, request(one.chosen), sink, ControlRun::Of::institutions);
        map_institutions(run);
        EXPECT_EQ(run.prvidbud, one.digit) << int(one.type) << " " << one.chosen.front();
    }
}

TEST_F(InstitutionsTest, DeviationsThatCancelInTheTotalStillFail) {
    set(mdk33, "kodf|nstr|ngr|signal", {"f_730|350|6|+", "f_730|600|6|="});
    save(u"k_730", "str_kod|c6", {"20|350|10.01", "20|600|10.00", "30|350|5.00", "30|600|5.01"});
    const ControlResult result = run({20, 30});
    EXPECT_EQ(result.status, ControlStatus::deviations);
    EXPECT_FALSE(result.vsego) << "there is no total to show first";
    EXPECT_THAT(deviations(result, "suma|korg"), ElementsAre("0.01|Театр", "-0.01|Музей"));
    EXPECT_THAT(dialogs.messages, IsEmpty());
    EXPECT_EQ(institutions_result_title(result), "Междокументный контроль пр.33.      Исправьте ошибки.");
}

// A fixed value (line "0.0") is the same for every institution, and their total takes it once: 10.00 + 10.00 of line
// 100 against 10.00 deviates by 10.00 in the total alone, which fails nobody.
TEST_F(InstitutionsTest, AFixedValueCountsOnceInTheTotal) {
    set(mdk33, "kodf|nstr|ngr|signal", {"f_762|100|5|+", "f_762|0.0|5|="});
    save(u"g_762", "kod|c5", {"20|100|10.00", "20|0.0|10.00", "30|100|10.00", "30|0.0|10.00"});
    const ControlResult result = run({20, 30});
    EXPECT_EQ(result.status, ControlStatus::clean);
    EXPECT_THAT(dialogs.messages, ElementsAre("Контроль выполнен успешно:           По пр.33 ошибок нет"));
    EXPECT_THAT(
        lines_of(result.rows.filter(equals(col::inn, "  Всего")), columns("kodf|nstr|suma")),
        ElementsAre("f_762|100|20", "рез.|0.0 рез.|20", "откл.|0.0 откл|10", "f_762|0.0|10", "______|___________|0"));
}

// The title judges the rows first shown: over several organisations, the totals.
TEST(InstitutionsResultTitle, SaysWhetherTheRowsFirstShownDeviate) {
    using namespace control_col;
    ControlResult result{.status = ControlStatus::deviations};
    for (const auto& [inn, deviation] :
         std::vector<std::pair<const char*, Decimal>>{{"  Всего", 0}, {"55", 0.01_dec}, {"66", -0.01_dec}}) {
        result.rows.append({{nstr, "откл."}, {col::inn, inn}, {suma, deviation}});
    }
    const QString prefix = u"Междокументный контроль пр.33.      "_s;
    EXPECT_EQ(institutions_result_title(result), prefix + "Исправьте ошибки.");
    result.vsego = true;
    EXPECT_EQ(institutions_result_title(result), prefix + "Ошибок нет.");
    result.rows.append({{nstr, "откл."}, {col::inn, "Всего"}, {suma, 0.02_dec}});
    EXPECT_EQ(institutions_result_title(result), prefix + "Исправьте ошибки.");
}

// The theatre's balance, column 6: 010 is 100.00, 020 50.00, 030 150.00, 040 140.00, 050 120.00, 060 130.00,
// 070 80.00, 080 4.00, 090 2.00, 110 100.25, 120 0.50, 130 50.13. A relation row holds at least (">=") or at most
// ("<=") the sum.
TEST_F(InstitutionsTest, EachFormulaIsComparedAsItsRelationSays) {
    save(u"k_730", "str_kod|c6",
         {"20|010|100.00", "20|020|50.00", "20|030|150.00", "20|040|140.00", "20|050|120.00", "20|060|130.00",
          "20|070|80.00", "20|080|4.00", "20|090|2.00", "20|110|100.25", "20|120|0.50", "20|130|50.13"});
    struct Case {
        const char* what;
        Lines rows;                 // kodf|nstr|signal|sigr|suma
        Lines deviations, results;  // only a formula that deviates is shown
    };
    const std::vector<Case> cases{
        {"100 + 50 = 150", {"f_730|010|+||0", "f_730|020|+||0", "f_730|030|=||0"}, {}, {}},
        {"100 + 50 = 140", {"f_730|010|+||0", "f_730|020|+||0", "f_730|040|=||0"}, {"040 откл|10"}, {"040 рез.|150"}},
        {"100 >= 120", {"f_730|050|+||0", "f_730|010|>=||0"}, {"010 откл|20"}, {"010 рез.|120"}},
        {"130 >= 120", {"f_730|050|+||0", "f_730|060|>=||0"}, {}, {}},
        {"100 <= 80", {"f_730|070|+||0", "f_730|010|<=||0"}, {"010 откл|-20"}, {"010 рез.|80"}},
        {"100 <= 120", {"f_730|050|+||0", "f_730|010|<=||0"}, {}, {}},
        {"150 = 100 × 4 / 2",
         {"f_730|030|+||0", "f_730|010||+|0", "f_730|080||*|0", "f_730|090||/|0", "|Итого|=||0"},
         {"Итого откл|-50"},
         {"Итого рез.|150"}},
        {"50 = 100 × 0 / 2, a zero factor counting as 1",
         {"f_730|020|+||0", "f_730|010||+|0", "f_730|999||*|0", "f_730|090||/|0", "|Итого|=||0"},
         {},
         {}},
        // 100.25 × 0.50 is 50.125, kept as 50.13: no half kopeck is left to deviate.
        {"50.13 = 100.25 × 0.50", {"f_730|130|+||0", "f_730|110||+|0", "f_730|120||*|0", "|Итого|=||0"}, {}, {}},
        {"50.13 >= 100.25 × 0.50", {"f_730|130|+||0", "f_730|110||+|0", "f_730|120||*|0", "|Итого|>=||0"}, {}, {}},
        {"100.25 = 100.25 × 0.50",
         {"f_730|110|+||0", "f_730|110||+|0", "f_730|120||*|0", "|Итого|=||0"},
         {"Итого откл|50.12"},
         {"Итого рез.|100.25"}},
        {"nothing but zeros", {"f_730|998|+||0", "f_730|999|=||0"}, {}, {}},
        // The sum of constant 1 has no relation and deviates by itself; over both constants 100 + 50 = 150.
        {"a sum without its relation, balanced over the constants",
         {"f_730|010|+||1", "f_730|020|+||2", "f_730|030|=||2"},
         {},
         {}},
        // 100 = 140 and 50 = 80 each deviate; over both constants 100 + 50 is compared with the first relation.
        {"each constant against its relation, then all of them against the first",
         {"f_730|010|+||1", "f_730|040|=||1", "f_730|020|+||2", "f_730|070|=||2"},
         {"040 откл|10"},
         {"040 рез.|150"}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        set(mdk33, "kodf|nstr|signal|sigr|suma|ngr", [&] {
            Lines rows;
            for (const std::string& row : one.rows) rows.push_back(row + "|6");
            return rows;
        }());
        const ControlResult result = run({20});
        EXPECT_THAT(deviations(result, "nstr|suma"), testing::ElementsAreArray(one.deviations));
        if (!one.results.empty()) {
            EXPECT_THAT(lines_of(result.rows.filter(equals(control_col::kodf, "рез.")), columns("nstr|suma")),
                        testing::ElementsAreArray(one.results));
        }
    }
}

// Column "0" holds a rate or another figure that alone gives a formula nothing to test: the 100.00 of line 010 (its
// column 3) against nothing is no deviation until a figure of another column, the 0.01 of line 020, comes in.
TEST_F(InstitutionsTest, AFormulaWhoseOnlyFiguresStandInColumnZeroIsNotEvaluated) {
    set(mdk33, "kodf|nstr|ngr|signal", {"f_730|010|0|+", "f_730|020|6|="});
    save(u"k_730", "str_kod|c3|c6", {"20|010|100.00|0", "20|020|0|0"});
    const ControlResult result = run({20});
    EXPECT_EQ(result.status, ControlStatus::clean);
    EXPECT_TRUE(result.rows.empty());
    save(u"k_730", "str_kod|c3|c6", {"20|010|100.00|0", "20|020|0|0.01"});
    EXPECT_THAT(deviations(run({20}), "nstr|suma"), ElementsAre("020 откл|99.99"));
}

// The constant of 0503738 names its section and splits nothing: the expenses' 100.00 of line 200 are compared with
// the 90.00 of its third section. On the balance constants 2 and 4 are two comparisons, and a label of 0503387 keeps
// them apart: 100.00 has no relation.
TEST_F(InstitutionsTest, TheConstantsOf738OnlyChooseItsRows) {
    save(u"kras_738", "str_num|calc_mark|c11", {"20|2000|T|100.00"});
    save(u"k_738", "str_voc|c11", {"20|200|90.00"});
    save(u"k_730", "str_kod|c6", {"20|010|100.00", "20|020|50.00"});
    set(mdk33, "nfo|kodf|nstr|signal|suma|ngr", {"387.1|f_738.4|200|+|2|11", "387.1|f_738.4|200|=|4|11"});
    const ControlResult sections = run({20});
    EXPECT_THAT(deviations(sections, "nstr|suma"), ElementsAre("200 откл|10"));
    EXPECT_THAT(lines_of(sections.rows.filter(equals(control_col::kodf, "f_738.4")), columns("const|suma")),
                ElementsAre("2|100", "4|90"));
    set(mdk33, "nfo|kodf|nstr|signal|suma|ngr", {"387.1|f_730|010|+|2|6", "387.1|f_730|020|=|4|6"});
    const ControlResult balance = run({20});
    EXPECT_THAT(deviations(balance, "nstr|suma"), ElementsAre("010 откл|100"));
    // The sum without a relation keeps the codes of its operand; the separator leaves the code blank and shows the
    // constant of the block's last row.
    EXPECT_THAT(lines_of(balance.rows, columns("kodf|nstr|kod|ngr|const|suma")),
                ElementsAre("f_730|010||6|2|100", "f_730|010||6|2|100", "откл.|010 откл||6|2|100", "f_730|020||6|4|50",
                            "______|___________||__|4|0"));
}

// A sum of 0503725 that has no relation in its own constant deviates by itself, though the formula's other constant
// holds as much: the 150.00 of the account are not summed again against the balance's 150.00. The balance's sum in
// its place is, and passes.
TEST_F(InstitutionsTest, ALoneSumOf725IsNotComparedOverTheConstants) {
    save(u"m_725", "f_chet|korrch|c6", {"4|430406000|140120211|150.00"});
    save(u"k_730", "str_kod|c6", {"4|010|150.00", "4|030|150.00"});
    set(mdk33, "kodf|nstr|signal|suma|ngr", {"f_725.4|430406000|+|1|4", "f_730|030|=|2|6"});
    EXPECT_THAT(deviations(run({4}), "kodf|nstr|suma"), ElementsAre("откл.|430406000 откл|150"));
    set(mdk33, "kodf|nstr|signal|suma|ngr", {"f_730|010|+|1|6", "f_730|030|=|2|6"});
    EXPECT_EQ(run({4}).status, ControlStatus::clean);
}

// 100.00 against 30.00 × 2: the result and the deviation stand at the summed operand and take its mark and comment
// (the deviation no comment), the computed side takes the relation of its formula row and the mark of its last
// operand, and the separator no mark.
TEST_F(InstitutionsTest, EachRowOfADeviationTakesTheMarkOfItsOperand) {
    save(u"k_730", "str_kod|c6", {"4|010|100.00", "4|020|30.00", "4|030|2.00"});
    set(mdk33, "kodf|nstr|signal|sigr|ngr|treb|coment",
        {"f_730|010|+||6|1|A", "f_730|020||+|6|2|B", "f_730|030||*|6|3|", "|Итого|=||||"});
    EXPECT_THAT(lines_of(run({4}).rows, columns("kodf|nstr|ngr|sigr|signal|suma|treb|coment")),
                ElementsAre("f_730|010|6||+|100|1|A", "рез.|Итого рез.||||100|1|A", "откл.|Итого откл||||40|1|",
                            "f_730|020|6|+||30|2|B", "f_730|030|6|*||2|3|", "Итого|Итого|||=|60|3|",
                            "______|___________|__|||0||"));
}

TEST_F(InstitutionsTest, AFormulaThatAsksForAmountsThatAreNotNegativeIsDroppedByANegativeOne) {
    set(mdk33, "kodf|nstr|ngr|signal|usl00",
        {"f_730|350|6|+|(suma>=0 or prizmy=1)", "f_730|600|6|=|(suma>=0 or prizmy=1)"});
    save(u"k_730", "str_kod|c6", {"20|350|-5.00", "20|600|3.00"});
    EXPECT_EQ(run({20}, ControlPeriod::monthly).status, ControlStatus::clean);
    save(u"k_730", "str_kod|c6", {"20|350|5.00", "20|600|3.00"});
    EXPECT_THAT(deviations(run({20}, ControlPeriod::monthly)), ElementsAre("2"));
}

// 0503769 of the lyceum (4) by the length of the formula row's code, its constant (a code kind where it is not 0), its
// code (the ending of the budget code) and its flag. Amounts are powers of two, so a sum tells which rows were taken.
// The saved total of the creditors (32) is stale: only a constant of 0 reads it.
TEST_F(InstitutionsTest, EachDebtOf769ByTheRulesOfItsCode) {
    set(mdk33, "kodf|nstr|kod|ngr|suma|pr",
        {"f_769к.4|030211000||2|0|", "f_769д.4|020531000||2|0|", "f_769к.4|Всего||2|2|", "f_769к.4|Всего||2|0|",
         "f_769д.4|205||5|0|", "f_769д.4|205||5д|0|", "f_769д.4|205||7|0|", "f_769к.4|302||2|0|", "f_769к.4|302||2|1|",
         "f_769к.4|30221|111|2|0|1", "f_769к.4|Всего|244|2|2|"});
    save(u"g_769", "dk|rasdeln|rasdell|kod|kodbk|calc_mark|c2|c55|c5|c77",
         {"4|д|1|1|020531000|00000000000000000130|F|1|2|4|64", "4|к|1|2|030211000|00000000000000000111|F|8|0|0|0",
          "4|к|1|2|030221000|00000000000000000244|F|16|0|0|0", "4|к|1|1|030231000|00000000000000000130|F|128|0|0|0",
          "4|к|1|0|Всего задолженности||T|32|0|0|0"});
    EXPECT_THAT(gathered({4}), ElementsAre("8", "0", "24", "32", "2", "4", "64", "152", "128", "16", "16"));
}

// A debt at or below the threshold of the overdue debts (the limit of the scheme's section 2) counts as 0 where the
// formula row asks for one above it.
TEST_F(InstitutionsTest, ADebtOf769IsComparedWithTheThresholdOfTheOverdueDebts) {
    set(mdk33, "kodf|nstr|ngr|usl00", {"f_769к.4|030211000|2|suma>vvlim", "f_769к.4|030211000|2|"});
    put(u"templ769", columns("rasdeln|rasdel|limit"), {"1|2|10", "2|2|100"});
    save(u"g_769", "dk|rasdeln|rasdell|kod|c2", {"4|к|1|2|030211000|100.00"});
    EXPECT_THAT(gathered({4}), ElementsAre("0", "100"));
    save(u"g_769", "dk|rasdeln|rasdell|kod|c2", {"4|к|1|2|030211000|100.01"});
    EXPECT_THAT(gathered({4}), ElementsAre("100.01", "100.01"));
    // The account's debts under two codes are weighed together.
    save(u"g_769", "dk|rasdeln|rasdell|kod|kodbk|c2",
         {"4|к|1|2|030211000|00000000000000000111|60.00", "4|к|1|2|030211000|00000000000000000119|50.00"});
    EXPECT_THAT(gathered({4}), ElementsAre("110", "110"));
}

// 0503766 is read for the subsidies on other purposes and on capital investments alone, by the name of its article,
// each row an operand of its own; an article without rows is 0, and the lyceum's state assignment (4) is not read.
TEST_F(InstitutionsTest, TheSubsidiesOf766ByTheirArticles) {
    const std::string subsidies = SupportKinds(folder()).plat_mark(Funding::other_purposes).toStdString();
    put(u"org", columns("id|inn|plat_mark|org_name"),
        {"1|11|БД|Школа", "4|11|" + base + "|Лицей", "6|11|" + subsidies + "|Лицей, субсидии"});
    set(mdk33, "kodf|nstr|ngr",
        {"f_766.5|Субсидия|5", "f_766.5|Субсидия|4", "f_766.5|Итого|5", "f_766.5|Иное|5", "f_766.6|Субсидия|5",
         "f_766.4|Субсидия|5"});
    save(u"g_766", "st_name|c4|c5", {"6|Субсидия|1|2", "6|Субсидия|4|8", "4|Субсидия|16|32"});
    EXPECT_THAT(gathered({4}), ElementsAre("2,8", "1,4", "", "0", "", ""));
}

// The court decisions of 0503295 are the lyceum's own (4): those of its paid services (5) do not count. A computed
// line is read by its name, any line by its number; 0503790 by its line, 0503762 always from its column 5.
TEST_F(InstitutionsTest, TheLateFormsOfTheStateAssignmentByTheirLines) {
    set(mdk33, "kodf|nstr|ngr",
        {"f_295.1|10|8", "f_295.1|10|3", "f_295.1|Итого|8", "f_295.2|Всего|3", "f_790|400|16", "f_790|400|20",
         "f_762|100|7"});
    save(u"g1_295", "str_num|k_name|calc_mark|c3|c8", {"4|10|Иск|F|1|2", "5|10|Иск|F|4|8", "4|90|Итого|T|16|32"});
    save(u"g2_295", "st|calc_mark|c3", {"4|Всего|T|64", "4|Всего|F|128"});
    save(u"k_790", "str_num|c16|c20", {"4|400|256|512", "4|401|1024|2048"});
    save(u"g_762", "kod|c5|c7", {"4|100|4096|8192"});
    EXPECT_THAT(gathered({4}), ElementsAre("2", "1", "32", "64", "256", "512", "4096"));
}

// 0503737 by the whole line, its total, or one code; 0503738's sources by the line that the scheme prints; 0503710 by
// its account whatever the kind's digit, by its group, by the first eight characters where the line has a "*", and
// its total; its second part by the account and the КОСГУ, whole or by its first two characters; 0503775's section 3
// by a total that is counted afresh from its lines.
TEST_F(InstitutionsTest, TheFormsOfTheYearByTheRulesOfTheirLines) {
    set(mdk33, "kodf|nstr|kod|ngr|suma|pr",
        {"f_737.4|200|||5|", "f_737.4|200||4|0|*", "f_737.4|200|211|6|0|", "f_738.4|520||11|3|", "f_738.4|520|x|11|3|",
         "f_710|040110000||2|0|", "f_710|0401||2|0|", "f_710|44012000*||2|0|", "f_710|Итого||2|0|",
         "f_710.2|44012000*||4|0|", "f_710.2|44012000*|211|4|0|", "f_710.2|44012000*|22*|4|0|",
         "f_710.2|44012000||4|0|", "f_775.4.3|Всего||4|0|", "f_775.4.3|x1||3|0|"});
    save(u"k_737", "str_num|str_kod|calc_mark|c4|c5|c6",
         {"4|200||T|1.00|2.00|3.00", "4|200|211|F|10.00|20.00|30.00", "4|200|212|F|100.00|200.00|300.00"});
    put(u"templ738", columns("str_num|str_voc"), {"5200|520"});
    save(u"kist_738", "str_num|calc_mark|c11", {"4|5200|T|256.00", "4|5200|F|512.00"});
    save(u"k_710", "chet|calc_mark|c2", {"4|440110000|F|1", "4|240110000|F|2", "4|440120000|F|4", "4|Итого|T|8"});
    save(u"k_7103", "chet|eco_st|c4", {"4|440120000|211|16", "4|440120000|226|32"});
    save(u"g3_775", "rasdel|chet|calc_mark|c3|c4", {"4|2|x1|F|1|2", "4|2|x2|F|0|4", "4|9|Всего|T|100|100"});
    EXPECT_THAT(gathered({4}),
                ElementsAre("222", "1", "30", "256", "0", "3", "7", "4", "8", "48", "16", "32", "0", "6", "1"));
}

// A line of the sources of 0503738 is the number that the scheme prints, without its leading zeros: "10", not "010".
TEST_F(InstitutionsTest, ASourceOf738IsTheNumberThatTheSchemePrints) {
    set(mdk33, "kodf|nstr|ngr|suma", {"f_738.4|10|11|3", "f_738.4|010|11|3", "f_738.4|10|4|3"});
    put(u"templ738", columns("str_num|str_voc"), {"5100|010"});
    save(u"kist_738", "str_num|calc_mark|c4|c11", {"4|5100|T|1.00|2.00", "4|5100|F|4.00|8.00"});
    EXPECT_THAT(gathered({4}), ElementsAre("2", "0", "1"));
}

TEST_F(InstitutionsTest, TheOverdueDebtsAreReadFromTheirOwnSection) {
    set(mdk33, "kodf|nstr|ngr|signal", {"f_769к.4|30211|11|+", "f_769к.4.2|30211||="});
    save(u"g_769", "dk|rasdeln|rasdel|kod|c11", {"20|к|1|0|030211000|300.00"});
    save(u"g2_769", "dk|rasdeln|rasdel|kod|c2", {"20|к|2|0|030211000|250.00", "20|к|2|0|030211000|50.00"});
    EXPECT_EQ(run({20}, ControlPeriod::monthly).status, ControlStatus::clean);
    save(u"g2_769", "dk|rasdeln|rasdel|kod|c2", {"20|к|2|0|030211000|250.00"});
    EXPECT_THAT(deviations(run({20}, ControlPeriod::monthly), "suma|kodf"), ElementsAre("50|откл."));
}

// The lyceum (4) reads its own kind; the deposits (3) of kind 3 make no 0503773. Its second part takes an account's
// lines, the line of an account that the code names (code 2, line 20), and the line written by the row's code and a 9.
TEST_F(InstitutionsTest, BalanceChangesOf773ByLinesAccountsAndCodes) {
    set(mdk33, "kodf|nstr|kod|ngr",
        {"f_773.4.1|010||5", "f_773.4.1|010||1", "f_773.4.1|010||9", "f_773.4.1|010||10", "f_773.3.1|010||5",
         "f_773.4.2|010100000||2", "f_773.4.2|010100000|2|2", "f_773.4.2|01||2", "f_773.4.2|10||2",
         "f_773.4.2|010400000|3|2"});
    save(u"g_773", "str_kod|c1|c5|c9", {"4|010|1|2|4", "3|010|8|16|32"});
    save(u"g2_773", "str_num|chet|c2",
         {"4|10|010100000|1", "4|20|010100000|2", "4|19|010100000|4", "4|109|010400000|8"});
    EXPECT_THAT(gathered({4}), ElementsAre("2", "1", "4", "2", "", "7", "2", "4", "8", "0"));
}

// Amounts are powers of two, so a sum tells which rows were taken. The lyceum (4) has kind 4, its paid services (5)
// kind 2 without rows, and nobody of the INN kind 6.
TEST_F(InstitutionsTest, EachFormOfTheMonthByItsOwnRules) {
    set(mdk33, "kodf|nstr|kod|ngr|suma|coment",
        {// 0503725: all of an account, a code of 4 characters, 5 leading characters, 6 characters left out, and 5
         // characters left out, which the field's blank after them makes absent from every account.
         "f_725.4|430406000||4|0|", "f_725.4|430406000|1401|4|0|", "f_725.4|430406000|14012|4|0|",
         "f_725.4|430406000|-130305|4|0|", "f_725.4|430406000|-13030|4|0|", "f_725.2|430406000||4|0|",
         "f_725.6|430406000||4|0|",
         // 0503738: the constant names the section; 1 and 5 name none.
         "f_738.4|200||11|1|", "f_738.4|200||11|5|", "f_738.4|200||11|2|", "f_738.4|200||11|4|",
         // 0503779: a bank account's total, and an account of the chart whose other line has no amount.
         "f_779.4|40702810000000000001||3|0|", "f_779.4|020111||3|0|",
         // 0503723, section 4: the code is a КОСГУ, an expense kind where the comment says "ВР", or a section.
         "f_723.4|200|211|7|0|", "f_723.4|200|211|7|0|по ВР", "f_723.4|200|0701|7|0|",
         // 0503730: line 999 is the saved line 9999; its off-balance reference by line number.
         "f_730|999||6|0|", "s_730|20||5|0|",
         // 0503771 by five or six characters of the account, in the rows of every kind of support (kinds 2 and 5
         // have none); 0503721 leaves out a line that says "Итого".
         "f_771|01010||2|0|", "f_771|010101||2|0|", "f_721|010||4|0|", "f_721|010 Итого||4|0|"});
    save(u"m_725", "f_chet|korrch|c6", {"4|430406000|140120211|1", "4|430406000|130305000|2"});
    save(u"kras_738", "str_num|calc_mark|c11", {"4|2000|T|16", "4|2001|F|1"});
    save(u"k_738", "str_voc|c11", {"4|200|32"});
    save(u"g_779", "bchet|chet|calc_mark|c3",
         {"4|40702810000000000001||T|64", "4||020111000|F|128", "4||020111000|F|0"});
    save(u"k2_723", "str_num|eco_st|vid|rasd|calc_mark|c7", {"4|200|211|111|0701|F|256", "4|200|226|211|0702|F|512"});
    save(u"k_730", "str_num|str_kod|c6", {"4|9999||1024"});
    save(u"g_730", "str_num|c5", {"4|20|2048"});
    save(u"g_771", "chet|calc_mark|c2", {"4|010101000|F|1", "4|010102000|F|2", "4|010100000|T|4"});
    save(u"k_721", "str_num|c4", {"4|10|8"});
    EXPECT_THAT(gathered({4}), ElementsAre("3", "0", "1", "1", "3", "0", "", "", "", "16", "32", "64", "128", "256",
                                           "512", "256", "1024", "2048", "0,1,2,0", "0,1,0", "8", ""));
}

// Columns by `ngr`, and the rows that each block leaves out or takes apart. 0503772 reads its first two sections
// by five characters of the account, a row to each, and not its third; 0503768 and 0503776 take their columns by `ngr`,
// and another `ngr` the first; 0503725 takes six leading characters of the correspondent account, its credit by column
// 5 and nothing by another; the expenses of 0503738 take the line's total, or its lines where `pr` is marked, or the
// lines of one expense kind; 0503723 reads a line by its code where the constant is 2; 0503721 by its columns.
TEST_F(InstitutionsTest, EachColumnAndRowOfTheMonthsFormsByTheirOwnRules) {
    set(mdk33, "kodf|nstr|kod|ngr|suma|pr",
        {"f_772.4|20511||2|0|",
         "f_772.4|20511||3|0|",
         "f_772.4|20521||2|0|",
         "f_768.4|10||4|0|",
         "f_768.4|10||5|0|",
         "f_768.4|10||11|0|",
         "f_768.4|10||12|0|",
         "f_776|20||3|0|",
         "f_776|20||4|0|",
         "f_776|20||5|0|",
         "f_725.4|430406000|140120|4|0|",
         "f_725.4|430406000|140120|5|0|",
         "f_725.4|430406000||5|0|",
         "f_725.4|430406000||6|0|",
         "f_738.4|200||11|2|",
         "f_738.4|200||11|2|x",
         "f_738.4|200|112|11|2|",
         "f_738.4|200||4|2|",
         "f_723.1|0301||4|2|",
         "f_723.1|0301||5|2|",
         "f_723.1|30||4|0|",
         "f_721|010||5|0|",
         "f_721|010||7|0|"});
    save(u"g_772", "chet|rasdeln|c2|c3",
         {"4|205110000|1|1|8", "4|205112000|2|2|16", "4|205110000|3|4|32", "4|205210000|1|64|128"});
    save(u"g_768", "str_num|c4|c5|c11", {"4|10|1|2|4"});
    save(u"g_776", "str_num|c3|c4|c5", {"4|20|1|2|4"});
    save(u"m_725", "f_chet|korrch|c6|c7", {"4|430406000|140120211|1|2", "4|430406000|140130000|4|8"});
    save(u"kras_738", "str_num|calc_mark|vid|c4|c11", {"4|2000|T||1|16", "4|2001|F|111|2|1", "4|2002|F|112|4|2"});
    put(u"templ723", columns("str_num|str_num1|znak"), {"30|30|+"});
    save(u"k_723", "str_num|str_num1|str_kod|c4|c5", {"4|30|30|0301|1|2"});
    save(u"k_721", "str_num|c4|c5|c7", {"4|10|1|2|4"});
    EXPECT_THAT(gathered({4}), ElementsAre("1,2", "8,16", "64", "1", "2", "4", "1", "1", "2", "4", "1", "2", "10", "0",
                                           "16", "1,2", "2", "1", "1", "2", "1", "2", "4"));
}

// The forms are read in a fixed order, 0503779 of every kind before 0503772 of any, and of two relations of a formula
// the first read is the one compared: the lyceum's 100.00 of 0503779 against its 90.00 there, not against the 100.00
// of 0503772 of its paid services, which stands earlier in the formula.
TEST_F(InstitutionsTest, OfTwoRelationsTheFormReadFirstIsCompared) {
    set(mdk33, "kodf|nstr|signal|ngr|suma", {"f_779.4|020111|+|3|0", "f_772.2|20511|=|2|0", "f_779.4|020112|=|3|0"});
    save(u"g_779", "chet|calc_mark|c3", {"4|020111000|F|100", "4|020112000|F|90"});
    save(u"g_772", "chet|rasdeln|c2", {"5|205110000|1|100"});
    EXPECT_THAT(deviations(run({4}, ControlPeriod::monthly), "nstr|suma"), ElementsAre("020112 откл|10"));
}

// A condition of 0503723 reads the sign of the scheme's line of the row's key, whatever number the line is printed
// under: printed line 30 is the scheme's key 40, a receipt ("+"); printed 40 is key 30, a disbursement ("-").
TEST_F(InstitutionsTest, TheSignOfALineOf723IsThatOfItsKeyInTheScheme) {
    put(u"templ723", columns("str_num|str_num1|znak"), {"30|40|+", "40|30|-"});
    set(mdk33, "kodf|nstr|ngr|usl00", {"f_723.1|30|4|znak='+'", "f_723.1|40|4|znak='+'", "f_723.1|40|4|znak='-'"});
    save(u"k_723", "str_num|str_num1|c4", {"4|30|40|1.00", "4|40|30|2.00"});
    EXPECT_THAT(gathered({4}), ElementsAre("1", "0", "2"));
}

// Without amounts of the school's 0503387 in the month, neither it nor the formula of 0503737 that uses it is read.
// The threshold of a section of 0503775 is the limit of its first line, which the line of the section's sources
// repeats: 150.00 of unexecuted obligations are above 100.00.
TEST_F(InstitutionsTest, AnObligationIsComparedWithTheThresholdOfItsSection) {
    set(mdk33, "kodf|nstr|ngr|usl00", {"f_775.4.1|050211000|2|suma>vvlim", "f_775.4.2|050212000|2|suma>vvlim"});
    put(u"templ775", columns("rasdeln|rasdel|limit"), {"1|2|100", "1|3|100", "2|2|200", "2|3|200"});
    save(u"g1_775", "chet|c2", {"4|050211000|150.00"});
    save(u"g2_775", "chet|c2", {"4|050212000|150.00"});
    EXPECT_THAT(gathered({4}), ElementsAre("150", "0"));

    // The threshold weighs the account's sum, not each of its lines: 80.00 and 70.00 are above 100.00 together.
    save(u"g1_775", "chet|c2", {"4|050211000|80.00", "4|050211000|70.00"});
    save(u"g2_775", "chet|c2", {"4|050212000|120.00", "4|050212000|80.01"});
    EXPECT_THAT(gathered({4}), ElementsAre("150", "200.01"));
}

// Each section of 0503775 follows an account's lines with their total under the same account. A formula of the
// account reads the lines once; one of "Всего" reads the grand total.
TEST_F(InstitutionsTest, AnAccountOf775CountsItsLinesAndNotAlsoTheirTotal) {
    set(mdk33, "kodf|nstr|ngr",
        {"f_775.4.1|050211000|2", "f_775.4.1|Всего|2", "f_775.4.2|050212000|2", "f_775.4.3|050213000|4",
         "f_775.4.3|Всего|2", "f_775.4.4|050214000|3"});
    put(u"templ775", columns("rasdeln|rasdel|limit"), {"1|2|0", "2|2|0"});
    save(u"g1_775", "chet|calc_mark|c2",
         {"4|050211000|F|100.00", "4|050211000|F|50.25", "4|050211000|T|150.25", "4|Всего|T|150.25"});
    save(u"g2_775", "chet|calc_mark|c2", {"4|050212000|F|30.00", "4|050212000|T|30.00", "4|Всего|T|30.00"});
    // Of 20.00 and 10.00 above the plan, 8.00 and 4.00 by court decisions.
    save(u"g3_775", "chet|calc_mark|c2|c4",
         {"4|050213000|F|20.00|8.00", "4|050213000|F|10.00|4.00", "4|050213000|T|30.00|12.00", "4|Всего|T|30.00|0"});
    save(u"g4_775", "chet|calc_mark|c3", {"4|050214000|F|5.00", "4|050214000|F|7.00", "4|050214000|T|12.00"});
    EXPECT_THAT(gathered({4}), ElementsAre("150.25", "150.25", "30", "12", "30", "12"));
}

TEST_F(InstitutionsTest, TheReferenceOf387DecidesWhether737IsComparedWithIt) {
    set(mdk33, "nn|kodf|nstr|ngr|signal", {"1|f_737.4|200|5|+", "2|f_737.4|200|5|+", "2|f_387|100|5|="});
    save(u"k_737", "str_num|c5", {"4|200|1024"});
    save(u"k_387m", "ctr|c4|c5", {"1|100|0|0"});
    EXPECT_THAT(gathered({4}), ElementsAre("1024", "", ""));
    save(u"k_387m", "ctr|c4|c5", {"1|100|2048|0"});
    EXPECT_THAT(gathered({4}), ElementsAre("1024", "1024", "2048"));
}

TEST_F(InstitutionsTest, AnExportListsTheWrongAccountsOfBothInstructionsOnOnePage) {
    put(u"templ769", columns("rasdeln|rasdel|voc_bk"), {"1|2|T"});
    put(u"pril69", columns("rasdel|chet|vfo|vid|priz"), {"2|130211000|4|111|", "2|130211000|1|111|"});
    save(u"g_769", "dk|rasdell|kod|kodbk|c9", {"20|к|2|030211000|00000000000000000119|10"});
    save(u"g_169", "dk|rasdell|kod|kodbk|c9", {"1|к|2|130211000|00000000000000000119|10"});
    const Table listed = listed_by_export(u"qch_kosgu");
    EXPECT_THAT(lines_of(listed, columns("vid|chet|kodf")),
                ElementsAre("119|430211000|0503769.к", "119|130211000|0503169.к"));
}

// An idle debt is one with an opening balance, neither increased nor decreased, whose overdue part is not all of it.
TEST_F(InstitutionsTest, AnExportListsTheIdleDebtsOfBothInstructionsOnOnePage) {
    save(u"g_769", "dk|kod|kodbk|c2|c11", {"20|д|020531000|00000000000000000130|500|0"});
    save(u"g_169", "dk|kod|kodbk|c2|c11", {"1|к|030211000|00000000000000000211|300|0"});
    const Table listed = listed_by_export(u"q169_769");
    // The theatre's account takes the digit of its kind of support (4), the school's that of the budget's books (1).
    EXPECT_THAT(
        lines_of(listed, columns("kod|kodbk|c2|c55|c77|c11")),
        ElementsAre("420531000_д|00000000000000000130|500|0|0|0", "130211000_к|00000000000000000211|300|0|0|0"));
}

// A formula that reads a form which the export leaves out is not tested, whatever its other forms; the separating
// balance sent in the place of the balance keeps the balance's formulas.
// The school (1) is the lyceum's organisation of the budget's kind. Its report on expenses is 0503127 where the run
// controls a recipient's books ("1") and 0503117 where it controls a budget's ("3"); only there do the creditors of
// 0503169 stand under an account of three characters.
TEST_F(InstitutionsTest, TheBudgetsFormsFollowTheKindOfBudget) {
    set(mdk33, "kodf|nstr|kod|ngr", {"f_127|111||9", "f_117|111||5", "f_169к|302|211|2"});
    save(u"kras_127", "vid|fact", {"1|111|1.00"});
    save(u"mras_117", "vid|fact", {"1|111|2.00"});
    save(u"g_169", "dk|kod|kodbk|c2", {"1|к|030211000|00000000000000000211|8.00"});
    using enum OrganisationType;
    for (const auto& [type, values] : std::vector<std::pair<OrganisationType, Lines>>{
             {chief_administrator, {"1", "", "0"}}, {budgets, {"", "2", "8"}}}) {
        context.settings.qmembase.orgtyp_bas = int(type);
        EXPECT_THAT(gathered({4}), testing::ElementsAreArray(values)) << int(type);
    }
}

// The forms of budget activity by the rules of their codes: an income by its group and its КОСГУ or by its whole code,
// 0503125 by its correspondent account, 0503171 by its account, 0503169's debtors by the КОСГУ of their code or, with
// "D", by the three characters after its administrator; a total line never counts.
TEST_F(InstitutionsTest, TheBudgetsFormsByTheRulesOfTheirCodes) {
    set(mdk33, "kodf|nstr|kod|ngr|suma|pr",
        {"f_127|00011302990000000130|130|4|191|", "f_127|00011302990000000130||9|191|", "f_125|430406000|-13030|7|191|",
         "f_125|430406000|14012|8|191|", "f_171|020411||2|191|", "f_169д|20531|131|5|191|", "f_169д|20531|000|5|191|D",
         "f_130|10||6|191|"});
    save(u"kdoh_127", "kod|plan|fact|calc_mark",
         {"1|00011302990000000130|5.00|6.00|F", "1|00011302990000000180|7.00|8.00|F",
          "1|00011302990000000130|100.00|100.00|T"});
    save(u"m_125", "f_chet|korrch|c6|c7|calc_mark",
         {"1|430406000|130305000|1.00|2.00|F", "1|430406000|140120211|4.00|8.00|F"});
    save(u"g_171", "chet|c2|calc_mark", {"1|020411000|16.00|F", "1|020411000|32.00|T"});
    save(u"g_169", "dk|kod|kodbk|c5",
         {"1|д|120531000|00000000000000000131|64.00", "1|д|120531000|00000000000000000130|128.00"});
    save(u"k_130", "str_num|c3|c6", {"1|10|1.00|2.00"});
    // An income without a code is also an expense line of 0503127, which has none: its zero comes first. The
    // "-13030" of the stored field is followed by a blank, which no correspondent account holds.
    EXPECT_THAT(gathered({4}), ElementsAre("5", "0,6", "5", "8", "16", "64", "64,128", "2"));
}

// Non-cash operations of 0503737 need an explanation. Asked, the accountant stops the control before its formulas;
// the export tells the same and tests the formulas all the same.
TEST_F(InstitutionsTest, AStopInThePreliminaryChecksEndsOnlyTheControlThatWasAsked) {
    set(mdk33, "kodf|nstr|ngr|signal", {"f_730|350|6|+", "f_730|600|6|="});
    save(u"k_730", "str_kod|c6", {"20|350|1.00"});
    save(u"k_737", "str_num|c8", {"20|200|5.00"});
    const QString says = "В ф.0503737 обнаружено операции по некаccовым операциям, требуются пояснения";
    dialogs.will_answer(says, Answer::no);
    const ControlResult asked = run({20});
    EXPECT_EQ(asked.status, ControlStatus::stopped);
    EXPECT_TRUE(asked.rows.empty());

    ControlRequest exporting = request({20});
    exporting.caller = ControlCaller::export_window;
    CollectingSink collecting(dialogs);
    dialogs.messages.clear();
    const ControlResult exported = mdkst33(context, exporting, collecting);
    EXPECT_THAT(dialogs.messages, Contains(HasSubstr(says.toStdString())));
    EXPECT_THAT(deviations(exported), ElementsAre("1"));
}

// A condition on the school's expenses sees what was executed, and on its 0503387 the first column, whichever
// column the formula row takes: plan 1.00 and column 25 of 1.00 are kept by "suma>1", the executed 2.00 and the
// first column's 2.00 being above it. The balance is tested on the column taken: its 1.00 is dropped.
TEST_F(InstitutionsTest, AConditionOnTheBudgetsExpensesSeesWhatWasExecuted) {
    set(mdk33, "kodf|nstr|ngr|usl00", {"f_127|111|4|suma>1", "f_387|100|25|suma>1", "f_130|10|5|suma>1"});
    save(u"kras_127", "vid|plan|fact", {"1|111|1.00|2.00"});
    save(u"k_387m", "ctr|c4|c5", {"1|100|2.00|1.00"});
    save(u"k_130", "str_num|c3|c5", {"1|10|2.00|1.00"});
    EXPECT_THAT(gathered({4}), ElementsAre("1", "1", "0"));
}

// The budget's own report skips the comparison of the sections of 0503772; several institutions chosen in a folder
// that has no budget code are no such report.
TEST_F(InstitutionsTest, OnlyTheBudgetsOwnReportSkipsTheSectionsOf772) {
    put(u"org", columns("id|inn|plat_mark|org_name"), {"20|55|" + base + "|Театр", "30|66|" + base + "|Музей"});
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::budgets);
    context.settings.qmembud.kodb_bud = "";
    set(mdk33, "kodf|nstr|ngr|signal", {"f_730|350|6|+", "f_730|600|6|="});
    save(u"g_772", "rasdeln|chet|kod|c2|c3", {"20|1|420711000|A|100.00|80.00"});
    save(u"g3_772", "rasdeln|chet|kod|c5|c6", {"20|3|420711000|A|100.00|70.00"});
    dialogs.will_answer("В отчете ф.772 обнаружено расхождение ", Answer::yes);
    run({20, 30});
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_EQ(dialogs.listings[0].title, "Обнаружено расхождение в ф.0503772");
}

TEST_F(InstitutionsTest, AnExportTestsOnlyTheFormulasOfTheFormsItSends) {
    set(mdk33, "nn|kodf|nstr|ngr|signal",
        {"1|f_730|350|6|+", "1|f_730|600|6|=", "2|f_730|350|6|+", "2|f_737.4|200|5|=", "3|f_730|350|6|+",
         "3|f_776|10|3|="});
    save(u"k_730", "str_kod|c6", {"20|350|1.00"});
    struct Case {
        std::vector<ExportedForm> sent;
        std::vector<std::string> deviating;
    };
    for (const Case& one : std::vector<Case>{
             {{{"f830", true}, {"f737", false}}, {"1", "3"}},
             {{{"f730", false}, {"f830", true}, {"f737", true}}, {"1", "2", "3"}},
             {{{"f730", false}}, {}},
         }) {
        ControlRequest exporting = request({20});
        exporting.caller = ControlCaller::export_window;
        exporting.exported = one.sent;
        CollectingSink collecting(dialogs);
        EXPECT_THAT(deviations(mdkst33(context, exporting, collecting), "nn"), testing::ElementsAreArray(one.deviating))
            << one.sent.size();
    }
}

// A row marked "z" is left out of the chief administrator's own report when a founder's scheme keeps its
// consolidation off: 350 of 1.00 then no longer has 360 of 2.00 beside it to make 600 of 3.00.
TEST_F(InstitutionsTest, RowsMarkedZLeaveTheFoundersReportWhenASchemeDoesNotConsolidate) {
    put(u"org", columns("id|inn|plat_mark|org_name"), {"20|55|" + base + "|Театр", "90|901|" + base + "|Свод ГРБС"});
    context.settings.qmembase.vidbud_bas = 1;
    set(mdk33, "kodf|nstr|ngr|signal|pr", {"f_730|350|6|+|", "f_730|360|6|+|z", "f_730|600|6|=|"});
    save(u"k_730", "str_kod|c6",
         {"20|350|1.00", "20|360|2.00", "20|600|3.00", "90|350|1.00", "90|360|2.00", "90|600|3.00"});
    const std::map<QStringView, Table> layouts{{u"templ768", folder().structure(u"templ768")},
                                               {u"temps730", folder().structure(u"temps730")}};
    const auto scheme = [&](QStringView table, const char* kons) {
        folder().transact([&](Transaction& change) {
            if (folder().has(table)) change.drop(table);
            if (*kons) change.create(table, rows_of(layouts.at(table), columns("voc_kons"), {kons}));
        });
    };
    struct Case {
        int chosen;
        const char *templ768, *temps730;  // "" when the folder lacks the scheme
        Lines deviations;
    };
    for (const Case& one : std::vector<Case>{{90, "F", "T", {"-2"}},
                                             {90, "T", "F", {"-2"}},
                                             {90, "T", "T", {}},
                                             {90, "", "F", {"-2"}},
                                             {90, "", "", {}},
                                             {20, "F", "F", {}}}) {
        scheme(u"templ768", one.templ768);
        scheme(u"temps730", one.temps730);
        EXPECT_THAT(deviations(run({one.chosen})), testing::ElementsAreArray(one.deviations))
            << one.chosen << one.templ768 << one.temps730;
    }
}

TEST_F(InstitutionsTest, InMarchAFormThatIsNotQuarterlyTakesItsFormulasAway) {
    // The constant of a row of 0503738 names its section.
    set(mdk33, "nn|kodf|nstr|ngr|signal|kv|suma",
        {"1|f_738.4|200|11|+|к|2", "1|f_730|350|6|=|к|0", "2|f_730|350|6|+|к|0", "2|f_730|600|6|=|к|0"});
    save(u"k_730", "str_kod|c6", {"20|350|1.00"});
    put(u"klassot", columns("form_num|kv_inc"), {"0503738|F"});
    context.settings.qmembase.month_bas = 3;
    put(u"k_730", columns("month_n|org_id|str_kod|c6"), {"3|20|350|1.00"});
    EXPECT_THAT(deviations(run({20}, ControlPeriod::quarterly), "nn"), ElementsAre("2"));
    context.settings.qmembase.month_bas = 6;
    put(u"k_730", columns("month_n|org_id|str_kod|c6"), {"6|20|350|1.00"});
    EXPECT_THAT(deviations(run({20}, ControlPeriod::quarterly), "nn"), ElementsAre("1", "2"));

    // A form that `klassot` does not list is no quarterly form; without `klassot` none is taken away.
    set(mdk33, "nn|kodf|nstr|ngr|signal|kv|suma",
        {"1|f_738.4|200|11|+|к|2", "1|f_730|350|6|=|к|0", "2|f_769к.4|030211000|2|+|к|0", "2|f_730|350|6|=|к|0",
         "3|f_723.1|010|4|+|к|0", "3|f_730|350|6|=|к|0"});
    put(u"klassot", columns("form_num|kv_inc"), {"0503738|T"});
    context.settings.qmembase.month_bas = 9;
    put(u"k_730", columns("month_n|org_id|str_kod|c6"), {"9|20|350|1.00"});
    EXPECT_THAT(deviations(run({20}, ControlPeriod::quarterly), "nn"), ElementsAre("1"));
    folder().transact([](Transaction& change) { change.drop(u"klassot"); });
    EXPECT_THAT(deviations(run({20}, ControlPeriod::quarterly), "nn"), ElementsAre("1", "2", "3"));
}

// This year's directory is the fixture's; last year the theatre was number 120 and 121, and the museum had no row of
// the state assignment.
class InstitutionsBetweenYears : public InstitutionsTest {
protected:
    InstitutionsBetweenYears() {
        context.settings.qmembase.puthpg_bas = last_year_.path();
        had(u"org", "id|inn|plat_mark|org_name",
            {"120|55|" + base + "|Театр", "121|55|" + own_income + "|Театр, платные", "130|66|БД|Музей"});
    }

    void had(QStringView table, const QString& names, const Lines& lines) {
        const Table rows = rows_of(folder().structure(table), columns(names), lines);
        last_year_.folder.transact([&](Transaction& change) {
            if (!last_year_.folder.has(table)) change.create(table, folder().structure(table));
            change.replace(table, {}, rows);
        });
    }

    ControlResult run_between(const std::vector<int>& ids) { return mdkgod33(context, request(ids), sink); }

    // The values that last year's blocks, or this year's, give each formula row of `mdkgod33`, as `gathered` lists
    // them.
    Lines gathered_last_year(const std::vector<int>& ids, bool of_this_year = false) {
        ControlRun run(context, request(ids), sink, ControlRun::Of::institutions);
        choose_institution(run);
        run.last_year = std::make_shared<LastYearSide>(run, institution_kinds_between_years(run));
        run.prvidbud = institution_digit(run);
        const FormulaRows formulas = read_formulas(run.tables.whole(mdkgod33_table));
        operands::Scope scope(run, formulas);
        Operands operands;
        if (of_this_year) {
            gather(operands::institution_blocks_now(scope), formulas, run.tables, context.names(), operands);
        } else {
            gather(operands::institution_blocks_of_last_year(scope, *run.last_year), formulas, run.last_year->tables,
                   context.names(), operands);
        }
        std::vector<QStringList> values(formulas.size());
        for (const Operand& operand : operands.all) values[operand.formula->nin - 1].append(operand.value.to_string());
        Lines lines;
        for (const QStringList& of_row : values) lines.push_back(of_row.join(u',').toStdString());
        return lines;
    }

    struct LastYearFolder {
        QTemporaryDir root;
        QString path() const { return root.path() + "/last"; }
        YearFolder folder{make_folder(path()), {.durable = false}};
    } last_year_;
};

TEST_F(InstitutionsBetweenYears, LastYearsLoansAreReadInThisYearsLayout) {
    // The opening of section 3 of 0503772 is last December's closing; the account's first digit is the kind.
    set(mdkgod33_table, "kodf|ngod|nstr|ngr|signal", {"f_772.3|1|420711000|5|+", "f_772.3|0|420711000|6|="});
    save(u"g3_772", "rasdeln|chet|c5", {"20|3|420711000|80.00"});
    had(u"g3_772", "month_n|org_id|rasdeln|chet|c6", {"12|120|3|420711000|80.00", "11|120|3|420711000|1.00"});
    had(u"k_790", "month_n|org_id", {});
    EXPECT_EQ(run_between({20}).status, ControlStatus::clean);

    had(u"g3_772", "month_n|org_id|rasdeln|chet|c6", {"12|120|3|420711000|80.01"});
    EXPECT_THAT(deviations(run_between({20}), "suma|korg"), ElementsAre("-0.01|Театр"));

    // Its period is read as text: "01" is not this year, so the sum has no operand and nothing is compared.
    set(mdkgod33_table, "kodf|ngod|nstr|ngr|signal", {"f_772.3|01|420711000|5|+", "f_772.3|0|420711000|6|="});
    EXPECT_THAT(deviations(run_between({20})), IsEmpty());
}

TEST_F(InstitutionsBetweenYears, EachObjectOf0503790OpensWithLastDecembersClosing) {
    set(mdkgod33_table, "kodf|ngod|nstr|ngr|signal", {"f_790|1|100|17|+", "f_790|0|100|20|="});
    // The objects' line 101 is printed under the code of its total, 100.
    const std::string object = "|Клуб|5500|1|2";
    save(u"k_790", "str_num|str_voc|k_name|inn3|c6|c7|c17",
         {"20|101|100" + object + "|500.00", "20|101|100|Сцена|5500|3|4|1000.00"});
    had(u"k_790", "month_n|org_id|str_num|str_voc|k_name|inn3|c6|c7|c20",
        {"12|120|101|100" + object + "|500.00", "12|130|101|100|Склад|6600|5|6|70.00"});
    dialogs.will_answer("В отчете ф.790 обнаружено расхождение", Answer::no);
    const ControlResult result = run_between({20});
    EXPECT_EQ(result.status, ControlStatus::stopped) << result.reason.toStdString();
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_EQ(dialogs.listings[0].title, "Обнаружено расхождение в ф.0503790 с прошлым годом");
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, columns("k_name|c7|c17|c20|otkl")),
                ElementsAre("Сцена|4|1000|0|-1000"))
        << "the museum has no counterpart of its kind this year";
    const auto& shown = dialogs.listings[0].columns;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().caption, "2.Код строки");
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, {shown.front().column}), ElementsAre("100"))
        << "the list shows the line code that the form prints";
    EXPECT_THAT(dialogs.messages, Not(Contains(HasSubstr("Ошибок нет"))));
}

TEST_F(InstitutionsBetweenYears, ObjectsOf0503790AreToldApartByTheirWholeNames) {
    set(mdkgod33_table, "kodf|ngod|nstr|ngr|signal", {"f_790|1|100|17|+", "f_790|0|100|20|="});
    // Two objects whose names agree in their first fifty letters: a difference moved from one to the other is two.
    const std::string street = "Административное здание по улице Центральной, дом ";
    ASSERT_EQ(QString::fromStdString(street).size(), 50);
    save(u"k_790", "str_num|str_voc|k_name|inn3|c6|c7|c17",
         {"20|101|100|" + street + "5|5500|1|2|100.00", "20|101|100|" + street + "7|5500|1|2|200.00"});
    had(u"k_790", "month_n|org_id|str_num|str_voc|k_name|inn3|c6|c7|c20",
        {"12|120|101|100|" + street + "5|5500|1|2|100.01", "12|120|101|100|" + street + "7|5500|1|2|199.99"});
    dialogs.will_answer("В отчете ф.790 обнаружено расхождение", Answer::no);
    run_between({20});
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, columns("k_name|c17|c20|otkl")),
                ElementsAre(street + "5|100|100.01|0.01", street + "7|200|199.99|-0.01"));
}

// Chosen by its paid services, the theatre is compared under its row of the state assignment, in both years.
TEST_F(InstitutionsBetweenYears, AnInstitutionChosenByAnotherKindIsComparedAsAWhole) {
    set(mdkgod33_table, "kodf|ngod|nstr|ngr|signal", {"f_776|1|10|3|+", "f_776|0|10|3|="});
    save(u"g_776", "str_num|c3", {"20|10|5.00"});
    had(u"k_790", "month_n|org_id", {});
    for (const auto& [last_december, deviating] :
         std::vector<std::pair<std::string, Lines>>{{"5.00", {}}, {"4.00", {"1|Театр"}}}) {
        had(u"g_776", "month_n|org_id|str_num|c3", {"12|120|10|" + last_december});
        EXPECT_THAT(deviations(run_between({21}), "suma|korg"), testing::ElementsAreArray(deviating)) << last_december;
    }
}

// Between the years the total of the institutions counts like each of them. A fixed value (line "0.0") is taken once
// in the total: each institution's 10.00 of line 10 agrees with its 10.00, but their 20.00 against 10.00 deviates by
// 10.00 in the total alone, and that fails the run.
TEST_F(InstitutionsBetweenYears, TheTotalOfTheInstitutionsCountsLikeEachOfThem) {
    set(mdkgod33_table, "kodf|ngod|nstr|ngr|signal", {"f_773.4|1|10|3|+", "f_773.4|1|0.0|3|="});
    save(u"g_773", "str_kod|c3", {"20|10|10.00", "20|0.0|10.00", "30|10|10.00", "30|0.0|10.00"});
    had(u"k_790", "month_n|org_id", {});
    const ControlResult result = run_between({20, 30});
    EXPECT_EQ(result.status, ControlStatus::deviations);
    EXPECT_TRUE(result.vsego);
    EXPECT_THAT(deviations(result, "suma|korg"), ElementsAre("10|  Всего"));
    EXPECT_THAT(lines_of(result.rows.filter(equals(col::inn, "  Всего")), columns("kodf|nstr|suma")),
                ElementsAre("f_773.4|10|20", "рез.|0.0 рез.|20", "откл.|0.0 откл|10", "f_773.4|0.0|10",
                            "______|___________|0"));
}

// Of two formula rows that carry a relation, the first of the operands decides, and last year's come first: this
// year's 7.00 of line 20 is compared with last December's 5.00 of line 10, not with this year's 7.00 of it.
TEST_F(InstitutionsBetweenYears, LastYearsRelationRowDecidesOverThisYears) {
    set(mdkgod33_table, "kodf|ngod|nstr|ngr|signal", {"f_776|1|20|3|+", "f_776|1|10|3|=", "f_776|0|10|3|="});
    save(u"g_776", "str_num|c3", {"20|20|7.00", "20|10|7.00"});
    had(u"g_776", "month_n|org_id|str_num|c3", {"12|120|10|5.00"});
    had(u"k_790", "month_n|org_id", {});
    EXPECT_THAT(deviations(run_between({20}), "suma|korg"), ElementsAre("2|Театр"));
}

// Last year the museum also had paid services (131), which it has no more: their figures count for nobody, rather
// than for an institution without a name.
TEST_F(InstitutionsBetweenYears, AKindThatAnInstitutionNoLongerHasCountsForNobody) {
    had(u"org", "id|inn|plat_mark|org_name",
        {"120|55|" + base + "|Театр", "131|66|" + own_income + "|Музей, платные", "132|66|" + base + "|Музей"});
    had(u"k_790", "month_n|org_id", {});
    set(mdkgod33_table, "kodf|ngod|nstr|ngr|signal", {"f_737.2|3|200|5|+", "f_737.4|3|200|5|+", "f_776|1|10|3|="});
    save(u"g_776", "str_num|c3", {"30|10|7.00"});
    for (const auto& [assignment, deviating] :
         std::vector<std::pair<std::string, Lines>>{{"7.00", {}}, {"6.00", {"-1|Музей"}}}) {
        had(u"k_737", "month_n|org_id|str_num|c5", {"12|131|200|5.00", "12|132|200|" + assignment});
        EXPECT_THAT(deviations(run_between({30}), "suma|korg"), testing::ElementsAreArray(deviating)) << assignment;
    }
}

// Last year the museum had only its paid services (131), and no row of the state assignment: it brings this year's
// figures only. Its 5.00 of last year's 0503737 would make 4.00 + 5.00 of the sum against the 4.00 of its relation.
TEST_F(InstitutionsBetweenYears, AnInnWithoutTheStateAssignmentLastYearBringsThisYearsFiguresOnly) {
    put(u"org", columns("id|inn|plat_mark|org_name"),
        {"20|55|" + base + "|Театр", "30|66|" + base + "|Музей", "31|66|" + own_income + "|Музей, платные"});
    had(u"org", "id|inn|plat_mark|org_name", {"120|55|" + base + "|Театр", "131|66|" + own_income + "|Музей, платные"});
    had(u"k_790", "month_n|org_id", {});
    set(mdkgod33_table, "kodf|ngod|nstr|ngr|signal", {"f_737.2|3|200|5|+", "f_776|1|20|3|+", "f_776|1|10|3|="});
    had(u"k_737", "month_n|org_id|str_num|c5", {"12|131|200|5.00"});
    save(u"g_776", "str_num|c3", {"20|20|1.00", "30|20|4.00", "30|10|4.00"});
    EXPECT_THAT(deviations(run_between({20, 30}), "suma|korg"), ElementsAre("1|  Всего", "1|Театр"));
}

// This year the park (40, 41 of INN 77) has no organisation of the state assignment; last year it had one (140)
// beside its paid services (141). Its first organisation chosen is its base organisation, under which last year's
// state assignment and paid services are compared: 2.00 + 5.00 of last year's 0503737 against this year's 7.00 of
// its 0503776, which the paid services keep. Chosen by itself or with its deposits (`idmy` 0), or beside the
// theatre, whose 7.00 agree, the park is compared all the same.
TEST_F(InstitutionsBetweenYears, AnInstitutionWithoutTheStateAssignmentThisYearIsComparedUnderTheOneChosen) {
    had(u"org", "id|inn|plat_mark|org_name",
        {"120|55|" + base + "|Театр", "140|77|" + base + "|Парк", "141|77|" + own_income + "|Парк, платные"});
    had(u"k_790", "month_n|org_id", {});
    set(mdkgod33_table, "kodf|ngod|nstr|ngr|signal", {"f_737.2|3|200|5|+", "f_737.4|3|200|5|+", "f_776|1|10|3|="});
    save(u"g_776", "str_num|c3", {"40|10|7.00", "20|10|7.00"});
    struct Case {
        std::vector<int> chosen;
        std::string assignment;
        Lines deviating;
    };
    for (const auto& [chosen, assignment, deviating] : std::vector<Case>{
             {{40}, "2.00", {}},
             {{40}, "1.00", {"-1|Парк"}},
             {{40, 41}, "1.00", {"-1|Парк"}},
             {{20, 40}, "1.00", {"-1|  Всего", "-1|Парк"}},
         }) {
        had(u"k_737", "month_n|org_id|str_num|c5", {"12|141|200|5.00", "12|140|200|" + assignment, "12|120|200|7.00"});
        dialogs.messages.clear();
        const ControlResult result = run_between(chosen);
        EXPECT_EQ(result.reason, "") << chosen.size() << " " << assignment;
        EXPECT_THAT(deviations(result, "suma|korg"), testing::ElementsAreArray(deviating))
            << chosen.size() << " " << assignment;
    }

    // Without the state assignment in either year there is nothing to compare with.
    had(u"org", "id|inn|plat_mark|org_name", {"120|55|" + base + "|Театр", "141|77|" + own_income + "|Парк, платные"});
    EXPECT_EQ(run_between({40}).reason, "В прошлом году не обнаружено отчетов по ГМЗ");
}

// The club opens with 500.00 where last December closed it with 400.00: the check asks, and whatever the answer
// the formulas follow.
TEST_F(InstitutionsBetweenYears, AnsweringNoStillShowsTheFormulasThatDeviate) {
    set(mdkgod33_table, "kodf|ngod|nstr|ngr|signal", {"f_790|1|100|17|+", "f_790|0|100|20|="});
    save(u"k_790", "str_num|k_name|inn3|c6|c7|c17", {"20|100|Клуб|5500|1|2|500.00"});
    had(u"k_790", "month_n|org_id|str_num|k_name|inn3|c6|c7|c20", {"12|120|100|Клуб|5500|1|2|400.00"});
    dialogs.will_answer("В отчете ф.790 обнаружено расхождение", Answer::no);
    const ControlResult result = run_between({20});
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, columns("c17|c20|otkl")), ElementsAre("500|400|-100"));
    EXPECT_EQ(result.status, ControlStatus::deviations);
    EXPECT_THAT(deviations(result, "suma|korg"), ElementsAre("100|Театр"));

    // A second club, numbered apart before it came, is an object of its own, which last December did not have.
    save(u"k_790", "str_num|k_name|inn3|c6|c7|c17", {"20|100|Клуб|5500|1|2|400.00", "20|100|Клуб|5500|1|3|50.00"});
    dialogs.listings.clear();
    dialogs.will_answer("В отчете ф.790 обнаружено расхождение", Answer::yes);
    run_between({20});
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, columns("c7|c17|c20|otkl")), ElementsAre("3|50|0|-50"));
}

// Last year's line of 0503723 takes its sign from this year's scheme only where the scheme has it under the same
// number, code and name (of which the first 80 characters count): line 40, whose code has changed since, has no sign,
// so its 8.00 of last year are not a disbursement and the 8.00 of this year are compared with nothing.
TEST_F(InstitutionsBetweenYears, LastYearsLineOf723KeepsItsSignOnlyWhereTheSchemeStillHasIt) {
    const std::string long_name(80, 'x');
    put(u"templ723", columns("str_num|str_num1|str_kod|k_name|znak"),
        {"30|30|12X|" + long_name + " за год|+", "40|40|13X|по оказанию услуг|-"});
    set(mdkgod33_table, "nn|kodf|ngod|nstr|ngr|signal|usl00",
        {"1|f_723.1|3|30|4|+|znak='+'", "1|f_723.1|1|30|4|=|", "2|f_723.1|3|40|4|+|znak='-'", "2|f_723.1|1|40|4|=|"});
    save(u"k_723", "str_num|str_num1|c4", {"20|30|30|4.00", "20|40|40|8.00"});
    had(u"k_723", "month_n|org_id|str_num|str_kod|k_name|c4",
        {"12|120|30|12X|" + long_name + " за отчетный год|4.00", "12|120|40|14X|по оказанию услуг|8.00"});
    had(u"k_790", "month_n|org_id", {});
    EXPECT_THAT(deviations(run_between({20}), "nn|suma|korg"), ElementsAre("2|-8|Театр"));
}

// Last year's debts of 0503769 by the account without its kind's digit, of December or of the same month, where a
// line of nine characters finds nothing; last year's 0503737 by a code only where the formula row's constant asks for
// it, and for a period that reads no 0503737 a zero; 0503723's disbursements by their КОСГУ, summed; 0503790's column
// 20 of December.
TEST_F(InstitutionsBetweenYears, LastYearsFormsByTheRulesOfTheirPeriods) {
    set(mdkgod33_table, "kodf|ngod|nstr|kod|ngr|suma",
        {"f_769к.4|0|30211||9|0", "f_769к.4|3|30211||9|0", "f_769к.4|3|302110000||9|0", "f_769к.4|0|302110000||9|0",
         "f_737.4|3|200|211|5|0", "f_737.4|3|200|211|5|1", "f_737.4||200||5|0", "f_723.4|3|200|211|7|0",
         "f_790|0|100||20|0"});
    had(u"g_769", "month_n|org_id|dk|rasdel|rasdeln|kod|c9", {"12|120|к|0|1|430211000|10"});
    had(u"k_737", "month_n|org_id|str_num|str_kod|c5", {"12|120|200|211|20"});
    had(u"k2_723", "month_n|org_id|str_num|eco_st|c7", {"12|120|200|211|4", "12|120|200|211|8"});
    had(u"k_790", "month_n|org_id|str_num|c20", {"12|120|100|7"});
    EXPECT_THAT(gathered_last_year({20}), ElementsAre("10", "10", "0", "0", "0", "20", "0", "12", "7"));
}

// This year's forms of the report month. 0503779 sums the lines of an account and takes zeros only for a bank
// account or an account of the scheme under the kind's digit (its 020112 is 420112 of the state assignment); 0503772
// takes its kind from the account's first digit and its section from the code, and reads its period as text;
// 0503773 by `ngr`; 0503769 sums the debts of an account of three or five digits in its first section; 0503768
// takes zeros only for a line of its scheme; a formula row of last year's December has nothing of this year.
TEST_F(InstitutionsBetweenYears, ThisYearsFormsByTheRulesOfTheirLines) {
    set(mdkgod33_table, "kodf|ngod|nstr|ngr",
        {"f_779.4|1|420111|3", "f_779.4|1|420112|3", "f_779.4|1|420113|3", "f_779.4|1|40702810000000000001|4",
         "f_779.4|0|420111|3", "f_772.1|1|205110000|2", "f_772.2|1|405110000|2", "f_772.1|01|205110000|2",
         "f_773.4|1|010|4", "f_773.2|1|010|5", "f_769д.4|1|302|3", "f_769д.4|1|30211|14", "f_730|1|010|4",
         "f_790|1|100|17", "f_768.4|1|10|5", "f_768.4|1|20|4", "f_776|1|10|4"});
    put(u"templ779", columns("bchet|chet"), {"|020111000", "|020112000", "40702810000000000001|"});
    put(u"templ768", columns("str_num"), {"10"});
    save(u"g_779", "bchet|chet|calc_mark|c3|c4",
         {"20||420111000|F|5|0", "20||420111500|F|7|0", "20||420111600|F|0|0", "20|40702810000000000001||T|0|9"});
    save(u"g_772", "rasdeln|chet|c2", {"21|1|205110000|3", "21|1|205110000|4", "21|2|205110000|100"});
    save(u"g_773", "str_kod|c3|c4", {"20|010|1|2"});
    save(u"g_769", "dk|rasdel|rasdeln|kod|c3|c14",
         {"20|д|0|1|430211000|5|8", "20|д|0|1|430212000|6|1", "20|д|0|2|430211000|100|100",
          "20|к|0|1|430211000|100|100"});
    save(u"k_730", "str_kod|c4", {"20|010|16"});
    save(u"k_790", "str_num|c17", {"20|100|32"});
    save(u"g_776", "str_num|c3|c4", {"20|10|1|64"});
    EXPECT_THAT(gathered_last_year({20}, true),
                ElementsAre("12", "0", "", "9", "", "7", "0", "", "2", "0", "11", "8", "16", "32", "0", "", "64"));
}

// Last year's 0503779 of the state assignment: December by both fetches; the report month by the bank accounts' totals
// only; zeros for an account of last year's scheme in any period but this year's; nothing of kind 2. 0503772 reads
// its account in the code's last nine characters, and no period of it is empty; other forms take an empty period as
// last December; 0503768 takes zeros only for a line of last year's scheme.
TEST_F(InstitutionsBetweenYears, LastYearsDecemberByTheRulesOfItsForms) {
    set(mdkgod33_table, "kodf|ngod|nstr|ngr",
        {"f_779.4|0|420111|3", "f_779.4|3|420111|3", "f_779.4|3|40702810000000000001|4", "f_779.2|0|220111|3",
         "f_779.4|2|420111|3", "f_772.1|0|205110000|3", "f_772.1||205110000|3", "f_776||10|3", "f_768.4|0|10|11",
         "f_768.4|0|20|11", "s_730|0|20|8", "f_730|0|010|7"});
    had(u"templ779", "bchet|chet", {"|020111000"});
    had(u"templ768", "str_num", {"10"});
    had(u"g_779", "month_n|org_id|bchet|chet|calc_mark|c3|c4",
        {"12|120||420111000|F|5|0", "11|120||420111000|F|100|0", "12|120|40702810000000000001||T|0|9",
         "12|121||220111000|F|50|0"});
    had(u"g_772", "month_n|org_id|rasdeln|kod|c3",
        {"12|121|1|00000000000205110000|4", "12|121|2|00000000000205110000|8"});
    had(u"g_776", "month_n|org_id|str_num|c3", {"12|120|10|16"});
    had(u"g_730", "month_n|org_id|str_num|c8", {"12|120|20|32"});
    had(u"k_730", "month_n|org_id|str_kod|c7", {"12|120|010|64"});
    had(u"g_830", "month_n|org_id", {});
    had(u"k_830", "month_n|org_id", {});
    had(u"g_768", "month_n|org_id", {});
    EXPECT_THAT(gathered_last_year({20}), ElementsAre("5", "0", "9", "", "0", "4", "", "16", "0", "", "32", "64"));
}

// A condition on last year's 0503737 is tested on each row of the line before the line is summed: of 20.00 and
// -30.00 the 20.00 passes "suma>0", though their sum would fail it, and of 20.00 and -3.00 only the 20.00 counts.
TEST_F(InstitutionsBetweenYears, AConditionOnLastYears737IsTestedOnEachRowOfTheLine) {
    set(mdkgod33_table, "kodf|ngod|nstr|kod|ngr|suma|usl00",
        {"f_737.4|3|200||5|0|suma>0", "f_737.4|3|300||5|0|suma>0", "f_737.4|3|400||5|0|suma>0"});
    had(u"k_737", "month_n|org_id|str_num|str_kod|c5",
        {"12|120|200|211|20", "12|120|200|212|-30", "12|120|300|211|20", "12|120|300|212|-3", "12|120|400|211|-1"});
    EXPECT_THAT(gathered_last_year({20}), ElementsAre("20", "20", "0"));
}

TEST_F(InstitutionsBetweenYears, WithoutTheStateAssignmentLastYearThereIsNothingToCompare) {
    set(mdkgod33_table, "kodf|ngod|nstr|ngr|signal", {"f_790|1|100|17|+", "f_790|0|100|20|="});
    const ControlResult result = run_between({30});
    EXPECT_EQ(result.status, ControlStatus::not_run);
    EXPECT_EQ(result.reason, "В прошлом году не обнаружено отчетов по ГМЗ");
    EXPECT_THAT(dialogs.messages, testing::Contains("Возврат: В прошлом году не обнаружено отчетов по ГМЗ"));
}

}  // namespace
}  // namespace zelmina
