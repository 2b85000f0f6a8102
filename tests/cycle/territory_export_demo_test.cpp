// The export of the territory's quarter from the folder that consolidates its budgets: it controls the consolidated
// report of the quarter and, against last year's, the consolidated report's changes, and says what it found.

#include <set>

#include "app/organisations.h"
#include "control/checks/checks.h"
#include "control/result.h"
#include "control/run.h"
#include "delivery/demo/municipality.h"
#include "exchange/export/export_run.h"
#include "exchange/krista/krista_run.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/made_demo.h"
#include "support/territory_quarter.h"

namespace zelmina {
namespace {

constexpr int march = 3;

// The quarter is calculated and saved as the accountant makes it at «1 апреля»; its control passes, so the export
// tells the passing of both its controls. Then the accountant types 1 000.00 into the approved amount of the city
// districts on the income tax's line of 0503317 and saves: the approved incomes (line 850) less the approved expenses
// (line 960) now exceed the approved result (line 790) by those 1 000.00, which the current control finds as an error,
// and so does 0503364, not calculated again, whose approved amounts of the levels fall short of 0503317's by as much.
// The control against last year's still finds nothing, but its «Ошибок нет» spoke of the export's control as a whole,
// while the export refuses to call it passed: it is not told.
TEST(TerritoryExportOnTheDemo, TellsThatNoErrorsWereFoundOnlyWhenItsWholeControlFindsNone) {
    TestContext<MadeDemo> budgets{demo::Role::budgets};
    Context& context = budgets.context;
    context.settings.qmembase.month_bas = march;
    const int territory = demo::territory.id;
    ASSERT_NO_FATAL_FAILURE(save_territory_quarter(context, march));
    const auto exported = [&] {
        budgets.dialogs.messages.clear();
        ExportRun run(context, {.org_id = territory, .month = march});
        run.choose_period(ControlPeriod::quarterly);
        run.prepare();
        return run.controlled();
    };
    const auto told_clean = [&] {
        Lines told;
        for (const std::string& message : budgets.dialogs.messages) {
            if (QString::fromStdString(message).contains(u"ошибок нет", Qt::CaseInsensitive)) told.push_back(message);
        }
        return told;
    };

    const ExportControl clean = exported();
    EXPECT_EQ(clean.verdict, ExportControl::Verdict::passed);
    EXPECT_THAT(told_clean(), ElementsAre(HasSubstr("В УФиНП ошибок нет"), HasSubstr("Ошибок нет")));

    {
        const auto incomes =
            make_report(context, context.forms().at(u"0503317_d"_s), {territory, march, Caller::window});
        incomes->load();
        const auto tax = incomes->rows().find(
            [](ConstRow row) { return row[col::kod].trimmed() == u"00010102010010000110" && !row[col::calc_mark]; });
        ASSERT_TRUE(tax);
        incomes->edit(tax->index(), col::c[10], 1000_dec);
        ASSERT_TRUE(incomes->save_click().done);
    }
    const ExportControl found = exported();
    EXPECT_EQ(found.verdict, ExportControl::Verdict::errors);
    EXPECT_THAT(lines_of(found.rows.filter(is_deviation_row), {control_col::nfo, control_col::suma}),
                ElementsAre("317.1|1000", "364.1|1000"));
    EXPECT_THAT(told_clean(), IsEmpty());
}

// The consolidated closing of accounts lists the budgets' payments of the year (1 304 05) under the expense codes
// that they were paid by, beside the expenses (1 401 20) that they close; only an account that admits expense kinds
// is tested for them. Wages (211) closed under a purchase of works (244) do not fit their account.
TEST(TerritoryClosingOfAccountsOnTheDemo, TestsTheExpenseKindsOfTheAccountsThatAdmitThem) {
    TestContext<MadeDemo> budgets{demo::Role::budgets};
    Context& context = budgets.context;
    context.settings.qmembase.month_bas = 12;
    const int territory = demo::territory.id;
    const auto closing = make_report(context, context.forms().at(u"0503310"_s), {territory, 12, Caller::window});
    closing->load();
    ASSERT_TRUE(closing->calculate().done);
    ASSERT_TRUE(closing->save_click().done);
    const auto found = [&] {
        CollectingSink sink(budgets.dialogs);
        const ControlRequest request{.period = ControlPeriod::annual,
                                     .chosen = Organisations(context.folder(), {territory}).all(),
                                     .idmy = territory};
        ControlRun run(context, request, sink, ControlRun::Of::consolidated_report);
        mdkst0uf(run);
        Lines wrong;
        for (const Finding& finding : sink.pages()) {
            if (finding.page != u"qch_kosgu") continue;
            for (ConstRow row : finding.listing.rows)
                wrong.push_back((row[col::vid].trimmed() + u'|' + row[col::chet].trimmed()).toStdString());
        }
        return wrong;
    };
    const Selection saved{.organisations = {{territory}}, .month = 12};
    const Table right = context.folder().read(u"kkon_110", saved);
    ASSERT_TRUE(right.any([](ConstRow row) {
        return row[col::rasdel] == 2 && row[col::chet].startsWith(u"130405") && row[col::c[4]] != 0;
    }));
    EXPECT_THAT(found(), IsEmpty());

    Table changed = right;
    const auto wages = changed.find([](ConstRow row) {
        return row[col::chet].trimmed() == u"140120211" && row[col::kod].trimmed().endsWith(u"121");
    });
    ASSERT_TRUE(wages);
    (*wages)[col::kod] = (*wages)[col::kod].trimmed().chopped(3) + u"244"_s;
    context.folder().transact([&](Transaction& change) { change.replace(u"kkon_110", saved, changed); });
    EXPECT_THAT(found(), ElementsAre("244|140120211"));
}

// The territory's consolidated reports of the year go to the budget's Криста system under the personal account of
// its row of the directory, as the district's budget's do: with the accounts taken from the directory, each of the
// four forms, calculated and saved for December, sends rows, and every one of them under that account.
TEST(TerritoryKristaExportOnTheDemo, SendsTheTerritorysReportsUnderTheAccountOfItsRow) {
    constexpr int december = 12;
    TestContext<MadeDemo> budgets{demo::Role::budgets};
    Context& context = budgets.context;
    context.settings.qmembase.month_bas = december;
    ASSERT_NO_FATAL_FAILURE(save_territory_quarter(context, december));
    const YearFolder& folder = context.folder();
    const KristaSources sources{
        .table =
            [&](const QString& name) { return folder.has(name) ? std::optional(folder.read(name)) : std::nullopt; },
        .organisation_type = int(context.OrgType()),
        .second_kind = SupportKinds(folder).plat_mark(Funding::own_income)};
    for (const char* form : {"0503310", "0503361", "0503364", "0503371"}) {
        SCOPED_TRACE(form);
        if (QString::fromUtf8(form) != u"0503364") {
            const auto report = make_report(context, context.forms().at(QString::fromUtf8(form)),
                                            {demo::territory.id, december, Caller::window});
            report->load();
            ASSERT_TRUE(report->calculate().done);
            ASSERT_TRUE(report->save_click().done);
        }
        const KristaRequest request{.forms = {QString::fromUtf8(form)},
                                    .consolidated = true,
                                    .accounts_from_directory = true,
                                    .facial_account = demo::financial_body.personal_account.toString(),
                                    .month = december};
        std::multiset<QString> accounts;
        for (const Table& table : prepare_krista(sources, request).tables) {
            for (ConstRow row : table) accounts.insert(row[TextColumn(u"lic_ch")].trimmed());
        }
        EXPECT_THAT(accounts, Not(IsEmpty()));
        EXPECT_THAT(accounts, testing::Each(u"02983000150"_s));
    }
}

}  // namespace
}  // namespace zelmina
