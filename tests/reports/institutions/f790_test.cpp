// 0503790, the institution's statement on real-estate investments: what differs from the budget's.

#include "reports/budget/f190/object_lines.h"
#include "reports/engine/cell_marks.h"
#include "reports/support/reports_test.h"

namespace zelmina::f190 {
namespace {

// Twenty-eight digits, of which the first three, 901, are the chapter, the same code as the INN of
// directory row 4. A test gets a number of another chapter by replacing just these three.
const std::string good_number = "9011234567890123456789000011";

class Form790 : public ReportsTest {
protected:
    // Gives `kind` to rows 1 and 4 alone. Row 2 stays ПДД and row 3 stays ГМЗ with `krn` 0, so a
    // test can vary the kind of the school and the chief while their neighbours hold still.
    void institutions(const std::string& kind) {
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
            {"1|7700000001|" + kind, "2|7700000002|ПДД|", "3|7700000003|ГМЗ|0", "4|901|" + kind});
        context.rebuild_forms();
    }
    static Table filled(const creport& report) { return report.rows().filter(report.description().saving.del_save); }
};

TEST_F(Form790, EveryObjectHadANumberBeforeAndItsNumberBeginsWithTheChapter) {
    institutions("ГМЗ");
    const Columns columns{col::str_num, col::k_name, number, opening};
    // Neither row brings a former number, and 501 is stored ahead of 101, so the zeros and the
    // order expected below come from opening the report.
    store(u"k_790", school, columns, {"501|Склад|" + good_number + "|7", "101|Дом|902" + good_number.substr(3) + "|1"});
    const auto report = open("0503790");
    EXPECT_THAT(lines_of(filled(*report).filter(equals(col::calc_mark, false)), {col::str_num, former_number}),
                ElementsAre("101|" + std::string(28, '0'), "501|" + std::string(28, '0')));
    const auto marks = [&](int line) {
        return cell_marks(*report->rows().find(equals(col::str_num, line))).toStdString();
    };
    // The number of 101 begins with 902 while the chapter is 901, hence the D; 501 begins with 901
    // and has none.
    EXPECT_THAT(marks(101), testing::HasSubstr("D"));
    EXPECT_THAT(marks(501), testing::Not(testing::HasSubstr("D")));

    // A financial body's own consolidation of the first kind of budget holds the objects of every chapter.
    context.settings.qmembase.set_type(OrganisationType::financial_body, BudgetLevel::municipal_district);
    context.settings.qmembase.vidbud_bas = 1;
    context.settings.qmembud.kodb_bud = "7700000001";
    EXPECT_THAT(cell_marks(*open("0503790")->rows().find(equals(col::str_num, 101))).toStdString(),
                testing::Not(testing::HasSubstr("D")));
}

TEST_F(Form790, ALineWithASignRuleIsNoObjectAndGetsNoNumberBeforeReceipt) {
    institutions("ГМЗ");
    // The sign is set before the report is opened. Both stored lines carry the same number, so the
    // empty former number of 201 comes from its line, not from its data.
    set_option(u"templ90", col::znak, QString(">="), equals(col::str_num, 201));
    const Columns columns{col::str_num, col::k_name, number, opening};
    store(u"k_790", school, columns, {"101|Дом|" + good_number + "|7", "201|Гараж|" + good_number + "|3"});
    const auto report = open("0503790");
    EXPECT_THAT(lines_of(filled(*report).filter(equals(col::calc_mark, false)), {col::str_num, former_number}),
                ElementsAre("101|" + std::string(28, '0'), "201|"));
}

TEST_F(Form790, TheReasonsOfSuspensionAreOfferedUnderTheInstitutionsNames) {
    institutions("ГМЗ");
    store(u"k_790", school, {col::str_num, col::k_name, opening}, {"101|Дом|7"});
    const auto report = open("0503790");
    // The pick and the consent are queued before `replace_code`, which asks for both while it
    // runs.
    dialogs.will_pick(table_of({text_field(col::kod, 2)}, {"01"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(report->rows().find(equals(col::k_name, "Дом"))->index(), suspended_for);
    // Stops the test here if nothing was picked, since the next lines index the first request.
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    EXPECT_EQ(dialogs.pick_requests[0].form_voc, "FKlas_19011");
    const Columns& shown = dialogs.pick_requests[0].shown;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].name(), "k_name790");
    EXPECT_EQ((*report->rows().find(equals(col::k_name, "Дом")))[suspended_for], "01");
}

TEST_F(Form790, OnlyTheAssignmentsConsolidationSumsAndItTakesEveryKind) {
    const Columns columns{col::str_num, col::k_name, object_code, opening};
    store(u"k_790", school, columns, {"101|Дом|1|10"});
    store(u"k_790", library, columns, {"101|Дом|1|5"});
    store(u"k_790", outsider, columns, {"101|Дом|1|1000"});

    institutions("ГМЗ");
    const auto report = open("0503790", chief);
    report->calculate();
    // 15 is the school's 10 and the library's 5, though the library is ПДД; the outsider's 1000
    // would show at once. The totals 100 and 600 carry no object code.
    EXPECT_THAT(lines_of(filled(*report), {col::str_num, object_code, opening}),
                ElementsAre("100||15", "101|1|15", "600||15"));

    // The stored reports stay as they were; only the kind in rows 1 and 4 changes before the
    // report is opened again.
    institutions("СИЦ");
    const auto other = open("0503790", chief);
    other->calculate();
    EXPECT_TRUE(filled(*other).empty());
}

// A month that no member has reported leaves none of the objects of an earlier calculation.
TEST_F(Form790, AConsolidationOfAMonthWithoutMembersReportsIsEmpty) {
    const Columns columns{col::str_num, col::k_name, object_code, opening};
    institutions("ГМЗ");
    store(u"k_790", chief, columns, {"101|Дом|1|40"});
    // The last argument puts the school's row in month 2, apart from the month of the chief's own
    // row above.
    store(u"k_790", school, columns, {"101|Дом|1|10"}, 2);
    const auto report = open("0503790", chief);
    // Proves that the earlier 40 was loaded; without this the empty result below could pass for
    // the wrong reason.
    ASSERT_FALSE(filled(*report).empty());
    report->calculate();
    EXPECT_TRUE(filled(*report).empty());
}

// Last December's objects that were still being built open the year with what they had cost by its end; an
// institution that last year's directory does not know under its kind of support starts from the blank lines.
TEST_F(Form790, ANewReportCarriesLastYearsUnfinishedObjectsOfTheSameKind) {
    institutions("ГМЗ");
    const StarterFolder before;
    YearFolder last_year(before.year_path(), {.durable = false});
    // Replaces last year's whole directory. The school has id 8 there and 1 now, so the two years
    // meet by INN and kind.
    const auto last_directory = [&](const Lines& rows) {
        last_year.transact([&](Transaction& change) {
            change.replace(u"org", {}, rows_of(folder().structure(u"org"), {col::id, col::inn, col::plat_mark}, rows));
        });
    };
    last_directory({"8|7700000001|ПДД"});
    last_year.transact([&](Transaction& change) {
        // Only the first row may be carried: the second closed at 0 and the third belongs to
        // November.
        change.replace(
            u"k_790", {},
            rows_of(folder().structure(u"k_790"),
                    {col::org_id, col::month_n, col::str_num, col::k_name, number, estimate, increase, closing},
                    {"8|12|401|Клуб|" + good_number + "|900|30|70", "8|12|401|Сданный|" + good_number + "|5|30|0",
                     "8|11|401|Ноябрьский|" + good_number + "|1|1|1"}));
    });
    context.settings.qmembase.puthpg_bas = before.year_path();
    const Columns shown{col::str_num, col::k_name, number, estimate, opening, increase, closing};

    const auto unknown = open("0503790");
    dialogs.will_answer("за прошлый год", Answer::yes);
    const Outcome made = unknown->create();
    ASSERT_EQ(made.messages.size(), 1u);
    EXPECT_EQ(made.messages[0].text, "По выбранной организации не обнаружен отчет за прошлый год");
    EXPECT_TRUE(filled(*unknown).empty());
    EXPECT_TRUE(unknown->rows().any(equals(col::str_num, 401)));

    last_directory({"8|7700000001|ГМЗ"});
    const auto carried = open("0503790");
    dialogs.will_answer("за прошлый год", Answer::yes);
    carried->create();
    // Last year's closing 70 becomes the opening. The estimate 900 and the increase 30 stay
    // behind, so the new closing is 70 + 0 = 70.
    EXPECT_THAT(lines_of(filled(*carried).filter(equals(col::calc_mark, false)), shown),
                ElementsAre("401|Клуб|" + good_number + "|0|70|0|70"));
}

TEST_F(Form790, KeysystemsNumbersLinesByTheirPrintedCodes) {
    institutions("ГМЗ");
    const auto report = open("0503790");
    ImportPreview preview{
        table_of({text_field(str_voc, 4), text_field(col::k_name, 50), amount_field(opening)}, {"100|Дом|5"})};
    hooks_of(*report).import_preview(preview, {.source = ImportSource::keysystems});
    EXPECT_THAT(lines_of(preview.rows, {col::str_num, col::calc_mark}), ElementsAre("101|F"));

    // A file that numbers its lines keeps its numbers.
    ImportPreview numbered{table_of(
        {integer_field(col::str_num), text_field(str_voc, 4), logical_field(col::calc_mark), amount_field(opening)},
        {"401|100|T|5"})};
    hooks_of(*report).import_preview(numbered, {.source = ImportSource::keysystems});
    EXPECT_THAT(lines_of(numbered.rows, {col::str_num, col::calc_mark}), ElementsAre("401|F"));
}

}  // namespace
}  // namespace zelmina::f190
