// On the demo the obligations executed of 0503738 are 0503737's execution, expense kind by expense kind, whether
// they come from the postings or from the saved 0503737.

#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

using col::c;

// The amount of each expense kind of a report, as "kind|amount".
std::vector<std::string> by_kind(const Table& rows, const TextColumn& kind, const AmountColumn& column) {
    std::vector<std::string> lines;
    for (ConstRow row : rows) {
        if (row[col::calc_mark] || row[column] == 0) continue;
        lines.push_back((row[kind].trimmed() + u'|' + row[column].to_string()).toStdString());
    }
    std::ranges::sort(lines);
    return lines;
}

TEST(Form738FromPostings, ExecutedObligationsAreThePlansExecution) {
    DemoContext t(demo::Role::culture_house);
    const auto calculated = [&](const QString& form) {
        auto report = make_report(t.context, t.context.forms().at(form), {demo::culture_house.id, 12});
        report->load();
        EXPECT_TRUE(report->calculate().done);
        EXPECT_TRUE(report->save_click().done);
        return report;
    };
    const auto plan = calculated("0503737");
    const Table expenses = plan->rows().filter([](ConstRow row) { return row[col::rasdel] == 2; });
    const std::vector<std::string> executed = by_kind(expenses, TextColumn(u"str_kod"), c[9]);
    ASSERT_GE(executed.size(), 3u);

    const auto obligations = calculated("0503738_1");
    EXPECT_EQ(by_kind(obligations->rows(), col::vid, c[9]), executed);
    EXPECT_EQ(by_kind(obligations->rows(), col::vid, c[4]), by_kind(expenses, TextColumn(u"str_kod"), c[4]));

    t.context.folder().transact([&](Transaction& change) {
        change.update(u"templ738", {}, [](Row line) { line.set(ColumnName(u"voc_137"), true); });
    });
    EXPECT_EQ(by_kind(calculated("0503738_1")->rows(), col::vid, c[9]), executed);
    EXPECT_THAT(t.dialogs.messages, testing::IsEmpty());
}

// The house of culture's bonds, bought from what it earns, and its contracts for next year, as its ledger enters them.
TEST(Form738FromPostings, SourcesAndTheFollowingYearsAreTheLedgers) {
    DemoContext t(demo::Role::culture_house);
    const int task = demo::culture_house.id, earnings = demo::culture_house.id + 1;
    const auto calculated = [&](const QString& form, int org_id) {
        auto report = make_report(t.context, t.context.forms().at(form), {org_id, 12});
        report->load();
        EXPECT_TRUE(report->calculate().done);
        return report;
    };
    const Columns sources{col::kod, c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]};
    // Planned 60 000, agreed 50 000, paid 30 000.
    EXPECT_THAT(lines_of(calculated("0503738_2", earnings)->rows(), sources),
                testing::ElementsAre("|60000|0|50000|0|50000|30000|20000|20000",
                                     "00000000000000000520|60000|0|50000|0|50000|30000|20000|20000"));

    // Next year's plan is this year's, as the estimate authorises both alike.
    const auto planned = [&](int org_id) { return Decimal(calculated("0503738_1", org_id)->rows().front()[c[4]]); };
    const auto plans = [](const creport& report) {
        std::vector<Decimal> amounts;
        for (ConstRow row : report.rows()) amounts.push_back(row[c[4]]);
        return amounts;
    };
    const Columns lines{ColumnName(u"str_voc"), c[5], c[6], c[7], c[8], c[10]};
    // Security for 175 000 by a tender announced at 180 000, and 40 000 of next year's leave in reserve.
    const auto contracted = calculated("0503738_3", task);
    EXPECT_THAT(lines_of(contracted->rows(), lines),
                testing::ElementsAre("900|180000|215000|175000|0|215000", "910|180000|215000|175000|0|215000",
                                     "911|0|40000|0|0|40000", "920|0|0|0|0|0"));
    const Decimal task_plan = planned(task);
    EXPECT_NE(task_plan, 0);
    EXPECT_THAT(plans(*contracted), testing::ElementsAre(task_plan, task_plan, 0, 0));
    // And a share in a company planned for next year.
    const Decimal earned_plan = planned(earnings);
    EXPECT_THAT(plans(*calculated("0503738_3", earnings)),
                testing::ElementsAre(earned_plan + 25000, earned_plan, 0, Decimal(25000)));
    EXPECT_THAT(t.dialogs.messages, testing::IsEmpty());
}

// The sports school repays 50 000 of its bank loan this year: planned when the loan is taken, then owed and paid, so
// that nothing of the repayment is left unexecuted.
TEST(Form738FromPostings, ALoansRepaymentIsPlannedAndOwedBeforeItIsPaid) {
    DemoContext t(demo::Role::sports_school);
    auto report = make_report(t.context, t.context.forms().at(u"0503738_2"), {demo::sports_school.id + 1, 12});
    report->load();
    ASSERT_TRUE(report->calculate().done);
    const Columns sources{col::kod, c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]};
    EXPECT_THAT(lines_of(report->rows(), sources),
                testing::Contains("00000000000000000810|50000|0|50000|0|50000|50000|0|0"));
    for (ConstRow row : report->rows()) {
        EXPECT_GE(Decimal(row[c[10]]), 0) << row[col::kod].toStdString();
        EXPECT_GE(Decimal(row[c[11]]), 0) << row[col::kod].toStdString();
    }
}

}  // namespace
}  // namespace zelmina
