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

}  // namespace
}  // namespace zelmina
