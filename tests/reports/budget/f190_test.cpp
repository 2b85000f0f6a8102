/*
 * Exercises form 0503190 from its stored rows to its export. Most tests write cells as
 * "|"-separated strings into table k_190, open the report, sometimes run a calculation or an
 * import, and compare chosen columns of the rows as strings again. Opening by itself merges,
 * totals and marks the rows, so several tests call nothing else before comparing. Settings, scheme
 * options and prepared dialog answers are shared through the fixture, and must be in place before
 * the call that reads them.
 */
#include "reports/budget/f190/object_lines.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/cell_rules.h"
#include "reports/support/reports_test.h"

namespace zelmina::f190 {
namespace {

// 28 characters, the first three being the chapter 901. Tests swap the chapter with substr(3),
// which leaves the other 25 characters and so the length unchanged.
const std::string good_number = "9011234567890123456789000011";

class Form190 : public ReportsTest {
protected:
    // Uses the form's own saving condition as the filter, so a list compared here holds the rows
    // that a save would store: the first test lists nine and finds nine stored.
    static Table filled(const creport& report) { return report.rows().filter(report.description().saving.del_save); }
};

TEST_F(Form190, ObjectsAreMergedTotalledAndCompleted) {
    store(u"k_190", school, {col::str_num, col::k_name, status, suspended_in, opening, increase, decrease, closing},
          {"101|Школа|01|2020|100|20|5|999", "101|Школа|01||10", "401|Мост|03|2021|0|40", "411|Мост|||0|50",
           "501|Склад|||7", "777|Чужая строка|||1"});
    const auto report = open("0503190");

    EXPECT_THAT(lines_of(filled(*report), {col::str_num, suspended_in, closing, col::id}),
                ElementsAre("100||125|0", "101||125|0", "400||40|35", "401|2021|40|0", "410||50|0", "411||50|0",
                            "500||7|0", "501||7|0", "600||172|0"));
    // The four objects in line order, 101, 401, 411 and 501: an absent former number is completed
    // with 28 zeros on the first three and stays empty on 501.
    EXPECT_THAT(lines_of(filled(*report).filter(equals(col::calc_mark, false)), {former_number}),
                ElementsAre(std::string(28, '0'), std::string(28, '0'), std::string(28, '0'), ""));

    // The letters that mark wrong descriptions are the window's: the save keeps its stamp in their place.
    ASSERT_TRUE(report->rows().any([](ConstRow row) { return !cell_marks(row).isEmpty(); }));
    ASSERT_TRUE(report->save_click().done);
    // Four objects and the five totals that have amounts; totals without amounts are not stored.
    EXPECT_EQ(stored(u"k_190").size(), 9u);
    for (ConstRow row : stored(u"k_190")) EXPECT_THAT(row[col::klient].toStdString(), testing::StartsWith("PC1 "));
}

TEST_F(Form190, EachWrongDescriptionHasItsLetter) {
    const Columns columns{col::str_num, estimate,     col::k_name,   cadastral_number, number,  status,
                          purpose,      suspended_in, suspended_for, begins_in,        ends_in, serves_from};
    const std::pair<std::string, std::string> cases[] = {
        {"Дом|77:01|" + good_number + "|01|1|||2020||2025", ""},
        {"||||||||", "ACDFGJL"},
        {"Дом|77:01|902" + good_number.substr(3) + "|02|1|20||2020|21|2025", "DHIK"},
        {"Дом|77:01|901" + std::string(20, '0') + "00001|01|1|||2020||2025", "BD"},
        {"Дом|77:01| 901" + std::string(20, '0') + "0001|01|1|||2020||2025", "D"},
    };
    for (const auto& [cells, letters] : cases) {
        store(u"k_190", school, columns, {"101|5|" + cells});
        const Table lines = open("0503190")->rows();
        EXPECT_EQ(cell_marks(*lines.find(equals(col::str_num, 101))).toStdString(), letters) << cells;
    }
}

// An object number begins with the chapter, except in the reports of a body of budgets and of the city district's
// own budget, which hold the objects of every chapter.
TEST_F(Form190, TheChapterOfAnObjectNumberIsCheckedWhereTheReportHasOne) {
    store(u"k_190", school,
          {col::str_num, col::k_name, cadastral_number, number, status, purpose, begins_in, serves_from, estimate},
          {"101|Дом|77:01|902" + good_number.substr(3) + "|01|1|2020|2025|5"});
    struct Case {
        OrganisationType type;
        BudgetLevel level;
        QString budget_code;
        QString chapter;
        std::string letters;
    };
    // The stored number begins with 902, so D appears wherever chapter 901 is compared with it. An
    // empty chapter compares nothing. The city district is exempt only when the budget code is the
    // organisation's own INN: 7700000001 passes, 7700000099 does not, and the same INN at the
    // municipal district level does not either.
    const Case cases[] = {
        {OrganisationType::chief_administrator, BudgetLevel::municipal_district, "", "901", "D"},
        {OrganisationType::chief_administrator, BudgetLevel::municipal_district, "", "", ""},
        {OrganisationType::budgets, BudgetLevel::none, "", "901", ""},
        {OrganisationType::financial_body, BudgetLevel::city_district, "7700000001", "901", ""},
        {OrganisationType::financial_body, BudgetLevel::city_district, "7700000099", "901", "D"},
        {OrganisationType::financial_body, BudgetLevel::municipal_district, "7700000001", "901", "D"},
    };
    for (const auto& [type, level, budget_code, chapter, letters] : cases) {
        // The settings change before the report is opened, because the marks are read straight
        // after opening, without a calculation.
        context.settings.qmembase.set_type(type, level);
        context.settings.qmembud.kodb_bud = budget_code;
        context.settings.qmembud.ved_bud = chapter;
        const Table lines = open("0503190")->rows();
        EXPECT_EQ(cell_marks(*lines.find(equals(col::str_num, 101))).toStdString(), letters)
            << int(type) << " " << budget_code.toStdString() << " " << chapter.toStdString();
    }
}

TEST_F(Form190, ConsolidationMergesOnlyTheSameObject) {
    const Columns columns{col::str_num, col::k_name, object_code, opening, col::calc_mark};
    store(u"k_190", school, columns, {"100|||10|T", "101|Дом|1|10"});
    store(u"k_190", library, columns, {"101|Дом|1|5", "101|Дом|2|1"});
    // An organisation outside the consolidation; its 1000 would show at once in object 1, which
    // must be 10 + 5 = 15.
    store(u"k_190", outsider, columns, {"101|Дом|1|1000"});

    const auto report = open("0503190", chief);
    report->calculate();
    EXPECT_THAT(lines_of(filled(*report), {col::str_num, object_code, opening}),
                ElementsAre("100||16", "101|1|15", "101|2|1", "600||16"));
}

// Only the consolidating organisation's budget activity is the sum of its members; its other kind keeps what it has.
TEST_F(Form190, TheConsolidatingOrganisationOfAnotherKindIsNotCalculated) {
    const Columns columns{col::str_num, col::k_name, opening};
    store(u"k_190", school, columns, {"101|Дом|10"});
    store(u"k_190", chief, columns, {"101|Своё|3"});
    // The chief stands in the directory under ВР instead of БД, which alone keeps the school's 10
    // out of its report.
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|БД", "4|901|ВР"});

    const auto report = open("0503190", chief);
    // Leaving the rows alone still counts as a completed calculation, not as a refusal.
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(filled(*report).filter(equals(col::calc_mark, false)), columns), ElementsAre("101|Своё|3"));
}

TEST_F(Form190, NewReportStartsFromLastYearsUnfinishedObjects) {
    const StarterFolder before;
    YearFolder last_year(before.year_path(), {.durable = false});
    last_year.transact([&](Transaction& change) {
        // Last year's directory gives the organisation another id, 8, so its rows can be found
        // only through the INN and the kind of support.
        change.replace(u"org", {},
                       rows_of(folder().structure(u"org"), {col::id, col::inn, col::plat_mark}, {"8|7700000001|БД"}));
        // Only the first row is carried over: the second closed at 0, and the third belongs to
        // month 9 instead of 12. Its closing 70 becomes the new opening, and the increase of 30
        // stays in the old year.
        change.replace(u"k_190", {},
                       rows_of(folder().structure(u"k_190"),
                               {col::org_id, col::month_n, col::str_num, col::k_name, increase, closing},
                               {"8|12|101|Дом|30|70", "8|12|101|Сданный|30|0", "8|9|101|Дом|1|1"}));
    });
    context.settings.qmembase.puthpg_bas = before.year_path();

    const auto report = open("0503190");
    // The answer is queued before create(), which asks the question while it runs.
    dialogs.will_answer("за прошлый год", Answer::yes);
    report->create();
    EXPECT_THAT(lines_of(filled(*report), {col::str_num, opening, increase, closing}),
                ElementsAre("100|70|0|70", "101|70|0|70", "600|70|0|70"));
}

TEST_F(Form190, AStatusReplacesTheCellsFromItsClassifierAndIsNeverAdded) {
    store(u"k_190", school, {col::str_num, col::k_name, status, purpose}, {"101|Школа|01|05"});
    const auto report = open("0503190");
    const std::size_t school_row = report->rows().find(equals(col::k_name, "Школа"))->index();

    dialogs.will_pick(table_of({text_field(col::kod, 2), text_field(col::k_name, 50)}, {"03|Приостановлен"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(school_row, status);
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    EXPECT_EQ(dialogs.pick_requests[0].form_voc, "FKlas_1908");
    EXPECT_EQ(dialogs.pick_requests[0].replaced_code, "01");
    // The picked row has no purpose column, so the purpose 05 survives the change of status.
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::k_name, "Школа")), {status, purpose}), ElementsAre("03|05"));

