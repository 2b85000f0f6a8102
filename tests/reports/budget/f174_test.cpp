#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/postings/posting_fields.h"
#include "calc/scheme_options.h"
#include "delivery/demo/turnover_file.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

constexpr TextColumn inn174{u"inn174"}, okopf{u"okopf"};
const Columns form{col::rasdel, col::str_num, col::k_name, inn174,    okopf,
                   col::kod,    col::c[4],    col::c[6],   col::c[7], col::c[8]};
const Columns shown{col::rasdel, col::str_num, inn174, col::kod, col::c[4], col::c[6], col::c[7], col::c[8]};
const std::string profit = "90111107014050000120", dividend = "90111101050050000120";

class ProfitTransfers : public ReportsTest {
protected:
    // The school's turnover file, of March.
    void post(const Lines& lines) {
        using namespace post;
        Table postings = rows_of(Table(posting_fields()), {nd, nk, prik, adm, rasdd, adm1, rasdd1, gsum}, lines);
        postings.fill(col::inn, u"7700000001"_s);
        postings.fill(mes, u"03"_s);
        write_dbf(turnover_file(context.workplace.dfoxusf, "7700000001"), postings);
    }
};

TEST_F(ProfitTransfers, TheEndDebtIsTheStartPlusAccruedLessReceivedAndEachSectionAndTheFormAreTotalled) {
    store(u"g_174", school, form,
          {"1|11|МУП «Водоканал»|7701|65242|" + profit + "|100|50|30|999",
           "1|11|МУП «Водоканал»|7701|65242|" + profit + "|1|0|0|0",
           "2|21|АО «Рынок»|7702|12267|" + dividend + "|0|40|40|0"});
    const auto report = open("0503174");
    // 100 + 50 - 30 = 120 whatever was typed; a line twice is one; sections 1 and 2 make the total of line 30.
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("1|10|||101|50|30|121", "1|11|7701|" + profit + "|101|50|30|121", "2|20|||0|40|40|0",
                            "2|21|7702|" + dividend + "|0|40|40|0", "3|30|||101|90|70|121"));
}

// Without the administrator and the sub-kind, every code that is filled has "000" and "0000" in their places.
TEST_F(ProfitTransfers, TheSchemeCanDropTheAdministratorAndTheSubKindOfEveryCode) {
    set_option(u"templ74", scheme_col::voc_adm, false);
    set_option(u"templ74", scheme_col::voc_kodp, false);
    store(u"g_174", school, form, {"1|11|МУП|7701|65242|90111107014051000120|100|50|30|0", "1|11|||||0|0|0|0"});
    EXPECT_THAT(lines_of(open("0503174")->rows().filter(equals(col::rasdel, 1)), shown),
                ElementsAre("1|10|||100|50|30|120", "1|11|||0|0|0|0", "1|11|7701|00011107014050000120|100|50|30|120"));
}

TEST_F(ProfitTransfers, AnEmptyFormHasItsBlankLinesAndTheTotalWithZeros) {
    const auto report = open("0503174");
    report->total();
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("1|10|||0|0|0|0", "1|11|||0|0|0|0", "2|20|||0|0|0|0", "2|21|||0|0|0|0", "3|30|||0|0|0|0"));
}

TEST_F(ProfitTransfers, TheTurnoverFileGivesTheOpeningDebtAccrualsAndReceiptsOfInstruction191Only) {
    post({"120527000|||901|11107014050000120|||1000",  // opening debt; the code is on the debit side
          "120527560|140110127|191|901|11107014050000120|901|11107014050000120|400",
          "120527560|140110127|191|901|11107014050000120|901|11107014050000120|25",  // the same accrual again
          "121002127|120527660||901|11107014050000120|901|11107014050000120|900",
          "121002127|120527660|33|901|11107014050000120|901|11107014050000120|5000",
          "120527560|140110127|191|901|11107014020000120|901|11107014020000120|70"});
    const auto report = open("0503174");
    report->calculate();
    // Two codes of the section are its lines 11 and 12, in code order; the receipt under instruction 33 stays out.
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 1)), shown),
                ElementsAre("1|10|||1000|495|900|595", "1|11||90111107014020000120|0|70|0|70",
                            "1|12||" + profit + "|1000|425|900|525"));
}

