#include "base/amount_text.h"

#include "support/tables.h"

namespace zelmina {
namespace {

TEST(AmountText, ReadsWhatOtherProgramsWrite) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"1234.5", "1234.50"},
        {u"1 234,50", "1234.50"},
        {u"-12.05", "-12.05"},
        {u"\u00A01\u00A0234,5 руб.", "1234.50"},
        {u"руб. 7 000", "7000.00"},
        {u"руб.7", "7.00"},
        {u"1,234.56", "1234.56"},
        {u"1.234,56", "1234.56"},
        {u"1.234.567", "1234567.00"},
        {u"- 1 000,01", "-1000.01"},
        {u",5", "0.50"},
        {u"-.25", "-0.25"},
        {u"0", "0.00"},
        {u"100.", "100.00"},
        {u"12.345", "12.35"},
        {u"            1234.50", "1234.50"},
        {u"1\u007F000,5\u0098", "1000.50"},
        {u"-\u00011\u001C234\u0000", "-1234.00"},
    };
    for (const auto& [text, expected] : cases) {
        const auto amount = amount_in_text(text);
        ASSERT_TRUE(amount) << QString::fromUtf16(text).toStdString();
        EXPECT_EQ(amount->to_string(2), expected) << QString::fromUtf16(text).toStdString();
    }
}

TEST(AmountText, FindsNothingWithoutADigit) {
    for (const char16_t* text : {u"", u"?", u"  ", u"-", u"нет"}) EXPECT_FALSE(amount_in_text(text));
}

}  // namespace
}  // namespace zelmina
