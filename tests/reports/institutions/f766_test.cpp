// 0503766, the measures financed by subsidies: merged measures, the total last, and what a save needs.

#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn subsidy{u"st_name"}, reason{u"c6"}, explanation{u"c7"};
const Columns measures{subsidy, col::cst, col::k_name, c[4], c[5], reason, explanation};
const Columns shown{subsidy, col::cst, c[4], c[5], ColumnName(u"c60"), reason, explanation};

class Form766 : public ReportsTest {};

TEST_F(Form766, LikeMeasuresMergeAndTheTotalStandsLast) {
    store(u"g_766", school, measures,
          {"Ярмарка|0100000010|Закупка|100|100||", "Аренда|0100000020|Ремонт|50|40|01|первое",
           "Аренда|0100000020|Ремонт|30|30|02|второе"});
    EXPECT_THAT(
        lines_of(open("0503766")->rows(), shown),
        ElementsAre("Аренда|0100000020|80|70|10|02|второе", "Ярмарка|0100000010|100|100|0||", "Всего||180|170|10||"));
}

TEST_F(Form766, ADifferenceNeedsItsReasonAndEmptyRowsAreNotSaved) {
    // Fully executed needs no reason; an overrun does.
    store(u"g_766", school, measures, {"Ярмарка|0100000010|Закупка|100|100||", "Аренда|0100000020|Ремонт|50|60||"});
    const auto report = open("0503766");
    const Outcome refused = report->save_click();
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, "Не заполнены графы 1, 2, 3, 7");

    // A row with only a reason stays in the report but is not saved; one with only an explanation goes.
    store(u"g_766", school, measures, {"Ярмарка|0100000010|Закупка|100|100||", "||||0|03|", "|||0|0||пусто"});
    const auto cleaned = open("0503766");
    ASSERT_TRUE(cleaned->save_click().done);
    EXPECT_THAT(lines_of(cleaned->rows(), {subsidy, reason, explanation}), ElementsAre("|03|", "Ярмарка||", "Всего||"));
    EXPECT_THAT(lines_of(stored(u"g_766"), {subsidy, reason}), ElementsAre("Ярмарка|", "Всего|"));
}

// Amounts that cancel out are amounts all the same: the row is neither dropped nor saved without its names.
TEST_F(Form766, AMeasureWhoseAmountsCancelOutStillNeedsItsNames) {
    for (const char* row : {"|||100|-100|01|", "|||100|-100||"}) {
        store(u"g_766", school, measures, {"Ярмарка|0100000010|Закупка|100|100||", row});
        const auto report = open("0503766");
        const Outcome refused = report->save_click();
        EXPECT_FALSE(refused.done) << row;
        ASSERT_EQ(refused.messages.size(), 1u) << row;
        EXPECT_EQ(refused.messages[0].text, "Не заполнены графы 1, 2, 3, 7");
        EXPECT_THAT(lines_of(details_of(*report), {c[4], c[5]}), testing::Contains("100|-100")) << row;
    }
}

TEST_F(Form766, APickedCodeBringsTheArticlesName) {
    store(u"g_766", school, measures, {"Старое|0100000010|Закупка|100|100||"});
    const auto report = open("0503766");
    dialogs.will_pick(table_of({text_field(col::cst, 10), text_field(subsidy, 50)}, {"0200000030|Субсидия на ремонт"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(0, col::cst);
    // The articles open on the code that is replaced.
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    EXPECT_EQ(dialogs.pick_requests[0].replaced_code, u"0100000010"_s);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 1)), {subsidy, col::cst, col::k_name}),
                ElementsAre("Субсидия на ремонт|0200000030|Закупка"));
}

// A double click on a blank code fills the row when it has figures, and adds measures when it has none.
TEST_F(Form766, ABlankCodeIsFilledOnARowWithFiguresAndAddsMeasuresOnOneWithout) {
    const Table picked =
        table_of({text_field(col::cst, 10), text_field(subsidy, 50)}, {"0200000030|Субсидия на ремонт"});
    store(u"g_766", school, measures, {"|||100|0|01|"});
    const auto filled = open("0503766");
    dialogs.will_pick(picked);
    dialogs.will_answer("Заменить код?", Answer::yes);
    filled->replace_code(0, col::cst);
    EXPECT_EQ(dialogs.pick_requests.back().replaced_code, u"1"_s);
    EXPECT_THAT(lines_of(details_of(*filled), {subsidy, col::cst, c[4]}),
                ElementsAre("Субсидия на ремонт|0200000030|100"));

    store(u"g_766", school, measures, {"Аренда|||0|0||"});
    const auto added = open("0503766");
    dialogs.will_pick(picked);
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    added->replace_code(0, col::cst);
    EXPECT_THAT(lines_of(details_of(*added), {subsidy, col::cst}),
                testing::UnorderedElementsAre("Аренда|", "Субсидия на ремонт|0200000030"));
}

