/*
 * Two small sets of rules are checked: when a reporting limit applies and which amounts it leaves
 * out, and how a month and year written as six digits are validated and compared. Whether the
 * limit applies depends on the organisation's type and level, which the threshold reads from the
 * context's settings.
 */
#include <gmock/gmock.h>

#include "calc/month_year.h"
#include "calc/reporting_threshold.h"
#include "support/context.h"
#include "support/tables.h"

namespace zelmina {
namespace {

using Type = OrganisationType;
using Level = BudgetLevel;

TEST(ReportingThreshold, AppliesAtTheLevelsThatItNames) {
    // The two-digit codes are searched for anywhere in the text, so separators are optional. For
    // Type::budgets the stored level does not matter: 05 and 13 match, and 02 does not, even at
    // the region level.
    const struct {
        QString niveau;
        Type type;
        Level level;
        bool applies;
    } cases[] = {
        {"02", Type::administrator, Level::region, true},
        {"02", Type::financial_body, Level::city_district, false},  // a city district's body is "04"
        {"04", Type::financial_body, Level::city_district, true},
        {"05", Type::budgets, Level::none, true},  // all local levels, whatever is stored
        {"13", Type::budgets, Level::region, true},
        {"02", Type::budgets, Level::region, false},
        {"02,04", Type::chief_administrator, Level::city_district, true},
        {"0204", Type::recipient, Level::city_district, true},
        {"102", Type::recipient, Level::rural_settlement, true},  // both "10" and "02" stand in it
        {"102", Type::recipient, Level::region, true},
        {"", Type::administrator, Level::region, false},
        {"06", Type::administrator, Level::region, false},
        {"02 04 05 10 13", Type::recipient, Level::federal, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(niveau_usl(c.niveau, c.type, c.level), c.applies)
            << c.niveau.toStdString() << " " << int(c.type) << " " << int(c.level);
    }
}

TEST(ReportingThreshold, LeavesOutWhatDoesNotExceedTheLimit) {
    StarterContext t;
    t.context.settings.qmembase.set_type(Type::administrator, Level::region);
    const Table lines =
        table_of({integer_field(scheme_col::limit), text_field(scheme_col::niveau, 15)}, {"100000|02", "5|"});
    // The line marked 02 supplies the limit of 100000; the 5 on the line without levels is not
    // used.
    const ReportingThreshold threshold = ReportingThreshold::of(t.context, lines);
    EXPECT_TRUE(threshold.applies);
    EXPECT_TRUE(threshold.leaves_out(Decimal::scaled(10000000, 2)));   // exactly the limit
    EXPECT_FALSE(threshold.leaves_out(Decimal::scaled(10000001, 2)));  // a kopeck above
    EXPECT_TRUE(threshold.leaves_out(-50));

    t.context.settings.qmembase.set_type(Type::financial_body, Level::city_district);
    // A threshold that does not apply must leave out nothing, not even a zero amount. With no
    // scheme lines there is no limit either.
    EXPECT_FALSE(ReportingThreshold::of(t.context, lines).leaves_out(0));
    EXPECT_FALSE(ReportingThreshold::of(t.context, lines.filter([](ConstRow) { return false; })).applies);
}

TEST(MonthYear, IsCheckedAndOrderedByYearThenMonth) {
    // Month 00 is accepted, but a blank month is not. The year 2200 is still valid, while 2201 and
    // 1949 are refused.
    const std::pair<QString, bool> dates[] = {{"032019", true},  {"002019", true}, {"132019", false}, {"031949", false},
                                              {"032201", false}, {"122200", true}, {"", false},       {"  2019", false},
                                              {"03", false},     {"12abcd", false}};
    for (const auto& [text, valid] : dates) EXPECT_EQ(is_valid_month_year(text), valid) << text.toStdString();

    EXPECT_TRUE(is_earlier_month_year(u"022018", u"012019"));  // by text "012019" would come first
    EXPECT_FALSE(is_earlier_month_year(u"012019", u"022018"));
    EXPECT_TRUE(is_earlier_month_year(u"012019", u"022019"));
    // The comparison is strict, so equal dates are not earlier than each other.
    EXPECT_FALSE(is_earlier_month_year(u"022019", u"022019"));
}

}  // namespace
}  // namespace zelmina
