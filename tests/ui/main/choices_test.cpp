/*
 * Checks the rules behind the main window's list of organisations, its filter, the report
 * commands, the filtered total and the remembered splitter, calling them on plain data without
 * building a window. Organisations take two steps: listed_organisations makes the list from the
 * directory and settings of a StarterContext, and select_orgs then picks the members of a
 * consolidation out of that list. The remaining tests need no context and pass literal values
 * straight to the function or state they examine.
 */
#include "support/context.h"
#include "ui/main/filtered_total.h"
#include "ui/main/organisation_choice.h"
#include "ui/main/window_memory.h"
#include "ui/main/window_state.h"

namespace zelmina {
namespace {

using Ids = std::vector<int>;

// Keeps the order of its input, so comparing the result with an Ids literal checks the sorting as
// well as the membership.
Ids ids_of(const std::vector<Organisation>& organisations) {
    Ids ids;
    for (const Organisation& organisation : organisations) ids.push_back(organisation.id);
    return ids;
}

TEST(OrganisationChoice, OrderAndMembersOfAConsolidation) {
    StarterContext t;
    // The krn column decides who takes part: "-" (id 6) keeps an organisation out of the list
    // itself, while "0" (id 5) leaves it listed but out of a consolidation made without an
    // explicit selection. Id 1 has "Прочие" in place of an INN and the first name by alphabet, so
    // its place shows whether the name or that word decided.
    t.put(u"org", {col::id, col::inn, col::plat_mark, TextColumn(u"org_name"), TextColumn(u"krn")},
          {"1|Прочие|БД|А|", "2|72|БД|Г|", "3|71|БД|Д|", "4|9801|БД|Я|", "5|75|БД|Б|0", "6|76|БД|Б|-", "7|72|ПДД|В|"});
    t.context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    // These two values single out id 3 by its INN 71 and id 4 by its code 9801. They head the list
    // as 4, 3; then come Б, В, Г by name (5, 7, 2), and "Прочие" (1) closes it despite its name А.
    t.context.settings.qmembud = {.inn_bud = "71", .kodb_bud = "9801"};
    const std::vector<Organisation> listed = listed_organisations(t.context);
    EXPECT_EQ(ids_of(listed), (Ids{4, 3, 5, 7, 2, 1}));

    // Without a selection the members run by name, not in list order, and id 4 joins only through
    // with_consolidating. An explicit selection brings in 4 and 5, which the default leaves out,
    // but the kind still applies: 7 is ПДД and drops out of a БД choice. Selected members do not
    // run by name, or 5 (Б) would precede 4 (Я).
    for (const auto& [choice, members] : std::vector<std::pair<OrganisationChoice, Ids>>{
             {{}, {1, 7, 2, 3}},
             {{.kind = "БД"}, {1, 2, 3}},
             {{.kind = "БД", .with_consolidating = true}, {1, 2, 3, 4}},
             {{.selected = {4, 5, 7}, .kind = "БД"}, {4, 5}},
         }) {
        EXPECT_EQ(ids_of(select_orgs(t.context, listed, choice)), members);
    }
}

TEST(OrganisationChoice, TheListRunsByTheOrganisationType) {
    StarterContext t;
    t.put(u"org", {col::id, col::inn, col::plat_mark, TextColumn(u"org_name"), TextColumn(u"krn")},
          {"1|Прочие|БД|А|", "2|72|БД|Г|", "3|71|БД|Д|", "4|9801|БД|Я|", "5|75|БД|Б|0", "6|76|БД|Б|-", "7|72|ПДД|В|"});
    t.context.settings.qmembud = {.inn_bud = "71", .kodb_bud = "9801", .ved_bud = "75"};
    struct Case {
        OrganisationType type;
        Ids listed, consolidated;
    };
    for (const Case& each : std::vector<Case>{
             // By name alone.
             {OrganisationType::recipient, {1, 5, 7, 2, 3, 4}, {1, 7, 2, 3, 4}},
             // The chief administrator (75) and the user's own (71) first, by name; "Прочие" last.
             {OrganisationType::chief_administrator, {5, 3, 7, 2, 4, 1}, {1, 7, 2, 3, 4}},
             // By INN, in the order of the directory where it repeats; the budget's code 9801 is not a member.
             {OrganisationType::budgets, {3, 2, 7, 5, 4, 1}, {3, 2, 7, 1}},
         }) {
        // The type must be set before the list is made, since the same directory gives another
        // order, and for budgets other members, under each type.
        t.context.settings.qmembase.orgtyp_bas = int(each.type);
        const std::vector<Organisation> listed = listed_organisations(t.context);
        EXPECT_EQ(ids_of(listed), each.listed) << int(each.type);
        EXPECT_EQ(ids_of(select_orgs(t.context, listed, {})), each.consolidated) << int(each.type);
    }
}

TEST(OrganisationChoice, TheFilterSearchesTheInnTheConsolidatedInnAndTheName) {
    // Row 4 holds 77 only at the end of its innsv: the plain search finds it there, while the
    // search by consolidated INN passes over 1177 and takes 7712 of row 2. Row 5 has a single 7
    // and must not match.
    const std::vector<Organisation> directory{{.id = 1, .inn = "7701", .innsv = "9801"},
                                              {.id = 2, .inn = "5501", .innsv = "7712"},
                                              {.id = 3, .inn = "5502", .org_name = "Школа 77"},
                                              {.id = 4, .inn = "5503", .innsv = "1177"},
                                              {.id = 5, .inn = "5504", .org_name = "Школа 7"}};
    for (const auto& [filter, shown] : std::vector<std::pair<OrganisationFilter, Ids>>{
             {{.text = "77"}, {1, 2, 3, 4}},
             {{.text = "77", .by_consolidated_inn = true}, {2}},
             // The letters are taken as typed.
             {{.text = "Школа"}, {3, 5}},
             {{.text = "школа"}, {}},
             {{.text = ""}, {1, 2, 3, 4, 5}},
         }) {
        Ids passed;
        for (const Organisation& each : directory) {
            if (filter.passes(each)) passed.push_back(each.id);
        }
        EXPECT_EQ(passed, shown) << filter.text.toStdString() << filter.by_consolidated_inn;
    }
}

// Which report commands a state allows: writing only for one organisation of the month being reported, on a station
// that may write; totals also in a batch over saved reports; the calculation of a consolidation in any month.
TEST(WindowState, AllowsTheReportCommandsThatTheMonthTheStationAndTheModePermit) {
    // The states below are copies that differ from an earlier one in a field or two, so a changed
    // value here carries over into those derived from it.
    const WindowState entering{
        .report_open = true, .organisation_chosen = true, .report_month = true, .has_rows = true};
    WindowState other_month = entering;
    other_month.report_month = false;
    WindowState viewing = entering;
    viewing.view_only = true;
    WindowState without_organisation = entering;
    without_organisation.organisation_chosen = false;
    WindowState viewing_without_organisation = without_organisation;
    viewing_without_organisation.view_only = true;
    // Built from other_month and made view-only as well, to show that neither the month nor the
    // station withholds the calculation of a consolidation.
    WindowState consolidating = other_month;
    consolidating.consolidating = true;
    consolidating.view_only = true;
    const WindowState organisation_only{.organisation_chosen = true, .report_month = true};
    WindowState organisation_viewed = organisation_only;
    organisation_viewed.view_only = true;
    WindowState workbook_viewed = organisation_viewed;
    // A chosen workbook is the only difference from organisation_viewed, so the "D" expected below
    // comes from it alone, even on a viewing station.
    workbook_viewed.workbook_chosen = true;

    struct Case {
        const char* name;
        WindowState state;
        // save, create, delete, totals, calculation, import, export, print
        const char* allowed;
    };
    for (const auto& [name, state, allowed] : std::vector<Case>{
             {"entering", entering, "S-DTCI-P"},
             {"another month", other_month, "-------P"},
             {"a viewing station", viewing, "---T---P"},
             {"no organisation", without_organisation, "---T----"},
             {"no organisation, viewing", viewing_without_organisation, "--------"},
             {"consolidating", consolidating, "----C--P"},
             {"no report", organisation_only, "---T-IE-"},
             {"no report, viewing", organisation_viewed, "--------"},
             {"a workbook, viewing", workbook_viewed, "--D-----"},
         }) {
        // Each command has a fixed position, with "N" for create. No case expects "N": the open
        // reports here have rows, and the other states have no report open.
        const QString got = QString(state.can_save() ? "S" : "-") + (state.can_create() ? "N" : "-") +
                            (state.can_delete() ? "D" : "-") + (state.can_total() ? "T" : "-") +
                            (state.can_calculate() ? "C" : "-") + (state.can_import() ? "I" : "-") +
                            (state.can_export() ? "E" : "-") + (state.can_print() ? "P" : "-");
        EXPECT_EQ(got, allowed) << name;
    }
}

TEST(FilteredTotal, SumsOnlyTheDetailLinesThatAreLeft) {
    // The first line is the grand total, 12 = 5 + 7, and "Раздел" is a subtotal marked T.
    const Table cross =
        table_of({text_field(col::eco_name, 60), logical_field(col::calc_mark), amount_field(ColumnName(u"n_0"))},
                 {"Расходы бюджета - всего|T|12", "Раздел|T|12", "Связь|F|5", "Аренда|F|7"});
    const Table filtered = cross.filter([](ConstRow row) { return row[col::eco_name] != u"Аренда"; });
    // The result keeps every line of the cross table, the filtered-out "Аренда" included; only the
    // first line gets a new caption and sum. Lines marked T are not added: of what the filter
    // left, only "Связь" counts, giving 5, where adding the totals too would give 12 + 12 + 5 =
    // 29.
    EXPECT_THAT(lines_of(with_filtered_total(cross, filtered)),
                ElementsAre("Всего по выбранным параметрам:|T|5", "Раздел|T|12", "Связь|F|5", "Аренда|F|7"));
}

// A filter that hides lines by a figure unlike them, or by a figure of zero, sums what is left; one that looks for
// some other figure or text leaves the grand total of the whole table.
TEST(FilteredTotal, FollowsOnlyFiltersThatLeaveLinesOutByAFigure) {
    using Sign = ColumnFilter::Sign;
    struct Case {
        const char* name;
        std::vector<ColumnFilter> filters;
        bool follows;
    };
    // A filter with no number given compares with zero. One filter that qualifies is enough:
    // "above zero" alone does not follow, but does once "unlike zero" on another column joins it.
    for (const auto& [name, filters, follows] : std::vector<Case>{
             {"none", {}, false},
             {"unlike zero", {{.column = 3, .sign = Sign::unequal}}, true},
             {"unlike a figure", {{.column = 3, .sign = Sign::unequal, .number = Decimal(500)}}, true},
             {"zero", {{.column = 3, .sign = Sign::equal}}, true},
             {"a figure", {{.column = 3, .sign = Sign::equal, .number = Decimal(5)}}, false},
             {"above zero", {{.column = 3, .sign = Sign::greater}}, false},
             {"a text", {{.column = 0, .sign = Sign::contains, .text = u"Связь"_s}}, false},
             {"above zero and unlike zero",
              {{.column = 3, .sign = Sign::greater}, {.column = 4, .sign = Sign::unequal}},
              true},
         }) {
        EXPECT_EQ(totals_filtered_lines(filters), follows) << name;
    }
}

TEST(WindowMemory, KeepsTheSplitterOfAYearFolderUnderWhatComesBeforeItsYear) {
    struct Case {
        QString base_path;
        QString name;
    };
    // The name takes the folder's text up to and including the first digit of the year, in
    // capitals: ze2026 gives ZE2, and a folder called just 2026 gives 2. Either kind of slash
    // separates folders, and a trailing one changes nothing. A path without the working year,
    // ze2025 included, falls back to the lower-case "ze".
    for (const Case& each : std::vector<Case>{
             {"/home/anna/zelmina/ze2026", "workmem_ZE2_X_splitter1"},
             {"C:\\ZELMINA\\ZE2026\\", "workmem_ZE2_X_splitter1"},
             {"/home/anna/2026/отчеты2026/", "workmem_ОТЧЕТЫ2_X_splitter1"},  // the last of the two
             {"/home/anna/2026/budget", "workmem_2_X_splitter1"},
             {"/home/anna/budget", "workmem_ze_X_splitter1"},
             {"/home/anna/ze2025", "workmem_ze_X_splitter1"},
         }) {
        EXPECT_EQ(splitter_memory_name(each.base_path, 2026), each.name) << each.base_path.toStdString();
    }
}

}  // namespace
}  // namespace zelmina
