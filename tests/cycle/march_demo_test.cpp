// March on the demo as each role's accountant makes it: the accounting program's March export copied from
// res/months/03 into res/, the report month set to March, «Расчет всех отчетов» for each organisation whose books the
// role keeps, then the quarter's controls.

#include <QDir>
#include <set>

#include "app/organisations.h"
#include "calc/debt_terms.h"
#include "calc/derived/reference_columns.h"
#include "control/chosen_control.h"
#include "control/control.h"
#include "control/references/balance_grouping.h"
#include "control/references/closing_totals.h"
#include "control/references/financial_result.h"
#include "control/references/obligation_decoding.h"
#include "control/references/reference_scope.h"
#include "control/references/targeted_transfers.h"
#include "control/result.h"
#include "delivery/demo/municipality.h"
#include "delivery/working_folder.h"
#include "reports/engine/batch.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "support/context.h"
#include "support/demo_month.h"
#include "support/findings.h"
#include "support/kopeck.h"
#include "support/made_demo.h"
#include "support/references.h"
#include "support/territory_quarter.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

constexpr int march = 3;

// The formulas' deviations of the quarter's МДК of one organisation ("label|deviation").
Lines deviations_of(const Context& context, int id) {
    Listed sink;
    const ControlRequest request{ControlPeriod::quarterly, Organisations(context.folder(), {id}).all(), id};
    return lines_of(mdkst(context, request, sink).rows.filter(is_deviation_row), {control_col::nfo, control_col::suma});
}

// A kopeck more (or, by -0.01, one less) in one line of a saved report of March.
void add_a_kopeck(YearFolder& folder, int id, QStringView table, const RowTest& line, const AmountColumn& column,
                  Decimal kopeck = 0.01_dec) {
    const Selection saved{.organisations = {{id}}, .month = march};
    Table rows = folder.read(table, saved);
    const auto found = rows.find(line);
    ASSERT_TRUE(found) << table.toString().toStdString();
    (*found)[column] += kopeck;
    folder.transact([&](Transaction& change) { change.replace(table, saved, rows); });
}

// Each kopeck in a line of March is found by exactly these deviations, and is taken away again.
struct MarchKopeck {
    QStringView table;
    RowTest line;
    AmountColumn column;
    Lines found;
};
void expect_each_kopeck_found(const Context& context, int id, const std::vector<MarchKopeck>& kopecks) {
    for (const MarchKopeck& kopeck : kopecks) {
        SCOPED_TRACE(kopeck.table.toString().toStdString() + " " + kopeck.column.name().toStdString());
        add_a_kopeck(context.folder(), id, kopeck.table, kopeck.line, kopeck.column);
        EXPECT_THAT(deviations_of(context, id), testing::UnorderedElementsAreArray(kopeck.found));
        add_a_kopeck(context.folder(), id, kopeck.table, kopeck.line, kopeck.column, -0.01_dec);
    }
}

RowTest detail(const AmountColumn& column) {
    return [column](ConstRow row) { return !row[col::calc_mark] && row[column] != 0; };
}

// The executed expenses of a saved 0503127: the sum of its lines of codes.
Decimal executed(const YearFolder& folder, int id, int month) {
    return folder.read(u"kras_127", {.organisations = {{id}}, .month = month})
        .filter(equals(col::calc_mark, false))
        .sum(col::fact);
}

// The checks of pairs of forms of March over organisations of the budget, the one of them chosen where it is alone.
ReferenceRun references_of_march(Context& context, const std::vector<Organisation>& scope) {
    const Organisation* chosen = scope.size() == 1 ? &scope.front() : nullptr;
    return ReferenceRun{context, situation_of(context, u"БД"_s, chosen, false), ReferenceScope(scope, march)};
}

// The demo's maker and the start-up run calculate the month that they are asked for, whatever month the settings
// report: March from March's export, three months of spending, less than the year's from December's.
TEST(MarchOnTheDemo, TheMonthAskedForIsCalculatedWhateverTheSettingsMonth) {
    TestContext<MadeDemo> chief{demo::Role::chief_administrator};
    ASSERT_EQ(chief.context.ReportMonth(), 12);
    const Organisation school = Organisations(chief.folder(), {demo::school.id}).all().front();
    chief.context.workplace.dfoxusf = month_postings_folder_in(chief.files.path(), march);
    ASSERT_TRUE(calculate_and_save_month(chief.context, school, march));
    chief.context.workplace.dfoxusf = chief.files.postings_path();
    ASSERT_TRUE(calculate_and_save_month(chief.context, school, 12));
    EXPECT_GT(executed(chief.folder(), school.id, march), 0);
    EXPECT_LT(executed(chief.folder(), school.id, march), executed(chief.folder(), school.id, 12));
}

