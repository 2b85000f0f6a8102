#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/postings/posting_fields.h"
#include "calc/scheme_options.h"
#include "reports/engine/reason_texts.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

using reason_col::c5;

const Columns scheme_lines{col::str_num, col::calc_mark, col::znak,   col::itog[0], col::itog[1],
                           col::itog[2], col::vid,       col::eco_st, col::eco_name};
const Columns form{col::str_num, col::ved, col::rasd, col::cst, col::vid, col::eco_st, col::c[4], c5};
const Columns shown{col::str_num, col::ved, col::rasd, col::cst, col::vid, col::eco_st, col::c[4]};

// A year in which the form was part of the explanatory note.
class TechnologyUse : public ReportsTest {
protected:
    TechnologyUse() {
        context.settings.qmembase.god_bas = 2018;
        context.rebuild_forms();
        // 20 and 30 make 10, and 10 makes 5 in the second pass; 20 is also the part "of which" 25 says more.
        put(u"templ77", scheme_lines,
            {"5|T||0|0|0|||Всего", "10|T||0|5|0|||Расходы на ИКТ", "20|F||10|0|25|242|221|Услуги связи",
             "25|F|>=|0|0|0|||из них Интернет", "30|F||10|0|0|242|225 310|Оборудование"});
        set_scheme_options(u"templ77", "voc_adm voc_vid voc_eco");
    }

    // The school's turnover file, of March.
    void post(const Lines& lines) {
        using namespace post;
        Table postings = rows_of(Table(posting_fields()), {nd, nk, prik, adm1, rasdr1, cst1, cstv1, st1, gsum}, lines);
        postings.fill(col::inn, u"7700000001"_s);
        postings.fill(mes, u"03"_s);
        write_dbf(turnover_file(context.workplace.dfoxusf, "7700000001"), postings);
    }
};

TEST_F(TechnologyUse, TheFormListShowsItOnlyBeforeDecemberOfTheYearsThatHadIt) {
    EXPECT_NE(context.forms().find(u"0503177"), nullptr);
    context.settings.qmembase.month_bas = 12;
    context.rebuild_forms();
    EXPECT_EQ(context.forms().find(u"0503177"), nullptr);
    context.settings.qmembase.month_bas = 3;
    context.settings.qmembase.god_bas = 2019;
    context.rebuild_forms();
    EXPECT_EQ(context.forms().find(u"0503177"), nullptr);
}

TEST_F(TechnologyUse, LinesAddUpByTheirLinksAndALineOfWhichKeepsTheLargerAmount) {
    store(u"g_177", school, form,
          {"20|901|0702|0110100590|242|221|100|Интернет", "20|901|0702|0110100590|242|221|200|Связь",
           "30|902|0702|0110100590|242|310|50|", "30|901|0702|0110100590|242|310|40|", "25||||||500|"});
    const auto report = open("0503177");
    // 300 + 50 + 40 = 390 in line 10 and then in 5; line 25 keeps its 500 against the 300 of line 20, and takes
    // the part whenever that is larger, as in the cases below.
    EXPECT_THAT(lines_of(report->rows(), form),
                ElementsAre("5||||||390|", "10||||||390|", "20|901|0702|0110100590|242|221|300|Связь", "25||||||500|",
                            "30|901|0702|0110100590|242|310|40|", "30|902|0702|0110100590|242|310|50|"));

    store(u"g_177", school, form, {"20|901|0702|0110100590|242|221|-700|", "25||||||500|"});
    EXPECT_THAT(lines_of(open("0503177")->rows(), {col::str_num, col::c[4]}),
                ElementsAre("5|-700", "10|-700", "20|-700", "25|-700", "30|0"));
}

// The purposes of one line and code are compared as the tables order texts, where "№" and "ё" come before the
// capitals: "Связь" is the greater of these, and so is "Ящики" beside "ёмкости".
TEST_F(TechnologyUse, TheMergedRowsKeepTheGreatestPurposeInTheOrderOfTexts) {
    for (const auto& [first, second, kept] :
         {std::tuple{"№ 5 от 10.01", "Связь", "Связь"}, std::tuple{"ёмкости", "Ящики", "Ящики"},
          std::tuple{"Ящики", "ёмкости", "Ящики"}}) {
        const std::string codes = "20|901|0702|0110100590|242|221|";
        store(u"g_177", school, form, {codes + "100|" + first, codes + "200|" + second});
        EXPECT_THAT(lines_of(open("0503177")->rows().filter(equals(col::str_num, 20)), {col::c[4], c5}),
                    ElementsAre(std::string("300|") + kept))
            << first << " / " << second;
    }
}

