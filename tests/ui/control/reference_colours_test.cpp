// How the rows of the reference checks are coloured: green where a compared pair differs, grey on a total.

#include <gmock/gmock.h>

#include "app/organisations.h"
#include "calc/columns.h"
#include "calc/debt_terms.h"
#include "support/context.h"
#include "ui/control/references/reference_check.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

TEST(ReferenceColours, DebtsByCodeAreGreenForTheTotalOrLongTermDebtAndNotForTheOverdueAlone) {
    StarterContext folder;
    folder.context.settings.qmembase.month_bas = 3;
    // Last year's folder is there and holds nothing, so each of this year's amounts is its row's difference.
    QTemporaryDir root;
    folder.context.settings.qmembase.puthpg_bas = root.path() + "/last";
    const YearFolder last{make_folder(root.path() + "/last"), {.durable = false}};
    folder.put(u"org", {col::id, col::inn, col::plat_mark, col::org_name}, {"1|7701|БД|Школа"});
    folder.put(u"pbchet", {col::chet, FlagColumn(u"show_flag2")}, {"130205000|T", "130206000|T", "130207000|T"});
    folder.put(u"g_169",
               {col::org_id, col::month_n, debt_col::dk, debt_col::rasdeln, debt_col::rasdell, col::kod,
                debt_col::kodbk, debt_col::c2, debt_col::c3, debt_col::c4, col::calc_mark},
               {"1|3|д|1|2|130205000|90101049900000110244|9|0|0|F", "1|3|к|1|2|130206000|90101049900000110244|0|7|0|F",
                "1|3|к|1|2|130207000|90101049900000110244|0|0|5|F"});
    const ReferenceRun run{.context = folder.context,
                           .situation = {.kind = u"БД"_s, .shown_month = 3},
                           .scope = {Organisations(folder.folder(), {1}).all(), 3}};
    const ReferenceLevel level = debts_by_code_check().first(run);
    std::vector<std::string> colours;
    for (ConstRow row : level.rows) {
        const QColor colour = level.colour(row);
        colours.push_back(row[col::chet].toStdString() + " " +
                          (colour == reference_difference ? "green"
                           : colour == reference_total    ? "grey"
                                                          : "white"));
    }
    EXPECT_THAT(colours, testing::ElementsAre("030205000 green", "030205000 grey", "030206000 green", "030206000 grey",
                                              "030207000 white", "030207000 grey", "ВСЕГО grey"));
    // The overdue debt is a difference all the same, which the summary of the page counts.
    EXPECT_EQ(level.rows.count(level.differs), 3u);
}

}  // namespace
}  // namespace zelmina
