// The third quarter on the demo, as the chief administrator's accountant makes it at «1 октября»: the accounting
// program's September export copied from res/months/09 into res/, «Расчет всех отчетов» for each of the chapter's four
// organisations, the chapter's «Свод по главе 901» form by form, its package, and the financial body's import of it.

#include <QDir>
#include <QTemporaryDir>

#include "app/organisations.h"
#include "calc/debt_terms.h"
#include "control/control.h"
#include "control/result.h"
#include "delivery/demo/municipality.h"
#include "delivery/working_folder.h"
#include "exchange/export/export_run.h"
#include "exchange/import/report_import.h"
#include "reports/engine/batch.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "support/context.h"
#include "support/demo_month.h"
#include "support/findings.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

constexpr int september = 9;

// The postings give an investment's amount and issuer's name; its kind and the issuer's INN are the accountant's to
// type into 0503171 every quarter, before the chapter sums it.
void type_the_investments(YearFolder& folder, int id) {
    const Selection saved{.organisations = {{id}}, .month = september};
    Table rows = folder.read(u"g_171", saved);
    ASSERT_TRUE(rows.any([](ConstRow row) { return !row[col::calc_mark]; }));
    for (Row row : rows) {
        if (row[col::calc_mark]) continue;
        row[TextColumn(u"c3")] = u"Акции"_s;
        row[TextColumn(u"c4")] = u"01"_s;
        row[TextColumn(u"c5")] = u"9801000100"_s;
    }
    folder.transact([&](Transaction& change) { change.replace(u"g_171", saved, rows); });
}

// The balance is made for the year alone, so the chapter's package of the quarter does not carry it, and the financial
// body's quarterly МДК of the administration holds 0503169 and 0503128 against no balance: the relations with it are
// the year's. Both controls of the quarter pass at the financial body as at the chapter, and a kopeck more in the
// closing debtors on the rent (205 21) of the imported 0503169 is found by the form's own relation alone.
TEST(SeptemberOnTheDemo, TheChaptersQuarterlyPackagePassesTheFinancialBodysControl) {
    TestContext<MadeDemo> chief{demo::Role::chief_administrator};
    copy_the_months_export(chief.files.path(), september);
    Context& context = chief.context;
    context.settings.qmembase.month_bas = september;
    const std::vector<int> members{demo::administration.id, demo::school.id, demo::library.id, demo::maintenance.id};
    for (const int id : members) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(calculate_and_save_month(context, Organisations(chief.folder(), {id}).all().front(), september));
    }
    type_the_investments(chief.folder(), demo::administration.id);
    for (const int id : members) {
        SCOPED_TRACE(id);
        EXPECT_THAT(found_by(context, mdkst, id), IsEmpty());
        EXPECT_THAT(found_by(context, mdkprgod, id), IsEmpty());
    }

    const int chapter = demo::consolidated_id;
    for (const FormRow& form : context.forms().rows()) {
        if (!has_report_class(form) || !form.form_inc || !form.org_type.contains(u'3')) continue;
        const auto report = make_report(context, form, {chapter, september, Caller::window});
        report->load();
        if (!report->calculate().done) continue;
        EXPECT_TRUE(report->save_click().done) << form.form_num.toStdString();
    }
    EXPECT_THAT(found_by(context, mdkst, chapter), IsEmpty());
    EXPECT_THAT(found_by(context, mdkprgod, chapter), IsEmpty());

    const QTemporaryDir mail;
    ExportRun run(context, {.org_id = chapter, .month = september});
    ASSERT_EQ(run.period(), ControlPeriod::quarterly);
    run.prepare();
    EXPECT_EQ(run.controlled().verdict, ExportControl::Verdict::passed);
    ASSERT_TRUE(run.send({mail.path()}).done);

    TestContext<RoleOfMadeDemo> finance(chief.files, demo::Role::financial_body);
    finance.context.settings.qmembase.month_bas = september;
    const Organisations received(finance.folder());
    const Organisation* administration = received.find(demo::administration.inn, u"БД");
    ASSERT_TRUE(administration);
    ReportImport import(finance.context, {*administration, september});
    ASSERT_TRUE(import.read({.folder = mail.path()}));
    ASSERT_TRUE(import.save({}));
    const Selection imported{.organisations = {{administration->id}}, .month = september};
    EXPECT_FALSE(finance.folder().read(u"g_169", imported).empty());
    EXPECT_TRUE(finance.folder().read(u"k_130", imported).empty());
    EXPECT_THAT(found_by(finance.context, mdkst, administration->id), IsEmpty());
    EXPECT_THAT(found_by(finance.context, mdkprgod, administration->id), IsEmpty());

    Table debts = finance.folder().read(u"g_169", imported);
    const auto rent = debts.find([](ConstRow row) {
        return !row[col::calc_mark] && row[debt_col::rasdeln] == 1 && row[debt_col::dk] == u"д" &&
               row[col::kod].trimmed() == u"120521000";
    });
    ASSERT_TRUE(rent);
    (*rent)[debt_col::c9] += 0.01_dec;
    finance.folder().transact([&](Transaction& change) { change.replace(u"g_169", imported, debts); });
    EXPECT_THAT(found_by(finance.context, mdkst, administration->id),
                ElementsAre(testing::MatchesRegex("169\\.1д\\|-?0\\.01")));
}

}  // namespace
}  // namespace zelmina
