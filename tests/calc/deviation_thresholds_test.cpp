#include "calc/deviation_thresholds.h"

#include "support/tables.h"

namespace zelmina {
namespace {

const Table scheme = table_of(
    {integer_field(IntColumn(u"proc_1")), integer_field(IntColumn(u"proc_2")), integer_field(IntColumn(u"proc_3")),
     integer_field(IntColumn(u"proc_4")), amount_field(AmountColumn(u"sumst")), logical_field(FlagColumn(u"voc_all"))},
    {"90|50|75|95|0|F", "0|0|0|0|100|F", "0|0|0|0|10|F", "0|0|0|0|0|F", "0|0|0|0|0|T"});
enum Line { by_percent, by_amount, by_band, bare, all };

DeviationThreshold rule(Line line, int month = 2, bool above_hundred = false) {
    return DeviationThreshold::of(ConstRow(scheme, line), month, above_hundred);
}

TEST(DeviationThresholds, EachQuarterTakesItsOwnPercentage) {
    for (const auto& [month, percent] : {std::pair{1, 90}, {3, 90}, {4, 50}, {5, 50}, {9, 75}, {10, 95}, {12, 95}}) {
        EXPECT_EQ(rule(by_percent, month).percent, percent) << month;
    }
    EXPECT_EQ(execution_percent(200, 50), 25);
    EXPECT_EQ(execution_percent(-200, 50), 25);
    EXPECT_EQ(execution_percent(0, 50), 0);
}

struct Case {
    Line line;
    bool above_hundred;
    int plan, fact;
    bool listed;
};

TEST(DeviationThresholds, ExpensesAreListedWhenShortOfThePlan) {
    const Case cases[] = {
        {by_percent, false, 1000, 850, true},    // 85 % of the first quarter's 90 %
        {by_percent, false, 1000, 900, false},   // exactly at the threshold
        {by_percent, false, 1000, 950, false},   //
        {by_percent, false, 0, 50, false},       // nothing planned
        {by_percent, false, 1000, 1100, false},  //
        {by_percent, true, 1000, 1100, true},    // above the plan, when asked
        {by_percent, true, 1000, 1000, false},   // exactly 100 % is not above it
        {by_amount, false, 1000, 900, true},     // short by the bound of 100
        {by_amount, false, 1000, 901, false},    //
        {bare, false, 1000, 1000, true},         // no threshold: every line with a plan
        {bare, false, 0, 10, false},             //
        {all, false, 0, 0, true},                //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rule(c.line, 2, c.above_hundred).short_of_plan(c.plan, c.fact), c.listed)
            << c.line << " " << c.plan << " " << c.fact;
    }
}

TEST(DeviationThresholds, IncomeIsListedOutsideTheBandOrBelowTheQuarter) {
    const DeviationThreshold band = rule(by_band);
    EXPECT_TRUE(band.income_deviates(Decimal::scaled(1000000, 2), Decimal::scaled(899900, 2), 1));   // 89.99 %
    EXPECT_FALSE(band.income_deviates(10000, 9000, 1));                                              // 90 %
    EXPECT_FALSE(band.income_deviates(10000, 11000, 1));                                             // 110 %
    EXPECT_TRUE(band.income_deviates(Decimal::scaled(1000000, 2), Decimal::scaled(1100100, 2), 1));  // 110.01 %
    EXPECT_TRUE(band.income_deviates(0, 500, 1));                                                    // no plan

    EXPECT_TRUE(rule(by_percent).income_deviates(1000, 899, 1));
    EXPECT_FALSE(rule(by_percent).income_deviates(1000, 900, 1));
    EXPECT_TRUE(rule(by_percent).income_deviates(0, 900, 1));

    // Without a threshold every planned code is listed, and no unplanned one.
    EXPECT_TRUE(rule(bare).income_deviates(1000, 1000, 1000));
    EXPECT_FALSE(rule(bare).income_deviates(0, 1000, 1000));
    // Nothing planned in the section: only the unplanned codes, and with the option those above the plan.
    EXPECT_TRUE(rule(bare).income_deviates(0, 1000, 0));
    // Every line asked for, without a threshold: not every code, only the unplanned and those above the plan.
    EXPECT_FALSE(rule(all).income_deviates(1000, 500, 1000));
    EXPECT_TRUE(rule(all).income_deviates(0, 500, 1000));
    EXPECT_FALSE(rule(all).income_deviates(1000, 1200, 1000));
    EXPECT_TRUE(rule(all, 2, true).income_deviates(1000, 1200, 1000));
}

}  // namespace
}  // namespace zelmina
