// The checks of the page "Справки" that the budget's side is offered, run over the demo's December as each role
// has it: the forms that the role's start-up saves, those that its accountant then calculates, and those that reach
// it in packages. Run with SHOW_ROWS=1 to see the rows that differ.

#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <set>

#include "app/organisations.h"
#include "base/error.h"
#include "calc/columns.h"
#include "control/references/currency_changes.h"
#include "control/references/execution_reports.h"
#include "control/references/expense_sections.h"
#include "control/references/financial_result.h"
#include "control/references/obligation_sections.h"
#include "delivery/demo/demo_folder.h"
#include "exchange/export/export_run.h"
#include "exchange/import/report_import.h"
#include "last_december/last_december.h"
#include "reports/budget/notes/note_articles.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/december.h"
#include "support/references.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

// An institution that makes forms of its December in its own folder and sends them in its package; or a chief
// administrator, whose start-up saves its members' December, and which sends the chapter's consolidated forms under
// its own INN.
struct Sender {
    demo::Role role;
    demo::Organisation organisation;
    std::vector<QString> forms;  // calculated under each of its kinds of support, or for the chapter
    std::vector<demo::Organisation> members = {};
    int chapter_id = 0;
    QStringView kind = u"ГМЗ";  // under which the receiver knows it
};

struct RoleRun {
    demo::Role role;
    std::vector<demo::Organisation> saved;  // whose December the role's start-up saves
    // What the accountant then calculates: the reference tables of each one's expenses, and these.
    std::vector<std::pair<QString, int>> calculated = {};
    std::vector<Sender> received = {};  // whose packages the role imports first
};

void calculate_and_save(Context& context, const QString& form, int org_id) {
    const auto report = make_report(context, context.forms().at(form), {org_id, 12, Caller::batch});
    report->load();
    EXPECT_TRUE(report->calculate().done) << form.toStdString();
    EXPECT_TRUE(report->save_click().done) << form.toStdString();
}

// The sender's start-up, its forms, its export; then the receiver's import of the package, as its accountant would.
void receive(Context& receiver, const Sender& sender) {
    DemoContext at_sender(sender.role);
    Context& context = at_sender.context;
    context.settings.qmembase.month_bas = 12;
    if (sender.chapter_id != 0) {
        save_december_of(context, sender.members);
        for (const QString& form : sender.forms) calculate_and_save(context, form, sender.chapter_id);
    } else {
        save_december_of(context, std::array{sender.organisation});
        const Organisations directory(context.folder());
        for (const Organisation& kind : directory.all()) {
            for (const QString& form : sender.forms) calculate_and_save(context, form, kind.id);
        }
    }
    const QTemporaryDir mail;
    // Only the forms that the receiver needs travel.
    ExportRun run(context, {.org_id = sender.chapter_id, .month = 12});
    for (std::size_t each = 0; each < run.forms().size(); ++each) {
        run.tick(each, std::ranges::find(sender.forms, run.forms()[each].form.form_num) != sender.forms.end());
    }
    run.prepare();
    ASSERT_TRUE(run.send({mail.path()}).done) << sender.organisation.inn.toString().toStdString();

    const Organisations received(receiver.folder());
    const Organisation* whose = received.find(sender.organisation.inn, sender.kind);
    ASSERT_TRUE(whose);
    ReportImport import(receiver, {*whose, 12});
    ASSERT_TRUE(import.read({.folder = mail.path()}));
    ASSERT_TRUE(import.save({}));
}

// A role's December with every organisation of the budget's kind in scope, as when none is chosen.
class RoleDecember {
public:
    explicit RoleDecember(const RoleRun& run) : demo_(run.role) {
        Context& context = demo_.context;
        context.settings.qmembase.month_bas = 12;
        // The reports that reach the financial body stand with their totals, as the demo is made.
        if (run.role == demo::Role::financial_body) total_delivered_reports(context, ZELMINA_YEAR);
        for (const Sender& sender : run.received) receive(context, sender);
        if (!run.saved.empty()) save_december_of(context, run.saved);
        std::vector<std::pair<QString, int>> calculated;
        for (const demo::Organisation& organisation : run.saved) calculated.emplace_back(u"0503387"_s, organisation.id);
        calculated.insert(calculated.end(), run.calculated.begin(), run.calculated.end());
        for (const auto& [form, org_id] : calculated) calculate_and_save(context, form, org_id);
        // As the main window chooses them: not those left out of consolidation, which the consolidating one is too.
        for (const Organisation& organisation : Organisations(context.folder()).all()) {
            if (organisation.plat_mark.trimmed() == u"БД" && organisation.in_consolidation())
                of_budget_.push_back(organisation);
        }
    }

