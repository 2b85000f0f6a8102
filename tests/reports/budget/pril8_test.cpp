#include "app/row_terms.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

const Columns income_127{col::kod, col::str_num, col::plan, col::fact, col::calc_mark};
const Columns shown{col::kod, col::str_num, col::k_name, col::c[3], col::c[4], col::c[5]};
const Columns saved{col::kod, col::str_num, col::c[3], col::c[4], col::calc_mark};

class IncomeAppendix : public ReportsTest {};

TEST_F(IncomeAppendix, TakesTheIncomeOf0503127AndTotalsItByCode) {
    set_scheme_options(u"templ27", "voc_adm");
    store(u"kdoh_127", school, income_127,
          {"90111301995050000130|1010200|1000|400|F", "90111105035050000120|1007600|500|600|F",
           "90111105035050000120|1007600|0|0|F", "00085000000000000000|1000100|1500|1000|T"});
    const auto report = open("pril8");
    report->calculate();
    // Column 5 is 3 - 4; a code that the classification has under another administrator is named by its other
    // characters.
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::str_num, col::c[3], col::c[4], col::c[5]}),
                ElementsAre("00085000000000000000|1000100|1500|1000|500", "90111105035050000120|1007600|500|600|-100",
                            "90111301995050000130|1010200|1000|400|600"));
    EXPECT_THAT(lines_of(report->rows(), {col::k_name}).back(), HasSubstr("Прочие доходы от оказания платных услуг"));

    // Without administrators every code begins with zeros.
    set_scheme_options(u"templ27", "", "voc_adm");
    report->calculate();
    EXPECT_EQ(lines_of(report->rows(), {col::kod})[1], "00011105035050000120");
}

TEST_F(IncomeAppendix, AMonthWithoutAPlanCarriesLastMonthsPlan) {
    set_scheme_options(u"templ27", "", "voc_adm");
    store(u"pril8", school, saved,
          {"00011301995050000130|1010200|1000|300|F", "00011105035050000120|1007600|0|50|F",
           "00085000000000000000|1000100|1000|350|T"},
          march - 1);
    store(u"kdoh_127", school, income_127, {"90111301995050000130|1010200|0|400|F"});
    const auto report = open("pril8");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::c[3], col::c[4], col::c[5]}),
                ElementsAre("00085000000000000000|1000|400|600", "00011301995050000130|1000|400|600"));

    // Once the month's 0503127 has nothing, nor last month a plan, nothing of the appendix is left to report.
    put(u"kdoh_127", income_127, {});
    put(u"pril8", saved, {});
    store(u"pril8", school, saved, {"00011301995050000130|1010200|1000|400|F"});
    const auto emptied = open("pril8");
    ASSERT_FALSE(emptied->rows().empty());
    emptied->calculate();
    EXPECT_TRUE(emptied->rows().empty());
}

TEST_F(IncomeAppendix, TheChiefAdministratorsAppendixIsTheSumOfItsMembers) {
    store(u"pril8", school, saved,
          {"00011301995050000130|1010200|1000|300|F", "00085000000000000000|1000100|1000|300|T"});
    store(u"pril8", library, saved, {"00011301995050000130|1010200|200|20|F", "00085000000000000000|1000100|200|20|T"});
    const auto report = open("pril8", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::c[3], col::c[4], col::c[5]}),
                ElementsAre("00085000000000000000|1200|320|880", "00011301995050000130|1200|320|880"));

    // A member of another kind of support counts as well; the outsider, whose krn is "0", does not.
    store(u"pril8", outsider, saved, {"00011301995050000130|1010200|5000|5000|F"});
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name"), ColumnName(u"krn")},
        {"1|7700000001|БД|Школа|", "2|7700000002|АУ|Библиотека|", "3|7700000003|БД|Архив|0", "4|901|БД|Свод|0"});
    const auto summed = open("pril8", chief);
    summed->calculate();
    EXPECT_THAT(lines_of(summed->rows(), {col::kod, col::c[3], col::c[4], col::c[5]}),
                ElementsAre("00085000000000000000|1200|320|880", "00011301995050000130|1200|320|880"));
}