// The chief administrator's accountant copies March's export into res/, sets the month, and calculates March for each
// member whose books the administration keeps, with its reference table 0503387 and its 0503164, which «Расчет всех
// отчетов» leaves to be calculated on their own; the quarter's МДК and «МДК с прошлым годом» then find nothing, and a
// kopeck more in the administration's obligations of March is found against its execution report.
TEST(MarchOnTheDemo, TheChiefAdministratorsMembersCalculateMarchAndPassTheirControls) {
    TestContext<MadeDemo> chief{demo::Role::chief_administrator};
    copy_the_months_export(chief.files.path(), march);
    chief.context.settings.qmembase.month_bas = march;
    const std::vector<int> members{demo::administration.id, demo::school.id, demo::library.id, demo::maintenance.id};
    for (const int id : members) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(calculate_and_save_month(chief.context, Organisations(chief.folder(), {id}).all().front(), march));
        calculate_and_save_form(chief.context, chief.dialogs, u"0503387", id, march);
        calculate_and_save_form(chief.context, chief.dialogs, u"0503164", id, march);
    }
    for (const int id : members) {
        SCOPED_TRACE(id);
        EXPECT_THAT(found_by(chief.context, mdkst, id), IsEmpty());
        EXPECT_THAT(found_by(chief.context, mdkprgod, id), IsEmpty());
    }
    // The debtors on the rent (205 21): what was received decreases the debt in money.
    const RowTest rent = [](ConstRow row) {
        return !row[col::calc_mark] && row[debt_col::dk] == u"д" && row[col::kod].trimmed() == u"120521000";
    };
    expect_each_kopeck_found(chief.context, demo::administration.id,
                             {{u"g_169", rent, debt_col::c7, {"169.4д|0.01"}},
                              {u"g_169", rent, debt_col::c77, {"169.1д|-0.01", "169.4д|-0.01"}}});
    add_a_kopeck(chief.folder(), demo::administration.id, u"kras_128", detail(col::c[4]), col::c[4]);
    EXPECT_THAT(found_by(chief.context, mdkst, demo::administration.id),
                testing::Contains(testing::AllOf(testing::HasSubstr("ф.128"), testing::HasSubstr("0.01"))));
}

// 0503110 closes the year, and «Расчет всех отчетов» makes it in December alone: in March «121-110» of the chief
// administrator's members holds the quarter's 0503121 against no closing at all, so that every code differs. Once
// 0503110 of March is calculated with its own «Расчет», each code's result is that of the closing, for the members
// together and for each alone, and 0503121 is what it was.
TEST(MarchOnTheDemo, TheChiefAdministratorsResultIsThatOfItsClosingOnceThatIsCalculated) {
    TestContext<MadeDemo> chief{demo::Role::chief_administrator};
    copy_the_months_export(chief.files.path(), march);
    Context& context = chief.context;
    context.settings.qmembase.month_bas = march;
    std::vector<Organisation> members;
    for (const int id : {demo::administration.id, demo::school.id, demo::library.id, demo::maintenance.id}) {
        members.push_back(Organisations(chief.folder(), {id}).all().front());
        ASSERT_TRUE(calculate_and_save_month(context, members.back(), march));
    }
    const auto run_on = [&](const std::vector<Organisation>& scope) { return references_of_march(context, scope); };
    const auto section_totals = [&](const std::vector<Organisation>& scope) {
        const ReferenceRun run = run_on(scope);
        const Table rows = financial_result_summary(
            financial_result_by_organisation(context, run.scope, result_forms(run.situation, run.scope)));
        return rows.filter(equals(col::calc_mark, true));
    };
    const auto is_121_110 = [](const QString& caption) { return caption == u"121-110"; };

    const Table before = section_totals(members);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_GT(before.sum(reference_col::b321), 0);
    EXPECT_EQ(before.sum(reference_col::b110), 0) << "no 0503110 of March";
    EXPECT_THAT(differing_references(run_on(members), is_121_110), testing::Not(IsEmpty()));

    for (const Organisation& member : members) {
        const auto closing =
            make_report(context, context.forms().at(u"0503110gr"_s), {member.id, march, Caller::batch});
        closing->load();
        closing->calculate().show(chief.dialogs);
        ASSERT_TRUE(closing->save_click().done);
    }
    EXPECT_THAT(chief.dialogs.messages, IsEmpty());
    const Table after = section_totals(members);
    ASSERT_EQ(after.size(), 2u);
    for (std::size_t at = 0; at < after.size(); ++at) {
        EXPECT_EQ(after[at][reference_col::b321], before[at][reference_col::b321]);
        EXPECT_EQ(after[at][reference_col::b110], after[at][reference_col::b321]);
    }
    EXPECT_THAT(differing_references(run_on(members), is_121_110), IsEmpty());
    for (const Organisation& member : members) {
        SCOPED_TRACE(member.org_name.toStdString());
        EXPECT_THAT(differing_references(run_on({member}), is_121_110), IsEmpty());
    }
}

