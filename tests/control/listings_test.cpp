/*
 * Puts a few rows into the context's tables, asks the control's listings for their lines and
 * compares these as text, column by column. The formula listings turn stored codes into printed
 * lines and dates, the scheme switches depend on the forms that have figures in the month, and the
 * turnover listing joins two DBF files. The last test checks which instruction a choice of
 * organisation leads to. Settings such as the year and the budget's code are set before a listing
 * is made, since the results depend on them.
 */
#include "control/listings.h"

#include "app/turnover_files.h"
#include "control/chosen_control.h"
#include "storage/dbf.h"
#include "support/context.h"

namespace zelmina {
namespace {

using namespace control_col;

struct ControlListings : testing::Test, StarterContext {};

TEST_F(ControlListings, FormulasShowLinesAndPeriodsAsPrinted) {
    put(u"mdk", {nin, kodf, nstr}, {"2|f_127|2000000", "1|f_130|2000000", "3|f_130|9999999"});
    // The f_127 line keeps its seven digits and the f_130 lines show their first three, 999 for
    // 9999999.
    EXPECT_THAT(lines_of(formula_listing(context, u"mdk", 9), {nstr}), ElementsAre("2000000", "200", "999"));

    context.settings.qmembase.god_bas = 2018;
    put(u"mdkgod", {nin, ngod}, {"1|0", "2|1", "3|3", "4|4"});
    // For month 9, ngod 0 is the year's start, 1 the first day after the month, 3 that day a year
    // earlier, 4 the quarter's start.
    EXPECT_THAT(lines_of(formula_listing(context, u"mdkgod", 9), {ngod}),
                ElementsAre("01.01.2018", "01.10.2018", "01.10.2017", "01.07.2018"));
    EXPECT_THAT(lines_of(formula_listing(context, u"mdkgod", 12), {ngod}),
                ElementsAre("01.01.2018", "01.01.2019", "01.01.2018", "01.10.2018"));
    // Early in the year a quarter's start is the year's, as the control against last year shows it.
    EXPECT_THAT(lines_of(formula_listing(context, u"mdkgod", 2), {ngod}),
                ElementsAre("01.01.2018", "01.03.2018", "01.03.2017", "01.01.2018"));
    put(u"mdkgod33", {nin, ngod}, {"1|1", "2|4"});
    // In mdkgod33 a 4 stays a number.
    EXPECT_THAT(lines_of(formula_listing(context, u"mdkgod33", 9), {ngod}), ElementsAre("01.10.2018", "4"));

    put(u"mdkufgod", {nin, kodf, ngr, ngod}, {"1|f_317|13|0", "2|f_317|16|1", "3|f_320|13|1"});
    // Column 13 is printed as 16 and 16 as 20 for f_317, while f_320 keeps 13; ngod 0 is the year
    // before.
    EXPECT_THAT(lines_of(formula_listing(context, u"mdkufgod", 9), {ngr, ngod}),
                ElementsAre("16|2017", "20|2018", "13|2018"));
}

TEST_F(ControlListings, SwitchesAreThoseOfTheFormsWithData) {
    using namespace switch_col;
    put(u"org", {col::id, col::plat_mark}, {"1|БД"});
    context.rebuild_forms();
    put(u"klassot", {form_num, col::rasdel, voc_adm, voc_adm1, voc_kodp, voc_itog},
        {"0503127_d|1|F|NULL|F|NULL", "0503127_r|2|F|NULL|NULL|F", "0503125|0|F|NULL|NULL|NULL"});
    put(u"templ27", {col::rasdel, voc_adm, voc_kodp, voc_itog}, {"2|F|T|T", "1|T|F|T"});
    put(u"kdoh_127", {col::org_id, col::month_n}, {"1|3"});
    // These expenses are of month 2, so 0503127_r is not listed for month 3.
    put(u"kras_127", {col::org_id, col::month_n}, {"1|2"});
    put(u"m_125", {col::org_id, col::month_n, TextColumn(u"f_chet")}, {"1|3|130404000"});
    EXPECT_THAT(lines_of(scheme_switches(context, 3)),
                ElementsAre("0503127_d|T|F|F|F", testing::StartsWith("0503125|")));
}

TEST_F(ControlListings, TurnoverFilesAreJoinedAndLeftAsTheyAre) {
    context.settings.qmembud.inn_bud = "7700000001";
    context.settings.qmembud.kodb_bud = "9801";
    Field counterparty = text_field(ColumnName(u"n_org"), 10);
    counterparty.nullable = true;
    const Fields fields{text_field(ColumnName(u"nd"), 9), text_field(ColumnName(u"nk"), 9),
                        text_field(ColumnName(u"adm"), 3), counterparty};
    const QString budget_file = budget_turnover_file(files.postings_path(), "9801");
    write_dbf(budget_file, table_of(fields, {"|B|182|NULL"}));
    write_dbf(turnover_file(files.postings_path(), "7700000001"), table_of(fields, {"A|||x", "||901|x"}));

    // Empty adm becomes 000, and the row with neither nd nor nk is dropped.
    EXPECT_THAT(lines_of(turnover_listing(context), Table(fields).columns()),
                ElementsAre("A||000|x", testing::StartsWith("|B|182|")));
    // The budget's file still holds its NULL after the listing.
    EXPECT_THAT(lines_of(read_dbf(budget_file)), ElementsAre("|B|182|NULL"));
}

TEST_F(ControlListings, TheChoiceDecidesTheInstruction) {
    using enum ControlInstruction;
    using enum OrganisationType;
    const BudgetLevel city = BudgetLevel::city_district, district = BudgetLevel::municipal_district;
    context.settings.qmembud.kodb_bud = "9801";
    const std::tuple<OrganisationType, BudgetLevel, bool, const char*, ControlInstruction> cases[]{
        {budgets, district, true, "9801", consolidated_report},
        {financial_body, city, true, "9801", consolidated_report},
        {financial_body, district, true, "9801", budget_reports},
        {budgets, district, true, "", budget_reports},
        {budgets, district, false, "9801", institutions}};
    for (const auto& [type, level, of_budget_activity, inn, expected] : cases) {
        context.settings.qmembase.set_type(type, level);
        // The enums are printed as numbers to tell which case failed.
        EXPECT_EQ(instruction_for(context, of_budget_activity, inn), expected) << int(type) << int(level) << inn;
    }
}

}  // namespace
}  // namespace zelmina