TEST_F(Form766, TheConsolidationTakesTheMembersOfItsKindInTheReportMonth) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
        {"1|7700000001|СИЦ|", "2|7700000002|ГМЗ|", "3|7700000003|СИЦ|0", "4|901|СИЦ|", "5|7700000005|СИЦ|"});
    context.rebuild_forms();
    store(u"g_766", school, measures, {"Аренда|0100000020|Ремонт|50|40|01|"});
    store(u"g_766", 5, measures, {"Аренда|0100000020|Ремонт|10|10||"});
    store(u"g_766", library, measures, {"Аренда|0100000020|Ремонт|1000|0|01|"});
    store(u"g_766", outsider, measures, {"Аренда|0100000020|Ремонт|1000|0|01|"});
    const auto report = open("0503766", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), shown), ElementsAre("Аренда|0100000020|60|50|10||", "Всего||60|50|10||"));

    // A measure is the same whatever the third part of its name says, and keeps that of the last member.
    const Columns named{subsidy, col::cst, col::k_name, col::k_name1, col::k_name2, c[4], c[5], reason};
    store(u"g_766", school, named, {"Аренда|0100000020|Ремонт|кровли|корпуса 1|50|40|01"});
    store(u"g_766", 5, named, {"Аренда|0100000020|Ремонт|кровли|корпуса 2|10|10|"});
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::k_name1, col::k_name2, c[4], c[5], ColumnName(u"c60"), reason}),
                ElementsAre("кровли|корпуса 2|60|50|10|"));
}

// The sheet has every measure whatever the grid shows, each under its whole name.
TEST_F(Form766, PrintsEveryMeasureUnderItsWholeName) {
    const Columns named{subsidy, col::cst, col::k_name, col::k_name1, col::k_name2, c[4], c[5], reason};
    store(u"g_766", school, named,
          {"Аренда|0100000020|Ремонт|кровли|корпуса 1|50|40|01", "Ярмарка|0100000010|Закупка|||100|100|"});
    const auto report = open("0503766");
    const Printout printout = report->print_proc(report->rows().filter(equals(subsidy, "Ярмарка")));
    ASSERT_EQ(printout.tables.size(), 1u);
    EXPECT_THAT(lines_of(printout.tables[0], {subsidy, col::k_name, c[4]}),
                ElementsAre("Аренда|Ремонт кровли корпуса 1|50", "Ярмарка|Закупка|100", "Всего||150"));
}

// A purpose code is in the report whatever its subsidy is called there: picked again it adds no second row, nor does it
// go to another row in place of that row's code.
TEST_F(Form766, ACodeThatTheReportHasIsNotPickedAgainUnderTheArticlesName) {
    const Table picked = table_of({text_field(col::cst, 10), text_field(subsidy, 50)},
                                  {"0100000020|Субсидия на ремонт", "0200000030|Субсидия на питание"});
    store(u"g_766", school, measures, {"Аренда|0100000020|Ремонт|50|40|01|", "Ярмарка|0100000010|Закупка|100|100||"});
    const auto report = open("0503766");
    dialogs.will_pick(picked);
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->add_codes(0, col::cst);
    EXPECT_THAT(
        lines_of(details_of(*report), {subsidy, col::cst}),
        testing::UnorderedElementsAre("Аренда|0100000020", "Ярмарка|0100000010", "Субсидия на питание|0200000030"));

    const std::size_t fair = report->rows().find(equals(subsidy, "Ярмарка"))->index();
    dialogs.will_pick(picked.filter(equals(col::cst, "0100000020")));
    const Outcome refused = report->replace_code(fair, col::cst);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, "Код существует в отчете.");
    EXPECT_EQ((*report->rows().find(equals(subsidy, "Ярмарка")))[col::cst], "0100000010");
}

}  // namespace
}  // namespace zelmina