    // Neither call may open a picker: a status cannot be added as a new row, and the name has no
    // classifier to replace it from. The count of requests therefore stays at one.
    report->add_codes(school_row, status);
    report->replace_code(school_row, col::k_name);
    EXPECT_EQ(dialogs.pick_requests.size(), 1u);
}

TEST_F(Form190, ExchangeRecognisesAndRestoresTotalLines) {
    const auto report = open("0503190");
    ImportPreview preview{
        table_of({text_field(str_voc, 4), text_field(inn3, 12), text_field(notes, 9), amount_field(opening)},
                 {"200|x||9", "200|7700000001|х|9"})};
    // The preview step comes first, since the report takes the rows that it has rewritten.
    hooks_of(*report).import_preview(preview, {.source = ImportSource::parus});
    report->take_imported(preview.rows, {.source = ImportSource::parus});
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::calc_mark, notes}), ElementsAre("200|T|", "201|F|"));

    report->total();
    KeysystemsExport run;
    const Table exported = keysystems_layout(*report, export_table(*report), run).sorted_by({col::str_num});
    EXPECT_THAT(lines_of(exported, {col::str_num, opening}),
                ElementsAre("100|0", "200|9", "201|9", "300|0", "400|0", "410|0", "500|0", "600|9"));
    EXPECT_EQ(exported.count(equals(col::inn, "7700000001")), exported.size());
}

