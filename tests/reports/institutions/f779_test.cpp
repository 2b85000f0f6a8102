// 0503779, the institution's cash balances by bank and personal account.

#include "calc/postings/posting_fields.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/institutions/institutions_test.h"

namespace zelmina {
namespace {

using namespace post;
using testing::ElementsAre;

const Columns balances{col::rasdel, col::str_num, col::chet, bchet, col::c[3], col::c[4], col::c[5], col::c[6]};
const std::string treasury = "20746X000001";

class Form779 : public InstitutionsTest {
protected:
    // Rows of "rasdel|str_num|chet|bchet|c3|c4|c5|c6".
    void keep(int org_id, const Lines& lines) { store(u"g_779", org_id, balances, lines); }

    StarterContext last_year;
};

TEST_F(Form779, PostingsGiveTheBalancesOfEachAccountOfTheScheme) {
    post_entries({nd, nk, gsum, bchet, prik, col::inn},
                 {
                     "420111510||5000|" + treasury + "||7700000001",            // the opening balance
                     "420111510|420531661|1200|" + treasury + "||7700000001",   // the subsidy comes in,
                     "430211730|420111610|800|" + treasury + "|33|7700000001",  // wages go out,
                     "420113510|420111610|100|" + treasury + "||7700000001",    // money on its way,
                     "420134510|420111610|50|" + treasury + "||7700000001",     // and to the cash desk
                     "220111510||999|" + treasury + "||7700000001",             // another kind of support
                 });
    const auto report = open("0503779");
    report->calculate().show(dialogs);
    EXPECT_THAT(
        lines_of(report->rows(), balances),
        ElementsAre("1|10|420121000||0|0|0|0", "1|15|420122000||0|0|0|0", "1|20|420123000||0|0|0|0",
                    "1|100||Итого по разделу 1|0|0|0|0", "2|110|420111000||0|0|0|0",
                    "2|110|420111000|" + treasury + "|5000|0|5250|0", "2|120|420113000||0|0|0|0",
                    "2|120|420113000|" + treasury + "|0|0|0|100", "2|200||Итого по разделу 2|5000|0|5250|100",
                    "3|210|420134000||0|0|50|0", "3|300||Итого по разделу 3|0|0|50|0", "9|900||Всего|5000|0|5300|100"));
}

// The balances found earlier stay while the month has no posting of the organisation to calculate from. Postings on
// accounts that the scheme lacks are a month of no balances: the report becomes the scheme's lines, all zero.
TEST_F(Form779, AMonthWithoutPostingsKeepsTheBalancesAndPostingsElsewhereClearThem) {
    keep(school, {"2|110|420111000|" + treasury + "|5000|0|5250|0"});
    const auto calculated = [&] {
        const auto report = open("0503779");
        report->calculate().show(dialogs);
        return lines_of(report->rows().filter(
                            [](ConstRow row) { return row[bchet].trimmed() == QString::fromStdString(treasury); }),
                        balances);
    };
    const std::string kept = "2|110|420111000|" + treasury + "|5000|0|5250|0";
    EXPECT_THAT(calculated(), ElementsAre(kept)) << "without a turnover file";
    post_entries({nd, nk, gsum, bchet, prik, col::inn},
                 {"420111510|420531661|1200|" + treasury + "||7700000002",       // of another organisation,
                  "420111510|420531661|1200|" + treasury + "|191|7700000001"});  // under another instruction
    EXPECT_THAT(calculated(), ElementsAre(kept)) << "without postings of the organisation";

    post_entries({nd, nk, gsum, bchet, prik, col::inn}, {"430211730|440140131|800|" + treasury + "||7700000001"});
    const auto report = open("0503779");
    report->calculate().show(dialogs);
    EXPECT_THAT(lines_of(report->rows(), balances),
                ElementsAre("1|10|420121000||0|0|0|0", "1|15|420122000||0|0|0|0", "1|20|420123000||0|0|0|0",
                            "1|100||Итого по разделу 1|0|0|0|0", "2|110|420111000||0|0|0|0", "2|120|420113000||0|0|0|0",
                            "2|200||Итого по разделу 2|0|0|0|0", "3|210|420134000||0|0|0|0",
                            "3|300||Итого по разделу 3|0|0|0|0", "9|900||Всего|0|0|0|0"));
}

TEST_F(Form779, TotalsKeepTheBankAccountsOfTheSchemesAccountsOnly) {
    keep(school, {"2|0|420111000|40701|10|3|20|0", "2|0|420111000|40701|1|0|2|0", "2|0|420999000|40702|5|0|5|0",
                  "1|0|420121000||7|0|7|0", "1|0|420123000||0|0|0|0"});
    const Table rows = open("0503779")->rows();
    EXPECT_THAT(
        lines_of(rows.filter([](ConstRow row) { return row[bchet] == u"40701" || row[col::str_num] == 10; }), balances),
        ElementsAre("1|10|420121000||7|0|7|0", "2|110|420111000|40701|11|0|22|0"));
    EXPECT_THAT(lines_of(rows.filter(equals(col::str_num, 900)), balances), ElementsAre("9|900||Всего|18|0|29|0"));
}

// The view of several reports adds up the rows of the same place, totals included, and lays out no scheme: an account
// that nobody reports is not in it.
TEST_F(Form779, TheConsolidationViewOnlyMergesTheRowsOfEachPlace) {
    keep(school, {"2|110|420111000|40701|10|0|20|0", "2|200||Итого по разделу 2|10|0|20|0"});
    keep(library,
         {"2|110|420111000|40701|1|0|2|0", "2|110|420111000|40702|5|0|5|0", "2|200||Итого по разделу 2|6|0|7|0"});
    EXPECT_THAT(lines_of(consolidated("0503779").rows, balances),
                ElementsAre("2|110|420111000|40701|11|0|22|0", "2|110|420111000|40702|5|0|5|0",
                            "2|200||Итого по разделу 2|16|0|27|0"));
}

// The mask's places are those of the bank account and the four amounts: an "x" clears an amount at every totals,
// never the bank account, whose row would otherwise merge into the line of the account as a whole.
TEST_F(Form779, AMaskClearsAmountsButNeverTheBankAccount) {
    set_option(u"templ779", col::maska, QString("x9x9x"), equals(col::str_num, 110));
    keep(school, {"2|110|420111000||1|2|3|4", "2|110|420111000|40701|10|20|30|40"});
    const Table rows = open("0503779")->rows();
    EXPECT_THAT(lines_of(rows.filter(equals(col::str_num, 110)), balances),
                ElementsAre("2|110|420111000||1|0|3|0", "2|110|420111000|40701|10|0|30|0"));
    EXPECT_THAT(lines_of(rows.filter(equals(col::str_num, 200)), balances),
                ElementsAre("2|200||Итого по разделу 2|11|0|33|0"));
}

// A line listed under two digits stands in the report once for each, as the account of each kind.
TEST_F(Form779, ALineListedUnderTwoDigitsStandsTwice) {
    const auto report = open("0503779", own_income);
    report->create();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 110)), {col::chet}),
                ElementsAre("220111000", "320111000"));
}

