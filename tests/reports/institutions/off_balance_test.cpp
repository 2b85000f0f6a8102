// The reference on off-balance accounts of the institution's balance.

#include <QDir>
#include <QFileInfo>
#include <filesystem>

#include "app/settings.h"
#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/postings/posting_fields.h"
#include "calc/postings/scheme_rules.h"
#include "reports/engine/opening_balances.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

using col::c;
using namespace post;
using testing::ElementsAre;

constexpr FlagColumn flag{u"flag"};

class OffBalanceReference : public ReportsTest {
protected:
    void write_postings(const Lines& lines) {
        write_dbf(context.workplace.dfoxusf + "/00000001.dbf",
                  table_of({text_field(col::inn, 12), text_field(mes, 2), text_field(prik, 4), text_field(nd, 12),
                            text_field(nk, 12), amount_field(gsum), date_field(dv), text_field(st, 3)},
                           lines));
    }
};

TEST_F(OffBalanceReference, JanuaryOpensTheYearCreditsSubtractAndAFlagLineHoldsItsAccountUntilSpread) {
    put(u"temps730",
        {col::str_num, col::chet, col::bal_name, flag, col::znak, col::itog[0], col::maska, scheme_col::gr1,
         scheme_col::gr2, scheme_col::gr3, scheme_col::usl},
        {"170|17|Поступления|F||0|99|5|4|2|", "171|17|по субсидии|F||0|99|5|4|2|st='131'",
         "210|21|Основные средства в эксплуатации|T|=|0|99|5|4|2|", "211|21|особо ценное имущество|F||210|99|5|4|2|",
         "212|21|иное имущество|F||210|99|5|4|2|"});
    write_postings({
        "7700000001|03|33|421||100|2026-01-01|",     // in use since last year,
        "7700000001|03|33|421||50|2026-03-10|",      // handed out in March,
        "7700000001|03|33||421|20|2026-03-20|",      // written off,
        "7700000001|03|33|121||7|2026-03-20|",       // support of no column
        "7700000001|03|33|417||300|2026-03-05|131",  // the subsidy received,
        "7700000001|03|33|217||40|2026-03-05|",      // and a fee
        "7700000001|03|33|410134000|430234000|9|2026-03-05|",
    });
    const auto report = open("s_0503730");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, c[5], c[6], c[7], c[9], c[10], c[11]}),
                ElementsAre("170|0|0|0|300|40|340", "171|0|0|0|300|0|300", "210|100|0|100|130|0|130", "211|0|0|0|0|0|0",
                            "212|0|0|0|0|0|0"));

    const Outcome refused = report->save_click();
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.messages.at(0).text, "Выделенные суммы должны быть расписаны по строкам");
    report->edit(3, c[5], Decimal(60));
    report->edit(4, c[5], Decimal(40));
    report->edit(4, c[9], Decimal(130));
    EXPECT_TRUE(report->save_click().done);
    EXPECT_THAT(lines_of(stored(u"g_730"), {col::str_num, c[5], c[9]}),
                testing::IsSupersetOf({"210|100|130", "211|60|0", "212|40|130"}));
}

// A kind of support that two groups of columns name goes into both; a line without a name takes nothing.
TEST_F(OffBalanceReference, AKindInTwoGroupsGoesIntoBothAndAnUnnamedLineTakesNothing) {
    put(u"temps730",
        {col::str_num, col::chet, col::bal_name, col::maska, scheme_col::gr1, scheme_col::gr2, scheme_col::gr3},
        {"170|17|Поступления|99|45|4|2", "180|18||99|45|4|2"});
    write_postings({"7700000001|03|33|417||100|2026-03-05|", "7700000001|03|33|418||30|2026-03-06|",
                    "7700000001|03|33|217||7|2026-03-07|"});
    const auto report = open("s_0503730");
    report->calculate();
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, c[8], c[9], c[10], c[11]}),
                ElementsAre("170|100|100|7|207", "180|0|0|0|0"));
}

