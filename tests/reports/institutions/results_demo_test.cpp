// 0503721 and 0503723 as "Расчет" makes them from the institutions' turnover files: the result of the year is what
// the ledger's income and expenses left, and the cash that came less what went is what the cash accounts gained.

#include <map>

#include "app/turnover_files.h"
#include "calc/postings/posting_fields.h"
#include "calc/postings/postings.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

using col::c;

struct Institution {
    demo::Role role;
    const demo::Organisation& organisation;
};

TEST(ResultsFromPostings, TheResultAndTheCashFlowsAreTheLedgers) {
    for (const Institution& institution : {Institution{demo::Role::culture_house, demo::culture_house},
                                           Institution{demo::Role::sports_school, demo::sports_school}}) {
        SCOPED_TRACE(institution.organisation.name.toString().toStdString());
        DemoContext t(institution.role);
        const QString inn = institution.organisation.inn.toString();
        const Table postings = Postings::read(turnover_file(t.context.workplace.dfoxusf, inn), 12).rows();
        // The turnovers of a group of accounts, debit less credit, without the closing of the year.
        const auto moved = [&](QStringView group) {
            const auto of_year = [](ConstRow row) {
                return !row[post::nd].isEmpty() && !row[post::nk].isEmpty() && !row[post::nd].contains(u"40130") &&
                       !row[post::nk].contains(u"40130");
            };
            return postings.sum(post::gsum, [&](ConstRow row) {
                return of_year(row) && row[post::nd].mid(1).startsWith(group);
            }) - postings.sum(post::gsum, [&](ConstRow row) {
                return of_year(row) && row[post::nk].mid(1).startsWith(group);
            });
        };
        const auto calculated = [&](QStringView form) {
            auto report = make_report(t.context, t.context.forms().at(form), {institution.organisation.id, 12});
            report->load();
            EXPECT_TRUE(report->calculate().done);
            return report;
        };
        const auto line = [](const creport& report, int number, const AmountColumn& column) {
            return report.rows().sum(column, equals(col::str_num, number));
        };

        const auto results = calculated(u"0503721");
        const Decimal result = -(moved(u"4011") + moved(u"4012"));
        EXPECT_NE(result, 0);
        EXPECT_EQ(line(*results, 300, c[7]), result);

        const auto flows = calculated(u"0503723_1");
        const Decimal cash = moved(u"2011") + moved(u"2012") + moved(u"2013");
        EXPECT_NE(line(*flows, 10, c[4]), 0);
        EXPECT_NE(line(*flows, 300, c[4]), 0) << "the fixed assets that it bought";
        // Receipts of the current and the financial operations, disbursements of these and of the investment ones.
        EXPECT_EQ(line(*flows, 10, c[4]) + line(*flows, 100, c[4]) - line(*flows, 200, c[4]) - line(*flows, 300, c[4]) -
                      line(*flows, 350, c[4]),
                  cash);
        EXPECT_FALSE(flows->rows().any(equals(col::str_num, 999)));
        EXPECT_THAT(t.dialogs.messages, testing::IsEmpty());
    }
}

// The year's result of each kind of support is what moved the balance's financial result (line 570) from the start of
// the year to its end.
TEST(ResultsFromPostings, EachKindsResultIsTheChangeOfTheBalancesResult) {
    for (const Institution& institution : {Institution{demo::Role::culture_house, demo::culture_house},
                                           Institution{demo::Role::sports_school, demo::sports_school}}) {
        SCOPED_TRACE(institution.organisation.name.toString().toStdString());
        DemoContext t(institution.role);
        // Each form is calculated and closed before the next is opened, as the batch recalculation does.
        const auto calculated = [&](QStringView table) {
            auto report = make_report(t.context, *t.context.forms().find_report(table),
                                      {institution.organisation.id, 12, Caller::batch});
            report->load().show(t.dialogs);
            report->calculate().show(t.dialogs);
            return report->rows();
        };
        const Table balance = calculated(u"k_730");
        const Table results = calculated(u"k_721");
        const auto line = [](const Table& rows, int number, const AmountColumn& column) {
            return rows.sum(column, equals(col::str_num, number));
        };
        // Target funds, the state task, income-generating activity and their total.
        const std::array<std::array<AmountColumn, 3>, 4> kinds{
            {{c[3], c[7], c[4]}, {c[4], c[8], c[5]}, {c[5], c[9], c[6]}, {c[6], c[10], c[7]}}};
        for (const auto& [start, end, result] : kinds) {
            SCOPED_TRACE(result.name().toStdString());
            EXPECT_EQ(line(balance, 570, end) - line(balance, 570, start), line(results, 300, result));
        }
        EXPECT_NE(line(results, 300, c[5]), 0);
        EXPECT_NE(line(results, 300, c[6]), 0);
        EXPECT_THAT(t.dialogs.messages, testing::IsEmpty());
    }
}

// The administration founded both institutions: under the chapter's row of their state task it sums their results, as
// their packages bring them to its folder, line by line and kind by kind.
TEST(ResultsFromPostings, TheFounderSumsItsInstitutionsResults) {
    DemoContext chief(demo::Role::chief_administrator);
    std::map<std::pair<int, const AmountColumn*>, Decimal> expected;
    const std::array<const AmountColumn*, 3> kinds{&c[5], &c[6], &c[7]};
    for (const Institution& institution : {Institution{demo::Role::culture_house, demo::culture_house},
                                           Institution{demo::Role::sports_school, demo::sports_school}}) {
        DemoContext t(institution.role);
        auto report = make_report(t.context, t.context.forms().at(u"0503721"), {institution.organisation.id, 12});
        report->load();
        ASSERT_TRUE(report->calculate().done);
        ASSERT_TRUE(report->save_click().done);
        const Table saved = t.folder().read(u"k_721", {.organisations = {{institution.organisation.id}}, .month = 12});
        for (const int line : {10, 160, 300}) {
            for (const AmountColumn* kind : kinds)
                expected[{line, kind}] += saved.sum(*kind, equals(col::str_num, line));
        }
        chief.folder().transact([&](Transaction& change) {
            change.replace(u"k_721", {.organisations = {{institution.organisation.id}}, .month = 12}, saved);
        });
    }

    auto founder =
        make_report(chief.context, chief.context.forms().at(u"0503721"), {demo::institutions_assignment_id, 12});
    founder->load();
    ASSERT_TRUE(founder->calculate().done);
    for (const auto& [at, sum] : expected) {
        SCOPED_TRACE(at.first);
        EXPECT_EQ(founder->rows().sum(*at.second, equals(col::str_num, at.first)), sum);
    }
    EXPECT_NE((expected[{300, &c[5]}]), 0);
    EXPECT_NE((expected[{300, &c[6]}]), 0);
    EXPECT_THAT(chief.dialogs.messages, testing::IsEmpty());
}

}  // namespace
}  // namespace zelmina
