// The institutions' checks of the page "Справки" on the demo, whose last December the program has saved: in each role
// every check of the institutions that the page shows, and that of 0503169 against last year's, agrees for the
// organisations that the main window gives it, or says why it has nothing to compare; a kopeck changed in one form is
// found.

#include "app/lookups.h"
#include "app/organisations.h"
#include "app/turnover_files.h"
#include "base/error.h"
#include "calc/columns.h"
#include "calc/debt_terms.h"
#include "control/references/cash_settlements.h"
#include "control/references/expense_sections.h"
#include "control/references/financial_result.h"
#include "control/references/obligation_sections.h"
#include "delivery/unattended.h"
#include "reports/engine/batch.h"
#include "reports/engine/creport.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "support/context.h"
#include "support/december.h"
#include "support/made_demo.h"
#include "support/references.h"
#include "ui/control/references/reference_checks.h"
#include "ui/main/organisation_choice.h"

namespace zelmina {
namespace {

using namespace reference_col;
using RoleContext = TestContext<RoleOfMadeDemo>;

// The checks of the institutions, and that of 0503169 against last year's by code, whatever their captions say.
const QStringList institutions_checks{u"721-710"_s,          u"710-725"_s, u"723-737"_s, u"723-769"_s,
                                      u"169 по кодам БК "_s, u"169-769"_s, u"769-169"_s};

// A consolidated 0503169 sums what the members saved, as it is made before it is checked; each side takes last
// year's closing debts, where last year closed with any of that side.
void consolidate_debts(const Context& context) {
    Unattended carrying(Answer::yes);
    Context answered = context;
    answered.workplace.dialogs = &carrying;
    for (const Organisation& one : Organisations(context.folder()).all()) {
        if (!context.is_consolidating(one.inn)) continue;
        for (const FormRow& form : context.forms().rows()) {
            if (!has_report_class(form) || !form.form_inc || form.param_str != u"g_169") continue;
            const auto report = make_report(answered, form, {one.id, 12, Caller::batch});
            report->load();
            if (report->rows().empty()) report->create();
            ASSERT_TRUE(report->calculate().done);
            report->total();
            report->save_click();
        }
    }
}

class InstitutionsReferencesOnTheDemo : public testing::Test {
protected:
    static void SetUpTestSuite() { demo_ = new MadeDemo; }
    static void TearDownTestSuite() { delete demo_; }

    // The role's December saved as its start-up leaves it.
    static std::unique_ptr<RoleContext> role(demo::Role role) {
        auto made = std::make_unique<RoleContext>(*demo_, role);
        made->context.settings.qmembase.month_bas = 12;
        const demo::Organisation& whose = demo::organisation_of(role);
        if (role == demo::Role::chief_administrator) {
            save_december_of(made->context);
            consolidate_debts(made->context);
            return made;
        }
        // The financial body's members that send it their books, then the budget that sums them.
        if (role == demo::Role::financial_body || role == demo::Role::budgets) {
            Context& context = made->context;
            for (const Organisation& one : Organisations(context.folder()).all()) {
                if (!context.is_consolidating(one.inn) &&
                    file_exists(turnover_file(context.workplace.dfoxusf, one.inn)))
                    calculate_and_save_month(context, one, 12);
            }
            context.rebuild_forms();
            consolidate_debts(context);
            return made;
        }
        save_december_of(made->context, std::array{whose});
        return made;
    }