TEST_F(Form779, NewReportCarriesLastYearsClosingBalances) {
    context.settings.qmembase.puthpg_bas = last_year.files.year_path();
    last_year.put(u"org", {col::id, col::inn, col::plat_mark}, {"7|7700000001|ГМЗ"});
    last_year.put(u"g_779",
                  {col::org_id, col::month_n, col::rasdel, col::str_num, col::chet, bchet, col::c[5], col::c[6]},
                  {"7|12|2|110|420111000|" + treasury + "|300|0", "7|12|2|120|420113000|" + treasury + "|0|40",
                   "7|12|2|110|420111000|40709|0|0"});
    dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::yes);
    const auto report = open("0503779");
    report->create();
    EXPECT_THAT(
        lines_of(report->rows().filter([](ConstRow row) { return row[bchet] == QString::fromStdString(treasury); }),
                 balances),
        ElementsAre("2|110|420111000|" + treasury + "|300|0|0|0", "2|120|420113000|" + treasury + "|0|40|0|0"));

    // Declined, the report is the scheme's lines with nothing in them.
    dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::no);
    const auto declined = open("0503779");
    declined->create();
    EXPECT_FALSE(declined->rows().any([](ConstRow row) { return !row[bchet].isEmpty() && !row[col::calc_mark]; }));
    EXPECT_FALSE(declined->rows().any([](ConstRow row) { return row[col::c[3]] != 0 || row[col::c[4]] != 0; }));
    EXPECT_EQ(declined->rows().count(equals(col::str_num, 110)), 1);
}

