/*
 * Checks how a table stores, copies, groups, joins and spreads its rows. Most tests build a small
 * table from lines of text, run one operation and compare the lines that come out, so an expected
 * line shows the rounding, the cutting to width and the choice of row all at once. Refused values
 * are checked by the column name or the number in the error's text, and several tests then read
 * the table again to see that the failure left nothing behind.
 */
#include "table/table.h"

#include "support/tables.h"
#include "table/amounts.h"
#include "table/cross_tab.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

// The cells of a line follow this order of columns, and the word NULL stands for a null. The width
// of plan counts the point and the minus, so it holds 999.99 at most and -99.99 at least.
Table report(const Lines& lines) {
    return table_of({integer_field(col::org_id), text_field(col::kod, 4), text_field(col::k_name, 10),
                     number_field(col::plan, 6, 2)},
                    lines);
}

TEST(Table, StoresByTheColumnsWidthAndDecimals) {
    Table rows = report({"1"});
    const Row row = rows[0];
    // The text is cut to its first four characters, " 1  ": the leading blank stays, and the
    // blanks at the end are not printed. The copy into the wider k_name below takes the cut text,
    // not the one assigned here.
    row[col::kod] = " 1  234";
    row[col::plan] = -10.005_dec;
    row[col::org_id] += 1;
    row[col::k_name] = row[col::kod];
    EXPECT_THAT(lines_of(rows), ElementsAre("2| 1| 1|-10.01"));

    // Rounding comes before the check of the width: 999.995 becomes 1000.00, seven characters for
    // a width of six. The last expectation of the test shows that the refused values left -10.01
    // in place.
    EXPECT_THAT(error_of([&] { row[col::plan] = 999.995_dec; }), HasSubstr("plan"));
    EXPECT_THAT(error_of([&] { row[col::plan] = -100; }), HasSubstr("-100"));
    EXPECT_THAT(error_of([&] { row.set(col::plan, "text"); }), HasSubstr("plan"));
    EXPECT_THAT(error_of([&] { row[col::fact] = 1; }), HasSubstr("fact"));
    // A column is found whatever the case of its name.
    EXPECT_EQ(row[AmountColumn(u"PLAN")], -10.01_dec);
}

