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
