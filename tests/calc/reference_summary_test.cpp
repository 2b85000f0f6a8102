#include "calc/derived/reference_summary.h"
#include "calc/derived/reference_columns.h"
#include "support/context.h"
#include "table/cross_tab.h"

namespace zelmina {
namespace {

using namespace col387;

constexpr TextColumn vo{u"vo"};  // the section of a line

class ReferenceSummaryTest : public testing::Test, public StarterContext {
protected:
    ReferenceSummaryTest() {
        context.settings.qmembase.month_bas = 12;
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
            {"1|10010001|БД|", "2|10010002|БД|", "3|10020001|БД|", "4|1001|БД|1001", "5|1002|БД|1002", "6|1038|БД|",
             "7|1001003|БД|"});
    }
    void store(int org_id, const Lines& lines) {
        Table rows = rows_of(folder().structure(u"k_387m"), {rasdel, ctr, c4, c5}, lines);
        rows.fill(col::org_id, org_id);
        rows.fill(col::month_n, 12);
        folder().transact([&](Transaction& change) { change.append(u"k_387m", rows); });
    }
};

// A budget's table has a column for each of its settlements (by the first eight characters of the INN) and their
// total; the summary one for each municipal budget, the region, the municipal budgets' total and the grand total.
TEST_F(ReferenceSummaryTest, LaysTheTablesSideBySide) {
    store(1, {"2|01010|100|1", "2|03000|0|5"});
    store(2, {"2|01010|50|2"});
    store(3, {"2|01010|7|0"});
    store(4, {"2|01010|1000|0"});
    store(5, {"2|01010|2000|0"});
    store(6, {"2|01010|30000|0"});
    store(7, {"2|01010|9|0"});  // seven characters: in no budget's table
    const ReferenceSummary summary = reference_summary(context, c4, u"k_387m");
    EXPECT_EQ(summary.title, u"Свод справочных таблиц на 1 01 2027 г. Утверждено. ");
    ASSERT_EQ(summary.budgets.size(), 2u);
    const Table& first = summary.budgets.at(u"1001"_s);
    EXPECT_THAT(lines_of(first, {vo, ctr, cross_column(10010001), cross_column(10010002), cross_column(0)}),
                ElementsAre("2|01010|100|50|150"));
    EXPECT_THAT(lines_of(summary.summary, {ctr, cross_column(1001), cross_column(1002), cross_column(1),
                                           cross_column(2), cross_column(0)}),
                ElementsAre("01010|1000|2000|30000|3000|33000"));
    EXPECT_EQ(summary.summary.front()[TextColumn(u"im")], u"в том числе: работников органов местного самоуправления");

    const ReferenceSummary executed = reference_summary(context, c5, u"k_387m");
    EXPECT_THAT(executed.title.toStdString(), testing::EndsWith("Исполнено. "));
    EXPECT_THAT(lines_of(executed.budgets.at(u"1001"_s), {ctr, cross_column(0)}), ElementsAre("01010|3", "03000|5"));
}

TEST_F(ReferenceSummaryTest, AMonthWithoutTablesIsRefused) {
    EXPECT_THAT(error_of([&] { reference_summary(context, c4, u"k_387m"); }), HasSubstr("Нет данных"));
}

}  // namespace
}  // namespace zelmina
