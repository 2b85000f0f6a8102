// 0503738's expenses: the total, what is left unexecuted, and the checks of the expense kinds and of the plan.

#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;

const Columns entered{col::ved, col::rasd, col::cst, col::vid, col::eco_st, c[4], c[5], c[6], c[7], c[8], c[9]};
const Columns shown{col::vid, c[4], c[5], c[6], c[8], c[9], c[10], c[11], col::id};

class Form738 : public ReportsTest {
protected:
    Form738() {
        put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ГМЗ", "4|901|ГМЗ"});
        context.rebuild_forms();
    }
};

TEST_F(Form738, TheTotalComesFirstAndTheChecksMarkKindsAndPlans) {
    store(u"kras_738", school, entered,
          {"000|0000|0000000000|111|000|100|0|80|0|70|50", "000|0000|0000000000|111|000|0|0|0|0|5|5",
           // Obligations above the plan, of a kind that 0503737 does not plan.
           "000|0000|0000000000|999|000|10|5|6|0|0|0",
           // A blank row without amounts leaves.
           "|||||0|0|0|0|0|0"});
    const auto report = open("0503738_1");
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("|110|5|86|75|55|31|20|0", "111|100|0|80|75|55|25|20|0", "999|10|5|6|0|0|6|0|79"));
    EXPECT_EQ(report->rows().front().value(ColumnName(u"schem_str")).to_string(), "200");
    EXPECT_EQ(report->rows().front()[col::str_num], 2000000);

    store(u"kras_738", school, entered, {"|||||0|0|0|0|0|0"});
    EXPECT_TRUE(open("0503738_1")->rows().empty());
}

TEST_F(Form738, RowsWithoutTheCodesOfAnExpense) {
    store(u"kras_738", school, entered,
          {// Amounts without codes stay, on the line of expenses, and are no kind that 0503737 plans.
           "|||||30|10|5|0|0|0",
           // A KOSGU alone names no expense: without amounts the row leaves.
           "||||000|0|0|0|0|0|0"});
    const auto report = open("0503738_1");
    EXPECT_THAT(lines_of(report->rows(), shown), ElementsAre("|30|10|5|0|0|5|0|0", "|30|10|5|0|0|5|0|7"));
    const ConstRow uncoded = report->rows()[1];
    EXPECT_EQ(uncoded[col::str_num], 2000001);
    EXPECT_EQ(uncoded[TextColumn(u"schem_str")], "200");
    EXPECT_EQ(uncoded[TextColumn(u"eco_name")], report->rows()[0][TextColumn(u"eco_name")]);
}

// A double click offers the kinds that 0503737 plans and the form lacks; the row keeps its amounts.
TEST_F(Form738, ReplacingAKindKeepsTheAmountsOfItsRow) {
    const TextColumn eco_name{u"eco_name"};
    put(u"ras_cl", {col::ved, col::rasd, col::cst, col::vid, col::eco_st, eco_name},
        {"000|0000|0000000000|111|000|Фонд оплаты труда", "000|0000|0000000000|119|000|Взносы",
         "000|0000|0000000000|244|000|Прочая закупка", "000|0000|0000000000|246|000|Информационные системы"});
    store(u"kras_738", school, entered, {"000|0000|0000000000|111|000|100|0|80|0|70|50"});
    const auto report = open("0503738_1");
    Table chosen{text_field(col::vid, 3), text_field(eco_name, 254)};
    chosen.append({{col::vid, u"244"_s}, {eco_name, u"Прочая закупка"_s}});
    dialogs.will_pick(chosen);
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(report->rows().find(equals(col::vid, QString("111")))->index(), col::vid);

    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    ASSERT_TRUE(dialogs.pick_requests[0].rows);
    EXPECT_THAT(lines_of(*dialogs.pick_requests[0].rows, {col::vid}), ElementsAre("119", "244"));
    EXPECT_THAT(lines_of(report->rows(), {col::eco_st, col::vid, c[4], c[6], c[8], c[9], c[10], c[11], col::id}),
                ElementsAre("||100|80|70|50|30|20|0", "000|244|100|80|70|50|30|20|0"));
    // Saved, the row is named by the classifier of expense kinds.
    ASSERT_TRUE(report->save_click().done);
    EXPECT_EQ(open("0503738_1")->rows()[1][eco_name], "Прочая закупка товаров, работ и услуг");
}

