// 0503178, the cash balances on bank and personal accounts.

#include "reports/engine/cell_rules.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;

// Together with the line number this text identifies a row: saved rows of one line stay apart when
// it differs and are added up when it is equal.
constexpr TextColumn bank_account{u"bchet"};
const Columns entered{col::str_num, bank_account, c[3], c[4], c[5], c[6]};
const Columns shown{col::rasdel, col::str_num, col::chet, bank_account, c[3], c[4], c[5], c[6]};

class Form178 : public ReportsTest {
protected:
    void keep_last_year(const Columns& columns, const Lines& lines) {
        // The path must be set before create(), which finds the closing balances of the previous
        // year through it.
        context.settings.qmembase.puthpg_bas = last_year_.files.year_path();
        // Both organisations share one inn and differ in plat_mark, so the carry-over cannot
        // choose its source by the inn alone.
        last_year_.put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ВР", "7|7700000001|БД"});
        last_year_.put(u"g_178", Columns{col::org_id, col::month_n} + columns, lines);
    }

private:
    // Kept as a member because the path taken from it has to stay usable after keep_last_year has
    // returned.
    StarterContext last_year_;
};

TEST_F(Form178, EachBankAccountOfALineKeepsItsRowThroughTheTotals) {
    set_option(u"templ78", col::maska, QString("99x9"), equals(col::str_num, 11));
    set_option(u"templ78", TextColumn(u"vidd"), QString("2"), equals(col::str_num, 12));
    store(u"g_178", school, entered,
          {"10|40701A|100|0|200|0", "10|40701B|50|5|0|0", "10|40701A|0|0|1|0", "11|X|1|0|70|0", "110|LS1|0|0|30|3"});
    const auto report = open("0503178");
    EXPECT_THAT(
        lines_of(report->rows(), shown),
        ElementsAre("1|10|020121000|40701A|100|0|201|0", "1|10|020121000|40701B|50|5|0|0", "1|11|020122000|X|1|0|0|0",
                    "1|13|020126000||0|0|0|0", "1|14|020127000||0|0|0|0", "1|100||Итого по разделу 1|151|5|201|0",
                    "2|110|020111000|LS1|0|0|30|3", "2|111|020113000||0|0|0|0", "2|200||Итого по разделу 2|0|0|30|3",
                    "9|300||Всего|151|5|231|3"));

    const ReportColumn& closing = report->description().columns[4];
    Table rows = report->rows();
    rows[3][c[5]] = 5;
    rows[0][c[5]] = -1;
    EXPECT_EQ(cell_tint(report->description(), closing, rows[3]), Tint::warning) << "money on a deposit account";
    EXPECT_EQ(cell_tint(report->description(), closing, rows[0]), Tint::error);
    EXPECT_EQ(cell_tint(report->description(), closing, rows[1]), Tint::none);
}

TEST_F(Form178, TheSumTakesTheOthersOfTheSameKind) {
    store(u"g_178", school, entered, {"10|40701A|100|0|200|0"});
    store(u"g_178", library, entered, {"10|40701A|1|0|2|0", "10|40701C|0|0|7|0"});
    store(u"g_178", outsider, entered, {"10|40701A|1000|0|1000|0"});
    const auto report = open("0503178", chief);
    report->calculate();
    // 100 + 1 and 200 + 2 meet on 40701A, while 40701C comes from the library alone. The
    // outsider's 1000 would show at once in either sum.
    EXPECT_THAT(lines_of(report->rows().filter([](ConstRow row) { return row[col::str_num] == 10; }), entered),
                ElementsAre("10|40701A|101|0|202|0", "10|40701C|0|0|7|0"));
}

TEST_F(Form178, ANewFormOpensWithLastDecembersClosingBalances) {
    keep_last_year({col::rasdel, col::str_num, col::chet, bank_account, c[3], c[5], c[6], col::calc_mark},
                   {"7|12|1|10|020121000|40701A|7|1000|50|F", "7|12|1|11|020122000|40701B|7|0|0|F",
                    "7|12|1|100|||1|1000|50|T", "1|12|1|10|020121000|40701V|0|9|9|F"});
    dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::yes);
    const auto report = open("0503178");
    report->create();
    EXPECT_THAT(lines_of(report->rows().filter([](ConstRow row) { return row[col::str_num] == 10; }), entered),
                ElementsAre("10|40701A|1000|50|0|0"));
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 300)), entered),
                ElementsAre("300|Всего|1000|50|0|0"));
}

TEST_F(Form178, WithoutLastYearANewFormHasTheLinesOfItsKind) {
    set_option(u"templ78", TextColumn(u"vidd"), QString("2"), equals(col::str_num, 12));
    const auto report = open("0503178");
    report->create();
    EXPECT_EQ(report->rows().size(), 9u);
    EXPECT_FALSE(report->rows().any(equals(col::str_num, 12)));
}

TEST_F(Form178, KeysystemsAndOtherProgramsKeepTheKindInTheAccount) {
    const auto report = open("0503178");
    Table exported = table_of({text_field(col::plat_mark, 10), text_field(col::chet, 9)},
                              {"БД|020121000", "ВР|020121000", "ПДД|020121000", "БД|"});
    KeysystemsExport run;
    // The kind replaces the first digit of the account: 1 for БД, 3 for ВР, 0 for ПДД. An empty
    // account stays empty instead of becoming a lone digit.
    EXPECT_THAT(lines_of(run_steps(hooks_of(*report).keysystems_steps(), exported, run), {col::chet}),
                ElementsAre("120121000", "320121000", "020121000", ""));

    Table imported = report->rows().structure();
    imported.append({{col::chet, QString("120126000")}, {bank_account, QString("40701D")}, {c[5], 9}});
    // No line has this account once its first digit is back to 0, so the import drops the row and
    // its 8.
    imported.append({{col::chet, QString("120199000")}, {c[5], 8}});
    report->take_imported(imported, {.source = ImportSource::parus});
    EXPECT_THAT(lines_of(report->rows(), {col::rasdel, col::str_num, col::chet, bank_account, c[5]}),
                ElementsAre("1|13|020126000|40701D|9"));
}

TEST_F(Form178, KristaRowsFindTheirLineByTheAccount) {
    const auto report = open("0503178");
    const Table read = table_of({text_field(bank_account, 20), text_field(col::chet, 9), amount_field(c[3]),
                                 amount_field(c[4]), amount_field(c[5]), amount_field(c[6])},
                                {"40701A|020121000|1|2|3|4", "X|020199000|5|0|0|0"});
    EXPECT_THAT(lines_of(from_krista(*report, read), {col::rasdel, col::str_num, col::chet, bank_account, c[3], c[6]}),
                ElementsAre("1|10|020121000|40701A|1|4", "0|0|020199000|X|5|0"));
}

}  // namespace
}  // namespace zelmina
