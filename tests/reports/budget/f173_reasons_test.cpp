// 0503173, the reasons of the changes under reason 01.

#include "calc/columns.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;

const TextColumn chapter{u"c3"}, oktmo{u"c4"}, element{u"c40"}, reason_code{u"c50"}, reason{u"c5"};
// The "x" of "данныx" is Latin.
const std::string nothing_to_explain = "Возврат: Нет данныx для расчета в гр.4 ф.0503173";
const Columns entry{col::rasdel, col::chet, col::str_num, c[2], col::id};

// Lines 10 and 15 share the group 0101; line 16 is of a whole section, line 17 is not explained here. The group 0401
// has a line among the assets (160) and one among the liabilities (570). Line 30 is line 10 less line 20, the assets
// 350 are lines 30 and 160, the liabilities 700 lines 400 and 570; 999 is their difference.
class Form173Reasons : public ReportsTest {
protected:
    Form173Reasons() {
        put(u"templ73",
            {col::str_num, col::rasdel, col::calc_mark, col::znak, col::itog[0], col::itog[1], col::itog[2],
             FlagColumn(u"voc_173_2"), col::chet, col::bal_name},
            {"10|1|||30|||T|010100000|Основные средства", "15|1|||30|||T|010110000|Основные средства, прочие",
             "16|1|||30|||T|010000000|Нефинансовые активы", "17|1|||30||||010200000|Нематериальные активы",
             "20|1|||-30|||T|010400000|Амортизация", "30|1|T|=||350||||Остаточная стоимость",
             "160|1||||350||T|040150000|Расходы будущих периодов", "350|1|T|=|||999|||БАЛАНС",
             "400|2||||700||T|030100000|Долговые обязательства", "570|2||||700||T|040100000|Финансовый результат",
             "700|2|T|=|||-999|||БАЛАНС", "999|2|T|=||||||Контроль"});
    }

    void entries(int org_id, const Lines& lines) {
        store(u"g2_173", org_id, {col::rasdel, col::str_num, col::chet, chapter, oktmo, element, c[2]}, lines);
    }
};

TEST_F(Form173Reasons, TheChangesUnderReason01ComeByGroupOfAccounts) {
    store(u"g_173", school, {col::rasdel, col::str_num, col::chet, c[4]},
          {"1|10|010100000|100", "1|15|010110000|20", "1|16|010000000|5", "1|17|010200000|7", "1|20|010400000|30",
           "2|400|030100000|0"});
    const auto report = open("0503173_2");
    report->calculate();
    // Assets 120 - 30; no liabilities, so no total of them, and the deviation is the assets'.
    EXPECT_THAT(lines_of(report->rows(), entry),
                ElementsAre("1| Счета актива баланса, итого|350|90|0", "1|010100000|10|120|1", "1|010400000|20|30|1",
                            "2| Отклонение|999|90|0"));

    // Without changes under reason 01 there is nothing to explain, and the rows stay.
    store(u"g_173", school, {col::rasdel, col::str_num, col::chet, c[4]}, {"1|10|010100000|0"});
    report->calculate().show(dialogs);
    EXPECT_EQ(dialogs.messages.back(), nothing_to_explain);
    EXPECT_EQ(report->rows().size(), 4u);
}

// Part 1 saved without its accounts, as the lines of the scheme give them, is explained all the same.
TEST_F(Form173Reasons, APartOneSavedWithoutAccountsTakesThemFromTheScheme) {
    store(u"g_173", school, {col::rasdel, col::str_num, c[4]}, {"1|10|100", "1|15|20", "1|16|5", "1|20|30"});
    const auto report = open("0503173_2");
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::chet, col::str_num, c[2]}),
                ElementsAre("010100000|10|120", "010400000|20|30"));
}

// What the accountant entered of a group's chapter, OKTMO, element and reason stays when the first part's change is
// calculated again; the amount is the first part's, and a group that had no entry has no reason.
TEST_F(Form173Reasons, ACalculationKeepsWhatWasEnteredOfEachGroup) {
    store(u"g_173", school, {col::rasdel, col::str_num, col::chet, c[4]},
          {"1|10|010100000|100", "1|20|010400000|30", "2|400|030100000|40"});
    store(u"g2_173", school, {col::rasdel, col::str_num, col::chet, chapter, oktmo, element, reason_code, reason, c[2]},
          {"1|10|010100000|901|45000000|05|02|Излишки при инвентаризации|70",
           "2|400|030100000|902|46000000|06|02|Долг прошлого года|40"});
    const auto report = open("0503173_2");
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::chet, c[2], chapter, oktmo, element, reason_code, reason, col::id}),
                ElementsAre("010100000|100|901|45000000|05|02|Излишки при инвентаризации|0", "010400000|30||||||1",
                            "030100000|40|902|46000000|06|02|Долг прошлого года|0"));
}

TEST_F(Form173Reasons, OnlyAReasonWrittenAfterItsCodeIsParted) {
    const Columns written{col::rasdel, col::str_num, col::chet, chapter, c[2], reason_code, reason};
    store(u"g2_173", school, written,
          {"1|10|010100000||1||02 // Исправление ошибки", "1|20|010400000||2||Ремонт здания",
           "2|400|030100000||3||99 // Не из классификатора", "2|400|030100000|902|4|77|Неизвестный код"});
    const auto report = open("0503173_2");
    report->total();
    EXPECT_THAT(lines_of(details_of(*report), {col::str_num, reason_code, reason, col::id}),
                ElementsAre("10|02|Исправление ошибки|0", "20||Ремонт здания|1", "400||99 // Не из классификатора|1",
                            "400|77|Неизвестный код|2"));
}

