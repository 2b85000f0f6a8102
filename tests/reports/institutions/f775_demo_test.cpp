// The obligations that the demo's institutions leave unexecuted at the end of the year.

#include "app/row_terms.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;

// Both obligations are complete and pass every check; section 2 copied from section 1 takes the accounts of monetary
// obligations and leaves the reasons to the user.
TEST(ObligationsOnTheDemo, TheHouseOfCultureOwesForItsStageAndItsLighting) {
    DemoContext t(demo::Role::culture_house);
    auto first = make_report(t.context, t.context.forms().at(u"0503775_1"), {demo::culture_house.id, 12});
    first->load();
    EXPECT_FALSE(first->changed());
    EXPECT_THAT(lines_of(first->rows(), {col::chet, c[2], col::id}),
                ElementsAre("450211225|250000|0", "450211225|250000|0", "450211310|184000.5|0", "450211310|184000.5|0",
                            "450211000|0|0", "Всего|434000.5|0"));
    EXPECT_FALSE(first->rows().any([](ConstRow row) { return !cell_marks(row).isEmpty(); }));

    t.context.folder().transact([](Transaction& change) {
        change.update(u"templ775", {}, [](Row line) { line.set(FlagColumn(u"voc_1"), true); });
    });
    auto second = make_report(t.context, t.context.forms().at(u"0503775_2"), {demo::culture_house.id, 12});
    second->load();
    second->calculate();
    EXPECT_THAT(lines_of(second->rows().filter(equals(col::calc_mark, false)), {col::chet, c[2], col::kod}),
                ElementsAre("450212225|250000|", "450212310|184000.5|", "450212000|0|"));
}

}  // namespace
}  // namespace zelmina
