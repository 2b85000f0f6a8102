#include "calc/line_list.h"

#include <gtest/gtest.h>

namespace zelmina {
namespace {

TEST(LineList, NamesWholeCodesOnly) {
    const std::tuple<const char*, int, std::vector<int>, std::vector<int>> cases[] = {
        {"", 3, {}, {}},
        {"10", 3, {10}, {}},
        {"010020030-040", 3, {10, 20, 30}, {40}},
        {"010, 020,010 - 040,050", 3, {10, 20, 50}, {40}},
        {"00100020-0030", 4, {10, 20}, {30}},
    };
    for (const auto& [text, width, added, subtracted] : cases) {
        const LineList list = LineList::parse(text, width);
        EXPECT_EQ(list.added, added) << text;
        EXPECT_EQ(list.subtracted, subtracted) << text;
    }
}

// The opening figures of a new report: a short text is one line; a list subtracts only the code after its first minus.
TEST(LineList, AnEarlierReportsListSubtractsOnlyItsFirstCodeAfterAMinus) {
    const std::tuple<const char*, int, std::vector<int>, std::vector<int>> cases[] = {
        {"", 3, {}, {}},
        {"120", 3, {120}, {}},
        {" 12 ", 3, {12}, {}},
        {"010,020", 3, {10, 20}, {}},
        {"010,020,030-040", 3, {10, 20, 30}, {40}},
        {"010-020-030", 3, {10, 30}, {20}},
        {"-020,010,030-020", 3, {10, 30}, {20}},
        {"00100020-0030-0040", 4, {10, 20, 40}, {30}},
    };
    for (const auto& [text, width, added, subtracted] : cases) {
        const LineList list = LineList::of_earlier_report(text, width);
        EXPECT_EQ(list.added, added) << text;
        EXPECT_EQ(list.subtracted, subtracted) << text;
    }
}

// The balance's debit and credit lists of a settlement account: a minus reverses the sign on its line.
TEST(LineList, GivesTheSignOnEachLineItNames) {
    const LineList debit = LineList::parse("11, -120,330");
    const std::pair<int, std::optional<int>> lines[] = {{11, 1},  {110, std::nullopt}, {1, std::nullopt}, {120, -1},
                                                        {330, 1}, {12, std::nullopt}};
    for (const auto& [line, sign] : lines) EXPECT_EQ(debit.sign_on(line), sign) << line;
    EXPECT_TRUE(LineList::parse("").empty());
}

}  // namespace
}  // namespace zelmina