// The district budget's March in the financial body's folder, once the administration's package of March is in: the
// financial body's own March calculated, then the budget's 0503117 and the forms of the quarter that sum its
// administrators', each with «Расчет» and «Сохранить». The financial body's МДК and «МДК с прошлым годом» of the
// quarter find nothing, nor does the administration's МДК on its package, nor the settlements' administrations', of
// which the financial body holds January and the year alone; a kopeck more in the financial body's obligations is found
// against its execution report.
TEST(MarchOnTheDemo, TheFinancialBodysQuarterPassesItsControls) {
    TestContext<MadeDemo> finance{demo::Role::financial_body};
    copy_the_months_export(finance.files.path(), march);
    Context& context = finance.context;
    context.settings.qmembase.month_bas = march;
    calculate_the_financial_bodys_month(context, finance.dialogs, march);
    EXPECT_THAT(found_by(context, mdkst, demo::financial_body.id), IsEmpty());
    EXPECT_THAT(found_by(context, mdkprgod, demo::financial_body.id), IsEmpty());
    EXPECT_THAT(found_by(context, mdkst, demo::administration.id), IsEmpty());
    EXPECT_THAT(found_by(context, mdkprgod, demo::administration.id), IsEmpty());
    EXPECT_THAT(found_by(context, mdkst, demo::budget_id), IsEmpty());
    EXPECT_THAT(found_by(context, mdkprgod, demo::budget_id), IsEmpty());
    for (const demo::Settlement& settlement : demo::settlements) {
        SCOPED_TRACE(settlement.administration_id);
        EXPECT_THAT(found_by(context, mdkst, settlement.administration_id), IsEmpty());
        EXPECT_THAT(found_by(context, mdkprgod, settlement.administration_id), IsEmpty());
    }
    std::vector<Organisation> of_budget;
    for (const Organisation& one : Organisations(finance.folder()).all()) {
        if (one.plat_mark.trimmed() == u"БД" && one.in_consolidation()) of_budget.push_back(one);
    }
    const ReferenceRun references{context, situation_of(context, u"БД"_s, nullptr, false),
                                  ReferenceScope(of_budget, march)};
    // «127-166» compares the attachment on the programmes, which is made for the year alone, and «169-769» last
    // year's institutions' debts, of which this folder has none.
    const std::set<QString> left_aside{u"127-166"_s, u"169-769"_s};
    // «169 по кодам БК» shows only the district's reserves for leave, which it compares from last year's side alone.
    EXPECT_THAT(differing_references(references, [&](const QString& caption) { return !left_aside.contains(caption); }),
                ElementsAre("169 по кодам БК: " + std::to_string(districts_leave_reserves().size())));

    // The sources of financing of the quarter: line 500 is the sum of lines 520, 620, 700 and 800 in the approved
    // appropriations (column 4) and in what was executed of the budget's obligations (6), which with what was sent to
    // the bank accounts (7) is what was executed in all (5).
    const auto line = [](int number) { return equals(col::str_num, number); };
    expect_each_kopeck_found(context, demo::financial_body.id,
                             {{u"mist_124", line(5200020), col::c[4], {"124.3|0.01"}},
                              {u"mist_124", line(5201100), col::c[6], {"124.4|0.01"}},
                              {u"mist_124", line(5000010), col::c[6], {"124.2|0.01", "124.4|-0.01"}}});
    add_a_kopeck(finance.folder(), demo::financial_body.id, u"kras_128", detail(col::c[4]), col::c[4]);
    EXPECT_THAT(found_by(context, mdkst, demo::financial_body.id),
                testing::Contains(testing::AllOf(testing::HasSubstr("ф.128"), testing::HasSubstr("0.01"))));
}