TEST_F(Form173Reasons, TheChiefSumsItsMembersEntriesInTheReportMonth) {
    entries(school, {"1|10|010100000|901|45000000|01|100", "1|10|010100000|901|45000000|02|50"});
    entries(library, {"1|10|010100000|901|45000000|01|10"});
    entries(outsider, {"1|10|010100000|901|45000000|01|1000"});
    set_scheme_options(u"templ73", "voc_kons");
    const auto report = open("0503173_2", chief);
    report->calculate();
    EXPECT_THAT(
        lines_of(report->rows(), {col::chet, element, c[2]}),
        ElementsAre(" Счета актива баланса, итого||160", "010100000|01|110", "010100000|02|50", " Отклонение||160"));

    // Without the option the chief explains its own balance, which it has not saved.
    set_scheme_options(u"templ73", "", "voc_kons");
    open("0503173_2", chief)->calculate().show(dialogs);
    EXPECT_EQ(dialogs.messages.back(), nothing_to_explain);
}

// Outside the report month the chief explains the change of its own first part, though the scheme sums the members:
// its own 70 of February, not the members' 100 + 10.
TEST_F(Form173Reasons, TheChiefExplainsItsOwnChangeOutsideTheReportMonth) {
    constexpr int february = 2;
    const Columns saved{col::rasdel, col::str_num, col::chet, chapter, oktmo, element, c[2]};
    store(u"g2_173", school, saved, {"1|10|010100000|901|45000000|01|100"}, february);
    store(u"g2_173", library, saved, {"1|10|010100000|901|45000000|01|10"}, february);
    store(u"g_173", chief, {col::rasdel, col::str_num, col::chet, c[4]}, {"1|10|010100000|70"}, february);
    set_scheme_options(u"templ73", "voc_kons");
    const auto report = make_report(context, context.forms().at(u"0503173_2"), {chief, february, Caller::window});
    report->load();
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::chet, element, c[2]}),
                ElementsAre(" Счета актива баланса, итого||70", "010100000||70", " Отклонение||70"));
}

TEST_F(Form173Reasons, AnEntryIsAddedOnlyWhereTheAccountHasNoneWithoutChapter) {
    entries(school, {"1|10|010100000||||100"});
    const auto report = open("0503173_2");
    report->total();
    const std::size_t before = report->rows().size();
    // The entry and the deviation, which is a total.
    ASSERT_EQ(before, 2u);
    const Outcome outcome = report->add_row(0);
    EXPECT_EQ(report->rows().size(), before);
    EXPECT_EQ(outcome.focus, 0u);
    report->edit(0, chapter, QString("901"));
    report->add_row(0);
    EXPECT_THAT(lines_of(report->rows(), {col::chet, chapter, col::str_num}),
                ElementsAre("010100000|901|10", "010100000||10", " Отклонение||999"));
}

// A double click on the reason's code offers the reasons of the classifier; the chosen one replaces the code after
// the question, which this form asks without a question mark, and the reason's words stay.
TEST_F(Form173Reasons, AChosenReasonReplacesTheCodeAfterTheQuestion) {
    store(u"g2_173", school, {col::rasdel, col::str_num, col::chet, c[2], reason_code, reason},
          {"1|10|010100000|100|01|переоценка"});
    const auto report = open("0503173_2");
    const std::size_t at = report->rows().find(equals(col::str_num, 10))->index();
    dialogs.will_pick(table_of({text_field(col::kod, 10)}, {"02"}));
    dialogs.will_answer("Заменить код", Answer::no);
    report->replace_code(at, reason_code);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 10)), {reason_code, reason}),
                ElementsAre("01|переоценка"));

    dialogs.will_pick(table_of({text_field(col::kod, 10)}, {"02"}));
    dialogs.will_answer("Заменить код", Answer::yes);
    report->replace_code(at, reason_code);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 10)), {reason_code, reason}),
                ElementsAre("02|переоценка"));
}

TEST_F(Form173Reasons, ItTravelsWithAnOktmoOfEightAndPrintsJoinedColumns) {
    entries(school, {"1|10|010100000|901|45000000001|01|100"});
    const auto report = open("0503173_2");
    report->total();
    KeysystemsExport run;
    const Table exported = run_steps(hooks_of(*report).keysystems_steps(), export_table(*report), run);
    EXPECT_THAT(lines_of(exported.filter(equals(col::str_num, 10)), {oktmo}), ElementsAre("45000000"));

    const Printout printout = report->print_proc(report->rows());
    EXPECT_THAT(lines_of(printout.tables[0], {col::chet, TextColumn(u"prn_c40"), TextColumn(u"prn_c50")}),
                testing::Contains("010100000|01 // 45000000001|"));

    // A package from another program is put under the lines of its groups; the financial result, which the file
    // names by its line, stays on it rather than going to the first line of its group among the assets.
    const Table foreign = rows_of(folder().structure(u"g2_173"), {col::rasdel, col::str_num, col::chet, c[2]},
                                  {"0|0|010100000|5", "0|0|010500000|6", "0|0|030100000|7", "2|570|040100000|8"});
    report->take_imported(foreign, {.source = ImportSource::keysystems});
    EXPECT_THAT(lines_of(report->rows(), {col::rasdel, col::chet, col::str_num, c[2]}),
                testing::IsSupersetOf({"1|010100000|10|5", "2|030100000|400|7", "2|040100000|570|8"}));
    EXPECT_FALSE(report->rows().any(equals(col::chet, QString("010500000"))));
}

}  // namespace
}  // namespace zelmina
