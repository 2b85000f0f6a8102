#include "calc/line_list.h"
#include "calc/columns.h"
#include "delivery/starter_tables.h"
#include "support/tables.h"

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

// Column 1 of the changes of the balance currency sums last year's balance lines that the scheme lists, and a list
// subtracts only the line after its first minus; the consolidated form of the same scheme must read it alike. Line
// 430 is "Иные расчеты" without the settlements with the financial body (432, 435), and 570 takes them in, less 281.
TEST(LineList, LastYearsLinesOfTheChangesOfTheBalanceCurrencyAreReadAsMeant) {
    const auto sorted = [](std::vector<int> lines) {
        std::ranges::sort(lines);
        return lines;
    };
    const Table changes = starter_table(u"templ73");
    for (ConstRow line : changes) {
        const QString listed = line[TextColumn(u"str_num0")].trimmed();
        if (listed.size() <= 3) continue;
        const LineList own = LineList::of_earlier_report(listed), consolidated = LineList::parse(listed);
        EXPECT_EQ(sorted(own.added), sorted(consolidated.added)) << listed.toStdString();
        EXPECT_EQ(own.subtracted, consolidated.subtracted) << listed.toStdString();
    }
    const Table balance = starter_table(u"templ30");
    EXPECT_EQ(balance.first(col::calc_mark, equals(col::str_num, 430)), true);
    std::vector<int> in_430;
    for (ConstRow row : balance.filter(equals(col::itog[0], 430))) in_430.push_back(row[col::str_num]);
    ASSERT_EQ(sorted(in_430), (std::vector<int>{431, 432, 433, 434, 435}));

    const auto read = [&](int number) {
        return LineList::of_earlier_report(
            changes.first(TextColumn(u"str_num0"), equals(col::str_num, number)).value());
    };
    EXPECT_EQ(sorted(read(430).added), (std::vector<int>{431, 433, 434}));  // 430 - 432 - 435
    EXPECT_TRUE(read(430).subtracted.empty());
    EXPECT_EQ(sorted(read(570).added), (std::vector<int>{432, 435, 570}));
    EXPECT_EQ(read(570).subtracted, std::vector<int>{281});
}

}  // namespace
}  // namespace zelmina
