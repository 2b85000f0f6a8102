// The demo's institutions before their year's reports leave: the obligations that their December 0503775 lists as
// typed are those that 0503738, calculated from their books, leaves unexecuted.

#include "app/organisations.h"
#include "control/control.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

class ObligationsBeforeExport : public testing::TestWithParam<demo::Organisation>, public DemoContext {
protected:
    ObligationsBeforeExport()
        : DemoContext(GetParam().id == demo::culture_house.id ? demo::Role::culture_house : demo::Role::sports_school) {
    }

    // Both kinds of support: the state assignment and the earnings.
    std::vector<int> ids() const { return {GetParam().id, GetParam().id + 1}; }

    void save_0503738() {
        for (const int id : ids()) {
            for (const QStringView form : {u"0503738_1", u"0503738_2"}) {
                const auto report = make_report(context, context.forms().at(form), {id, 12, Caller::batch});
                report->load();
                ASSERT_TRUE(report->calculate().done);
                ASSERT_TRUE(report->save_click().done);
            }
        }
    }

    // The pages of 0503738 against sections 1 and 2 of 0503775 that the export's annual control shows, as
    // "page|kind|section|code|0503738|0503775|deviation".
    Lines against_0503775() {
        CollectingSink sink(dialogs);
        const ControlRequest request{.period = ControlPeriod::annual,
                                     .chosen = Organisations(folder(), ids()).all(),
                                     .caller = ControlCaller::export_window};
        mdkst33(context, request, sink);
        Lines found;
        for (const Finding& page : sink.pages()) {
            if (page.page != u"q7751738" && page.page != u"q7750738") continue;
            for (const std::string& line : lines_of(
                     page.listing.rows,
                     {TextColumn(u"plat_mark"), col::rasdel, col::kod, col::c[30], col::c[3], AmountColumn(u"otkl")})) {
                found.push_back(page.page.toStdString() + '|' + line);
            }
        }
        return found;
    }
};

TEST_P(ObligationsBeforeExport, AreThoseThatTheBooksLeaveUnexecuted) {
    save_0503738();
    EXPECT_THAT(against_0503775(), IsEmpty());

    // A kopeck more of an unpaid bill in section 2 is a deviation of its expense kind there alone.
    const Selection december{.organisations = {{GetParam().id}}, .month = 12};
    Table listed = folder().read(u"g2_775", december);
    const auto bill = listed.find([](ConstRow row) {
        return !row[col::calc_mark] && row[TextColumn(u"kodbk")].endsWith(u"247") && row[col::c[2]] != 0;
    });
    ASSERT_TRUE(bill);
    const Decimal owed = (*bill)[col::c[2]];
    (*bill)[col::c[2]] += 0.01_dec;
    folder().transact([&](Transaction& change) { change.replace(u"g2_775", december, listed); });
    const std::string was = owed.to_string().toStdString(), is = (owed + 0.01_dec).to_string().toStdString();
    EXPECT_THAT(against_0503775(), ElementsAre("q7750738|ГМЗ|2|00000000000000000247|" + was + '|' + is + "|0.01"));
}

INSTANTIATE_TEST_SUITE_P(Demo, ObligationsBeforeExport, testing::Values(demo::culture_house, demo::sports_school),
                         [](const auto& info) {
                             return info.param.id == demo::culture_house.id ? "Culture" : "Sport";
                         });

}  // namespace
}  // namespace zelmina
