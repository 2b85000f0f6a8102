// 0503295, the institution's court decisions: part 1 works out its ends of the period, part 2 is checked against it.

#include "reports/engine/cell_rules.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;

const Columns part_1{col::str_num, c[3], c[4], c[5], c[6], c[7], c[8]};
const Columns part_2{ColumnName(u"st"), c[2], c[3]};

class Form295 : public ReportsTest {
protected:
    Form295() {
        put(u"templ296", {col::str_num, col::calc_mark, col::znak, col::itog[0], col::k_name},
            {"10|F||900|По искам", "11|F||900|По исполнительным листам", "20|F||900|По обязательствам",
             "900|T|=||Итого"});
    }
};

TEST_F(Form295, Part1WorksOutTheEndOfThePeriodButOnLine11) {
    store(u"g1_295", school, part_1,
          {"10|100|20|5|15|1|999", "11|10|0|0|0|0|7", "20|50|0|0|10|3|0", "900|0|0|0|0|2|0"});
    const auto report = open("0503295_1");
    EXPECT_THAT(lines_of(report->rows(), part_1),
                ElementsAre("10|100|20|5|15|1|101", "11|10|0|0|0|0|7", "20|50|0|0|10|3|43", "900|160|20|5|25|2|152"));
    // A revaluation is an error on the lines before 20.
    const ReportColumn& revaluation = report->description().columns[6];
    EXPECT_EQ(cell_tint(report->description(), revaluation, report->rows()[0]), Tint::error);
    EXPECT_EQ(cell_tint(report->description(), revaluation, report->rows()[2]), Tint::none);

    // A sign with ">" keeps what is greater than its parts, and takes the parts where they are greater.
    set_option(u"templ296", col::znak, QString(">"), equals(col::str_num, 900));
    store(u"g1_295", school, part_1, {"10|100|0|0|0|0|0", "20|-220|0|0|0|0|0", "900|100|0|0|0|0|0"});
    EXPECT_THAT(lines_of(open("0503295_1")->rows().filter(equals(col::str_num, 900)), {c[3]}), ElementsAre("-120"));
    store(u"g1_295", school, part_1, {"10|80|0|0|0|0|0", "900|100|0|0|0|0|0"});
    EXPECT_THAT(lines_of(open("0503295_1")->rows().filter(equals(col::str_num, 900)), {c[3]}), ElementsAre("100"));
}

// No total adds up the revaluation, so the user types it on the total too, and the total's end of the period takes it;
// its other amounts stay the sums.
TEST_F(Form295, Part1TakesTheRevaluationOfItsTotalAsTyped) {
    store(u"g1_295", school, part_1, {"10|100|20|5|15|0|0", "20|50|0|0|10|3|0", "900|0|0|0|0|0|0"});
    const auto report = open("0503295_1");
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 900)), part_1),
                ElementsAre("900|150|20|5|25|0|140"));
    const std::size_t total = 3;
    ASSERT_EQ(report->rows()[total][col::str_num], 900);
    EXPECT_TRUE(report->mdblclick(report->rows()[total], c[7])) << "a double click opens the revaluation for entry";
    EXPECT_FALSE(report->mdblclick(report->rows()[total], c[3])) << "but not a sum";
    report->edit(total, c[7], Decimal(3));
    report->total();
    EXPECT_THAT(lines_of(report->rows(), part_1),
                ElementsAre("10|100|20|5|15|0|100", "11|0|0|0|0|0|0", "20|50|0|0|10|3|43", "900|150|20|5|25|3|143"));
}

TEST_F(Form295, Part1FollowsTheSchemesLines) {
    // Line 30 is not the scheme's and goes; line 20 has no row and comes with zeros; 11 keeps its end as entered.
    store(u"g1_295", school, part_1, {"10|40|0|0|5|0|0", "11|3|0|0|0|0|8", "30|1000|0|0|0|0|0"});
    EXPECT_THAT(lines_of(open("0503295_1")->rows(), part_1),
                ElementsAre("10|40|0|0|5|0|35", "11|3|0|0|0|0|8", "20|0|0|0|0|0|0", "900|43|0|0|5|0|38"));
}

