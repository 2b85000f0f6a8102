// The delivered formulas of the institutions' forms on the demo's house of culture, whose last December the program
// has saved: this year's reports pass the preliminary checks and both controls without a question, both runs are
// stamped, and a kopeck changed in either year is found.

#include "app/organisations.h"
#include "app/status_stamps.h"
#include "control/chosen_control.h"
#include "control/control.h"
#include "control/result.h"
#include "output/requisites.h"
#include "support/context.h"
#include "support/december.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

// The bonds that the institution bought out of its earnings are paid out under KOSGU 520, no kind of expense and no
// section, and its December analytics of disbursements agree with its cash flows to the kopeck: no row is marked.
void expect_bonds_in_the_disbursements(const Context& context, const demo::Organisation& institution) {
    Lines analytics;
    for (const Organisation& kind : Organisations(context.folder()).with_inn(institution.inn)) {
        const Table rows = context.folder().read(u"k2_723", {.organisations = {{kind.id}}, .month = 12});
        for (const std::string& line : lines_of(rows, {col::eco_st, col::vid, col::rasd, col::c[7], col::id}))
            analytics.push_back(line);
    }
    EXPECT_THAT(analytics, testing::Contains("520|000|0000|30000|0"));
    EXPECT_THAT(analytics, testing::Each(testing::EndsWith("|0")));
}

class InstitutionsOnTheDemo : public testing::Test {
protected:
    explicit InstitutionsOnTheDemo(demo::Role role = demo::Role::culture_house,
                                   const demo::Organisation& institution = demo::culture_house)
        : institution(institution), demo{role} {
        save_december_of(demo.context, std::array{institution});
    }

    using Control = ControlResult (*)(const Context&, const ControlRequest&, FindingSink&);

    ControlRequest request() const {
        const int id = institution.id;
        return {ControlPeriod::annual, Organisations(demo.context.folder(), {id}).all(), id};
    }

    // When the institution's December was last stamped as controlled; cleared by `forget_the_stamp`.
    std::optional<QDateTime> stamp() const {
        const QString inn = institution.inn.toString();
        return demo.context.folder()
            .read(u"data_mdk", {.where = [&](ConstRow row) { return row[col::inn].trimmed() == inn; }})
            .first(stamp_column(Stamp::controlled), [](ConstRow row) { return row[col::month_n] == 12; });
    }
    void forget_the_stamp() {
        demo.context.folder().transact([](Transaction& change) {
            change.update(u"data_mdk", {}, [](Row row) { row[stamp_column(Stamp::controlled)] = QDateTime(); });
        });
    }

    // "label|deviation"
    Lines deviations(Control control) {
        AskingSink sink(demo.dialogs);
        const ControlResult result = control(demo.context, request(), sink);
        EXPECT_NE(result.status, ControlStatus::not_run) << result.reason.toStdString();
        EXPECT_THAT(result.findings, IsEmpty()) << "the preliminary checks find nothing in the demo";
        return lines_of(result.rows.filter(is_deviation_row), {control_col::nfo, control_col::suma});
    }

    // Adds a kopeck to a line of the institution's December balance, or of another of its reports, saved under the
    // organisation of `kind` (the institution's own by default).
    void add_a_kopeck(YearFolder& year, const QString& line, int column) {
        add_a_kopeck(year, u"k_730", equals(TextColumn(u"str_kod"), line), column);
    }
    void add_a_kopeck(YearFolder& year, QStringView table, const RowTest& line, int column, int kind = 0) {
        const Selection saved{.organisations = {{institution.id + kind}}, .month = 12};
        Table rows = year.read(table, saved);
        const auto found = rows.find(line);
        ASSERT_TRUE(found);
        (*found)[col::c[column]] += 0.01_dec;
        year.transact([&](Transaction& change) { change.replace(table, saved, rows); });
    }

    const demo::Organisation& institution;
    TestContext<MadeDemo> demo;
};

// The sports school holds bonds out of its earnings.
class TheSportsSchoolOnTheDemo : public InstitutionsOnTheDemo {
protected:
    TheSportsSchoolOnTheDemo() : InstitutionsOnTheDemo(demo::Role::sports_school, demo::sports_school) {}
};

TEST_F(InstitutionsOnTheDemo, PassBothControlsAndAKopeckIsFoundInEitherYear) {
    // The directory gives the house of culture its section, under which its incomes are reported.
    EXPECT_EQ(section_of_expenses(demo.context.folder(), demo::culture_house.id), "0801");
    // Its printed reports name its founder, the founder's chapter and the territory.
    const auto founder = founder_texts(demo.context.settings.qmembux);
    EXPECT_EQ(founder.at(15), demo::administration.full_name);
    EXPECT_EQ(founder.at(20), demo::oktmo);
    EXPECT_EQ(founder.at(22), demo::chapter);
    // Nothing is asked: the scripted dialogs fail on any question that the runs would put.
    // Only this year's own control stamps the report as controlled; the one against last year says nothing of it.
    const auto clean_and_stamped = [&](auto run, bool stamps) {
        forget_the_stamp();
        ASSERT_FALSE(stamp() && stamp()->isValid());
        const ControlResult result = run(demo.context, ControlInstruction::institutions, request());
        EXPECT_EQ(result.status, ControlStatus::clean) << result.reason.toStdString();
        EXPECT_THAT(result.findings, IsEmpty());
        EXPECT_EQ(stamp() && stamp()->isValid(), stamps) << "a clean run of this year, and no other, is stamped";
    };
    clean_and_stamped(run_current_control, true);
    clean_and_stamped(run_control_with_last_year, false);
    EXPECT_THAT(deviations(mdkst33), IsEmpty());
    EXPECT_THAT(deviations(mdkgod33), IsEmpty());
    expect_bonds_in_the_disbursements(demo.context, demo::culture_house);

    ASSERT_TRUE(demo.context.last_year());
    YearFolder last_year(demo.context.last_year()->path(), {.durable = false});
    add_a_kopeck(last_year, "010", 8);
    EXPECT_THAT(deviations(mdkgod33), ElementsAre("730.010|-0.01"));

    // The book value of the fixed assets of the state assignment is that of 0503768.
    add_a_kopeck(demo.context.folder(), "010", 8);
    EXPECT_THAT(deviations(mdkst33), ElementsAre("768.10.11|-0.01"));
    // The payments due to the budget of the income-generating activity are those of its 0503769.
    add_a_kopeck(demo.context.folder(), "420", 9);
    EXPECT_THAT(deviations(mdkst33), ElementsAre("768.10.11|-0.01", "769.420.9|-0.01"));
    // The net result of the income-generating activity is the change of its financial result in the balance, and
    // what its operations with assets and liabilities make.
    add_a_kopeck(demo.context.folder(), u"k_721", equals(col::str_num, 300), 6);
    EXPECT_THAT(deviations(mdkst33),
                ElementsAre("768.10.11|-0.01", "769.420.9|-0.01", "721.300.6|0.01", "721.310.6|-0.01"));
}