// Keysystems takes the report's total lines even when no object has an amount, under the organisation's INN.
TEST_F(Form190, KeysystemsTakesEveryTotalLineOfAReportWithoutAmounts) {
    const auto report = open("0503190");
    // The row goes to the layout directly, without export_table, so the INN column is added by
    // hand. The object has no amounts and is left out, while all seven totals are expected.
    Table object = rows_of(report->rows().structure(), {col::month_n, col::calc_mark, col::str_num}, {"3|F|101"});
    object.add_column(text_field(col::inn, 12));
    object.fill(col::inn, "7700000001");
    KeysystemsExport run;
    const Table exported = keysystems_layout(*report, object, run).sorted_by({col::str_num});
    EXPECT_THAT(lines_of(exported, {col::str_num, col::calc_mark, col::inn, opening}),
                ElementsAre("100|T|7700000001|0", "200|T|7700000001|0", "300|T|7700000001|0", "400|T|7700000001|0",
                            "410|T|7700000001|0", "500|T|7700000001|0", "600|T|7700000001|0"));
}

// Column 22, of it the federal budget's, may not exceed column 21; a line with a sign rule is no object and is never
// coloured.
TEST_F(Form190, FederalCashAboveTheWholeIsColouredOnAnObject) {
    store(u"k_190", school, {col::str_num, col::k_name, paid, paid_federal},
          {"101|Дом|10|11", "101|Мост|10|10", "301|Склад|0|1"});
    set_option(u"templ90", col::znak, ">=", equals(col::str_num, 301));
    const auto report = open("0503190");
    const FormDescription& form = report->description();
    const ReportColumn& federal = *std::ranges::find(form.columns, paid_federal, &ReportColumn::field);
    // Gives no value when the row is missing or carries an error code, so that neither case can
    // pass for an uncoloured cell. An empty name searches by line number alone.
    const auto coloured = [&](int line, const char* name) -> std::optional<bool> {
        const auto row = report->rows().find(
            [&](ConstRow row) { return row[col::str_num] == line && (name[0] == 0 || row[col::k_name] == name); });
        if (!row || (*row)[col::id] != 0) return std::nullopt;
        return cell_tint(form, federal, *row) == Tint::error;
    };
    EXPECT_EQ(coloured(101, "Дом"), true);
    // Equal amounts, 10 and 10, are allowed; only 11 against 10 is an error.
    EXPECT_EQ(coloured(101, "Мост"), false);
    EXPECT_EQ(coloured(301, ""), false);
}

}  // namespace
}  // namespace zelmina::f190
