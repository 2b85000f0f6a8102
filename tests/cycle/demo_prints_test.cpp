// What the demo's reports carry onto paper: each budget's territory.

#include "delivery/demo/municipality.h"
#include "reports/engine/print.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

constexpr int okato_text = 19;

std::map<int, QString> printed_texts(Context& context, const QString& form, int org_id) {
    const auto report = make_report(context, context.forms().at(form), {org_id, 12, Caller::window});
    report->load();
    return prepare_print(*report, report->rows()).texts;
}

// A settlement's budget and its administration print the ОКТМО of the settlement, 98601410 the rural one's and
// 98601101 the urban one's, in the folder that receives their files and in the one that sums the territory; the
// district's budget and the financial body print the district's, 98601000.
TEST(DemoPrints, EachBudgetPrintsTheOktmoOfItsOwnTerritory) {
    struct Case {
        demo::Role role;
        const char* form;
        int org_id;
        const char* oktmo;
    };
    const Case cases[] = {
        {demo::Role::financial_body, "0503117_d", demo::settlements[0].id, "98601410"},
        {demo::Role::financial_body, "0503117_d", demo::settlements[1].id, "98601101"},
        {demo::Role::financial_body, "0503127_d", demo::settlements[0].administration_id, "98601410"},
        {demo::Role::financial_body, "0503127_d", demo::settlements[1].administration_id, "98601101"},
        {demo::Role::financial_body, "0503117_d", demo::budget_id, "98601000"},
        {demo::Role::financial_body, "0503127_d", demo::financial_body.id, "98601000"},
        {demo::Role::budgets, "0503117_d", demo::settlements[0].id, "98601410"},
        {demo::Role::budgets, "0503117_d", demo::settlements[1].id, "98601101"},
    };
    for (const demo::Role role : {demo::Role::financial_body, demo::Role::budgets}) {
        DemoContext demo(role);
        demo.context.settings.qmembase.month_bas = 12;
        for (const Case& c : cases) {
            if (c.role != role) continue;
            SCOPED_TRACE(std::string(c.form) + " of " + std::to_string(c.org_id));
            EXPECT_EQ(printed_texts(demo.context, c.form, c.org_id).at(okato_text), c.oktmo);
        }
    }
}

}  // namespace
}  // namespace zelmina