// The payer is the user's to name: calculated again, a line keeps the name, INN and OKOPF typed on the line of its
// code.
TEST_F(ProfitTransfers, ACalculationKeepsThePayerThatTheUserTypedOnTheLineOfItsCode) {
    post({"120527560|140110127|191|901|11107014050000120|901|11107014050000120|400",
          "120527560|140110127|191|901|11107014020000120|901|11107014020000120|70"});
    store(u"g_174", school, form,
          {"1|12|МУП «Водоканал»|7701000001|65243|" + profit + "|0|300|0|300",
           "2|21|АО «Рынок»|7702000002|12267|" + dividend + "|0|40|40|0"});
    const auto report = open("0503174");
    report->calculate();
    const std::string by_scheme =
        "Доходы от перечисления части прибыли государственных и муниципальных унитарных предприятий";
    EXPECT_THAT(lines_of(details_of(*report), {col::rasdel, col::k_name, inn174, okopf, col::kod, col::c[6]}),
                ElementsAre("1|" + by_scheme + "|||90111107014020000120|70",
                            "1|МУП «Водоканал»|7701000001|65243|" + profit + "|400",
                            "2|Доходы в виде прибыли, приходящейся на доли в уставных (складочных) капиталах, или "
                            "дивидендов по акциям||||0"));
}

TEST_F(ProfitTransfers, APickRemovesOnlyTheLinesWithNeitherCodeNorAmounts) {
    put(u"dohod", {col::kod, col::calc_mark}, {"00011107014050000120|F", "00011101050050000120|F"});
    store(u"g_174", school, form, {"1|11|||||0|0|0|0", "1|11|Набрано вручную|7701|65242||100|0|0|100"});
    const auto report = open("0503174");
    dialogs.will_pick(folder().read(u"dohod").filter(equals(col::kod, u"00011107014050000120"_s)));
    dialogs.will_answer("Изменить схему", Answer::yes);
    const std::size_t typed = report->rows().find(equals(inn174, u"7701"_s))->index();
    report->add_codes(typed, col::kod);
    // The pick offers only the codes of the section.
    EXPECT_EQ(dialogs.pick_requests.at(0).filter(folder().read(u"dohod")[1]), false);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 1)), {col::str_num, inn174, col::kod, col::c[4]}),
                ElementsAre("10|||100", "11||00011107014050000120|0", "11|7701||100"));
}

TEST_F(ProfitTransfers, AnIncompleteLineIsRedAndOnlyWarnedAbout) {
    store(u"g_174", school, form, {"1|11|МУП||65242|" + profit + "|100|0|0|100"});
    const auto report = open("0503174");
    const auto inn = std::ranges::find(report->description().columns, inn174, &ReportColumn::field);
    EXPECT_TRUE(inn->colours.front().when(*report->rows().find(equals(col::str_num, 11))));
    EXPECT_FALSE(inn->colours.front().when(*report->rows().find(equals(col::str_num, 21)))) << "no amounts";
    const Outcome saved = report->save_click();
    saved.show(dialogs);
    EXPECT_TRUE(saved.done);
    EXPECT_THAT(dialogs.messages, testing::Contains(testing::HasSubstr("ИНН или ОКОПФ")));
}

TEST_F(ProfitTransfers,
       TheChiefAdministratorSumsItsRecipientsInTheReportMonthAndKeysystemsLinesComeBackToTheirSections) {
    store(u"g_174", school, form, {"1|11|МУП|7701|65242|" + profit + "|100|50|30|120"});
    store(u"g_174", library, form, {"1|11|МУП|7701|65242|" + profit + "|10|0|0|10"});
    const auto report = open("0503174", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(is_detail), shown),
                ElementsAre("1|11|7701|" + profit + "|110|50|30|130", "2|21|||0|0|0|0"));

    Table read = rows_of(report->rows().structure(), form,
                         {"0|0|МУП|7701|65242|" + profit + "|5|0|0|5", "0|0|АО|7702|12267|" + dividend + "|0|1|1|0"});
    report->take_imported(read, {.source = ImportSource::keysystems});
    EXPECT_THAT(lines_of(report->rows(), {col::rasdel, col::str_num, inn174}), ElementsAre("1|11|7701", "2|21|7702"));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using ProfitTransfersWithoutPostings = ProfitTransfers;

