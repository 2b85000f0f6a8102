// The delivered formulas over the forms that are calculated from the demo's postings.

#include <functional>
#include <set>
#include <span>

#include "base/text.h"
#include "calc/debt_terms.h"
#include "calc/derived/reference_columns.h"
#include "calc/settlements.h"
#include "calc/zapot.h"
#include "control/checks/checks.h"
#include "control/control.h"
#include "control/formula_control.h"
#include "control/references/expense_sections.h"
#include "delivery/demo/municipality.h"
#include "reports/budget/f121/exclusions.h"
#include "reports/engine/batch.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/december.h"
#include "support/findings.h"

namespace zelmina {
namespace {

// A kopeck more in one saved line of a form, and the relations that must each find it, by the kopeck alone.
struct Kopeck {
    QStringView table;
    RowTest line;
    AmountColumn column;
    std::vector<std::string> found;
};

// Plants each kopeck in the organisation's saved December, runs the control ("label|deviation" lines) and puts the
// line back.
void expect_each_kopeck_found(YearFolder& folder, int org_id, const std::vector<Kopeck>& kopecks,
                              const std::function<Lines()>& deviations) {
    for (const Kopeck& kopeck : kopecks) {
        SCOPED_TRACE(kopeck.table.toString().toStdString() + " " + kopeck.column.name().toStdString());
        const Selection saved{.organisations = {{org_id}}, .month = 12};
        const Table right = folder.read(kopeck.table, saved);
        Table changed = right;
        const auto line = changed.find(kopeck.line);
        ASSERT_TRUE(line);
        (*line)[kopeck.column] += 0.01_dec;
        folder.transact([&](Transaction& change) { change.replace(kopeck.table, saved, changed); });

        std::vector<std::string> labels;
        for (const std::string& found : deviations()) {
            EXPECT_THAT(found, testing::MatchesRegex(".*\\|-?0\\.01"));
            labels.push_back(found.substr(0, found.find('|')));
        }
        EXPECT_THAT(labels, testing::UnorderedElementsAreArray(kopeck.found));
        folder.transact([&](Transaction& change) { change.replace(kopeck.table, saved, right); });
    }
}

class DemoControl : public testing::Test, public DemoContext {
protected:
    explicit DemoControl(demo::Role role = demo::Role::chief_administrator) : DemoContext(role) {}

    // The forms of December as «Расчет всех отчетов» saves them, and the reference table 0503387, which it leaves to
    // the accountant's own «Расчет».
    void calculate_all_forms(std::span<const demo::Organisation> whose = demo::organisations) {
        save_december_of(context, whose);
        for (const demo::Organisation& organisation : whose)
            save_december_forms(context, organisation.id, {u"0503387"});
    }

    std::vector<ExportedForm> left_out;
    RowTest counted = is_deviation_row;

    // "label|deviation"
    Lines deviations(const std::vector<int>& ids, ControlPeriod period = ControlPeriod::annual) {
        AskingSink sink(dialogs);
        const ControlRequest request{.period = period,
                                     .chosen = Organisations(folder(), ids).all(),
                                     .idmy = ids.size() == 1 ? ids[0] : 0,
                                     .exported = left_out};
        ControlRun run(context, request, sink, ControlRun::Of::budget_reports);
        return lines_of(test_budget_formulas(run).rows.filter(counted), {control_col::nfo, control_col::suma});
    }

    // What the annual preliminary checks find. The attachments that cannot be filled yet are not compared.
    Lines findings(int id) {
        CollectingSink sink(dialogs);
        const ControlRequest request{
            .period = ControlPeriod::annual, .chosen = Organisations(folder(), {id}).all(), .idmy = id};
        ControlRun run(context, request, sink, ControlRun::Of::budget_reports);
        mdkst0(run);
        return lines_of(run.findings());
    }

    struct Figure {
        QStringView table;
        RowTest line;
        AmountColumn column;
    };

    void expect_a_kopeck_to_be_found(int org_id, const std::vector<Figure>& figures) {
        for (const Figure& figure : figures) {
            SCOPED_TRACE(figure.table.toString().toStdString());
            const Selection saved{.organisations = {{org_id}}, .month = 12};
            const Table right = folder().read(figure.table, saved);
            Table changed = right;
            const auto line = changed.find(figure.line);
            ASSERT_TRUE(line);
            (*line)[figure.column] += 0.01_dec;

            folder().transact([&](Transaction& change) { change.replace(figure.table, saved, changed); });
            const Lines found = deviations({org_id});
            EXPECT_THAT(found, testing::Not(IsEmpty()));
            EXPECT_THAT(found, testing::Each(testing::MatchesRegex(".*\\|-?0\\.01")));
            folder().transact([&](Transaction& change) { change.replace(figure.table, saved, right); });
        }
    }

