#include "reports/engine/last_year_balances.h"

#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

TEST(LastYearLayout, AnAccountAtTheEndOfALongCodeIsTakenApart) {
    const Table rows = table_of({text_field(col::chet, 9), text_field(col::kod, 30)},
                                {// the older layout: the code without its administrator, then the account
                                 "|01130299002000013120621000",
                                 // this year's, whatever the code
                                 "120621000|90101130299002000013", "|9010113029900200001"});
    EXPECT_THAT(
        lines_of(in_this_years_layout(rows, "901"), {col::chet, col::kod}),
        ElementsAre("120621000|90101130299002000013", "120621000|90101130299002000013", "|9010113029900200001"));
    EXPECT_THAT(lines_of(in_this_years_layout(rows.without({col::chet}), "000"), {col::chet, col::kod}).front(),
                "120621000|00001130299002000013");
}

}  // namespace
}  // namespace zelmina
