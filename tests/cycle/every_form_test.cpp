// Takes every form that has a class through its whole life on the demo, in the working folder of each role that
// makes budget reports. A new form is covered by registering.

#include "calc/totals/list_totals.h"
#include "delivery/demo/municipality.h"
#include "last_december/last_december.h"
#include "reports/engine/consolidation.h"
#include "reports/engine/print.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/workbooks.h"
#include "table/amounts.h"
#include "templates/print_templates.h"

namespace zelmina {
namespace {

// Takes the forms of a role's folder one after another through creating, calculating, saving,
// reloading, consolidating and printing. One demo context and one scripted user serve a role's
// whole run, but each step opens its own report, so figures pass between steps through the folder.
// Every organisation is therefore saved before the consolidation reads them.
constexpr int december = 12;

// A user who takes what is offered and picks no codes.
class EasyUser : public ScriptedDialogs {
    Answer ask(const Question& question) override { return question.preselected; }
    std::optional<Table> pick_codes(const PickRequest&) override { return std::nullopt; }
};

struct Body {
    const char* name;
    demo::Role role;
    std::vector<int> organisations;  // the consolidating one last
};

class EveryForm : public testing::TestWithParam<Body>, public DemoContext {
protected:
    EveryForm() : DemoContext(GetParam().role) {
        // Questions are answered by this user and messages collect in it, where the steps below
        // look for them.
        context.workplace.dialogs = &user;
        context.rebuild_forms();
    }

    std::unique_ptr<creport> open(const FormRow& form, const Scope& scope) {
        auto report = make_report(context, form, scope);
        report->load();
        return report;
    }

    // The rows' amounts, whatever their order.
    static Lines figures(const Table& rows) {
        // Rows without amounts are left out and the rest sorted, so two results are equal when
        // they hold the same amounts equally often.
        const Columns amounts = amount_columns(rows);
        Lines lines = lines_of(rows.filter([&](ConstRow row) { return has_amounts(row, amounts); }), amounts);
        std::ranges::sort(lines);
        return lines;
    }

    void make_and_save(const FormRow& form, int org_id) {
        const auto report = open(form, {org_id, december});
        // Rows already in the folder are kept; only an empty report is created anew.
        if (report->rows().empty()) report->create();
        // Without this, a message from opening or creating the report would pass for the
        // calculation's explanation below.
        user.messages.clear();
        const Outcome calculated = report->calculate();
        calculated.show(user);
        EXPECT_TRUE(calculated.done || !user.messages.empty()) << "refused without a word";
        report->total();
        // As the financial body's accountant does, the guarantees are spread over their kinds before saving.
        if (spread_guarantees(*report)) report->total();
        const Outcome saved = report->save_click();
        // A failed assertion leaves this method only; the caller goes on with the next
        // organisation.
        ASSERT_TRUE(saved.done) << (saved.messages.empty() ? "" : saved.messages.front().text.toStdString());
        if (report->saved_rows(december).empty()) return;

        // Taken before load() replaces the rows in memory with those read back from the folder.
        const Lines before = figures(report->rows());
        report->load();
        EXPECT_FALSE(report->changed());
        EXPECT_EQ(figures(report->rows()), before);
    }

    void consolidate_in_every_layout(const FormRow& form) {
        const auto report = open(form, {.month = december, .members = GetParam().organisations, .tab = "БД"});
        if (summed_columns(report->description()).empty()) return;
        const Table saved = report->saved_rows(december).filter(is_detail);
        EXPECT_TRUE(consolidate(*report, {}).outcome.done);

        for (const ReportColumn& amount : summed_columns(report->description())) {
            // A column without a saved detail amount is passed over, since its consolidation could
            // rightly be empty. With columns A empty, B and C filled, B is tried in both layouts
            // and the break leaves C out.
            if (!saved.any([&](ConstRow row) { return has_amounts(row, {amount.field}); })) continue;
            for (const Layout layout : {Layout::by_organisation, Layout::by_month}) {
                EXPECT_FALSE(consolidate(*report, {layout, amount.field}).rows.empty()) << amount.caption.toStdString();
            }
            break;
        }
    }

    void print(const FormRow& form, int org_id) {
        const auto report = open(form, {org_id, december});
        install_templates_of(*report);
        const std::optional<QString> workbook = print_form(*report, report->rows());
        ASSERT_TRUE(workbook) << testing::PrintToString(user.messages);
        // A placeholder left unfilled in the workbook fails here: the pattern matches "<sum12>"
        // but not "<12>", as it needs a letter first.
        EXPECT_THAT(xls_lines(*workbook), testing::Not(testing::Contains(testing::ContainsRegex("<[A-Za-z]+[0-9]*>"))));
    }

    EasyUser user;
};

TEST_P(EveryForm, IsMadeSavedReopenedConsolidatedAndPrinted) {
    std::vector<FormRow> forms = context.forms().rows();
    std::erase_if(forms, [](const FormRow& form) { return !has_report_class(form) || !form.form_inc; });
    // Keeps the test from passing on an empty or nearly empty list: at least 11 forms must remain.
    ASSERT_GT(forms.size(), 10u);

    for (const FormRow& form : forms) {
        SCOPED_TRACE(form.form_num.toStdString());
        // An exception becomes text, so it skips the remaining steps of its own form while the
        // loop continues with the next.
        const std::string failure = error_of([&] {
            for (const int org_id : GetParam().organisations) make_and_save(form, org_id);
            consolidate_in_every_layout(form);
            print(form, GetParam().organisations.front());
        });
        EXPECT_EQ(failure, "no error");
    }
}

// The name becomes the end of the test's name, as in "/Recipient", so it must stay unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Demo, EveryForm,
    testing::Values(Body{"ChiefAdministrator",
                         demo::Role::chief_administrator,
                         {demo::administration.id, demo::school.id, demo::consolidated_id}},
                    Body{"FinancialBody", demo::Role::financial_body, {demo::financial_body.id, demo::budget_id}},
                    Body{"Recipient", demo::Role::school, {demo::school.id}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelmina
