#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/postings/posting_fields.h"
#include "reports/engine/print.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"
#include "support/workbooks.h"
#include "templates/print_templates.h"

namespace zelmina {
namespace {

using testing::ElementsAre;

const std::string meals = "812 0702 02202R3040 521 01.02.53.040", roads = "802 0409 05101S2010 521 01.04.98.201";
const TextColumn dkd{u"dkd"}, rasd1{u"rasd1"}, cst1{u"cst1"}, vid1{u"vid1"}, eco_st1{u"eco_st1"}, ved1{u"ved1"};
const TextColumn kod_dop{u"kod_dop"}, kod_c{u"kod_c"};
const AmountColumn ost1{u"ost1"}, sum1{u"sum1"}, sum2{u"sum2"}, ost2{u"ost2"}, sum3{u"sum3"}, proc_{u"proc_"};
const Columns dop_cl_columns{col::ved, col::rasd, col::cst, col::vid, kod_dop, kod_c, col::k_name};

// The budget "9801" of a financial body in March, whose turnover file carries the region's transfer codes.
class Transfers : public ReportsTest {
protected:
    static constexpr int own = 1, budget = 2;

    Transfers() {
        context.settings.qmembase.set_type(OrganisationType::financial_body, BudgetLevel::municipal_district);
        context.settings.qmembud.kodb_bud = "9801";
        context.settings.qmembud.inn_bud = "7700000009";
        put(u"org", {col::id, col::inn, col::plat_mark, col::org_name},
            {"1|7700000009|БД|Финансы", "2|9801|БД|Бюджет"});
        put(u"pril6", {col::rasd, col::vid}, {"0702|244", "0409|244"});
        put(u"dop_cl", dop_cl_columns,
            {"812|0702|02202R3040|521|01.02.53.040|53040|Питание",
             "000|0409|05101S2010|521|01.04.98.201|98201|Дороги"});
        context.rebuild_forms();
    }

    // The budget's turnover file of one month holding one receipt of a transfer on 120211510 against 140210151.
    void write_one_receipt(int amount, const QString& administrator, const QString& income, const QString& transfer,
                           const QString& month) const {
        using namespace post;
        Table rows(posting_fields());
        rows.append({{nd, u"120211510"_s},
                     {nk, u"140210151"_s},
                     {gsum, amount},
                     {adm1, administrator},
                     {rasdd1, income},
                     {dkd1, transfer},
                     {col::inn, u"9801"_s},
                     {mes, month}});
        write_dbf(budget_turnover_file(files.postings_path(), "9801"), rows);
    }

    // Opening 50, received 1000, refunded 100, spent 600 and 40 of meals; roads received and spent 300. The
    // dotation, the federal transfers and the spending without KOSGU do not count.
    void write_budget_file() const {
        using namespace post;
        const QString subsidy = "20225304050000150", spent_from = "90120225304050000150";
        const QString meals_code = QString::fromStdString(meals), roads_code = QString::fromStdString(roads);
        Table rows(posting_fields());
        const auto receipt = [&](const QString& debit, const QString& credit, int amount, const QString& administrator,
                                 const QString& income, const QString& transfer, const QString& purpose) {
            return rows.append({{nd, debit},
                                {nk, credit},
                                {gsum, amount},
                                {adm1, administrator},
                                {rasdd1, income},
                                {dkd1, transfer},
                                {dopkod, purpose}});
        };
        const auto spending = [&](const QString& credit, int amount, const QString& administrator, const QString& code,
                                  const QString& transfer, const QString& financed, const QString& purpose) {
            return rows.append({{nd, u"140220"_s + code.right(3)},
                                {nk, credit},
                                {gsum, amount},
                                {adm, administrator},
                                {rasdr, code.mid(0, 4)},
                                {cst, code.mid(4, 10)},
                                {cstv, code.mid(14, 3)},
                                {st, code.mid(17, 3)},
                                {dkdr, transfer},
                                {rasddr, financed},
                                {dopkod, purpose}});
        };
        receipt("120211000", "", 50, "901", subsidy, meals_code, "53040");
        receipt("120211510", "140210151", 1000, "901", subsidy, "812  0702 02202R3040 521 01.02.53.040", "53040")[im] =
            "Питание школьников";
        rows.append({{nd, "140210151"},
                     {nk, "120211610"},
                     {gsum, 100},
                     {adm, "901"},
                     {rasdd, subsidy},
                     {post::dkd, meals_code},
                     {dopkod, "53040"}});
        receipt("120211510", "140210151", 500, "992", "20215001050000150", "992 1401 9900060010 511 01.01.00.001", "");
        receipt("120211510", "140210151", 7, "901", subsidy, meals_code, "53040")[n_org] = "Трансферты федеральные";
        spending("120211610", 600, "901", "070201102L3040244340", meals_code, spent_from, "53040");
        spending("120211610", 40, "901", "070201102L3040244000", meals_code, spent_from, "53040");
        spending("120211610", 9, "901", "070201102L3040244", meals_code, spent_from, "53040");
        receipt("120211510", "140210151", 300, "992", "20229999050000150", roads_code, "98201");
        spending("120211610", 300, "992", "040999000S2010540251", roads_code, "99220229999050000150", "98201");
        rows.fill(col::inn, "9801");
        rows.fill(mes, "03");
        write_dbf(budget_turnover_file(files.postings_path(), "9801"), rows);
    }
};

const Columns appendix{dkd, col::ved, rasd1, vid1, eco_st1, ost1, sum1, sum2, ost2, col::id};

// Meals: 50 at 1 January, 1000 - 100 received, 600 + 40 spent, 50 + 900 - 640 = 310 left. Roads: 300 and 300, once,
// though the dictionary holds their funds under the district's code and under the code of any administrator.
// Roads' spending under 0409 and kind 540 is no pair of pril6. In all 900 + 300 = 1200 received, 649 + 300 = 949
// spent, 79.08 % of what was received.
TEST_F(Transfers, TheAppendixIsCalculatedFromTheTransferCodesOfTheBudgetsPostings) {
    write_budget_file();
    const auto report = open("0503242", budget);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), appendix),
                ElementsAre(roads + "|802||||0|300|0|0|0", roads + "||0409|540|251|0|0|300|0|1",
                            roads + "|||||0|300|300|0|0", meals + "|812||||50|900|0|0|0",
                            meals + "||0702|244||0|0|40|0|0", meals + "||0702|244|340|0|0|600|0|0",
                            meals + "|||||50|900|640|310|0", "ИТОГО|||||50|1200|940|310|0"));
    EXPECT_EQ(report->rows()[0][col::k_name], "Дороги") << "as the same code of any administrator";
    EXPECT_EQ(report->rows()[3][col::k_name], "Питание школьников");

    const auto own_report = open("0503242", own);
    EXPECT_EQ(own_report->calculate().messages.at(0).text, "Расчет отчета выполняется по КРН");
    EXPECT_TRUE(own_report->rows().empty());
}

// The roads' receipt carries no name: it is named as the dictionary names its code, or as the save will name it when
// it adds the code for the roads' administrator 802, after the same code of another administrator.
TEST_F(Transfers, AReceivedCodeWithoutANameIsNamedAsTheDictionaryNamesIt) {
    write_budget_file();
    const std::pair<std::string, std::string> cases[] = {
        {"802|0409|05101S2010|521|01.04.98.201|98201|Дороги района", "Дороги района"},  // its own
        {"000|0409|05101S2010|521|01.04.98.201|98201|Дороги", "Дороги"},                // another administrator's
        {"802|0409|05101S2010|521|01.04.98.999|98201|Дороги", "Нет наименования"},      // another funds code
    };
    for (const auto& [code, name] : cases) {
        put(u"dop_cl", dop_cl_columns, {"812|0702|02202R3040|521|01.02.53.040|53040|Питание", code});
        const auto report = open("0503242", budget);
        report->calculate();
        EXPECT_EQ(report->rows()[0][dkd].toStdString(), roads) << name;
        EXPECT_EQ(report->rows()[0][col::k_name].toStdString(), name);
    }
}

// The calculation finds the roads' code missing; the save adds it, once, though it was added meanwhile.
TEST_F(Transfers, TheSaveAddsAReceivedCodeToTheRegionalCodesUnderTheLockOfItsTransaction) {
    write_budget_file();
    const auto report = open("0503242", budget);
    report->calculate();
    EXPECT_EQ(folder().read(u"dop_cl").size(), 2u) << "a calculation changes nothing";

    Context second = station("PC2", "boris");
    second.folder().transact([](Transaction& change) {
        Table code = change.read(u"dop_cl").structure();
        code.append({{col::ved, "802"},
                     {col::rasd, "0409"},
                     {col::cst, "05101S2010"},
                     {col::vid, "521"},
                     {kod_dop, "01.04.98.201"},
                     {col::k_name, "Ремонт дорог"}});
        change.append(u"dop_cl", code);
    });
    EXPECT_TRUE(report->save_click().done);
    EXPECT_THAT(lines_of(folder().read(u"dop_cl"), {col::ved, col::cst, col::k_name, col::show_flag}),
                ElementsAre("812|02202R3040|Питание|T", "000|05101S2010|Дороги|F", "802|05101S2010|Ремонт дорог|T"));

    folder().transact([](Transaction& change) { change.erase(u"dop_cl", {.where = equals(col::ved, "802")}); });
    report->calculate();
    report->save_click();
    EXPECT_EQ(lines_of(folder().read(u"dop_cl"), {col::ved, col::k_name}).back(), "802|Дороги")
        << "named as the same code of any administrator";
}

// A spent line keeps no receipt and a received line no spending, and the totals are those of the lines shown.
TEST_F(Transfers, BlockedAmountsAreZeroedBeforeTheyAreTotalled) {
    store(u"k_242", budget, {dkd, col::ved, col::rasd, col::k_name, rasd1, vid1, ost1, sum1, sum2},
          {meals + "|812|0702|Питание|||10|100|5", meals + "||||0702|244|3|70|60"});
    EXPECT_THAT(lines_of(open("0503242", budget)->rows(), {rasd1, ost1, sum1, sum2, ost2}),
                ElementsAre("|10|100|0|0", "0702|0|0|60|0", "|10|100|60|50", "|10|100|60|50"));

    store(u"m_mbt", budget, {kod_dop, col::kod, rasd1, sum1, sum2},
          {"01.02.53.040|90120225304050000150||100|5", "01.02.53.040||0702|70|60"});
    EXPECT_THAT(lines_of(open("0503mbt", budget)->rows(), {kod_dop, rasd1, sum1, sum2, sum3, proc_}),
                ElementsAre("01.02.53.040||100|60|40|60", "01.02.53.040|0702|0|60|0|0", "01.02.53.040||100|0|0|0",
                            "ВСЕГО||100|60|40|60"));
}

// What was calculated before stays while the month gives nothing to calculate from: no turnover file, no posting of
// the month, or postings that carry no transfer code, which the user is told of.
TEST_F(Transfers, AMonthWithoutTransferPostingsKeepsTheAppendix) {
    store(u"k_242", budget, {dkd, col::ved, col::rasd, col::k_name, rasd1, vid1, ost1, sum1, sum2},
          {meals + "|812|0702|Питание|||10|100|0"});
    const auto received = [&] {
        dialogs.messages.clear();
        const auto report = open("0503242", budget);
        report->calculate().show(dialogs);
        return lines_of(report->rows().filter([](ConstRow row) { return row[col::ved] == u"812"; }),
                        {dkd, col::ved, ost1, sum1});
    };
    const std::string kept = meals + "|812|10|100";
    EXPECT_THAT(received(), ElementsAre(kept)) << "without a turnover file";

    const auto write_postings = [&](const QString& month, const QString& transfer) {
        write_one_receipt(700, u"901"_s, u"20225304050000150"_s, transfer, month);
    };
    write_postings(u"02"_s, QString::fromStdString(meals));
    EXPECT_THAT(received(), ElementsAre(kept)) << "with postings of another month only";
    EXPECT_THAT(dialogs.messages, testing::IsEmpty());

    write_postings(u"03"_s, QString());
    EXPECT_THAT(received(), ElementsAre(kept)) << "with postings without a transfer code";
    EXPECT_THAT(dialogs.messages,
                ElementsAre("Прерывание.: В исходных данных не разнесена классификация расходов областного бюджета"));
}

// A transfer spent in the month and received in none: its spent line and its total, without a received line. The
// meals and the roads are as in the first case; the library's 70 under 0801 and kind 540 is all that is spent of
// its transfer, so its total has 0 received, 70 spent and -70 left, and the grand total 640 + 300 + 70 = 1010 spent
// and 50 + 1200 - 1010 = 240 left.
// A month whose transfer postings give no line at all, here a dotation alone, leaves no line of an earlier one.
TEST_F(Transfers, ATransferSpentButNotReceivedHasItsSpentLinesAndTotalOnly) {
    write_budget_file();
    using namespace post;
    const QString file = budget_turnover_file(files.postings_path(), "9801");
    const std::string library = "803 0801 0810010010 521 01.08.00.001";
    Table postings = read_dbf(file);
    postings.append({{nd, u"140220251"_s},
                     {nk, u"120211610"_s},
                     {gsum, 70},
                     {rasdr, u"0801"_s},
                     {post::cst, u"0810010010"_s},
                     {cstv, u"540"_s},
                     {st, u"251"_s},
                     {dkdr, QString::fromStdString(library)},
                     {rasddr, u"80320240014050000150"_s},
                     {col::inn, u"9801"_s},
                     {mes, u"03"_s}});
    write_dbf(file, postings);
    const auto report = open("0503242", budget);
    report->calculate();
    const Table library_lines = report->rows().filter([&](ConstRow row) { return row[dkd].toStdString() == library; });
    EXPECT_THAT(lines_of(library_lines, Columns{col::k_name} + appendix),
                ElementsAre("|" + library + "||0801|540|251|0|0|70|0|0",
                            "ИТОГО по виду субвенции|" + library + "|||||0|0|70|-70|0"));
    EXPECT_THAT(lines_of(report->rows().filter(equals(dkd, u"ИТОГО"_s)), {ost1, sum1, sum2, ost2}),
                ElementsAre("50|1200|1010|240"));
    EXPECT_TRUE(report->save_click().done);

    write_one_receipt(500, u"992"_s, u"20215001050000150"_s, u"992 1401 9900060010 511 01.01.00.001"_s, u"03"_s);
    const auto again = open("0503242", budget);
    ASSERT_FALSE(again->rows().empty());
    again->calculate().show(dialogs);
    EXPECT_TRUE(again->rows().empty());
    EXPECT_THAT(dialogs.messages, testing::Contains(testing::HasSubstr("Для расчёта нет данных")));
}

const Columns report_lines{kod_dop, kod_c, col::kod, ved1, rasd1, vid1, eco_st1, sum1, sum2, sum3, proc_, col::id};

// From the budget's own file the codes match whole. The roads' code is in the dictionary twice, under its own
// administrator and under "000", with one code of funds: the postings count once, 300 received and 300 spent.
// Meals: 900 received, 40 + 9 and 600 spent, 649 / 900 = 72.11 %; in all 949 / 1200 = 79.08 %.
TEST_F(Transfers, TheReportMatchesTheBudgetsCodesToTheRegionalCodes) {
    write_budget_file();
    put(u"dop_cl", dop_cl_columns,
        {"812|0702|02202R3040|521|01.02.53.040|53040|Питание", "000|0409|05101S2010|521|01.04.98.201|98201|Дороги",
         "802|0409|05101S2010|521|01.04.98.201|98201|Дороги района"});
    const auto report = open("0503mbt", budget);
    report->calculate();
    EXPECT_THAT(
        lines_of(report->rows(), report_lines),
        ElementsAre("01.02.53.040|||||||900|649|251|72.11|0", "01.02.53.040|53040||901|0702|244||0|49|0|0|0",
                    "01.02.53.040|53040||901|0702|244|340|0|600|0|0|0",
                    "01.02.53.040|53040|90120225304050000150|||||900|0|0|0|0", "01.04.98.201|||||||300|300|0|100|0",
                    "01.04.98.201|98201||992|0409|540|251|0|300|0|0|1",
                    "01.04.98.201|98201|99220229999050000150|||||300|0|0|0|0", "ВСЕГО|||||||1200|949|251|79.08|0"));
    EXPECT_EQ(report->rows()[1][dkd], "812 0702 02202R3040 521");
    // The wait that the reading of the postings shows is gone when the lines are there.
    EXPECT_THAT(dialogs.withdrawn, testing::Contains("Выполняется расчет отчета "));
}