TEST_F(Form295, Part2IsCheckedAgainstTheInstitutionsPart1) {
    store(u"g1_295", school, part_1 + Columns{col::calc_mark}, {"10|0|0|0|0|0|500", "900|0|0|0|0|0|500|T"});
    store(u"g1_296", school, part_1 + Columns{col::calc_mark}, {"900|0|0|0|0|0|450|T"});
    store(u"g2_295", school, part_2, {"226|2|300", "226|1|150"});
    EXPECT_THAT(lines_of(open("0503295_2")->rows(), part_2 + Columns{col::id}),
                ElementsAre("226|3|450|0", "Всего|3|450|4"));
    store(u"g2_295", school, part_2, {"226|3|500"});
    EXPECT_FALSE(open("0503295_2")->rows().any(ErrorDigit{4}));

    // Without rows that count there is no total to compare; without a saved part 1 any total differs from nothing.
    struct Case {
        const char* what;
        bool part_1_saved;
        std::string row;
        std::vector<std::string> lines;
    };
    for (const Case& test :
         std::vector<Case>{{"every row zero", true, "226|0|0", {"226|0|0|0"}},
                           {"part 1 unsaved", false, "226|1|0.01", {"226|1|0.01|0", "Всего|1|0.01|4"}}}) {
        SCOPED_TRACE(test.what);
        if (!test.part_1_saved) store(u"g1_295", school, part_1 + Columns{col::calc_mark}, {});
        store(u"g2_295", school, part_2, {test.row});
        EXPECT_THAT(lines_of(open("0503295_2")->rows(), part_2 + Columns{col::id}),
                    testing::ElementsAreArray(test.lines));
    }
}

// The writs are counted: their number is printed as a whole number beside the sums.
TEST_F(Form295, Part2PrintsTheNumberOfWritsAsACount) {
    const auto report = open("0503295_2");
    const PrintSheet& sheet = report->description().prints.front().sheets.front();
    const auto kind_of = [&](const ColumnName& field) {
        return std::ranges::find(sheet.columns, field, &PrintColumn::field)->kind;
    };
    EXPECT_EQ(kind_of(c[2]), PrintColumn::Kind::code);
    EXPECT_EQ(kind_of(c[3]), PrintColumn::Kind::amount);
}

TEST_F(Form295, AnImportedWritTakesItsLineNumberFromItsCode) {
    const auto report = open("0503295_2");
    const Table imported =
        rows_of(export_table(*report), {ColumnName(u"st"), col::str_num, c[2], c[3]}, {"226|0|1|70"});
    report->take_imported(imported, {});
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)), {ColumnName(u"st"), col::str_num, c[3]}),
                ElementsAre("226|226|70"));
}

// A code picked on a writ's KOSGU cell comes as a row of its own without amounts; the writ clicked keeps its code and
// sum. A code that the form holds is refused.
TEST_F(Form295, ACodePickedOnAWritComesAsARowOfItsOwn) {
    const Columns writs{ColumnName(u"st"), col::str_num, c[2], c[3], col::org_id};
    store(u"g2_295", school, writs, {"226|226|3|500|1"});
    const auto report = open("0503295_2");
    const auto code = [](const char* st) {
        return table_of({text_field(ColumnName(u"st"), 4), integer_field(col::str_num)}, {std::string(st) + "|" + st});
    };
    dialogs.will_pick(code("226"));
    const Outcome refused = report->replace_code(0, ColumnName(u"st"));
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, "Код существует в отчете.");

    dialogs.will_pick(code("296"));
    dialogs.will_answer("Заменить код?", Answer::no);
    report->replace_code(0, ColumnName(u"st"));
    EXPECT_THAT(lines_of(report->rows(), part_2), ElementsAre("226|3|500", "Всего|3|500"));

    dialogs.will_pick(code("296"));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(0, ColumnName(u"st"));
    report->total();
    EXPECT_THAT(lines_of(report->rows(), writs), ElementsAre("226|226|3|500|1", "296|296|0|0|1", "Всего|888|3|500|1"));
}

}  // namespace
}  // namespace zelmina