TEST_F(TechnologyUse, AnAmountWithoutACodeIsRedAndRefusedUnlessTheLineIsIndivisible) {
    store(u"g_177", school, form, {"20||||||100|"});
    const auto report = open("0503177");
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::id}), testing::Contains("20|1"));
    // The totals show the line that wants a code: 5, 10 and then 20, the third row.
    EXPECT_EQ(report->total().focus, 2u);
    const Outcome saved = report->save_click();
    saved.show(dialogs);
    EXPECT_FALSE(saved.done);
    EXPECT_THAT(dialogs.messages, testing::Contains(testing::HasSubstr("Заполните коды БК")));

    // An amount typed into a line without codes is found by the totals that the save runs first.
    store(u"g_177", school, form, {"30|901|0702|0110100590|242|310|40|"});
    const auto typed = open("0503177");
    const std::size_t bare = typed->rows().find(equals(col::str_num, 20))->index();
    typed->edit(bare, col::c[4], 15_dec);
    EXPECT_FALSE(typed->save_click().done);
    EXPECT_THAT(lines_of(stored(u"g_177"), {col::str_num, col::c[4]}), testing::Not(testing::Contains("20|15")));

    set_option(u"templ77", ColumnName(u"voc_str"), true, equals(col::str_num, 20));
    set_scheme_options(u"templ77", "voc_null1");
    const auto indivisible = open("0503177");
    EXPECT_THAT(lines_of(indivisible->rows(), {col::id}), testing::Each("0"));
    // Without an error the form is shown from its top, wherever the cursor was.
    indivisible->edit(4, c5, u"Связь"_s);
    EXPECT_EQ(indivisible->total().focus, 0u);
    EXPECT_TRUE(indivisible->save_click().done);
}

TEST_F(TechnologyUse, TheOptionsDecideTheAdministratorKindAndKosguOfTheCodes) {
    store(u"g_177", school, form, {"20|902|0702|0110100590||221|100|", "30|01|0702|0110100590|242||10|"});
    set_scheme_options(u"templ77", "voc_adm1");
    // The chief administrator's code of the settings takes the place of every one; an empty kind becomes "000",
    // and an administrator of fewer than three characters is none, and then "000", then the chief's.
    EXPECT_THAT(lines_of(open("0503177")->rows().filter(is_detail), shown),
                ElementsAre("20|901|0702|0110100590|000|221|100", "25||||||100", "30|901|0702|0110100590|242|000|10"));

    set_scheme_options(u"templ77", "", "voc_adm voc_adm1 voc_vid voc_eco");
    EXPECT_THAT(lines_of(open("0503177")->rows().filter(is_detail), shown),
                ElementsAre("20|000|0702|0110100590||221|100", "25||||||100", "30|000|0702|0110100590|242||10"));
}

TEST_F(TechnologyUse, PaymentsOfTheMonthFeedTheLinesOfTheirKindAndKosguAndAdministratorsStayApart) {
    store(u"g_177", school, form, {"20|901|0702|0110100590|242|221|1|Интернет для школы"});
    post({"130221830|130405221|191|901|0702|0110100590|242|221|100",
          "130221830|130405221|191|901|0702|0110100590|242|221|20",
          "130221830|130405221|191|902|0702|0110100590|242|221|5",
          "130310830|130405310|191|901|0702|0110100590|242|310|70",
          // not a payment, of another instruction, of another kind, or of a КОСГУ that no line takes
          "130221830|130221730|191|901|0702|0110100590|242|221|1000",
          "130221830|130405221|33|901|0702|0110100590|242|221|1000",
          "130221830|130405221|191|901|0702|0110100590|244|221|1000",
          "130221830|130405226|191|901|0702|0110100590|242|226|1000"});
    const auto report = open("0503177");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), form),
                ElementsAre("5||||||195|", "10||||||195|", "20|901|0702|0110100590|242|221|120|Интернет для школы",
                            "20|902|0702|0110100590|242|221|5|", "25||||||125|", "30|901|0702|0110100590|242|310|70|"));
}

TEST_F(TechnologyUse, AnImportOfParusDropsOnlyTheNumberedHeadingOfARunOfUnnumberedRows) {
    const auto report = open("0503177");
    Table read = rows_of(report->rows().structure(), form,
                         {"20||||||0|", "0|901|0702|0110100590|242|221|10|", "0|902|0702|0110100590|242|221|20|",
                          "30|901|0702|0110100590|242|310|30|"});
    report->take_imported(read, {.source = ImportSource::parus});
    report->total();
    EXPECT_THAT(lines_of(report->rows().filter(is_detail), shown),
                ElementsAre("20|901|0702|0110100590|242|221|10", "20|902|0702|0110100590|242|221|20", "25||||||30",
                            "30|901|0702|0110100590|242|310|30"));
}

