#include "calc/budget_codes.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

const Columns coded{col::kod, col::plan, col::k_fact};
const Columns expense = expense_code_parts + Columns{col::plan, ColumnName(u"limit"), col::k_fact};
const std::string salary = "|0104|0110100001|121|";

class ChiefAdministrator : public ReportsTest {
protected:
    ChiefAdministrator() { set_scheme_options(u"templ27", "", "voc_itog"); }

    Lines calculated(const QString& form_num, const Columns& columns) {
        const auto report = open(form_num, chief, Caller::batch);
        report->calculate().show(dialogs);
        return lines_of(details_of(*report), columns);
    }
};

TEST_F(ChiefAdministrator, SumsTheOthersReportsAndItsOwnAssignments) {
    set_scheme_options(u"templ27", "voc_adm1", "voc_kodp");
    for (const int member : {school, library, outsider, chief}) {
        store(u"kdoh_127", member, coded, {"18210102010011000110|10|1"});
        store(u"bdoh_127", member, {col::kod, col::plan}, {"10010102010010000110|500"});
        store(u"kras_127", member, expense + Columns{col::calc_mark},
              {"902" + salary + "30|20|3", "902|0104|0110100001|120|30|20|3|T"});
        store(u"kist_127", member, coded + Columns{col::str_num}, {"|0|-1|8110000", "|0|3|8120000"});
    }
    EXPECT_THAT(calculated("0503127_d", coded), ElementsAre("90110102010010000110|520|2"));
    EXPECT_THAT(calculated("0503127_r", expense), ElementsAre("901" + salary + "60|40|6"));
    EXPECT_THAT(calculated("0503127_i", {col::schem_str, col::k_fact}),
                ElementsAre("811|-2", "812|6", "821|0", "822|0"));
}

TEST_F(ChiefAdministrator, CarriesItsOwnPlanAndWarnsOfOtherAdministrators) {
    store(u"kras_127", school, expense, {"901" + salary + "30|20|3"});
    store(u"kras_127", chief, expense, {"901" + salary + "700|600|50"}, march - 1);
    const struct {
        const char* off;
        std::string row;
        std::size_t warnings;
    } cases[] = {{"voc_plan", "901" + salary + "700|20|3", 0},
                 {"voc_lim", "901" + salary + "700|600|3", 0},
                 {"voc_adm", "000" + salary + "700|600|3", 1}};
    for (const auto& [off, row, warnings] : cases) {
        set_scheme_options(u"templ27", "", off);
        dialogs.will_answer("перенос плана за предыдущий месяц", Answer::yes);
        EXPECT_THAT(calculated("0503127_r", expense), ElementsAre(row)) << off;
        EXPECT_EQ(dialogs.messages.size(), warnings) << off;
    }
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("План записан с учётом РБС.")));
}

// The plan carried from the chief administrator's own report meets the members' execution only when both keep their
// administrators alike; the calculation goes on either way.
TEST_F(ChiefAdministrator, WarnsWhenTheCarriedPlanKeepsItsAdministratorsOtherwise) {
    const std::string tail = "10102010011000110";
    const std::string taken =
        "Внимание!: План записан с учётом Администратора.\nРасчёт выполняется без учёта "
        "Администратора.\n\nНастройте схему 0503127 и выполните расчёт.";
    const std::string dropped =
        "Внимание!: План записан без учёта Администратора.\nРасчёт выполняется с учётом "
        "Администратора.\n\nНастройте схему 0503127 и выполните расчёт.";
    const struct {
        bool keeps;            // the scheme keeps the administrator
        const char* planned;   // administrator of the own saved plan
        const char* executed;  // and of the member's execution; empty when the member has none
        std::string warning;
    } cases[] = {
        {false, "182", "182", taken}, {false, "000", "182", ""}, {true, "000", "182", dropped},
        {true, "000", "000", ""},     {true, "182", "000", ""},  {true, "000", "", ""},
    };
    for (const auto& test : cases) {
        set_scheme_options(u"templ27", test.keeps ? "voc_adm" : "", test.keeps ? "voc_plan" : "voc_plan voc_adm");
        store(u"kdoh_127", chief, coded, {test.planned + tail + "|700|0"});
        store(u"kdoh_127", school, coded, *test.executed ? Lines{test.executed + tail + "|10|4"} : Lines{});
        dialogs.messages.clear();
        calculated("0503127_d", coded);
        const std::vector<std::string> expected =
            test.warning.empty() ? std::vector<std::string>() : std::vector{test.warning};
        EXPECT_EQ(dialogs.messages, expected) << test.keeps << ' ' << test.planned << ' ' << test.executed;
    }

    // A plan of the balance lines alone names no administrator, whatever the members' codes.
    set_scheme_options(u"templ27", "", "voc_plan voc_adm");
    store(u"kist_127", chief, coded + Columns{col::str_num}, {"|-90|0|8110000"});
    store(u"kist_127", school, coded + Columns{col::str_num}, {"18201020000050000710|0|4|5200060"});
    dialogs.messages.clear();
    EXPECT_THAT(calculated("0503127_i", coded), testing::Contains("00001020000050000710|0|4"));
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

// From 2016 on the expenses are reported without KOSGU: rows that differ in it alone become one.
TEST_F(ChiefAdministrator, ExpensesOfOneKindAreSummedAcrossKosgu) {
    const Columns with_kosgu = expense + Columns{col::eco_st};
    store(u"kras_127", school, with_kosgu, {"901" + salary + "30|20|3|211", "901" + salary + "7|5|1|213"});
    EXPECT_THAT(calculated("0503127_r", with_kosgu), ElementsAre("901" + salary + "37|25|4|"));
}

// Without the administrators the others' codes are cut before they are summed: a code whose rows cancel out leaves no
// line, and a month where every code cancels out empties what an earlier calculation put in the report.
TEST_F(ChiefAdministrator, CodesThatCancelOutUnderOneCodeLeaveNoLine) {
    set_scheme_options(u"templ27", "voc_plan voc_kodp", "voc_adm voc_adm1");
    const std::string goods = "|0104|0110100001|244|";
    store(u"kdoh_127", school, coded, {"90111301995050000130|10|1", "18210102010010000110|5|1"});
    store(u"kdoh_127", library, coded, {"90211301995050000130|-10|-1"});
    store(u"kras_127", school, expense, {"901" + salary + "30|20|3", "901" + goods + "10|10|1"});
    store(u"kras_127", library, expense, {"902" + goods + "-10|-10|-1"});
    EXPECT_THAT(calculated("0503127_d", coded), ElementsAre("00010102010010000110|5|1"));
    EXPECT_THAT(calculated("0503127_r", expense), ElementsAre("000" + salary + "30|20|3"));

    const auto report = open("0503127_d", chief);
    report->calculate().show(dialogs);
    ASSERT_FALSE(details_of(*report).empty());
    store(u"kdoh_127", school, coded, {"90111301995050000130|10|1"});
    report->calculate().show(dialogs);
    EXPECT_THAT(details_of(*report), IsEmpty());
}

}  // namespace
}  // namespace zelmina
