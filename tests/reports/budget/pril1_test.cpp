#include "app/row_terms.h"
#include "delivery/demo/municipality.h"
#include "reports/budget/pril1/subventions.h"
#include "reports/engine/print.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using namespace post;

const Columns saved{col::ved, col::kod, col::c[2], col::c[3], col::c[5], col::c[6], col::c[8], col::c[14], col::c[15]};
const Columns all{col::ved,   col::kod,   col::c[1],  col::c[2],  col::c[3],  col::c[4],  col::c[5],
                  col::c[6],  col::c[7],  col::c[8],  col::c[9],  col::c[10], col::c[11], col::c[12],
                  col::c[13], col::c[14], col::c[15], col::c[16], col::c[17], col::c[18]};
const std::string subvention = "90120230024050000150", reported = "00020230024050000150";

using Subventions = ReportsTest;

// Postings with these columns, each line's cells parted by "|".
Postings postings_of(const Columns& columns, const Lines& lines) {
    const auto field_of = [](const ColumnName& column) {
        if (column == ColumnName(gsum)) return number_field(gsum, 16, 2);
        const QString name = column.name();
        const int width = one_of(column, ColumnName(nd), ColumnName(nk))      ? 12
                          : one_of(column, ColumnName(adm), ColumnName(adm1)) ? 3
                          : name.startsWith(u"dkd")                           ? 30
                          : name.startsWith(u"rasddr")                        ? 22
                          : name.startsWith(u"rasdd")                         ? 20
                                                                              : 8;
        return text_field(column, width);
    };
    Fields fields;
    for (const ColumnName& column : columns) fields.push_back(field_of(column));
    return Postings(rows_of(Table(fields), columns, lines));
}

// The budget's account is 202; receipts carry the income code on the credit side, payments on the debit side.
Postings budget_postings() {
    return postings_of({nd, nk, gsum, adm, adm1, rasdd, rasdd1, dkd, dkd1, dkdr, rasddr, dopkod},
                       {
                           // opening balances: the entries without a purpose code are the whole of it
                           "120211000||1000||901||20230024050000150||812 1004",
                           "120211000||300||901||20230024050000150||812 1004|||53040",
                           // receipts, regional and federal
                           "120211510|140210151|500||901||20230024050000150||812 1004",
                           "120211510|140210151|200||901||20230024050000150||812 1004|||53040",
                           // a payment reversed: a receipt reversed, and no negative return
                           "140210151|120211610|-50|901||20230024050000150||812 1004",
                           "140210151|120211610|40|901||20230024050000150||812 1004",
                           // a return of last year's balance
                           "140210151|120211610|30|901||21960010050000150||812 1004",
                           // cash expenses out of the federal part
                           "140220340|120211610|120|||||||812 0702|" + subvention + "|53040",
                           // a grant for balancing is no transfer for a purpose
                           "120211510|140210151|999||992||20215001050000150||802 1401",
                       });
}

TEST_F(Subventions, PostingsAreSplitIntoRegionalAndFederalFundsAndEachIsCountedOnce) {
    const Table rows = subvention_movements(budget_postings(), {});
    // c1 = 1000 of which 300 federal; c4 = 500 + 50 reversed + 200; c7 = 40; c13 = 120 federal;
    // c17 = 700 + 550 - 40 = 1210; c18 = 300 + 200 - 120 = 380.
    EXPECT_THAT(lines_of(rows, all),
                ElementsAre("812|" + reported + "|1000|700|300|750|550|200|40|40|0|0|0|0|120|0|120|1590|1210|380",
                            "812|00021960010050000150|0|0|0|0|0|0|0|0|0|30|30|0|0|0|0|-30|-30|0"));

    const Table with_administrators = subvention_movements(budget_postings(), {.keeps_administrator = true});
    EXPECT_EQ(lines_of(with_administrators, {col::kod}).front(), subvention);
}

// What goes back is counted against the movement it undoes: a return of last year's balance coming back, a cash
// expense reversed and a payment reversed. A grant for balancing is no transfer, yet a payment of it reversed is
// still a receipt reversed.
TEST_F(Subventions, ReversalsCountAgainstTheMovementTheyUndo) {
    const Postings postings(postings_of({nd, nk, gsum, adm, adm1, rasdd, rasdd1, dkd, dkd1, dkdr1, rasddr1, dopkod},
                                        {
                                            "120211510|140210151|70||901||21960010050000150||812 1004",
                                            "120211000||500||992||20215001050000150||812 1004",
                                            "140210151|120211610|-25|992||20215001050000150||812 1004",
                                            "120211610|140220340|60|||||||812 0702|" + subvention + "|53040",
                                        }));
    // 20215: c4 = c5 = 25 and c16 = c17 = 25, the opening entry left out; the transfer: c13 = c15 = -60, so
    // c16 = c18 = 60; 219: c10 = c11 = -70, so c16 = c17 = 70.
    EXPECT_THAT(lines_of(subvention_movements(postings, {}), all),
                ElementsAre("812|00020215001050000150|0|0|0|25|25|0|0|0|0|0|0|0|0|0|0|25|25|0",
                            "812|" + reported + "|0|0|0|0|0|0|0|0|0|0|0|0|-60|0|-60|60|0|60",
                            "812|00021960010050000150|0|0|0|0|0|0|0|0|0|-70|-70|0|0|0|0|70|70|0"));
}