    static RowTest line(int number) { return equals(col::str_num, number); }
    // A detail row of 0503169 on the side and the account.
    static RowTest debt(QStringView side, QStringView account) {
        return [side = side.toString(), account = account.toString()](ConstRow row) {
            return !row[col::calc_mark] && row[debt_col::rasdeln] == 1 && row[debt_col::dk] == side &&
                   row[col::kod].trimmed() == account;
        };
    }
    // A detail row of 0503169's payables on the account.
    static RowTest payable(QStringView account) {
        return [account = account.toString()](ConstRow row) {
            return !row[col::calc_mark] && row[debt_col::rasdeln] == 1 && row[debt_col::dk] == u"к" &&
                   row[col::kod].trimmed() == account && row[debt_col::c9] != 0;
        };
    }
};

TEST_F(DemoControl, TheRecipientsPassAndAKopeckIsFound) {
    calculate_all_forms();
    for (const ControlPeriod period : {ControlPeriod::monthly, ControlPeriod::quarterly, ControlPeriod::annual}) {
        EXPECT_THAT(deviations({1, 2, 3, 4}, period), IsEmpty());
    }
    AskingSink sink(dialogs);
    const ControlResult whole_run =
        mdkst(context, {ControlPeriod::monthly, Organisations(folder(), {1, 2, 3, 4}).all()}, sink);
    EXPECT_EQ(whole_run.status, ControlStatus::clean);
    for (const Finding& finding : whole_run.findings) ADD_FAILURE() << testing::PrintToString(finding.listing.rows);

    for (const int id : {1, 2, 3, 4}) EXPECT_THAT(findings(id), IsEmpty()) << id;
    expect_a_kopeck_to_be_found(demo::administration.id,
                                {{u"kdoh_127", line(1000100), col::k_fact},
                                 {u"kras_127", line(2000000), col::plan},
                                 {u"kist_127", line(8120000), col::k_fact},
                                 {u"kras_128", line(2000000), col::c[7]},
                                 {u"k_130", line(570), col::c[8]},
                                 {u"k_121", line(150), col::c[4]},
                                 {u"m_123", line(500), col::c[4]},
                                 {u"m2_123", equals(col::calc_mark, false), col::c[5]},
                                 {u"kgr_110", equals(col::chet, "140120211"), col::c[2]},
                                 {u"m_125", equals(TextColumn(u"f_chet"), "140110151"), col::c[7]},
                                 {u"g_169", payable(u"130221000"), col::c[2]},
                                 {u"g_169", payable(u"130221000"), col::c[9]},
                                 {u"g_268", equals(TextColumn(u"str_voc"), "010"), col::c[4]},
                                 {u"g_268", equals(TextColumn(u"str_voc"), "050"), col::c[11]}});
}

// A kopeck more in one column of the debts (0503169) or of the certificate on the closing of accounts (0503110)
// breaks the relations that read that column, within the form and with the balance, and only those.
TEST_F(DemoControl, AKopeckInTheDebtsOrInTheClosingOfAccountsIsFoundByTheFormsOwnRelations) {
    calculate_all_forms();
    ASSERT_THAT(deviations({demo::administration.id}), IsEmpty());

    // A line of the certificate under a code of the budget classification.
    const auto closing = [](QStringView account) -> RowTest {
        return [account = account.toString()](ConstRow row) {
            return row[col::chet] == account && !row[col::kod].trimmed().isEmpty();
        };
    };
    const std::vector<Kopeck> kopecks{
        // Debtors on incomes (group 205): the closing is the opening with the increase less the decrease, and the
        // opening and the closing are the balance's line 250.
        {u"g_169", debt(u"д", u"120521000"), debt_col::c2, {"169-130.1н", "169.1д"}},
        {u"g_169", debt(u"д", u"120521000"), debt_col::c55, {"169.1д"}},
        {u"g_169", debt(u"д", u"120521000"), debt_col::c77, {"169.1д", "169.4д"}},
        {u"g_169", debt(u"д", u"120521000"), debt_col::c9, {"169-130.1", "169.1д"}},
        // Creditors on works (group 302), against the balance's line 410; the increase is also its two parts.
        {u"g_169", debt(u"к", u"130221000"), debt_col::c55, {"169.1к", "169.2к"}},
        {u"g_169", debt(u"к", u"130221000"), debt_col::c9, {"169-130.3", "169.1к"}},
        // An income's debit balance is closed by the credit of its account, into the debit of 040130000.
        {u"kgr_110", closing(u"121002121"), col::c[5], {"110.1", "110.7"}},
        {u"kgr_110", closing(u"121002121"), col::c[6], {"110.7"}},
        // This year's income, a credit balance, by the debit, into the credit of 040130000.
        {u"kgr_110", closing(u"140110121"), col::c[4], {"110.4", "110.10"}},
        {u"kgr_110", closing(u"140110121"), col::c[7], {"110.10"}},
    };
    expect_each_kopeck_found(folder(), demo::administration.id, kopecks,
                             [&] { return deviations({demo::administration.id}); });
}

// A kopeck more in the administration's consolidated settlements (0503125), financial investments (0503171),
// deferred obligations (0503128 section 3) or court decisions (0503296) breaks the relations that read that figure,
// within the form or with the balance and the closing certificate, and only those.
TEST_F(DemoControl, AKopeckInTheSettlementsInvestmentsDeferredObligationsOrCourtDecisionsIsFoundWhereItIsRead) {
    calculate_all_forms();
    ASSERT_THAT(deviations({demo::administration.id}), IsEmpty());

    // A line of 0503125 with a counterparty.
    const auto settled = [](QStringView account) -> RowTest {
        return [account = account.toString()](ConstRow row) {
            return !row[col::calc_mark] && row[settlement_col::f_chet] == account;
        };
    };
    const RowTest deferred = equals(TextColumn(u"str_voc"), "911");
    const std::vector<Kopeck> kopecks{
        // The transfer accrued (debit of 120551560) is the income of the transfers (credit of 140110151), which the
        // closing certificate also holds.
        {u"m_125", settled(u"120551560"), settlement_col::debit, {"125.3"}},
        {u"m_125", settled(u"140110151"), settlement_col::credit, {"125.3", "125-110.2"}},
        // The subsidies to the institutions and the settlements inside the department, against 0503110.
        {u"m_125", settled(u"140120241"), settlement_col::debit, {"125-110.3"}},
        {u"m_125", settled(u"130404000"), settlement_col::credit, {"125-110.4"}},
        // 750 000 of shares, on the balance's line 240 at the end of the year.
        {u"g_171", equals(col::chet, "Всего"), col::c[2], {"171-130.1"}},
        {u"k_130", line(240), col::c[6], {"171-130.1"}},
        // 480 000 of deferred obligations, the reserve of line 520.
        {u"k_128", deferred, col::c[7], {"128-130.1"}},
        {u"k_130", line(520), col::c[6], {"128-130.1"}},
        // Line 020 of the court decisions: 120 000 + 35 000 - 80 000 = 75 000 not executed, which the 45 000 and
        // 30 000 of the writs by article add up to.
        {u"g1_296", line(20), col::c[3], {"296.2"}},
        {u"g1_296", line(20), col::c[5], {"296.2"}},
        {u"g1_296", line(20), col::c[7], {"296.2"}},
        {u"g1_296", line(20), col::c[8], {"296.2"}},
        {u"g1_296", line(900), col::c[8], {"296.4"}},
        {u"g2_296", equals(TextColumn(u"st"), "Всего"), col::c[3], {"296.4"}},
    };
    expect_each_kopeck_found(folder(), demo::administration.id, kopecks,
                             [&] { return deviations({demo::administration.id}); });
}

// Where 0503169 carries both parts of a movement, advances (206) and the settlements of accepted obligations (302),
// and the decrease of the debtors on incomes (205), a kopeck more in a part, or in the movement, breaks the relation
// that adds the parts up.
TEST_F(DemoControl, AKopeckInAPartOfADebtsMovementIsFoundByTheSumOfItsParts) {
    calculate_all_forms();
    ASSERT_THAT(deviations({demo::administration.id}), IsEmpty());

    const RowTest advances = debt(u"д", u"120626000"), wages = debt(u"к", u"130211000"),
                  rent = debt(u"д", u"120521000");
    const std::vector<Kopeck> kopecks{
        // Advances: 262 984.84 paid in money, 261 321 accepted against what was delivered.
        {u"g_169", advances, debt_col::c5, {"169.2д"}},
        {u"g_169", advances, debt_col::c6, {"169.2д"}},
        {u"g_169", advances, debt_col::c7, {"169.3д"}},
        {u"g_169", advances, debt_col::c8, {"169.3д"}},
        // Wages: 14 318 645.82 accrued, of which 12 457 227.82 paid and 1 861 418 withheld. The decrease in all is
        // also in the side's total.
        {u"g_169", wages, debt_col::c6, {"169.2к"}},
        {u"g_169", wages, debt_col::c7, {"169.3к"}},
        {u"g_169", wages, debt_col::c8, {"169.3к"}},
        {u"g_169", wages, debt_col::c77, {"169.1к", "169.3к"}},
        // The rent's debtors (205 21): what was received decreases the debt in money, and nothing otherwise.
        {u"g_169", rent, debt_col::c7, {"169.4д"}},
        {u"g_169", rent, debt_col::c8, {"169.4д"}},
    };
    expect_each_kopeck_found(folder(), demo::administration.id, kopecks,
                             [&] { return deviations({demo::administration.id}); });
}

// A kopeck more in an off-balance account of 0503168's section 3, or in the same account of the balance's
// certificate, breaks the relation of the two at the start of the year or at its end; in 0503168 it also breaks the
// line's own balance.
TEST_F(DemoControl, AKopeckInTheOffBalancePropertyIsFoundAgainstTheCertificate) {
    calculate_all_forms();
    ASSERT_THAT(deviations({demo::administration.id}), IsEmpty());

    // Account 21, equipment in use: 285 000 at the start and at the end.
    const RowTest in_use = [](ConstRow row) {
        return row[col::rasdel] == 3 && row[TextColumn(u"str_voc")].trimmed() == u"850";
    };
    const std::vector<Kopeck> kopecks{
        {u"g_268", in_use, col::c[4], {"168с.21н", "168.850"}},
        {u"g_268", in_use, col::c[11], {"168с.21", "168.850"}},
        {u"g_130", line(210), col::c[4], {"168с.21н"}},
        {u"g_130", line(210), col::c[5], {"168с.21"}},
    };
    expect_each_kopeck_found(folder(), demo::administration.id, kopecks,
                             [&] { return deviations({demo::administration.id}); });
}

// A kopeck more in a column of a line of 0503168 breaks the line's own arithmetic: its balance at the end of the year
// is the start with what came less what went, or on a line of depreciation the start with its change; what came
// free of charge or was found is part of what came, and what was handed over or lost part of what went. A part can
// only be bounded by its whole, so a kopeck more in it is found where it already takes the whole of the movement.
TEST_F(DemoControl, AKopeckInTheMovementOfTheAssetsIsFoundByTheLinesOwnArithmetic) {
    calculate_all_forms();
    ASSERT_THAT(deviations({demo::administration.id}), IsEmpty());

    const auto on = [](int section, const char* code) -> RowTest {
        return [section, code = QString(code)](ConstRow row) {
            return row[col::rasdel] == section && row[TextColumn(u"str_voc")].trimmed() == code;
        };
    };
    const std::vector<Kopeck> kopecks{
        // Machinery (014): 3 101 434.26 at the start, 742 888.82 came, 180 000 went, all of it handed over free of
        // charge to the school, 3 664 323.08 at the end.
        {u"g_268", on(1, "014"), col::c[4], {"168.014"}},
        {u"g_268", on(1, "014"), col::c[5], {"168.014"}},
        {u"g_268", on(1, "014"), col::c[8], {"168.014"}},
        {u"g_268", on(1, "014"), col::c[9], {"168.014в"}},
        {u"g_268", on(1, "014"), col::c[10], {"168.014в"}},
        {u"g_268", on(1, "014"), col::c[11], {"168.014"}},
        // Of 742 888.82 that came, nothing free of charge: a kopeck more is still within what came.
        {u"g_268", on(1, "014"), col::c[6], {}},
        // Non-residential buildings (012): 18 000 000 at both ends, nothing came or went.
        {u"g_268", on(1, "012"), col::c[6], {"168.012п"}},
        {u"g_268", on(1, "012"), col::c[7], {"168.012п"}},
        // The fixed assets in all (010) are also the balance's line 10 at the end of the year.
        {u"g_268", on(1, "010"), col::c[9], {"168.010в"}},
        {u"g_268", on(1, "010"), col::c[11], {"168.010", "168-130.1"}},
        // Depreciation of machinery (054): 930 000 at the start, 300 000 charged in the year, 1 230 000 at the end.
        {u"g_268", on(1, "054"), col::c[4], {"168.054"}},
        {u"g_268", on(1, "054"), col::c[8], {"168.054"}},
        {u"g_268", on(1, "054"), col::c[11], {"168.054"}},
        // Materials (190): 5 934.20 + 300 697.26 - 300 421.98 = 6 209.48.
        {u"g_268", on(1, "190"), col::c[5], {"168.190"}},
        // Off balance (850, account 21): the certificate is compared at the start and at the end only.
        {u"g_268", on(3, "850"), col::c[5], {"168.850"}},
        {u"g_268", on(3, "850"), col::c[8], {"168.850"}},
    };
    expect_each_kopeck_found(folder(), demo::administration.id, kopecks,
                             [&] { return deviations({demo::administration.id}); });
}

// Land may come in at a negative amount (its cadastral value written down), and then nothing of it is said to have
// come free of charge: its lines, and their total, are not held to the parts of the receipts. Other lines are.
TEST_F(DemoControl, NegativeReceiptsOfLandAreNotComparedWithTheirParts) {
    calculate_all_forms();
    const Selection saved{.organisations = {{demo::administration.id}}, .month = 12};
    const Table right = folder().read(u"g_268", saved);
    const auto written_down = [&](std::initializer_list<const char*> codes) {
        Table changed = right;
        changed.update(
            [&](ConstRow row) {
                return row[col::rasdel] == 1 &&
                       std::ranges::count(codes, row[TextColumn(u"str_voc")].trimmed().toStdString()) > 0;
            },
            [](Row row) {
                row[col::c[5]] = -100;
                row[col::c[11]] -= 100;
            });
        folder().transact([&](Transaction& change) { change.replace(u"g_268", saved, changed); });
        return deviations({demo::administration.id});
    };
    // Land (151) and the non-produced assets in all (150): 3 750 000 at the start, 3 749 900 at the end.
    EXPECT_THAT(written_down({"150", "151"}), IsEmpty());
    // Buildings (012): nothing came free of charge, which is 100.00 more than came.
    EXPECT_THAT(written_down({"012"}), ElementsAre("168.012п|100"));
}

// A kopeck more in the administration's own budget assignments (0503128b), or in its 0503128's, breaks the relation
// of the two reports, which a recipient's 0503128 makes of its own assignments.
TEST_F(DemoControl, AKopeckInTheOwnAssignmentsIsFoundIn0503128) {
    calculate_all_forms();
    ASSERT_THAT(deviations({demo::administration.id}), IsEmpty());

    // 44 007 000 of appropriations and as much of limits, in both.
    const RowTest assigned = [](ConstRow row) {
        return row[col::str_num] == 2000000 && row[TextColumn(u"rasd")].trimmed().isEmpty();
    };
    const std::vector<Kopeck> kopecks{
        {u"bras_128", assigned, col::c[4], {"128b-128.1"}},
        {u"bras_128", assigned, col::c[5], {"128b-128.2"}},
        {u"kras_128", line(2000000), col::c[5], {"128-127.2", "128b-128.2"}},
    };
    expect_each_kopeck_found(folder(), demo::administration.id, kopecks,
                             [&] { return deviations({demo::administration.id}); });
}

// Saved without its totals recalculated, a kopeck more in a line of the obligations of the years to come (0503128
// section 3) breaks the relation of their total with its two lines, column by column.
TEST_F(DemoControl, AKopeckInTheObligationsOfTheYearsToComeIsFoundByTheirTotal) {
    calculate_all_forms();
    ASSERT_THAT(deviations({demo::administration.id}), IsEmpty());

    // 43 707 000 approved for the expenses and 1 000 000 for the sources: 44 707 000 in all; 480 000 accepted.
    const auto on = [](const char* code) { return equals(TextColumn(u"str_voc"), code); };
    const std::vector<Kopeck> kopecks{
        {u"k_128", on("910"), col::c[4], {"128.3"}},  {u"k_128", on("920"), col::c[4], {"128.3"}},
        {u"k_128", on("900"), col::c[5], {"128.4"}},  {u"k_128", on("910"), col::c[7], {"128.5"}},
        {u"k_128", on("900"), col::c[11], {"128.6"}},
    };
    expect_each_kopeck_found(folder(), demo::administration.id, kopecks,
                             [&] { return deviations({demo::administration.id}); });
}

// A kopeck more in the profit that the water company transferred (0503174), or in its debt (0503169), breaks the
// relations of each column with the debt on 205 27 under its code and with the income executed on it.
TEST_F(DemoControl, AKopeckInTheTransferredProfitIsFoundInTheDebtsAndTheIncome) {
    calculate_all_forms();
    ASSERT_THAT(deviations({demo::administration.id}), IsEmpty());

    // 532 288.56, accrued and received in the year, nothing owed at either end.
    const RowTest profit = equals(col::kod, "90111107015050000120");
    const RowTest owed = [](ConstRow row) {
        return !row[col::calc_mark] && row[debt_col::dk] == u"д" && row[col::kod].trimmed() == u"120527000" &&
               row[debt_col::kodbk] == u"90111107015050000120";
    };
    const std::vector<Kopeck> kopecks{
        {u"g_174", profit, col::c[4], {"174-169.1н"}},
        {u"g_174", profit, col::c[6], {"174-169.3"}},
        {u"g_174", profit, col::c[7], {"174-127.1"}},
        {u"g_174", profit, col::c[8], {"174-169.1"}},
        // In 0503169 the debt also counts in the side's total and in the balance's line 250.
        {u"g_169", owed, debt_col::c2, {"169.1д", "169-130.1н", "174-169.1н"}},
        {u"g_169", owed, debt_col::c55, {"169.1д", "174-169.3"}},
        {u"kdoh_127", equals(col::kod, "90111107015050000120"), col::fact, {"174-127.1"}},
    };
    expect_each_kopeck_found(folder(), demo::administration.id, kopecks,
                             [&] { return deviations({demo::administration.id}); });
}

// A kopeck more in a count of 0503161 breaks the sums of the groups that hold its line, at the start of the year
// (column 3) or at its end (column 4): two recipients at the start and three at the end, with a budgetary and an
// autonomous institution, four and five in all.
TEST_F(DemoControl, AKopeckInTheCountsOfTheParticipantsIsFoundByTheSumsOfTheirGroups) {
    calculate_all_forms();
    ASSERT_THAT(deviations({demo::administration.id}), IsEmpty());
    const std::vector<Kopeck> kopecks{
        {u"g_161", line(12), col::c[3], {"161.1"}},
        {u"g_161", line(12), col::c[4], {"161.2"}},
        {u"g_161", line(10), col::c[4], {"161.2", "161.6"}},
        {u"g_161", line(20), col::c[3], {"161.5"}},
        {u"g_161", line(30), col::c[4], {"161.6"}},
        {u"g_161", line(900), col::c[3], {"161.5"}},
        // No unitary enterprise: lines 040 to 042 stand at zero.
        {u"g_161", line(41), col::c[3], {"161.3"}},
        {u"g_161", line(40), col::c[4], {"161.4", "161.6"}},
    };
    expect_each_kopeck_found(folder(), demo::administration.id, kopecks,
                             [&] { return deviations({demo::administration.id}); });
}

// A kopeck more in a line of 0503175's section 4 breaks its savings: those of the section's lines in all are the
// obligations to be accepted, as the saved line "Всего" says, less those accepted by the contracts, whatever it says.
TEST_F(DemoControl, AKopeckInTheSavingsOnContractsIsFoundByTheirDifference) {
    calculate_all_forms();
    const int id = demo::administration.id;
    ASSERT_THAT(deviations({id}), IsEmpty());
    // On 150217225: 833 972.61 to be accepted, 809 682.15 accepted by the contracts, 24 290.46 saved.
    const RowTest contracted = [](ConstRow row) {
        return !row[col::calc_mark] && row[col::chet].trimmed() == u"150217225";
    };
    const RowTest total = [](ConstRow row) { return row[col::calc_mark] && row[col::chet].trimmed() == u"Всего"; };
    const std::vector<Kopeck> kopecks{
        {u"g4_175", total, col::c[2], {"175.4"}},
        {u"g4_175", contracted, col::c[3], {"175.4"}},
        {u"g4_175", contracted, col::c[4], {"175.4"}},
    };
    expect_each_kopeck_found(folder(), id, kopecks, [&] { return deviations({id}); });

    // One in the line's column 2 leaves the saved total as it was, and the formulas agree; the line itself no longer
    // adds up, and the preliminary checks list it.
    const Selection saved{.organisations = {{id}}, .month = 12};
    Table changed = folder().read(u"g4_175", saved);
    const auto line = changed.find(contracted);
    ASSERT_TRUE(line);
    (*line)[col::c[2]] += 0.01_dec;
    folder().transact([&](Transaction& change) { change.replace(u"g4_175", saved, changed); });
    EXPECT_THAT(deviations({id}), IsEmpty());
    EXPECT_THAT(findings(id), ElementsAre(HasSubstr("В ф.0503175.4 гр.4=гр.2-гр.3, требуется объяснение")));
}

// A kopeck more in what came into the administration's incomes on the last working day of the year (0503184), under
// the rent of its premises, breaks the incomes in all (line 010); one more in line 010 breaks it from the other side,
// and the receipts in all (line 030), which are line 010 with the sources of line 020, none here.
TEST_F(DemoControl, AKopeckInTheReceiptsOfTheLastWorkingDayIsFoundByTheSumOfTheirLines) {
    calculate_all_forms();
    ASSERT_THAT(deviations({demo::administration.id}), IsEmpty());
    const RowTest rent = [](ConstRow row) {
        return !row[col::calc_mark] && row[col::kod].trimmed() == u"90111105035050000120";
    };
    const std::vector<Kopeck> kopecks{
        {u"mdoh_184", rent, col::c[4], {"184.1"}},
        {u"mdoh_184", line(1000100), col::c[4], {"184.1", "184.3"}},
        {u"mdoh_184", line(9000000), col::c[4], {"184.3"}},
    };
    expect_each_kopeck_found(folder(), demo::administration.id, kopecks,
                             [&] { return deviations({demo::administration.id}); });
}

// The report on the targeted transfers (0503324). The region paid the administration 1 980 303.50 of the meals subsidy
// as the school paid for the meals, and the administration took it into its incomes as spent, so its part 1 closes at
// zero; the school's part 2 spends the same. A kopeck more in a column of part 1 breaks the movement from the opening
// balance to the closing one, on the line "Всего" (324.1) or over the articles' lines (324.2), or the share that is
// confirmed (324.3, 324.4) or to be returned (324.5, 324.6). One in part 2 breaks its "Всего" against its lines
// (324.7); one in a balance of part 3, which here lists none, makes it more than part 1's closing balance (324.8).
TEST_F(DemoControl, AKopeckIn0503324IsFoundByTheRelationOfItsPart) {
    calculate_all_forms();
    const int chief = demo::administration.id, school = demo::school.id;
    ASSERT_THAT(deviations({chief}), IsEmpty());
    ASSERT_THAT(deviations({school}), IsEmpty());

    const RowTest moved = [](ConstRow row) { return row[col::k_name].trimmed() == u"Движение целевых средств"; };
    const RowTest article = [](ConstRow row) {
        return !row[col::calc_mark] && row[col::cst].trimmed() == u"02202R3040";
    };
    const RowTest spent_in_all = [](ConstRow row) {
        return row[col::calc_mark] && row[TextColumn(u"adm")].trimmed().isEmpty();
    };
    // The school paid for the food of last December and of January to November: 164 786.34, 176 847.21, 155 859.58,
    // 167 921.45, 179 982.32, 158 994.69, 171 055.56, 150 067.93, 162 129.80, 174 190.67, 153 203.04 and 165 264.91.
    const auto december_figure = [&](QStringView table, int id, const RowTest& line, const AmountColumn& column) {
        return folder().read(table, {.organisations = {{id}}, .month = 12}).first(column, line);
    };
    EXPECT_EQ(december_figure(u"k1_324", chief, moved, col::c[7]), 1'980'303.50_dec);
    EXPECT_EQ(december_figure(u"k1_324", chief, moved, col::c[8]), 1'980'303.50_dec);
    EXPECT_EQ(december_figure(u"k1_324", chief, moved, col::c[12]), 0);
    EXPECT_EQ(december_figure(u"k2_324", school, spent_in_all, col::c[4]), 1'980'303.50_dec);
    std::vector<Kopeck> kopecks;
    for (const int column : {5, 7, 8, 9, 10, 11, 12}) {
        kopecks.push_back({u"k1_324", moved, col::c[column], {"324.1"}});
        kopecks.push_back({u"k1_324", article, col::c[column], {"324.2"}});
    }
    kopecks.push_back({u"k1_324", moved, col::c[6], {"324.3"}});
    kopecks.push_back({u"k1_324", article, col::c[6], {"324.4"}});
    kopecks.push_back({u"k1_324", moved, col::c[13], {"324.5"}});
    kopecks.push_back({u"k1_324", article, col::c[13], {"324.6"}});
    expect_each_kopeck_found(folder(), chief, kopecks, [&] { return deviations({chief}); });

    // The school's spending, and a line of part 3 that it would list with a balance of 0.
    const Selection december{.organisations = {{school}}, .month = 12};
    folder().transact([&](Transaction& change) {
        Table reasons = folder().read(u"k3_324", december);
        reasons.append({{col::org_id, school}, {col::month_n, 12}, {col::ved, u"812"_s}, {col::cst, u"01102L3040"_s}});
        change.replace(u"k3_324", december, reasons);
    });
    ASSERT_THAT(deviations({school}), IsEmpty());
    expect_each_kopeck_found(folder(), school,
                             {{u"k2_324", spent_in_all, col::c[4], {"324.7"}},
                              {u"k2_324", equals(col::calc_mark, false), col::c[4], {"324.7"}},
                              {u"k3_324", equals(col::calc_mark, false), col::c[4], {"324.8"}}},
                             [&] { return deviations({school}); });
}

class SchoolControl : public DemoControl {
protected:
    SchoolControl() : DemoControl(demo::Role::school) {}
};

// The school's changes of the balance (0503173): its stock-take changes its balance by 12 000 on both sides, under
// reason 01, which its table of reasons lists. A kopeck more in the change or in a reason of a side's total is found
// on that side alone, and one in the table's total of a side by that side's relation to part 1. Reason 01 of part 1
// is read by both.
TEST_F(SchoolControl, AKopeckInTheChangesOfTheBalanceIsFoundOnItsSide) {
    calculate_all_forms(std::array{demo::school});
    ASSERT_THAT(deviations({demo::school.id}), IsEmpty());
    const std::vector<Kopeck> kopecks{
        // Part 1: the change of a side's total, and its reasons.
        {u"g_173", line(350), col::c[3], {"173.1"}},
        {u"g_173", line(350), col::c[4], {"173.1", "173.3"}},
        {u"g_173", line(700), col::c[4], {"173.2", "173.4"}},
        {u"g_173", line(700), col::c[9], {"173.2"}},
        // Part 2: the table's total of a side.
        {u"g2_173", line(350), col::c[2], {"173.3"}},
        {u"g2_173", line(700), col::c[2], {"173.4"}},
    };
    expect_each_kopeck_found(folder(), demo::school.id, kopecks, [&] { return deviations({demo::school.id}); });
}

// The school's own 0503128: a kopeck more in its obligations of the years to come on the expenses (line 910) breaks
// their total's relation with its lines, column by column.
TEST_F(SchoolControl, AKopeckInTheObligationsOfTheYearsToComeIsFoundByTheirTotal) {
    calculate_all_forms(std::array{demo::school});
    ASSERT_THAT(deviations({demo::school.id}), IsEmpty());
    const auto on = [](const char* code) { return equals(TextColumn(u"str_voc"), code); };
    const std::vector<Kopeck> kopecks{
        {u"k_128", on("910"), col::c[4], {"128.3"}},
        {u"k_128", on("910"), col::c[5], {"128.4"}},
        {u"k_128", on("910"), col::c[7], {"128.5"}},
    };
    expect_each_kopeck_found(folder(), demo::school.id, kopecks, [&] { return deviations({demo::school.id}); });
}

// The chapter's consolidated report, made as its accountant makes it: «Расчет» and «Сохранить» of every form for
// «Свод по главе 901», taking what each question offers, but for the separation balance of a reorganisation, whose
// certificate would take the place of the balance's, and the changes of the balance (0503173), which here find no
// last year's balance of the chapter and so would show its whole opening as changed for no reason. The subsidies
// that the recipients paid to the institutions stay in the chapter's expenses on both 0503110 and 0503121, so that
// they agree.
TEST_F(DemoControl, TheChaptersConsolidatedReportPassesAndAKopeckIsFound) {
    struct TakesWhatIsOffered : ScriptedDialogs {
        Answer ask(const Question& question) override { return question.preselected; }
        std::optional<Table> pick_codes(const PickRequest&) override { return std::nullopt; }
    } user;
    context.workplace.dialogs = &user;
    calculate_all_forms();
    for (const FormRow& form : context.forms().rows()) {
        if (!has_report_class(form) || !form.form_inc || form.parent_n == u"0503230") continue;
        if (form.form_num == u"0503173_1") continue;
        SCOPED_TRACE(form.form_num.toStdString());
        const auto report = make_report(context, form, {demo::consolidated_id, 12, Caller::window});
        report->load();
        if (report->rows().empty()) report->create();
        report->calculate().show(user);
        report->save_click().show(user);
    }
    const Selection of_chapter{.organisations = {{demo::consolidated_id}}, .month = 12};
    ASSERT_TRUE(folder().read(u"kgr_110", of_chapter).any([](ConstRow row) { return row[col::c[2]] != 0; }));
    ASSERT_TRUE(folder().read(u"k_121", of_chapter).any([](ConstRow row) { return row[col::c[4]] != 0; }));

    EXPECT_THAT(deviations({demo::consolidated_id}), IsEmpty());
    expect_a_kopeck_to_be_found(demo::consolidated_id, {{u"k_121", line(150), col::c[4]},
                                                        {u"g_268", equals(TextColumn(u"str_voc"), "014"), col::c[5]}});
    // 0503324 sums the administration's part 1 and the school's part 2, so the chapter's part 2 spends in all what its
    // part 1 says was spent, 1 980 303.50 (324.9). A kopeck more in the «Всего» of either part is found by that too;
    // one in a line of an article only by its part's own sum.
    const RowTest details = equals(col::calc_mark, false);
    const RowTest spent_in_all = [](ConstRow row) {
        return row[col::calc_mark] && row[TextColumn(u"adm")].trimmed().isEmpty();
    };
    expect_each_kopeck_found(
        folder(), demo::consolidated_id,
        {{u"k1_324", equals(col::k_name, u"Движение целевых средств"_s), col::c[8], {"324.1", "324.9"}},
         {u"k1_324", details, col::c[7], {"324.2"}},
         {u"k1_324", details, col::c[8], {"324.2"}},
         {u"k2_324", spent_in_all, col::c[4], {"324.7", "324.9"}},
         {u"k2_324", details, col::c[4], {"324.7"}}},
        [&] { return deviations({demo::consolidated_id}); });
}

// The administration hands its school computers of 180 000.00 worn by 60 000.00, both through their internal
// settlements. With both members' 0503125 the chapter's 0503121 leaves out the cost and the wear on either side of
// 1 304 04, 180 000.00 + 60 000.00 on each, and the wear that both declare against 1 104 34 411 nets away, so that the
// result agrees with the operations and the control line 999 has nothing to show.
TEST_F(DemoControl, TheChaptersResultsLeaveOutTheHandoverBetweenItsMembers) {
    calculate_all_forms(std::array{demo::administration, demo::school});
    const auto report =
        make_report(context, context.forms().at(u"0503121"_s), {demo::consolidated_id, 12, Caller::window});
    report->load();
    if (report->rows().empty()) report->create();
    report->calculate().show(dialogs);
    const RowTest shown = [](ConstRow row) { return row[b_125] != 0 || row[col::str_num] == 999; };
    EXPECT_THAT(lines_of(report->rows().filter(shown), {col::str_num, b_125}),
                testing::ElementsAre("541|-240000", "542|-240000"));
}

class FinancialBodyControl : public DemoControl {
protected:
    FinancialBodyControl() : DemoControl(demo::Role::financial_body) {}
};

TEST_F(FinancialBodyControl, TheFinancialBodyAndItsBudgetPassAndAKopeckIsFound) {
    counted = [](ConstRow row) { return is_deviation_row(row) && !is_admissible_deviation(row); };
    calculate_all_forms(std::array{demo::financial_body});
    save_the_budgets_0503117(context, dialogs);
    save_december_forms(context, demo::budget_id, {u"0503387"});

    EXPECT_THAT(deviations({demo::financial_body.id}), IsEmpty());
    expect_a_kopeck_to_be_found(demo::financial_body.id,
                                {{u"mist_124", line(5201100), col::c[5]}, {u"k_140", line(210), col::c[8]}});
    EXPECT_THAT(deviations({demo::budget_id}), IsEmpty());
    expect_a_kopeck_to_be_found(demo::budget_id, {{u"mdoh_117", line(1000100), col::fact},
                                                  {u"mras_117", line(2000000), col::plan},
                                                  {u"mist_117", line(5201120), col::fact}});
}

// A kopeck more in the financial body's sources of financing (0503124) on line 500: executed in all (column 5) is the
// sum of columns 6 and 7; line 500 is the sum of lines 520, 620, 700 and 800 in what was executed in all, in the
// approved appropriations (column 4) and in what was executed of the budget's obligations (column 6).
TEST_F(FinancialBodyControl, AKopeckInTheExecutedSourcesIsFoundByTheirColumns) {
    calculate_all_forms(std::array{demo::financial_body});
    ASSERT_THAT(deviations({demo::financial_body.id}), IsEmpty());
    // Approved: 1 000 000 borrowed (520) and 3 366 000 of the change of balances (700), 4 366 000 on line 500.
    // Executed of the obligations: 600 000 and 587 342.02, 1 187 342.02 on line 500; nothing on 620 or 800.
    const std::vector<Kopeck> kopecks{
        {u"mist_124", line(5000010), col::c[5], {"124.1", "124.2"}},
        {u"mist_124", line(5000010), col::c[6], {"124.2", "124.4"}},
        {u"mist_124", line(5000010), col::c[7], {"124.2"}},
        {u"mist_124", line(5000010), col::c[4], {"124.3"}},
        {u"mist_124", line(5200020), col::c[4], {"124.3"}},
        {u"mist_124", line(5201100), col::c[4], {"124.3"}},
        {u"mist_124", line(5200020), col::c[6], {"124.4"}},
        {u"mist_124", line(5201100), col::c[6], {"124.4"}},
        {u"mist_124", line(8000000), col::c[6], {"124.4"}},
    };
    expect_each_kopeck_found(folder(), demo::financial_body.id, kopecks,
                             [&] { return deviations({demo::financial_body.id}); });
}

// The 400 000.00 that the financial body lent the urban settlement last year stands in section 1 of its 0503172, on
// the line «Всего», and on line 270 of its balance, at the start of the year and at the end of the period alike: a
// kopeck more on either side is found by the relation of that column.
TEST_F(FinancialBodyControl, AKopeckInTheLentCreditsIsFoundInTheBalance) {
    calculate_all_forms(std::array{demo::financial_body});
    ASSERT_THAT(deviations({demo::financial_body.id}), IsEmpty());
    const RowTest lent = [](ConstRow row) { return row[debt_col::rasdeln] == 1 && row[col::chet] == u"Всего"; };
    const std::vector<Kopeck> kopecks{
        {u"g_172", lent, col::c[2], {"172-130.1"}},
        {u"g_172", lent, col::c[3], {"172-130.2"}},
        {u"k_130", line(270), col::c[3], {"172-130.1"}},
        {u"k_130", line(270), col::c[6], {"172-130.2"}},
    };
    expect_each_kopeck_found(folder(), demo::financial_body.id, kopecks,
                             [&] { return deviations({demo::financial_body.id}); });
}

class TerritorysBudgetsControl : public DemoControl {
protected:
    TerritorysBudgetsControl() : DemoControl(demo::Role::budgets) { context.settings.qmembase.month_bas = 12; }
};

// The budget credit that the financial body lent the urban settlement: the borrower lists it in the sections of its
// debt (0503172) under the code of the document that its third section names, so the sections agree; a kopeck more
// borrowed by the document is found under that code. The borrower's 0503172 reaches the folder that sums the budgets
// of the territory, and not the financial body's, whose district's form would sum it.
TEST_F(TerritorysBudgetsControl, TheSectionsOfTheBorrowersDebtAgreeByTheCodeOfItsDocument) {
    const int urban = demo::settlements[1].id;
    const auto on_172 = [&] {
        Lines found;
        for (const std::string& finding : findings(urban)) {
            if (finding.find("ф.172") != std::string::npos) found.push_back(finding);
        }
        return found;
    };
    EXPECT_THAT(on_172(), IsEmpty());

    const Selection saved{.organisations = {{urban}}, .month = 12};
    Table documents = folder().read(u"g3_172", saved);
    const auto document = documents.find(equals(col::kod, u"92201030100130000000"_s));
    ASSERT_TRUE(document);
    (*document)[col::c[5]] += 0.01_dec;
    folder().transact([&](Transaction& change) { change.replace(u"g3_172", saved, documents); });
    EXPECT_THAT(on_172(),
                ElementsAre(testing::HasSubstr("130111000|92201030100130000000|400000|400000|400000.01|400000")));
}

// The financial body's guarantee of the water company's loan (0503172 section 4), 3 000 000 with the right of
// recourse in full: a kopeck more in a column of its line, or of the line "Всего", breaks the sum of the lines in
// that column; one more with the right of recourse on its line exceeds the guarantee as well.
TEST_F(FinancialBodyControl, AKopeckInTheGuaranteesIsFoundByTheirTotalAndByTheirRecourse) {
    calculate_all_forms(std::array{demo::financial_body});
    ASSERT_THAT(deviations({demo::financial_body.id}), IsEmpty());
    const TextColumn principal{u"c2"};
    const RowTest guarantee = equals(principal, "9801000270"), total = equals(principal, "Всего");
    const std::vector<Kopeck> kopecks{
        {u"g4_172", guarantee, col::c[3], {"172.4.1"}},
        {u"g4_172", guarantee, col::c[4], {"172.4.2", "172.4.3"}},
        {u"g4_172", total, col::c[3], {"172.4.1"}},
        {u"g4_172", total, col::c[4], {"172.4.2"}},
    };
    expect_each_kopeck_found(folder(), demo::financial_body.id, kopecks,
                             [&] { return deviations({demo::financial_body.id}); });
}

// The settlements' fixed assets (0503168) stand on the lines of its scheme: the urban settlement's buildings and
// machines, the rural one's too with the building that the district handed it. Each line's closing (column 11) is
// its opening (4) with what came in (5) less what went out (8), so a kopeck more in any of these is found by that
// line's relation alone. The settlements' other forms stand here as they sent them, without the totals that the
// financial body's program adds, so only the relations of 0503168 are counted.
TEST_F(FinancialBodyControl, AKopeckInASettlementsFixedAssetsIsFoundByItsLine) {
    counted = [](ConstRow row) { return is_deviation_row(row) && row[control_col::nfo].startsWith(u"168"); };
    const int rural = demo::settlements[0].id, urban = demo::settlements[1].id;
    ASSERT_THAT(deviations({rural}), IsEmpty());
    ASSERT_THAT(deviations({urban}), IsEmpty());
    const struct {
        int org_id;
        int line;
        AmountColumn column;
        const char* found;
    } cases[] = {
        {urban, 12, col::c[11], "168.012"},
        {urban, 14, col::c[4], "168.014"},
        {rural, 12, col::c[5], "168.012"},
        {rural, 12, col::c[8], "168.012"},
    };
    for (const auto& [org_id, number, column, found] : cases) {
        expect_each_kopeck_found(
            folder(), org_id,
            {{u"g_268", [number](ConstRow row) { return row[col::str_num] == number; }, column, {found}}},
            [&] { return deviations({org_id}); });
    }
}

// A settlement's payables on its expenses stand under the accounts of their КОСГУ: the wages (211) under 130211000,
// the works of its three lines of kind 244 (226) under 130226000, the subsidy to its house of culture (241) under
// 130241000. The chart of accounts knows them all, with the kinds of expense that the codes name, so the control
// asks nothing about them.
TEST_F(FinancialBodyControl, TheSettlementsPayablesStandUnderAccountsThatTheirExpenseKindsFit) {
    for (const demo::Settlement& settlement : demo::settlements) {
        SCOPED_TRACE(settlement.chapter.toString().toStdString());
        const Table payables = folder().read(u"g_169", {.organisations = {{settlement.id}}, .month = 12});
        std::set<QString> accounts;
        for (ConstRow row : payables) accounts.insert(row[col::kod].trimmed());
        EXPECT_EQ(accounts, (std::set<QString>{u"130211000"_s, u"130226000"_s, u"130241000"_s}));
        for (const std::string& finding : findings(settlement.id))
            EXPECT_THAT(finding, testing::Not(testing::HasSubstr("Несоответствие кодов счетов")));
    }
}

// The body that consolidates the territory's budgets: its consolidated report is calculated from the budgets'
// reports and saved, as its accountant does form by form.
class ConsolidatedReportControl : public testing::Test, public DemoContext {
protected:
    ConsolidatedReportControl() : DemoContext(demo::Role::budgets) { context.settings.qmembase.month_bas = 12; }

