// What one working folder exports is, in another, the same report. A new form is covered by registering.

#include "calc/totals/list_totals.h"
#include "exchange/export/export_run.h"
#include "exchange/import/destinations.h"
#include "exchange/import/report_import.h"
#include "exchange/package/layout.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

constexpr int december = 12;
constexpr int budget_id = 9;

// Takes what is offered and picks no codes.
class ObligingUser : public ScriptedDialogs {
    Answer ask(const Question& question) override { return question.preselected; }
    std::optional<Table> pick_codes(const PickRequest&) override { return std::nullopt; }
};

struct Route {
    const char* name;
    int sender_type, receiver_type;
    int org_id;
};

struct Office : DemoContext {
    explicit Office(int organisation_type) {
        context.workplace.dialogs = &user;
        context.settings.qmembase.orgtyp_bas = organisation_type;
        if (organisation_type >= 4) {
            // The district knows a local budget by its own code followed by the budget's.
            context.settings.qmembase.vidbud_bas = 2;
            context.settings.qmembud.kodb_bud = organisation_type == 4 ? demo::budget_code.toString() : "9800";
            Table budget = folder().structure(u"org");
            budget.append({{col::id, budget_id},
                           {col::inn, (organisation_type == 4 ? "" : "9800") + demo::budget_code.toString()},
                           {col::plat_mark, "БД"}});
            folder().transact([&](Transaction& change) { change.append(u"org", budget); });
        }
        context.rebuild_forms();
    }

    std::unique_ptr<creport> open(const FormRow& form, int org_id) {
        auto report = make_report(context, form, {org_id, december, Caller::batch});
        report->load();
        return report;
    }

    // Every exchanged cell of the saved rows that have amounts, totals included, whatever their order.
    Lines saved(const FormRow& form, int org_id) {
        const auto report = open(form, org_id);
        const Table rows = report->rows().select(exchanged_columns(*report));
        const Columns amounts = amount_columns(rows);
        Lines lines = lines_of(rows.filter([&](ConstRow row) { return amounts.empty() || has_amounts(row, amounts); }));
        std::ranges::sort(lines);
        return lines;
    }

    ObligingUser user;
};

// What the ledger leaves empty is typed in, with kopecks that differ from cell to cell.
void fill_in(creport& report) {
    if (report.rows().empty()) report.create();
    report.calculate();
    const Columns amounts = amount_columns(report.rows());
    if (report.rows().any([&](ConstRow row) { return has_amounts(row, amounts); })) return;

    int kopecks = 100'001;
    for (std::size_t row = 0; row < report.rows().size(); ++row) {
        for (const ReportColumn& column : report.description().columns) {
            if (!column.is_amount || column.is_read_only || is_total(report.rows()[row])) continue;
            report.edit(row, column.field, Decimal::scaled(kopecks += 137, 2));
        }
    }
}

class RoundTrip : public testing::TestWithParam<Route> {
protected:
    // Exports this form alone, as some forms travel under one alias.
    bool send(const FormRow& form) {
        ExportRun run(sender.context, {.org_id = org_id, .month = december});
        bool is_offered = false;
        for (std::size_t n = 0; n < run.forms().size(); ++n) {
            const bool is_it = run.forms()[n].form.label() == form.label() && run.forms()[n].form.form_num == form.form_num;
            run.tick(n, is_it);
            is_offered |= is_it;
        }
        if (!is_offered) return false;
        run.prepare();
        EXPECT_TRUE(run.send({mail.path()}).done);
        return true;
    }

    void receive() {
        ReportImport import(receiver.context, {Organisations(receiver.folder()).at(org_id), december});
        receiver.user.messages.clear();
        EXPECT_TRUE(import.read({.folder = mail.path()}) && import.save({}))
            << testing::PrintToString(receiver.user.messages);
    }

    const int org_id = GetParam().org_id;
    Office sender{GetParam().sender_type};
    Office receiver{GetParam().receiver_type};
    QTemporaryDir mail;
};

TEST_P(RoundTrip, GivesTheSameRowsForEveryForm) {
    QStringList compared;
    for (const FormRow& form : importable_forms(receiver.context)) {
        if (!has_report_class(form) || !sender.context.forms().at(form.form_num, form.parent_n).form_inc) continue;
        SCOPED_TRACE(form.form_num.toStdString());
        const std::string failure = error_of([&] {
            const auto report = sender.open(form, org_id);
            fill_in(*report);
            report->save_click();
            const Lines sent = sender.saved(form, org_id);
            sender.clock.advance(60);
            if (sent.empty() || !send(form)) return;
            receive();
            EXPECT_EQ(receiver.saved(form, org_id), sent);
            compared << form.form_num;
        });
        EXPECT_EQ(failure, "no error");
    }
    EXPECT_GT(compared.size(), 12) << compared.join(u' ').toStdString();
    printf("COMPARED %s\n", qPrintable(compared.join(u' ')));
}

INSTANTIATE_TEST_SUITE_P(Demo, RoundTrip,
                         testing::Values(Route{"RecipientToChiefAdministrator", 1, 3, demo::administration.id},
                                         Route{"LocalBudgetToDistrict", 4, 5, budget_id}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelmina
