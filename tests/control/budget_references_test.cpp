// The reference checks of the budget's reports against each other: 117-127, 127-128, 127-прил.7, 110.Итоги,
// 324-125 and 127-387.

#include "app/organisation_types.h"
#include "app/organisations.h"
#include "base/error.h"
#include "base/text.h"
#include "calc/columns.h"
#include "calc/derived/reference_columns.h"
#include "control/references/closing_totals.h"
#include "control/references/execution_reports.h"
#include "control/references/obligations_report.h"
#include "control/references/reference_lines.h"
#include "control/references/regional_appendix.h"
#include "control/references/targeted_transfers.h"
#include "support/context.h"

namespace zelmina {
namespace {

using namespace reference_col;

// Without an explicit INN the id is padded to two digits after 98010000, so id 1 gives 9801000001:
// ten digits that start with the budget code 9801 of the situations below. An id above 99 would
// lengthen the INN. An empty string counts as no INN given.
Organisation organisation(int id, const char* name, QString inn = {}) {
    return {.id = id,
            .inn = inn.isEmpty() ? u"98010000%1"_s.arg(id, 2, 10, QChar(u'0')) : inn,
            .org_name = QString::fromUtf8(name)};
}

// The default month is March because the fixtures store their rows under month 3. The names matter
// too: a breakdown whose expected rows put organisation 2 first has Библиотека before Школа.
ReferenceScope two_organisations(int month = 3) {
    return ReferenceScope({organisation(1, "Школа"), organisation(2, "Библиотека")}, month);
}

// The key is taken by value, so a caller's column list stays as it was. Each pair appends three
// columns, which is why an expected line reads as its key and then first|second|deviation for
// every pair, as in "1500|1500|0|800|800.01|-0.01".
Columns with_pairs(Columns key, std::span<const ComparedPair> pairs) {
    for (const ComparedPair& pair : pairs) key.insert(key.end(), {pair.first, pair.second, pair.deviation});
    return key;
}

// The financial body's 0503117 and its chief administrators' 0503127 of March.
struct ExecutionReports : StarterContext {
    // Only the flag of templ17 follows the argument; templ27 keeps its administrators in both
    // variants. The second half of the test therefore shows that one scheme without administrators
    // is enough to replace the chapter by 000 on both sides.
    explicit ExecutionReports(bool administrators) {
        const std::string adm = administrators ? "T" : "F";
        put(u"templ27", {FlagColumn(u"voc_adm")}, {"T"});
        put(u"templ17", {FlagColumn(u"voc_adm")}, {adm});
        const Columns incomes{col::org_id, col::month_n, col::str_num, col::calc_mark, col::kod, col::plan, col::fact};
        // March's two detail rows add up to 1000 + 500 = 1500 of plan and 800 + 0 of execution,
        // the same as the flagged total 1000100. The April row of 7 has to stay out, or the plan
        // would read 1507.
        put(u"kdoh_127", incomes,
            {"1|3|100|F|90110102010010000110|1000|800", "2|3|100|F|90110102010010000110|500|0",
             "1|3|1000100|T||1500|800", "1|4|100|F|90110102010010000110|7|7"});
        // The budget's rows stand under organisation 9 and differ from the administrators' by one
        // kopeck of execution, in the code and in the total alike. Both therefore show -0.01, the
        // first report less the second.
        put(u"mdoh_117", incomes, {"9|3|100|F|90110102010010000110|1500|800.01", "9|3|1000100|T||1500|800.01"});
        const Columns expenses{col::org_id, col::month_n, col::str_num, col::calc_mark, col::ved,
                               col::rasd,   col::cst,     col::vid,     col::eco_st,    col::plan};
        // Both reports share the codes, but only 0503127 has a limits column between plan and
        // fact. The values in the rows are positional, so the order of these appended names has to
        // match the order of the amounts below.
        Columns of_127 = expenses;
        of_127.insert(of_127.end(), {col::limit, col::fact});
        // The КОСГУ are merged; a line with limits alone is not read; the plan of 0503127 is its limits.
        put(u"kras_127", of_127,
            {"1|3|200|F|901|0104|9900000110|121|211|100|90|50", "1|3|201|F|901|0104|9900000110|121|213|30|30|20",
             "1|3|202|F|901|0105|9900000110|244|226|0|5|0", "1|3|2000000|T||||||130|120|70"});
        // The budget has its expense under chapter 902 where 0503127 has 901, with the same sum.
        // With administrators kept the codes cannot meet and give 120 against 0 and 0 against 120;
        // without them 120 meets 120 and no line is left.
        Columns of_117 = expenses;
        of_117.push_back(col::fact);
        put(u"mras_117", of_117, {"9|3|200|F|902|0104|9900000110|121|211|120|70", "9|3|2000000|T||||||130|70"});
        const Columns sources{col::org_id, col::month_n, col::str_num, col::calc_mark, col::kod, col::plan, col::fact};
        // The source ending in 510 has a plan of -100 here and -90 in the budget's report, yet
        // neither expected list contains it: the comparison leaves that code out. The one ending
        // in 710 is compared and differs by a kopeck of execution.
        put(u"kist_127", sources,
            {"1|3|500|F|90101050201050000510|-100|-50", "1|3|501|F|90101020000050000710|100|100"});
        put(u"mist_117", sources,
            {"9|3|500|F|90101050201050000510|-90|-50", "9|3|501|F|90101020000050000710|100|99.99"});
    }
};

// The lists hold only lines with a deviation. Expenses take 90 + 30 = 120 from the limits of the
// two КОСГУ rows and 50 + 20 = 70 from their execution, and the code joins chapter, section,
// article and kind: 901, 0104, 9900000110 and 121.
TEST(ExecutionReports, EveryOrganisationsCodesMeetTheBudgetsWithoutKosguAndAsTheSchemesKeepTheAdministrator) {
    const Columns shown = with_pairs({col::rasdel, col::kod}, execution_pairs);
    ExecutionReports with_administrators(true);
    EXPECT_EQ(
        lines_of(execution_reports_compared(with_administrators.context, 3), shown),
        (Lines{"1|Всего доходов|1500|1500|0|800|800.01|-0.01", "1|90110102010010000110|1500|1500|0|800|800.01|-0.01",
               "2|Всего расходов|120|130|-10|70|70|0", "2|90101049900000110121|120|0|120|70|0|70",
               "2|90201049900000110121|0|120|-120|0|70|-70", "3|90101020000050000710|100|100|0|100|99.99|0.01"}));
    // One scheme without administrators: the two chapters' expenses meet under "000", and so does the expenses'
    // total, which then has a code and keeps it.
    ExecutionReports without(false);
    // The merged expense code, 120 against 120 and 70 against 70, disappears because nothing
    // deviates. The line "000" is the total alone, 120 of limits against the budget's 130, so its
    // -10 is not the sum of any listed lines.
    EXPECT_EQ(
        lines_of(execution_reports_compared(without.context, 3), shown),
        (Lines{"1|Всего доходов|1500|1500|0|800|800.01|-0.01", "1|00010102010010000110|1500|1500|0|800|800.01|-0.01",
               "2|000|120|130|-10|70|70|0", "3|00001020000050000710|100|100|0|100|99.99|0.01"}));
    // No table has rows for May, and two empty sides give an empty list: neither an error nor
    // totals of zero.
    EXPECT_THAT(lines_of(execution_reports_compared(without.context, 5)), testing::IsEmpty());
    // The codes that a total line reaches are totals, which the sum of a column in the grid leaves out.
    EXPECT_EQ(lines_of(execution_reports_compared(without.context, 3), {col::kod, col::calc_mark}),
              (Lines{"Всего доходов|T", "00010102010010000110|F", "000|T", "00001020000050000710|F"}));
}

// The choice depends on three things together: the type of the organisation, how many
// organisations are in the scope, and whether the INN of a single one equals the budget code.
TEST(ObligationsReport, TheFinancialBodyComparesItsBudgetsReportAndEveryoneElse0503127) {
    struct Case {
        OrganisationType type;
        std::vector<const char*> inns;
        bool of_budget;
    };
    using enum OrganisationType;
    // A financial body gets the budget's report only when its scope is one organisation whose INN
    // is exactly 9801. The longer INN 9801000062 merely begins with the code and does not count,
    // nor does the budget beside another organisation. A chief administrator never gets it, even
    // with the INN 9801.
    for (const Case& c : std::vector<Case>{{budgets, {"1", "2"}, true},
                                           {financial_body, {"9801"}, true},
                                           {financial_body, {"9801000062"}, false},
                                           {financial_body, {"9801", "9801000062"}, false},
                                           {chief_administrator, {"9801"}, false}}) {
        std::vector<Organisation> organisations;
        // The ids run from 1 in the order of the INNs, because the size is read before the new
        // element is added. Names stay empty, as no case expects anything of them.
        for (const char* inn : c.inns) organisations.push_back({.id = int(organisations.size()) + 1, .inn = inn});
        const ReferenceSituation situation{.kind = u"БД"_s, .type = c.type, .budget_code = u"9801"_s};
        // A failure prints the numeric type and the first INN, since the cases have no names. This
        // needs every case to list at least one INN: front() of an empty vector is undefined.
        EXPECT_EQ(obligations_comparison(situation, ReferenceScope(organisations, 3)).of_budget, c.of_budget)
            << int(c.type) << c.inns.front();
    }
}

// Two organisations' 0503127 and 0503128 of March, whose lines carry their plans.
struct Obligations : StarterContext {
    Obligations() {
        put(u"ndnk", {TextColumn(u"bch"), IntColumn(u"f1283")}, {"130111710|5", "130111810|-5", "120111000|0"});
        const Columns codes{col::org_id, col::month_n, col::str_num, col::calc_mark, col::ved,
                            col::rasd,   col::cst,     col::vid,     col::eco_st};
        // Each call starts from a fresh copy of the codes, so the amounts of 0503127 do not leak
        // into the columns of 0503128.
        const auto with = [&](std::initializer_list<ColumnName> amounts) {
            Columns columns = codes;
            columns.insert(columns.end(), amounts);
            return columns;
        };
        // The organisations' totals give 100 + 10 of plan, 90 + 10 of limits and 50 + 10 of
        // execution. The flagged section row 199 must not be added, or the plan would be 210, and
        // neither must the flagged 4500000, whose -50 would bring the execution of 60 down to 10.
        put(u"kras_127", with({col::plan, col::limit, col::fact}),
            {"1|3|200|F|901|0104|9900000110|121|211|100|90|50", "1|3|199|T|901|0104||||100|90|50",
             "1|3|2000000|T||||||100|90|50", "1|3|4500000|T||||||0|0|-50",
             "2|3|200|F|901|0104|9900000110|121|211|10|10|10", "2|3|2000000|T||||||10|10|10"});
        put(u"kras_128", with({col::c[4], col::c[5], col::c[10]}),
            {"1|3|200|F|901|0104|9900000110|121|211|100|90|50.01", "1|3|199|T|901|0104||||100|90|50",
             "1|3|201|F|901|0105|9900000110|244|226|0|5|0", "1|3|0|T||||||100|90|50.01",
             "2|3|200|F|901|0104|9900000110|121|211|10|10|10", "2|3|0|T||||||10|10|10"});
        const Columns sources{col::org_id, col::month_n, col::calc_mark, col::kod};
        // The row ending in 810 is negative here and positive in 0503128, and agrees once signs
        // are dropped: 1000 with 1000 and 400 with 400. The row ending in 710 has equal amounts on
        // both sides, so its -2000 in the results can only come from this side being skipped.
        put(u"kist_127", with_amounts(sources, {col::plan, col::fact}),
            {"1|3|F|90101030100050000810|-1000|-400", "1|3|F|90101030100050000710|2000|2000"});
        // The flagged row of 3000 and 2400 is the sum of the two sources and has no code. No line
        // for it is expected among the sources.
        put(u"kist_128", with_amounts(sources, {col::c[4], col::c[10]}),
            {"1|3|F|90101030100050000810|1000|400", "1|3|F|90101030100050000710|2000|2000", "1|3|T||3000|2400"});
    }
    // It is static so that tests can build column lists for tables they replace without going
    // through a fixture object. The list comes in by value, and the caller's codes can be used
    // again for the next table.
    static Columns with_amounts(Columns columns, std::initializer_list<ColumnName> amounts) {
        columns.insert(columns.end(), amounts);
        return columns;
    }
};

TEST(ObligationsReport, LinesAndTotalsAreComparedAndSourcesByTheirAbsoluteAmounts) {
    Obligations folder;
    const Columns shown = with_pairs({col::rasdel, col::kod}, obligation_pairs);
    // The outflow "...710" of 0503127 is never read; 0503128's is, whatever its ending.
    // Each part opens with its total, as the codes of the forms are in order.
    const Lines expected{"2|Всего расходов|110|110|0|100|100|0|60|60.01|-0.01",
                         "2|901 0104 9900000110 121 211|110|110|0|100|100|0|60|60.01|-0.01",
                         "3|90101030100050000710|0|2000|-2000|0|0|0|0|2000|-2000"};
    // One row per code is expected for both organisations together, 100 + 10 = 110 and so on, and
    // only rows with a deviation. The three triples are plan, limits and execution; sources have
    // no limits, so their middle triple is zero.
    EXPECT_EQ(lines_of(obligations_summary(folder.context, two_organisations(), {}), shown), expected);
    EXPECT_EQ(lines_of(obligations_summary(folder.context, two_organisations(), {}), {col::kod, col::calc_mark}),
              (Lines{"Всего расходов|T", "901 0104 9900000110 121 211|F", "90101030100050000710|F"}))
        << "the total of the expenses is no part of a sum of its column";
    // The organisation goes in front of the section, so "1|2|" means organisation 1, section 2,
    // and not two organisations.
    Columns by_organisation = shown;
    by_organisation.insert(by_organisation.begin(), col::org_id);
    EXPECT_EQ(lines_of(obligations_by_organisation(folder.context, two_organisations(), {}), by_organisation),
              (Lines{"1|2|Всего расходов|100|100|0|90|90|0|50|50.01|-0.01",
                     "1|2|901 0104 9900000110 121 211|100|100|0|90|90|0|50|50.01|-0.01",
                     "1|3|90101030100050000710|0|2000|-2000|0|0|0|0|2000|-2000"}));
    // The budget's 0503117 compares no limits.
    folder.put(u"mras_117",
               {col::org_id, col::month_n, col::str_num, col::calc_mark, col::ved, col::rasd, col::cst, col::vid,
                col::eco_st, col::plan, col::fact},
               {"1|3|200|F|901|0104|9900000110|121|211|100|50.01", "1|3|2000000|T||||||100|50.01"});
    // Expenses of the budget were set to agree with 0503128 (100 and 50.01), while the limits of
    // 90 there have nothing to meet and still give no deviation. What is left is the 710 source,
    // which is skipped in 0503117 too, even with a negative amount.
    folder.put(u"mist_117", {col::org_id, col::month_n, col::calc_mark, col::kod, col::plan, col::fact},
               {"1|3|F|90101030100050000810|-1000|-400", "1|3|F|90101030100050000710|-2000|-2000"});
    // The scope is narrowed to organisation 1, because the rows just written for the budget stand
    // under that id alone.
    EXPECT_EQ(lines_of(obligations_summary(folder.context, ReferenceScope({organisation(1, "Бюджет")}, 3),
                                           {.of_budget = true}),
                       shown),
              Lines{"3|90101030100050000710|0|2000|-2000|0|0|0|0|2000|-2000"});
}

// When detail lines have zero plans and limits, those amounts can be compared only through the
// grand totals. The expected result therefore has the total's line alone, while the execution of
// 50 agrees on the line and on the total.
TEST(ObligationsReport, WithoutPlansOnTheLinesTheTotalsCarryThePlansAndTheLinesTheExecution) {
    Obligations folder;
    const Columns codes{col::org_id, col::month_n, col::str_num, col::calc_mark, col::ved,
                        col::rasd,   col::cst,     col::vid,     col::eco_st};
    // Every call writes the table anew, so two calls do not add up. Only the limits of the grand
    // total vary, which lets one test cover both the agreeing case and the one that is a kopeck
    // off.
    const auto report_128 = [&](const char* total_limits) {
        // Its total of the section has the execution too, which its lines show.
        folder.put(u"kras_128", Obligations::with_amounts(codes, {col::c[4], col::c[5], col::c[10]}),
                   {"1|3|200|F|901|0104|9900000110|121|211|0|0|50", "1|3|199|T|901|0104||||0|0|50",
                    "1|3|0|T||||||100|" + std::string(total_limits) + "|50"});
    };
    folder.put(u"kras_127", Obligations::with_amounts(codes, {col::plan, col::limit, col::fact}),
               {"1|3|200|F|901|0104|9900000110|121|211|0|0|50", "1|3|2000000|T||||||100|100|50"});
    // The sources of the fixture would add their 710 line of -2000 to both results. Tables with
    // one column and no rows silence that part and leave the expenses alone under test.
    folder.put(u"kist_127", {col::org_id}, {});
    folder.put(u"kist_128", {col::org_id}, {});
    const ReferenceScope one({organisation(1, "Школа")}, 3);
    report_128("100");
    EXPECT_THAT(lines_of(obligations_summary(folder.context, one, {})), testing::IsEmpty());
    // Limits of 100 against 100.01 show as -0.01 on the total. The plan of 100 and the execution
    // of 50 agree and are printed only because the row is listed as a whole.
    report_128("100.01");
    EXPECT_EQ(lines_of(obligations_summary(folder.context, one, {}), with_pairs({col::kod}, obligation_pairs)),
              Lines{"Всего расходов|100|100|0|100|100.01|-0.01|50|50|0"});
}

// A chief administrator's 0503127 and its appendix, two chapters of it reporting the same codes.
struct RegionalAppendix : StarterContext {
    // The argument is the plan on the first line of 0503127 and decides where its plans are: "100"
    // puts them on the lines, "0" leaves only the flagged rows with a plan. It goes into the row
    // as text, so it must be a plain number without a separator.
    RegionalAppendix(const char* line_plan) {
        put(u"eco_cl", {col::eco_st, FlagColumn(u"s_plan"), FlagColumn(u"s_limit")}, {"211|T|F", "226|F|F"});
        const Columns codes{col::org_id, col::month_n, col::str_num, col::calc_mark, col::ved,
                            col::rasd,   col::cst,     col::vid,     col::eco_st};
        Columns of_127 = codes, of_appendix = codes;
        of_127.insert(of_127.end(), {col::plan, col::limit, col::fact});
        of_appendix.insert(of_appendix.end(), {col::c[7], col::c[8], col::c[9]});
        // Chapters 901 and 902 report the same codes, and the appendix has one line for them.
        // Summed, the limits are 90 + 10 = 100 and the execution 50 + 5 = 55. The flagged 4500000
        // with its -55 must stay out, or the execution would vanish.
        put(u"kras_127", of_127,
            {"1|3|200|F|901|0104|9900000110|121|211|" + std::string(line_plan) + "|90|50",
             "1|3|201|F|902|0104|9900000110|121|211|0|10|5", "1|3|199|T|901|0104|9900000110|121|211|110|0|0",
             "1|3|2000000|T||||||110|100|55", "1|3|4500000|T||||||0|0|-55"});
        // The line agrees with the two chapters taken together (100, 100, 55), and only the grand
        // total is a kopeck off in execution. That is why each variant of the fixture expects
        // exactly one line, the total.
        put(u"pril4", of_appendix,
            {"1|3|200|F|901|0104|9900000110|121|211|100|100|55", "1|3|199|T|901|0104|9900000110|121|211|110|0|0",
             "1|3|2000000|T||||||110|100|55.01"});
    }
};

TEST(RegionalAppendix, PlansOnTheLinesOrOnTheTotalsAreComparedWhereTheReportHasThem) {
    // The same expected line for "100" and "0" is the point of the test: the place of the plans
    // changes which rows are read, not the outcome. With "0" the 110 of the flagged section row
    // meets 110; keeping the line's 100 as well would give 210.
    const Columns shown = with_pairs({col::kod}, appendix_pairs);
    const ReferenceScope one({organisation(1, "Администрация")}, 3);
    // Plans on the lines: the totals of sections count on neither side, the two chapters are summed.
    EXPECT_EQ(lines_of(appendix_summary(RegionalAppendix("100").context, one), shown),
              (Lines{"Всего расходов|110|110|0|100|100|0|55|55.01|-0.01"}));
    // Plans on the totals only: the appendix's lines lose theirs, its flagged total of the section counts.
    EXPECT_EQ(lines_of(appendix_summary(RegionalAppendix("0").context, one), shown),
              (Lines{"Всего расходов|110|110|0|100|100|0|55|55.01|-0.01"}));
    // The unnamed fixture lives until the end of the full expression, so its context is still
    // valid while the result is turned into lines.
    EXPECT_EQ(lines_of(appendix_summary(RegionalAppendix("0").context, one), {col::calc_mark}), Lines{"T"});
    // Here the difference is moved from the total to a line: limits of 100.01 against 90 + 10. The
    // row without codes is not flagged as a total, and its amounts equal the total of 0503127, so
    // the breakdown shows the code alone.
    RegionalAppendix on_lines("100");
    on_lines.put(u"pril4",
                 {col::org_id, col::month_n, col::calc_mark, col::rasd, col::cst, col::vid, col::eco_st, col::c[7],
                  col::c[8], col::c[9]},
                 {"1|3|F|0104|9900000110|121|211|100|100.01|55", "1|3|F|||||110|100|55"});
    EXPECT_EQ(
        lines_of(appendix_by_organisation(on_lines.context, one), with_pairs({col::org_id, col::kod}, appendix_pairs)),
        (Lines{"1|0104 9900000110 121 211|100|100|0|100|100.01|-0.01|55|55|0"}));
    EXPECT_EQ(lines_of(appendix_by_organisation(on_lines.context, one), {col::calc_mark}), Lines{"F"});
}

// The total of the expenses has no code: it comes before the lines that it sums, as the forms have it.
TEST(RegionalAppendix, TheTotalComesBeforeTheCodes) {
    // The line and the total are both off, in opposite directions, so both have to be listed and
    // their order becomes visible. 55 less 54.99 gives 0.01 and 55 less 55.01 gives -0.01.
    RegionalAppendix folder("100");
    folder.put(u"pril4",
               {col::org_id, col::month_n, col::calc_mark, col::rasd, col::cst, col::vid, col::eco_st, col::c[7],
                col::c[8], col::c[9]},
               {"1|3|F|0104|9900000110|121|211|100|100|54.99", "1|3|T|||||110|100|55.01"});
    EXPECT_EQ(lines_of(appendix_summary(folder.context, ReferenceScope({organisation(1, "Администрация")}, 3)),
                       {col::kod, col::fact, col::c[9], cfact}),
              (Lines{"Всего расходов|55|55.01|-0.01", "0104 9900000110 121 211|55|54.99|0.01"}));
}

// Without the appendix of the month there is nothing to compare: the check says so rather than listing every code
// of 0503127, and tells a local budget's administrator that the appendix is a region's.
TEST(RegionalAppendix, WithoutTheAppendixTheCheckSaysWhy) {
    const ReferenceScope one({organisation(1, "Администрация")}, 3);
    // The fixture has rows for March only, so April is a month in which the appendix has not been
    // filled in.
    const ReferenceScope other_month({organisation(1, "Администрация")}, 4);
    RegionalAppendix folder("100");
    // The reference leads into the folder's own context, so each change of the settings is seen by
    // the next comparison.
    Settings& settings = folder.context.settings;
    settings.qmembase.orgtyp_bas = int(OrganisationType::chief_administrator);
    // The first element is spelled out as a pair because the type of the list is deduced from it;
    // the second, in bare braces, is then converted to the same type. For the region the hint must
    // be absent, for the district present.
    for (const auto& [level, regional_hint] :
         {std::pair{BudgetLevel::region, false}, {BudgetLevel::municipal_district, true}}) {
        // The budget kind is taken from the type and the level through budget_kind rather than
        // written as a number, so the test holds if the numbering of the kinds changes.
        settings.qmembase.vidbud_bas = budget_kind(OrganisationType::chief_administrator, level);
        // The matcher has an explicit type because both branches of the conditional below need a
        // common one: Not(hint) converts to Matcher<std::string>, while two different matcher
        // templates would not compile there.
        const testing::Matcher<std::string> hint = testing::HasSubstr("областного бюджета");
        const auto told = testing::AllOf(testing::HasSubstr("Приложение 7 за месяц не заполнено"),
                                         regional_hint ? hint : testing::Not(hint));
        // The summary and the breakdown are separate entry points, and each must refuse by itself.
        // The message is matched in parts, so its other wording may change freely.
        EXPECT_THAT([&] { appendix_summary(folder.context, other_month); }, testing::ThrowsMessage<Error>(told));
        EXPECT_THAT([&] { appendix_by_organisation(folder.context, other_month); },
                    testing::ThrowsMessage<Error>(told));
    }
    // The month that has it is compared as ever.
    EXPECT_EQ(appendix_summary(folder.context, one).size(), 1u);
}

// The closing certificates of two organisations: the first's read in groups, the second's from the accounting
// program, whose rows in groups must then stay out.
struct ClosingCertificates : StarterContext {
    // Each row gives an article and its sections written side by side: the article is the last
    // three digits of the account. So 120 with "13" puts account 140110120 into sections 1 and 3,
    // and 211 goes to section 2. The section saved in a row, 0 for 140110120, does not decide
    // this.
    ClosingCertificates() {
        put(u"tspgs", {TextColumn(u"st"), col::rasdel}, {"211|2", "130|1", "120|13"});
        const Columns closing{col::org_id, col::month_n,   col::rasds, col::rasdel, col::chet,
                              col::kod,    col::calc_mark, col::c[2],  col::c[3],   col::c[4],
                              col::c[5],   col::c[6],      col::c[7],  col::c[8],   col::c[9]};
        // Besides the rows that count, there are rows that must not: article 999, which tspgs does
        // not list, a row of zeros, a flagged row of 9, a row whose rasds is 2, and organisation
        // 2's 999, since that organisation has rows in the other table.
        put(u"kgr_110", closing,
            {"1|3|1|2|140120211|K|F|100|0|0|100|100|0|0|0", "1|3|1|0|140110120|L|F|0|70|70|0|0|70|0|0",
             "1|3|1|1|140110130|L|F|0|30|30|0|0|29.99|0|0", "1|3|1|2|140230211|K|F|50|0|0|50|0|0|50|0",
             "1|3|1|2|140120999|K|F|5|0|0|0|0|0|0|0", "1|3|1|2|140120211|K|F|0|0|0|0|0|0|0|0",
             "1|3|1|2|140120211|K|T|9|0|0|0|0|0|0|0", "1|3|2|2|140120211|K|F|9|0|0|0|0|0|0|0",
             "2|3|1|2|140120211|K|F|999|0|0|0|0|0|0|0"});
        // With this row organisation 2 adds 10 to account 140120211, and the expected total is 100
        // + 10 = 110. Had its grouped row been read as well, the sum would be 1109.
        put(u"klik_110", closing, {"2|3|1|2|140120211|K|F|10|0|0|10|10|0|0|0"});
    }
    ReferenceSituation situation{.kind = u"БД"_s, .type = OrganisationType::chief_administrator};
};

// Within a section each account comes first as a subtotal with no code and then by its codes;
// "Итого" closes the section and "Всего", section 9, the certificate. The latter adds the
// sections, so 140110120 counts twice there: 100 from section 1 and 70 from section 3 make 170.
TEST(ClosingTotals, SectionsFollowTheKosguAccountsAreTotalledAndEachRowIsTestedByItsRule) {
    ClosingCertificates folder;
    const Columns shown{col::rasdel, col::chet, col::kod,  col::c[2], col::c[3], col::c[4],
                        col::c[5],   col::c[6], col::c[7], col::c[8], col::c[9], failed_rules};
    // The kopeck missing from 140110130, 29.99 against 30, fails rule 2 on the detail row and on
    // the account, and rule 4 on the totals of section 1 and of the certificate. Section 3 does
    // not contain that account and stays at 0.
    EXPECT_EQ(lines_of(with_closing_rules(closing_totals(folder.context, folder.situation, two_organisations(), false)),
                       shown),
              (Lines{"1|140110120||0|70|70|0|0|70|0|0|0", "1|140110120|L|0|70|70|0|0|70|0|0|0",
                     "1|140110130||0|30|30|0|0|29.99|0|0|2", "1|140110130|L|0|30|30|0|0|29.99|0|0|2",
                     "1||Итого|0|100|100|0|0|99.99|0|0|4", "2|140120211||110|0|0|110|110|0|0|0|0",
                     "2|140120211|K|110|0|0|110|110|0|0|0|0", "2|140230211||50|0|0|50|0|0|50|0|0",
                     "2|140230211|K|50|0|0|50|0|0|50|0|0", "2||Итого|160|0|0|160|110|0|50|0|0",
                     "3|140110120||0|70|70|0|0|70|0|0|0", "3|140110120|L|0|70|70|0|0|70|0|0|0",
                     "3||Итого|0|70|70|0|0|70|0|0|0", "9||Всего|160|170|170|160|110|169.99|50|0|4"}));
    // The key is section, account and code written together without separators: 2, 140120211 and
    // K. With the last argument true the 110 of the summary splits into 100 and 10 again.
    const Table by_organisation = closing_totals(folder.context, folder.situation, two_organisations(), true);
    EXPECT_EQ(lines_of(by_organisation.filter([](ConstRow row) { return closing_totals_key(row) == u"2140120211K"; }),
                       {col::org_id, col::c[2], col::c[6]}),
              (Lines{"1|100|100", "2|10|10"}));
    // The financial body's own certificate adds rows of its own, which stay apart from those of the certificate.
    const Columns closing{col::org_id, col::month_n,   col::rasds, col::rasdel, col::chet,
                          col::kod,    col::calc_mark, col::c[2],  col::c[3],   col::c[4],
                          col::c[5],   col::c[6],      col::c[7],  col::c[8],   col::c[9]};
    folder.put(u"kfo_110", closing, {"1|3|1|2|140120211|K|F|1|0|0|1|1|0|0|0"});
    // The body's own INN equals the INN of the organisation in the scope. The case thus has the
    // financial body looking at its own certificate, as the rows of kfo_110 are expected in the
    // result.
    const ReferenceSituation financial_body{.kind = u"БД"_s,
                                            .type = OrganisationType::financial_body,
                                            .budget_kind = 2,
                                            .own_inn = u"9801000001"_s,
                                            .budget_code = u"9801"_s};
    const Table own = closing_totals(folder.context, financial_body,
                                     ReferenceScope({organisation(1, "Финансовый орган", u"9801000001"_s)}, 3), false);
    // The subtotal joins both origins, 100 + 1 = 101, while the two rows with code K stay separate
    // instead of merging into one of 101. The filter looks at the first nine characters of the
    // account only.
    EXPECT_EQ(lines_of(own.filter([](ConstRow row) { return slice(row[col::chet], 1, 9) == u"140120211"; }),
                       {col::kod, col::c[2]}),
              (Lines{"|101", "K|100", "K|1"}));
    // Without a single article no row could be given a section. An empty result would look like a
    // certificate with nothing in it, so an error that names the table is expected instead.
    folder.put(u"tspgs", {TextColumn(u"st")}, {});
    EXPECT_THAT(error_of([&] { closing_totals(folder.context, folder.situation, two_organisations(), false); }),
                testing::HasSubstr("tspgs"));
}

// Each kind of row is tested by its own rules, and the numbers of the rules it fails are written side by side.
TEST(ClosingTotals, EachKindOfRowIsTestedByItsRulesAndTheFailedOnesAreNumberedInOrder) {
    // The rows are built directly, without a folder, so the rules are tested apart from the
    // reading and the totalling. The field order has to match the order of the values: section,
    // account, code, then columns 2 to 9.
    Fields fields{integer_field(col::rasdel), text_field(col::chet, 9), text_field(col::kod, 20)};
    for (int number = 2; number <= 9; ++number) fields.push_back(amount_field(col::c[number]));
    const Table rows = table_of(fields, {
                                            // a detail row closed to 040100000 in full
                                            "2|140120211|K|100|0|0|100|100|0|0|0",
                                            // closed a kopeck short: its balance and its result differ
                                            "2|140120211|K|100|0|0|99.99|99.99|0|0|0",
                                            // an account of past years is held to columns 8 and 9 only
                                            "2|140230211||50|0|0|50|0|0|49.99|0",
                                            // a section's total, to columns 6 and 8 together
                                            "2||Итого|160|0|0|160.01|110|0|50.01|0",
                                            "9||Всего|160|170|170|160|110|170|50|0",
                                        });
    // A result is a number whose digits are the failed rules in ascending order, and 0 means that
    // all held. The section total gives 14: 160 against 160.01 fails rule 1, and 110 + 50.01 =
    // 160.01 against 160 fails rule 4.
    EXPECT_EQ(lines_of(with_closing_rules(rows), {col::chet, failed_rules}),
              (Lines{"140120211|0", "140120211|12", "140230211|3", "|14", "|0"}));
}

// Subventions received by two organisations under one chapter, with their settlements in 0503125.
struct TargetedTransfers : StarterContext {
    TargetedTransfers() {
        // The condition is stored as text and worked out for each settlement. Counting from 1,
        // three characters from the second on are 201 in 120111000 and 401 in 140110000, so only
        // the former passes as monetary.
        put(u"templ25", {col::str_num, TextColumn(u"v_chet")}, {"530|subs(korrch,2,3)='201'"});
        // The codes of the two organisations begin with 901 and 902 although both rows belong to
        // chapter 901. They can meet only when the first three characters become 000, after which
        // the receipts are 1000 + 500. The flagged 1500 would double them.
        put(u"k1_324",
            {col::org_id, col::month_n, col::calc_mark, col::ved, col::kod, col::c[5], col::c[7], col::c[10]},
            {"1|3|F|901|90120235118050000151|300|1000|0", "2|3|F|901|90220235118050000151|0|500|0",
             "1|3|F|901|90111935118050000151|40|0|40", "1|3|T|901||340|1500|40"});
        // The row of 300 has a code ending in 150 and still meets the 0503324 code ending in 151.
        // The two rows of 40 supply two different pairs, since one pair would otherwise show 80.
        // The marked 777 and 5 must not appear in any sum or line.
        put(u"m_125",
            {col::org_id, col::month_n, col::calc_mark, TextColumn(u"f_chet"), TextColumn(u"kod_ppp"), col::kod,
             TextColumn(u"korrch"), col::c[6], col::c[7]},
            {"1|3|F|120551561|901|90120235118050000151|120111000|0|1000",
             "2|3|F|120551561|901|90220235118050000151|120111000|0|499.99",
             "1|3|F|120551000|901|90120235118050000150|140110000|0|300",
             "1|3|F|120551660|901|90111935118050000151|140110000|40|0",
             "1|3|F|130305000|901|90111935118050000151|120111000|40|0",
             "1|3|F|120551561|901|90120235118050000151|140110000|0|777",  // not a monetary settlement
             "1|3|F|120551561|901|90120245160050000151|120111000|0|5"});  // no 0503324 of that code
    }
};

TEST(TargetedTransfers, TheBalanceReceiptsAndReturnsOf0503324MeetTheSettlementsByChapterAndCode) {
    TargetedTransfers folder;
    const Columns shown = with_pairs({col::ved, col::kod}, transfer_pairs);
    Columns marked = shown;
    marked.push_back(exceeds);
    // Unlike the comparison of obligations, this one lists agreeing codes too, with zero
    // deviations. The mark at the end is 1 only for the second code, where 1500 exceeds 1499.99.
    EXPECT_EQ(lines_of(transfers_summary(folder.context, two_organisations()), marked),
              (Lines{"901|00011935118050000151|40|40|0|0|0|0|40|40|0|0",
                     "901|00020235118050000151|300|300|0|1500|1499.99|0.01|0|0|0|1"}));
    Columns by_organisation = marked;
    by_organisation.insert(by_organisation.begin(), col::org_id);
    // The key is the chapter followed by the code, so 901 stands in front of the 000 that has
    // replaced the chapter inside the code. The breakdown places the kopeck: organisation 1 agrees
    // at 1000, organisation 2 has 500 against 499.99.
    EXPECT_EQ(lines_of(transfers_by_organisation(folder.context, two_organisations()).filter([](ConstRow row) {
                  return transfers_key(row) == u"90100020235118050000151";
              }),
                       by_organisation),
              (Lines{"1|901|00020235118050000151|300|300|0|1000|1000|0|0|0|0|0",
                     "2|901|00020235118050000151|0|0|0|500|499.99|0.01|0|0|0|1"}));
    folder.put(u"templ25", {col::str_num, TextColumn(u"v_chet")}, {"530|"});
    EXPECT_THAT(error_of([&] { transfers_summary(folder.context, two_organisations()); }),
                testing::HasSubstr("строки 530"));
}

// An amount of 0503324 that 0503125 lacks is a deviation whole and is marked, as any excess of 0503324 is; a
// 0503324 short of its settlements shows the deviation unmarked; a settlement without a 0503324 amount is not listed.
TEST(TargetedTransfers, OnlyAnExcessOf0503324IsMarkedAndOnlyItsCodesAreListed) {
    // Three codes cover the three cases: 50 against 60 gives -10 without a mark, 100 against
    // nothing gives 100 with a mark, and the settlement of 25 for 20235930 gives no line at all.
    TargetedTransfers folder;
    folder.put(u"k1_324",
               {col::org_id, col::month_n, col::calc_mark, col::ved, col::kod, col::c[5], col::c[7], col::c[10]},
               {"1|3|F|901|90120235118050000151|0|50|0", "1|3|F|901|90120235120050000151|100|0|0"});
    folder.put(u"m_125",
               {col::org_id, col::month_n, col::calc_mark, TextColumn(u"f_chet"), TextColumn(u"kod_ppp"), col::kod,
                TextColumn(u"korrch"), col::c[6], col::c[7]},
               {"1|3|F|120551561|901|90120235118050000151|120111000|0|60",
                "1|3|F|120551561|901|90120235930050000151|120111000|0|25"});
    Columns marked = with_pairs({col::kod}, transfer_pairs);
    marked.push_back(exceeds);
    EXPECT_EQ(lines_of(transfers_summary(folder.context, two_organisations()), marked),
              (Lines{"00020235118050000151|0|0|0|50|60|-10|0|0|0|0", "00020235120050000151|100|0|100|0|0|0|0|0|0|1"}));
}

using col387::c4, col387::c5, col387::f4, col387::f5, col387::ctr;

// A scheme of 0503387 with a line of wages, its total, and a line of subsidies whose article is federal; two
// organisations' 0503127 and 0503387.
struct ReferenceLines : StarterContext {
    explicit ReferenceLines(bool from_appropriations = true, const std::string& wages_mask = "9999") {
        context.settings.qmembase.orgtyp_bas = int(OrganisationType::chief_administrator);
        context.settings.qmembase.vidbud_bas = 1;
        const std::string plan = from_appropriations ? "T" : "F";
        put(u"templ487",
            {TextColumn(u"rasdel"), col::str_num, ctr, TextColumn(u"rasd0"), TextColumn(u"vid0"), col::k_name,
             col::znak, col::calc_mark, FlagColumn(u"rasch"), TextColumn(u"vid"), col::cst, TextColumn(u"stat1"),
             TextColumn(u"mask2"), TextColumn(u"mask5"), col::itog[0], FlagColumn(u"voc_las")},
            {"2|10|01000|||Оплата труда, всего|=|T|T||||9999|9999|0|" + plan,
             "2|11|01010|0100|120|работников органов|||T|121,122|||" + wages_mask + "|9999|10|" + plan,
             "2|12|01020||110|казенных учреждений|||T|111||5|9999|9999|10|" + plan,
             "2|20|02000||600|Субсидии|||T|611|0100000590||9999|9999|0|" + plan});
        put(u"statya", {col::cst, FlagColumn(u"voc_fed")}, {"0100000590|T", "9900000110|F"});
        // For 01010 the kinds 121 and 122 give 100 + 20 + 10 = 130 of appropriations or 80 + 20 +
        // 10 = 110 of limits. Execution takes both of its columns, so the 5 beside a zero fact
        // counts: 60 + 5 + 10 = 75. The flagged 999 stays out.
        put(u"kras_127",
            {col::org_id, col::month_n, col::calc_mark, col::rasd, col::cst, col::vid, col::plan, col::limit,
             col::k_fact, col::fact},
            {"1|3|F|0104|9900000110|121|100|80|0|60", "1|3|F|0104|9900000110|122|20|20|5|0",
             "1|3|F|0702|0100000590|611|50|50|0|50", "1|3|T|0104|9900000110|121|999|999|0|999",
             "1|3|F|0104|9900000110|111|7|7|0|7", "2|3|F|0104|9900000110|121|10|10|0|10"});
        // The saved figures agree with the report for appropriations, 120 and 65 for organisation
        // 1 and 10 and 10 for organisation 2. The total 01000 is saved as a flagged row of its
        // own, and 02000 has no saved row.
        put(u"k_387m", {col::org_id, col::month_n, col::calc_mark, col::str_num, ctr, c4, f4, c5, f5},
            {"1|3|F|11|01010|120|0|65|0", "1|3|T|10|01000|120|0|65|0", "2|3|F|11|01010|10|0|10|0",
             "2|3|T|10|01000|10|0|10|0"});
    }
    ReferenceSource source{u"kras_127"_s};
};

// The code is put together from the scheme: 000, the section or 0000, ten zeros, and the kind, so
// 0100 and 120 give 00001000000000000120. The 7 of kind 111 reaches no line here; 01000 is 130,
// not 137.
TEST(ReferenceLines, TheLinesOfTheSchemeAreWorkedOutFromTheReportAndMeetTheSavedTable) {
    const Columns shown{ctr, col::kod, c4, f4, c5, f5, IntColumn(u"pr")};
    ReferenceLines folder;
    // Each organisation's total counts; the line of a federal article that the table lacks expects its federal part.
    EXPECT_EQ(lines_of(reference_lines_summary(folder.context, two_organisations(), folder.source), shown),
              (Lines{"01000|00000000000000000000|130|130|75|75|0", "01010|00001000000000000120|130|130|75|75|0",
                     "02000|00000000000000000600|50|50|50|50|0"}));
    Columns by_organisation = shown;
    by_organisation.insert(by_organisation.begin(), col::org_id);
    // The parts have to add up to the line of the summary: 120 + 10 = 130 and 65 + 10 = 75.
    EXPECT_EQ(lines_of(reference_line_by_organisation(folder.context, two_organisations(), folder.source, u"01010"_s),
                       by_organisation),
              (Lines{"2|01010|00001000000000000120|10|10|10|10|0", "1|01010|00001000000000000120|120|120|65|65|0"}));
}

TEST(ReferenceLines, AMaskClearsAnAmountOnBothSidesAndATotalHasNoBreakdownOfItsOwn) {
    const Columns shown{ctr, c4, f4, c5, f5, IntColumn(u"pr")};
    // The x clears the worked-out 130 and the saved 130 alike, so a plan that is not reported
    // cannot become a deviation. The execution has its own mask and stays at 75.
    ReferenceLines folder(true, "x999");  // the plan of the wages is not reported
    EXPECT_EQ(
        lines_of(reference_lines_summary(folder.context, two_organisations(), folder.source).filter([](ConstRow row) {
            return row[ctr] == u"01010";
        }),
                 shown),
        Lines{"01010|0|0|75|75|0"});
    EXPECT_EQ(lines_of(reference_line_by_organisation(folder.context, two_organisations(), folder.source, u"01010"_s),
                       {col::org_id, c4, f4, c5, f5}),
              (Lines{"2|0|0|10|10", "1|0|0|65|65"}));
    // The total names no codes, and its saved rows count only where a row of the same line adds into them.
    EXPECT_THAT(
        lines_of(reference_line_by_organisation(folder.context, two_organisations(), folder.source, u"01000"_s)),
        testing::IsEmpty());
}

TEST(ReferenceLines, OnePlanRuleHoldsOnBothLevelsAndAKopeckShowsOnBoth) {
    // With limits as the plan, the expected 110 comes from 80 + 20 + 10. If one level used the
    // limits and the other the appropriations, organisation 1 would show 120 against its saved 100
    // in the breakdown while the summary agreed.
    ReferenceLines folder(false);  // the plan is the limits
    folder.put(u"k_387m", {col::org_id, col::month_n, col::calc_mark, col::str_num, ctr, c4, f4, c5, f5},
               {"1|3|F|11|01010|100|0|65|0", "2|3|F|11|01010|10|0|10.01|0"});
    const Columns shown{ctr, c4, f4, c5, f5, IntColumn(u"pr")};
    EXPECT_EQ(
        lines_of(reference_lines_summary(folder.context, two_organisations(), folder.source).filter([](ConstRow row) {
            return row[ctr] == u"01010";
        }),
                 shown),
        Lines{"01010|110|110|75|75.01|1"});
    // The kopeck belongs to organisation 2, saved as 10.01 against 10, and only its line ends in
    // 1. In the summary the same kopeck appears as 75 against 75.01.
    Columns by_organisation = shown;
    by_organisation.insert(by_organisation.begin(), col::org_id);
    EXPECT_EQ(lines_of(reference_line_by_organisation(folder.context, two_organisations(), folder.source, u"01010"_s),
                       by_organisation),
              (Lines{"2|01010|10|10|10|10.01|1", "1|01010|100|100|65|65|0"}));
    // An organisation without the first form is not broken down, whatever its table holds.
    folder.put(u"kras_127",
               {col::org_id, col::month_n, col::calc_mark, col::rasd, col::cst, col::vid, col::plan, col::limit,
                col::k_fact, col::fact},
               {"1|3|F|0104|9900000110|121|100|80|0|60"});
    // Organisation 2 still has saved figures but no rows in 0503127, so it has no line.
    // Organisation 1 is left with kind 121 alone, and its 80 and 60 now miss the saved 100 and 65.
    EXPECT_EQ(lines_of(reference_line_by_organisation(folder.context, two_organisations(), folder.source, u"01010"_s),
                       by_organisation),
              Lines{"1|01010|80|100|60|65|1"});
}

// The financial body's 0503124: its plan is column 4, and a line without execution in column 5 has it in 6 and 7.
TEST(ReferenceLines, TheFinancialBodysReportTakesItsExecutionFromItsPartsWhereColumnFiveHasNone) {
    ReferenceLines folder;
    // The first row has no execution of its own, so its parts are added: 30 + 20.01 = 50.01. The
    // second has 5 and keeps it, without its parts of 7 and 7. Together they make 55.01, which
    // misses the saved 65 of organisation 1.
    folder.put(u"mras_124",
               {col::org_id, col::month_n, col::calc_mark, col::rasd, col::cst, col::vid, c4, c5, AmountColumn(u"c6"),
                AmountColumn(u"c7")},
               {"1|3|F|0104|9900000110|121|100|0|30|20.01", "1|3|F|0104|9900000110|122|20|5|7|7"});
    EXPECT_EQ(lines_of(reference_lines_summary(folder.context, ReferenceScope({organisation(1, "Финорган")}, 3),
                                               {u"mras_124"_s}),
                       {ctr, c4, f4, c5, f5, IntColumn(u"pr")}),
              (Lines{"01000|120|120|55.01|65|1", "01010|120|120|55.01|65|1"}));
}

// A total saved twice by one organisation counts once, by its first row: the second, a kopeck apart, is left out.
TEST(ReferenceLines, ATotalSavedTwiceCountsByItsFirstRow) {
    ReferenceLines folder;
    // The expected 130 is 120 + 10. Adding both saved rows would give 250.01, and taking the later
    // one 130.01, which would report a deviation.
    folder.put(u"k_387m", {col::org_id, col::month_n, col::calc_mark, col::str_num, ctr, c4, f4, c5, f5},
               {"1|3|F|11|01010|120|0|65|0", "1|3|T|10|01000|120|0|65|0", "1|3|T|10|01000|120.01|0|65|0",
                "2|3|F|11|01010|10|0|10|0", "2|3|T|10|01000|10|0|10|0"});
    EXPECT_EQ(
        lines_of(reference_lines_summary(folder.context, two_organisations(), folder.source).filter([](ConstRow row) {
            return row[ctr] == u"01000";
        }),
                 {ctr, c4, f4, c5, f5, IntColumn(u"pr")}),
        Lines{"01000|130|130|75|75|0"});
}

// A line that the scheme subtracts from another, and a line "not less than" what adds into it.
TEST(ReferenceLines, ASubtractedLineLeavesItsPartsAndALineNotLessThanItsPartsKeepsWhatIsMore) {
    ReferenceLines folder;
    folder.put(u"templ487",
               {TextColumn(u"rasdel"), col::str_num, ctr, col::k_name, col::znak, col::calc_mark, FlagColumn(u"rasch"),
                TextColumn(u"vid"), TextColumn(u"mask2"), col::itog[0], FlagColumn(u"voc_las")},
               {"2|10|01000|Оплата труда, всего|=|T|T||9999|0|T", "2|11|01010|в том числе|||T|121|9999|10|T",
                "2|12|01020|из них вычитается|||T|122|9999|-11|T", "2|20|02000|Субсидии, не менее|>=||T|611|9999|0|T",
                "2|21|02010|из них|||T|612|9999|20|T"});
    folder.put(u"kras_127",
               {col::org_id, col::month_n, col::calc_mark, col::rasd, col::cst, col::vid, col::plan, col::limit,
                col::k_fact, col::fact},
               {"1|3|F|0104|9900000110|121|100|100|0|60", "1|3|F|0104|9900000110|122|30|30|0|10",
                "1|3|F|0702|0100000590|611|50|50|0|50", "1|3|F|0702|0100000590|612|70|70|0|20"});
    // Without saved rows the second and fourth figures are zero and only the worked-out ones are
    // under test. This scheme names no article for 02000, so no federal part is expected for it
    // either.
    folder.put(u"k_387m", {col::org_id, col::month_n, col::calc_mark, col::str_num, ctr, c4, f4, c5, f5}, {});
    // 01010 loses what 01020 takes from it, and the total adds what is left; 02000's plan is less than its part's
    // and takes it, its execution is more and stays.
    EXPECT_EQ(
        lines_of(reference_lines_summary(folder.context, ReferenceScope({organisation(1, "Школа")}, 3), folder.source),
                 {ctr, c4, f4, c5, f5}),
        (Lines{"01000|70|0|50|0", "01010|70|0|50|0", "01020|30|0|10|0", "02000|70|0|50|0", "02010|70|0|20|0"}));
}

}  // namespace
}  // namespace zelmina

#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "support/december.h"

namespace zelmina {
namespace {

// The demo's district in December, every form saved as the accounting program leaves it, and its reference tables
// 0503387 calculated from its reports.
class DemoBudgetReferences : public testing::Test {
protected:
    // The district is built once for the whole suite, as every form has to be saved and
    // calculated. The reports come first, because 0503387 is calculated from them; the copy of the
    // tables is taken last, when everything is in place.
    static void SetUpTestSuite() {
        chief_ = new DemoContext;
        chief_->context.settings.qmembase.month_bas = 12;
        save_december_of(chief_->context);
        for (const demo::Organisation& organisation : demo::organisations) {
            const auto report = make_report(chief_->context, chief_->context.forms().at(u"0503387"_s),
                                            {organisation.id, 12, Caller::batch});
            report->load();
            ASSERT_TRUE(report->calculate().done);
            ASSERT_TRUE(report->save_click().done);
        }
        // These are the tables that the tests change. A test that plants a kopeck in another table
        // has to add it here, or the change would stay for the tests after it.
        for (const QString& table : {u"kras_127"_s, u"kras_128"_s, u"kgr_110"_s, u"k1_324"_s})
            december_[table] = chief_->folder().read(table, {.month = 12});
    }
    static void TearDownTestSuite() { delete chief_; }

    static const Context& context() { return chief_->context; }
    static ReferenceScope district() { return ReferenceScope(Organisations(chief_->folder(), {1, 2, 3, 4}).all(), 12); }
    // Adds a kopeck to the first detail row of the organisation's table that passes, for as long as the test runs.
    static void plant(QStringView table, const AmountColumn& column, const RowTest& where,
                      int org_id = demo::school.id) {
        // The same selection serves the reading and the replacing, so exactly the organisation's
        // December rows are written back and those of other organisations are left alone.
        const Selection saved{.organisations = {{org_id}}, .month = 12};
        Table rows = chief_->folder().read(table, saved);
        auto row = rows.find([&](ConstRow each) { return !each[col::calc_mark] && where(each); });
        // A fatal assertion leaves only this function, not the test that called it: the test goes
        // on with unchanged tables and its later expectations fail as well. The table's name in
        // the message shows where no row passed.
        ASSERT_TRUE(row) << table.toString().toStdString();
        (*row)[column] += 0.01_dec;
        chief_->folder().transact([&](Transaction& change) { change.replace(table, saved, rows); });
    }
    // Each test plants its kopeck in December's tables as they were saved.
    void TearDown() override {
        // All tables go back in one transaction, whether the test changed them or not, so the
        // tests do not depend on their order.
        chief_->folder().transact([&](Transaction& change) {
            for (const auto& [table, rows] : december_) change.replace(table, {.month = 12}, rows);
        });
    }
    static inline DemoContext* chief_ = nullptr;
    static inline std::map<QString, Table> december_;
};

const ReferenceSituation chief{.kind = u"БД"_s, .type = OrganisationType::chief_administrator};

TEST_F(DemoBudgetReferences, TheExecutionReportAgreesWithTheObligationsAndAKopeckIsFoundAtBothLevels) {
    const Columns shown = with_pairs({col::kod}, obligation_pairs);
    EXPECT_THAT(lines_of(obligations_summary(context(), district(), {}), shown), testing::IsEmpty());
    // Only a detail row receives the kopeck, since plant skips flagged ones. It lands in 0503128,
    // the second side of the pair, and so the deviation is negative.
    plant(u"kras_128", col::c[10], [](ConstRow row) { return row[col::c[10]] != 0; });
    // The lines carry the plans, so the code differs and the totals, which are compared as a whole, do not.
    EXPECT_EQ(lines_of(obligations_summary(context(), district(), {}), {col::rasdel, AmountColumn(u"cfact")}),
              Lines{"2|-0.01"});
    EXPECT_EQ(lines_of(obligations_by_organisation(context(), district(), {}), {col::org_id, AmountColumn(u"cfact")}),
              Lines{std::to_string(demo::school.id) + "|-0.01"});
}

TEST_F(DemoBudgetReferences, TheClosingCertificatesHoldTheirRulesAndAKopeckBreaksOneAtBothLevels) {
    // Both levels go through the same filter, and the organisation is part of the line: 0 in the
    // summary, where rows are joined, and the real id in the breakdown.
    const auto failing = [](const Table& rows) {
        return lines_of(with_closing_rules(rows).filter([](ConstRow row) { return row[failed_rules] != 0; }),
                        {col::org_id, col::rasdel, col::chet, col::kod, failed_rules});
    };
    // An empty certificate would have no failing rows either. The lower bound on the size makes
    // the next expectation mean something.
    ASSERT_GT(closing_totals(context(), chief, district(), false).size(), 20u);
    EXPECT_THAT(failing(closing_totals(context(), chief, district(), false)), testing::IsEmpty());
    plant(u"kgr_110", col::c[6], [](ConstRow row) { return row[col::rasds] == 1 && row[col::chet] == u"140120211"; });
    const Lines at_first = failing(closing_totals(context(), chief, district(), false));
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing
    // failed.
    ASSERT_FALSE(at_first.empty());
    // The row, its account, its section and the whole certificate no longer close.
    EXPECT_EQ(at_first.back(), "0|9||Всего|4");
    const std::string school = std::to_string(demo::school.id);
    // Equal counts are expected because one organisation holds the only broken row: each failing
    // line of the summary then has exactly one counterpart, and no other organisation adds any.
    const Lines at_second = failing(closing_totals(context(), chief, district(), true));
    EXPECT_THAT(at_second, testing::Each(testing::StartsWith(school + "|")));
    EXPECT_EQ(at_second.size(), at_first.size());
}

TEST_F(DemoBudgetReferences, TheTransfersAgreeWithTheSettlementsAndAKopeckIsFoundAtBothLevels) {
    const Columns shown = with_pairs({col::ved, col::kod}, transfer_pairs);
    // Agreeing codes are listed as well, so a filled district must give rows. The deviations then
    // have to be filtered out by any_deviation, where the obligations could simply be expected
    // empty.
    ASSERT_FALSE(transfers_summary(context(), district()).empty());
    EXPECT_THAT(lines_of(transfers_summary(context(), district()).filter([](ConstRow row) {
                    return any_deviation(row, transfer_pairs);
                })),
                testing::IsEmpty());
    // The kopeck goes to the administration instead of the default school, into a row that already
    // has an amount. It raises the 0503324 side, so the deviation is positive and carries the mark
    // of an excess.
    plant(
        u"k1_324", col::c[7], [](ConstRow row) { return row[col::c[7]] != 0; }, demo::administration.id);
    EXPECT_EQ(lines_of(transfers_summary(context(), district()).filter([](ConstRow row) {
                  return any_deviation(row, transfer_pairs);
              }),
                       {AmountColumn(u"c00"), exceeds}),
              Lines{"0.01|1"});
    EXPECT_EQ(lines_of(transfers_by_organisation(context(), district()).filter([](ConstRow row) {
                  return any_deviation(row, transfer_pairs);
              }),
                       {col::org_id, AmountColumn(u"c00")}),
              Lines{std::to_string(demo::administration.id) + "|0.01"});
}

TEST_F(DemoBudgetReferences, TheReferenceTablesAgreeWithTheirReportsAndAKopeckIsFoundAtBothLevels) {
    const ReferenceSource source{u"kras_127"_s};
    const auto differing = [](const Table& rows, const Columns& shown) {
        return lines_of(rows.filter(equals(IntColumn(u"pr"), 1)), shown);
    };
    const Table lines = reference_lines_summary(context(), district(), source);
    ASSERT_GT(lines.size(), 3u);
    EXPECT_THAT(differing(lines, {ctr, c4, f4, c5, f5}), testing::IsEmpty());
    plant(u"kras_127", col::fact, [](ConstRow row) { return row[col::vid] == u"111"; });
    EXPECT_EQ(differing(reference_lines_summary(context(), district(), source), {ctr}), Lines{"01020"});
    const Table by_organisation = reference_line_by_organisation(context(), district(), source, u"01020"_s);
    EXPECT_EQ(differing(by_organisation, {col::org_id}), Lines{std::to_string(demo::school.id)});
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

// The financial body's folder in December: its own 0503127, which its run reads together with the budget's books,
// holds the appropriations of every chapter, and the budget's 0503117 calculated from it takes each plan once.
TEST(DemoExecutionReports, TheBudgetsReportTakesEachMembersPlanOnce) {
    // This test has a folder of its own, opened in the role of the financial body, and does not
    // touch the district shared by the suite above.
    DemoContext finance(demo::Role::financial_body);
    finance.context.settings.qmembase.month_bas = 12;
    save_december_of(finance.context, std::array{demo::financial_body});
    const auto report =
        make_report(finance.context, finance.context.forms().at(u"0503117_r"_s), {demo::budget_id, 12, Caller::batch});
    report->load();
    ASSERT_TRUE(report->calculate().done);
    ASSERT_TRUE(report->save_click().done);

    const auto total_plan = [&](QStringView table, int org_id) {
        return finance.folder()
            .read(table, {.organisations = {{org_id}}, .month = 12})
            .first(col::plan, equals(col::str_num, 2000000));
    };
    // Two empty results would compare equal below, so a plan that exists and is above zero is
    // required first. A plan taken twice into the budget's report would then show as a doubled
    // total.
    const auto appropriated = total_plan(u"kras_127", demo::financial_body.id);
    ASSERT_TRUE(appropriated && *appropriated > 0);
    EXPECT_EQ(total_plan(u"mras_117", demo::budget_id), appropriated);
    // Code by code the expenses agree with the chief administrators' report; what the settlements' budgets report
    // in their own 0503117 has no 0503127 in this folder.
    const Table differing = execution_reports_compared(finance.context, 12).filter(equals(col::rasdel, 2));
    // Codes that begin with 92 are set aside before the comparison is expected to be empty; a
    // deviation under any other chapter still fails the test.
    EXPECT_THAT(lines_of(differing.filter([](ConstRow row) { return !row[col::kod].startsWith(u"92"); }),
                         with_pairs({col::kod}, execution_pairs)),
                testing::IsEmpty());
}

}  // namespace
}  // namespace zelmina