// The territory's appendix and report sum the other organisations' of the month, whatever their krn, and make the
// totals anew. Meals: 10 + 1 at 1 January, 100 + 20 received, 60 + 5 spent, 11 + 120 - 65 = 66 left; 65 / 120 is
// 54.17 % used. The budget's own lines of the month are not among them.
TEST_F(Transfers, TheTerritorysFormsSumThoseOfTheOtherOrganisations) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::budgets);
    put(u"org", {col::id, col::inn, col::plat_mark, col::org_name, ColumnName(u"krn")},
        {"1|7700000009|БД|Финансы|", "2|9801|БД|Бюджет|", "3|9802|БД|Поселение|0", "4|9803|БД|Город|"});
    context.rebuild_forms();

    const Columns appendix_saved{dkd,  col::ved, col::rasd, col::cst,       col::vid, col::k_name, rasd1,
                                 cst1, vid1,     eco_st1,   col::calc_mark, ost1,     sum1,        sum2};
    const std::string received = meals + "|812|0702|02202R3040|521|Питание|||||F|",
                      spent = meals + "||||||0702|01102L3040|244|340|F|0|0|";
    store(u"k_242", 3, appendix_saved,
          {received + "10|100|0", spent + "60", meals + "||||||||||T|10|100|60", "ИТОГО     ||||||||||T|10|100|60"});
    store(u"k_242", 4, appendix_saved, {received + "1|20|0", spent + "5"});
    store(u"k_242", budget, appendix_saved, {received + "1000|1000|0"});
    const auto appendix_report = open("0503242", budget);
    appendix_report->calculate();
    EXPECT_THAT(lines_of(appendix_report->rows(), appendix),
                ElementsAre(meals + "|812||||11|120|0|0|0", meals + "||0702|244|340|0|0|65|0|0",
                            meals + "|||||11|120|65|66|0", "ИТОГО|||||11|120|65|66|0"));

    const Columns report_saved{kod_dop, kod_c,   col::k_name,    col::kod, ved1, rasd1, cst1,
                               vid1,    eco_st1, col::calc_mark, sum1,     sum2, sum3};
    const std::string funds = "01.02.53.040|53040|Питание|";
    store(u"m_mbt", 3, report_saved,
          {funds + "90120225304050000150||||||F|100|0|0", funds + "|901|0702|01102L3040|244|340|F|0|60|0",
           "01.02.53.040||ИТОГО по 01.02.53.040|||||||T|100|60|40"});
    store(u"m_mbt", 4, report_saved,
          {funds + "90120225304050000150||||||F|20|0|0", funds + "|901|0702|01102L3040|244|340|F|0|5|0"});
    const auto report = open("0503mbt", budget);
    report->calculate();
    EXPECT_THAT(
        lines_of(report->rows(), report_lines),
        ElementsAre("01.02.53.040|||||||120|65|55|54.17|0", "01.02.53.040|53040||901|0702|244|340|0|65|0|0|0",
                    "01.02.53.040|53040|90120225304050000150|||||120|0|0|0|0", "ВСЕГО|||||||120|65|55|54.17|0"));
}

// Two stations that add the same code at once leave it in the dictionary twice; the postings still count once.
// Meals: 1000 - 100 = 900 received, 600 + 40 + 9 = 649 spent, 900 - 649 = 251 left.
TEST_F(Transfers, ACodeInTheDictionaryTwiceCountsOnce) {
    write_budget_file();
    put(u"dop_cl", dop_cl_columns,
        {"812|0702|02202R3040|521|01.02.53.040|53040|Питание", "812|0702|02202R3040|521|01.02.53.040|53040|Питание"});
    const auto report = open("0503mbt", budget);
    report->calculate();
    EXPECT_THAT(
        lines_of(report->rows(), {kod_dop, col::kod, rasd1, eco_st1, sum1, sum2, sum3}),
        ElementsAre("01.02.53.040||||900|649|251", "01.02.53.040||0702||0|49|0", "01.02.53.040||0702|340|0|600|0",
                    "01.02.53.040|90120225304050000150|||900|0|0", "ВСЕГО||||900|649|251"));
}