    // "kind|organisation|caption|what differs" for each run of a check that finds a difference or fails, over every
    // kind tab, with no organisation chosen and with each listed one. `shown` gets the captions that showed rows.
    static Lines walk(const Context& context, QSet<QString>& shown) {
        Lines found;
        const std::vector<Organisation> listed = listed_organisations(context);
        for (const SupportKind& kind : kinds_in_use(context.folder())) {
            std::vector<std::pair<const Organisation*, std::vector<Organisation>>> scopes{
                {nullptr, select_orgs(context, listed, {.kind = kind.plat_mark})}};
            for (const Organisation& one : listed) {
                if (one.plat_mark == kind.plat_mark) scopes.push_back({&one, {one}});
            }
            for (const auto& [chosen, organisations] : scopes) {
                if (organisations.empty()) continue;
                const ReferenceRun run{.context = context,
                                       .situation = situation_of(context, kind.plat_mark, chosen, false),
                                       .scope = ReferenceScope(organisations, 12)};
                for (const ReferenceCheck& check : reference_checks()) {
                    const ButtonFace face = check.face(run.situation);
                    if (!face.shown || !institutions_checks.contains(face.caption)) continue;
                    const QString where =
                        kind.plat_mark + u'|' + (chosen ? chosen->org_name : u"все"_s) + u'|' + face.caption + u'|';
                    try {
                        const ReferenceLevel first = check.first(run);
                        if (!first.rows.empty()) shown.insert(face.caption);
                        if (const std::size_t differing = first.differs ? first.rows.count(first.differs) : 0)
                            found.push_back((where + QString::number(differing)).toStdString());
                    } catch (const Error& error) {
                        // Nobody of the demo changed its form between the years, and no institution settles
                        // on 304.06, which the starter schemes leave out.
                        const QString said = error.message();
                        const bool why =
                            face.caption == u"710-725"
                                ? said.startsWith(u"В схемах ф.0503710 и ф.0503725 нет счета")
                                : face.caption.contains(u"769") && (said.startsWith(u"В базе прошлого года нет") ||
                                                                    said.startsWith(u"За месяц нет"));
                        if (!why) found.push_back((where + said).toStdString());
                    }
                }
            }
        }
        return found;
    }