TEST_F(TechnologyUse,
       TheChiefAdministratorSumsItsRecipientsAndItsExportComesBackAndGoesToKeysystemsWithoutAdministrators) {
    store(u"g_177", school, form, {"20|901|0702|0110100590|242|221|100|Связь", "10||||||100|"});
    store(u"g_177", library, form, {"20|901|0702|0110100590|242|221|30|", "30|901|0801|0210100590|242|310|7|"});
    const auto report = open("0503177", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(is_detail), shown),
                ElementsAre("20|901|0702|0110100590|242|221|130", "25||||||130", "30|901|0801|0210100590|242|310|7"));

    report->total();
    KeysystemsExport without_administrators{.flags = {.vvv_adm = false}};
    EXPECT_THAT(lines_of(keysystems_layout(*report, export_table(*report), without_administrators), {col::ved}),
                testing::Each(testing::AnyOf("000", "")));
    const Lines before = lines_of(report->rows(), form);
    EXPECT_EQ(after_its_export(*report, form), before);
}

// The lines found earlier stay while the file has no payment of the month to calculate from. Payments that no line
// takes leave the bare lines of the scheme.
TEST_F(TechnologyUse, AMonthWithoutPaymentsKeepsTheLinesAndPaymentsOfNoLineLeaveTheBareScheme) {
    store(u"g_177", school, form, {"20|901|0702|0110100590|242|221|100|Интернет для школы"});
    const auto calculated = [&] {
        const auto report = open("0503177");
        report->calculate();
        return lines_of(report->rows().filter(equals(col::str_num, 20)), form);
    };
    const std::string kept = "20|901|0702|0110100590|242|221|100|Интернет для школы";
    EXPECT_THAT(calculated(), ElementsAre(kept)) << "without a turnover file";
    post({"130221830|130405221|33|901|0702|0110100590|242|221|1000",     // of another instruction
          "130221830|130221730|191|901|0702|0110100590|242|221|1000"});  // not a payment
    EXPECT_THAT(calculated(), ElementsAre(kept)) << "without payments";

    post({"130221830|130405221|191|901|0702|0110100590|244|221|1000"});  // of a kind that no line takes
    const auto report = open("0503177");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::ved, col::c[4], c5}),
                ElementsAre("5||0|", "10||0|", "20||0|", "25||0|", "30||0|"));
}

TEST_F(TechnologyUse, TheSumTakesTheMembersOfItsKindWithTheirPurposesAndWithoutThemIsTheBareScheme) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
        {"1|7700000001|БД|", "2|7700000002|БД|", "3|7700000003|БД|0", "4|901|БД|0", "5|7700000005|ПД|"});
    store(u"g_177", school, form, {"20|901|0702|0110100590|242|221|100|Связь"});
    store(u"g_177", library, form,
          {"20|901|0702|0110100590|242|221|30|Интернет", "30|901|0801|0210100590|242|310|7|Ноутбуки"});
    store(u"g_177", 5, form, {"20|901|0702|0110100590|242|221|1000|Другой вид обеспечения"});
    store(u"g_177", chief, form, {"30|901|0801|0210100590|242|310|5|Компьютеры читального зала"});
    const auto report = open("0503177", chief);
    report->calculate();
    // 100 + 30 of the same kind; of the members' purposes the greater one, and the chief's own where it saved one.
    EXPECT_THAT(lines_of(report->rows(), form),
                ElementsAre("5||||||137|", "10||||||137|", "20|901|0702|0110100590|242|221|130|Связь", "25||||||130|",
                            "30|901|0801|0210100590|242|310|7|Компьютеры читального зала"));

    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
        {"1|7700000001|ПД|", "2|7700000002|ПД|", "4|901|БД|0"});
    const auto alone = open("0503177", chief);
    alone->calculate();
    EXPECT_THAT(lines_of(alone->rows(), {col::str_num, col::c[4]}), ElementsAre("5|0", "10|0", "20|0", "25|0", "30|0"));
}

// The budget, under whichever of its rows it is calculated, sums the members of its own activity: 100 + 10, without
// the 1000 of the budget's row of another kind.
TEST_F(TechnologyUse, TheBudgetUnderAnotherOfItsRowsSumsTheMembersOfTheBudgetsKind) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
        {"1|7700000001|БД|", "2|7700000002|БД|", "5|7700000005|ВР|", "6|901|ВР|"});
    const std::string line = "20|901|0702|0110100590|242|221|";
    store(u"g_177", school, form, {line + "100|Связь"});
    store(u"g_177", library, form, {line + "10|Связь"});
    store(u"g_177", 5, form, {line + "1000|Связь"});
    const auto report = open("0503177", 6);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::c[4]}),
                ElementsAre("5|110", "10|110", "20|110", "25|110", "30|0"));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