// The library keeps no turnover file here: its debts come from part 1 of 0503169, its receipts from 0503127. The
// overdue debt that part 2 of 0503169 repeats from part 1 is no debt at the start of the year of its own.
TEST_F(ProfitTransfersWithoutPostings, TheDebtsOf0503169AndTheReceiptsOf0503127MakeTheLines) {
    store(u"g_169", library, {TextColumn(u"dk"), IntColumn(u"rasdeln"), col::kod, TextColumn(u"kodbk"), col::c[2]},
          {"д|1|120527000|90111107014050000120|500", "к|1|120527000|90111107014050000120|20",
           "д|1|120511000|90111107014050000120|7000", "д|1|120527000|90111105035050000120|9000",
           "д|2|120527000|90111107014050000120|60"});
    store(u"kdoh_127", library, {col::kod, col::fact}, {"90111107014050000120|300", "90111105035050000120|8000"});
    const auto report = open("0503174", library);
    report->calculate();
    // 500 owed to the budget less 20 that it owes; the rent's debt and receipts are not of the form.
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 1)), shown),
                ElementsAre("1|10|||480|0|300|180", "1|11||90111107014050000120|480|0|300|180"));
}

// Without the sub-kind in the scheme, two receipts of 0503127 that differ only in it are one line of their sum.
TEST_F(ProfitTransfersWithoutPostings, CodesThatTheSchemeMakesOneAreOneLine) {
    set_option(u"templ74", scheme_col::voc_kodp, false);
    store(u"kdoh_127", library, {col::kod, col::fact}, {"90111107014050000120|300", "90111107014051000120|200"});
    const auto report = open("0503174", library);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 1)), shown),
                ElementsAre("1|10|||0|0|500|-500", "1|11||90111107014050000120|0|0|500|-500"));
}

// Out of the report month the consolidating organisation reports its own: here from the income of 0503117, which an
// INN of fewer than ten characters reads.
TEST_F(ProfitTransfersWithoutPostings, TheConsolidatingOrganisationSumsNoOtherMonthThanTheReportMonth) {
    store(u"g_174", school, form, {"1|11|МУП|7701|65242|" + profit + "|100|50|30|120"}, 2);
    store(u"kdoh_127", chief, {col::kod, col::fact}, {profit + "|999"}, 2);
    store(u"mdoh_117", chief, {col::kod, col::fact}, {profit + "|300"}, 2);
    const auto report = make_report(context, context.forms().at(u"0503174"), {chief, 2, Caller::window});
    report->load();
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 1)), shown),
                ElementsAre("1|10|||0|0|300|-300", "1|11||" + profit + "|0|0|300|-300"));
}

// The chief administrator's recipients have saved nothing, and the library's other forms hold nothing of the form:
// a row of 0503169 that is neither owed to nor by the budget counts nothing.
// Last December's debts at its end are this year's at its start; a payer that owed nothing then is not carried.
TEST_F(ProfitTransfersWithoutPostings, ANewReportOpensWithTheDebtsAtTheEndOfLastYear) {
    StarterContext last_year;
    context.settings.qmembase.puthpg_bas = last_year.files.year_path();
    last_year.put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ВР", "7|7700000001|БД"});
    last_year.put(u"g_174", Columns{col::org_id, col::month_n} + form + Columns{col::calc_mark},
                  {"7|12|1|11|МУП|7701|65242|" + profit + "|100|50|30|120|F",
                   "7|12|1|12|МУП «Исток»|7702|65242|90111107014020000120|10|0|10|0|F",
                   "7|11|1|11|МУП|7701|65242|" + profit + "|100|50|0|150|F",
                   "1|12|1|11|ВР|7703|65242|" + profit + "|0|5|0|5|F", "7|12|3|30|Итого||||110|50|40|120|T"});
    dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::yes);
    const auto report = open("0503174");
    report->create();
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("1|10|||120|0|0|120", "1|11|7701|" + profit + "|120|0|0|120", "2|20|||0|0|0|0",
                            "2|21|||0|0|0|0", "3|30|||120|0|0|120"));
}

