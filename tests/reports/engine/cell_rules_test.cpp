#include "reports/engine/cell_rules.h"

#include "calc/totals/link_totals.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

constexpr AmountColumn c1{u"c1"}, c2{u"c2"};
constexpr TextColumn a{u"a"}, b{u"b"}, c{u"c"}, absent{u"absent"};

std::string names_of(const ReportColumns& columns) {
    QStringList names;
    for (const ReportColumn& column : columns) names << column.field.name();
    return names.join(u' ').toStdString();
}

// Only a leading block of columns stays in place: a frozen column behind one that scrolls scrolls too.
TEST(EntryColumns, CloseUpOverWhatIsNotShownAndFreezeTheirLeadingBlock) {
    const Table rows = table_of({text_field(a, 5), text_field(b, 5), text_field(c, 5)}, {});
    const auto frozen = [](const ColumnName& field, bool is_frozen) {
        return plain_column(field, u"Колонка", 60).frozen(is_frozen);
    };
    const std::tuple<const char*, ReportColumns, const char*, int> cases[] = {
        {"the first two", {frozen(a, true), frozen(b, true), frozen(c, false)}, "a b c", 2},
        {"the second and third", {frozen(a, false), frozen(b, true), frozen(c, true)}, "a b c", 0},
        {"behind a hidden one", {frozen(a, true).shown(false), frozen(b, true), frozen(c, false)}, "b c", 1},
        {"behind one of no width", {plain_column(a, u"Колонка", 0).frozen(), frozen(b, false)}, "b", 0},
        {"behind a field that the rows lack", {frozen(absent, true), frozen(b, true), frozen(c, false)}, "b c", 1},
    };
    for (const auto& [what, described, shown, expected] : cases) {
        const ReportColumns columns = entry_columns({.columns = described}, rows);
        EXPECT_EQ(names_of(columns), shown) << what;
        EXPECT_EQ(frozen_count(columns), expected) << what;
    }
}

// The line number and the section are numbers, but no amounts: a line that has only them is a zero line.
TEST(EntryColumns, TheSwitchesHideZeroLinesAndTotalLines) {
    const ReportColumns columns{plain_column(col::str_num, u"Код строки", 40), plain_column(col::rasdel, u"Раздел", 40),
                                amount_column(c1, u"План"), amount_column(c2, u"Факт")};
    const Table rows = table_of({integer_field(col::str_num), integer_field(col::rasdel), amount_field(c1),
                                 amount_field(c2), logical_field(col::calc_mark)},
                                {"10|2|0|0|F", "20|2|0|0.01|F", "30|2||0|T", "40|2|-3|0|T"});
    const std::tuple<bool, bool, const char*> cases[] = {
        {true, true, "10 20 30 40"}, {false, true, "20 40"}, {true, false, "10 20"}, {false, false, "20"}};
    for (const auto& [with_zero_rows, with_total_rows, expected] : cases) {
        std::string shown;
        for (ConstRow row : rows.filter(shown_rows(columns, with_zero_rows, with_total_rows))) {
            shown += (shown.empty() ? "" : " ") + std::to_string(row[col::str_num]);
        }
        EXPECT_EQ(shown, expected) << with_zero_rows << with_total_rows;
    }
    // Without an amount in the grid no line is a zero line.
    EXPECT_EQ(rows.count(shown_rows({columns[0], columns[1]}, false, true)), 4u);
}

// A form's own colours come first; then the control line, where the form has one; then what the column is.
TEST(CellTints, FollowTheFormsOwnRulesTheControlLineAndTheColumnsEditability) {
    const Table rows = table_of({integer_field(col::str_num), amount_field(c1), logical_field(col::calc_mark)},
                                {"9999999|0|T", "10|5|F", "0|0|T", "0|7|F", "9999999|-1|F"});
    const ReportColumn read_only = amount_column(c1, u"Итого").read_only(), editable = amount_column(c1, u"План");
    const ReportColumn warned = amount_column(c1, u"План").yellow_if([](ConstRow row) { return row[c1] < 0; });
    using enum Tint;
    const std::tuple<const char*, ReportColumn, bool, std::vector<Tint>> cases[] = {
        {"read-only", read_only, true, {error, computed, none, none, error}},
        {"read-only, no control line", read_only, false, {computed, computed, none, none, computed}},
        {"editable", editable, true, {error, none, computed, none, error}},
        {"editable, no control line", editable, false, {computed, none, computed, none, none}},
        {"with a colour of the form's", warned, true, {error, none, computed, none, warning}},
    };
    for (const auto& [what, column, dynamic999, expected] : cases) {
        const FormDescription form{.columns = {column}, .dynamic999 = dynamic999};
        std::vector<Tint> tints;
        for (ConstRow row : rows) tints.push_back(cell_tint(form, column, row));
        EXPECT_EQ(tints, expected) << what;
    }
}