    // The report and the notes whose figures the control compares.
    static constexpr std::array forms{u"0503317_d",   u"0503317_r",   u"0503317_i", u"b_0503320", u"0503321_1",
                                      u"0503323_1",   u"0503323_4",   u"0503364",   u"0503368",   u"0503371",
                                      u"0503369.1_д", u"0503369.1_к", u"0503487"};

    void calculate_and_save() {
        for (const QStringView form : forms) {
            SCOPED_TRACE(form.toString().toStdString());
            const auto report =
                make_report(context, context.forms().at(form.toString()), {demo::territory.id, 12, Caller::window});
            report->load();
            ASSERT_TRUE(report->calculate().done);
            report->save_click().show(dialogs);
        }
    }

    // "label|deviation"
    Lines deviations() {
        AskingSink sink(dialogs);
        const ControlRequest request{.period = ControlPeriod::annual,
                                     .chosen = Organisations(folder(), {demo::territory.id}).all(),
                                     .idmy = demo::territory.id};
        ControlRun run(context, request, sink, ControlRun::Of::consolidated_report);
        return lines_of(test_consolidated_formulas(run).rows.filter(is_deviation_row),
                        {control_col::nfo, control_col::suma});
    }
};

// Each form adds up, and they agree with each other. A kopeck more in one line of a form breaks the relations of
// that line, and only by the kopeck.
TEST_F(ConsolidatedReportControl, TheTerritorysReportPassesAndAKopeckIsFound) {
    calculate_and_save();
    EXPECT_THAT(deviations(), IsEmpty());

    const TextColumn str_voc{u"str_voc"};
    const std::vector<Kopeck> kopecks{
        {u"kdoh_317", equals(col::str_num, 1000100), col::c[19], {"317.2", "323.1"}},
        {u"kdoh_317", equals(col::str_num, 1000100), col::c[27], {"317.4", "364.2"}},
        {u"kras_317", equals(col::str_num, 2000010), col::c[6], {"317.1"}},
        {u"kras_317", equals(col::str_num, 2000010), col::c[13], {"364.3"}},
        {u"kist_317", equals(col::str_num, 5000010), col::c[19], {"317.7"}},
        {u"kist_317", equals(col::str_num, 5201110), col::c[19], {"317.9", "323.3"}},
        {u"k_323", equals(col::str_num, 210), col::c[13], {"323.5"}},
        {u"k2_323", [&](ConstRow row) { return row[str_voc] == u"900" && row[col::calc_mark]; }, col::c[16], {"323.7"}},
        {u"k_320", equals(col::str_num, 700), col::c[18], {"320.2"}},
        {u"k_320", equals(col::str_num, 560), col::c[5], {"321.2"}},
        {u"k_321", equals(col::str_num, 430), col::c[6], {"321.3"}},
        // The budget's cash, in the balance and in the cash flows.
        {u"k_320", equals(col::str_num, 210), col::c[18], {"321.3", "323.8"}},
        {u"k_323", equals(col::str_num, 400), col::c[6], {"323.3", "323.4", "323.8"}},
        {u"g_364", equals(col::str_num, 200), col::c[5], {"364.4"}},
        // The balance against its notes: fixed assets, investments, receivables and payables.
        {u"k_320", equals(col::str_num, 10), col::c[5], {"320.3"}},
        {u"g_468", equals(col::str_num, 10), col::c[4], {"320.3"}},
        {u"g_468", equals(col::str_num, 10), col::c[23], {"320.4"}},
        {u"k_320", equals(col::str_num, 240), col::c[18], {"320.5"}},
        {u"g_371", equals(col::chet, "120430000"), col::c[2], {"320.5"}},
        {u"g_369", equals(col::kod, "120511000"), col::c[2], {"320.6"}},
        {u"g_369", equals(col::kod, "120511000"), col::c[4], {"320.7"}},
        {u"k_320", equals(col::str_num, 410), col::c[18], {"320.9"}},
        {u"g_369", equals(col::kod, "130226000"), col::c[4], {"320.9"}},
        // The reference table repeats the expenses of their kinds: what the local governments' staff were paid.
        {u"k_387", equals(col387::ctr, "01010"), col::c[25], {"387.2"}},
    };
    expect_each_kopeck_found(folder(), demo::territory.id, kopecks, [&] { return deviations(); });
}

// «323-317»: the territory's expenses by section and kind, and the changes of its balances, meet its cash flows level
// by level; the district's contract deposits, which came and went with its cash, are no budget's. Both forms leave out
// of the increase and the decrease of the balances the 1 050 000 that the district paid its settlements, as they leave
// it out of the receipts and disposals. A kopeck more in the district's cash of 0503323 shows on the source and the
// total of its section.
TEST_F(ConsolidatedReportControl, TheTerritorysExpensesAndBalancesMeetItsCashFlowsByLevel) {
    using namespace reference_col;
    calculate_and_save();
    const ReferenceRun run{.context = context,
                           .situation = {.kind = u"БД"_s, .type = context.OrgType(), .shown_month = 12},
                           .scope = ReferenceScope(Organisations(folder(), {demo::territory.id}).all(), 12)};
    const auto differing = [&] {
        const Table rows = consolidated_expense_sections(context, run);
        EXPECT_GT(rows.size(), 10u);
        return lines_of(rows.filter([](ConstRow row) {
            return std::ranges::any_of(of_317_323, [&](const AmountColumn& deviation) { return row[deviation] != 0; });
        }),
                        {col::rasdel, sections_code, otkl3});
    };
    EXPECT_THAT(differing(), IsEmpty());

    folder().transact([&](Transaction& change) {
        change.update(u"k_323",
                      {.organisations = {{demo::territory.id}}, .month = 12, .where = equals(col::str_num, 501)},
                      [](Row row) { row[col::c[13]] += 0.01_dec; });
    });
    EXPECT_EQ(differing(), (Lines{"3|510|-0.01", "3|ИТОГО|-0.01"}));
}

}  // namespace
}  // namespace zelmina