TEST_F(Form779, ImportPlacesRowsOnTheirAccountsWithoutAskingAboutLastYear) {
    context.settings.qmembase.puthpg_bas = last_year.files.year_path();
    last_year.put(u"org", {col::id, col::inn, col::plat_mark}, {"7|7700000001|ГМЗ"});
    last_year.put(u"g_779", {col::org_id, col::month_n, col::rasdel, col::str_num, col::chet, col::c[5]},
                  {"7|12|2|110|420111000|300"});
    const auto report = open("0503779", school, Caller::importing);
    const Table imported =
        rows_of(report->rows(), {col::chet, bchet, col::c[5]}, {"420111000|" + treasury + "|70", "420999000|40702|5"});
    report->take_imported(imported, {.source = ImportSource::one_c});
    EXPECT_THAT(lines_of(report->rows().filter(equals(bchet, QString::fromStdString(treasury))), balances),
                ElementsAre("2|110|420111000|" + treasury + "|0|0|70|0"));
}

TEST_F(Form779, TaxServiceTablesHaveEverySection) {
    put(u"fil_fns", {ColumnName(u"imf1"), ColumnName(u"imf2"), col::plat_mark}, {"f779|fns779|ГМЗ,СИЦ"});
    const auto report = open("0503779");
    Table exported = rows_of(report->rows(), {col::rasdel, col::str_num, col::chet, bchet, col::calc_mark, col::c[5]},
                             {"2|110|420111000|" + treasury + "|F|70", "2|200||Итого по разделу 2|T|70"});
    exported.add_columns({text_field(col::plat_mark, 30), text_field(col::inn, 12)});
    exported.fill(col::plat_mark, "ГМЗ");

    const Table table = hooks_of(*report).export_fns(exported).at("fns779");
    EXPECT_THAT(
        lines_of(table, {col::plat_mark, col::rasdel, col::chet, bchet, ColumnName(u"priz"), col::c[5]}),
        ElementsAre("ГМЗ,СИЦ|2|420111000|20746X00000100000000||70", "ГМЗ,СИЦ|2|020110000||1|70",
                    "ГМЗ,СИЦ|1|020120000|00000000000000000000||0", "ГМЗ,СИЦ|3|020134000|00000000000000000000||0"));
}

// The first section's account in transit: an opening entry counts at the start of the year and at the end, each in the
// columns of the funds in transit; an ordinary payment onto the account of the credit organisation counts only at the
// end, and leaves the treasury's account of the second section with as much less.
TEST_F(Form779, TheCreditOrganisationsAccountInTransitTakesTheTransitColumns) {
    const std::string bank = "40703810000000000001";
    post_entries({nd, nk, gsum, bchet, prik, col::inn},
                 {"420123510||300|" + bank + "||7700000001", "420121510|420111610|200|" + bank + "||7700000001"});
    const auto report = open("0503779");
    report->calculate().show(dialogs);
    EXPECT_THAT(lines_of(report->rows().filter([](ConstRow row) { return !row[bchet].isEmpty(); }), balances),
                ElementsAre("1|10|420121000|" + bank + "|0|0|200|0", "1|20|420123000|" + bank + "|0|300|0|300",
                            "1|100||Итого по разделу 1|0|300|200|300", "2|110|420111000|" + bank + "|0|0|-200|0",
                            "2|200||Итого по разделу 2|0|0|-200|0", "3|300||Итого по разделу 3|0|0|0|0",
                            "9|900||Всего|0|300|0|300"));
}

// A kind that admits the accounts of several digits has no column of its own for them in the scheme: its postings are
// read under its own digit, as its report is laid out.
TEST_F(Form779, AKindOfSeveralDigitsIsCalculatedUnderItsOwn) {
    put(u"org_vbd", {col::plat_mark, TextColumn(u"vbd"), TextColumn(u"vbdi")}, {"ГМЗ|4|45", "ПДД|2|2"});
    post_entries({nd, nk, gsum, bchet, prik, col::inn}, {"420111510||5000|" + treasury + "||7700000001",
                                                         "420111510|420531661|1200|" + treasury + "||7700000001"});
    const auto report = open("0503779");
    report->calculate().show(dialogs);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 200)), balances),
                ElementsAre("2|200||Итого по разделу 2|5000|0|6200|0"));
}

}  // namespace
}  // namespace zelmina
