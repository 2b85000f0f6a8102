#include "calc/totals/fixed_totals.h"
#include "support/context.h"
#include "table/field.h"

namespace zelmina {
namespace {

AmountColumn c(int number) {
    return AmountColumn(ColumnName(u"c"_s + QString::number(number)));
}

Fields amounts(int from, int to) {
    Fields fields;
    for (int k = from; k <= to; ++k) fields.push_back(amount_field(c(k)));
    return fields;
}

constexpr TextColumn chet{u"chet"}, kod{u"kod"}, section{u"rasdel"}, line{u"str_num"};

TEST(FixedTotals, ByAccountsOneGrandTotalTakesThePlaceOfTheOld) {
    StarterContext starter;
    Fields fields{text_field(chet, 20), logical_field(col::calc_mark)};
    const Fields numbers = amounts(2, 13);
    fields.insert(fields.end(), numbers.begin(), numbers.end());
    const Table rows = table_of(fields, {"20101|F|10", "20102|F|20", "Итого|T|5"});
    const Table totalled = total_fixed_layout(rows, *fixed_layout_of(u"qsprav30"), starter.folder());
    EXPECT_THAT(lines_of(totalled, {chet, c(2), c(7), c(10), col::calc_mark}),
                ElementsAre("20101|10|10|10|F", "20102|20|20|20|F", "Итого|30|30|30|T"));
}

TEST(FixedTotals, OneTotalLeavesOutWhatIsComputed) {
    StarterContext starter;
    const Table rows =
        table_of({integer_field(col::rasdel), text_field(kod, 20), text_field(line, 10), logical_field(col::calc_mark),
                  amount_field(c(2)), amount_field(c(3))},
                 {"1|01|1|F|10|1", "2|02|2|F|5|2", "2|02|2|T|100|100", "3|Итого|0|T|1|1", "3|Итого|0|T|2|2"});
    const Table totalled = total_fixed_layout(rows, *fixed_layout_of(u"q172"), starter.folder());
    EXPECT_THAT(lines_of(totalled.filter(equals(kod, u"Итого"_s)), {col::rasdel, line, c(2), c(3)}),
                ElementsAre("3|0|15|3"));
}

class BySections : public testing::Test {
protected:
    StarterContext starter;
    const Table structure = table_of(
        [] {
            Fields fields{text_field(section, 1), text_field(kod, 20), text_field(line, 10),
                          text_field(col::k_name, 100), logical_field(col::calc_mark)};
            const Fields numbers = amounts(2, 12);
            fields.insert(fields.end(), numbers.begin(), numbers.end());
            return fields;
        }(),
        {});
    Table rows(const Lines& lines) const {
        return rows_of(structure, {section, kod, col::calc_mark, c(2), c(3), c(4), c(5), c(7)}, lines);
    }
};

// Section 3 is section 1 less section 2: 500 - 300; the old totals go whatever their numbers.
TEST_F(BySections, SectionThreeIsTheFirstLessTheSecond) {
    const Table totalled = total_fixed_layout(rows({"2|02|F|300", "1|01|F|500", "1||T|999", "3||T|7"}),
                                              *fixed_layout_of(u"q164"), starter.folder());
    EXPECT_THAT(lines_of(totalled.filter(equals(col::calc_mark, true)), {section, c(2)}),
                ElementsAre("1|500", "2|300", "3|200", "4|0"));
    // Each section's total, whose code is empty, heads its rows.
    EXPECT_THAT(lines_of(totalled, {section, kod, c(2)}),
                ElementsAre("1||500", "1|01|500", "2||300", "2|02|300", "3||200", "4||0"));
}

// A section's total is numbered and named as its line of the scheme, the number written as the lines of the forms
// write theirs (at least three digits, from the left): lines 10, 200, 450 and 500 of the delivered scheme.
TEST_F(BySections, ATotalTakesItsSchemeLinesNumberAndName) {
    const Table totalled = total_fixed_layout(rows({"1|01|F||40", "2|01|F||10", "4|01|F||8"}),
                                              *fixed_layout_of(u"q379"), starter.folder());
    EXPECT_THAT(lines_of(totalled.filter(equals(col::calc_mark, true)), {section, line, col::k_name}),
                ElementsAre("1|010|Доходы бюджета - всего", "2|200|Расходы бюджета - всего",
                            "3|450|Результат исполнения бюджета (дефицит / профицит)",
                            "4|500|Источники финансирования дефицита бюджета - всего"));
}

// A row's share of its section's total; a row without its base has none. Section 4 leaves out the code 0800 but
// keeps its row.
TEST_F(BySections, SharesInPerCent) {
    const Table totalled =
        total_fixed_layout(rows({"1|01|F||40|10|30|20", "1|02|F||160|0|0|0", "1|03|F||0|0|5|0", "2|01|F||50|20|5|1",
                                 "4|01|F||8|8|8|8", "4|0800|F||100|100|100|100"}),
                           *fixed_layout_of(u"q379"), starter.folder());
    const auto of = [&](const char* in, const char* code) {
        return lines_of(totalled.filter([&](ConstRow row) {
            return row[section] == QString(in) && row[kod] == QString(code) && !row[col::calc_mark];
        }),
                        {c(6), c(8), c(9), c(10)});
    };
    EXPECT_THAT(of("1", "01"), ElementsAre("75|200|20|85.71"));
    EXPECT_THAT(of("1", "03"), ElementsAre("0|0|0|14.29"));
    EXPECT_THAT(
        lines_of(totalled.filter([](ConstRow row) { return row[col::calc_mark] && row[section] == u"4"; }), {c(3)}),
        ElementsAre("8"));
    EXPECT_EQ(of("4", "0800").size(), 1u);
    // Section 3 of a budget's table: the differences in every column.
    EXPECT_THAT(lines_of(totalled.filter([](ConstRow row) { return row[col::calc_mark] && row[section] == u"3"; }),
                         {c(3), c(4), c(5)}),
                ElementsAre("150|-10|30"));
}

// An organisation with a full INN whose scheme hides the result of execution shows none in section 3, columns 3
// and 4.
TEST_F(BySections, TheResultIsCutForAnOrganisation) {
    const Table totalled = total_fixed_layout(rows({"1|01|F||40|10|30", "2|01|F||10|5|7"}), *fixed_layout_of(u"q179"),
                                              starter.folder(), u"7700000001");
    EXPECT_THAT(lines_of(totalled.filter([](ConstRow row) { return row[col::calc_mark] && row[section] == u"3"; }),
                         {c(3), c(4), c(5)}),
                ElementsAre("0|0|23"));
}

// The cut takes an INN longer than eight characters and a result's mask that does not begin with "9" once its leading
// blanks are gone; a budget's table is never cut.
TEST_F(BySections, OnlyAnOrganisationsTableWhoseSchemeHidesTheResultIsCut) {
    const struct {
        const char* kind;
        const char16_t* inn;
        const char16_t* maska;
        const char* section_3;  // c3, c4, c5
    } cases[] = {{"q179", u" 7700000001 ", u"xx9999xx", "0|0|23"},
                 {"q179", u"77000001", u"xx9999xx", "30|3|23"},
                 {"q179", u"7700000001", u"  9999xx", "30|3|23"},
                 {"q179", u"7700000001", u"", "0|0|23"},
                 {"q379", u"7700000001", u"xx9999xx", "30|3|23"}};
    for (const auto& test : cases) {
        starter.folder().transact([&](Transaction& change) {
            change.update(u"templ27", {.where = equals(col::str_num, 4500000)},
                          [&](Row line) { line[col::maska] = QString::fromUtf16(test.maska); });
        });
        const Table totalled = total_fixed_layout(rows({"1|01|F||40|10|30", "2|01|F||10|7|7"}),
                                                  *fixed_layout_of(QString(test.kind)), starter.folder(), test.inn);
        EXPECT_THAT(lines_of(totalled.filter([](ConstRow row) { return row[col::calc_mark] && row[section] == u"3"; }),
                             {c(3), c(4), c(5)}),
                    ElementsAre(test.section_3))
            << test.kind << ' ' << QString::fromUtf16(test.inn).toStdString();
    }
}

TEST_F(BySections, WithoutTheSchemeNothingChanges) {
    starter.folder().transact([](Transaction& change) { change.drop(u"templ64"); });
    EXPECT_THAT(error_of([&] { total_fixed_layout(rows({"1|01|F|5"}), FixedLayout::by_section, starter.folder()); }),
                HasSubstr("Обновление схем отчетов"));
    EXPECT_FALSE(fixed_layout_of(u"q999"));
}

}  // namespace
}  // namespace zelmina
