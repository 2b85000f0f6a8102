// What the demo's reports carry into the window and onto paper: each budget's territory, the signatures of the
// financial body, and the names of the lines delivered.

#include "delivery/demo/municipality.h"
#include "reports/engine/print.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

constexpr int okato_text = 19, head_text = 3, accountant_text = 4, finance_head_text = 9, okpo_text = 11;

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

// The head of the financial body's financial and economic service signs beside its head: the budget's reports by the
// settings' name, the financial body's own as the directory's requisites write a name.
TEST(DemoPrints, TheFinancialBodysFinanceHeadSigns) {
    DemoContext finance(demo::Role::financial_body);
    finance.context.settings.qmembase.month_bas = 12;
    const std::map<int, QString> budgets = printed_texts(finance.context, u"0503117_d"_s, demo::budget_id);
    EXPECT_EQ(budgets.at(head_text), "Волкова С.И.");
    EXPECT_EQ(budgets.at(finance_head_text), "Кравцова Л.П.");
    const std::map<int, QString> own = printed_texts(finance.context, u"0503127_d"_s, demo::financial_body.id);
    EXPECT_EQ(own.at(head_text), "Волкова С. И.");
    EXPECT_EQ(own.at(finance_head_text), "Кравцова Л. П.");
}

// Where the territory's budgets are summed, each budget's reports are signed by those who execute it, as the
// directory's requisites name them: the district's by the financial body's head, chief accountant and head of its
// financial and economic service, a settlement's by the head and the chief accountant of its administration; each
// carries the ОКПО of the body that signs.
TEST(DemoPrints, EachBudgetIsSignedByThoseWhoExecuteIt) {
    struct Case {
        int org_id;
        const char* head;
        const char* accountant;
        const char* finance_head;
        const char* okpo;
    };
    const Case cases[] = {{demo::budget_id, "Волкова С. И.", "Никитина Г. О.", "Кравцова Л. П.", "90000107"},
                          {demo::settlements[0].id, "Лебедев И. С.", "Орлова Т. М.", "", "90000117"},
                          {demo::settlements[1].id, "Зайцева М. А.", "Белова И. Н.", "", "90000118"}};
    DemoContext budgets(demo::Role::budgets);
    budgets.context.settings.qmembase.month_bas = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.org_id);
        const std::map<int, QString> texts = printed_texts(budgets.context, u"0503117_d"_s, c.org_id);
        EXPECT_EQ(texts.at(head_text), c.head);
        EXPECT_EQ(texts.at(accountant_text), c.accountant);
        EXPECT_EQ(texts.at(finance_head_text), c.finance_head);
        EXPECT_EQ(texts.at(okpo_text), c.okpo);
    }
}

// The tax office's sources put what came into the budget on line 811, which has no code of its own: it shows and prints
// under the scheme's name, in March as in December.
TEST(DemoPrints, TheTaxOfficesSourcesNameTheLineOfTheReceipts) {
    DemoContext finance(demo::Role::financial_body);
    for (const int month : {3, 12}) {
        SCOPED_TRACE(month);
        finance.context.settings.qmembase.month_bas = month;
        const auto sources = make_report(finance.context, finance.context.forms().at(u"0503127_i"_s),
                                         {demo::tax_service.id, month, Caller::window});
        sources->load();
        EXPECT_THAT(lines_of(sources->rows().filter(equals(col::str_num, 8110000)), {col::k_name}),
                    ElementsAre("Увеличение счетов расчетов (дебетовый остаток счета 121002000)"));
        EXPECT_THAT(lines_of(prepare_print(*sources, sources->rows()).tables.at(0).filter([](ConstRow row) {
                        return row[col::k_name].startsWith(u"Увеличение счетов расчетов");
                    }),
                             {col::k_name}),
                    testing::SizeIs(1));
    }
}

}  // namespace
}  // namespace zelmina
