/*
 * Checks that letters set on rows as marks are told apart from a save stamp, are added once and
 * can be cleared.
 */
#include "reports/engine/cell_marks.h"

#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

TEST(CellMarks, AreLettersOfTheirOwnThatNoSaveStampReadsAs) {
    Table rows = table_of({integer_field(col::str_num), text_field(col::klient, 100)},
                          {"1|PC1 # anna  10/04/2026  09:30:00", "2|", "3|"});
    EXPECT_FALSE(CellMark{u'P'}(rows[0]));
    EXPECT_EQ(cell_marks(rows[0]), "");

    mark_cells(rows, {u'A'}, [](ConstRow row) { return row[col::str_num] >= 2; });
    mark_cells(rows, {u'C'}, [](ConstRow row) { return row[col::str_num] != 2; });
    // An empty condition takes every row: the first gets A behind its C, hence "CA", while the
    // other two have A already and stay "A" and "AC".
    mark_cells(rows, {u'A'}, {});
    EXPECT_EQ(cell_marks(rows[0]), "CA") << "a stamp is no mark, and a row takes each mark once";
    EXPECT_EQ(cell_marks(rows[1]), "A");
    EXPECT_EQ(cell_marks(rows[2]), "AC");
    EXPECT_TRUE(CellMark{u'C'}(rows[2]));
    EXPECT_FALSE(CellMark{u'C'}(rows[1]));

    clear_cell_marks(rows);
    EXPECT_FALSE(std::as_const(rows).any(CellMark{u'A'}));
}

}  // namespace
}  // namespace zelmina
