#include "app/form_nodes.h"

#include "support/context.h"

namespace zelmina {
namespace {

bool shows(const std::vector<FormNode>& nodes, const QString& form_num) {
    return std::ranges::any_of(
        nodes, [&](const FormNode& node) { return node.form.form_num == form_num || shows(node.children, form_num); });
}

TEST(FormNodes, FollowTheKindOfSupportAndTheShownAccounts) {
    DemoContext t;
    t.put(u"templ25", {col::chet, FlagColumn(u"show_flag")}, {"130404000|T", "130406000|F", "330406000|T"});
    t.context.rebuild_forms();
    const SupportKinds kinds(t.folder());
    struct Case {
        QString tab, form;
        bool shown;
    };
    for (const Case& each : std::vector<Case>{{"БД", "0503127_d", true},
                                              {"ВР", "0503127_d", false},
                                              {"ВР", "0503m", false},  // a group left without forms
                                              {"ВР", "FSet", true},
                                              {"БД", "130404000", true},
                                              {"БД", "130406000", false},
                                              {"БД", "330406000", false},
                                              {"все", "330406000", true}}) {
        EXPECT_EQ(shows(build_tree(t.context, kinds.find(each.tab)), each.form), each.shown)
            << each.tab.toStdString() << ' ' << each.form.toStdString();
    }

    // An organisation is offered the tree under the tab of its kind, an account only under its own form, and the
    // tree of "все" when the folder knows no such kind.
    const FormRow& account = t.context.forms().at(u"130404000", u"0503125");
    FormRow elsewhere = account;
    elsewhere.parent_n = u"0503725"_s;
    for (const auto& [kind, form, offered] :
         std::vector<std::tuple<QString, FormRow, bool>>{{"БД", t.context.forms().at(u"0503127_d"_s), true},
                                                         {"ВР", t.context.forms().at(u"0503127_d"_s), false},
                                                         {"БД", account, true},
                                                         {"БД", elsewhere, false},
                                                         {"??", t.context.forms().at(u"0503127_d"_s), true}}) {
        EXPECT_EQ(OfferedForms(t.context, {.plat_mark = kind}).offers(form), offered)
            << kind.toStdString() << ' ' << form.parent_n.toStdString() << ' ' << form.form_num.toStdString();
    }
}

// The consolidated reports and their schemes are roots of their own that only a body that consolidates budgets sees:
// a city district's financial body, or the consolidation of a territory's budgets. The other eight roots, the
// schemes of the budgets' and of the institutions' reports among them, stand in every tree.
TEST(FormNodes, OnlyTheBodiesThatConsolidateSeeTheRootsOfTheConsolidatedReports) {
    using enum OrganisationType;
    using enum BudgetLevel;
    StarterContext t;
    const struct {
        OrganisationType type;
        BudgetLevel level;
        bool consolidates;
    } cases[] = {{recipient, region, false},
                 {administrator, city_district, false},
                 {chief_administrator, municipal_district, false},
                 {financial_body, municipal_district, false},
                 {financial_body, rural_settlement, false},
                 {financial_body, city_district, true},
                 {budgets, none, true}};
    for (const auto& [type, level, consolidates] : cases) {
        t.context.settings.qmembase.set_type(type, level);
        t.context.rebuild_forms();
        std::vector<std::string> roots;
        for (const FormNode& node : build_tree(t.context, nullptr)) roots.push_back(node.form.form_num.toStdString());
        const std::vector<std::string> expected =
            consolidates
                ? std::vector<std::string>{"voc",    "schem",    "schema", "сschem", "0503m",
                                           "0503kv", "0503kons", "0503a",  "FData",  "FSet"}
                : std::vector<std::string>{"voc", "schem", "schema", "0503m", "0503kv", "0503a", "FData", "FSet"};
        EXPECT_EQ(roots, expected) << int(type) << '(' << t.context.settings.qmembase.vidbud_bas << ')';
    }
}

}  // namespace
}  // namespace zelmina
