#include "delivery/delivered_help.h"

#include "app/catalogue/catalogue.h"
#include "app/settings.h"
#include "support/tables.h"

namespace zelmina {
namespace {

constexpr TextColumn link{u"link"}, info{u"info"};

// The help button keys a report's page by its table, which the debtors and the creditors of a form share: the page
// names every form that it serves, not only the first of them.
TEST(DeliveredHelp, APageOfATableThatSeveralFormsShareNamesThemAll) {
    Table forminfo{text_field(link, 100), memo_field(info), text_field(ColumnName(u"header"), 100)};
    add_delivered_help(forminfo);

    std::map<QString, QStringList> forms_by_page;
    for (const FormRow& form : catalogue::rows({})) {
        if (form.is_report() && !form.form_name.isEmpty()) {
            forms_by_page[form.param_str.toUpper()] << form.form_name.trimmed();
        }
    }
    ASSERT_TRUE(forms_by_page.contains(u"G_769"_s));
    ASSERT_GT(forms_by_page[u"G_769"_s].size(), 1);
    for (const auto& [key, names] : forms_by_page) {
        const QString page = forminfo.first(info, equals(link, key)).value_or("");
        for (const QString& name : names)
            EXPECT_TRUE(page.contains(name)) << key.toStdString() << ": " << name.toStdString();
    }
}

}  // namespace
}  // namespace zelmina
