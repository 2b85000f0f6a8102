// 0503762, the results of the state assignment: merged services, the total line and the checks of the save.

#include "reports/engine/cell_rules.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn unit{u"ed_izm"};
const Columns services{col::kod, col::k_name, col::k_name1, unit, c[4], c[5], c[6], c[7]};
const Columns shown{col::kod, col::k_name1, unit, c[4], c[5], c[6], c[7], c[8], col::str_num};

class Form762 : public ReportsTest {};

TEST_F(Form762, LikeServicesMergeAndTheTotalComesLast) {
    store(u"g_762", school, services,
          {"01|Обучение|по программам|чел|10|100|8|80", "01|Обучение|начальным|чел|5|50|7|60",
           "02|Уборка||м2|100|0|90|0"});
    EXPECT_THAT(lines_of(open("0503762")->rows(), shown),
                ElementsAre("01|начальным|чел|15|150|15|140|0|1", "02||м2|100|0|90|0|10|1",
                            "Итого|||115|150|105|140|10|888888"));

    // Without sums on the services, one typed on the total line stays.
    store(u"g_762", school, services + Columns{col::str_num},
          {"02|Уборка||м2|100|0|90|0|1", "Итого||||0|500|0|0|888888"});
    EXPECT_THAT(lines_of(open("0503762")->rows().filter(equals(col::str_num, 888888)), {c[4], c[5], c[8]}),
                ElementsAre("100|500|10"));
    // Once a service has a planned sum, the total is theirs; the actual sum, which none has, keeps what was typed.
    store(u"g_762", school, services + Columns{col::str_num},
          {"02|Уборка||м2|100|30|90|0|1", "Итого||||0|500|0|70|888888"});
    EXPECT_THAT(lines_of(open("0503762")->rows().filter(equals(col::str_num, 888888)), {c[5], c[7]}),
                ElementsAre("30|70"));
    // A total line alone is no report.
    store(u"g_762", school, services + Columns{col::str_num}, {"Итого||||0|500|0|0|888888"});
    EXPECT_TRUE(open("0503762")->rows().empty());
}

// The sums of the total line are typed where the services have none; its quantities are always theirs.
TEST_F(Form762, TheTotalLineTakesTheSumsTyped) {
    store(u"g_762", school, services, {"02|Уборка||м2|100|0|90|0"});
    const auto report = open("0503762");
    const std::size_t total = report->rows().size() - 1;
    const auto takes = [&](const ColumnName& field) { return takes_entry_at(*report, field, total); };
    EXPECT_THAT((std::vector{takes(c[4]), takes(c[5]), takes(c[6]), takes(c[7]), takes(c[8])}),
                ElementsAre(false, true, false, true, false));
    report->edit(total, c[5], Decimal::scaled(50000, 2));
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::kod, c[4], c[5], c[8]}), ElementsAre("02|100|0|10", "Итого|100|500|10"));
}

TEST_F(Form762, AServiceWithFiguresNeedsItsCodeNameAndUnit) {
    store(u"g_762", school, services, {"01|Обучение||чел|10|100|8|120", "|Уборка|||1|0|0|0"});
    const auto report = open("0503762");
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::id}), ElementsAre("|13", "01|0", "Итого|0"));
    // An actual sum above the plan is only shown.
    const ReportColumn& actual = report->description().columns[8];
    EXPECT_EQ(cell_tint(report->description(), actual, report->rows()[1]), Tint::error);

    const Outcome refused = report->save_click();
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, "Не заполнены гр.1, 2 или 3");
    EXPECT_EQ(refused.messages[0].title, "Запись не может быть осуществлена");
}

// "+" adds a service wherever the cursor stands, on the total line too; the next totals put the total last again.
TEST_F(Form762, ANewServiceMayBeAddedWithTheTotalLineChosen) {
    store(u"g_762", school, services, {"02|Уборка||м2|100|0|90|0"});
    const auto report = open("0503762");
    ASSERT_EQ(report->rows().size(), 2u);
    EXPECT_TRUE(report->add_row(1).done);
    ASSERT_EQ(report->rows().size(), 3u);
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::str_num, col::calc_mark}),
                ElementsAre("02|1|F", "Итого|888888|T", "|1|F"));
    EXPECT_EQ(report->rows()[2][col::maska], "9999");
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::kod, c[4]}), ElementsAre("|0", "02|100", "Итого|100"));
}

TEST_F(Form762, TheConsolidationSkipsTotalsAndMergesByCodeAndName) {
    store(u"g_762", school, services + Columns{col::str_num},
          {"01|Обучение||чел|10|100|8|80|1", "Итого|||10|100|8|80|888888"});
    store(u"g_762", library, services + Columns{col::str_num}, {"01|Обучение||человек|5|50|5|50|1"});
    store(u"g_762", outsider, services, {"01|Обучение||чел|1000|0|0|0"});
    const auto report = open("0503762", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::kod, c[4], c[5], c[8]}), ElementsAre("01|15|150|2", "Итого|15|150|2"));
}

// Members that no longer report a service with figures leave nothing of an earlier consolidation.
TEST_F(Form762, AConsolidationWithoutMembersFiguresEmptiesTheForm) {
    store(u"g_762", chief, services + Columns{col::str_num}, {"01|Обучение||чел|10|100|8|80|1"});
    store(u"g_762", school, services + Columns{col::str_num},
          {"01|Обучение||чел|0|0|0|0|1", "Итого|||10|100|8|80|888888"});
    const auto report = open("0503762", chief);
    ASSERT_FALSE(report->rows().empty());
    Calculation::End end{};
    report->calculate(&end);
    EXPECT_EQ(end, Calculation::End::emptied);
    EXPECT_TRUE(report->rows().empty());
}

TEST_F(Form762, KeysystemsTakesTheServicesInTheirNumbersOrder) {
    const auto report = open("0503762");
    Table rows{integer_field(col::str_num), text_field(col::kod, 10)};
    for (int i = 0; i < 1001; ++i) rows.append({{col::kod, QString::number(i)}});
    KeysystemsExport run;
    const Table exported = keysystems_layout(*report, rows, run);
    EXPECT_EQ(exported[99][TextColumn(u"str_voc")], "100");
    EXPECT_EQ(exported[100][TextColumn(u"str_voc")], "101");
    EXPECT_EQ(exported[999][TextColumn(u"str_voc")], "1000");
    EXPECT_EQ(exported[999][col::kod], "999");
}

// The sheet has the services that the grid shows, each under its whole name, and the total line under none.
TEST_F(Form762, PrintsTheShownServicesUnderTheirWholeNames) {
    store(u"g_762", school, services + Columns{col::k_name2},
          {"01|Обучение|по программам|чел|10|100|8|80|начального образования", "02|Уборка||м2|100|0|90|0|"});
    const auto report = open("0503762");
    const Printout printout = report->print_proc(report->rows().filter([](ConstRow row) { return row[c[5]] != 0; }));
    ASSERT_EQ(printout.tables.size(), 1u);
    EXPECT_THAT(lines_of(printout.tables[0], {col::kod, col::k_name, c[5]}),
                ElementsAre("01|Обучение по программам начального образования|100", "Итого||100"));
}

}  // namespace
}  // namespace zelmina