// In June, March's lines and codes with their purposes, without amounts and errors; a form without codes and a
// quarter without a previous one are the lines of the scheme.
TEST_F(TechnologyUse, ANewReportTakesLastQuartersCodesAndPurposesWithoutTheirAmounts) {
    const auto created = [&](int month) {
        context.settings.qmembase.month_bas = month;
        context.rebuild_forms();
        const auto report = open("0503177");
        report->create();
        return lines_of(report->rows(), Columns{col::month_n} + form + Columns{col::id});
    };
    store(u"g_177", school, form + Columns{col::id}, {"20|901|0702|0110100590|242|221|100|Связь|1"}, 3);
    store(u"g_177", school, form, {"30|901|0702|0110100590|242|310|5|"}, 1);
    dialogs.will_answer("Сформировать отчёт из данных прошлого квартала?", Answer::yes);
    EXPECT_THAT(created(6), ElementsAre("6|20|901|0702|0110100590|242|221|0|Связь|0"));
    const Lines bare_march{"3|5||||||0||0", "3|10||||||0||0", "3|20||||||0||0", "3|25||||||0||0", "3|30||||||0||0"};
    store(u"g_177", school, form, {}, 3);
    EXPECT_EQ(created(3), bare_march);

    set_scheme_options(u"templ77", "voc_kbk");
    store(u"g_177", school, form + Columns{col::id}, {"20|901|0702|0110100590|242|221|100|Связь|1"}, 3);
    const std::size_t asked = dialogs.questions.size();
    EXPECT_THAT(created(6),
                ElementsAre("6|5||||||0||0", "6|10||||||0||0", "6|20||||||0||0", "6|25||||||0||0", "6|30||||||0||0"));
    EXPECT_EQ(dialogs.questions.size(), asked);
}

// Without codes two payments of line 20 are one amount, no line is an error and the picker is refused.
TEST_F(TechnologyUse, WithoutCodesTheCalculationGivesEachLineOneAmount) {
    set_scheme_options(u"templ77", "voc_kbk");
    post({"130221830|130405221|191|901|0702|0110100590|242|221|100",
          "130221830|130405221|191|902|0801|0210100590|242|221|25"});
    const auto report = open("0503177");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), Columns{col::id} + shown),
                ElementsAre("0|5||||||125", "0|10||||||125", "0|20||||||125", "0|25||||||125", "0|30||||||0"));
    EXPECT_TRUE(report->save_click().done);
    report->add_codes(2, col::ved).show(dialogs);
    EXPECT_THAT(dialogs.messages, testing::Contains(testing::HasSubstr("В схеме отчёта назначен режим без кодов БК")));
    EXPECT_TRUE(dialogs.pick_requests.empty());
}

// An import drops the codes that the scheme does not keep; the totals then give the line "000" for its
// administrator.
TEST_F(TechnologyUse, AnImportDropsTheCodesThatTheSchemeLeavesOut) {
    set_scheme_options(u"templ77", "", "voc_adm voc_vid voc_eco");
    const auto report = open("0503177");
    report->take_imported(rows_of(report->rows().structure(), form, {"20|901|0702|0110100590|242|221|10|"}),
                          {.source = ImportSource::keysystems});
    report->total();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 20)), shown),
                ElementsAre("20|000|0702|0110100590|||10"));
}

TEST_F(TechnologyUse, KeysystemsTakesTheChiefAdministratorsCodeWhereItsSettingsSaySo) {
    store(u"g_177", school, form, {"20|902|0702|0110100590|242|221|100|Связь"});
    const auto report = open("0503177");
    KeysystemsExport head{.flags = {.vvv_adm = true, .vvv_adm1 = true}};
    EXPECT_THAT(lines_of(keysystems_layout(*report, export_table(*report), head), {col::str_num, col::ved}),
                testing::Contains("20|901"));
}

TEST_F(TechnologyUse, TheSumOfTheChosenOrganisationsIsTotalledAsOneReport) {
    store(u"g_177", school, form, {"20|901|0702|0110100590|242|221|100|Связь"});
    store(u"g_177", library, form, {"20|901|0702|0110100590|242|221|30|Интернет", "30|901|0801|0210100590|242|310|7|"});
    EXPECT_THAT(lines_of(consolidated("0503177").rows, form),
                ElementsAre("5||||||137|", "10||||||137|", "20|901|0702|0110100590|242|221|130|Связь", "25||||||130|",
                            "30|901|0801|0210100590|242|310|7|"));
}

}  // namespace
}  // namespace zelmina