    Context& context() { return demo_.context; }
    YearFolder& folder() { return demo_.folder(); }
    const std::vector<Organisation>& of_budget() const { return of_budget_; }
    bool in_scope(int id) const {
        return std::ranges::any_of(of_budget_, [&](const Organisation& one) { return one.id == id; });
    }
    ReferenceRun run() const { return run_for(of_budget_); }
    // The same with only these of the budget's kind chosen in the main window.
    ReferenceRun run_for(std::vector<Organisation> chosen) const {
        return {demo_.context, situation_of(demo_.context, u"БД"_s, nullptr, false),
                ReferenceScope(std::move(chosen), 12)};
    }

    // The checks offered whose first level shows a difference, with the number of such rows, or why they did not
    // run; of those named when some are.
    std::vector<std::string> differing(const std::set<QString>& captions = {}) {
        return differing_references(
            run(), [&](const QString& caption) { return captions.empty() || captions.contains(caption); });
    }

private:
    DemoContext demo_;
    std::vector<Organisation> of_budget_;
};

const ReferenceCheck& check_captioned(const ReferenceSituation& situation, QStringView caption) {
    static const std::vector<ReferenceCheck> checks = reference_checks();
    const auto found = std::ranges::find_if(checks, [&](const ReferenceCheck& check) {
        const ButtonFace face = check.face(situation);
        return face.shown && face.caption.trimmed() == caption;
    });
    EXPECT_NE(found, checks.end()) << caption.toString().toStdString();
    return *found;
}

// The explanatory note's attachments on target articles as the role's accountant makes them once the classifiers
// mark the first article of the execution report that carries an amount as federal, and its programme for 0503166:
// each organisation of the budget's kind that reports makes 0503162 and 0503166. Returns the article.
QString mark_and_attach(RoleDecember& role, QStringView report) {
    YearFolder& folder = role.folder();
    const Table reported = folder.read(report, {.month = 12});
    const auto first = reported.find([&](ConstRow row) {
        return role.in_scope(row[col::org_id]) && !row[col::calc_mark] && row[col::fact] != 0 &&
               !row[col::cst].trimmed().isEmpty();
    });
    EXPECT_TRUE(first) << report.toString().toStdString();
    if (!first) return {};
    const QString article = (*first)[col::cst].trimmed();
    const QString programme = programme_of(article).trimmed();
    constexpr FlagColumn voc_fed{u"voc_fed"};
    const auto mark = [&](QStringView table, const QString& code) {
        Table rows = folder.read(table);
        if (const auto found = rows.find([&](ConstRow row) { return row[col::cst].trimmed() == code; })) {
            (*found)[voc_fed] = true;
        } else {
            rows.append({{col::cst, code}, {voc_fed, true}});
        }
        folder.transact([&](Transaction& change) { change.replace(table, {}, rows); });
    };
    mark(u"statya", article);
    mark(u"statya1", programme);
    // 0503166 by every organisation that reports a marked programme (the demo's classifier marks some already),
    // 0503162 by those that report the article, whose accountant names each indicator and its unit before saving.
    constexpr TextColumn unit{u"ed_izm"};
    const MarkedProgrammes marked(folder.read(u"statya1"));
    for (const Organisation& one : role.of_budget()) {
        const Table own = folder.read(report, {.organisations = {{one.id}}, .month = 12});
        const auto reports = [&](const std::function<bool(QStringView)>& carried) {
            return own.find([&](ConstRow row) { return !row[col::calc_mark] && carried(row[col::cst]); }).has_value();
        };
        for (const QString& form : {u"0503162"_s, u"0503166"_s}) {
            const bool of_162 = form == u"0503162";
            if (!reports([&](QStringView cst) {
                    return of_162 ? cst.trimmed() == article : marked.programme_carrying(cst).has_value();
                }))
                continue;
            const auto made = make_report(role.context(), role.context().forms().at(form), {one.id, 12, Caller::batch});
            made->load();
            EXPECT_TRUE(made->calculate().done) << form.toStdString();
            for (std::size_t line = 0; of_162 && line < made->rows().size(); ++line) {
                if (made->rows()[line][col::cst].trimmed() != article) continue;
                made->edit(line, col::k_name, u"Показатель"_s);
                made->edit(line, unit, u"ед."_s);
            }
            made->total();
            EXPECT_TRUE(made->save_click().done) << form.toStdString();
        }
    }
    return article;
}