TEST_F(ProfitTransfersWithoutPostings, SourcesWithNothingOfTheFormLeaveItsEmptyLinesAndZeroTotals) {
    const std::pair<int, std::string> cases[] = {{chief, "АО «Свод»|7709"}, {library, "АО «Рынок»|7702"}};
    for (const auto& [whose, payer] : cases) {
        store(u"g_174", whose, form, {"2|21|" + payer + "|12267|" + dividend + "|0|40|40|0"});
        store(u"g_169", library, {TextColumn(u"dk"), col::kod, TextColumn(u"kodbk"), col::c[2]},
              {"|120527000|90111107014050000120|500"});
        const auto report = open("0503174", whose);
        report->calculate();
        EXPECT_THAT(lines_of(report->rows(), shown), ElementsAre("1|10|||0|0|0|0", "1|11|||0|0|0|0", "2|20|||0|0|0|0",
                                                                 "2|21|||0|0|0|0", "3|30|||0|0|0|0"))
            << whose;
    }
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

// The administration receives a part of the water works' profit every month, in full. Its December 0503174 from the
// turnover file shows what its books accrued and received under the code, and no debt at the start of the year.
TEST(Demo174, TheAdministrationsBooksGiveTheProfitOfItsEnterpriseAccruedAndReceived) {
    DemoContext t;
    const demo::Municipality books = demo::municipality_books(t.context.year()).this_year;
    const Table ledger = demo::turnover_rows(books[demo::administration.id - 1], 12);
    const auto booked = [&](QStringView debit, QStringView credit) {
        return ledger.sum(post::gsum, [&](ConstRow row) {
            return row[post::nd].startsWith(debit) && row[post::nk].startsWith(credit) &&
                   row[post::rasdd1].trimmed().endsWith(u"11107015050000120");
        });
    };
    const Decimal accrued = booked(u"120527560", u"140110127"), received = booked(u"121002127", u"120527660");
    ASSERT_GT(accrued, 0);
    ASSERT_EQ(accrued, received);

    const auto report =
        make_report(t.context, t.context.forms().at(u"0503174"), {demo::administration.id, 12, Caller::window});
    report->load();
    ASSERT_TRUE(report->calculate().done);
    const Table lines = report->rows().filter([](ConstRow row) { return !is_blank(row[col::kod]); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front()[col::kod], "90111107015050000120");
    EXPECT_EQ(lines.front()[col::c[4]], Decimal(0));
    EXPECT_EQ(lines.front()[col::c[6]], accrued);
    EXPECT_EQ(lines.front()[col::c[7]], received);
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

// The members of every kind of support but those with krn "0"; without the administrator and the sub-kind the codes
// of two administrators are one line, and a line without amounts counts nothing.
TEST_F(ProfitTransfers, TheSumTakesTheMembersOfEveryKindWithTheCodesAsTheSchemeKeepsThem) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
        {"1|7700000001|БД|", "2|7700000002|ПД|", "3|7700000003|БД|0", "4|901|БД|0"});
    set_option(u"templ74", scheme_col::voc_adm, false);
    set_option(u"templ74", scheme_col::voc_kodp, false);
    store(u"g_174", school, form, {"1|11|МУП|7701|65242|90111107014051000120|100|0|0|100"});
    store(u"g_174", library, form,
          {"1|11|МУП|7701|65242|90211107014052000120|10|5|0|15", "1|11|МУП|7701|65242|90211107014052000120|0|0|0|7"});
    store(u"g_174", outsider, form, {"1|11|МУП|7701|65242|" + profit + "|1000|0|0|1000"});
    const auto report = open("0503174", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("1|10|||110|5|0|115", "1|11|7701|00011107014050000120|110|5|0|115", "2|20|||0|0|0|0",
                            "2|21|||0|0|0|0", "3|30|||110|5|0|115"));
}

// Postings of the month that no line takes leave nothing to save; postings of another month change nothing.
TEST_F(ProfitTransfers, PostingsOfTheMonthThatFeedNoLineEmptyTheFormAndThoseOfAnotherMonthLeaveIt) {
    store(u"g_174", school, form, {"1|11|МУП|7701|65242|" + profit + "|100|0|0|100"});
    post({"120511000|||901|11105035050000120|||500"});
    const auto report = open("0503174");
    report->calculate().show(dialogs);
    EXPECT_TRUE(report->rows().empty());
    EXPECT_THAT(dialogs.messages, testing::Contains(testing::HasSubstr("Для расчёта нет данных")));

    Table february = rows_of(Table(posting_fields()), {post::nd, post::adm, post::rasdd, post::gsum},
                             {"120527000|901|11107014050000120|1000"});
    february.fill(col::inn, u"7700000001"_s);
    february.fill(post::mes, u"02"_s);
    write_dbf(turnover_file(context.workplace.dfoxusf, "7700000001"), february);
    const auto kept = open("0503174");
    const Lines before = lines_of(kept->rows(), shown);
    kept->calculate();
    EXPECT_EQ(lines_of(kept->rows(), shown), before);
}

// A double click on a total opens nothing, and codes are picked only in their column.
TEST_F(ProfitTransfers, CodesArePickedOnlyOnALineAndInTheCodeColumn) {
    store(u"g_174", school, form, {"1|11|МУП|7701|65242|" + profit + "|100|0|0|100"});
    const auto report = open("0503174");
    report->replace_code(report->rows().find(equals(col::str_num, 10))->index(), col::kod).show(dialogs);
    report->add_codes(report->rows().find(equals(col::str_num, 11))->index(), col::c[4]).show(dialogs);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.pick_requests.empty());
}

