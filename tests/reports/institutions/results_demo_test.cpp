// 0503721 and 0503723 as "Расчет" makes them from the institutions' turnover files: the result of the year is what
// the ledger's income and expenses left, and the cash that came less what went is what the cash accounts gained.

#include <map>

#include "app/turnover_files.h"
#include "calc/postings/posting_fields.h"
#include "calc/postings/postings.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/tables.h"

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

// What the year's postings did to the assets and the liabilities is its result, in each column: line 310 (the
// non-financial assets) and line 380 (the financial assets less the liabilities) add up to line 300. The figures are
// worked from the turnover files: the house of culture's fixed assets of the task grew by the office equipment it
// bought (252 495.66, once as an investment and once as it was taken to account) and lost that transfer and the year's
// depreciation (252 495.66 + 276 000.00); the sports school borrowed 200 000.00 and repaid 50 000.00 of it, and the
// cost of its coach was gathered and charged to income within the year.
TEST(ResultsFromPostings, TheOperationsWithAssetsAndLiabilitiesAddUpToTheResult) {
    struct Expected {
        demo::Role role;
        const demo::Organisation& organisation;
        Lines lines;  // str_num|c4|c5|c6
    };
    for (const Expected& expected :
         {Expected{
              demo::Role::culture_house,
              demo::culture_house,
              {"300|0|672187.57|38277.09", "310|0|-23412.48|-23901.59", "320|0|-23504.34|-24000", "321|0|504991.32|0",
               "322|0|528495.66|24000", "380|0|695600.05|62178.68", "420|0|0|30000", "560|0|80000|0"}},
          Expected{demo::Role::sports_school,
                   demo::sports_school,
                   {"300|0|916959.45|72944.98", "310|0|-4646.32|-47687.16", "370|0|0|0", "371|0|0|48000",
                    "372|0|0|48000", "380|0|921605.77|120632.14", "520|0|0|150000", "560|0|80000|0"}}}) {
        SCOPED_TRACE(expected.organisation.name.toString().toStdString());
        DemoContext t(expected.role);
        auto report = make_report(t.context, t.context.forms().at(u"0503721"), {expected.organisation.id, 12});
        report->load();
        ASSERT_TRUE(report->calculate().done);
        std::vector<int> numbers;
        for (const std::string& line : expected.lines) numbers.push_back(std::stoi(line));
        EXPECT_THAT(lines_of(report->rows().filter([&](ConstRow row) {
                        return std::ranges::find(numbers, row[col::str_num]) != numbers.end();
                    }),
                             {col::str_num, c[4], c[5], c[6]}),
                    testing::ElementsAreArray(expected.lines));
        const auto line = [&](int number, const AmountColumn& column) {
            return report->rows().sum(column, equals(col::str_num, number));
        };
        for (const AmountColumn& column : {c[4], c[5], c[6], c[7]}) {
            EXPECT_EQ(line(310, column) + line(380, column), line(300, column)) << column.name().toStdString();
        }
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