// The picker drops the codes that the appendix has, by code. A code put in place of another takes the administrator
// that the scheme of 0503127 gives: "000" without `voc_adm`.
TEST_F(IncomeAppendix, ThePickerKnowsTheCodesOfTheAppendixByTheirCode) {
    set_scheme_options(u"templ27", "", "voc_adm");
    store(u"pril8", school, saved, {"00011301995050000130|1010200|1000|300|F"});
    const auto report = open("pril8");
    const auto entry = [&](const char* code) { return folder().read(u"dohod", {.where = equals(col::kod, code)}); };

    dialogs.will_pick(entry("00011301995050000130"));
    EXPECT_EQ(report->replace_code(1, col::kod).messages.at(0).text, "Код существует в отчете.");

    dialogs.will_pick(entry("00011105035050000120"));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->add_codes();
    report->total();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, col::c[3]}),
                ElementsAre("00011105035050000120|0", "00011301995050000130|1000"));

    Table other = entry("00011105035050000120");
    other[0][col::kod] = "90111302995050000130";
    dialogs.will_pick(other);
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(1, col::kod);
    EXPECT_EQ(lines_of(report->rows(), {col::kod}).at(1), "00011302995050000130");
}

// The appendix is made from 0503127: asked to carry last month's lines, it says so and offers the picker instead.
TEST_F(IncomeAppendix, ANewAppendixIsNotCarriedFromLastMonth) {
    store(u"pril8", school, saved, {"00011301995050000130|1010200|1000|300|F"}, march - 1);
    const auto report = open("pril8");
    dialogs.will_answer("Выполнить перенос схемы", Answer::yes);
    dialogs.will_pick(std::nullopt);
    const Outcome outcome = report->create();
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].text, "Для создания отчета из ф.0503127 нажмите кнопку \"Расчет\"");
    EXPECT_EQ(dialogs.pick_requests.size(), 1u);
    EXPECT_TRUE(report->rows().empty());
}

// A code that the classification lacks keeps no name and line 0, so it stands before the total: 1000 + 10 approved,
// 400 + 5 executed, 605 left.
TEST_F(IncomeAppendix, ACodeTheClassificationLacksStandsFirstWithoutAName) {
    set_scheme_options(u"templ27", "voc_adm");
    store(u"kdoh_127", school, income_127,
          {"90111301995050000130|1010200|1000|400|F", "90199999999999999150|0|10|5|F"});
    const auto report = open("pril8");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::str_num, col::c[3], col::c[4], col::c[5]}),
                ElementsAre("90199999999999999150|0|10|5|5", "00085000000000000000|1000100|1010|405|605",
                            "90111301995050000130|1010200|1000|400|600"));
    EXPECT_EQ(report->rows()[0][col::k_name], "");
}

// On paper a line bears the whole name of the classification's entry of its line, though the classification keeps
// its codes under administrator "000" and the appendix under the administrator's own.
TEST_F(IncomeAppendix, APrintedLineBearsTheWholeNameOfItsEntry) {
    set_scheme_options(u"templ27", "voc_adm");
    put(u"dohod", {col::kod, col::str_num, col::calc_mark, col::k_name, col::k_name1},
        {"00085000000000000000|1000100|T|Доходы бюджета - всего|",
         "00011301995050000130|1010200|F|Прочие доходы|"
         "от оказания платных услуг"});
    store(u"kdoh_127", school, income_127,
          {"90111301995050000130|1010200|1000|400|F", "90199999999999999150|0|10|5|F"});
    const auto report = open("pril8");
    report->calculate();
    const Table printed = report->print_proc(report->rows()).tables.at(0);
    EXPECT_THAT(lines_of(printed, {col::kod, col::k_name}),
                ElementsAre("90199999999999999150|", "00085000000000000000|Доходы бюджета - всего",
                            "90111301995050000130|Прочие доходы от оказания платных услуг"));
}

}  // namespace
}  // namespace zelmina