// Both attachments then agree with the execution report ("127" or "117") of the organisations in scope; a kopeck
// more executed under the article in one organisation's report is found on the article, and on its programme.
void attachments_follow_and_a_kopeck_is_found(RoleDecember& role, const QString& label) {
    const QString report = label == u"117" ? u"mras_117"_s : u"kras_127"_s;
    const QString article = mark_and_attach(role, report);
    const QString results = label + u"-162"_s, programmes = label + u"-166"_s;
    EXPECT_THAT(role.differing({results, programmes}), testing::IsEmpty());

    Table rows = role.folder().read(report, {.month = 12});
    const auto line = rows.find([&](ConstRow row) {
        return role.in_scope(row[col::org_id]) && !row[col::calc_mark] && row[col::cst].trimmed() == article;
    });
    ASSERT_TRUE(line);
    const Selection saved{.organisations = {{(*line)[col::org_id]}}, .month = 12};
    (*line)[col::fact] += 0.01_dec;
    role.folder().transact([&](Transaction& change) {
        change.replace(report, saved, rows.filter(equals(col::org_id, (*line)[col::org_id])));
    });
    const ReferenceRun run = role.run();
    for (const auto& [caption, key] : {std::pair{results, article}, {programmes, programme_of(article)}}) {
        SCOPED_TRACE(caption.toStdString());
        const ReferenceLevel first = check_captioned(run.situation, caption).first(run);
        EXPECT_EQ(lines_of(first.rows.filter(first.differs), {col::cst, reference_col::otkl2}),
                  (Lines{key.toStdString() + "|0.01", "ИТОГО|0.01"}));
    }
}

// The institutions' changes of their balances reach the chief administrator in their packages.
TEST(ReferencePageOnTheDemo, TheChiefAdministratorsChecksAgreeAndAnInstitutionsKopeckIsFound) {
    // The members' 0503173 first, so that the chapter's sums them.
    std::vector<std::pair<QString, int>> currency_changes;
    for (const demo::Organisation& each : demo::organisations) currency_changes.emplace_back(u"0503173_1"_s, each.id);
    currency_changes.emplace_back(u"0503173_1"_s, demo::consolidated_id);
    RoleDecember chief({demo::Role::chief_administrator,
                        {demo::organisations.begin(), demo::organisations.end()},
                        currency_changes,
                        {{demo::Role::culture_house, demo::culture_house, {u"0503773_1"_s}},
                         {demo::Role::sports_school, demo::sports_school, {u"0503773_1"_s}}}});
    const Selection of_culture{.organisations = {{demo::culture_house.id}}, .month = 12};
    Table institutions = chief.folder().read(u"g_773", of_culture);
    ASSERT_THAT(lines_of(institutions.filter([](ConstRow row) { return row[col::c[2]] != 0; })),
                testing::Not(testing::IsEmpty()));
    ASSERT_FALSE(chief.folder().read(u"g_173", {.organisations = {{demo::consolidated_id}}, .month = 12}).empty());
    EXPECT_THAT(chief.differing({u"121-110"_s, u"127-387"_s, u"110.Итоги"_s, u"324-125"_s, u"127-128"_s, u"125-169"_s,
                                 u"173-773"_s, u"123-127"_s, u"123-169"_s}),
                testing::IsEmpty());
    attachments_follow_and_a_kopeck_is_found(chief, u"127"_s);

    // A kopeck of reason 02 on the culture house's line of fixed assets.
    const auto line = institutions.find([](ConstRow row) { return row[col::c[2]] != 0 && !row[col::calc_mark]; });
    ASSERT_TRUE(line);
    const QString code = (*line)[col::str_kod].trimmed();
    (*line)[col::c[5]] += 0.01_dec;
    chief.folder().transact([&](Transaction& change) { change.replace(u"g_773", of_culture, institutions); });
    const ReferenceRun run = chief.run();
    const ReferenceCheck& check = check_captioned(run.situation, u"173-773");
    const ReferenceLevel first = check.first(run);
    EXPECT_EQ(lines_of(first.rows.filter(first.differs), {reference_col::line_code, reference_col::otkl}),
              Lines{code.toStdString() + "|-0.01"});
    const ReferenceLevel second = check.second(run, code);
    EXPECT_EQ(lines_of(second.rows.filter([](ConstRow row) { return row[reference_col::otkl] != 0; }),
                       {col::org_name, reference_col::otkl}),
              Lines{demo::culture_house.name.toString().toStdString() + "|-0.01"});

    // The attachment on obligations, whose check no window offers, agrees with 0503128; a kopeck more accepted
    // under a contract in its section 4 is found on its code, and in the totals.
    const auto sections = [&] {
        return obligation_sections(run.context, run.scope, obligations_of_budget()).rows.filter([](ConstRow row) {
            return row[reference_col::otkl5] != 0;
        });
    };
    EXPECT_THAT(lines_of(obligation_sections(run.context, run.scope, obligations_of_budget()).rows),
                testing::IsEmpty());
    const Selection of_administration{.organisations = {{demo::administration.id}}, .month = 12};
    Table savings = chief.folder().read(u"g4_175", of_administration);
    const auto contract = savings.find([](ConstRow row) { return !row[col::calc_mark] && row[col::c[3]] != 0; });
    ASSERT_TRUE(contract);
    const std::string contracted = (*contract)[TextColumn(u"kodbk")].trimmed().toStdString();
    (*contract)[col::c[3]] += 0.01_dec;
    chief.folder().transact([&](Transaction& change) { change.replace(u"g4_175", of_administration, savings); });
    EXPECT_EQ(
        lines_of(sections(), {reference_col::report_section, col::kod, reference_col::otkl5}),
        (Lines{"4|" + contracted + "|-0.01", "4|Итого по разделу БК:|-0.01", "4|Итого по разделу отчета:|-0.01"}));
}

