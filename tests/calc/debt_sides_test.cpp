#include <gmock/gmock.h>

#include <array>
#include <map>
#include <tuple>

#include <QStringList>

#include "calc/fillers/debt_sides.h"

namespace zelmina {
namespace {

// A movement as "c2|c55|c5|c6|c77|c7|c8|c9": the opening balance, the increase in all, by monetary and by other
// settlements, the decrease likewise, and the closing balance.
DebtMovement movement(const std::array<int, 8>& amounts) {
    const auto [c2, c55, c5, c6, c77, c7, c8, c9] = amounts;
    return {Decimal(c2), Decimal(c55), Decimal(c5), Decimal(c6), Decimal(c77), Decimal(c7), Decimal(c8), Decimal(c9)};
}

std::string text(const DebtMovement& m) {
    QStringList cells;
    for (const Decimal* cell : {&m.c2, &m.c55, &m.c5, &m.c6, &m.c77, &m.c7, &m.c8, &m.c9}) cells << cell->to_string();
    return cells.join(u'|').toStdString();
}

struct HandOverCase {
    const char* name;
    std::array<int, 8> line;
    bool has_twin;
    const char* kept;    // the line as it stays
    const char* handed;  // what the other side gets, "" for nothing; "*" first where it is marked handed
};

class HandOver : public testing::TestWithParam<HandOverCase> {};

// Worked by hand: what goes beyond the balances moves to the other side as a decrease of what it increased and an
// increase of what it decreased, and a decrease beyond the opening balance is handled as an increase beyond the
// closing one, read backwards.
TEST_P(HandOver, MovesWhatGoesBeyondTheBalances) {
    const HandOverCase& c = GetParam();
    DebtMovement line = movement(c.line);
    const std::optional<HandedOver> other = hand_over(line, c.has_twin);
    EXPECT_EQ(text(line), c.kept);
    EXPECT_EQ(other ? (other->handed ? "*" : "") + text(other->movement) : "", c.handed);
}

INSTANTIATE_TEST_SUITE_P(
    DebtSides, HandOver,
    testing::Values(
        // No opening balance: 150 came, 100 is left, so only 100 stays an increase; the other side gets 50 of it
        // back as its decrease and the 50 paid as its increase.
        HandOverCase{"IncreaseBeyondTheClosingBalance",
                     {0, 150, 150, 0, 50, 50, 0, 100},
                     false,
                     "0|100|100|0|0|0|0|100",
                     "0|50|50|0|50|50|0|0"},
        HandOverCase{"DecreaseBeyondTheOpeningBalance",
                     {100, 50, 50, 0, 150, 150, 0, 0},
                     false,
                     "100|0|0|0|100|100|0|0",
                     "0|50|50|0|50|50|0|0"},
        // The other side has the debt already: the line is cut to its balances and gives nothing.
        HandOverCase{"ATwinGetsNothing", {100, 50, 50, 0, 150, 150, 0, 0}, true, "100|0|0|0|100|100|0|0", ""},
        // The balance grew by 80 from 20: the increase is cut to 80 from the larger part, the rest is handed.
        HandOverCase{"BeyondTheGrowthOfTheBalance",
                     {20, 130, 100, 30, 50, 50, 0, 100},
                     false,
                     "20|80|80|0|0|0|0|100",
                     "*0|50|50|0|50|20|30|0"},
        HandOverCase{"BeyondTheFallOfTheBalance",
                     {100, 50, 50, 0, 130, 100, 30, 20},
                     true,
                     "100|0|0|0|80|80|0|20",
                     "*0|50|20|30|50|50|0|0"},
        HandOverCase{"WithinTheBalances", {100, 50, 50, 0, 50, 50, 0, 100}, false, "100|50|50|0|50|50|0|100", ""}),
    [](const testing::TestParamInfo<HandOverCase>& info) { return std::string(info.param.name); });

struct LimitCase {
    const char* name;
    bool decrease;  // beyond the opening balance; else an increase beyond the closing one
    std::array<int, 8> line;
    bool own_side;
    int total, over;
    const char* kept;
};

class Limit : public testing::TestWithParam<LimitCase> {};

// Worked by hand: a debt that stands on both sides moves no more than what the other side leaves it.
TEST_P(Limit, SpreadsWhatTheOtherSideLeaves) {
    const LimitCase& c = GetParam();
    const DebtMovement x = movement(c.line);
    DebtMovement y = x;
    (c.decrease ? limit_decrease : limit_increase)(y, x, c.own_side, Decimal(c.total), Decimal(c.over));
    EXPECT_EQ(text(y), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    DebtSides, Limit,
    testing::Values(
        // On its own side the decrease becomes the total, in the only part that had one.
        LimitCase{"OwnSideOnePart", true, {100, 0, 0, 0, 60, 0, 60, 40}, true, 30, 10, "100|0|0|0|30|0|30|40"},
        // Both parts: the larger, above what the other side closes with, gives that up.
        LimitCase{"OwnSideLargerPartAboveTheOther",
                  true,
                  {100, 0, 0, 0, 90, 70, 20, 10},
                  true,
                  25,
                  10,
                  "100|0|0|0|25|60|20|10"},
        // Both below it: the larger takes the total, the other nothing.
        LimitCase{"OwnSideBothBelowTheOther", true, {50, 0, 0, 0, 8, 5, 3, 0}, true, 4, 10, "50|0|0|0|4|4|0|0"},
        // Equal parts above it: the monetary part gives up the total.
        LimitCase{"OwnSideEqualParts", true, {40, 0, 0, 0, 20, 10, 10, 0}, true, 3, 5, "40|0|0|0|3|7|10|0"},
        // On the other side no increase stays, and the decrease is the opening balance, from the larger part.
        LimitCase{"OtherSideLargerPartAboveTheBalance",
                  true,
                  {25, 9, 4, 5, 50, 30, 20, 0},
                  false,
                  0,
                  0,
                  "25|0|0|0|25|25|0|0"},
        // An increase read the same way, backwards.
        LimitCase{"IncreaseOwnSideOnePart", false, {10, 40, 0, 40, 0, 0, 0, 50}, true, 15, 5, "10|15|0|15|0|0|0|50"},
        LimitCase{
            "IncreaseOtherSideLargerPart", false, {0, 50, 30, 20, 7, 4, 3, 25}, false, 0, 0, "0|25|25|0|0|0|0|25"}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// The lines of one debt share its account, told without its blanks, its code and its counterparty, and get its number,
// from 0 in the order in which the debts first come; a line that differs in any of the three is another debt's. The
// many lines of the second table, whose keys repeat far apart, get the numbers that a look-up of each key gives.
TEST(DebtNumbers, NumberEachDebtByItsAccountCodeAndCounterparty) {
    constexpr TextColumn party{u"party"};
    const Fields fields{text_field(col::kod, 9), text_field(debt_col::kodbk, 23), text_field(party, 254)};
    Table rows(fields);
    for (const auto& [kod, code, counterparty] : {std::array<const char*, 3>{"20511", "A", "P1"},
                                                  {"20511", "A", "P2"},
                                                  {"20611", "A", "P1"},
                                                  {" 20511", "A", "P1"},
                                                  {"20511", "B", "P1"},
                                                  {"20611", "A", "P1"},
                                                  {"20511", "A", "P2 "}}) {
        rows.append({{col::kod, kod}, {debt_col::kodbk, code}, {party, counterparty}});
    }
    const DebtNumbers few(rows, party);
    std::vector<std::size_t> numbers;
    for (std::size_t row = 0; row < rows.size(); ++row) numbers.push_back(few.of(row));
    EXPECT_THAT(numbers, testing::ElementsAre(0, 1, 2, 0, 3, 2, 1));
    EXPECT_EQ(few.count(), 4U);

    Table many(fields);
    std::map<std::tuple<int, int, int>, std::size_t> first_come;
    std::vector<std::size_t> expected;
    for (int line = 0; line < 20'000; ++line) {
        const std::tuple key{line % 61, line / 7 % 13, line * 37 % 11};
        const auto [account, code, counterparty] = key;
        many.append({{col::kod, QString::number(account)},
                     {debt_col::kodbk, QString::number(code)},
                     {party, QString::number(counterparty)}});
        expected.push_back(first_come.try_emplace(key, first_come.size()).first->second);
    }
    const DebtNumbers numbered(many, party);
    ASSERT_EQ(numbered.count(), first_come.size());
    for (std::size_t row = 0; row < many.size(); ++row) ASSERT_EQ(numbered.of(row), expected[row]) << row;
}

}  // namespace
}  // namespace zelmina