// A posting whose income code has no administrator still reports the code whole, under "000".
TEST_F(Subventions, AnIncomeCodeWithoutAdministratorKeepsItsDigits) {
    const Postings postings(postings_of({nd, nk, gsum, adm, adm1, rasdd, rasdd1, dkd, dkd1},
                                        {
                                            "120211510|140210151|500||||20230024050000150||812 1004",
                                            "140210151|120211610|40|||20230024050000150||812 1004",
                                        }));
    EXPECT_THAT(lines_of(subvention_movements(postings, {}), all),
                ElementsAre("812|" + reported + "|0|0|0|500|500|0|40|40|0|0|0|0|0|0|0|460|460|0"));
}

// By account 20551 the receipts are its credit and the cash expenses its debit against 4011015; the postings of the
// budget's account 202 count nothing, nor does a return of last year's balance coming back.
TEST_F(Subventions, ByAccount20551ReceiptsAreItsCreditAndCashExpensesItsDebit) {
    const Postings postings(postings_of({nd, nk, gsum, adm, adm1, rasdd, rasdd1, dkd, dkd1, dkdr, rasddr, dopkod},
                                        {
                                            // opening entries without a debit: 800 in all, 200 of it federal
                                            "|120551561|800||901||20230024050000150||812 1004",
                                            "|120551561|200||901||20230024050000150||812 1004|||53040",
                                            "140110151|120551561|400||901||20230024050000150||812 1004",
                                            "120211510|140210151|999||901||20230024050000150||812 1004",
                                            "140110151|120551561|25||901||21960010050000150||812 1004",
                                            "120551561|140110151|300|901||20230024050000150|||812 1004",
                                            "120551561|140110151|100|901||20230024050000150|||812 1004|||53040",
                                            // a return to the region's budget
                                            "120551561|121002150|50|901||20230024050000150||812 1004",
                                        }));
    // c2 = 800 - 200; c13 = 300 + 100; c17 = 600 + 400 - 50 - 300 = 650; c18 = 200 - 100 = 100.
    EXPECT_THAT(lines_of(subvention_movements(postings, {.by_account_20551 = true}), all),
                ElementsAre("812|" + reported + "|800|600|200|400|400|0|50|50|0|0|0|0|400|300|100|750|650|100"));
}

TEST_F(Subventions, TotalsMergeCodesAndAddUpEachAdministratorAndAll) {
    store(u"pril1", school, saved,
          {"812|" + reported + "|100|50|10|5|0|7|1", "802|00020229999050000150|20|0|0|0|0|0|0",
           "812|" + reported + "|1|0|0|0|3|0|0"});
    const auto report = open("pril1");
    report->total();
    EXPECT_THAT(
        lines_of(report->rows(), {col::ved, col::kod, col::c[1], col::c[4], col::c[7], col::c[13], col::c[16]}),
        ElementsAre("802|00020229999050000150|20|0|0|0|20", "802|ИТОГО|20|0|0|0|20",
                    "812|" + reported + "|151|15|3|8|155", "812|ИТОГО|151|15|3|8|155", "|ВСЕГО|171|15|3|8|175"));

    Table shown = report->rows();
    const Table all_printed = report->print_proc(shown).tables.front();
    EXPECT_EQ(lines_of(all_printed, {col::kod})[1], "ИТОГО по ГРБС 802");
    const Table one_printed = report->print_proc(shown.filter(equals(col::ved, "812"))).tables.front();
    EXPECT_EQ(lines_of(one_printed, {col::kod}).back(), "ИТОГО");
}