TEST_F(OffBalanceReference, CalculatingAsksBeforeItReplacesTheSeparatingBalancesReference) {
    write_postings({"7700000001|03|33|421||100|2026-03-01|"});
    store(u"g_830", school, {col::str_num, c[9]}, {"210|5"});
    dialogs.will_answer("При расчете ф.0503730 (справка) отчет 0503830 (справка) будет удален. Выполнить расчет?",
                        Answer::no);
    const auto report = open("s_0503730");
    dialogs.messages.clear();
    report->calculate().show(dialogs);
    EXPECT_TRUE(report->rows().empty());
    EXPECT_EQ(stored(u"g_830").size(), 1u);
    // The user kept the other reference: nothing is said of data to calculate from.
    EXPECT_THAT(dialogs.messages, testing::IsEmpty());
}

TEST_F(OffBalanceReference, TheFounderSumsBothReferencesOfItsInstitutions) {
    store(u"g_730", school, {col::str_num, c[5], c[9]}, {"210|1|10"});
    store(u"g_830", library, {col::str_num, c[5], c[9]}, {"210|2|20"});
    store(u"g_730", outsider, {col::str_num, c[5], c[9]}, {"210|500|500"});
    const auto report = open("s_0503730", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 210)), {c[5], c[7], c[9], c[11]}),
                ElementsAre("3|3|30|30"));
}

// The top levels make no reference unless the scheme lets them: a consolidator of budgets by the budget's code, a
// financial body of the first kind of budget by its code, an administrator of the first kind by its own. The
// reference of the separating balance is refused there too, though it would come from the turnover file.
TEST_F(OffBalanceReference, TheTopLevelsMakeTheirReferencesOnlyWhereTheSchemeLetsThem) {
    store(u"g_730", school, {col::str_num, c[5], c[9]}, {"210|1|10"});
    store(u"g_830", library, {col::str_num, c[5], c[9]}, {"210|2|20"});
    context.settings.qmembud.kodb_bud = "901";
    write_dbf(turnover_file(context.workplace.dfoxusf, "901"),
              table_of({text_field(col::inn, 12), text_field(mes, 2), text_field(prik, 4), text_field(nd, 12),
                        text_field(nk, 12), amount_field(gsum), date_field(dv)},
                       {"901|03|33|421||70|2026-03-10"}));
    struct Case {
        OrganisationType type;
        BudgetLevel level;
        bool voc_kons;
        std::string reference, separating;  // line 210's c9, c11 of each; "-" for a refusal
    };
    using enum OrganisationType;
    for (const Case& test : {
             Case{financial_body, BudgetLevel::city_district, false, "-", "-"},
             Case{financial_body, BudgetLevel::city_district, true, "30|30", "70|70"},
             Case{financial_body, BudgetLevel::municipal_district, false, "30|30", "70|70"},
             Case{budgets, BudgetLevel::none, false, "-", "-"},
             Case{chief_administrator, BudgetLevel::region, false, "-", "-"},
             Case{chief_administrator, BudgetLevel::municipal_district, false, "30|30", "70|70"},
         }) {
        context.settings.qmembase.set_type(test.type, test.level);
        if (test.voc_kons) {
            set_scheme_options(u"temps730", "voc_kons");
        } else {
            set_scheme_options(u"temps730", "", "voc_kons");
        }
        context.rebuild_forms();
        for (const auto& [form, expected] : {std::pair{"s_0503730", test.reference}, {"s_0503830", test.separating}}) {
            dialogs.messages.clear();
            const auto report = open(form, chief);
            report->calculate().show(dialogs);
            const std::string scope = std::string(form) + " of type " + std::to_string(int(test.type));
            if (expected == "-") {
                EXPECT_THAT(dialogs.messages, testing::ElementsAre("Расчет консолидированного отчета не предусмотрен"))
                    << scope;
                EXPECT_TRUE(report->rows().empty()) << scope;
            } else {
                EXPECT_THAT(dialogs.messages, testing::IsEmpty()) << scope;
                EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 210)), {c[9], c[11]}),
                            ElementsAre(expected))
                    << scope;
            }
        }
    }
}

// The printed lines carry the form's codes of three digits, as the reference of a budget's balance prints its own.
TEST_F(OffBalanceReference, PrintsTheLineCodesOfTheForm) {
    put(u"temps730", {col::str_num, col::chet, col::bal_name}, {"10|01|Имущество", "170|17|Поступления"});
    store(u"g_730", school, {col::str_num, c[9]}, {"10|4", "170|25"});
    const auto report = open("s_0503730");
    const Table printed = report->print_proc(report->rows()).tables.front();
    EXPECT_THAT(lines_of(printed, {col::chet, col::str_num, c[9], c[11]}), ElementsAre("01|010|4|4", "17|170|25|25"));
}

TEST_F(OffBalanceReference, KeysystemsGetsTheAccountOfEachLine) {
    put(u"temps730", {col::str_num, col::chet}, {"170|17", "210|21"});
    const auto report = open("s_0503730");
    const Table rows = rows_of(Table({integer_field(col::str_num), text_field(col::chet, 9), amount_field(c[4])}),
                               {col::str_num, col::chet, c[4]}, {"170||5", "210|99|6", "300|01|7"});
    KeysystemsExport run;
    EXPECT_THAT(lines_of(keysystems_layout(*report, rows, run), {col::str_num, col::chet, c[4]}),
                ElementsAre("170|17|5", "210|21|6", "300|01|7"));
}

// A new reference opens the year with last December's end of the year on the lines that the scheme carries over, and
// on no other. The reference of 2014 had no column of income-generating activity: its columns 7, 8 and 9 were the
// target funds, the state task and the total at the end of the year.
TEST_F(OffBalanceReference, ANewReferenceOpensWithLastDecembersCarriedLinesInTheColumnsOfThatYear) {
    put(u"temps730", {col::str_num, col::chet, col::bal_name, col::maska, IntColumn(u"str_num0")},
        {"10|01|Имущество, полученное в пользование|99|10", "20|02|Материальные ценности на хранении|99|0"});
    StarterContext last_year;
    context.settings.qmembase.puthpg_bas = last_year.files.year_path();
    last_year.put(u"org", {col::id, col::inn, col::plat_mark}, {"7|7700000001|БД"});
    last_year.put(u"g_730", {col::org_id, col::month_n, col::str_num, c[7], c[8], c[9], c[10], c[11]},
                  {"7|12|10|1|2|3|4|9", "7|12|20|5|5|5|5|20", "7|11|10|100|100|100|100|400"});
    const auto created = [&] {
        dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::yes);
        auto report = open("s_0503730");
        report->create();
        return lines_of(report->rows(), {col::str_num, c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]});
    };
    EXPECT_THAT(created(), ElementsAre("10|2|3|4|9|0|0|0|0", "20|0|0|0|0|0|0|0|0"));

    context.settings.qmembase.god_bas = 2015;
    EXPECT_THAT(created(), ElementsAre("10|1|2|0|3|0|0|0|0", "20|0|0|0|0|0|0|0|0"));
}

// The annual report may be made in a folder of its own, whose name has "N_" added: in December the balances of the
// quarter before come from September's report in the folder of the quarters. Any other month, or a folder without
// "N_", reads its own folder three months back.
TEST(OffBalanceOpening, DecemberOfAnAnnualFolderTakesSeptemberOfTheQuartersFolder) {
    StarterContext quarters;
    const QFileInfo quarters_folder(QDir::cleanPath(quarters.files.year_path()));
    const QString annual_path = quarters_folder.dir().filePath("N_" + quarters_folder.fileName());
    std::filesystem::copy(quarters_folder.filePath().toStdString(), annual_path.toStdString(),
                          std::filesystem::copy_options::recursive);
    const auto folder = std::make_shared<YearFolder>(annual_path, YearFolder::Options{.durable = false});
    const Context annual(folder, load_settings(*folder),
                         {.dialogs = &quarters.dialogs,
                          .clock = &quarters.clock,
                          .station = {"PC2", "anna"},
                          .WorkDir = quarters.files.path(),
                          .TmpDir = make_folder(quarters.files.postings_path() + "/PC2"),
                          .dfoxusf = quarters.files.postings_path()});

    struct Case {
        const Context& context;
        int month;
        QString folder;
        int source_month;
    };
    for (const Case& test : {Case{annual, 12, quarters_folder.filePath(), 9}, Case{annual, 11, annual_path, 8},
                             Case{quarters.context, 12, quarters_folder.filePath(), 9}}) {
        const OpeningSource source(test.context, test.month, true);
        ASSERT_NE(source.folder(), nullptr);
        EXPECT_EQ(QDir::cleanPath(source.folder()->path()), QDir::cleanPath(test.folder)) << test.month;
        EXPECT_EQ(source.month(), test.source_month);
        EXPECT_EQ(source.period(), "квартал");
    }
}

}  // namespace
}  // namespace zelmina