// The territory's March in the folder that consolidates its budgets, as its accountant makes it at «1 апреля»:
// «Расчет» and «Сохранить» of the three parts of 0503317, then of the cash flows 0503323, the information 0503364 and
// the reference table 0503387, from it and from the budgets' own. The district's reports of the quarter are those that
// its financial body made; the settlements' are what their books executed by the end of March: a quarter of the year's
// taxes and expenses, three months of the region's dotation, and the district's transfer whole, which it pays in
// advance in March. The rural settlement (size 1) received 1 187 500 / 4 = 296 875 of the income tax and 350 000 of the
// transfer, and paid 1 480 000 / 4 + 560 300 / 4 + 1 150 000 / 4 + 620 800 / 4 + 333 000 / 4 = 1 036 025; its
// incomes, 296 875 + 296 400 / 4 + 2 400 000 / 4 + 350 000 = 1 320 975, leave it 284 950. The urban one is twice its
// size. The district paid its settlements 350 000 + 700 000 = 1 050 000, which the territory's execution leaves out
// on both sides, as the certificates of their settlements (0503125) declare it; so does its reference table, from the
// amounts to be excluded that the district's 0503387 takes from its financial body's. The quarter's control of the
// territory passes, and a kopeck more in the rural settlement's executed incomes breaks its result and the information
// that sums the levels, by the kopeck.
TEST(MarchOnTheDemo, TheTerritorysQuarterSumsItsBudgetsAndPassesItsControl) {
    TestContext<MadeDemo> budgets{demo::Role::budgets};
    Context& context = budgets.context;
    context.settings.qmembase.month_bas = march;
    const int territory = demo::territory.id;
    ASSERT_NO_FATAL_FAILURE(save_territory_quarter(context, march));
    budgets.dialogs.messages.clear();

    // "code|consolidated executed|excluded|district|urban|rural"
    const Selection saved{.organisations = {{territory}}, .month = march};
    const Columns executed{col::kod, col::c[19], col::c[20], col::c[26], col::c[27], col::c[28]};
    const auto coded = [](const QString& code) {
        return [code](ConstRow row) { return row[col::kod].trimmed() == code; };
    };
    const Table incomes = context.folder().read(u"kdoh_317", saved);
    EXPECT_THAT(lines_of(incomes.filter(coded(u"00010102010010000110"_s)), {col::c[27], col::c[28]}),
                ElementsAre("593750|296875"));
    EXPECT_THAT(lines_of(incomes.filter([](ConstRow row) {
                    return !row[col::calc_mark] && row[col::kod].trimmed().mid(3, 8) == u"20240014";
                }),
                         executed),
                ElementsAre("00020240014100000150|0|350000|0|0|350000", "00020240014130000150|0|700000|0|700000|0"));
    EXPECT_THAT(lines_of(context.folder().read(u"kras_317", saved).filter(coded(u"00014030000000000540"_s)), executed),
                ElementsAre("00014030000000000540|0|1050000|1050000|0|0"));
    // "code|district|urban|rural|excluded|consolidated", approved then executed.
    using namespace col387;
    EXPECT_THAT(lines_of(context.folder().read(u"k_387", saved).filter(equals(ctr, u"03000"_s)),
                         {ctr, c19, c21, c23, c7, c5, c39, c41, c43, c27, c25}),
                ElementsAre("03000|1050000|0|0|1050000|0|1050000|0|0|1050000|0"));
    const auto result = [](ConstRow row) { return row[col::kod].trimmed() == u"00079000000000000000"; };
    EXPECT_THAT(lines_of(context.folder().read(u"kras_317", saved).filter(result), {col::c[27], col::c[28]}),
                ElementsAre("569900|284950"));
    // The settlements' accounts took in 1 320 975 and 2 641 950, the transfers among it, which the increase of the
    // balances leaves out at their levels; the decrease leaves out of the district's what it paid them.
    const Table sources = context.folder().read(u"kist_317", saved);
    EXPECT_THAT(
        lines_of(sources.filter([&](ConstRow row) {
            return one_of(row[col::kod].trimmed(), u"00001050201100000510"_s, u"00001050201130000510"_s,
                          u"00001050201100000610"_s, u"00001050201130000610"_s);
        }),
                 executed),
        ElementsAre("00001050201100000510|-970975|-350000|0|0|-1320975",
                    "00001050201130000510|-1941950|-700000|0|-2641950|0", "00001050201100000610|1036025|0|0|0|1036025",
                    "00001050201130000610|2072050|0|0|2072050|0"));
    const auto first = [](const Table& rows, const auto& test, const AmountColumn& amount) {
        return rows.first(amount, test).value_or(Decimal(-1));
    };
    const auto district_decrease = coded(u"00001050201050000610"_s);
    EXPECT_EQ(first(sources, district_decrease, col::c[20]), Decimal(1'050'000));
    EXPECT_EQ(first(sources, district_decrease, col::c[19]),
              first(sources, district_decrease, col::c[26]) - Decimal(1'050'000));
    EXPECT_EQ(first(sources, coded(u"00090000000000000000"_s), col::c[19]),
              -first(context.folder().read(u"kras_317", saved), result, col::c[19]));

    const ControlRequest request{ControlPeriod::quarterly, Organisations(context.folder(), {territory}).all(),
                                 territory};
    const ControlResult clean = run_current_control(context, ControlInstruction::consolidated_report, request);
    EXPECT_THAT(lines_of(clean.rows.filter(is_deviation_row), {control_col::nfo, control_col::suma}), IsEmpty());
    Lines findings = lines_of(clean.findings);
    EXPECT_THAT(findings, IsEmpty());
    EXPECT_EQ(clean.status, ControlStatus::clean) << clean.reason.toStdString();

    add_a_kopeck(context.folder(), territory, u"kdoh_317", coded(u"00085000000000000000"_s), col::c[28]);
    const ControlResult found = run_current_control(context, ControlInstruction::consolidated_report, request);
    EXPECT_THAT(lines_of(found.rows.filter(is_deviation_row), {control_col::nfo, control_col::suma}),
                testing::UnorderedElementsAre(testing::MatchesRegex("317\\.5\\|-?0\\.01"),
                                              testing::MatchesRegex("364\\.2\\|-?0\\.01")));
}