// With the whole grid in view, the row that the user is on chooses what is printed.
TEST_F(Subventions, ThePrintFollowsTheRowThatTheUserIsOn) {
    put(u"ved_cl", {col::ved, col::ved_name}, {"802|Финансовое управление", "812|Управление образования"});
    store(u"pril1", school, saved,
          {"812|" + reported + "|100|50|10|5|0|7|1", "802|00020229999050000150|20|0|0|0|0|0|0"});
    const auto report = open("pril1");
    report->total();
    const Table shown = report->rows();  // 802, its total, 812, its total, the grand total
    const struct {
        std::size_t row;
        Lines codes;
        QString ved, name;
    } cases[] = {
        {2, {reported, "ИТОГО"}, "812", "Управление образования"},
        {1, {"00020229999050000150", "ИТОГО"}, "802", "Финансовое управление"},
        {4, {"00020229999050000150", "ИТОГО по ГРБС 802", reported, "ИТОГО по ГРБС 812", "ВСЕГО"}, "", ""},
    };
    for (const auto& c : cases) {
        report->point_at(c.row);
        const PreparedPrint print = prepare_print(*report, shown);
        EXPECT_EQ(lines_of(print.tables.front(), {col::kod}), c.codes) << c.row;
        // The template's heading names the administrator by the texts 26 (code) and 27 (name).
        EXPECT_EQ(print.texts.at(26), c.ved) << c.row;
        EXPECT_EQ(print.texts.at(27), c.name) << c.row;
        QString heading = print.form.sheets.front().heading;
        for (const auto& [number, text] : print.texts) heading.replace(u"<TEXT%1>"_s.arg(number), text);
        EXPECT_EQ(heading.trimmed(), (c.ved + ' ' + c.name).trimmed()) << c.row;
    }
}

TEST_F(Subventions, TheChiefAdministratorsCodeOfTheSettingsTakesThePlaceOfEveryAdministrator) {
    set_scheme_options(u"templ27", "voc_adm voc_adm1");
    store(u"pril1", school, saved, {"812|" + subvention + "|100|0|0|0|0|0|0", "812|" + reported + "|5|0|0|0|0|0|0"});
    const auto report = open("pril1");
    report->total();
    EXPECT_THAT(lines_of(details_of(*report), {col::ved, col::kod, col::c[1]}),
                ElementsAre("812|" + subvention + "|105"));
}

TEST_F(Subventions, AnAmountWithoutCodeOrAdministratorIsNotSaved) {
    store(u"pril1", school, saved, {"812|" + reported + "|100|0|0|0|0|0|0"});
    const auto report = open("pril1");
    report->edit(0, col::kod, "");
    report->edit(0, col::c[2], Value(Decimal(5)));
    EXPECT_FALSE(report->save_click().done);
    EXPECT_EQ(stored(u"pril1").sum(col::c[2]), 100);
}

TEST_F(Subventions, TheChiefAdministratorSumsItsRecipientsWithoutTheirAdministratorParts) {
    store(u"pril1", school, saved, {"812|" + subvention + "|100|0|0|0|0|0|0"});
    store(u"pril1", library, saved, {"812|" + reported + "|0|0|0|0|4|0|0"});
    store(u"pril1", outsider, saved, {"812|" + reported + "|1000|0|0|0|0|0|0"});
    const auto report = open("pril1", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::ved, col::kod, col::c[2], col::c[8], col::c[17]}),
                ElementsAre("812|" + reported + "|100|4|96"));
}

// The body of a consolidated budget sums its budgets' appendices; the financial body of a local budget sums nobody's
// and reads its postings, here none, so that what it had stays.
TEST_F(Subventions, TheBodyOfBudgetsSumsItsBudgetsAndTheFinancialBodyReadsItsPostings) {
    store(u"pril1", school, saved, {"812|" + subvention + "|100|0|0|0|0|0|0"});
    store(u"pril1", library, saved, {"812|" + reported + "|0|0|0|0|0|0|6"});
    store(u"pril1", chief, saved, {"819|" + reported + "|1|0|0|0|0|0|0"});
    consolidate_as_budget();
    auto report = open("pril1", chief);
    report->calculate();
    // c15 = 6 federal cash expenses; c18 = -6.
    EXPECT_THAT(lines_of(details_of(*report), {col::ved, col::kod, col::c[2], col::c[15], col::c[16], col::c[18]}),
                ElementsAre("812|" + reported + "|100|6|94|-6"));

    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    context.rebuild_forms();
    report = open("pril1", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::ved, col::kod, col::c[2]}), ElementsAre("819|" + reported + "|1"));
}

// Without members' appendices of the month a calculation keeps what the chief administrator had.
TEST_F(Subventions, AConsolidationWithoutMembersKeepsTheAppendixAsItWas) {
    store(u"pril1", chief, saved, {"812|" + reported + "|100|0|0|0|0|0|0"});
    const auto report = open("pril1", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::ved, col::kod, col::c[2], col::c[17]}),
                ElementsAre("812|" + reported + "|100|100"));
}

TEST_F(Subventions, ANewReportCarriesOnlyTheOpeningBalancesOfLastMonth) {
    store(u"pril1", school, saved, {"812|" + reported + "|100|30|20|0|5|0|0"}, march - 1);
    dialogs.will_answer("прошлого месяца", Answer::yes);
    const auto report = open("pril1");
    report->create();
    EXPECT_THAT(lines_of(details_of(*report), {col::ved, col::kod, col::c[1], col::c[4], col::c[7], col::c[16]}),
                ElementsAre("812|" + reported + "|130|0|0|130"));
}

