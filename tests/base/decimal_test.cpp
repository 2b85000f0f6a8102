#include "base/decimal.h"

#include "support/tables.h"

namespace zelmina {
namespace {

constexpr Decimal largest_amount = 999'999'999'999'999.99_dec;

// The last two hold more units than a machine word.
TEST(Decimal, RoundsHalfAwayFromZero) {
    const std::tuple<Decimal, int, const char*> cases[] = {
        {2.675_dec, 2, "2.68"},
        {-2.675_dec, 2, "-2.68"},
        {2.674999_dec, 2, "2.67"},
        {-0.004_dec, 2, "0.00"},
        {0.5_dec, 0, "1"},
        {-2.5_dec, 0, "-3"},
        {-1.49_dec, 0, "-1"},
        {1.23455_dec, 4, "1.2346"},
        {-1.234549_dec, 4, "-1.2345"},
        {9.995_dec, 2, "10.00"},
        {0.07_dec, 3, "0.070"},
        {-1'234'567'890.125_dec, 2, "-1234567890.13"},
        {987'654'321'098.994_dec, 2, "987654321098.99"},
    };
    for (const auto& [number, decimals, text] : cases) EXPECT_EQ(number.to_string(decimals), text);
    EXPECT_EQ(Decimal(1250).rounded(-2), 1300);
}

TEST(Decimal, SumsMillionsOfTheLargestAmountsExactly) {
    Decimal sum;
    for (int i = 0; i < 3'000'000; ++i) sum += largest_amount;
    EXPECT_EQ(sum.to_string(2), "2999999999999999970000.00");
}

TEST(Decimal, MultipliesAndDividesWithoutLosingAKopeck) {
    EXPECT_EQ(mul_div(largest_amount, -largest_amount, largest_amount), -largest_amount);
    EXPECT_EQ(mul_div(largest_amount, 600'000'000'000'000, 900'000'000'000'000), 666'666'666'666'666.66_dec);
    EXPECT_EQ(1.1_dec * 1.1_dec, 1.21_dec);
    // 0.00499999999996...: rounding at the tenth decimal first would make it a kopeck.
    EXPECT_EQ((0.0149999999_dec / 3).rounded(2), 0);
    EXPECT_EQ(Decimal(-7) % 3, 2);
}

TEST(Decimal, RefusesWhatItCannotHold) {
    EXPECT_THROW(largest_amount * largest_amount, Error);
    EXPECT_THROW(Decimal(1) / 0, Error);
    EXPECT_THROW(largest_amount.to_int(), Error);
    const Decimal huge = Decimal::parse(QString(28, u'9')).value();
    EXPECT_THROW(huge + 1, Error);
    EXPECT_THROW(-huge - huge, Error);
    EXPECT_FALSE(Decimal::parse(QString(29, u'9')));
}

TEST(Decimal, ReadsAndWritesText) {
    EXPECT_EQ(Decimal::parse(u"  -12.50 "), -12.5_dec);
    EXPECT_EQ(Decimal::parse(u".5"), 0.5_dec);
    for (const auto* text : {u"", u"-", u".", u"1 2", u"***", u"1,5"}) EXPECT_FALSE(Decimal::parse(text));
    EXPECT_EQ(Decimal::leading(u" 010abc"), 10);
    EXPECT_EQ(Decimal::leading(u"abc"), 0);
    EXPECT_EQ((-123'456.7_dec).to_grouped_string(), "-123 456.70");
    EXPECT_EQ(Decimal::from_double(0.1 + 0.2), 0.3_dec);
    EXPECT_EQ(Decimal::from_double(1234567890123.45), 1234567890123.45_dec);
}

}  // namespace
}  // namespace zelmina