TEST(MarchOnTheDemo, TheInstitutionsCalculateMarchAndPassTheirControls) {
    const MadeDemo demo{demo::Role::culture_house};
    for (const demo::Organisation& institution : {demo::culture_house, demo::sports_school}) {
        SCOPED_TRACE(institution.inn.toString().toStdString());
        const demo::Role role =
            institution.id == demo::culture_house.id ? demo::Role::culture_house : demo::Role::sports_school;
        TestContext<RoleOfMadeDemo> accountant(demo, role);
        copy_the_months_export(accountant.files.path(), march);
        accountant.context.settings.qmembase.month_bas = march;
        for (const int id : {institution.id, institution.id + 1}) {
            ASSERT_TRUE(calculate_and_save_month(accountant.context,
                                                 Organisations(accountant.folder(), {id}).all().front(), march));
        }
        const ControlRequest request{ControlPeriod::quarterly,
                                     Organisations(accountant.folder(), {institution.id}).all(), institution.id};
        for (const auto run : {run_current_control, run_control_with_last_year}) {
            const ControlResult result = run(accountant.context, ControlInstruction::institutions, request);
            EXPECT_THAT(lines_of(result.rows.filter(is_deviation_row), {control_col::nfo, control_col::suma}),
                        IsEmpty());
            EXPECT_THAT(result.findings, IsEmpty());
            EXPECT_EQ(result.status, ControlStatus::clean) << result.reason.toStdString();
        }
        if (institution.id != demo::culture_house.id) continue;
        add_a_kopeck(
            accountant.folder(), institution.id, u"k_737",
            [](ConstRow row) { return row[col::str_num] == 200 && row[TextColumn(u"str_kod")].trimmed().isEmpty(); },
            col::c[9]);
        AskingSink sink(accountant.dialogs);
        EXPECT_THAT(lines_of(mdkst33(accountant.context, request, sink).rows.filter(is_deviation_row),
                             {control_col::nfo, control_col::suma}),
                    testing::Contains("737.200.9|0.01"));
    }
}

// The chief administrator's March on the page «Справки»: once each member's 0503110 and 0503387 of March are calculated
// beside what «Расчет всех отчетов» saved, the budget's checks between pairs of forms find nothing, for the members
// together and for each alone; a kopeck more in either form of a pair is then found on its key, and nowhere else.
TEST(MarchOnTheDemo, TheChiefAdministratorsReferenceChecksPassAndFindAKopeckInEitherForm) {
    TestContext<MadeDemo> chief{demo::Role::chief_administrator};
    copy_the_months_export(chief.files.path(), march);
    Context& context = chief.context;
    context.settings.qmembase.month_bas = march;
    std::vector<Organisation> members;
    for (const int id : {demo::administration.id, demo::school.id, demo::library.id, demo::maintenance.id}) {
        members.push_back(Organisations(chief.folder(), {id}).all().front());
        ASSERT_TRUE(calculate_and_save_month(context, members.back(), march));
        for (const QString& form : {u"0503110gr"_s, u"0503387"_s}) {
            const auto made = make_report(context, context.forms().at(form), {id, march, Caller::batch});
            made->load();
            made->calculate().show(chief.dialogs);
            ASSERT_TRUE(made->save_click().done) << form.toStdString();
        }
    }
    EXPECT_THAT(chief.dialogs.messages, IsEmpty());
    const auto run_on = [&](const std::vector<Organisation>& scope) { return references_of_march(context, scope); };
    const std::set<QString> pairs{u"121-110"_s, u"127-387"_s, u"110.Итоги"_s, u"324-125"_s, u"127-128"_s, u"125-169"_s};
    const auto of_pairs = [&](const QString& caption) { return pairs.contains(caption); };
    EXPECT_THAT(differing_references(run_on(members), of_pairs), IsEmpty());
    for (const Organisation& member : members) {
        SCOPED_TRACE(member.org_name.toStdString());
        EXPECT_THAT(differing_references(run_on({member}), of_pairs), IsEmpty());
    }

    using namespace reference_col;
    const auto code = [](QStringView code) { return equals(col::kod, code.toString()); };
    const auto account_and_code = [](QStringView account, QStringView kod) {
        return [account = account.toString(), kod = kod.toString()](ConstRow row) {
            return row[col::chet].trimmed() == account && row[col::kod].trimmed() == kod;
        };
    };
    const auto wages = [](const AmountColumn& executed) -> RowTest {
        return [executed](ConstRow row) {
            return !row[col::calc_mark] && row[col::rasd].trimmed() == u"0104" && row[col::vid].trimmed() == u"121" &&
                   row[executed] != 0;
        };
    };
    const struct {
        const char16_t* caption;
        const char16_t* table;
        RowTest line;
        AmountColumn column;
        Columns shown;
        Lines differing;
    } cases[] = {
        // The administration's wages (КОСГУ 211) in its result, then what its certificate closed of them.
        {u"121-110",
         u"k_121",
         [](ConstRow row) { return row[col::str_kod].trimmed() == u"211" && !row[col::calc_mark]; },
         col::c[4],
         {section, col::kod, b321_110},
         {"2|211|0.01"}},
        {u"121-110",
         u"kgr_110",
         [](ConstRow row) { return row[col::chet].trimmed() == u"140120211"; },
         col::c[2],
         {section, col::kod, b321_110},
         {"2|211|-0.01"}},
        // Its wages executed, against line 01010 of its reference table, whose kinds of expense 121, 122 and 129 they
        // are.
        {u"127-387", u"kras_127", wages(col::fact), col::fact, {col387::ctr}, {"01010"}},
        {u"127-387", u"k_387m", equals(col387::ctr, u"01010"_s), col387::c5, {col387::ctr}, {"01010"}},
        // A kopeck more credited to the income of 121: the row and its account fail the closing into 040110121
        // (column 7 against column 3), and the totals of section 1 and of the whole (the sum of columns 7 and 9).
        {u"110.Итоги",
         u"kgr_110",
         account_and_code(u"140110121", u"90111105035050000120"),
         col::c[7],
         {col::rasdel, col::chet, col::kod, failed_rules},
         {"1|140110121||2", "1|140110121|90111105035050000120|2", "1||Итого|4", "9||Всего|4"}},
        // The subsidy of 225304 received from the region: a kopeck more in 0503324 is one more received than 0503125
        // shows, which marks the excess; a kopeck more credited to 205.51.660 against the income of 210.02 is one
        // more received and one less at the start of the year by 0503125.
        {u"324-125",
         u"k1_324",
         code(u"90120225304050000150"),
         col::c[7],
         {col::ved, col::kod, col::c[22], AmountColumn(u"c00"), exceeds},
         {"812|00020225304050000150|0|0.01|1"}},
        {u"324-125",
         u"m_125",
         account_and_code(u"120551660", u"90120225304050000150"),
         col::c[7],
         {col::ved, col::kod, col::c[22], AmountColumn(u"c00"), exceeds},
         {"812|00020225304050000150|0.01|-0.01|1"}},
        // The administration's wages of section 0104, executed and approved.
        {u"127-128",
         u"kras_127",
         wages(col::fact),
         col::fact,
         {col::kod, AmountColumn(u"cfact")},
         {"901 0104 9900000110 121|0.01"}},
        {u"127-128",
         u"kras_128",
         wages(col::c[10]),
         col::c[10],
         {col::kod, AmountColumn(u"cfact")},
         {"901 0104 9900000110 121|-0.01"}},
        // The subsidy received in full leaves no debt on 205.51 at the end of March; a kopeck still owed by the
        // region is one that 0503125 does not declare.
        {u"125-169",
         u"g_169",
         [](ConstRow row) {
             return row[col::kod].trimmed() == u"120551000" &&
                    row[debt_col::kodbk].trimmed() == u"90120225304050000150";
         },
         debt_col::c9,
         {col::chet, otkl},
         {"020551000|-0.01", "|-0.01"}},
    };
    const std::vector<ReferenceCheck> checks = reference_checks();
    const Selection saved{.organisations = {{demo::administration.id}}, .month = march};
    for (const auto& with : cases) {
        SCOPED_TRACE(QString::fromUtf16(with.caption).toStdString() + " " +
                     QString::fromUtf16(with.table).toStdString());
        with_a_kopeck_more(chief.folder(), with.table, saved, with.line, with.column, [&] {
            for (const std::vector<Organisation>& scope : {members, std::vector{members.front()}}) {
                const ReferenceRun run = run_on(scope);
                const auto check = std::ranges::find_if(checks, [&](const ReferenceCheck& each) {
                    const ButtonFace face = each.face(run.situation);
                    return face.shown && face.caption == QString::fromUtf16(with.caption);
                });
                ASSERT_NE(check, checks.end());
                const ReferenceLevel first = check->first(run);
                EXPECT_EQ(lines_of(first.rows.filter(first.differs), with.shown), with.differing) << scope.size();
            }
        });
    }
}