// The balance's material stores (its line 080) are those that 0503768 moves (its line 80) for each kind of support,
// at the start of the year and at the end of the period: column 9 of the balance is the end of the earnings' stores,
// column 4 the start of those of the state assignment.
TEST_F(InstitutionsOnTheDemo, AKopeckInTheStoresIsFoundInTheirMovement) {
    add_a_kopeck(demo.context.folder(), "080", 9);
    EXPECT_THAT(deviations(mdkst33), ElementsAre("768.80.11|-0.01"));
    add_a_kopeck(demo.context.folder(), "080", 4);
    EXPECT_THAT(deviations(mdkst33), ElementsAre("768.80.4|-0.01", "768.80.11|-0.01"));
}

// The investments into financial assets of the balance (its line 260) are those that 0503771 lists on their account:
// the house of culture's earnings hold the bank's bonds that it has paid for.
TEST_F(InstitutionsOnTheDemo, AKopeckInTheInvestmentsIntoFinancialAssetsIsFoundInTheirList) {
    add_a_kopeck(demo.context.folder(), "260", 9);
    EXPECT_THAT(deviations(mdkst33), ElementsAre("771.260.9|-0.01"));
}

// The financial investments of the balance at the end of the period (its line 190, column 9 for the earnings) are the
// bonds that 0503771 lists on their account, which the sports school's earnings hold.
TEST_F(TheSportsSchoolOnTheDemo, AKopeckInTheFinancialInvestmentsIsFoundInTheirList) {
    EXPECT_THAT(deviations(mdkst33), IsEmpty());
    add_a_kopeck(demo.context.folder(), "190", 9);
    EXPECT_THAT(deviations(mdkst33), ElementsAre("771.190.9|-0.01"));
    // The bonds' own row of 0503771, which the earnings' organisation holds; its totals are not what is compared.
    const RowTest bonds = [](ConstRow row) { return !row[col::calc_mark]; };
    add_a_kopeck(demo.context.folder(), u"g_771", bonds, 2, 1);
    EXPECT_THAT(deviations(mdkst33), IsEmpty());
    add_a_kopeck(demo.context.folder(), u"g_771", bonds, 2, 1);
    EXPECT_THAT(deviations(mdkst33), ElementsAre("771.190.9|0.01"));
}

TEST_F(InstitutionsOnTheDemo, AKopeckInThePlanExecutionIsFoundInTheObligations) {
    // The total of the expenses of 0503737, line 200 without an expense kind.
    const RowTest expenses = [](ConstRow row) {
        return row[col::str_num] == 200 && row[TextColumn(u"str_kod")].trimmed().isEmpty();
    };
    // The state assignment's executed expenses of 0503737 are the monetary obligations executed of its 0503738.
    add_a_kopeck(demo.context.folder(), u"k_737", expenses, 9);
    EXPECT_THAT(deviations(mdkst33), ElementsAre("737.200.9|0.01"));
    // Its approved plan is that of 0503738.
    add_a_kopeck(
        demo.context.folder(), u"kras_738", [](ConstRow row) { return row[col::calc_mark]; }, 4);
    EXPECT_THAT(deviations(mdkst33), ElementsAre("737.200.4|-0.01", "737.200.9|0.01"));
    // Its result is what its sources finance, with the opposite sign.
    add_a_kopeck(demo.context.folder(), u"k_737", equals(col::str_num, 500), 9);
    EXPECT_THAT(deviations(mdkst33), ElementsAre("737.200.4|-0.01", "737.200.9|0.01", "737.450.9|0.01"));
}

// The autonomous sports school pays the coach of its paid sections under a contract of the whole year: what it paid him
// was owed under that contract, so its unpaid monetary obligations are its debts to its creditors.
TEST(SportsSchoolOnTheDemo, PassesBothControlsWithoutAQuestion) {
    TestContext<MadeDemo> demo{demo::Role::sports_school};
    save_december_of(demo.context, std::array{demo::sports_school});
    const int id = demo::sports_school.id;
    const ControlRequest request{ControlPeriod::annual, Organisations(demo.context.folder(), {id}).all(), id};
    for (const auto run : {run_current_control, run_control_with_last_year}) {
        const ControlResult result = run(demo.context, ControlInstruction::institutions, request);
        EXPECT_EQ(result.status, ControlStatus::clean) << result.reason.toStdString();
        EXPECT_THAT(result.findings, IsEmpty());
    }
    expect_bonds_in_the_disbursements(demo.context, demo::sports_school);
}

}  // namespace
}  // namespace zelmina