// A number is kept as its column's width and decimals let it be written, at the edge of the width too, whether it
// comes as a value or alone.
TEST(Table, KeepsANumberThatIsWrittenInTheWidth) {
    const Field fields[] = {
        number_field(col::plan, 6, 2),  number_field(col::plan, 3),     number_field(col::plan, 1),
        number_field(col::plan, 4, 3),  number_field(col::plan, 40, 2), amount_field(col::plan),
        number_field(col::plan, 12, 2), number_field(col::plan, 13, 2), number_field(col::plan, 10)};
    // The last ones lie at the edge of a billion, below which an amount already rounded is kept as it stands.
    const Decimal numbers[] = {999.99_dec,
                               999.995_dec,
                               -99.99_dec,
                               -99.995_dec,
                               0.5_dec,
                               -0.5_dec,
                               9.9999_dec,
                               -9.9999_dec,
                               9.99949_dec,
                               1000,
                               -1000,
                               Decimal::scaled(999'999'999'999'999'999, 0) * 10'000'000'000LL,
                               922'337'203.68_dec,
                               -922'337'203.68_dec,
                               922'337'203.685_dec,
                               -99'999'999.99_dec,
                               999'999'999.99_dec,
                               -999'999'999};
    for (const Field& field : fields) {
        for (const Decimal& number : numbers) {
            SCOPED_TRACE(
                (QString::number(field.width) + "," + QString::number(field.decimals) + " " + number.to_string())
                    .toStdString());
            // The expected result comes from the decimal itself. For example, 922337203.685 rounds
            // to 922337203.69, which just fills a width of 12, while -922337203.68 needs 13
            // characters and must be refused there but kept by the field one wider.
            const Decimal rounded = number.rounded(field.decimals);
            if (rounded.fits(field.width, field.decimals)) {
                // The two ways of storing must agree on the number here and on the refusal below.
                EXPECT_EQ(field.stored_amount(number), rounded);
                EXPECT_EQ(field.stored(number).as<Decimal>(), rounded);
            } else {
                EXPECT_THAT(error_of([&] { field.stored_amount(number); }), HasSubstr("plan"));
                EXPECT_THAT(error_of([&] { field.stored(number); }), HasSubstr("plan"));
            }
        }
    }
    EXPECT_THAT(error_of([&] { text_field(col::kod, 4).stored_amount(1); }), HasSubstr("kod"));
}

TEST(Value, NeverNarrowsANumber) {
    // Checked by the compiler: a double cannot become a Value without an explicit choice of type.
    // The number below does not fit 32 bits, so a narrowing would change its text.
    static_assert(!std::is_constructible_v<Value, double>);
    EXPECT_EQ(Value(std::int64_t{5'000'000'000}).to_string(), "5000000000");
}

TEST(Table, CopiesAreIndependent) {
    const Table first = report({"1|A||1"});
    Table second = first;
    second[0][col::plan] = 2;
    // Appending a table to itself adds the rows it had before the call, so one row becomes two.
    // The column added next gives both of them F.
    second.append(second);
    second.add_column(logical_field(col::calc_mark));
    EXPECT_THAT(lines_of(first), ElementsAre("1|A||1"));
    EXPECT_THAT(lines_of(second), ElementsAre("1|A||2|F", "1|A||2|F"));
}

// A column kept by its different values, as a table read from a file keeps them, reads, groups, copies and changes as a
// plain one. The two sevens of org_id are two places of equal values, as "7" and "7.0" read from a file would be.
TEST(Table, AColumnKeptByItsValuesBehavesAsAPlainOne) {
    // The second list names, for each row, the place of its value in the first: 0, 1, 2, 1 over 7,
    // 7, 8 reads as 7, 7, 8, 7. The single value with a count fills all four rows.
    const Table rows = Table::from_columns(
        report({}).fields(), {ColumnCells({Value(7), Value(7), Value(8)}, {0, 1, 2, 1}), ColumnCells(4, Value("A")),
                              ColumnCells({Value("x"), Value("y"), Value("z"), Value("w")}),
                              ColumnCells({Value(1), Value(2.5_dec)}, {0, 1, 1, 0})});
    const Table plain = report({"7|A|x|1", "7|A|y|2.5", "8|A|z|2.5", "7|A|w|1"});
    EXPECT_TRUE(rows.is_identical(plain));
    // The sevens at both places form one group, 1 + 2.5 + 1 = 4.5. Columns that are neither key
    // nor sum come from the last row of the group, hence "w".
    EXPECT_THAT(lines_of(rows.sum_by({col::org_id})), ElementsAre("7|A|w|4.5", "8|A|z|2.5"));
    EXPECT_THAT(lines_of(rows.sum_by({col::plan}, {})), ElementsAre("7|A|w|1", "8|A|z|2.5"));
    EXPECT_THAT(lines_of(rows.take(std::vector<std::size_t>{2, 0})), ElementsAre("8|A|z|2.5", "7|A|x|1"));

    Table changed = rows;
    // Rows 1 and 2 share one stored 2.5. The write must reach row 1 alone: row 2 is still printed
    // with 2.5 below, after row 1 has been erased.
    changed[1][col::plan] = 3;
    changed[0][col::org_id] = 9;
    EXPECT_EQ(changed.erase_if(equals(col::org_id, 7)), 2u);
    // The row put in at place 1 starts with zeros and blank texts, of which only kod is then set.
    changed.insert(1)[col::kod] = "B";
    changed.append(rows.take(std::vector<std::size_t>{3}));
    EXPECT_THAT(lines_of(changed), ElementsAre("9|A|x|1", "0|B||0", "8|A|z|2.5", "7|A|w|1"));
    EXPECT_EQ(rows, plain);
}

TEST(Table, AppendsByNameAndWholly) {
    Table rows = report({"1|A||1"});
    const Fields wider{amount_field(col::plan), amount_field(col::fact), text_field(col::kod, 20)};
    // Columns are matched by name, not by place: fact has no counterpart and is dropped, org_id is
    // not given and becomes 0, and the longer code is cut to ABCD.
    rows.append(table_of(wider, {"2|3|ABCDEF"}));
    // The first of the two rows would fit, but 5000.00 in the second does not, so neither may
    // stay.
    EXPECT_THROW(rows.append(table_of(wider, {"4|0|C", "5000|0|D"})), Error);
    EXPECT_THROW(rows.append({{col::kod, "E"}, {col::plan, 5000}}), Error);
    EXPECT_THAT(lines_of(rows), ElementsAre("1|A||1", "0|ABCD||2"));
}

TEST(Table, NullAddsNothingAndPassesNoTest) {
    const Table rows = report({"1|NULL||NULL", "1|||5"});
    EXPECT_EQ(rows.sum(col::plan), 5);
    // Only the blank code counts: a null is not equal to an empty text.
    EXPECT_EQ(rows.count(equals(col::kod, "")), 1u);
    EXPECT_EQ(rows.count({}), 2u) << "no test passes every row";
    Table changed = rows;
    EXPECT_EQ(changed.update({}, [](Row row) { row[col::plan] = 7; }), 2u);
    EXPECT_EQ(changed.sum(col::plan), 14);
    EXPECT_EQ(rows[0].get(col::plan), std::nullopt);
    // The table does hold a row with a null code, yet a null key finds nothing.
    EXPECT_FALSE(Lookup(rows, {col::kod}).contains({Value()}));
}

// A column that the table lacks reads as empty, where reading it by name would throw.
TEST(Table, ReadsTheTrimmedTextOfAColumnThatItMayLack) {
    const Table rows = report({"1| 12|Школа|", "1|NULL||"});
    EXPECT_EQ(trimmed_text_of(rows[0], col::kod), "12");
    EXPECT_EQ(trimmed_text_of(rows[1], col::kod), "");
    EXPECT_EQ(trimmed_text_of(rows[0], col::inn), "");
    EXPECT_THAT(error_of([&] { (void)rows[0][col::inn]; }), HasSubstr("inn"));
}

TEST(Table, SortsStablyAndGroupsInKeyOrder) {
    const Table rows = report({"2|я|a|1", "1|Б|b|2", "2|я|c|0.1", "1|я|d|4", "1|Б|e|NULL"});
    // Sorting keeps the order of rows with equal keys, so a, c, d follow each other as they were.
    // distinct() keeps the first row of each key in the order in which the keys appear, which puts
    // "a" before "b" although Б sorts before я.
    EXPECT_THAT(lines_of(rows.sorted_by({col::kod}), {col::k_name}), ElementsAre("b", "e", "a", "c", "d"));
    EXPECT_THAT(lines_of(rows.distinct({col::kod}), {col::k_name}), ElementsAre("a", "b"));
    EXPECT_THAT(lines_of(rows.sum_by({col::org_id, col::kod})), ElementsAre("1|Б|e|2", "1|я|d|4", "2|я|c|1.1"));
    // A computed key orders the groups too: -2 comes before -1, so organisation 2 leads. Its rows
    // add up to 1.1, and those of organisation 1 to 2 + 4 = 6, the null adding nothing.
    EXPECT_THAT(lines_of(rows.sum_by([](ConstRow row) {
                    return Key{-row[col::org_id], true};
                })),
                ElementsAre("2|я|c|1.1", "1|Б|e|6"));
    // With no key columns the whole table is one group.
    EXPECT_THAT(lines_of(rows.sum_by({})), ElementsAre("1|Б|e|7.1"));
    // A sum must fit its column as well: 999 + 1 is too wide for plan.
    EXPECT_THROW((void)report({"1|||999", "1|||1"}).sum_by({col::org_id}), Error);
}

// Thousands of groups, of which the first come in again after all the others have: 10,000 rows of 3,000 keys, so
// the keys 0 to 999 have four rows and the others three.
TEST(Table, GroupsAsManyKeysAsItHas) {
    Table rows{integer_field(col::org_id), number_field(col::plan, 6, 2)};
    for (int n = 0; n < 10'000; ++n) rows.append({{col::org_id, n % 3000}, {col::plan, 1}});
    const Table sums = rows.sum_by({col::org_id});
    // The rows taken below reach index 2999, so a wrong size has to end the test here.
    ASSERT_EQ(sums.size(), 3000u);
    EXPECT_THAT(lines_of(sums.take(std::vector<std::size_t>{0, 999, 1000, 2999})),
                ElementsAre("0|4", "999|4", "1000|3", "2999|3"));
    EXPECT_EQ(rows.distinct({col::org_id}).size(), 3000u);
}

// Equal texts read from a file share their memory, by which grouping knows them; a text is told by what it says all the
// same, also where it shares the characters of a longer one (of 67 letters, and its first three) or has the same
// ones elsewhere.
TEST(Table, GroupsTextsByWhatTheySayWhereverTheyLie) {
    // fromRawData() copies nothing: whole and head begin at the same address and differ only in
    // length, while the literal "ABC" lies elsewhere. The letters are static so that they outlive
    // the values pointing at them.
    static const QString letters = QString(64, u'x').prepend(u"ABC");
    const QString whole = QString::fromRawData(letters.constData(), 67),
                  head = QString::fromRawData(whole.constData(), 3);
    Table rows{text_field(col::kod, 100), number_field(col::plan, 6, 2)};
    for (const auto& [kod, plan] : {std::pair{whole, 1}, {head, 2}, {u"ABC"_s, 4}, {whole, 8}, {head, 16}})
        rows.append({{col::kod, kod}, {col::plan, plan}});
    // The short text collects 2 + 4 + 16 = 22 from both of its places, the long one 1 + 8 = 9.
    EXPECT_THAT(lines_of(rows.sum_by({col::kod}), {col::kod, col::plan}),
                ElementsAre("ABC|22", (letters + "|9").toStdString()));
    EXPECT_EQ(rows.distinct({col::kod}).size(), 2u);
    EXPECT_NE(Value(whole), Value(head));
}

TEST(Table, JoinsARowForEachMatch) {
    const Table rows = report({"1|A1|old|1", "2|B1|old|2"});
    const Lookup names(table_of({text_field(col::kod, 3), text_field(col::k_name, 20), integer_field(col::str_num)},
                                {"A|a rather long name|10", "A|second|20"}),
                       {col::kod});
    // The two blanks pad the letter to the three characters of the lookup's code.
    const auto letter = [](ConstRow row) { return slice(row[col::kod], 1, 1) + "  "; };
    // The joined name replaces k_name in its place and takes the lookup's width of 20, so it is
    // not cut to 10. "B1" has no match and drops out; the left join below keeps it with a null.
    EXPECT_THAT(lines_of(join(rows, letter, names, {col::k_name})),
                ElementsAre("1|A1|a rather long name|1", "1|A1|second|1"));
    EXPECT_THAT(lines_of(join(rows, letter, names, {col::str_num}, Join::left), {col::org_id, col::str_num}),
                ElementsAre("1|10", "1|20", "2|NULL"));
    // Of several matches find() gives the first.
    EXPECT_EQ((*names.find({"A"}))[col::str_num], 10);
}

TEST(Table, CrossTabulates) {
    // Each value of org_id becomes a column, in the order of the numbers, with the minus written
    // as an underscore. The two rows of A under 7 add up to 3 + 4 = 7, and B, which has nothing
    // under -3, gets 0.
    const Table cross =
        cross_tab(report({"7|B|b|1", "-3|A|a|2", "7|A|a|3", "7|A|z|4"}), {col::kod}, col::org_id, col::plan);
    EXPECT_EQ(cross.columns(), (Columns{col::kod, col::k_name, ColumnName(u"N__3"), ColumnName(u"N_7")}));
    EXPECT_THAT(lines_of(cross), ElementsAre("A|z|2|7", "B|b|0|1"));
}

TEST(Amounts, LeaveServiceColumnsAlone) {
    Table rows = table_of({integer_field(col::str_num), integer_field(ColumnName(u"itog10")), amount_field(col::c[4]),
                           amount_field(col::c[12])},
                          {"10|20|5|-5"});
    EXPECT_EQ(amount_columns(rows), (Columns{ColumnName(u"c4"), ColumnName(u"c12")}));
    EXPECT_TRUE(has_amounts(rows[0], amount_columns(rows)));
    // Half a cent rounds away from zero on both sides: 0.005 becomes 0.01 and -0.005 becomes
    // -0.01. The two integer columns keep 10 and 20.
    scale_amounts(rows, 0.001_dec);
    EXPECT_THAT(lines_of(rows), ElementsAre("10|20|0.01|-0.01"));
}

}  // namespace
}  // namespace zelmina