// The button adds kinds; the first one chosen fills a row without a kind, the total the form opens on, which takes
// nothing of what it held: the total of 100 is not counted again.
TEST_F(Form738, AddingKindsOnTheTotalCountsNothingTwice) {
    const TextColumn eco_name{u"eco_name"};
    store(u"kras_738", school, entered, {"000|0000|0000000000|111|000|100|0|80|0|70|50"});
    const auto report = open("0503738_1");
    ASSERT_TRUE(report->rows().front()[col::calc_mark]);
    Table chosen{text_field(col::vid, 3), text_field(eco_name, 254)};
    chosen.append({{col::vid, u"119"_s}, {eco_name, u"Взносы"_s}});
    chosen.append({{col::vid, u"244"_s}, {eco_name, u"Прочая закупка"_s}});
    dialogs.will_pick(chosen);
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->add_codes(0, col::vid);
    report->total();

    EXPECT_THAT(lines_of(report->rows(), {col::vid, c[4], c[6], c[8], c[9], col::str_num, col::calc_mark}),
                ElementsAre("|100|80|70|50|2000000|T", "111|100|80|70|50|2000001|F", "119|0|0|0|0|2000001|F",
                            "244|0|0|0|0|2000001|F"));
}

TEST_F(Form738, TheConsolidationTakesTheChiefAdministratorsCodeWhenTheSchemeKeepsCodes) {
    store(u"kras_738", school, entered,
          {"905|0801|0110100590|111|211|100|0|80|0|70|50", "000|0000|0000000000|111|000|20|0|10|0|10|10"});
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept);
        set_scheme_options(u"templ738", kept ? "voc_adm" : "", kept ? "" : "voc_adm");
        const auto report = open("0503738_1", chief);
        report->calculate();
        EXPECT_THAT(lines_of(details_of(*report), {col::ved, col::rasd, col::cst, col::vid, col::eco_st, c[4], c[9]}),
                    ElementsAre(std::string(kept ? "901" : "000") + "|0000|0000000000|111|000|120|60"));
    }
    // The obligations taken are the members', even where the accepted obligations are the monetary ones.
    set_option(u"ndnk", ColumnName(u"voc_dbo"), true);
    const auto report = open("0503738_1", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {c[6], c[8]}), ElementsAre("90|80"));
}

TEST_F(Form738, ANewFormIsCalculatedCarriesThePlanOrAsksForKinds) {
    const Columns debts{ColumnName(u"dk"), ColumnName(u"rasdell"), col::kod, ColumnName(u"kodbk"), c[9]};
    const Columns planned{col::rasdel, ColumnName(u"str_kod"), c[4], c[9], col::calc_mark};
    struct Case {
        int month;
        Lines plan_of_0503737;
        Lines debts_of_0503769;
        Lines details;  // vid|c4|c5|c6|c8|c9|c10|c11|id
        bool asks_for_kinds;
    };
    const Case cases[] = {
        // Nothing of the month: June's plan, without what was done of it.
        {9, {}, {}, {"111|100|0|0|0|0|0|0|0"}, false},
        // Any debt of the expenses makes it calculated, even one of 401 that gives no row.
        {9, {}, {"к|2|440110000|90108010220100590244|70"}, {}, false},
        // The plan and execution of 0503737: the monetary obligations are what was paid and what is owed.
        {9,
         {"2|244|1000|300|F"},
         {"к|2|430226000|90108010220100590244|200"},
         {"244|1000|0|0|500|300|-300|200|0"},
         false},
        // Before June there is nothing to carry: the kinds chosen make rows of the line of expenses.
        {5, {}, {}, {"244|0|0|0|0|0|0|0|0"}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.month);
        context.settings.qmembase.month_bas = test.month;
        store(u"kras_738", school, entered,
              {"000|0000|0000000000|111|000|100|5|80|0|70|50", "000|0000|0000000000|244|000|0|0|9|0|9|9"},
              test.month - 3);
        store(u"k_737", school, planned, test.plan_of_0503737, test.month);
        store(u"g_769", school, debts, test.debts_of_0503769, test.month);
        dialogs.pick_requests.clear();
        if (test.asks_for_kinds) {
            Table chosen{text_field(col::vid, 3), text_field(TextColumn(u"eco_name"), 254)};
            chosen.append(
                {{col::vid, u"244"_s}, {TextColumn(u"eco_name"), u"Прочая закупка товаров, работ и услуг"_s}});
            dialogs.will_pick(chosen);
            dialogs.will_answer("Изменить схему отчета?", Answer::yes);
        }
        const auto report = open("0503738_1");
        report->create();
        EXPECT_THAT(lines_of(details_of(*report), {col::vid, c[4], c[5], c[6], c[8], c[9], c[10], c[11], col::id}),
                    testing::ElementsAreArray(test.details));
        EXPECT_EQ(dialogs.pick_requests.size(), test.asks_for_kinds ? 1u : 0u);
        if (test.asks_for_kinds) {
            EXPECT_EQ(dialogs.pick_requests[0].form_voc, "FVoc_Ras_cl");
            EXPECT_EQ(details_of(*report)[0][col::str_num], 2000001);
        }
    }
}