TEST_F(ProfitTransfers, TheSumOfTheChosenOrganisationsIsTotalledAsOneReport) {
    store(u"g_174", school, form, {"1|11|МУП|7701|65242|" + profit + "|100|50|30|120"});
    store(u"g_174", library, form,
          {"1|11|МУП|7701|65242|" + profit + "|10|0|0|10", "2|21|АО|7702|12267|" + dividend + "|0|40|40|0"});
    EXPECT_THAT(lines_of(consolidated("0503174").rows, shown),
                ElementsAre("1|10|||110|50|30|130", "1|11|7701|" + profit + "|110|50|30|130", "2|20|||0|40|40|0",
                            "2|21|7702|" + dividend + "|0|40|40|0", "3|30|||110|90|70|130"));
}

// The library's accruals are those of its separating balance, and without that of its balance 0503130: 260 accrued
// less 10 reversed.
TEST_F(ProfitTransfersWithoutPostings, TheAccrualsComeFromTheSeparatingBalanceOrElseFromThatOf0503130) {
    const Columns results{ColumnName(u"rasds"), col::chet, col::kod, col::c[2], col::c[3]};
    store(u"kgr_110", library, results,
          {"1|140110127|" + profit + "|10|260", "2|140110127|" + profit + "|1|1", "1|140110130|" + profit + "|0|5"});
    store(u"k_110", library, results, {"1|140110127|" + profit + "|0|9999"});
    const auto of_0503130 = open("0503174", library);
    of_0503130->calculate();
    EXPECT_THAT(lines_of(of_0503130->rows().filter(equals(col::rasdel, 1)), shown),
                ElementsAre("1|10|||0|250|0|250", "1|11||" + profit + "|0|250|0|250"));

    store(u"klik_110", library, results, {"1|140110127|" + profit + "|0|40"});
    const auto separating = open("0503174", library);
    separating->calculate();
    EXPECT_THAT(lines_of(separating->rows().filter(equals(col::rasdel, 1)), shown),
                ElementsAre("1|10|||0|40|0|40", "1|11||" + profit + "|0|40|0|40"));
}

TEST_F(ProfitTransfersWithoutPostings, ACarryOverDeclinedOpensTheBlankLinesWithoutNames) {
    StarterContext last_year;
    context.settings.qmembase.puthpg_bas = last_year.files.year_path();
    last_year.put(u"org", {col::id, col::inn, col::plat_mark}, {"7|7700000001|БД"});
    last_year.put(u"g_174", Columns{col::org_id, col::month_n} + form + Columns{col::calc_mark},
                  {"7|12|1|11|МУП|7701|65242|" + profit + "|100|50|30|120|F"});
    dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::no);
    const auto report = open("0503174");
    report->create();
    EXPECT_THAT(lines_of(details_of(*report), {col::rasdel, col::str_num, col::k_name, col::kod, col::c[4]}),
                ElementsAre("1|11|||0", "2|21|||0"));
}

}  // namespace
}  // namespace zelmina
