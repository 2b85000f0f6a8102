#include "exchange/prepared/export_rows.h"
#include "support/tables.h"
#include "table/columns.h"

namespace zelmina::prepared {
namespace {

using col::c;

const Fields base_fields{integer_field(col::org_id),   integer_field(col::month_n), integer_field(col::str_num),
                         text_field(col::kod, 20),     amount_field(c[3]),          amount_field(c[4]),
                         logical_field(col::calc_mark)};

// Organisation 1 takes part under "111" at level 1, 2 under "222" at level 1, 3 under "333" at level 2;
// 4 does not take part, 5 has no account. Organisation 9 is not in the directory.
Table directory() {
    return table_of({integer_field(col::id), text_field(facial_account, 30), logical_field(exported),
                     integer_field(level), text_field(col::plat_mark, 30)},
                    {"1| 111|T|1|БД", "2|222|T|1|ПДД", "3|333|T|2|БД", "4|444|F|1|БД", "5||T|1|БД"});
}

TEST(PreparedRows, TheMonthKeepsTheRowsThatPassAndHaveAnAmount) {
    const Table base = table_of(
        base_fields, {"1|3|10|A|5|0|F", "1|4|10|A|5|0|F", "1|3|20|B|0|0|F", "1|3|30|C|0|-1|F", "1|3|40|D|7|0|T"});
    EXPECT_THAT(
        lines_of(month_rows(base, 3, {c[3], c[4]}, [](ConstRow row) { return !row[col::calc_mark]; }), {col::str_num}),
        ElementsAre("10", "30"));
    // A column that the form lacks counts as zero; with no amounts named every row of the month stays.
    EXPECT_THAT(lines_of(month_rows(base, 3, {c[4], c[9]}), {col::str_num}), ElementsAre("30"));
    EXPECT_THAT(lines_of(month_rows(base, 3, {}), {col::str_num}), ElementsAre("10", "20", "30", "40"));
}

Table month_of_all() {
    const Table base = table_of(base_fields, {"1|3|10|A|1|0|F", "2|3|10|A|2|0|F", "3|3|10|A|4|0|F", "4|3|10|A|8|0|F",
                                              "5|3|10|A|16|0|F", "9|3|10|A|32|0|F"});
    return with_directory(month_rows(base, 3, {c[3]}), directory());
}

TEST(PreparedRows, AccountsFromTheDirectoryKeepOnlyTheOrganisationsThatTakePart) {
    const Table from_directory =
        with_facial_accounts(month_of_all(), {.month = 3, .accounts_from_directory = true, .facial_account = "77"});
    EXPECT_THAT(lines_of(from_directory, {col::org_id, facial_account, level, c[3]}),
                ElementsAre("1|111|1|1", "2|222|1|2", "3|333|2|4"));

    // Otherwise every row stays under ours, also the one whose organisation the directory lacks.
    const Table ours = with_facial_accounts(month_of_all(), {.month = 3, .facial_account = "77"});
    EXPECT_THAT(lines_of(ours, {col::org_id, facial_account, level}),
                ElementsAre("1|77|1", "2|77|1", "3|77|2", "4|77|1", "5|77|1", "9|77|NULL"));
}

TEST(PreparedRows, GroupingSumsByAccountAndLevelOrUnderOurAccount) {
    const Table base = table_of(base_fields, {"3|3|20|B|4|1|F", "1|3|10|A|1|1|F", "2|3|10|A|2|1|F", "3|3|10|A|4|1|F",
                                              "2|3|10|B|8|1|T", "4|3|10|A|100|1|F"});
    const OutputTable table{"page", {col::str_num, col::kod}, {c[3], c[4]}, {col::calc_mark}};
    const auto under = [&](bool from_directory, const QString& account, int grouping) {
        const RowsRun run{.month = 3,
                          .accounts_from_directory = from_directory,
                          .facial_account = account,
                          .grouping = grouping_of(grouping)};
        return grouped(with_facial_accounts(with_directory(month_rows(base, 3, {c[3]}), directory()), run), table, run);
    };

    const Table rows = *under(false, "77", 1);
    EXPECT_EQ(rows.name(), "page");
    EXPECT_EQ(rows.columns(), (Columns{facial_account, col::str_num, col::kod, c[3], c[4], col::calc_mark}));
    EXPECT_THAT(lines_of(rows), ElementsAre("77|10|A|1|1|F", "77|10|A|2|1|F", "77|10|A|4|1|F", "77|10|A|100|1|F",
                                            "77|10|B|8|1|T", "77|20|B|4|1|F"));

    // Two organisations of one level under our account are summed; one of another level stays apart.
    const Table by_level = *under(false, "77", 2);
    EXPECT_EQ(by_level.columns(), (Columns{facial_account, level, col::str_num, col::kod, c[3], c[4], col::calc_mark}));
    EXPECT_THAT(lines_of(by_level),
                ElementsAre("77|1|10|A|103|3|F", "77|1|10|B|8|1|T", "77|2|10|A|4|1|F", "77|2|20|B|4|1|F"));

    // The organisations' own accounts: the one that takes no part is in no sum, also when all is under ours.
    EXPECT_THAT(lines_of(*under(true, "77", 2), {facial_account, level, col::str_num, col::kod, c[3]}),
                ElementsAre("111|1|10|A|1", "222|1|10|A|2", "222|1|10|B|8", "333|2|10|A|4", "333|2|20|B|4"));
    EXPECT_THAT(lines_of(*under(true, "77", 3)), ElementsAre("77|10|A|7|3|F", "77|10|B|8|1|T", "77|20|B|4|1|F"));

    // Without an account of our own the rows have none: only the sums over all are sent.
    EXPECT_THAT(lines_of(*under(false, "", 1)), IsEmpty());
    EXPECT_THAT(lines_of(*under(false, "", 2)), IsEmpty());
    EXPECT_THAT(lines_of(*under(false, "", 3), {facial_account, col::str_num, col::kod, c[3]}),
                ElementsAre("|10|A|107", "|10|B|8", "|20|B|4"));

    EXPECT_FALSE(under(false, "77", 0));
    EXPECT_FALSE(under(false, "77", 4));
}

TEST(PreparedRows, AColumnNeitherKeyNorSumTakesTheLastRowOfItsGroup) {
    const Table base = table_of({integer_field(col::org_id), integer_field(col::month_n), text_field(col::kod, 20),
                                 text_field(col::k_name, 50), amount_field(c[4])},
                                {"1|3|A|first|1", "2|3|A|second|2", "3|3|A|third|3"});
    const RowsRun run{.month = 3, .facial_account = "77", .grouping = Grouping::whole};
    const Table rows = with_facial_accounts(with_directory(month_rows(base, 3, {c[4]}), directory()), run);
    // A text named among the sums is not added up but carried.
    EXPECT_THAT(lines_of(*grouped(rows, {"page", {col::kod}, {c[4], col::k_name}}, run)), ElementsAre("77|A|6|third"));
}

TEST(PreparedRows, KindsOfSupportAreNumberedByTheirDigitOrAsOneAndTwo) {
    const Table kinds =
        table_of({text_field(col::plat_mark, 30), text_field(TextColumn(u"vbd"), 5)}, {"БД |4", "ПДД|2"});
    const Table rows =
        table_of({integer_field(col::org_id), text_field(col::plat_mark, 30)}, {"1|БД", "2| ПДД", "3|ОМС", "4|"});
    EXPECT_THAT(lines_of(with_kind_numbers(rows, kinds), {col::org_id, kind_number}),
                ElementsAre("1|4", "2|2", "3|NULL", "4|NULL"));
    EXPECT_THAT(lines_of(with_kind_of_two(rows, "ПДД"), {col::org_id, kind_number}),
                ElementsAre("1|1", "2|2", "3|1", "4|1"));
}

TEST(PreparedRows, ALevelNamedAmongTheKeysStandsThereInTheGroupingByAccountOnly) {
    // Organisations 1 and 3 are of the first kind, at levels 1 and 2; organisation 2 of the second, at level 1.
    const Table base = table_of(base_fields, {"2|3|10|A|2|0|F", "3|3|10|A|4|0|F", "1|3|10|A|1|0|F", "1|3|10|A|8|0|F"});
    const OutputTable table{"page", {kind_number, level, col::str_num}, {c[3]}};
    const auto under = [&](int grouping) {
        const RowsRun run{.month = 3, .facial_account = "77", .grouping = grouping_of(grouping)};
        const Table rows = with_kind_of_two(with_directory(month_rows(base, 3, {c[3]}), directory()), "ПДД");
        return *grouped(with_facial_accounts(rows, run), table, run);
    };
    const Table by_account = under(2);
    EXPECT_EQ(by_account.columns(), (Columns{facial_account, kind_number, level, col::str_num, c[3]}));
    EXPECT_THAT(lines_of(by_account), ElementsAre("77|1|1|10|9", "77|1|2|10|4", "77|2|1|10|2"));
    EXPECT_EQ(under(1).columns(), (Columns{facial_account, kind_number, col::str_num, c[3]}));
    EXPECT_THAT(lines_of(under(1)), ElementsAre("77|1|10|4", "77|1|10|1", "77|1|10|8", "77|2|10|2"));
    EXPECT_THAT(lines_of(under(3)), ElementsAre("77|1|10|13", "77|2|10|2"));
}

TEST(PreparedRows, RowsAreNumberedByRepeats) {
    constexpr IntColumn pst{u"pst"};
    Table rows = table_of({text_field(facial_account, 30), text_field(col::kod, 20), integer_field(pst)},
                          {"1|A|", "1|A|", "1|B|", "2|B|", "2|B|", "1|A|"});

    // A run of equal codes counts on across accounts; the row before the first counts as the given value.
    number_repeats(rows, pst, col::kod, Value(u"A"_s));
    EXPECT_THAT(lines_of(rows, {pst}), ElementsAre("1", "2", "0", "1", "2", "0"));
    Table lines =
        table_of({integer_field(col::str_num), integer_field(pst)}, {"0|", "0|", "200|", "200|", "200|", "10|"});
    number_repeats(lines, pst, col::str_num, Value(0));
    EXPECT_THAT(lines_of(lines, {pst}), ElementsAre("1", "2", "0", "1", "2", "0"));
}

TEST(PreparedRows, SubtotalsFollowTheRowsOfTheirGroupThatSortBeforeTheMarker) {
    const Table rows = table_of({text_field(col::rasd, 4), text_field(col::eco_st, 3), amount_field(c[4])},
                                {"0102|211|10", "0102|990|1", "0102|213|2.50", "0104|211|7"});
    EXPECT_THAT(lines_of(with_subtotals(rows, {col::rasd}, {c[4]}, col::eco_st, Value(u"960"_s))),
                ElementsAre("0102|211|10", "0102|213|2.5", "0102|960|13.5", "0102|990|1", "0104|211|7", "0104|960|7"));
    // The 888 rows of a table numbered by `pst`: the other cells of a subtotal stay empty.
    const Table numbered = table_of(
        {text_field(col::chet, 9), text_field(col::kod, 20), integer_field(IntColumn(u"pst")), amount_field(c[2])},
        {"201|B|1|3", "201|A|2|4", "302|C|1|5"});
    EXPECT_THAT(lines_of(with_subtotals(numbered, {col::chet}, {c[2]}, ColumnName(u"pst"), Value(888))),
                ElementsAre("201|B|1|3", "201|A|2|4", "201||888|7", "302|C|1|5", "302||888|5"));
}

TEST(PreparedRows, SectionsAndShapes) {
    const Table rows = table_of({integer_field(col::org_id), integer_field(col::rasdel), text_field(col::kod, 20),
                                 text_field(facial_account, 30)},
                                {"1|1|00010102|111", "2|2|  7|222", "3|0|X|333"});
    EXPECT_THAT(lines_of(in_sections(rows, col::rasdel, {2, 0}), {col::org_id}), ElementsAre("2", "3"));

    const Table shaped = shape(
        rows, {keep_as(ColumnName(u"code"), col::kod, text_field(col::kod, 20)),
               computed(number_field(ColumnName(u"adm"), 8), [](ConstRow row) { return number_of(row[col::kod]); }),
               keep(c[5]), keep(col::str_num, integer_field(col::str_num))});
    // The organisation and its account come along; a column the rows lack leaves empty.
    EXPECT_EQ(shaped.columns(),
              (Columns{ColumnName(u"code"), ColumnName(u"adm"), c[5], col::str_num, col::org_id, facial_account}));
    EXPECT_THAT(lines_of(shaped), ElementsAre("00010102|10102|0|0|1|111", "  7|7|0|0|2|222", "X|0|0|0|3|333"));
}

}  // namespace
}  // namespace zelmina::prepared