TEST_F(Form738, TheWholeFormPrintsWithTheControlLine) {
    store(u"kras_738", school, entered,
          {"000|0000|0000000000|111|000|100|0|80|0|70|50", "000|0000|0000000000|244|000|10|0|5|0|5|5"});
    store(u"kist_738", school, {col::kod, col::k_name, col::str_num, c[4], c[6], c[9], col::calc_mark},
          {"|Источники|5000010|30|20|5|T", "00000000000000000530|Акции|5000010|30|20|5|F"});
    const auto report = open("0503738_1");
    const std::vector<Table> printed = report->print_proc(report->rows()).tables;
    ASSERT_EQ(printed.size(), 3u);
    const Columns printed_columns{col::schem_str, col::kod, c[4], c[5], c[6], c[8], c[9], c[10], c[11]};
    EXPECT_THAT(lines_of(printed[0], printed_columns),
                ElementsAre("200||110|0|85|75|55|30|20", "200|000 0000 0000000000 111|100|0|80|70|50|30|20",
                            "200|000 0000 0000000000 244|10|0|5|5|5|0|0"));
    EXPECT_THAT(lines_of(printed[1], printed_columns),
                ElementsAre("520||30|0|20|0|5|0|0", "520|00000000000000000530|30|0|20|0|5|0|0"));
    // The following years, not saved, print the lines of the scheme; line 999 sums the sections' totals.
    EXPECT_THAT(lines_of(printed[2], {col::schem_str, c[4], c[6], c[9]}),
                ElementsAre("900|0|0|0", "910|0|0|0", "911|0|0|0", "920|0|0|0", "999|140|105|60"));

    store(u"kras_738", school, entered, {"000|0000|0000000000|111|000|0|0|0|0|0|0"});
    store(u"kist_738", school, {col::kod, c[4]}, {});
    const auto empty = open("0503738_1");
    for (const Table& table : empty->print_proc(empty->rows()).tables) EXPECT_TRUE(table.empty());
}

// The following years print the expenses that hold an amount; the expenses print every line they show.
TEST_F(Form738, TheFollowingYearsPrintTheExpensesThatHoldAmounts) {
    store(u"kras_738", school, entered,
          {"000|0000|0000000000|111|000|100|0|80|0|70|50", "000|0000|0000000000|112|000|0|0|0|0|0|0"});
    const auto kinds = [](const Table& printed) {
        return lines_of(printed.filter([](ConstRow row) { return !row[col::calc_mark]; }), {col::kod, c[4], c[9]});
    };
    const auto following_years = open("0503738_3");
    EXPECT_THAT(kinds(following_years->print_proc(following_years->rows()).tables.at(0)),
                ElementsAre("000 0000 0000000000 111|100|50"));
    const auto expenses = open("0503738_1");
    EXPECT_THAT(kinds(expenses->print_proc(expenses->rows()).tables.at(0)),
                ElementsAre("000 0000 0000000000 111|100|50", "000 0000 0000000000 112|0|0"));
}