// The budgets' March in the folder that consolidates them: each settlement's reports of March reach it, its execution
// report with its report on obligations among them, and the district's of the quarter. The budget's checks between
// pairs of forms find nothing, for the budgets together and for each alone, but that the district alone, a budget of
// the territory, holds its quarter's 0503121 against its own 0503110, which closes the year and has no March; a kopeck
// more that a settlement executed of its obligations is found on the code, and on that settlement when broken down. The
// rural settlement (size 1) paid 1 480 000 / 4 = 370 000 of its wages by March, and executed its obligations by as
// much.
TEST(MarchOnTheDemo, TheBudgetsReportsOfMarchPassTheChecksBetweenPairsOfForms) {
    TestContext<MadeDemo> budgets{demo::Role::budgets};
    Context& context = budgets.context;
    context.settings.qmembase.month_bas = march;
    ASSERT_NO_FATAL_FAILURE(save_territory_quarter(context, march));
    std::vector<Organisation> of_budget;
    for (const Organisation& one : Organisations(budgets.folder()).all()) {
        if (one.plat_mark.trimmed() == u"БД" && one.in_consolidation()) of_budget.push_back(one);
    }
    ASSERT_EQ(of_budget.size(), 3u);
    const auto run_on = [&](const std::vector<Organisation>& scope) { return references_of_march(context, scope); };
    const std::set<QString> pairs{u"121-110"_s, u"117-387"_s, u"110.Итоги"_s, u"324-125"_s, u"117-128"_s, u"125-169"_s};
    const auto of_pairs = [&](const QString& caption) { return pairs.contains(caption); };
    EXPECT_THAT(differing_references(run_on(of_budget), of_pairs), IsEmpty());
    for (const Organisation& one : of_budget) {
        SCOPED_TRACE(one.org_name.toStdString());
        const bool district = one.id == demo::budget_id;
        const auto checked = [&](const QString& caption) {
            return of_pairs(caption) && !(district && caption == u"121-110");
        };
        EXPECT_THAT(differing_references(run_on({one}), checked), IsEmpty());
        if (district) {
            EXPECT_THAT(
                differing_references(run_on({one}), [](const QString& caption) { return caption == u"121-110"; }),
                testing::Not(IsEmpty()));
        }
    }

    const int rural = demo::settlements.front().id;
    const Selection saved{.organisations = {{rural}}, .month = march};
    Table obligations = context.folder().read(u"kras_128", saved);
    const auto wages = obligations.find(
        [](ConstRow row) { return row[col::rasd].trimmed() == u"0104" && row[col::vid].trimmed() == u"121"; });
    ASSERT_TRUE(wages);
    EXPECT_EQ((*wages)[col::c[10]], 370000);
    (*wages)[col::c[10]] += 0.01_dec;
    context.folder().transact([&](Transaction& change) { change.replace(u"kras_128", saved, obligations); });
    const std::vector<ReferenceCheck> checks = reference_checks();
    const ReferenceRun run = run_on(of_budget);
    const auto check = std::ranges::find_if(checks, [&](const ReferenceCheck& each) {
        const ButtonFace face = each.face(run.situation);
        return face.shown && face.caption == u"117-128";
    });
    ASSERT_NE(check, checks.end());
    const ReferenceLevel first = check->first(run);
    const Columns shown{col::kod, AmountColumn(u"cfact")};
    EXPECT_EQ(lines_of(first.rows.filter(first.differs), shown), (Lines{"921 0104 9100000110 121|-0.01"}));
    const ReferenceLevel second = check->second(run, u"921 0104 9100000110 121"_s);
    EXPECT_EQ(lines_of(second.rows.filter(second.differs), {col::org_id, AmountColumn(u"cfact")}),
              Lines{std::to_string(rural) + "|-0.01"});
}