TEST(ReferencePageOnTheDemo, TheSchoolsChecksAgree) {
    RoleDecember school({demo::Role::school, {demo::school}});
    EXPECT_THAT(school.differing({u"121-110"_s, u"127-387"_s, u"110.Итоги"_s, u"324-125"_s, u"127-128"_s, u"125-169"_s,
                                  u"173-773"_s, u"123-127"_s, u"123-169"_s}),
                testing::IsEmpty());
    attachments_follow_and_a_kopeck_is_found(school, u"127"_s);
}

// The financial body's folder also holds the settlements' reports and the 0503127 of the budget's other
// administrators, and it has imported the administration's package. Its accountant makes the budget's whole 0503117.
TEST(ReferencePageOnTheDemo, TheFinancialBodysOwnChecksAgree) {
    RoleDecember finance(
        {demo::Role::financial_body,
         {demo::financial_body},
         {{u"0503117_d"_s, demo::budget_id}, {u"0503117_r"_s, demo::budget_id}, {u"0503117_i"_s, demo::budget_id}},
         {{demo::Role::chief_administrator,
           demo::administration,
           {u"0503127_d"_s, u"0503127_r"_s, u"0503127_i"_s, u"0503128_r"_s, u"0503128_i"_s, u"0503387"_s},
           {demo::organisations.begin(), demo::organisations.end()},
           demo::consolidated_id,
           u"БД"}}});
    EXPECT_THAT(finance.differing({u"127-387"_s, u"121-110"_s, u"123-127"_s, u"110.Итоги"_s, u"324-125"_s, u"127-128"_s,
                                   u"173-773"_s, u"123-169"_s, u"125-169"_s}),
                testing::IsEmpty());

    // With nothing chosen, the district's own cash flows follow its execution reports: the settlements' budgets,
    // which make 0503123 and no 0503127 here, are left out. A kopeck more paid is found on its line.
    const ReferenceRun district = finance.run();
    const ReferenceCheck& check = check_captioned(district.situation, u"123-127");
    const auto differing = [&] {
        const ReferenceLevel first = check.first(district);
        return lines_of(first.rows.filter(first.differs), {reference_col::sections_code, reference_col::otkl});
    };
    EXPECT_THAT(differing(), testing::IsEmpty());
    const Selection of_body{.organisations = {{demo::financial_body.id}}, .month = 12};
    Table paid = finance.folder().read(u"m2_123", of_body);
    const auto line = paid.find([](ConstRow row) {
        return !row[col::calc_mark] && row[TextColumn(u"str_voc")].trimmed() == u"900" && row[col::c[5]] != 0;
    });
    ASSERT_TRUE(line);
    const std::string code = ((*line)[col::rasd].trimmed() + u' ' + (*line)[col::vid].trimmed()).toStdString();
    (*line)[col::c[5]] += 0.01_dec;
    finance.folder().transact([&](Transaction& change) { change.replace(u"m2_123", of_body, paid); });
    EXPECT_EQ(differing(), (Lines{code + "|0.01", "ИТОГО|0.01"}));

    // Chosen alone, the financial body's own results close to its own certificate, kept with the chief
    // administrators' (with nothing chosen, the budget's certificate is set against those of the budgets only);
    // a kopeck more of wages is found.
    const ReferenceRun alone = finance.run_for({Organisations(finance.folder()).at(demo::financial_body.id)});
    const ReferenceCheck& results = check_captioned(alone.situation, u"121-110");
    const auto results_differing = [&] {
        const ReferenceLevel first = results.first(alone);
        return lines_of(first.rows.filter(first.differs), {reference_col::section, col::kod, reference_col::b321_110});
    };
    EXPECT_THAT(results_differing(), testing::IsEmpty());
    Table wages = finance.folder().read(u"k_121", of_body);
    const auto wage = wages.find([](ConstRow row) {
        return !row[col::calc_mark] && row[col::str_kod].trimmed() == u"211" && row[col::c[4]] != 0;
    });
    ASSERT_TRUE(wage);
    (*wage)[col::c[4]] += 0.01_dec;
    finance.folder().transact([&](Transaction& change) { change.replace(u"k_121", of_body, wages); });
    EXPECT_EQ(results_differing(), (Lines{"2|211|0.01"}));
    // 117-127 takes every organisation of the folder: the financial body's own 0503127 (its chapter 992), the
    // administration's (901) from its package, and those of the tax office (182) and of the settlements'
    // administrations (921, 922) as they reach it. Together they are the budget's 0503117 and the settlements'.
    const auto reports_differing = [&] {
        const ReferenceRun all = finance.run();
        const ReferenceLevel first = check_captioned(all.situation, u"117-127").first(all);
        return lines_of(first.rows.filter(first.differs), {col::kod, reference_col::cplan, reference_col::cfact});
    };
    EXPECT_THAT(reports_differing(), testing::IsEmpty());
    // A kopeck more executed in the financial body's own chapter, or in the administration's, is found on its code.
    for (const demo::Organisation& whose : {demo::financial_body, demo::administration}) {
        SCOPED_TRACE(whose.chapter.toString().toStdString());
        const Selection saved{.organisations = {{whose.id}}, .month = 12};
        const Table right = finance.folder().read(u"kdoh_127", saved);
        Table incomes = right;
        const auto income = incomes.find([&](ConstRow row) {
            return !row[col::calc_mark] && row[col::kod].startsWith(whose.chapter) && row[col::fact] != 0;
        });
        ASSERT_TRUE(income);
        const std::string income_code = (*income)[col::kod].trimmed().toStdString();
        (*income)[col::fact] += 0.01_dec;
        finance.folder().transact([&](Transaction& change) { change.replace(u"kdoh_127", saved, incomes); });
        EXPECT_THAT(reports_differing(), testing::ElementsAre(income_code + "|0|0.01"));
        finance.folder().transact([&](Transaction& change) { change.replace(u"kdoh_127", saved, right); });
    }

    attachments_follow_and_a_kopeck_is_found(finance, u"127"_s);
}