    static inline MadeDemo* demo_ = nullptr;
};

TEST_F(InstitutionsReferencesOnTheDemo, EveryCheckAgreesInEachRoleAndAKopeckIsFound) {
    QSet<QString> shown;
    // «169 по кодам БК» compares the reserves for leave from last year's side alone, so it shows last December's
    // reserves of the organisations in scope: with nothing chosen the school's and the library's their own, the chief
    // administrator's its chapter's four, the financial body's and the budgets' the district's five. Nothing else
    // differs.
    const std::string reserves = "|169 по кодам БК |";
    for (const auto& [each, kept] : std::initializer_list<std::pair<demo::Role, std::size_t>>{
             {demo::Role::school, 1},
             {demo::Role::library, 1},
             {demo::Role::sports_school, 0},
             {demo::Role::chief_administrator, chapters_leave_reserves.size()},
             {demo::Role::financial_body, districts_leave_reserves().size()},
             {demo::Role::budgets, districts_leave_reserves().size()},
             {demo::Role::culture_house, 0}}) {
        SCOPED_TRACE(demo::folder_of(each).toStdString());
        const std::unique_ptr<RoleContext> made = role(each);
        Lines found = walk(made->context, shown);
        const std::string of_all = "БД|все" + reserves + std::to_string(kept);
        EXPECT_EQ(std::erase(found, of_all), kept == 0 ? 0u : 1u);
        std::erase_if(found, [&](const std::string& line) { return line.find(reserves) != std::string::npos; });
        // The chapter's consolidation and that of its institutions share the chapter's INN, and last year's folder
        // holds what the institutions sent: «169-769», which follows an organisation whose form changed between the
        // years by its INN, sets the chapter's 0503169 against its institutions' 0503769 of last December.
        const std::string changed_form = "БД|Свод по главе 901|169-769|";
        EXPECT_EQ(std::erase_if(found,
                                [&](const std::string& line) {
                                    return line.starts_with(changed_form) && line != changed_form + "0";
                                }),
                  each == demo::Role::chief_administrator ? 1u : 0u);
        EXPECT_THAT(found, testing::IsEmpty());
    }
    EXPECT_THAT(shown, testing::IsSupersetOf({u"721-710"_s, u"723-737"_s, u"723-769"_s, u"169 по кодам БК "_s}));

    // The house of culture, its own start-up saved: a kopeck in one form of each pair, in the row of its state task.
    RoleContext culture(*demo_, demo::Role::culture_house);
    Context& context = culture.context;
    const int task = demo::culture_house.id;
    const ReferenceRun run{.context = context,
                           .situation = situation_of(context, u"ГМЗ"_s, nullptr, false),
                           .scope = ReferenceScope(Organisations(context.folder(), {task}).all(), 12)};
    const auto plant = [&](QStringView table, const AmountColumn& column, const RowTest& where) {
        const Selection saved{.organisations = {{task}}, .month = 12};
        Table rows = context.folder().read(table, saved);
        const auto row = rows.find([&](ConstRow each) { return !each[col::calc_mark] && where(each); });
        ASSERT_TRUE(row) << table.toString().toStdString();
        (*row)[column] += 0.01_dec;
        context.folder().transact([&](Transaction& change) { change.replace(table, saved, rows); });
    };
    const auto deviations = [](const Table& rows, const Columns& columns, const AmountColumn& deviation) {
        return lines_of(rows.filter([&](ConstRow row) { return row[deviation] != 0; }), columns);
    };
    const auto sections = [&] {
        return deviations(expense_sections(context, run, SectionForms::of_737), {sections_code, otkl}, otkl);
    };
    const auto settlements = [&] {
        return deviations(institution_cash_settlements(context, run.scope), {col::rasd, col::vid, otkl}, otkl);
    };

    // A kopeck more paid out in 0503723 ...
    plant(u"k2_723", col::c[7], [](ConstRow row) { return row[col::vid].trimmed() == u"244"; });
    EXPECT_EQ(sections(), (Lines{"244|0.01", "ИТОГО|0.01"}));
    EXPECT_EQ(settlements(), (Lines{"0801|244|0.01", "Всего||0.01"}));
    // ... a payable of 0503769 that money lessened by that kopeck more ...
    plant(u"g_769", debt_col::c7, [](ConstRow row) {
        return row[debt_col::rasdeln] == 1 && row[debt_col::dk] == creditors && row[debt_col::rasdell] == 2 &&
               slice(row[debt_col::kodbk], 4, 4) == u"0801" && slice(row[debt_col::kodbk], 18, 3) == u"244";
    });
    EXPECT_THAT(settlements(), testing::IsEmpty());
    // ... and a kopeck more of wages executed in 0503737.
    plant(u"k_737", col::c[9], [](ConstRow row) { return row[col::str_kod].trimmed() == u"111"; });
    EXPECT_EQ(sections(), (Lines{"111|-0.01", "244|0.01"}));

    // The state task's wages in 0503721: the group of their code, at its level and that of the organisation.
    plant(u"k_721", col::c[5], [](ConstRow row) { return row[col::str_kod].trimmed() == u"211"; });
    const Table by_organisation = financial_result_by_organisation(context, run.scope, ResultForms::institutions);
    EXPECT_EQ(deviations(financial_result_summary(by_organisation), {section, col::kod, c321_110}, c321_110),
              (Lines{"2|21X|0.01", "2|ИТОГО|0.01"}));
    EXPECT_EQ(deviations(by_organisation, {col::org_id, col::kod, c321_110}, c321_110),
              (Lines{std::to_string(task) + "|21X|0.01", std::to_string(task) + "|ИТОГО|0.01"}));

    // The attachment on obligations, whose check no window offers, agrees with 0503738; a kopeck more put to
    // competition in its section 4 is found on that code, and in the totals of its section.
    const auto obligations = [&] {
        return obligation_sections(context, run.scope, obligations_of_institutions()).rows;
    };
    EXPECT_THAT(lines_of(obligations()), testing::IsEmpty());
    plant(u"g4_775", col::c[2], [](ConstRow row) { return row[col::c[2]] != 0; });
    EXPECT_EQ(lines_of(obligations(), {report_section, col::str_num, otkl4, otkl5}),
              (Lines{"4|1|-0.01|0", "4|2|-0.01|0", "4|3|-0.01|0"}));

    // The income's works in the same report of the whole institution: the check run for the row of its own income,
    // which saves no report of the whole institution, finds the kopeck in the report of its state assignment.
    plant(u"k_721", col::c[6], [](ConstRow row) { return row[col::str_kod].trimmed() == u"221"; });
    std::vector<Organisation> income;
    for (const Organisation& one : Organisations(context.folder()).with_inn(demo::culture_house.inn.toString())) {
        if (one.id != task && one.plat_mark.trimmed() == u"ПДД") income.push_back(one);
    }
    ASSERT_EQ(income.size(), 1u);
    const Table of_income =
        financial_result_by_organisation(context, ReferenceScope(income, 12), ResultForms::institutions);
    EXPECT_EQ(deviations(financial_result_summary(of_income), {section, col::kod, p321_110}, p321_110),
              (Lines{"2|22X|0.01", "2|ИТОГО|0.01"}));
    EXPECT_EQ(deviations(financial_result_summary(of_income), {section, col::kod, c321_110}, c321_110),
              (Lines{"2|21X|0.01", "2|ИТОГО|0.01"}));
}

}  // namespace
}  // namespace zelmina