using reference_col::by_credit;

// The total that a decoding of the obligations' column shows on its grand total «ВСЕГО».
Decimal decoded_total(const Context& context, const Organisation& organisation, DecodedColumn column) {
    return decoded_obligations(context, organisation, column, march).sum(by_credit, [](ConstRow row) {
        return row[col::kod] == u"ВСЕГО";
    });
}

Decimal saved_column(const YearFolder& folder, QStringView table, int id, int column) {
    return folder.read(table, {.organisations = {{id}}, .month = march}).sum(col::c[column], [](ConstRow row) {
        return !row[col::calc_mark];
    });
}

// The rows that a check of the page «Справки» finds differing, "key|deviation".
Lines differing_rows(const ReferenceRun& run, const QString& caption, const Columns& shown) {
    for (const ReferenceCheck& check : reference_checks()) {
        if (check.face(run.situation).caption.trimmed() != caption) continue;
        const ReferenceLevel first = check.first(run);
        return lines_of(first.rows.filter(first.differs), shown);
    }
    ADD_FAILURE() << caption.toStdString();
    return {};
}

// In March the chief administrator's members compare their quarter's forms on the page «Справки» as in December:
// the checks of pairs of forms find nothing, for each member and for all four, and the decodings of the balance and
// of column 9 of 0503128 add up to what was saved. «127-166» compares the attachment on the programmes, which is made
// for the year alone, and «169-769» is for an organisation that last year reported 0503769. A kopeck more paid out
// by the school in March under its section and kind is found by both checks that read its payments.
TEST(MarchOnTheDemo, TheChiefAdministratorsMembersReferencesAgreeAndAKopeckOfTheirPaymentsIsFound) {
    TestContext<MadeDemo> chief{demo::Role::chief_administrator};
    Context& context = chief.context;
    copy_the_months_export(chief.files.path(), march);
    context.settings.qmembase.month_bas = march;
    std::vector<Organisation> members;
    for (const int id : {demo::administration.id, demo::school.id, demo::library.id, demo::maintenance.id}) {
        members.push_back(Organisations(chief.folder(), {id}).all().front());
        ASSERT_TRUE(calculate_and_save_month(context, members.back(), march));
    }
    const std::set<QString> pairs{u"173-773"_s, u"169 по кодам БК"_s, u"123-127"_s, u"123-169"_s, u"127-162"_s};
    const auto of_pairs = [&](const QString& caption) { return pairs.contains(caption); };
    const auto run_on = [&](const std::vector<Organisation>& scope) { return references_of_march(context, scope); };
    // «169 по кодам БК» shows each member's reserve for leave, which it compares from last year's side alone.
    const auto reserves = [](std::size_t count) { return "169 по кодам БК: " + std::to_string(count); };
    EXPECT_THAT(differing_references(run_on(members), of_pairs), ElementsAre(reserves(members.size())));
    for (const Organisation& member : members) {
        SCOPED_TRACE(member.id);
        EXPECT_THAT(differing_references(run_on({member}), of_pairs), ElementsAre(reserves(1)));
        const Decimal column_9 = saved_column(chief.folder(), u"kras_128", member.id, 9);
        ASSERT_GT(column_9, 0);
        EXPECT_EQ(decoded_total(context, member, DecodedColumn::of_0503128), column_9);
        const Table balance = chief.folder().read(u"k_130", {.organisations = {{member.id}}, .month = march});
        const Table lines = balance_by_accounts(context, member, u"БД"_s, march).filter([](ConstRow row) {
            return row[reference_col::scheme_line] != 0;
        });
        ASSERT_FALSE(lines.empty());
        for (ConstRow line : lines) {
            const auto saved =
                balance.find([&](ConstRow row) { return row[col::str_num] == line[reference_col::scheme_line]; });
            ASSERT_TRUE(saved) << line[reference_col::scheme_line];
            EXPECT_EQ(line[col::c[3]], (*saved)[col::c[3]]) << line[reference_col::scheme_line];
            EXPECT_EQ(line[col::c[6]], (*saved)[col::c[6]]) << line[reference_col::scheme_line];
        }
    }

    const Table payments = chief.folder().read(u"m2_123", {.organisations = {{demo::school.id}}, .month = march});
    // The first payment of the month that 0503123 lists by section and kind, and that is no payment of КОСГУ 231.
    const RowTest payment = [](ConstRow row) {
        return !row[col::calc_mark] && row[TextColumn(u"str_voc")].trimmed() == u"900" && row[col::c[5]] != 0 &&
               row[col::eco_st].trimmed() != u"231";
    };
    const auto paid = payments.find(payment);
    ASSERT_TRUE(paid);
    const std::string section = (*paid)[col::rasd].trimmed().toStdString();
    const std::string kind = (*paid)[col::vid].trimmed().toStdString();
    add_a_kopeck(chief.folder(), demo::school.id, u"m2_123", payment, col::c[5]);
    const ReferenceRun school = run_on({members[1]});
    EXPECT_EQ(differing_rows(school, u"123-127"_s, {col::rasd, reference_col::otkl}),
              (Lines{section + " " + kind + "|0.01", "ИТОГО|0.01"}));
    EXPECT_EQ(differing_rows(school, u"123-169"_s, {col::rasd, reference_col::otkl}),
              (Lines{section + "|0.01", "Всего|0.01"}));
}

