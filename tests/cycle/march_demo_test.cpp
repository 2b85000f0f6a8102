// March on the demo: the accounting program's export of each month, and the forms of a month calculated from it.

#include "app/organisations.h"
#include "delivery/demo/municipality.h"
#include "delivery/working_folder.h"
#include "reports/engine/batch.h"
#include "storage/year_folder.h"
#include "support/context.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

constexpr int march = 3;

// The executed expenses of a saved 0503127: the sum of its lines of codes.
Decimal executed(const YearFolder& folder, int id, int month) {
    return folder.read(u"kras_127", {.organisations = {{id}}, .month = month})
        .filter(equals(col::calc_mark, false))
        .sum(col::fact);
}

// The demo's maker and the start-up run calculate the month that they are asked for, whatever month the settings
// report: March from March's export, three months of spending, less than the year's from December's.
TEST(MarchOnTheDemo, TheMonthAskedForIsCalculatedWhateverTheSettingsMonth) {
    TestContext<MadeDemo> chief{demo::Role::chief_administrator};
    ASSERT_EQ(chief.context.ReportMonth(), 12);
    const Organisation school = Organisations(chief.folder(), {demo::school.id}).all().front();
    chief.context.workplace.dfoxusf = month_postings_folder_in(chief.files.path(), march);
    ASSERT_TRUE(calculate_and_save_month(chief.context, school, march));
    chief.context.workplace.dfoxusf = chief.files.postings_path();
    ASSERT_TRUE(calculate_and_save_month(chief.context, school, 12));
    EXPECT_GT(executed(chief.folder(), school.id, march), 0);
    EXPECT_LT(executed(chief.folder(), school.id, march), executed(chief.folder(), school.id, 12));
}

}  // namespace
}  // namespace zelmina