// In the first month of a quarter the last quarter is asked about first; with the option the amounts go on too.
// Without any earlier report of its own the organisation may take the codes that the others report this month.
TEST_F(Subventions, ANewReportLooksBackAQuarterThenAMonthThenAtTheOthers) {
    context.settings.qmembase.month_bas = 4;
    store(u"pril1", school, saved, {"812|" + reported + "|100|30|20|0|5|0|0"}, 1);
    store(u"pril1", school, saved, {"819|" + reported + "|7|0|0|0|0|0|0"}, 3);
    const Columns carried{col::ved, col::c[1], col::c[4], col::c[7], col::c[16]};
    // January's 812: c1 = 100 + 30; with the amounts c4 = 20, c7 = 5 and c16 = 130 + 20 - 5.
    const struct {
        bool sums;
        std::string asked;
        std::string line;
    } cases[] = {
        {false, "Сформировать отчет из данных прошлого квартала?", "812|130|0|0|130"},
        {true, "Сформировать отчет из данных прошлого квартала с переносом сумм ?", "812|130|20|5|145"},
    };
    for (const auto& c : cases) {
        set_option(u"ndnk", ColumnName(u"voc_sum"), c.sums);
        dialogs.questions.clear();
        dialogs.will_answer("прошлого квартала", Answer::yes);
        const auto report = open("pril1");
        report->create();
        ASSERT_FALSE(dialogs.questions.empty());
        EXPECT_EQ(dialogs.questions.front().text.toStdString(), c.asked);
        EXPECT_THAT(lines_of(details_of(*report), carried), ElementsAre(c.line)) << c.asked;
    }

    set_option(u"ndnk", ColumnName(u"voc_sum"), false);
    store(u"pril1", library, saved, {"802|" + reported + "|5|5|5|5|5|5|5"}, 4);
    dialogs.will_answer("текущего месяца", Answer::yes);
    const auto newcomer = open("pril1", outsider);
    newcomer->create();
    EXPECT_THAT(lines_of(details_of(*newcomer), {col::ved, col::kod, col::c[1], col::c[16]}),
                ElementsAre("802|" + reported + "|0|0"));
}

TEST_F(Subventions, TheIncomeCodePickerOffersTransfersOnly) {
    store(u"pril1", school, saved, {"812|" + reported + "|100|0|0|0|0|0|0"});
    const auto report = open("pril1");
    dialogs.will_pick(std::nullopt);
    report->replace_code(0, col::kod);
    const PickRequest& request = dialogs.pick_requests.at(0);
    EXPECT_EQ(request.form_voc, "FVoc_Dohod");
    const Table codes = rows_of(Table{text_field(col::kod, 20), logical_field(col::calc_mark)}, {col::kod},
                                {"18210102010010000110", subvention});
    EXPECT_EQ(lines_of(codes.filter(request.filter), {col::kod}), Lines{subvention});
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

// The district's budget receives the region's subvention for guardians without a federal purpose code and the
// subsidy for school meals with one, and pays both out. The subsidy comes as the school pays for the meals, so the
// budget receives and pays 1 980 303.50 of it and keeps none; of the subvention, which comes at about 64 000 a month
// against 58 000 paid out, some is left.
TEST(SubventionsOnTheDemo, TheBudgetHasRegionalAndFederalFunds) {
    DemoContext finance(demo::Role::financial_body);
    ScriptedDialogs dialogs;
    finance.context.workplace.dialogs = &dialogs;
    const auto report = make_report(finance.context, finance.context.forms().at(u"pril1"),
                                    {demo::budget_id, finance.context.ReportMonth()});
    report->load();
    report->calculate();
    const Table rows = report->rows();
    const auto of = [&](const char* ved) { return rows.filter(equals(col::ved, ved)).filter(is_detail); };
    for (const char* ved : {"812", "819"}) {
        SCOPED_TRACE(ved);
        const Table lines = of(ved);
        ASSERT_EQ(lines.size(), 1u);
        const bool federal = std::string(ved) == "812";
        const ConstRow line = lines.front();
        EXPECT_GT(line[federal ? col::c[6] : col::c[5]], 0);
        EXPECT_GT(line[federal ? col::c[15] : col::c[14]], 0);
        EXPECT_EQ(line[federal ? col::c[5] : col::c[6]], 0);
        EXPECT_EQ(line[col::c[16]], line[col::c[4]] - line[col::c[13]]);
        if (federal) {
            EXPECT_EQ(line[col::c[6]], 1'980'303.50_dec);
            EXPECT_EQ(line[col::c[15]], 1'980'303.50_dec);
            EXPECT_EQ(line[col::c[16]], 0);
        } else {
            EXPECT_GT(line[col::c[16]], 0);
        }
    }
}

}  // namespace
}  // namespace zelmina