// Printed from the following years with the expenses' `voc_itog`, an expense without a KOSGU takes the classifier's
// long name of its kind or, without a kind, of its target article, where that name has a second part.
TEST_F(Form738, TheFollowingYearsPrintTheLongNamesOfKindsAndArticles) {
    put(u"vid_ras", {col::vid, col::v_name, ColumnName(u"v_name1")},
        {"111|Фонд оплаты труда|учреждений", "244|Прочая закупка|"});
    put(u"statya", {col::cst, col::st_name, col::st_name1, ColumnName(u"st_name2")},
        {"0110100590|Обеспечение деятельности|подведомственных|учреждений"});
    store(u"kras_738", school, entered + Columns{col::eco_name},
          {"000|0000|0000000000|111||100|0|80|0|70|50|ФОТ", "000|0000|0000000000|244||10|0|5|0|5|5|Закупка",
           "000|0000|0000000000|111|211|7|0|7|0|7|7|Заработная плата", "901|0702|0110100590|||3|0|3|0|3|3|Школы"});
    const auto names = [&] {
        const auto report = open("0503738_3");
        const Table printed = report->print_proc(report->rows()).tables.at(0);
        return lines_of(printed.filter([](ConstRow row) { return !row[col::calc_mark]; }), {col::k_name});
    };
    EXPECT_THAT(names(), ElementsAre("ФОТ", "Закупка", "Заработная плата", "Школы"));

    set_option(u"templ738", ColumnName(u"voc_itog"), true, equals(col::rasdel, 2));
    // A kind without a second part, and a KOSGU, keep the names that the form gave them.
    EXPECT_THAT(names(), ElementsAre("Фонд оплаты труда учреждений", "Закупка", "Заработная плата",
                                     "Обеспечение деятельности подведомственных учреждений"));
}

// Printed from the following years, the plan follows 0503127's setting of its column of appropriations.
TEST_F(Form738, TheFollowingYearsPrintThePlanAsTheSchemeOf0503127Says) {
    store(u"kist_738", school, {col::kod, col::k_name, col::str_num, c[4], c[6], col::calc_mark},
          {"|Источники|5000010|30|20|T", "00000000000000000530|Акции|5000010|30|20|F"});
    const auto plans = [&](const char* opened, int budget_kind, const Lines& expenses) {
        store(u"kras_738", school, entered, expenses);
        context.settings.qmembase.vidbud_bas = budget_kind;
        const auto report = open(opened);
        std::string printed;
        for (const Table& table : report->print_proc(report->rows()).tables) {
            if (!printed.empty()) printed += '/';
            for (const std::string& plan : lines_of(table, {c[4]})) printed += plan + ',';
            printed.pop_back();
        }
        return printed;
    };
    const Lines planned{"000|0000|0000000000|111|000|100|0|80|0|70|50"},
        offset{"000|0000|0000000000|111|000|100|0|80|0|70|50", "000|0000|0000000000|112|000|-100|0|0|0|0|0"};

    // Sections 1 and 2, then lines 900, 910, 911, 920 and 999 of the following years.
    EXPECT_EQ(plans("0503738_3", 1, planned), "100/30,30/0,0,0,0,30");
    set_scheme_options(u"templ27", "s_plan");
    // The budget's first kind prints no plan, line 999 included; another kind prints it.
    EXPECT_EQ(plans("0503738_3", 1, planned), "0/0,0/0,0,0,0,0");
    EXPECT_EQ(plans("0503738_3", 2, planned), "100/30,30/0,0,0,0,30");
    // Expenses whose plans come to nothing print none on their lines.
    EXPECT_EQ(plans("0503738_3", 2, offset), "0,0/30,30/0,0,0,0,30");
    // Printed from the expenses, with their total, the plan stays.
    EXPECT_EQ(plans("0503738_1", 1, planned), "100,100/30,30/0,0,0,0,130");
}