// In March each kind of the culture house and the sports school sets its 0503737 and 0503769 beside its 0503723 as
// in December, and its decoding of column 8 of 0503738 adds up to what was saved. A kopeck more in the culture
// house's payments of March under a kind of expense is found by both checks that read them.
TEST(MarchOnTheDemo, TheInstitutionsReferencesAgreeAndAKopeckOfTheirPaymentsIsFound) {
    const MadeDemo demo{demo::Role::culture_house};
    for (const demo::Organisation& institution : {demo::culture_house, demo::sports_school}) {
        SCOPED_TRACE(institution.inn.toString().toStdString());
        const demo::Role role =
            institution.id == demo::culture_house.id ? demo::Role::culture_house : demo::Role::sports_school;
        TestContext<RoleOfMadeDemo> accountant(demo, role);
        Context& context = accountant.context;
        copy_the_months_export(accountant.files.path(), march);
        context.settings.qmembase.month_bas = march;
        std::vector<Organisation> kinds;
        for (const int id : {institution.id, institution.id + 1}) {
            kinds.push_back(Organisations(accountant.folder(), {id}).all().front());
            ASSERT_TRUE(calculate_and_save_month(context, kinds.back(), march));
        }
        const auto run_on = [&](const Organisation& kind) {
            return ReferenceRun{context, situation_of(context, kind.plat_mark.trimmed(), &kind, false),
                                ReferenceScope({kind}, march)};
        };
        const std::set<QString> pairs{u"723-737"_s, u"723-769"_s};
        for (const Organisation& kind : kinds) {
            SCOPED_TRACE(kind.plat_mark.toStdString());
            EXPECT_THAT(
                differing_references(run_on(kind), [&](const QString& caption) { return pairs.contains(caption); }),
                IsEmpty());
            const Decimal column_8 = saved_column(accountant.folder(), u"kras_738", kind.id, 8);
            ASSERT_GT(column_8, 0);
            EXPECT_EQ(decoded_total(context, kind, DecodedColumn::of_0503738), column_8);
        }
        if (institution.id != demo::culture_house.id) continue;

        const Table payments = accountant.folder().read(u"k2_723", {.organisations = {{kinds[0].id}}, .month = march});
        const RowTest payment = [](ConstRow row) {
            return !row[col::calc_mark] && row[col::str_num] == 900 && row[col::c[7]] != 0;
        };
        const auto paid = payments.find(payment);
        ASSERT_TRUE(paid);
        const std::string section = (*paid)[col::rasd].trimmed().toStdString();
        const std::string kind = (*paid)[col::vid].trimmed().toStdString();
        add_a_kopeck(accountant.folder(), kinds[0].id, u"k2_723", payment, col::c[7]);
        EXPECT_EQ(differing_rows(run_on(kinds[0]), u"723-737"_s, {col::rasd, reference_col::otkl}),
                  (Lines{kind + "|0.01", "ИТОГО|0.01"}));
        EXPECT_EQ(differing_rows(run_on(kinds[0]), u"723-769"_s, {col::rasd, col::vid, reference_col::otkl}),
                  (Lines{section + "|" + kind + "|0.01", "Всего||0.01"}));
    }
}

}  // namespace
}  // namespace zelmina