// The budgets that reach the consolidating body agree with themselves: their results close to their certificates,
// their cash flows and obligations follow their execution reports, and those reports their reference tables.
TEST(ReferencePageOnTheDemo, TheBudgetsReportsAgreeAndAKopeckIsFoundAtBothLevels) {
    std::vector<std::pair<QString, int>> reference_tables{{u"0503387"_s, demo::budget_id}};
    for (const demo::Settlement& each : demo::settlements) reference_tables.emplace_back(u"0503387"_s, each.id);
    RoleDecember budgets({demo::Role::budgets, {}, reference_tables});
    EXPECT_THAT(budgets.differing({u"121-110"_s, u"117-387"_s, u"110.Итоги"_s, u"324-125"_s, u"173-773"_s, u"123-117"_s,
                                   u"117-128"_s, u"123-169"_s, u"125-169"_s}),
                testing::IsEmpty());

    // Each case adds a kopeck to one line of one settlement's form; the check finds it under that line's key, and
    // under that settlement alone once it is broken down.
    const int settlement = demo::settlements.front().id;
    const struct {
        const char16_t* caption;
        const char16_t* table;
        AmountColumn column;
        RowTest line;
        QString key;
    } cases[] = {
        {u"121-110", u"k_121", col::c[4], equals(col::str_num, 161), u"2211"_s},  // the wages, КОСГУ 211
        {u"117-128", u"kras_128", col::c[10], equals(col::vid, u"121"_s), u"921 0104 9100000110 121"_s},
    };
    const ReferenceRun run = budgets.run();
    for (const auto& with : cases) {
        SCOPED_TRACE(QString::fromUtf16(with.caption).toStdString());
        const Selection saved{.organisations = {{settlement}}, .month = 12};
        Table rows = budgets.folder().read(with.table, saved);
        const auto line = rows.find(with.line);
        ASSERT_TRUE(line);
        (*line)[with.column] += 0.01_dec;
        budgets.folder().transact([&](Transaction& change) { change.replace(with.table, saved, rows); });

        const ReferenceCheck& check = check_captioned(run.situation, with.caption);
        const ReferenceLevel first = check.first(run);
        const Table differing = first.rows.filter(first.differs);
        std::vector<QString> keys;
        for (ConstRow row : differing) keys.push_back(check.key(row));
        ASSERT_THAT(keys, testing::ElementsAre(with.key));
        const ReferenceLevel second = check.second(run, with.key);
        EXPECT_EQ(lines_of(second.rows.filter(second.differs), {col::org_id}), Lines{std::to_string(settlement)});
    }

    // The checks of one level show the kopeck on the line of its key, and in the total.
    const struct {
        const char16_t* caption;
        const char16_t* table;
        int org_id;
        AmountColumn column;
        RowTest line;
        Columns shown;
        Lines differing;
    } of_one_level[] = {
        // paid off the payable of a settlement's culture
        {u"123-169", u"g_169", settlement, col::c[7],
         [](ConstRow row) { return row[TextColumn(u"kodbk")].mid(3, 4) == u"0801"; },
         Columns{col::rasd, reference_col::otkl}, Lines{"0801|-0.01", "Всего|-0.01"}},
    };
    for (const auto& with : of_one_level) {
        SCOPED_TRACE(QString::fromUtf16(with.caption).toStdString());
        const Selection saved{.organisations = {{with.org_id}}, .month = 12};
        Table rows = budgets.folder().read(with.table, saved);
        const auto line = rows.find(with.line);
        ASSERT_TRUE(line);
        (*line)[with.column] += 0.01_dec;
        budgets.folder().transact([&](Transaction& change) { change.replace(with.table, saved, rows); });
        const ReferenceLevel first = check_captioned(run.situation, with.caption).first(run);
        EXPECT_EQ(lines_of(first.rows.filter(first.differs), with.shown), with.differing);
    }
    // The budgets owe each other nothing at the end of the year; a kopeck that the urban settlement declares as still
    // owed of its transfer stands against the nothing of its 0503169.
    {
        const Selection saved{.organisations = {{demo::settlements[1].id}}, .month = 12};
        Table rows = budgets.folder().read(u"m_125", saved);
        const ConstRow accrual = rows.find(equals(col::chet, u"120551560"_s)).value();
        Row owed = rows.append(accrual);
        for (const TextColumn& account : {TextColumn(u"f_chet"), col::chet}) owed[account] = u"120551000"_s;
        owed[TextColumn(u"korrch")] = QString();
        owed[col::c[6]] = 0.01_dec;
        budgets.folder().transact([&](Transaction& change) { change.replace(u"m_125", saved, rows); });
        const ReferenceLevel first = check_captioned(run.situation, u"125-169").first(run);
        EXPECT_EQ(lines_of(first.rows.filter(first.differs), {col::chet, reference_col::otkl}),
                  (Lines{"020551000|0.01", "|0.01"}));
    }
    // Last, as its kopeck is one more executed in 0503117.
    attachments_follow_and_a_kopeck_is_found(budgets, u"117"_s);
}

}  // namespace
}  // namespace zelmina