TEST_F(Form738, KeysystemsTakesSubtotalsByGroupsOfKindsAndLine999) {
    store(u"kras_738", school, entered,
          {"000|0000|0000000000|111|000|100|0|80|0|70|50", "000|0000|0000000000|119|000|30|0|20|0|20|10",
           "000|0000|0000000000|244|000|10|0|5|0|5|5"});
    auto report = open("0503738_1");
    Table exported = export_table(*report);
    exported.add_columns({text_field(col::inn, 20), text_field(col::plat_mark, 20)});
    exported.fill(col::inn, QString("7700000001"));
    exported.fill(col::plat_mark, QString("ГМЗ"));
    exported.fill(col::month_n, march);
    KeysystemsExport run;
    const Table rows = run_steps(hooks_of(*report).keysystems_steps(), exported, run);
    EXPECT_THAT(lines_of(rows.filter([](ConstRow row) { return !is_blank(row[col::vid]); }),
                         {col::vid, col::calc_mark, c[4], c[6], c[11]}),
                ElementsAre("100|T|130|100|30", "110|T|130|100|30", "111|F|100|80|20", "119|F|30|20|10", "200|T|10|5|0",
                            "240|T|10|5|0", "244|F|10|5|0"));
    // Without the other sections in this export, line 999 is the expenses' alone.
    ASSERT_TRUE(run.other_tables.contains("f738_3"));
    EXPECT_THAT(lines_of(run.other_tables.at("f738_3"), {ColumnName(u"str_voc"), c[4], c[6], c[9]}),
                ElementsAre("999|140|105|65"));
}

// A table of the tax service's that serves one kind of support takes that kind's rows, whatever its condition says.
TEST_F(Form738, TaxServiceTablesTakeTheRowsOfTheirKind) {
    put(u"fil_fns", {ColumnName(u"imf1"), ColumnName(u"imf2"), col::plat_mark, ColumnName(u"usl")},
        {"f738_r|f738_2|ПДД|", "f738_r|f738_4|ГМЗ|", "f737|f737_2|ПДД|", "f737|f737_4|ГМЗ|calc_mark",
         "f737|f737_all||"});
    struct Case {
        const char* form;
        ColumnName code;
        std::map<std::string, Lines> tables;  // name: code|c4 of its rows
    };
    const Case cases[] = {
        {"0503738_1", col::vid, {{"f738_2", {"111|100"}}, {"f738_4", {"244|40"}}}},
        {"0503737",
         ColumnName(u"str_kod"),
         {{"f737_2", {"111|100"}}, {"f737_4", {}}, {"f737_all", {"111|100", "244|40"}}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.form);
        const auto report = open(test.form);
        Table exported{text_field(test.code, 20),
                       amount_field(c[4]),
                       integer_field(col::str_num),
                       logical_field(col::calc_mark),
                       text_field(col::plat_mark, 20),
                       text_field(col::eco_st, 3),
                       text_field(TextColumn(u"schem_str"), 3)};
        exported.append({{test.code, u"111"_s}, {c[4], Decimal(100)}, {col::plat_mark, u"ПДД"_s}});
        exported.append({{test.code, u"244"_s}, {c[4], Decimal(40)}, {col::plat_mark, u"ГМЗ"_s}});
        const ExportTables tables = hooks_of(*report).export_fns(exported);
        ASSERT_EQ(tables.size(), test.tables.size());
        for (const auto& [name, rows] : test.tables) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(tables.contains(QString::fromStdString(name)));
            EXPECT_THAT(lines_of(tables.at(QString::fromStdString(name)), {test.code, c[4]}),
                        testing::ElementsAreArray(rows));
        }
    }
}

TEST_F(Form738, AnImportKeepsWholeCodesAndLeavesGroupsOfKindsToTheTotals) {
    auto report = open("0503738_1");
    Table imported = report->rows().structure();
    for (const char* line :
         {"901|0000|0000000000|111|100", "000|0000|xxxxxxxxxx|244|10", "000|0000|0000000000|200|110"}) {
        const QStringList cells = QString(line).split(u'|');
        Row row = imported.append();
        row[col::ved] = cells[0];
        row[col::rasd] = cells[1];
        row[col::cst] = cells[2];
        row[col::vid] = cells[3];
        row[c[4]] = Decimal(cells[4].toInt());
        row[col::calc_mark] = false;
    }
    report->take_imported(imported, {});
    // The administrator goes as the scheme does not keep it; a code of placeholders is none.
    EXPECT_THAT(lines_of(details_of(*report), {col::ved, col::cst, col::vid, c[4]}),
                ElementsAre("000|0000000000|111|100", "000||244|10"));
}

}  // namespace
}  // namespace zelmina
