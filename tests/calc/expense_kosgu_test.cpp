/*
 * Checks that a kind and a KOSGU code are admitted only as a pair from one table row, the kind
 * read from the column given at construction.
 */
#include "calc/expense_kosgu.h"

#include <gmock/gmock.h>

#include "calc/columns.h"
#include "support/tables.h"

namespace zelmina {
namespace {

TEST(ExpenseKosguPairs, AdmitThePairsOfTheirKindColumn) {
    // Rows with one kind blank set the two objects apart: 244 goes with 226 through vid, but with
    // 271 through vid110.
    const Table pril5 = rows_of(Table{text_field(col::eco_st, 3), text_field(col::vid, 3), text_field(col::vid110, 3)},
                                {col::eco_st, col::vid, col::vid110},
                                {"211|111|111", "213|119|119", "226|244|", "271||244", "272||244"});
    const ExpenseKosguPairs paid(pril5, col::vid), unpaid(pril5, col::vid110);
    // An empty kind is refused although the 271 row has an empty vid; 119 and 211 both occur, but
    // in different rows.
    const struct {
        const ExpenseKosguPairs& pairs;
        QString kind, kosgu;
        bool admitted;
    } cases[] = {
        {paid, "111", "211", true},  {paid, "111 ", " 211", true}, {paid, "244", "226", true},
        {paid, "244", "271", false}, {unpaid, "244", "271", true}, {unpaid, "244", "226", false},
        {paid, "", "271", false},    {paid, "119", "211", false},
    };
    for (const auto& [pairs, kind, kosgu, admitted] : cases) {
        EXPECT_EQ(pairs.admits(kind, kosgu), admitted) << kind.toStdString() << '/' << kosgu.toStdString();
    }
    EXPECT_EQ(unpaid.kinds_of({"271", "211"}), (QSet<QString>{"244", "111"}));
    // The blank vid of the 272 row must yield no kind, not an empty one.
    EXPECT_TRUE(paid.kinds_of({"272"}).isEmpty());
}

}  // namespace
}  // namespace zelmina
