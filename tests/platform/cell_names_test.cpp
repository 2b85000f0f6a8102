/*
 * Checks column letters around the points where one more letter is needed, and whole cell names.
 */
#include "platform/cell_names.h"

#include <gmock/gmock.h>

#include "support/tables.h"

namespace zelmina {
namespace {

TEST(CellNames, ColumnsAreLetteredAsInASheet) {
    for (const auto& [column, letters] :
         {std::pair{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}}) {
        EXPECT_EQ(numtoexel(column), letters) << column;
    }
    // The row is passed first but written last.
    EXPECT_EQ(cell_name(4, 27), "AA4");
    EXPECT_EQ(cell_name(1048576, 16384), "XFD1048576");
}

}  // namespace
}  // namespace zelmina
