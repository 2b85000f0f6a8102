// The third quarter on the demo, as the chief administrator's accountant makes it at «1 октября»: the accounting
// program's September export copied from res/months/09 into res/, «Расчет всех отчетов» for each of the chapter's four
// organisations and its 0503387, the chapter's «Свод по главе 901» form by form, its package, and the financial body's
// import of it; then the financial body's own September and the forms of the district's budget that sum its
// administrators'.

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

// The court decisions on the administration's obligations are typed into 0503296 every quarter. From April to
// September it accepted and executed none, so September's form is March's: it opens with the 120 000 that last
// December left not executed, which the control with last year compares.
void type_the_court_decisions(YearFolder& folder, int id) {
    const Selection march{.organisations = {{id}}, .month = 3}, saved{.organisations = {{id}}, .month = september};
    for (const QStringView part : {u"g1_296", u"g2_296"}) {
        Table rows = folder.read(part, march);
        ASSERT_FALSE(rows.empty()) << part.toString().toStdString();
        rows.fill(col::month_n, september);
        folder.transact([&](Transaction& change) { change.replace(part, saved, rows); });
    }
}

// The chapter's September as its accountant makes it: «Расчет всех отчетов» of each of its four organisations with
// «Расчет» of its reference table 0503387, which that leaves, the court decisions and investments typed, the chapter's
// forms, its controls and its package, which leaves for the financial body.
void send_the_chapters_september(TestContext<MadeDemo>& chief, const QString& mail) {
    copy_the_months_export(chief.files.path(), september);
    Context& context = chief.context;
    context.settings.qmembase.month_bas = september;
    const std::vector<int> members{demo::administration.id, demo::school.id, demo::library.id, demo::maintenance.id};
    for (const int id : members) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(calculate_and_save_month(context, Organisations(chief.folder(), {id}).all().front(), september));
        calculate_and_save_form(context, chief.dialogs, u"0503387", id, september);
    }
    type_the_investments(chief.folder(), demo::administration.id);
    type_the_court_decisions(chief.folder(), demo::administration.id);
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

    ExportRun run(context, {.org_id = chapter, .month = september});
    ASSERT_EQ(run.period(), ControlPeriod::quarterly);
    run.prepare();
    EXPECT_EQ(run.controlled().verdict, ExportControl::Verdict::passed);
    ASSERT_TRUE(run.send({mail}).done);
}

// The financial body reads the chapter's package for «Администрация района».
void import_the_chapters_september(Context& context, const QString& mail) {
    const Organisations received(context.folder());
    const Organisation* administration = received.find(demo::administration.inn, u"БД");
    ASSERT_TRUE(administration);
    ReportImport import(context, {*administration, september});
    ASSERT_TRUE(import.read({.folder = mail}));
    ASSERT_TRUE(import.save({}));
}

// A kopeck more in the closing debtors on the rent (120521000) of the saved 0503169 of the selection.
void add_a_kopeck_to_the_rent(YearFolder& folder, const Selection& selection) {
    Table debts = folder.read(u"g_169", selection);
    const auto rent = debts.find([](ConstRow row) {
        return !row[col::calc_mark] && row[debt_col::rasdeln] == 1 && row[debt_col::dk] == u"д" &&
               row[col::kod].trimmed() == u"120521000";
    });
    ASSERT_TRUE(rent);
    (*rent)[debt_col::c9] += 0.01_dec;
    folder.transact([&](Transaction& change) { change.replace(u"g_169", selection, debts); });
}

// The balance is made for the year alone, so the chapter's package of the quarter does not carry it, and the financial
// body's quarterly МДК of the administration holds 0503169 and 0503128 against no balance: the relations with it are
// the year's. Both controls of the quarter pass at the financial body as at the chapter, and a kopeck more in the
// closing debtors on the rent (205 21) of the imported 0503169 is found by the form's own relation alone.
TEST(SeptemberOnTheDemo, TheChaptersQuarterlyPackagePassesTheFinancialBodysControl) {
    TestContext<MadeDemo> chief{demo::Role::chief_administrator};
    const QTemporaryDir mail;
    send_the_chapters_september(chief, mail.path());

    TestContext<RoleOfMadeDemo> finance(chief.files, demo::Role::financial_body);
    finance.context.settings.qmembase.month_bas = september;
    import_the_chapters_september(finance.context, mail.path());
    const Organisations received(finance.folder());
    const Organisation* administration = received.find(demo::administration.inn, u"БД");
    ASSERT_TRUE(administration);
    const Selection imported{.organisations = {{administration->id}}, .month = september};
    EXPECT_FALSE(finance.folder().read(u"g_169", imported).empty());
    EXPECT_TRUE(finance.folder().read(u"k_130", imported).empty());
    EXPECT_THAT(found_by(finance.context, mdkst, administration->id), IsEmpty());
    EXPECT_THAT(found_by(finance.context, mdkprgod, administration->id), IsEmpty());

    add_a_kopeck_to_the_rent(finance.folder(), imported);
    EXPECT_THAT(found_by(finance.context, mdkst, administration->id),
                ElementsAre(testing::MatchesRegex("169\\.1д\\|-?0\\.01")));
}

// The district's third quarter in the financial body's folder, once the chapter's package is in: «Расчет всех отчетов»
// of «Финансовое управление» from its September export, its reference table, then «Расчет» and «Сохранить» of the
// budget's forms that sum its administrators'. The budget's balance 0503120 is made for the year alone, so its 0503169
// is held against it in the year's control only; the quarter's МДК and «МДК с прошлым годом» of the financial body and
// of the budget find nothing, and a kopeck more in the closing debtors on the rent of the budget's 0503169 is found by
// the form's own relation alone.
TEST(SeptemberOnTheDemo, TheFinancialBodysThirdQuarterPassesItsControls) {
    TestContext<MadeDemo> chief{demo::Role::chief_administrator};
    const QTemporaryDir mail;
    send_the_chapters_september(chief, mail.path());

    TestContext<RoleOfMadeDemo> finance(chief.files, demo::Role::financial_body);
    Context& context = finance.context;
    context.settings.qmembase.month_bas = september;
    import_the_chapters_september(context, mail.path());
    copy_the_months_export(finance.files.path(), september);
    calculate_the_financial_bodys_month(context, finance.dialogs, september);
    const Selection of_budget{.organisations = {{demo::budget_id}}, .month = september};
    EXPECT_TRUE(finance.folder().read(u"k_120", of_budget).empty());
    for (const int id : {demo::financial_body.id, demo::budget_id}) {
        SCOPED_TRACE(id);
        EXPECT_THAT(found_by(context, mdkst, id), IsEmpty());
        EXPECT_THAT(found_by(context, mdkprgod, id), IsEmpty());
    }

    add_a_kopeck_to_the_rent(finance.folder(), of_budget);
    EXPECT_THAT(found_by(context, mdkst, demo::budget_id), ElementsAre(testing::MatchesRegex("169\\.1д\\|-?0\\.01")));
}

}  // namespace
}  // namespace zelmina