// Without the budget's own file the financial body's file is read, where the accounting program writes the codes
// short: a code that is a part of a dictionary code matches it, so the 200 received under "812 0702 02202R3040 521"
// count under the district's meals and, compared past the administrator, under the region's code of any
// administrator. The dotation, though its code is a part of them too, and a code that is a part of none count
// nowhere.
TEST_F(Transfers, TheFinancialBodysShortCodesCountUnderEveryDictionaryCodeThatHoldsThem) {
    using namespace post;
    put(u"dop_cl", dop_cl_columns,
        {"812|0702|02202R3040|521|01.02.53.040|53040|Питание", "000|0702|02202R3040|521|02.02.53.040|53040|Питание",
         "000|0409|05101S2010|521|01.04.98.201|98201|Дороги"});
    Table rows(posting_fields());
    const auto receipt = [&](int amount, const QString& income, const QString& transfer) {
        rows.append({{nd, u"120211510"_s},
                     {nk, u"140210151"_s},
                     {gsum, amount},
                     {adm1, u"901"_s},
                     {rasdd1, income},
                     {dkd1, transfer},
                     {dopkod, u"53040"_s}});
    };
    receipt(200, u"20225304050000150"_s, u"812 0702 02202R3040 521"_s);
    receipt(70, u"20225304050000150"_s, u"812 0702 02202R3040 244"_s);
    receipt(500, u"20215001050000150"_s, u"812 0702"_s);
    rows.fill(col::inn, "7700000009");
    rows.fill(mes, "03");
    write_dbf(turnover_file(files.postings_path(), "7700000009"), rows);

    const auto report = open("0503mbt", budget);
    report->calculate();
    EXPECT_THAT(
        lines_of(report->rows(), report_lines),
        ElementsAre("01.02.53.040|||||||200|0|200|0|0", "01.02.53.040|53040|90120225304050000150|||||200|0|0|0|0",
                    "02.02.53.040|||||||200|0|200|0|0", "02.02.53.040|53040|90120225304050000150|||||200|0|0|0|0",
                    "ВСЕГО|||||||400|0|400|0|0"));
}

// The meals' funds came 100 under group 20201 and 200 under 20215. The report takes dotations as the year names them,
// 20201 before 2017 and 20215 from then on; the appendix leaves 20215 out in every year.
TEST_F(Transfers, WhichReceiptsAreDotationsGoesByTheYearInTheReportAlone) {
    using namespace post;
    Table rows(posting_fields());
    for (const auto& [amount, income] : {std::pair{100, u"20201001050000150"_s}, {200, u"20215001050000150"_s}}) {
        rows.append({{nd, u"120211510"_s},
                     {nk, u"140210151"_s},
                     {gsum, amount},
                     {adm1, u"901"_s},
                     {rasdd1, income},
                     {dkd1, QString::fromStdString(meals)},
                     {dopkod, u"53040"_s}});
    }
    rows.fill(col::inn, "9801");
    rows.fill(mes, "03");
    write_dbf(budget_turnover_file(files.postings_path(), "9801"), rows);

    const struct {
        int year;
        std::string received;
    } cases[] = {{2016, "90120215001050000150|200"}, {2017, "90120201001050000150|100"}};
    for (const auto& [year, received] : cases) {
        context.settings.qmembase.god_bas = year;
        const auto report = open("0503mbt", budget);
        report->calculate();
        EXPECT_THAT(lines_of(details_of(*report), {col::kod, sum1}), ElementsAre(received)) << year;

        const auto appendix_report = open("0503242", budget);
        appendix_report->calculate();
        EXPECT_THAT(lines_of(appendix_report->rows(), {dkd, sum1}),
                    ElementsAre(meals + "|100", meals + "|100", "ИТОГО|100"))
            << year;
    }
}

TEST_F(Transfers, TheReportIsNotSavedWithALineThatLacksItsCodes) {
    const Columns saved{kod_dop, col::kod, ved1, rasd1, cst1, vid1, sum1, sum2};
    const std::pair<std::string, bool> cases[] = {
        {"|90120225304050000150|||||100|0", false},            // no code of target funds
        {"01.02.53.040||901|0702|01102L3040||0|60", false},    // no kind of expense and no income code
        {"01.02.53.040||901|0702|01102L3040|244|0|60", true},  // no KOSGU
        {"||||||0|0", true},                                   // no amounts
    };
    for (const auto& [line, saves] : cases) {
        store(u"m_mbt", budget, saved, {line});
        const Outcome outcome = open("0503mbt", budget)->save_click();
        EXPECT_EQ(outcome.done, saves) << line;
        if (!saves) {
            EXPECT_EQ(outcome.messages.at(0).text, "Ошибка заполнения КБК") << line;
        }
    }
}

// One rouble received and fifty million spent is 5 000 000 000 %; what no column holds is an error, not asterisks.
TEST_F(Transfers, AnyShareOfTheReceiptsIsShownOrRefused) {
    store(u"m_mbt", budget, {kod_dop, col::kod, rasd1, sum1, sum2},
          {"01.02.53.040|90120225304050000150||1|0", "01.02.53.040||0702|0|50000000"});
    EXPECT_EQ(lines_of(open("0503mbt", budget)->rows(), {proc_}).front(), "5000000000");

    store(u"m_mbt", budget, {kod_dop, col::kod, rasd1, sum1, sum2},
          {"01.02.53.040|90120225304050000150||0.01|0", "01.02.53.040||0702|0|999999999999999"});
    EXPECT_THROW(open("0503mbt", budget), Error);
}

// A spent line keeps its expense code when an income code is chosen on it: the income code makes a line of its own.
TEST_F(Transfers, AnIncomeCodeChosenOnASpentLineMakesAReceivedLineBesideIt) {
    store(u"m_mbt", budget, {kod_dop, kod_c, ved1, rasd1, cst1, vid1, sum2},
          {"01.02.53.040|53040|901|0702|01102L3040|244|60"});
    const auto report = open("0503mbt", budget);
    Table income{text_field(col::kod, 20)};
    income.append({{col::kod, "90120225304050000150"}});
    dialogs.will_pick(income);
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(1, col::kod);
    report->total();
    EXPECT_EQ(dialogs.pick_requests.at(0).form_voc, "FVoc_Dohod");
    EXPECT_THAT(lines_of(details_of(*report), {kod_dop, kod_c, col::kod, rasd1, sum2}),
                ElementsAre("01.02.53.040|53040||0702|60", "01.02.53.040|53040|90120225304050000150||0"));
}

// On an empty report the codes chosen from the dictionary are its lines, and nothing else: no blank line is left to
// make a total of no code. With no code chosen the report stays empty and unchanged.
TEST_F(Transfers, CodesChosenForAnEmptyReportAreItsOnlyLines) {
    const auto report = open("0503mbt", budget);
    dialogs.will_pick(std::nullopt);
    report->add_codes();
    EXPECT_TRUE(report->rows().empty());
    EXPECT_FALSE(report->changed());

    Table funds =
        table_of({text_field(kod_dop, 12), text_field(kod_c, 8), text_field(col::k_name, 40), text_field(col::ved, 3),
                  text_field(col::rasd, 4), text_field(col::cst, 10), text_field(col::vid, 3)},
                 {"01.02.53.040|53040|Питание|812|0702|02202R3040|521"});
    dialogs.will_pick(funds);
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->add_codes();
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {kod_dop, col::k_name, col::calc_mark}),
                ElementsAre("01.02.53.040|ИТОГО по 01.02.53.040|T", "01.02.53.040|Питание|F", "ВСЕГО||T"));
}

// Picking a received code on a spent line whose transfer is already received in the report changes nothing. A line
// picked by hand has the received code for its transfer code.
TEST_F(Transfers, TheAppendixsPickersKeepAReceivedCodeOnce) {
    const std::string picked = "812 0702 02202R3040 521";
    store(u"k_242", budget, {dkd, col::ved, col::rasd, col::cst, col::vid, col::k_name, rasd1, vid1, sum1, sum2},
          {picked + "|812|0702|02202R3040|521|Питание|||100|0", picked + "||||||0702|244|0|60"});
    const auto report = open("0503242", budget);
    report->replace_code(1, col::ved);
    EXPECT_TRUE(dialogs.pick_requests.empty());

    Table kinds{text_field(col::rasd, 4), text_field(col::cst, 10), text_field(col::vid, 3)};
    kinds.append({{col::rasd, "0702"}, {col::cst, "01102L3040"}, {col::vid, "244"}});
    dialogs.will_pick(kinds);
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->add_codes(0, rasd1);
    report->total();
    EXPECT_EQ(dialogs.pick_requests.at(0).form_voc, "FVoc_Ras_cl");
    EXPECT_THAT(lines_of(details_of(*report), {col::ved, rasd1, cst1, vid1, sum1, sum2}),
                ElementsAre("812||||100|0", "|0702||244|0|60", "|0702|01102L3040|244|0|0"));
}

