#include "ui/main/calculator.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace zelmina {
namespace {

// Worked out by hand: a third of ten is 3.3333333333 to the tenth decimal, which three times over is 9.9999999999;
// shown to the eighth decimal it is ten again, while a third alone keeps the digits that it shows.
TEST(Calculator, ShowsTheSumToTheEighthDecimalOfTheTenthThatItWorksWith) {
    const std::pair<const char*, const char*> cases[] = {
        {"10/3*3", "10"},          {"10/3", "3.33333333"},     {"2/3", "0.66666667"}, {"-2/3", "-0.66666667"},
        {"1 234,5 + 0,5", "1235"}, {"(100.10-0.1)*3/4", "75"}, {"0.000000004", "0"},  {"0.000000005", "0.00000001"},
    };
    for (const auto& [sum, shown] : cases)
        EXPECT_EQ(worked_out(QString::fromUtf8(sum)), QString::fromUtf8(shown)) << sum;
    EXPECT_THROW(worked_out("1/0"), Error);
    EXPECT_THROW(worked_out("2*(3"), Error);
}

// An amount copied from a report or a spreadsheet comes with its digits grouped; what follows the number is not read.
TEST(Calculator, TakesTheAmountThatACopiedTextBeginsWith) {
    const std::pair<const char16_t*, Decimal> cases[] = {
        {u"1 234 567,89", Decimal::scaled(123456789, 2)},
        {u"\u00a0-12\u00a0000.50 руб.", Decimal::scaled(-1200050, 2)},
        {u"\t300\n", Decimal(300)},
        {u"12,5,3", Decimal::scaled(125, 1)},
        {u"итого 5", Decimal()},
        {u"", Decimal()},
    };
    for (const auto& [copied, amount] : cases) {
        EXPECT_EQ(pasted_amount(QString::fromUtf16(copied)), amount) << QString::fromUtf16(copied).toStdString();
    }
}

}  // namespace
}  // namespace zelmina