// A line whose entered amount must make the sum of its sub-lines looks like a total, though it takes entry; a
// read-only column keeps shading the numbered lines.
TEST(CellTints, ALineThatItsSubLinesMustMakeIsShadedAsATotal) {
    constexpr FlagColumn fag0{u"fag0"};
    const Table rows = table_of({integer_field(col::str_num), logical_field(fag0), logical_field(col::calc_mark)},
                                {"10|T|F", "20|F|F", "0|F|T", "0|T|F", "9999999|T|F"});
    const ReportColumn read_only = amount_column(c1, u"Итого").read_only(), editable = amount_column(c1, u"План");
    FormDescription form{.columns = {editable}};
    form.traits.shaded_as_totals = [&](ConstRow row) { return row[fag0]; };
    using enum Tint;
    const std::tuple<const char*, ReportColumn, std::vector<Tint>> cases[] = {
        {"editable", editable, {computed, none, computed, computed, error}},
        {"read-only", read_only, {computed, computed, none, none, error}},
    };
    for (const auto& [what, column, expected] : cases) {
        std::vector<Tint> tints;
        for (ConstRow row : rows) tints.push_back(cell_tint(form, column, row));
        EXPECT_EQ(tints, expected) << what;
    }
}

TEST(CellTints, AControlLineIsNumberedWithNinesOnly) {
    const Table rows =
        table_of({integer_field(col::str_num)}, {"9999999", "999", "9", "0", "2000000", "9990", "19999", ""});
    std::vector<bool> found;
    for (ConstRow row : rows) found.push_back(is_control_line(row));
    EXPECT_EQ(found, (std::vector<bool>{true, true, true, false, false, false, false, false}));
}

// "x" at the k-th place of `maska` blocks the k-th of the form's masked columns, and that cell takes no entry.
TEST(CellTints, TheMaskBlocksTheCellsOfItsPlaces) {
    constexpr AmountColumn c5{u"c5"}, c7{u"c7"};
    const FormDescription form{.columns = {amount_column(c5, u"5"), amount_column(c7, u"7")}, .vkl_maska = {c5, c7}};
    const Table rows =
        table_of({amount_field(c5), amount_field(c7), text_field(col::maska, 2), logical_field(col::calc_mark)},
                 {"1|2|x |F", "1|2| x|F", "1|2|xx|F", "1|2||F", "1|2|X |F"});
    const std::pair<const char*, const char*> expected[] = {{"-", "2"}, {"1", "-"}, {"-", "-"}, {"1", "2"}, {"1", "2"}};
    for (ConstRow row : rows) {
        const auto shown = [&](const ReportColumn& column) {
            EXPECT_EQ(takes_entry(form, column, row), !is_blocked(form, column, row));
            return is_blocked(form, column, row) ? std::string("-") : row.value(column.field).to_string().toStdString();
        };
        EXPECT_EQ(std::pair(shown(form.columns[0]), shown(form.columns[1])),
                  std::pair(std::string(expected[row.index()].first), std::string(expected[row.index()].second)))
            << row.index();
    }
}

// A digit of the error code that colours no cell is no error to be shown: the report opens past it. A form whose
// columns colour nothing opens on the first row with any code, and one that opens at its top always does.
TEST(OpeningRow, IsTheFirstRowWhoseCellsShowAnError) {
    const Table rows = table_of({integer_field(col::id), amount_field(c1)}, {"0|1", "6|2", "62|3", "1|4"});
    const ReportColumn plain = amount_column(c1, u"План");
    const ReportColumn flagged = amount_column(c1, u"План").red_if(ErrorDigit{2}).yellow_if(ErrorDigit{1});
    const ReportColumn hidden = amount_column(c1, u"План").red_if(ErrorDigit{2}).shown(false);
    const ReportColumn shaded = amount_column(c1, u"План").tint_if(Tint::inactive, ErrorDigit{6}).red_if(ErrorDigit{1});
    const std::tuple<const char*, ReportColumn, bool, std::size_t> cases[] = {
        {"coloured digits", flagged, true, 2},
        {"a shade is no error", shaded, true, 3},
        {"a hidden column colours nothing", hidden, true, 1},
        {"no colours", plain, true, 1},
        {"opens at its top", flagged, false, 0},
    };
    for (const auto& [what, column, opens_on_error, expected] : cases) {
        const FormDescription form{.columns = {column}, .traits = {.opens_on_first_error = opens_on_error}};
        EXPECT_EQ(opening_row(form, rows), expected) << what;
    }
}

}  // namespace
}  // namespace zelmina