// The button adds the received codes chosen in any received column, the kind of expense among them, though that one
// alone takes no double click.
TEST_F(Transfers, TheAppendixsButtonPicksReceivedCodesInTheKindOfExpenseToo) {
    store(u"k_242", budget, {dkd, col::ved, col::rasd, col::cst, col::vid, col::k_name, sum1},
          {"812 0702 02202R3040 521|812|0702|02202R3040|521|Питание|100"});
    const auto report = open("0503242", budget);
    report->replace_code(0, col::vid);
    EXPECT_TRUE(dialogs.pick_requests.empty());

    dialogs.will_pick(table_of({text_field(col::ved, 3), text_field(col::rasd, 4), text_field(col::cst, 10),
                                text_field(col::vid, 3), text_field(col::k_name, 40)},
                               {"000|0409|05101S2010|521|Дороги"}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->add_codes(0, col::vid);
    report->total();
    EXPECT_EQ(dialogs.pick_requests.at(0).form_voc, "FVoc_Dop");
    EXPECT_THAT(lines_of(details_of(*report), {dkd, col::ved, col::vid, col::k_name, sum1}),
                ElementsAre("000 0409 05101S2010 521|000|521|Дороги|0", "812 0702 02202R3040 521|812|521|Питание|100"));
}

// On a total the button chooses target funds only: in any other column, an amount's too, it asks for another line.
TEST_F(Transfers, TheReportsTotalsTakeOnlyTargetFunds) {
    store(u"m_mbt", budget, {kod_dop, col::kod, sum1}, {"01.02.53.040|90120225304050000150|100"});
    const auto report = open("0503mbt", budget);
    for (const ColumnName& column : Columns{col::kod, rasd1, sum1}) {
        const Outcome outcome = report->add_codes(0, column);
        ASSERT_EQ(outcome.messages.size(), 1u) << column.name().toStdString();
        EXPECT_EQ(outcome.messages.at(0).text, "Выберите неитоговую строку") << column.name().toStdString();
    }
    EXPECT_TRUE(dialogs.pick_requests.empty());
    dialogs.will_pick(std::nullopt);
    report->add_codes(0, kod_dop);
    EXPECT_EQ(dialogs.pick_requests.at(0).form_voc, "FVoc_Dop");
}

// The report is printed with every line, though the grid shows only some, and its funds codes have no dots.
TEST_F(Transfers, TheReportIsPrintedWholeWithoutTheDotsOfItsCodes) {
    store(u"m_mbt", budget, {kod_dop, col::kod, sum1}, {"01.02.53.040|90120225304050000150|100"});
    const auto report = open("0503mbt", budget);
    const Table printed = report->print_proc(details_of(*report)).tables.at(0);
    EXPECT_THAT(lines_of(printed, {kod_dop, sum1}), ElementsAre("010253040|100", "010253040|100", "ВСЕГО|100"));
}

// The report goes into its workbook cell by cell, so that its texts are printed without the blanks around them.
TEST_F(Transfers, TheReportIsPrintedCellByCell) {
    store(u"m_mbt", budget, {kod_dop, col::kod, col::k_name, sum1},
          {"01.02.53.040|90120225304050000150|  Дотации на выравнивание|100"});
    const auto report = open("0503mbt", budget);
    install_templates_of(*report);
    const Lines lines = xls_lines(print_form(*report, report->rows()).value());
    EXPECT_THAT(lines, testing::Contains(testing::HasSubstr("|Дотации на выравнивание|")));
    EXPECT_THAT(lines, testing::Each(testing::Not(testing::HasSubstr("  Дотации"))));
}

// The other way round: an expense code chosen on a received line makes a spent line and the receipt stays.
TEST_F(Transfers, AnExpenseCodeChosenOnAReceivedLineMakesASpentLineBesideIt) {
    store(u"m_mbt", budget, {kod_dop, kod_c, col::kod, sum1}, {"01.02.53.040|53040|90120225304050000150|100"});
    const auto report = open("0503mbt", budget);
    dialogs.will_pick(
        table_of({text_field(col::ved, 3), text_field(col::rasd, 4), text_field(col::cst, 10), text_field(col::vid, 3)},
                 {"901|0702|01102L3040|244"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(1, rasd1);
    report->total();
    EXPECT_EQ(dialogs.pick_requests.at(0).form_voc, "FVoc_Ras_cl");
    EXPECT_THAT(lines_of(details_of(*report), {kod_dop, kod_c, col::kod, rasd1, vid1, sum1}),
                ElementsAre("01.02.53.040|53040||0702|244|0", "01.02.53.040|53040|90120225304050000150|||100"));
}

}  // namespace
}  // namespace zelmina
