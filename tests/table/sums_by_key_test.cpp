#include "table/sums_by_key.h"

#include <array>

#include "support/tables.h"

namespace zelmina {
namespace {

// The cells of a key are told apart as their fields store them, and the sums come in the order of sum_by(): a text
// cut to its width or with trailing blanks joins the one it is stored as, a null text is not a blank one, and each
// amount is rounded before it is added.
TEST(SumsByKey, SumsAsATableOfAllTheAdditionsWould) {
    const Fields key{text_field(col::kod, 4), integer_field(col::rasdel)};
    const Fields amounts{number_field(col::plan, 8, 2)};
    const struct {
        Value kod;
        int rasdel;
        Decimal plan;
    } additions[] = {{"B", 2, 5},    {"ABCDE", 1, 3}, {"AB", 1, 1.005_dec}, {Value(), 1, 6},
                     {"AB  ", 1, 2}, {"", 1, 7},      {"ABCD", 1, 4},       {"AB", 1, 0}};
    SumsByKey tally(key, amounts), numbered(key, amounts);
    Table rows({key[0], key[1], amounts[0]});
    for (const auto& [kod, rasdel, plan] : additions) {
        tally.add({kod, rasdel}, {plan});
        const std::uint32_t cells[]{numbered.number(0, kod), numbered.number(1, rasdel)};
        numbered.add_numbered(cells, std::array{plan});
        rows.append({{col::kod, kod}, {col::rasdel, rasdel}, {col::plan, plan}});
    }
    const Table sums = tally.sums();
    EXPECT_THAT(lines_of(sums), ElementsAre("NULL|1|6", "|1|7", "AB|1|3.01", "ABCD|1|7", "B|2|5"));
    EXPECT_EQ(lines_of(sums), lines_of(rows.sum_by({col::kod, col::rasdel}, {col::plan})));
    EXPECT_EQ(lines_of(numbered.sums()), lines_of(sums));
    EXPECT_EQ(tally.additions(), std::size(additions));

    EXPECT_THAT(error_of([&] { tally.add({"C", 1}, {1'000'000}); }), HasSubstr("plan"));
    EXPECT_THAT(lines_of(SumsByKey(key, amounts).sums()), IsEmpty());
}

// The sums handed as amounts are those of sums(), row after row, each row's in the order of the amount fields, and
// stored as they would be: keys that their field stores alike are one, and each sum is rounded to its decimals.
TEST(SumsByKey, HandsTheSumsAsAmountsRowAfterRow) {
    const Fields key{text_field(col::kod, 4)};
    const Fields amounts{number_field(col::plan, 8, 2), number_field(col::fact, 8, 0)};
    const struct {
        const char* kod;
        Decimal plan, fact;
    } additions[] = {{"B", 1.5_dec, 2}, {"AB  ", 0, 3}, {"A", 2.25_dec, 0.4_dec}, {"AB", 1.005_dec, 4}};
    SumsByKey tally(key, amounts);
    for (const auto& [kod, plan, fact] : additions) tally.add({kod}, {plan, fact});
    const SumsByKey::Amounts summed = tally.amounts();
    EXPECT_THAT(lines_of(summed.keys), ElementsAre("A", "AB", "B"));
    EXPECT_THAT(summed.sums, ElementsAre(2.25_dec, 0, 1.01_dec, 7, 1.5_dec, 2));
    EXPECT_THAT(lines_of(tally.sums()), ElementsAre("A|2.25|0", "AB|1.01|7", "B|1.5|2"));

    const SumsByKey::Amounts none = SumsByKey(key, amounts).amounts();
    EXPECT_THAT(lines_of(none.keys), IsEmpty());
    EXPECT_THAT(none.sums, IsEmpty());
}

// A key of few columns is ordered by one number made of its places, one of many columns cell by cell: both give the
// order of sum_by(), the descending values of these additions included. Every cell, text or number, is shared by
// many groups, and each group keeps its own, whether the additions of a key come one by one or in runs, and whether
// the groups are few or thousands.
TEST(SumsByKey, OrdersKeysOfFewColumnsAndOfManyAsSumByDoes) {
    const struct {
        int width, run, additions, values;
    } cases[] = {{2, 1, 300, 16}, {18, 1, 300, 16}, {4, 3, 300, 16}, {3, 1, 30'000, 101}};
    for (const auto& [width, run, additions, values] : cases) {
        Fields key;
        Columns named;
        for (int column = 0; column < width; ++column) {
            const ColumnName name(QString("k%1").arg(column));
            key.push_back(column % 2 == 0 ? text_field(name, 2) : integer_field(name));
            named.push_back(key.back().name);
        }
        const Fields amounts{number_field(col::plan, 8, 2)};
        Fields fields = key;
        fields.push_back(amounts[0]);
        SumsByKey tally(key, amounts);
        Table rows(fields);
        std::vector<Value> cells(width);
        for (int addition = 0; addition < additions; ++addition) {
            const Row row = rows.append();
            for (int column = 0; column < width; ++column) {
                const int step = addition / run;
                const int cell = values - (step * (column + 3) + step / 7 + step * step % 97) % values;
                cells[column] = column % 2 == 0 ? Value(QString::number(cell)) : Value(cell);
                row.set(column, cells[column]);
            }
            row[col::plan] = Decimal(addition % 5);
            tally.add(cells, std::array{Decimal(addition % 5)});
        }
        SCOPED_TRACE(testing::Message() << width << " " << run << " " << additions);
        EXPECT_EQ(lines_of(tally.sums()), lines_of(rows.sum_by(named, {col::plan})));
        EXPECT_LT(tally.sums().size(), rows.size());
        if (additions > 300) {
            EXPECT_GT(tally.sums().size(), 4096U);
        }
    }
}

}  // namespace
}  // namespace zelmina
